#include "KivUtils.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/SysUtils.h"
#include "platform/VersionInfo.h"

int CalcPercent(double Part, double Total)
{
    if (Part <= 0 || Total <= 0)
        return 0;
    // Multiplied first, so whole numbers give exact percentages (29 of 100 is 29, not 28).
    return static_cast<int>(std::trunc(Part * 100.0 / Total));
}

std::string AddTrailingBackslash(std::string_view Path) { return IncludeTrailingPathDelimiter(Path); }

namespace {

const char* const kCyclicReplace = "Cannot perform a cyclic replace.";
const char* const kReplaceTooLarge = "Cannot perform the replace: the text would grow too large.";
const char* const kReplaceTooLong = "Cannot perform the replace: it takes too many steps.";

}  // namespace

std::string ReplaceAllOccurrences(std::string_view Text, std::string_view Old, std::string_view New)
{
    // An empty Old is never found, and a text without Old needs no replacement at all.
    if (Old.empty() || Text.find(Old) == std::string_view::npos)
        return std::string(Text);
    // Every replacement leaves New, and with it Old, in the text: the loop never ends.
    if (New.find(Old) != std::string_view::npos)
        throw Exception(kCyclicReplace);

    // Searching again from the start after a replacement at P finds nothing that ends before
    // P + length(Old): everything before P held no occurrence, and the replacement changed only
    // what follows. So one pass does it: characters move from the input to the output, and when
    // the output ends with Old, that occurrence is the leftmost one; it leaves the output and New
    // goes back in front of the unread input. The output keeps, for each of its characters, how
    // much of Old it ends with (the prefix function of Old), so each check costs O(1) amortized.
    const size_t m = Old.size();
    std::vector<uint32_t> fail(m, 0);
    for (size_t i = 1, k = 0; i < m; ++i) {
        while (k > 0 && Old[i] != Old[k])
            k = fail[k - 1];
        if (Old[i] == Old[k])
            ++k;
        fail[i] = static_cast<uint32_t>(k);
    }

    // A replace whose replacements make new occurrences may go on for ever, or end only after an
    // enormous amount of work or text (each replacement can multiply what the next ones have to
    // do): it is stopped. Every replace that does not feed on its own replacements stays far below
    // these limits.
    const size_t maxLength = (size_t{1} << 20) + Text.size() * (2 + 2 * ((New.size() + m - 1) / m));
    const uint64_t maxSteps = (uint64_t{1} << 26) + 4 * static_cast<uint64_t>(maxLength);

    std::string out;
    out.reserve(Text.size());
    std::vector<uint32_t> states{0};  // matched length of Old before and after each output character
    std::vector<uint32_t> pending;    // New texts waiting to be read again: the next position in each
    size_t next = 0;                  // next unread character of Text
    size_t length = Text.size();      // of the text as it stands now
    uint64_t steps = 0;
    while (!pending.empty() || next < Text.size()) {
        if (++steps > maxSteps)
            throw Exception(kReplaceTooLong);
        char c;
        if (!pending.empty()) {
            const uint32_t j = pending.back();
            c = New[j];
            if (j + 1 < New.size())
                pending.back() = j + 1;
            else
                pending.pop_back();
        } else {
            c = Text[next++];
        }
        uint32_t k = states.back();
        while (k > 0 && c != Old[k])
            k = fail[k - 1];
        if (c == Old[k])
            ++k;
        out += c;
        states.push_back(k);
        if (k == m) {
            out.resize(out.size() - m);
            states.resize(states.size() - m);
            length = length - m + New.size();
            if (length > maxLength)
                throw Exception(kReplaceTooLarge);
            if (!New.empty())
                pending.push_back(0);
        }
    }
    return out;
}

std::unique_ptr<char[]> StrToNewPChar(std::string_view Text)
{
    auto buffer = std::make_unique<char[]>(Text.size() + 1);
    std::memcpy(buffer.get(), Text.data(), Text.size());
    buffer[Text.size()] = '\0';
    return buffer;
}

std::string GetFileVersionString(const std::string& FileName, int Selector)
{
    static const char* const kNames[] = {"CompanyName",      "FileDescription", "FileVersion", "InternalName",
                                         "LegalCopyright",   "OriginalFilename", "ProductName", "ProductVersion"};
    const char* name = (Selector >= 0 && Selector <= 7) ? kNames[Selector] : "FileVersion";
    if (GetFileVersionInfoSize(FileName) == 0)
        return {};
    std::string block;
    if (!GetFileVersionInfo(FileName, block))
        return {};
    std::string translation;
    if (!VerQueryValue(block, "\\VarFileInfo\\Translation", translation) || translation.size() < 4)
        return {};
    auto word = [&translation](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(translation[at])) |
               (static_cast<uint32_t>(static_cast<unsigned char>(translation[at + 1])) << 8);
    };
    const std::string path =
        "\\StringFileInfo\\" + IntToHex(word(0), 4) + IntToHex(word(2), 4) + "\\" + std::string(name);
    std::string value;
    return VerQueryValue(block, path, value) ? value : std::string();
}

std::string FileSizeText(int64_t Size)
{
    if (Size < 1024)
        return std::to_string(Size) + " bytes";
    return std::to_string(static_cast<int64_t>(std::nearbyint(static_cast<double>(Size) / 1024.0))) + " kb";
}

std::string FileDateText(std::time_t Time)
{
    std::tm local {};
    if (!::localtime_r(&Time, &local))
        return {};
    char buffer[128];
    const size_t n = std::strftime(buffer, sizeof buffer, "%x %X", &local);
    return std::string(buffer, n);
}

std::string GetFileSizeText(const std::string& FileName)
{
    const auto entry = FindFirstEntry(FileName);
    return entry ? FileSizeText(entry->Size) : std::string();
}

std::string GetFileDateText(const std::string& FileName)
{
    const auto entry = FindFirstEntry(FileName);
    return entry ? FileDateText(entry->Time) : std::string();
}

uint32_t GetFileSizeBytes(const std::string& FileName)
{
    const auto entry = FindFirstEntry(FileName);
    return entry ? static_cast<uint32_t>(static_cast<uint64_t>(entry->Size) & 0xFFFFFFFFu) : 0;
}
