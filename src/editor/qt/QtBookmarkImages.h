#pragma once

#include <QList>
#include <QPixmap>

#include "editor/BookMarkOpt.h"

class QPainter;

// Bookmark images the application gives the editors' gutters (BookMarkOptions.BookmarkImages).
// Editors that show them let them go when they are destroyed.
class QtBookmarkImages : public IBookmarkImages {
public:
    QtBookmarkImages() = default;
    explicit QtBookmarkImages(QList<QPixmap> Images) : FImages(std::move(Images)) {}

    int Count() const override { return static_cast<int>(FImages.size()); }
    // Image Index, or a null pixmap outside 0 .. Count - 1.
    QPixmap Image(int Index) const { return Index >= 0 && Index < FImages.size() ? FImages.at(Index) : QPixmap(); }
    void SetImages(QList<QPixmap> Images) { FImages = std::move(Images); }

    // The size of a bookmark glyph.
    static constexpr int GlyphWidth = 11;
    static constexpr int GlyphHeight = 14;
    // The image of the code-snippet mark among the document images.
    static constexpr int SnippetImage = 12;
    // The images of a document's gutter: 0-9 the numbered bookmark glyphs (as the editor's
    // built-in ones look), 12 the code-snippet mark; 10 and 11 are left empty (transparent).
    static QList<QPixmap> DocumentImages();
    // Paints bookmark glyph Number (0-9), a marker with its digit, into the glyph cell whose
    // upper left corner is at (X, Y).
    static void PaintBookmarkGlyph(QPainter& Painter, int X, int Y, int Number);
    // Paints the code-snippet mark, a marker with angle brackets, into the glyph cell at (X, Y).
    static void PaintSnippetGlyph(QPainter& Painter, int X, int Y);

private:
    QList<QPixmap> FImages;
};
