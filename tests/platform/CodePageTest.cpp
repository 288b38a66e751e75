#include <gtest/gtest.h>

#include <QChar>
#include <set>

#include "platform/CodePage.h"

TEST(CodePage, EveryByteRoundTripsThroughUnicode)
{
    for (int b = 0; b < 256; ++b) {
        const char16_t u = ByteToUnicode(static_cast<unsigned char>(b));
        EXPECT_EQ(UnicodeToByte(u), b) << "byte " << b;
    }
}

TEST(CodePage, UnicodeMappingOfTheHighHalf)
{
    struct Case {
        int byte;
        char32_t unicode;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0x80, 0x20AC},  // euro sign
             {0x81, 0x0081},  // the five undefined bytes keep their value as C1 controls
             {0x8D, 0x008D},
             {0x8F, 0x008F},
             {0x90, 0x0090},
             {0x9D, 0x009D},
             {0x8A, 0x0160},
             {0x92, 0x2019},
             {0x9F, 0x0178},
             {0xA0, 0x00A0},
             {0xFF, 0x00FF},
             {0x7F, 0x007F},
         }) {
        EXPECT_EQ(ByteToUnicode(static_cast<unsigned char>(c.byte)), c.unicode) << std::hex << c.byte;
        EXPECT_EQ(UnicodeToByte(c.unicode), c.byte) << std::hex << c.byte;
    }
    // Characters the code page has no byte for, among them the C1 controls whose byte holds a
    // printable character.
    for (char32_t u : {0x0080u, 0x0082u, 0x009Fu, 0x0100u, 0x20ADu, 0xFFFDu, 0x1F600u})
        EXPECT_EQ(UnicodeToByte(u), -1) << std::hex << static_cast<uint32_t>(u);

    std::set<char16_t> seen;
    for (int b = 0; b < 256; ++b)
        seen.insert(ByteToUnicode(static_cast<unsigned char>(b)));
    EXPECT_EQ(seen.size(), 256u);
}

// Case mapping of every byte agrees with Unicode's simple case mapping of the byte's character,
// where the code page holds the partner; a byte whose partner is outside the code page (µ, ß, ƒ)
// maps to itself.
TEST(CodePage, CaseOfEveryByteFollowsTheCodePage)
{
    for (int b = 0; b < 256; ++b) {
        const QChar ch(ByteToUnicode(static_cast<unsigned char>(b)));
        const int lower = UnicodeToByte(ch.toLower().unicode());
        const int upper = UnicodeToByte(ch.toUpper().unicode());
        const auto byte = static_cast<unsigned char>(b);
        EXPECT_EQ(CharLowerByte(byte), lower < 0 ? b : lower) << std::hex << b;
        EXPECT_EQ(CharUpperByte(byte), upper < 0 ? b : upper) << std::hex << b;
        EXPECT_EQ((CharType1(byte) & C1_UPPER) != 0, CharLowerByte(byte) != b) << std::hex << b;
    }
}

