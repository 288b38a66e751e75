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

// Removes the characters up to and including the blank (all control characters and blanks).
std::string Trim(std::string_view S);
std::string TrimLeft(std::string_view S);
std::string TrimRight(std::string_view S);

bool StartsText(std::string_view Prefix, std::string_view S);  // ASCII case ignored
bool ContainsText(std::string_view S, std::string_view Sub);   // ASCII case ignored
