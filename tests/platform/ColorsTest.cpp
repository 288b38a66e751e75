/*
 * Checks the conversion of colours to text and back, and the resolving of system colours to plain
 * RGB values. Text is either an identifier or a number; writing prefers the identifier and falls
 * back to eight hex digits after a dollar sign. System colours carry the top bit with a table
 * index below it, and the last test changes that table and puts it back.
 */
#include <gtest/gtest.h>

#include "platform/Colors.h"
#include "platform/Exception.h"

TEST(Colors, ToStringAndBack)
{
    struct Case {
        TColor color;
        const char* text;
    };
    for (const Case& c : std::initializer_list<Case>{
             {clBlack, "clBlack"},
             {clNavy, "clNavy"},
             {clWhite, "clWhite"},
             {clSilver, "clSilver"},
             {clMoneyGreen, "clMoneyGreen"},
             {clWindow, "clWindow"},
             {clWindowText, "clWindowText"},
             {clBtnFace, "clBtnFace"},
             {clHighlightText, "clHighlightText"},
             {clInfoBk, "clInfoBk"},
             {clNone, "clNone"},
             {clDefault, "clDefault"},
             {0x00123456, "$00123456"},
             {0x00FFFFFE, "$00FFFFFE"},
             {0x01000000, "$01000000"},
             {static_cast<TColor>(0x80000019u), "$80000019"},  // a system colour without a name
             {-1, "$FFFFFFFF"},
         }) {
        EXPECT_EQ(ColorToString(c.color), c.text);
        // Starts from a value no row uses, so a call that returns true without storing a colour
        // still fails the next check.
        TColor back = 12345;
        EXPECT_TRUE(TryStringToColor(c.text, back)) << c.text;
        EXPECT_EQ(back, c.color) << c.text;
    }
    // Every identifier reads back to the same colour; two names of one colour write the first.
    for (TColor c = clSystemColor; c <= (clSystemColor | 24); ++c) {
        // The 25 system colours, indexes 0 to 24, have to survive the round trip; index 25
        // ($80000019 above) is the first written as a number.
        TColor back = 0;
        EXPECT_TRUE(TryStringToColor(ColorToString(c), back)) << ColorToString(c);
        EXPECT_EQ(back, c);
    }
    EXPECT_EQ(ColorToString(clLtGray), "clSilver");
    EXPECT_EQ(ColorToString(clDkGray), "clGray");
}

TEST(Colors, ReadsIdentifiersAndNumbers)
{
    struct Case {
        const char* text;
        bool ok;
        TColor color;
    };
    // Numbers hold red in the lowest byte, so 255 is clRed and $00FF0000 is clBlue. Decimal
    // -2147483643 is $80000005, the system colour with index 5.
    for (const Case& c : std::initializer_list<Case>{
             {"clwindowtext", true, clWindowText},  // case ignored
             {"CLNAVY", true, clNavy},
             {"clLtGray", true, clSilver},
             {"clDkGray", true, clGray},
             {"255", true, clRed},
             {"$FF", true, clRed},
             {"$00FF0000", true, clBlue},
             {"0xFF00", true, clLime},
             {"-2147483643", true, clWindow},  // a system colour written in decimal
             {"-2147483640", true, clWindowText},
             {"536870911", true, clNone},
             {"", false, 0},
             {"cl", false, 0},
             {"clNotAColor", false, 0},
             {"clBlack ", false, 0},
             {"12px", false, 0},
             {"$1FFFFFFFF", false, 0},
         }) {
        TColor color = 777;
        EXPECT_EQ(TryStringToColor(c.text, color), c.ok) << c.text;
        EXPECT_EQ(color, c.ok ? c.color : 777) << c.text;  // a failure leaves the colour alone
    }
    EXPECT_EQ(StringToColor("clAqua"), clAqua);
    EXPECT_THROW(StringToColor("navy"), EConvertError);

    std::string ident;
    EXPECT_TRUE(ColorToIdent(clBtnText, ident));
    EXPECT_EQ(ident, "clBtnText");
    // Unlike ColorToString, there is no numeric fallback here: a colour without a name gives
    // false.
    EXPECT_FALSE(ColorToIdent(0x123456, ident));
    TColor color = 0;
    EXPECT_TRUE(IdentToColor("clinfotext", color));
    EXPECT_EQ(color, clInfoText);
    EXPECT_FALSE(IdentToColor("$FF", color));
}

TEST(Colors, ColorToRGB)
{
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456);
    EXPECT_EQ(ColorToRGB(clNone), clNone);  // not a system colour
    // Kept so that the entry can be restored below; the table outlives this test.
    const int32_t window = ColorToRGB(clWindow);
    EXPECT_GE(window, 0);
    SetSystemColor(5, 0x00ABCDEF);
    EXPECT_EQ(ColorToRGB(clWindow), 0x00ABCDEF);
    SetSystemColor(5, window);
    SetSystemColor(99, 1);  // out of the table: ignored
    // 0x63 is 99, the index just refused: it reads as 0, not the 1 passed in.
    EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x80000063u)), 0);
}
