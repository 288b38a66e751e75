/*
 * Builds case and character-class tables for all 256 byte values at compile time and answers the
 * class queries from them without any run-time setup. Text is handled byte by byte in two
 * families: the Ansi functions map through the tables and so fold accented letters too, while
 * LowerCase, UpperCase, CompareText and SameText fold ASCII letters only. Conversion to and from
 * Unicode uses a separate table for 0x80-0x9F and passes other bytes through by value.
 */
#include "CodePage.h"

#include <array>

namespace {

// Unicode of bytes 0x80-0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

struct Tables {
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> upper{};
    std::array<uint16_t, 256> type1{};
    std::array<uint16_t, 256> type3{};
};

constexpr bool IsUndefined(unsigned c) { return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D; }

// The order of the steps matters: punctuation is whatever the earlier steps left unclassified, and
// type3 is derived from the finished type1.
constexpr Tables MakeTables()
{
    Tables t{};
    // Starting from identity is what makes a byte without a case partner map to itself.
    for (unsigned c = 0; c < 256; ++c) {
        t.lower[c] = static_cast<unsigned char>(c);
        t.upper[c] = static_cast<unsigned char>(c);
    }
    auto pair = [&t](unsigned up, unsigned lo) {
        t.lower[up] = static_cast<unsigned char>(lo);
        t.upper[lo] = static_cast<unsigned char>(up);
        t.type1[up] |= C1_UPPER | C1_ALPHA;
        t.type1[lo] |= C1_LOWER | C1_ALPHA;
    };
    for (unsigned c = 'A'; c <= 'Z'; ++c)
        pair(c, c + 32);
    // These pairs are listed singly because their distance is not 32: 16 for the first three, 96
    // for 0x9F and 0xFF.
    pair(0x8A, 0x9A);  // S caron
    pair(0x8C, 0x9C);  // OE
    pair(0x8E, 0x9E);  // Z caron
    pair(0x9F, 0xFF);  // Y diaeresis
    // 0xD7 and 0xF7 are the multiplication and division signs, so skipping 0xD7 leaves both
    // without case. The loop ends at 0xDE because 0xDF + 32 is 0xFF, which is already paired with
    // 0x9F.
    for (unsigned c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)
            pair(c, c + 32);
    // Lower-case letters without an upper-case partner in the code page.
    for (unsigned c : {0x83u, 0xB5u, 0xDFu})
        t.type1[c] |= C1_LOWER | C1_ALPHA;
    // Ordinal indicators: letters without case.
    for (unsigned c : {0xAAu, 0xBAu})
        t.type1[c] |= C1_ALPHA;

    for (unsigned c = '0'; c <= '9'; ++c)
        t.type1[c] |= C1_DIGIT | C1_XDIGIT;
    for (unsigned c = 'A'; c <= 'F'; ++c) {
        t.type1[c] |= C1_XDIGIT;
        t.type1[c + 32] |= C1_XDIGIT;
    }
    for (unsigned c = 0; c < 0x20; ++c)
        t.type1[c] |= C1_CNTRL;
    t.type1[0x7F] |= C1_CNTRL;
    for (unsigned c = 0x80; c < 0xA0; ++c)
        if (IsUndefined(c))
            t.type1[c] |= C1_CNTRL;
    for (unsigned c = 0x09; c <= 0x0D; ++c)
        t.type1[c] |= C1_SPACE;
    for (unsigned c : {0x09u, 0x20u, 0xA0u})
        t.type1[c] |= C1_SPACE | C1_BLANK;

    // Must run after all other classes are set. It also catches symbols such as 0x80 (euro) and
    // the superscript digits, which have no C1_DIGIT.
    for (unsigned c = 0x21; c < 256; ++c)
        if (c != 0x7F && !IsUndefined(c) && (t.type1[c] & (C1_ALPHA | C1_DIGIT | C1_CNTRL | C1_SPACE)) == 0)
            t.type1[c] |= C1_PUNCT;

    // Control characters and spaces match no branch and keep 0.
    for (unsigned c = 0; c < 256; ++c) {
        if (t.type1[c] & C1_ALPHA)
            t.type3[c] = C3_ALPHA | C3_HALFWIDTH;
        else if (t.type1[c] & C1_DIGIT)
            t.type3[c] = C3_HALFWIDTH;
        else if (t.type1[c] & C1_PUNCT)
            t.type3[c] = C3_SYMBOL | C3_HALFWIDTH;
    }
    return t;
}

constexpr Tables kTables = MakeTables();

// Checks a regular pair, an irregular pair and the excluded 0xD7 at compile time.
static_assert(kTables.lower[0xC9] == 0xE9 && kTables.upper[0xFF] == 0x9F && kTables.lower[0xD7] == 0xD7);

}  // namespace

uint16_t CharType1(unsigned char c) { return kTables.type1[c]; }
uint16_t CharType3(unsigned char c) { return kTables.type3[c]; }
unsigned char CharLowerByte(unsigned char c) { return kTables.lower[c]; }
unsigned char CharUpperByte(unsigned char c) { return kTables.upper[c]; }
bool IsCharAlpha(unsigned char c) { return (kTables.type1[c] & C1_ALPHA) != 0; }
bool IsCharAlphaNumeric(unsigned char c) { return (kTables.type1[c] & (C1_ALPHA | C1_DIGIT)) != 0; }

std::string AnsiLowerCase(std::string_view s)
{
    std::string r(s);
    // The cast to unsigned char is needed for the index: where char is signed, byte 0xC9 would
    // otherwise be -55.
    for (char& c : r)
        c = static_cast<char>(kTables.lower[static_cast<unsigned char>(c)]);
    return r;
}

std::string AnsiUpperCase(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(kTables.upper[static_cast<unsigned char>(c)]);
    return r;
}

// Orders by lower-case byte value, not by dictionary: "z" (0x7A) comes before "é" (0xE9). When one
// text is a prefix of the other, the shorter comes first.
int AnsiCompareText(std::string_view a, std::string_view b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const int x = kTables.lower[static_cast<unsigned char>(a[i])];
        const int y = kTables.lower[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x - y;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool AnsiSameText(std::string_view a, std::string_view b)
{
    // Folding never changes the length, so texts of different length can be rejected without a
    // scan.
    return a.size() == b.size() && AnsiCompareText(a, b) == 0;
}

std::string LowerCase(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = AsciiLower(c);
    return r;
}

std::string UpperCase(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = AsciiUpper(c);
    return r;
}

// Differs from AnsiCompareText on accented letters: "É" against "é" gives 0xC9 - 0xE9 = -32 here,
// but 0 there.
int CompareText(std::string_view a, std::string_view b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const int x = static_cast<unsigned char>(AsciiLower(a[i]));
        const int y = static_cast<unsigned char>(AsciiLower(b[i]));
        if (x != y)
            return x - y;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareText(a, b) == 0;
}

char16_t ByteToUnicode(unsigned char c)
{
    return (c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : static_cast<char16_t>(c);
}

// U+0080 to U+009F must go through the table, since most of those byte values stand for other
// characters: U+0081 gives 0x81, U+0080 gives -1, and U+20AC at index 0 gives 0x80.
int UnicodeToByte(char32_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<int>(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return -1;
}
