#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Number and text conversions shared by every subsystem.

// Decimal with an optional sign, or hexadecimal after "$" or "0x"; leading blanks are allowed,
// anything after the number is not. Values outside 32 bits fail, except that a hexadecimal number
// of up to eight digits is taken as the 32-bit pattern it spells (so "$FFFFFFFF" is -1).
bool TryStrToInt(std::string_view S, int32_t& Value);
// As TryStrToInt; raises EConvertError "'S' is not a valid integer value" on failure.
int32_t StrToInt(std::string_view S);
int32_t StrToIntDef(std::string_view S, int32_t Default);

// The value of a hexadecimal digit in either case; -1 for any other character.
int HexDigitValue(char C);

std::string IntToStr(int64_t Value);
// Upper-case hexadecimal of the 32-bit pattern, at least Digits digits.
std::string IntToHex(uint32_t Value, int Digits);

// Two notions of "blank" run through the system, and each caller keeps the one it was written
// with. Trimming, and the test whether a line holds any text, take every byte up to and including
// the blank: control characters count as blanks there. Indentation is made of blanks and tabs only:
// a form feed or a NUL at the start of a line is text that an unindent must not take away.
inline bool IsBlankOrControl(char C) { return static_cast<unsigned char>(C) <= ' '; }
inline bool IsBlankOrTab(char C) { return C == ' ' || C == '\t'; }

// Removes the characters up to and including the blank (all control characters and blanks).
std::string Trim(std::string_view S);
std::string TrimLeft(std::string_view S);
std::string TrimRight(std::string_view S);
// Trim as a view into S.
std::string_view TrimView(std::string_view S);
// Whether S holds nothing but blanks and control characters (an empty S does).
bool IsBlankText(std::string_view S);

// The number of blanks and tabs S starts with.
size_t LeadingBlanksAndTabs(std::string_view S);
// S without the blanks and tabs at both of its ends.
std::string_view TrimBlanksAndTabs(std::string_view S);
// Whether every character of S is a blank, as MakeSpaces makes them: no tab, no control character.
bool IsAllSpaces(std::string_view S);

bool StartsText(std::string_view Prefix, std::string_view S);  // ASCII case ignored
bool ContainsText(std::string_view S, std::string_view Sub);   // ASCII case ignored
