#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <string>
#include <vector>

#include "editor/qt/QtCanvas.h"
#include "editor/qt/QtFontBackend.h"

namespace {

// A canvas on a white image, drawing with the editor's default font.
class CanvasFixture : public testing::Test {
protected:
    void SetUp() override
    {
        QtFontBackend& fonts = *QtFontBackend::Installed();
        TFont font;
        font.SetName("Courier New");
        font.SetSize(10);
        FFont = fonts.CreateFont(font, 0);
        FAdvance = fonts.DrawFont(FFont)->Advances['M'];
        FImage = QImage(240, 40, QImage::Format_RGB32);
        FImage.fill(Qt::white);
    }
    void TearDown() override { QtFontBackend::Installed()->DeleteFont(FFont); }

    template <typename F>
    void Paint(F&& Draw)
    {
        QPainter painter(&FImage);
        QtCanvas canvas(painter, FImage.rect());
        canvas.SelectFont(FFont);
        canvas.SetTextColor(0x000000);
        canvas.SetBkColor(0xFFFFFF);
        Draw(canvas);
    }

    // Darkness of every pixel column from X to X + Width.
    std::vector<int> Ink(int X, int Width) const
    {
        std::vector<int> ink;
        for (int x = X; x < X + Width; ++x) {
            int sum = 0;
            for (int y = 0; y < FImage.height(); ++y)
                sum += 255 - qGray(FImage.pixel(x, y));
            ink.push_back(sum);
        }
        return ink;
    }

    TFontHandle FFont = 0;
    int FAdvance = 0;
    QImage FImage;
};

}  // namespace

// Every glyph stands at its cell's position, whatever the font's own advance: each cell of a
// run carries exactly the same pixels.
TEST_F(CanvasFixture, GlyphsStandInTheirCells)
{
    const int cell = FAdvance + 9;
    const int advances[] = {cell, cell, cell, cell};
    Paint([&](QtCanvas& c) { c.ExtTextOut(10, 5, 0, nullptr, "IIII", advances); });
    const std::vector<int> first = Ink(10, cell);
    EXPECT_GT(*std::max_element(first.begin(), first.end()), 0);
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(Ink(10 + k * cell, cell), first) << "cell " << k;
    EXPECT_EQ(Ink(10 + 4 * cell, cell), std::vector<int>(static_cast<size_t>(cell), 0));
}

// Without advances the font's own widths are used.
TEST_F(CanvasFixture, TextWithoutAdvancesUsesTheFontsWidths)
{
    Paint([&](QtCanvas& c) { c.ExtTextOut(10, 5, 0, nullptr, "II", nullptr); });
    EXPECT_EQ(Ink(10 + FAdvance, FAdvance), Ink(10, FAdvance));
}

// ETO_OPAQUE fills the rectangle with the background; ETO_CLIPPED keeps the text inside it.
// Colours are 0x00BBGGRR.
TEST_F(CanvasFixture, OpaqueAndClipped)
{
    const TRect rect{10, 2, 10 + 2 * FAdvance + 3, 30};
    Paint([&](QtCanvas& c) {
        c.SetBkColor(0x0000FF);
        c.ExtTextOut(10, 5, ETO_OPAQUE | ETO_CLIPPED, &rect, "WWWWWWWW", nullptr);
    });
    EXPECT_EQ(FImage.pixel(rect.Left, rect.Top), qRgb(255, 0, 0));
    EXPECT_EQ(FImage.pixel(rect.Right - 1, rect.Bottom - 1), qRgb(255, 0, 0));
    EXPECT_EQ(FImage.pixel(rect.Right, rect.Top), qRgb(255, 255, 255));
    EXPECT_EQ(Ink(rect.Right, 60), std::vector<int>(60, 0));
}

// A line runs up to, not including, its end point.
TEST_F(CanvasFixture, LinesExcludeTheirEnd)
{
    Paint([&](QtCanvas& c) {
        c.Line(5, 2, 5, 12, 0xFF0000, 1);
        c.Line(20, 30, 8, 30, 0x00FF00, 1);
    });
    const QRgb blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0), white = qRgb(255, 255, 255);
    EXPECT_EQ(FImage.pixel(5, 2), blue);
    EXPECT_EQ(FImage.pixel(5, 11), blue);
    EXPECT_EQ(FImage.pixel(5, 12), white);
    EXPECT_EQ(FImage.pixel(6, 5), white);
    EXPECT_EQ(FImage.pixel(20, 30), green);
    EXPECT_EQ(FImage.pixel(9, 30), green);
    EXPECT_EQ(FImage.pixel(8, 30), white);
}

