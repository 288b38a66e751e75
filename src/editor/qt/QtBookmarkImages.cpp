#include "QtBookmarkImages.h"

#include <QImage>
#include <QPainter>

namespace {

// A pattern of Rows rows, one byte a row, the bit (1 << (Width - 1)) the leftmost pixel, painted
// with its upper left pixel at (X, Y).
void PaintPattern(QPainter& Painter, int X, int Y, const uint8_t* Rows, int RowCount, int Width,
                  const QColor& Color)
{
    for (int row = 0; row < RowCount; ++row)
        for (int col = 0; col < Width; ++col)
            if (Rows[row] & (1u << (Width - 1 - col)))
                Painter.fillRect(X + col, Y + row, 1, 1, Color);
}

// The marker every glyph is drawn on: a framed label one pixel in from the cell's edges.
void PaintMarker(QPainter& Painter, int X, int Y, const QColor& Frame, const QColor& Face)
{
    using G = QtBookmarkImages;
    Painter.fillRect(X, Y + 1, G::GlyphWidth - 1, G::GlyphHeight - 2, Frame);
    Painter.fillRect(X + 1, Y + 2, G::GlyphWidth - 3, G::GlyphHeight - 4, Face);
}

}  // namespace

void QtBookmarkImages::PaintBookmarkGlyph(QPainter& Painter, int X, int Y, int Number)
{
    // The digits 0-9 in 5 x 7 pixels.
    static const uint8_t digits[10][7] = {
        {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
        {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
        {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
        {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
        {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
    };
    if (Number < 0 || Number > 9)
        return;
    PaintMarker(Painter, X, Y, QColor(0x00, 0x80, 0x80), QColor(0xFF, 0xFF, 0xC0));
    PaintPattern(Painter, X + 3, Y + 3, digits[Number], 7, 5, Qt::black);
}

void QtBookmarkImages::PaintSnippetGlyph(QPainter& Painter, int X, int Y)
{
    // "<>" in 7 x 5 pixels, on a marker of other colours than the bookmarks', so that the two
    // are told apart at a glance.
    static const uint8_t brackets[5] = {0x14, 0x22, 0x41, 0x22, 0x14};
    PaintMarker(Painter, X, Y, QColor(0x20, 0x60, 0xC0), QColor(0xE0, 0xF0, 0xFF));
    PaintPattern(Painter, X + 1, Y + 4, brackets, 5, 7, QColor(0x00, 0x00, 0x80));
}

QList<QPixmap> QtBookmarkImages::DocumentImages()
{
    QList<QPixmap> images;
    for (int i = 0; i <= SnippetImage; ++i) {
        QImage image(GlyphWidth, GlyphHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            if (i <= 9)
                PaintBookmarkGlyph(p, 0, 0, i);
            else if (i == SnippetImage)
                PaintSnippetGlyph(p, 0, 0);
        }
        images.append(QPixmap::fromImage(image));
    }
    return images;
}
