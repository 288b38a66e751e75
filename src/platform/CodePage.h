#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The Windows-1252 code page: every text of the system is 8-bit in this code page. Case mapping,
// character classes and the byte <-> Unicode mapping come from fixed tables, so the behaviour does
// not depend on the user's locale.

// Character type flags of the first type table (what a character is).
enum : uint16_t {
    C1_UPPER = 0x0001,
    C1_LOWER = 0x0002,
    C1_DIGIT = 0x0004,
    C1_SPACE = 0x0008,
    C1_PUNCT = 0x0010,
    C1_CNTRL = 0x0020,
    C1_BLANK = 0x0040,
    C1_XDIGIT = 0x0080,
    C1_ALPHA = 0x0100,
};

// Character type flags of the third type table (how a character is written); in this single-byte
// code page only the half-width, symbol and alphabet flags ever occur.
enum : uint16_t {
    C3_SYMBOL = 0x0008,
    C3_KATAKANA = 0x0010,
    C3_HIRAGANA = 0x0020,
    C3_HALFWIDTH = 0x0040,
    C3_FULLWIDTH = 0x0080,
    C3_IDEOGRAPH = 0x0100,
    C3_LEXICAL = 0x0400,
    C3_ALPHA = 0x8000,
};

uint16_t CharType1(unsigned char c);
uint16_t CharType3(unsigned char c);

// Lower and upper case as the code page defines them (Š/š, Œ/œ, Ž/ž, Ÿ/ÿ and the Latin-1 letters
// included); a byte without a case partner maps to itself.
unsigned char CharLowerByte(unsigned char c);
unsigned char CharUpperByte(unsigned char c);
bool IsCharAlpha(unsigned char c);
bool IsCharAlphaNumeric(unsigned char c);

// A single-byte code page has no lead bytes; kept so that callers state where a double-byte
// character would matter.
inline bool IsDBCSLeadByte(unsigned char) { return false; }

std::string AnsiLowerCase(std::string_view s);
std::string AnsiUpperCase(std::string_view s);
// Compares without regard to case (code page case); <0, 0, >0.
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);

// Case changes of the ASCII letters only, as the string routines of the application expect; every
// other byte, the code page's accented letters included, stays as it is. Usable in constant
// expressions, so that fixed tables can be folded when they are built.
constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
std::string LowerCase(std::string_view s);
std::string UpperCase(std::string_view s);
// Compares with ASCII case ignored; <0, 0, >0.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

// Byte <-> Unicode, one-to-one for all 256 bytes: the five bytes the code page leaves undefined map
// to the C1 control characters of the same value, so every byte survives a round trip.
char16_t ByteToUnicode(unsigned char c);
// The byte for a Unicode character, or -1 when the code page has none.
int UnicodeToByte(char32_t u);
