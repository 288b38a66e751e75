#pragma once

#include <QList>
#include <QPixmap>

#include "editor/BookMarkOpt.h"

// Bookmark images the application gives the editors' gutters (BookMarkOptions.BookmarkImages).
class QtBookmarkImages : public IBookmarkImages {
public:
    QtBookmarkImages() = default;
    explicit QtBookmarkImages(QList<QPixmap> Images) : FImages(std::move(Images)) {}

    int Count() const override { return static_cast<int>(FImages.size()); }
    // Image Index, or a null pixmap outside 0 .. Count - 1.
    QPixmap Image(int Index) const { return Index >= 0 && Index < FImages.size() ? FImages.at(Index) : QPixmap(); }
    void SetImages(QList<QPixmap> Images) { FImages = std::move(Images); }

private:
    QList<QPixmap> FImages;
};
