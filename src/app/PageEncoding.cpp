#include "PageEncoding.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/CodePage.h"
#include "platform/SysUtils.h"

namespace {

// A declaration stands near the start of a page: browsers look at no more than its first
// kilobyte; a head that long is more than enough.
constexpr size_t DeclarationSearchLimit = 64 * 1024;

bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\f'; }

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
    return StartsText("utf-8", rest) || StartsText("utf8", rest);
}

// Whether Name (in capitals) stands in Upper, the text in capitals, followed by a UTF-8 name.
bool NameFollowedByUtf8(std::string_view Upper, std::string_view Name)
{
    for (size_t at = Upper.find(Name); at != std::string_view::npos; at = Upper.find(Name, at + 1))
        if (NamesUtf8(Upper, at + Name.size()))
            return true;
    return false;
}

// The lead bytes of well-formed UTF-8, with the length of their sequences and the range their
// second byte must lie in (the others lie in 80..BF).
struct TLeadByte {
    unsigned char First, Last;
    size_t Length;
    unsigned char Low, High;
};
constexpr TLeadByte LeadBytes[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0xA0, 0xBF},  // no overlong forms
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F},  // no surrogates
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},  // no overlong forms
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F},  // nothing past U+10FFFF
};

// The length of the UTF-8 sequence at Bytes[I] (1 for ASCII), or 0 when none starts there: a
// stray continuation byte, a cut sequence, an overlong form, a surrogate or a value past U+10FFFF.
size_t SequenceLength(std::string_view Bytes, size_t I)
{
    const auto byte = [&](size_t K) { return static_cast<unsigned char>(Bytes[K]); };
    if (byte(I) < 0x80)
        return 1;
    for (const TLeadByte& lead : LeadBytes) {
        if (byte(I) < lead.First || byte(I) > lead.Last)
            continue;
        if (I + lead.Length > Bytes.size() || byte(I + 1) < lead.Low || byte(I + 1) > lead.High)
            return 0;
        for (size_t k = 2; k < lead.Length; ++k)
            if (byte(I + k) < 0x80 || byte(I + k) > 0xBF)
                return 0;
        return lead.Length;
    }
    return 0;
}

}  // namespace

bool DeclaresUtf8(std::string_view Bytes)
{
    std::string head = UpperCase(Bytes.substr(0, DeclarationSearchLimit));
    const size_t body = head.find("<BODY");
    if (body != std::string::npos)
        head.resize(body);
    // An XML declaration names the encoding of the whole document.
    std::string_view xml = head;
    if (xml.substr(0, 3) == "\xEF\xBB\xBF")
        xml.remove_prefix(3);
    if (xml.substr(0, 5) == "<?XML" && NameFollowedByUtf8(xml.substr(0, xml.find("?>")), "ENCODING"))
        return true;
    return NameFollowedByUtf8(head, "CHARSET");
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
