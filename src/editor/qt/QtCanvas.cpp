#include "QtCanvas.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "QtBookmarkImages.h"
#include "editor/qt/QtFontBackend.h"

namespace {

constexpr int GlyphWidth = 11;
constexpr int GlyphHeight = 14;
constexpr int GlyphCount = 10;

// The bookmark glyphs 0-9 side by side: a marker with its digit, drawn once per process from
// these 5 x 7 digit patterns (one row a byte, the high bit of five the leftmost pixel).
const QImage& InternalGlyphs()
{
    static const QImage strip = [] {
        static const uint8_t digits[GlyphCount][7] = {
            {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
            {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
            {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
            {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
            {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
        };
        QImage image(GlyphWidth * GlyphCount, GlyphHeight, QImage::Format_RGB32);
        image.fill(QColor(0xC0, 0xC0, 0xC0));
        QPainter p(&image);
        for (int n = 0; n < GlyphCount; ++n) {
            const int x0 = n * GlyphWidth;
            p.fillRect(x0, 1, GlyphWidth - 1, GlyphHeight - 2, QColor(0x00, 0x80, 0x80));
            p.fillRect(x0 + 1, 2, GlyphWidth - 3, GlyphHeight - 4, QColor(0xFF, 0xFF, 0xC0));
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (digits[n][row] & (0x10 >> col))
                        p.fillRect(x0 + 3 + col, 3 + row, 1, 1, Qt::black);
        }
        return image;
    }();
    return strip;
}

}  // namespace

QtCanvas::QtCanvas(QPainter& Painter, const QRect& Clip, const IBookmarkImages* Images)
    : FPainter(Painter),
      FClip{Clip.left(), Clip.top(), Clip.right() + 1, Clip.bottom() + 1},
      FImages(Images),
      FFonts(QtFontBackend::Installed())
{
}

int QtCanvas::DrawGlyphs(int X, int Y, std::string_view Text, const int* Advances)
{
    const QtFontBackend::TDrawFont* font = FFonts ? FFonts->DrawFont(FFont) : nullptr;
    if (!font || Text.empty())
        return X;
    const qsizetype n = static_cast<qsizetype>(Text.size());
    FGlyphs.resize(n);
    FPositions.resize(n);
    quint32* glyphs = FGlyphs.data();
    QPointF* positions = FPositions.data();
    const qreal baseline = Y + font->Ascent;
    int x = X;
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(Text[static_cast<size_t>(i)]);
        glyphs[i] = font->Glyphs[b];
        positions[i] = QPointF(x, baseline);
        x += Advances ? Advances[i] : font->Advances[b] + FCharExtra;
    }
    QGlyphRun run;
    run.setRawFont(font->Raw);
    run.setGlyphIndexes(FGlyphs);
    run.setPositions(FPositions);
    run.setUnderline(font->Font.underline());
    run.setStrikeOut(font->Font.strikeOut());
    FPainter.setPen(FTextColor);
    FPainter.drawGlyphRun(QPointF(0, 0), run);
    return x;
}

void QtCanvas::ExtTextOut(int X, int Y, unsigned Options, const TRect* Rect, std::string_view Text,
                          const int* Advances)
{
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
    if (clipped)
        FPainter.setClipping(false);
}

void QtCanvas::TextOut(int X, int Y, std::string_view Text)
{
    const QtFontBackend::TDrawFont* font = FFonts ? FFonts->DrawFont(FFont) : nullptr;
    if (!font || Text.empty())
        return;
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
    const QRect source(Number * GlyphWidth, SrcTop, Dest.Width(), Dest.Height());
    FPainter.drawImage(ToQRect(Dest), InternalGlyphs(), source);
}

void QtCanvas::DrawBookmarkImage(int Index, int X, int Y)
{
    const auto* images = dynamic_cast<const QtBookmarkImages*>(FImages);
    if (!images)
        return;
    const QPixmap image = images->Image(Index);
    if (!image.isNull())
        FPainter.drawPixmap(X, Y, image);
}
