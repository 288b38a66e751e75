#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/Exception.h"
#include "platform/SysUtils.h"

TEST(SysUtils, TryStrToInt)
{
    struct Case {
        const char* text;
        std::optional<int32_t> value;  // nullopt: not an integer
    };
    for (const Case& c : std::initializer_list<Case>{
             {"0", 0},
             {"42", 42},
             {"007", 7},
             {"+5", 5},
             {"-5", -5},
             {"  12", 12},  // leading blanks are allowed
             {"\t12", 12},
             {"2147483647", INT32_MAX},
             {"-2147483648", INT32_MIN},
             {"2147483648", std::nullopt},  // outside 32 bits
             {"-2147483649", std::nullopt},
             {"99999999999999999999", std::nullopt},
             {"$1F", 31},
             {"$ff", 255},
             {"0x1F", 31},
             {"0X1f", 31},
             {"-$10", -16},
             {"-0x10", -16},
             {"$7FFFFFFF", INT32_MAX},
             {"$80000005", static_cast<int32_t>(0x80000005u)},  // eight hex digits: the bit pattern
             {"$FFFFFFFF", -1},
             {"0xFFFFFFFF", -1},
             {"$100000000", std::nullopt},
             {"$000000000000001", 1},  // leading zeros do not count as digits
             {"", std::nullopt},
             {" ", std::nullopt},
             {"-", std::nullopt},
             {"+", std::nullopt},
             {"$", std::nullopt},
             {"0x", std::nullopt},
             {"12 ", std::nullopt},  // trailing garbage, blanks included
             {"12abc", std::nullopt},
             {"1.0", std::nullopt},
             {"1e3", std::nullopt},
             {"--1", std::nullopt},
             {"- 1", std::nullopt},
             {"$-1", std::nullopt},
             {"$G", std::nullopt},
             {"0x1G", std::nullopt},
             {"x10", std::nullopt},
             {"\xB2", std::nullopt},  // superscript two is no digit
         }) {
        int32_t v = 12345;
        const bool ok = TryStrToInt(c.text, v);
        EXPECT_EQ(ok, c.value.has_value()) << "'" << c.text << "'";
        if (ok && c.value) {
            EXPECT_EQ(v, *c.value) << "'" << c.text << "'";
        }
        EXPECT_EQ(StrToIntDef(c.text, -77), c.value.value_or(-77)) << "'" << c.text << "'";
    }
    EXPECT_EQ(StrToInt("-3"), -3);
    try {
        StrToInt("12abc");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'12abc' is not a valid integer value");
    }
}

TEST(SysUtils, NumberToText)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-2147483648LL), "-2147483648");
    EXPECT_EQ(IntToStr(1LL << 40), "1099511627776");
    EXPECT_EQ(IntToHex(0, 0), "0");
    EXPECT_EQ(IntToHex(0xAB, 4), "00AB");
    EXPECT_EQ(IntToHex(0x80000005u, 8), "80000005");
    EXPECT_EQ(IntToHex(0x12345, 2), "12345");  // never shortened
}

TEST(SysUtils, TrimAndText)
{
    EXPECT_EQ(Trim(" \t\r\n a b \x01\x1F "), "a b");
    EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");  // only control characters and the blank
    EXPECT_EQ(TrimLeft("  a  "), "a  ");
    EXPECT_EQ(TrimRight("  a  "), "  a");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_TRUE(StartsText("<HTML", "<html><body>"));
    EXPECT_FALSE(StartsText("<html>", "<htm"));
    EXPECT_TRUE(StartsText("", "x"));
    EXPECT_TRUE(ContainsText("a Meta Generator", "META GENERATOR"));
    EXPECT_FALSE(ContainsText("\xE9", "\xC9"));  // ASCII case only
}

// Trimming and the blank-line test take every byte up to the blank, control characters included;
// indentation is blanks and tabs only; MakeSpaces' blanks are the blank alone. A byte above 127 is
// never blank in any of them, however a char is signed.
TEST(SysUtils, TheKindsOfBlank)
{
    struct Case {
        std::string text;
        std::string trimmed;  // TrimView
        bool blankText;
        size_t indent;          // LeadingBlanksAndTabs
        std::string unpadded;   // TrimBlanksAndTabs
        bool allSpaces;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", "", true, 0, "", true},
             {"   ", "", true, 3, "", true},
             {"\t", "", true, 1, "", false},
             {" \t x y \t ", "x y", false, 3, "x y", false},
             {"\f\tx\r", "x", false, 0, "\f\tx\r", false},  // a form feed is text to indentation
             {std::string("\0 a", 3), "a", false, 0, std::string("\0 a", 3), false},
             {"\r\n", "", true, 0, "\r\n", false},
             {"\xA0", "\xA0", false, 0, "\xA0", false},
             {" \xA0x\xFF ", "\xA0x\xFF", false, 1, "\xA0x\xFF", false},
         }) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(TrimView(c.text), c.trimmed);
        EXPECT_EQ(Trim(c.text), c.trimmed);
        EXPECT_EQ(IsBlankText(c.text), c.blankText);
        EXPECT_EQ(LeadingBlanksAndTabs(c.text), c.indent);
        EXPECT_EQ(TrimBlanksAndTabs(c.text), c.unpadded);
        EXPECT_EQ(IsAllSpaces(c.text), c.allSpaces);
    }
}
