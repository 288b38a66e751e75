#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>

#include "editor/FontBackend.h"
#include "editor/TextDrawer.h"
#include "editor/qt/QtFontBackend.h"

namespace {

TFont EditorFont(const std::string& Name = "Courier New", int Size = 10)
{
    TFont f;
    f.SetName(Name);
    f.SetSize(Size);
    return f;
}

int32_t Rgb(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

}  // namespace

// The cell is the advance of "M", and a fixed-pitch face reports equal average and maximum
// widths (the editor's fixed-pitch test) in every style; a proportional face does not.
TEST(QtFontBackend, MeasuresCellsAndPitch)
{
    QtFontBackend backend;
    const TFont courier = EditorFont();
    const int advance = QFontMetrics(QtFontBackend::ToQFont(courier, 0)).horizontalAdvance(QLatin1Char('M'));
    ASSERT_GT(advance, 3);
    for (TFontStyles style : {TFontStyles(0), TFontStyles(fsBold), TFontStyles(fsItalic), TFontStyles(fsBold | fsItalic)}) {
        const TTextMetrics m = backend.GetTextMetrics(courier, style);
        EXPECT_EQ(m.AveCharWidth, m.MaxCharWidth) << int(style);
        EXPECT_GT(m.Height, advance) << int(style);
        int a, b, c;
        ASSERT_TRUE(backend.GetCharABCWidths(courier, style, 'M', a, b, c));
        EXPECT_EQ(a + b + c, advance) << int(style);  // every style fits the same cell
    }
    const TTextMetrics proportional = backend.GetTextMetrics(EditorFont("DejaVu Sans"), 0);
    EXPECT_NE(proportional.AveCharWidth, proportional.MaxCharWidth);

    // The editor's own measurement through the installed backend.
    IFontBackend* previous = SetFontBackend(&backend);
    int cell, height;
    {
        TTextDrawer drawer(fsBold, courier);
        cell = drawer.CellWidth();
        height = drawer.CellHeight();
    }
    SetFontBackend(previous);
    EXPECT_EQ(cell, advance);
    EXPECT_EQ(height, QFontMetrics(QtFontBackend::ToQFont(courier, fsBold)).height());
}

TEST(QtFontBackend, QFontFollowsTheDescription)
{
    TFont f = EditorFont("Courier New", 12);
    f.SetPitch(TFontPitch::fpFixed);
    const QFont q = QtFontBackend::ToQFont(f, fsBold | fsUnderline | fsStrikeOut);
    EXPECT_EQ(q.pixelSize(), 16);  // 12 points at 96 pixels per inch
    EXPECT_TRUE(q.bold());
    EXPECT_FALSE(q.italic());
    EXPECT_TRUE(q.underline());
    EXPECT_TRUE(q.strikeOut());
    EXPECT_TRUE(q.fixedPitch());
    // A positive height is the whole cell.
    f.SetHeight(20);
    EXPECT_NEAR(QFontMetrics(QtFontBackend::ToQFont(f, 0)).height(), 20, 1);
}

// Equal fonts in equal styles share one handle; the last release frees it. The colour is no
// part of a font handle.
TEST(QtFontBackend, HandlesAreSharedAndCounted)
{
    QtFontBackend backend;
    TFont red = EditorFont();
    red.SetColor(clRed);
    const TFontHandle plain = backend.CreateFont(EditorFont(), 0);
    EXPECT_EQ(backend.CreateFont(red, 0), plain);
    const TFontHandle bold = backend.CreateFont(EditorFont(), fsBold);
    EXPECT_NE(bold, plain);
    EXPECT_EQ(backend.HandleCount(), 2u);

    const QtFontBackend::TDrawFont* draw = backend.DrawFont(plain);
    ASSERT_NE(draw, nullptr);
    EXPECT_GT(draw->Ascent, 0);
    EXPECT_NE(draw->Glyphs['M'], draw->Glyphs['W']);
    EXPECT_EQ(draw->Advances['M'], draw->Advances['i']);  // fixed pitch
    EXPECT_TRUE(backend.DrawFont(bold)->Font.bold());

    backend.DeleteFont(plain);
    EXPECT_NE(backend.DrawFont(plain), nullptr);  // still used once
    backend.DeleteFont(plain);
    EXPECT_EQ(backend.DrawFont(plain), nullptr);
    backend.DeleteFont(plain);  // unknown handles are ignored
    backend.DeleteFont(12345);
    EXPECT_EQ(backend.HandleCount(), 1u);
    EXPECT_NE(backend.CreateFont(EditorFont(), 0), plain);  // handles are not reused
}

TEST(QtFontBackend, SystemColorsComeFromThePalette)
{
    int32_t saved[25];
    for (int i = 0; i < 25; ++i)
        saved[i] = ColorToRGB(clSystemColor | i);
    QtFontBackend::LoadSystemColors();
    const QPalette p = QGuiApplication::palette();
    EXPECT_EQ(ColorToRGB(clWindow), Rgb(p.color(QPalette::Base)));
    EXPECT_EQ(ColorToRGB(clWindowText), Rgb(p.color(QPalette::Text)));
    EXPECT_EQ(ColorToRGB(clHighlight), Rgb(p.color(QPalette::Active, QPalette::Highlight)));
    EXPECT_EQ(ColorToRGB(clHighlightText), Rgb(p.color(QPalette::Active, QPalette::HighlightedText)));
    EXPECT_EQ(ColorToRGB(clBtnFace), Rgb(p.color(QPalette::Button)));
    for (int i = 0; i < 25; ++i)
        SetSystemColor(i, saved[i]);
}
