#include "KivUtils.h"

#include <cmath>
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

std::string ReplaceAllOccurrences(std::string_view Text, std::string_view Old, std::string_view New)
{
    static const char* const kCyclic = "Cannot perform a cyclic replace.";
    // An empty Old is never found, so it cannot be cyclic either.
    if (Old.empty())
        return std::string(Text);
    if (New.find(Old) != std::string_view::npos)
        throw Exception(kCyclic);
    if (Text.size() < Old.size())
        return std::string(Text);

    // Restarting the search from the start after every replacement finds, each time, the
    // occurrence that ends first. The same result comes from one pass that moves characters to
    // the output and checks after each whether the output ends with Old; a replacement puts New
    // back in front of the unread input. Matching state per output position (prefix function of
    // Old) makes each check O(1).
    const size_t m = Old.size();
    std::vector<size_t> fail(m, 0);
    for (size_t i = 1, k = 0; i < m; ++i) {
        while (k > 0 && Old[i] != Old[k])
            k = fail[k - 1];
        if (Old[i] == Old[k])
            ++k;
        fail[i] = k;
    }
    const bool shrinks = New.size() < Old.size();

    std::string out;
    out.reserve(Text.size());
    std::vector<size_t> state;  // matched length of Old after each output character
    state.reserve(Text.size());
    // Characters of Text among the output up to and including each position. An occurrence made
    // only of replacement text is a sign of an endless replace: an endless one must, once Text is
    // used up and the few Text characters left in the output have been consumed, go on matching
    // replacement text alone. Every other occurrence consumes a character of Text, so a replace
    // that does not stop here performs at most Text.size() replacements.
    std::vector<size_t> fromText;
    fromText.reserve(Text.size());
    std::string pending;  // New texts waiting to be read again, last character first
    size_t next = 0;      // next unread character of Text

    while (!pending.empty() || next < Text.size()) {
        char c;
        bool isText = false;
        if (!pending.empty()) {
            c = pending.back();
            pending.pop_back();
        } else {
            c = Text[next++];
            isText = true;
        }
        size_t k = state.empty() ? 0 : state.back();
        if (k == m)
            k = fail[m - 1];
        while (k > 0 && c != Old[k])
            k = fail[k - 1];
        if (c == Old[k])
            ++k;
        fromText.push_back((fromText.empty() ? 0 : fromText.back()) + (isText ? 1 : 0));
        out += c;
        state.push_back(k);
        if (k != m)
            continue;
        const size_t start = out.size() - m;
        // A shrinking replace always ends: every replacement shortens the text.
        if (!shrinks && fromText.back() == (start == 0 ? 0 : fromText[start - 1]))
            throw Exception(kCyclic);
        out.resize(start);
        state.resize(start);
        fromText.resize(start);
        pending.append(New.rbegin(), New.rend());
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

std::string GetFileSizeText(const std::string& FileName)
{
    const auto entry = FindFirstEntry(FileName);
    if (!entry)
        return {};
    if (entry->Size < 1024)
        return std::to_string(entry->Size) + " bytes";
    return std::to_string(static_cast<int64_t>(std::nearbyint(static_cast<double>(entry->Size) / 1024.0))) + " kb";
}

std::string GetFileDateText(const std::string& FileName)
{
    const auto entry = FindFirstEntry(FileName);
    if (!entry)
        return {};
    std::tm local {};
    const std::time_t t = entry->Time;
    if (!::localtime_r(&t, &local))
        return {};
    char buffer[128];
    const size_t n = std::strftime(buffer, sizeof buffer, "%x %X", &local);
    return std::string(buffer, n);
}

uint32_t GetFileSizeBytes(const std::string& FileName)
{
    const auto entry = FindFirstEntry(FileName);
    return entry ? static_cast<uint32_t>(static_cast<uint64_t>(entry->Size) & 0xFFFFFFFFu) : 0;
}
