#include <gtest/gtest.h>

#include "app/ColorGridTable.h"

namespace {

// Puts a system colour's RGB value back when the test ends.
class TSystemColor {
public:
    TSystemColor(TColor Color, int32_t RGB) : FIndex(Color & 0xFF), FOld(ColorToRGB(Color))
    {
        SetSystemColor(FIndex, RGB);
    }
    ~TSystemColor() { SetSystemColor(FIndex, FOld); }
    TSystemColor(const TSystemColor&) = delete;
    TSystemColor& operator=(const TSystemColor&) = delete;

private:
    int FIndex;
    int32_t FOld;
};

}  // namespace

// The 16 cells, their colours (0x00BBGGRR) and the way back.
TEST(ColorGridTable, EveryCellAndItsColour)
{
    const TColor colours[ColorGridCount] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                            0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                            0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    for (int i = 0; i < ColorGridCount; ++i) {
        EXPECT_TRUE(IsColorGridIndex(i));
        EXPECT_EQ(ColorGridColor(i), colours[i]) << i;
        EXPECT_EQ(ColorToGridIndex(colours[i]), i) << i;
    }
    for (const int outside : {-1, 16, 255})
        EXPECT_FALSE(IsColorGridIndex(outside)) << outside;
}

// A colour no cell shows answers -1; a system colour is looked up by its current RGB value.
TEST(ColorGridTable, ColourToCellLooksUpSystemColoursByTheirValue)
{
    struct Case {
        TColor Color;
        int Index;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0xFF0080, -1},  // the HTML highlighter's own keyword colour
             {0x010000, -1},
             {clNone, -1},
             {clDefault, -1},
             {0x1000000, -1},  // a value above 24 bits is no grid colour
         })
        EXPECT_EQ(ColorToGridIndex(c.Color), c.Index) << std::hex << c.Color;

    {
        const TSystemColor white(clWindow, 0xFFFFFF);
        EXPECT_EQ(ColorToGridIndex(clWindow), 15);
    }
    {
        const TSystemColor other(clWindow, 0xF0F0F0);
        EXPECT_EQ(ColorToGridIndex(clWindow), -1);
    }
}

// A choice marks the cell of a colour; an unmarked choice answers the colour it was given, so that
// reading it back gives what was stored; an index outside the 16 cells changes nothing.
TEST(ColorGridTable, ACellAnswersTheColourItWasGivenWhenNoCellShowsIt)
{
    const TSystemColor white(clWindow, 0xFFFFFF);
    TColorGridCell cell(3);
    EXPECT_EQ(cell.Index(), 3);
    EXPECT_EQ(cell.Color(), clOlive);

    EXPECT_TRUE(cell.SetColor(0x123456));
    EXPECT_EQ(cell.Index(), -1);
    EXPECT_EQ(cell.Color(), 0x123456);
    EXPECT_TRUE(cell.SetColor(clBtnFace));  // another colour no cell shows is a change too
    EXPECT_EQ(cell.Color(), clBtnFace);
    EXPECT_FALSE(cell.SetColor(clBtnFace));

    // A system colour that one of the cells shows becomes that cell's colour.
    EXPECT_TRUE(cell.SetColor(clWindow));
    EXPECT_EQ(cell.Index(), 15);
    EXPECT_EQ(cell.Color(), clWhite);
    EXPECT_FALSE(cell.SetColor(clWhite));

    for (const int outside : {-1, 16, 1000}) {
        EXPECT_FALSE(cell.SetIndex(outside)) << outside;
        EXPECT_EQ(cell.Index(), 15);
    }
    EXPECT_FALSE(cell.SetIndex(15));
    EXPECT_TRUE(cell.SetIndex(9));
    EXPECT_EQ(cell.Color(), clRed);

    // Unmarked, an index outside the cells still changes nothing.
    cell.SetColor(0x123456);
    EXPECT_FALSE(cell.SetIndex(16));
    EXPECT_EQ(cell.Color(), 0x123456);
}
