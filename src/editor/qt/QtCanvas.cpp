/*
 * Paints text, fills, lines and bookmark glyphs through the QPainter it is handed. Text goes byte
 * by byte: a byte picks its glyph from the font backend's tables, and its cell is placed by the
 * caller's advances or the font's. ExtTextOut and TextOut see to background and clipping, then
 * share DrawGlyphs. Font, colours and extra spacing are state these calls read, so they must be
 * set beforehand; RestoreDC brings back a saved set.
 */
#include "QtCanvas.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "QtBookmarkImages.h"
#include "editor/qt/QtFontBackend.h"

namespace {

constexpr int GlyphWidth = QtBookmarkImages::GlyphWidth;
constexpr int GlyphHeight = QtBookmarkImages::GlyphHeight;
constexpr int GlyphCount = 10;

// The bookmark glyphs 0-9 side by side on the gutter's grey, drawn once per process.
const QImage& InternalGlyphs()
{
    static const QImage strip = [] {
        QImage image(GlyphWidth * GlyphCount, GlyphHeight, QImage::Format_RGB32);
        image.fill(QColor(0xC0, 0xC0, 0xC0));
        QPainter p(&image);
        for (int n = 0; n < GlyphCount; ++n)
            QtBookmarkImages::PaintBookmarkGlyph(p, n * GlyphWidth, 0, n);
        return image;
    }();
    return strip;
}

}  // namespace

// QRect's right() and bottom() name the last pixel inside, while FClip ends one past it: a clip
// 100 wide from 0 has right() 99 and is stored as 100.
QtCanvas::QtCanvas(QPainter& Painter, const QRect& Clip, const IBookmarkImages* Images)
    : FPainter(Painter),
      FClip{Clip.left(), Clip.top(), Clip.right() + 1, Clip.bottom() + 1},
      FImages(Images),
      FFonts(QtFontBackend::Installed())
{
}

void QtCanvas::RestoreDC()
{
    if (FSaved.isEmpty())
        return;
    // This refers into the list, so the values are copied out before removeLast destroys the
    // entry.
    const TState& state = FSaved.constLast();
    FFont = state.Font;
    FTextColor = state.TextColor;
    FBkColor = state.BkColor;
    FCharExtra = state.CharExtra;
    FSaved.removeLast();
}

// Returns the x after the last cell, or X when nothing can be drawn. Advances, when given, replace
// both the font's widths and FCharExtra.
int QtCanvas::DrawGlyphs(int X, int Y, std::string_view Text, const int* Advances)
{
    const QtFontBackend::TDrawFont* font = FFonts ? FFonts->DrawFont(FFont) : nullptr;
    if (!font || Text.empty())
        return X;
    const qsizetype n = static_cast<qsizetype>(Text.size());
    FGlyphs.resize(n);
    FPositions.resize(n);
    FNulCells.clear();
    quint32* glyphs = FGlyphs.data();
    QPointF* positions = FPositions.data();
    const qreal baseline = Y + font->Ascent;
    qsizetype count = 0;
    int x = X;
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(Text[static_cast<size_t>(i)]);
        const int advance = Advances ? Advances[i] : font->Advances[b] + FCharExtra;
        // A NUL maps to no character a font draws: it gets a box of its own below.
        if (b == 0) {
            // Not a point: x is the cell's left edge and y its width.
            FNulCells.append(QPoint(x, advance));
        } else {
            glyphs[count] = font->Glyphs[b];
            positions[count] = QPointF(x, baseline);
            ++count;
        }
        x += advance;
    }
    FPainter.setPen(FTextColor);
    if (count > 0) {
        FGlyphs.resize(count);
        FPositions.resize(count);
        QGlyphRun run;
        run.setRawFont(font->Raw);
        run.setGlyphIndexes(FGlyphs);
        run.setPositions(FPositions);
        FPainter.drawGlyphRun(QPointF(0, 0), run);
    }
    // The lines go through every cell of the text, blanks included, as the text's own cells place
    // them (a glyph run would measure them with the font's widths).
    const int base = static_cast<int>(baseline);
    if (font->Font.underline())
        FPainter.fillRect(QRect(X, base + font->UnderlineTop, x - X, font->LineWidth), FTextColor);
    if (font->Font.strikeOut())
        FPainter.fillRect(QRect(X, base + font->StrikeOutTop, x - X, font->LineWidth), FTextColor);
    if (!FNulCells.isEmpty()) {
        // A hollow box over the height of a small letter, kept off both sides of its cell so that
        // two NULs in a row show as two boxes.
        const int top = static_cast<int>(baseline - std::max<qreal>(font->Raw.xHeight(), 3) + 0.5);
        // The box stands on the row above the baseline: with baseline 20 and an x-height of 7, top
        // is 13 and bottom 19.
        const int bottom = static_cast<int>(baseline) - 1;
        for (const QPoint& cell : std::as_const(FNulCells)) {
            const int width = cell.y();
            if (width < 3 || bottom <= top)
                continue;
            // A sixth of the cell, at least one pixel, stays free on each side: a cell at 40, 12
            // wide, gets a box from 42 to 49.
            const int left = cell.x() + std::max(1, width / 6);
            const int right = cell.x() + width - 1 - std::max(1, width / 6);
            FPainter.fillRect(QRect(left, top, right - left + 1, 1), FTextColor);
            FPainter.fillRect(QRect(left, bottom, right - left + 1, 1), FTextColor);
            FPainter.fillRect(QRect(left, top, 1, bottom - top + 1), FTextColor);
            FPainter.fillRect(QRect(right, top, 1, bottom - top + 1), FTextColor);
        }
    }
    return x;
}

