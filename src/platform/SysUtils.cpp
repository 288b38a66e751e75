/*
 * Converts between integers and text, and trims or compares byte strings, without keeping any
 * state. Integer parsing goes through one routine that reports failure by its result, and the
 * throwing and defaulting variants only wrap it. Functions that return a view point into the
 * caller's buffer, so that buffer must outlive the result, while those returning a string hand out
 * a copy.
 */
#include "SysUtils.h"

#include <algorithm>

#include "CodePage.h"
#include "Exception.h"

int HexDigitValue(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

// Value is written only on success. The sign comes before the prefix, so "-$10" gives -16.
bool TryStrToInt(std::string_view S, int32_t& Value)
{
    size_t i = LeadingBlanksAndTabs(S);
    bool negative = false;
    if (i < S.size() && (S[i] == '-' || S[i] == '+')) {
        negative = S[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < S.size() && S[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < S.size() && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Rejects an empty text, a lone sign and a bare prefix such as "$", since none of them leaves
    // a digit to read.
    if (i >= S.size())
        return false;
    uint64_t v = 0;
    for (; i < S.size(); ++i) {
        const int d = hex ? HexDigitValue(S[i]) : ((S[i] >= '0' && S[i] <= '9') ? S[i] - '0' : -1);
        if (d < 0)
            return false;
        v = v * (hex ? 16 : 10) + static_cast<uint64_t>(d);
        // Checked after each digit, so v fits 32 bits before the next multiplication and the
        // 64-bit arithmetic cannot wrap, however long the text is.
        if (v > 0xFFFFFFFFull)
            return false;
    }
    if (hex) {
        const uint32_t bits = static_cast<uint32_t>(v);
        // Unsigned negation wraps modulo 2^32: "-$1" becomes 0xFFFFFFFF, stored as -1.
        Value = static_cast<int32_t>(negative ? (0u - bits) : bits);
        return true;
    }
    // The negative range reaches one further: "-2147483648" passes, "2147483648" fails.
    if (negative ? v > 2147483648ull : v > 2147483647ull)
        return false;
    Value = negative ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
    return true;
}

int32_t StrToInt(std::string_view S)
{
    int32_t v;
    if (!TryStrToInt(S, v))
        throw EConvertError("'" + std::string(S) + "' is not a valid integer value");
    return v;
}

int32_t StrToIntDef(std::string_view S, int32_t Default)
{
    int32_t v;
    return TryStrToInt(S, v) ? v : Default;
}

std::string IntToStr(int64_t Value) { return std::to_string(Value); }

std::string IntToHex(uint32_t Value, int Digits)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string s;
    // The body runs before the test so that zero still yields a digit. For 0x1F and Digits 4 the
    // loop builds "F", then "1F", and the padding makes it "001F".
    do {
        s.insert(s.begin(), kDigits[Value & 15]);
        Value >>= 4;
    } while (Value != 0);
    while (static_cast<int>(s.size()) < Digits)
        s.insert(s.begin(), '0');
    return s;
}

std::string Trim(std::string_view S) { return std::string(TrimView(S)); }

std::string TrimLeft(std::string_view S)
{
    size_t i = 0;
    while (i < S.size() && IsBlankOrControl(S[i]))
        ++i;
    return std::string(S.substr(i));
}

std::string TrimRight(std::string_view S)
{
    size_t n = S.size();
    while (n > 0 && IsBlankOrControl(S[n - 1]))
        --n;
    return std::string(S.substr(0, n));
}

std::string_view TrimView(std::string_view S)
{
    size_t from = 0;
    size_t to = S.size();
    while (from < to && IsBlankOrControl(S[from]))
        ++from;
    // Bounded by from rather than 0, so an all-blank text ends as an empty view and the length
    // below cannot wrap.
    while (to > from && IsBlankOrControl(S[to - 1]))
        --to;
    return S.substr(from, to - from);
}

bool IsBlankText(std::string_view S) { return std::all_of(S.begin(), S.end(), IsBlankOrControl); }

size_t LeadingBlanksAndTabs(std::string_view S)
{
    size_t n = 0;
    while (n < S.size() && IsBlankOrTab(S[n]))
        ++n;
    return n;
}

std::string_view TrimBlanksAndTabs(std::string_view S)
{
    size_t from = LeadingBlanksAndTabs(S);
    size_t to = S.size();
    while (to > from && IsBlankOrTab(S[to - 1]))
        --to;
    return S.substr(from, to - from);
}

bool IsAllSpaces(std::string_view S)
{
    return std::all_of(S.begin(), S.end(), [](char C) { return C == ' '; });
}

bool StartsText(std::string_view Prefix, std::string_view S)
{
    return S.size() >= Prefix.size() && SameText(S.substr(0, Prefix.size()), Prefix);
}

bool ContainsText(std::string_view S, std::string_view Sub)
{
    return UpperCase(S).find(UpperCase(Sub)) != std::string::npos;
}