TEST(CodePage, CharacterClasses)
{
    struct Case {
        int byte;
        bool alpha, alnum;
        uint16_t has;      // flags that must be set
        uint16_t hasNot;   // flags that must be clear
    };
    for (const Case& c : std::initializer_list<Case>{
             {'A', true, true, C1_UPPER | C1_XDIGIT, C1_LOWER | C1_DIGIT},
             {'g', true, true, C1_LOWER, C1_XDIGIT | C1_UPPER},
             {'7', false, true, C1_DIGIT | C1_XDIGIT, C1_ALPHA},
             {'_', false, false, C1_PUNCT, C1_ALPHA},
             {'-', false, false, C1_PUNCT, C1_ALPHA},
             {' ', false, false, C1_SPACE | C1_BLANK, C1_PUNCT | C1_CNTRL},
             {'\t', false, false, C1_SPACE | C1_BLANK | C1_CNTRL, C1_PUNCT},
             {'\n', false, false, C1_SPACE | C1_CNTRL, C1_BLANK},
             {0x00, false, false, C1_CNTRL, C1_SPACE},
             {0x7F, false, false, C1_CNTRL, C1_PUNCT},
             {0x81, false, false, C1_CNTRL, C1_PUNCT},  // undefined byte
             {0x80, false, false, C1_PUNCT, C1_ALPHA},  // euro sign
             {0x8A, true, true, C1_UPPER, C1_LOWER},    // S caron
             {0x9A, true, true, C1_LOWER, C1_UPPER},
             {0x8C, true, true, C1_UPPER, 0},          // OE
             {0x9F, true, true, C1_UPPER, 0},          // Y diaeresis
             {0x83, true, true, C1_LOWER, C1_UPPER},    // f hook
             {0xAA, true, true, 0, C1_PUNCT},          // feminine ordinal
             {0xB5, true, true, C1_LOWER, 0},          // micro sign
             {0xDF, true, true, C1_LOWER, C1_UPPER},    // sharp s
             {0xA0, false, false, C1_SPACE | C1_BLANK, C1_PUNCT},
             {0xA7, false, false, C1_PUNCT, 0},        // section sign
             {0xD7, false, false, C1_PUNCT, C1_ALPHA},  // multiplication sign
             {0xF7, false, false, C1_PUNCT, C1_ALPHA},  // division sign
             {0xC9, true, true, C1_UPPER, C1_LOWER},
             {0xFF, true, true, C1_LOWER, C1_UPPER},
         }) {
        const auto b = static_cast<unsigned char>(c.byte);
        EXPECT_EQ(IsCharAlpha(b), c.alpha) << std::hex << c.byte;
        EXPECT_EQ(IsCharAlphaNumeric(b), c.alnum) << std::hex << c.byte;
        EXPECT_EQ(CharType1(b) & c.has, c.has) << std::hex << c.byte;
        EXPECT_EQ(CharType1(b) & c.hasNot, 0) << std::hex << c.byte;
        EXPECT_EQ((CharType1(b) & C1_ALPHA) != 0, c.alpha) << std::hex << c.byte;
    }
    // The third table: letters are half-width alphabet characters, punctuation half-width symbols.
    EXPECT_EQ(CharType3('a'), C3_ALPHA | C3_HALFWIDTH);
    EXPECT_EQ(CharType3(0xE9), C3_ALPHA | C3_HALFWIDTH);
    EXPECT_EQ(CharType3('5'), C3_HALFWIDTH);
    EXPECT_EQ(CharType3('!'), C3_SYMBOL | C3_HALFWIDTH);
    for (int b = 0; b < 256; ++b)
        EXPECT_FALSE(IsDBCSLeadByte(static_cast<unsigned char>(b)));
}

TEST(CodePage, StringCaseAndComparison)
{
    const std::string mixed = "Ab\x8A\xC0\xDF\xFF\x9F\xD7z";
    EXPECT_EQ(AnsiLowerCase(mixed), "ab\x9A\xE0\xDF\xFF\xFF\xD7z");
    EXPECT_EQ(AnsiUpperCase(mixed), "AB\x8A\xC0\xDF\x9F\x9F\xD7Z");
    // The plain routines change the ASCII letters only.
    EXPECT_EQ(LowerCase(mixed), "ab\x8A\xC0\xDF\xFF\x9F\xD7z");
    EXPECT_EQ(UpperCase(mixed), "AB\x8A\xC0\xDF\xFF\x9F\xD7Z");

    struct Case {
        std::string a, b;
        int ansi;   // sign of AnsiCompareText
        int ascii;  // sign of CompareText
    };
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : std::initializer_list<Case>{
             {"", "", 0, 0},
             {"abc", "ABC", 0, 0},
             {"\xC9t\xC9", "\xE9t\xE9", 0, -1},  // É vs é: equal only with the code page's case
             {"\x8A", "\x9A", 0, -1},
             {"ab", "abc", -1, -1},
             {"abd", "ABC", 1, 1},
             {"a", "B", -1, -1},
             {std::string("a\0b", 3), std::string("a\0c", 3), -1, -1},  // NUL is an ordinary byte
         }) {
        EXPECT_EQ(sign(AnsiCompareText(c.a, c.b)), c.ansi) << c.a << " / " << c.b;
        EXPECT_EQ(sign(AnsiCompareText(c.b, c.a)), -c.ansi) << c.b << " / " << c.a;
        EXPECT_EQ(AnsiSameText(c.a, c.b), c.ansi == 0) << c.a << " / " << c.b;
        EXPECT_EQ(sign(CompareText(c.a, c.b)), c.ascii) << c.a << " / " << c.b;
        EXPECT_EQ(SameText(c.a, c.b), c.ascii == 0) << c.a << " / " << c.b;
    }
}