void QtCanvas::ExtTextOut(int X, int Y, unsigned Options, const TRect* Rect, std::string_view Text,
                          const int* Advances)
{
    // Comes before the empty-text return, so a call without text can still clear the rectangle.
    if (Rect && (Options & ETO_OPAQUE))
        FPainter.fillRect(ToQRect(*Rect), FBkColor);
    if (Text.empty())
        return;
    const bool clipped = Rect && (Options & ETO_CLIPPED);
    if (clipped) {
        if (Rect->IsEmpty())
            return;
        FPainter.setClipRect(ToQRect(*Rect));
    }
    DrawGlyphs(X, Y, Text, Advances);
    // Left on, this rectangle would cut off whatever is drawn next.
    if (clipped)
        FPainter.setClipping(false);
}

void QtCanvas::TextOut(int X, int Y, std::string_view Text)
{
    const QtFontBackend::TDrawFont* font = FFonts ? FFonts->DrawFont(FFont) : nullptr;
    if (!font || Text.empty())
        return;
    // Adds up the advances DrawGlyphs will use, so the background ends where the text does.
    int width = 0;
    for (char c : Text)
        width += font->Advances[static_cast<unsigned char>(c)] + FCharExtra;
    // The text goes out on its background, as text does by default.
    FPainter.fillRect(QRect(X, Y, width, static_cast<int>(font->Raw.ascent() + font->Raw.descent() + 0.5)), FBkColor);
    DrawGlyphs(X, Y, Text, nullptr);
}

void QtCanvas::FillRect(const TRect& Rect, int32_t RGB)
{
    if (!Rect.IsEmpty())
        FPainter.fillRect(ToQRect(Rect), ToQColor(RGB));
}

// Vertical and horizontal lines are filled rectangles that leave out the end point. From Y1 10 up
// to Y2 5, the top is min(10, 6) = 6 and the height 5: rows 6 to 10.
void QtCanvas::Line(int X1, int Y1, int X2, int Y2, int32_t RGB, int Width)
{
    const int w = std::max(1, Width);
    const QColor color = ToQColor(RGB);
    if (X1 == X2) {
        if (Y1 != Y2)
            FPainter.fillRect(QRect(X1, std::min(Y1, Y2 + 1), w, std::abs(Y2 - Y1)), color);
        return;
    }
    if (Y1 == Y2) {
        FPainter.fillRect(QRect(std::min(X1, X2 + 1), Y1, std::abs(X2 - X1), w), color);
        return;
    }
    FPainter.setPen(QPen(color, w));
    FPainter.drawLine(X1, Y1, X2, Y2);
}

void QtCanvas::DrawInternalGlyph(int Number, const TRect& Dest, int SrcTop)
{
    if (Number < 0 || Number >= GlyphCount || Dest.IsEmpty())
        return;
    // The source is as large as Dest, so nothing is scaled. Glyph 3 starts at 33 in the strip; a
    // Dest wider than GlyphWidth would reach into glyph 4.
    const QRect source(Number * GlyphWidth, SrcTop, Dest.Width(), Dest.Height());
    FPainter.drawImage(ToQRect(Dest), InternalGlyphs(), source);
}

void QtCanvas::DrawBookmarkImage(int Index, int X, int Y)
{
    // Gives null both without images and for another kind of IBookmarkImages; neither draws
    // anything.
    const auto* images = dynamic_cast<const QtBookmarkImages*>(FImages);
    if (!images)
        return;
    const QPixmap image = images->Image(Index);
    if (!image.isNull())
        FPainter.drawPixmap(X, Y, image);
}
