#include "PageEncoding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/CodePage.h"

namespace {

// A declaration stands near the start of a page: browsers look at no more than its first
// kilobyte; a head that long is more than enough.
constexpr size_t DeclarationSearchLimit = 64 * 1024;

bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\f'; }

// Where Word begins at or after From, ASCII case ignored; npos when it does not.
size_t FindWord(std::string_view Text, std::string_view Word, size_t From)
{
    if (Word.size() > Text.size())
        return std::string_view::npos;
    for (size_t i = From; i + Word.size() <= Text.size(); ++i) {
        size_t k = 0;
        while (k < Word.size() && AsciiLower(Text[i + k]) == Word[k])
            ++k;
        if (k == Word.size())
            return i;
    }
    return std::string_view::npos;
}

// After a "charset" or "encoding" name at At: blanks, an optional "=", blanks, an optional quote,
// then "utf-8" (or "utf8").
bool NamesUtf8(std::string_view Text, size_t At)
{
    size_t i = At;
    while (i < Text.size() && IsBlank(Text[i]))
        ++i;
    if (i < Text.size() && Text[i] == '=')
        ++i;
    while (i < Text.size() && IsBlank(Text[i]))
        ++i;
    if (i < Text.size() && (Text[i] == '"' || Text[i] == '\''))
        ++i;
    const std::string_view rest = Text.substr(i);
    return FindWord(rest.substr(0, 5), "utf-8", 0) == 0 || FindWord(rest.substr(0, 4), "utf8", 0) == 0;
}

bool NameFollowedByUtf8(std::string_view Text, std::string_view Name)
{
    for (size_t at = FindWord(Text, Name, 0); at != std::string_view::npos; at = FindWord(Text, Name, at + 1))
        if (NamesUtf8(Text, at + Name.size()))
            return true;
    return false;
}

// The length of the UTF-8 sequence at Bytes[I] (1 for ASCII), or 0 when it is not one: a stray
// continuation byte, a cut sequence, an overlong form, a surrogate or a value past U+10FFFF.
size_t SequenceLength(std::string_view Bytes, size_t I)
{
    const auto byte = [&](size_t K) { return static_cast<unsigned char>(Bytes[K]); };
    const unsigned char b = byte(I);
    if (b < 0x80)
        return 1;
    size_t n;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (I + n > Bytes.size() || byte(I + 1) < low || byte(I + 1) > high)
        return 0;
    for (size_t k = 2; k < n; ++k)
        if (byte(I + k) < 0x80 || byte(I + k) > 0xBF)
            return 0;
    return n;
}

}  // namespace

bool DeclaresUtf8(std::string_view Bytes)
{
    std::string_view head = Bytes.substr(0, DeclarationSearchLimit);
    const size_t body = FindWord(head, "<body", 0);
    if (body != std::string_view::npos)
        head = head.substr(0, body);
    // An XML declaration names the encoding of the whole document.
    std::string_view xml = head;
    if (xml.substr(0, 3) == "\xEF\xBB\xBF")
        xml.remove_prefix(3);
    if (FindWord(xml, "<?xml", 0) == 0) {
        xml = xml.substr(0, xml.find("?>"));
        if (NameFollowedByUtf8(xml, "encoding"))
            return true;
    }
    return NameFollowedByUtf8(head, "charset");
}

bool HoldsUtf8Sequences(std::string_view Bytes)
{
    bool multiByte = false;
    for (size_t i = 0; i < Bytes.size();) {
        // Runs of ASCII, most of a page, eight bytes at a time.
        uint64_t word;
        if (i + sizeof word <= Bytes.size()) {
            std::memcpy(&word, Bytes.data() + i, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += sizeof word;
                continue;
            }
        }
        const size_t n = SequenceLength(Bytes, i);
        if (n == 0)
            return false;
        multiByte = multiByte || n > 1;
        i += n;
    }
    return multiByte;
}

bool IsUtf8Page(std::string_view Bytes) { return HoldsUtf8Sequences(Bytes) || DeclaresUtf8(Bytes); }
