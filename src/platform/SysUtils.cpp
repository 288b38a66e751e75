#include "SysUtils.h"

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

bool TryStrToInt(std::string_view S, int32_t& Value)
{
    size_t i = 0;
    while (i < S.size() && (S[i] == ' ' || S[i] == '\t'))
        ++i;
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
    if (i >= S.size())
        return false;
    uint64_t v = 0;
    for (; i < S.size(); ++i) {
        const int d = hex ? HexDigitValue(S[i]) : ((S[i] >= '0' && S[i] <= '9') ? S[i] - '0' : -1);
        if (d < 0)
            return false;
        v = v * (hex ? 16 : 10) + static_cast<uint64_t>(d);
        if (v > 0xFFFFFFFFull)
            return false;
    }
    if (hex) {
        const uint32_t bits = static_cast<uint32_t>(v);
        Value = static_cast<int32_t>(negative ? (0u - bits) : bits);
        return true;
    }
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
    do {
        s.insert(s.begin(), kDigits[Value & 15]);
        Value >>= 4;
    } while (Value != 0);
    while (static_cast<int>(s.size()) < Digits)
        s.insert(s.begin(), '0');
    return s;
}

std::string Trim(std::string_view S) { return TrimRight(TrimLeft(S)); }

std::string TrimLeft(std::string_view S)
{
    size_t i = 0;
    while (i < S.size() && static_cast<unsigned char>(S[i]) <= ' ')
        ++i;
    return std::string(S.substr(i));
}

std::string TrimRight(std::string_view S)
{
    size_t n = S.size();
    while (n > 0 && static_cast<unsigned char>(S[n - 1]) <= ' ')
        --n;
    return std::string(S.substr(0, n));
}

bool StartsText(std::string_view Prefix, std::string_view S)
{
    return S.size() >= Prefix.size() && SameText(S.substr(0, Prefix.size()), Prefix);
}

bool ContainsText(std::string_view S, std::string_view Sub)
{
    return UpperCase(S).find(UpperCase(Sub)) != std::string::npos;
}