// A NUL byte shows as a hollow box inside its own cell, in the text colour: ink on the box's
// sides, none in its middle, and the cells around it as they would be anyway.
TEST_F(CanvasFixture, ANulIsABoxInItsCell)
{
    const int cell = FAdvance;
    const int advances[] = {cell, cell, cell};
    const std::string text("I\0I", 3);
    Paint([&](QtCanvas& c) { c.ExtTextOut(10, 5, 0, nullptr, text, advances); });
    const std::vector<int> box = Ink(10 + cell, cell);
    EXPECT_EQ(box.front(), 0) << "the box keeps off the cell's edges";
    EXPECT_EQ(box.back(), 0);
    const int left = static_cast<int>(std::find_if(box.begin(), box.end(), [](int v) { return v > 0; }) - box.begin());
    const int right = static_cast<int>(box.rend() - std::find_if(box.rbegin(), box.rend(), [](int v) { return v > 0; })) - 1;
    ASSERT_LT(left, right);
    // Its sides run down several rows; its middle only has its top and bottom edges.
    EXPECT_GT(box[static_cast<size_t>(left)], 3 * 255);
    EXPECT_GT(box[static_cast<size_t>(right)], 3 * 255);
    EXPECT_LE(box[static_cast<size_t>((left + right) / 2)], 2 * 255);
    // The glyphs around it stand where they would without it.
    FImage.fill(Qt::white);
    Paint([&](QtCanvas& c) { c.ExtTextOut(10, 5, 0, nullptr, "I I", advances); });
    const std::vector<int> first = Ink(10, cell), last = Ink(10 + 2 * cell, cell);
    FImage.fill(Qt::white);
    Paint([&](QtCanvas& c) { c.ExtTextOut(10, 5, 0, nullptr, text, advances); });
    EXPECT_EQ(Ink(10, cell), first);
    EXPECT_EQ(Ink(10 + 2 * cell, cell), last);
}

// What is selected into the canvas between SaveDC and RestoreDC is gone afterwards: text drawn
// then has the font and colours of before.
TEST_F(CanvasFixture, RestoreDCTakesBackTheSavedState)
{
    QtFontBackend& fonts = *QtFontBackend::Installed();
    TFont font;
    font.SetName("Courier New");
    font.SetSize(10);
    const TFontHandle bold = fonts.CreateFont(font, fsBold);
    const TRect rect{10, 2, 200, 30};
    Paint([&](QtCanvas& c) {
        c.ExtTextOut(10, 5, ETO_OPAQUE, &rect, "WW", nullptr);
    });
    const QImage before = FImage;
    FImage.fill(Qt::white);
    Paint([&](QtCanvas& c) {
        c.SaveDC();
        c.SelectFont(bold);
        c.SetTextColor(0x0000FF);
        c.SetBkColor(0x00FF00);
        c.SetTextCharacterExtra(4);
        c.SaveDC();
        c.SetTextColor(0xFF0000);
        c.RestoreDC();
        c.RestoreDC();
        c.RestoreDC();  // one too many: nothing left to restore
        c.ExtTextOut(10, 5, ETO_OPAQUE, &rect, "WW", nullptr);
    });
    EXPECT_EQ(FImage, before);
    fonts.DeleteFont(bold);
}

// Underline and strike-out are drawn as a line through every cell of the text, blanks included, in
// the text colour: below the letters' baseline for an underline, across their middle for a
// strike-out. Bold and italic draw no line.
TEST_F(CanvasFixture, UnderlineAndStrikeOutRunThroughEveryCell)
{
    QtFontBackend& fonts = *QtFontBackend::Installed();
    TFont font;
    font.SetName("Courier New");
    font.SetSize(10);
    const int cell = FAdvance + 2;
    const int advances[] = {cell, cell, cell, cell};
    const int ascent = fonts.DrawFont(FFont)->Ascent;
    // The rows of the 40-pixel image with ink across all four cells of "    ".
    const auto inkedRows = [&](TFontStyles Style) {
        const TFontHandle handle = fonts.CreateFont(font, Style);
        FImage.fill(Qt::white);
        Paint([&](QtCanvas& c) {
            c.SelectFont(handle);
            c.SetTextColor(0x0000FF);
            c.ExtTextOut(10, 5, 0, nullptr, "    ", advances);
        });
        fonts.DeleteFont(handle);
        std::vector<int> rows;
        for (int y = 0; y < FImage.height(); ++y) {
            bool across = true;
            for (int x = 10; x < 10 + 4 * cell && across; ++x)
                across = FImage.pixel(x, y) == qRgb(255, 0, 0);
            if (across)
                rows.push_back(y);
            // Nothing left of the text or right of its last cell.
            EXPECT_EQ(FImage.pixel(9, y), qRgb(255, 255, 255)) << int(Style) << " row " << y;
            EXPECT_EQ(FImage.pixel(10 + 4 * cell, y), qRgb(255, 255, 255)) << int(Style) << " row " << y;
        }
        return rows;
    };
    const int baseline = 5 + ascent;
    for (const TFontStyles style : {TFontStyles(0), TFontStyles(fsBold), TFontStyles(fsItalic)})
        EXPECT_TRUE(inkedRows(style).empty()) << int(style);
    const std::vector<int> under = inkedRows(fsUnderline);
    ASSERT_FALSE(under.empty());
    EXPECT_GE(under.front(), baseline);
    EXPECT_LT(under.back(), baseline + 8);
    const std::vector<int> strike = inkedRows(fsStrikeOut);
    ASSERT_FALSE(strike.empty());
    EXPECT_LT(strike.back(), baseline);
    EXPECT_GT(strike.front(), 5 + ascent / 4);
    const std::vector<int> both = inkedRows(fsUnderline | fsStrikeOut | fsBold);
    EXPECT_EQ(both.size(), under.size() + strike.size());
}
