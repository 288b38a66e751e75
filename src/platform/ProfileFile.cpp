/*
 * Keeps a settings file as a list of text lines and answers look-ups and edits against them, so
 * that untouched text survives a rewrite. The constructor loads the lines; the first look-up by
 * section name builds an index of line numbers over them, which later look-ups use. Edits change
 * the lines and then either patch the index or mark it stale, because a number in it is right only
 * while nothing above that line is inserted or removed. UpdateFile joins the lines and replaces
 * the file, and the destructor calls it for changes still pending.
 */
#include "ProfileFile.h"

#include <cerrno>
#include <cstdio>

#include "AppPaths.h"
#include "CodePage.h"
#include "Exception.h"
#include "FileSystem.h"
#include "StringList.h"
#include "SysUtils.h"

namespace {

// A line is a section header when its first non-blank character is "["; the name runs to the
// next "]" (or the end of the line).
bool SectionName(std::string_view line, std::string_view& name)
{
    const std::string_view t = TrimBlanksAndTabs(line);
    if (t.empty() || t[0] != '[')
        return false;
    std::string_view rest = t.substr(1);
    const size_t close = rest.find(']');
    if (close != std::string_view::npos)
        rest = rest.substr(0, close);
    // "  [ Main ] x" gives "Main". The name is a view into the caller's line, usable only while
    // that line is neither changed nor moved.
    name = TrimBlanksAndTabs(rest);
    return true;
}

// A header line would pass this test too; BuildIndex sorts headers out before it gets here.
bool IsEntry(std::string_view line)
{
    const std::string_view t = TrimBlanksAndTabs(line);
    return !t.empty() && t[0] != ';';
}

// Key and value of an entry line; false for a line without "=".
bool SplitEntry(std::string_view line, std::string_view& key, std::string_view& value)
{
    // Only the first "=" splits the line: "Path = a=b" gives the key "Path" and the value "a=b".
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = TrimBlanksAndTabs(line.substr(0, eq));
    value = TrimBlanksAndTabs(line.substr(eq + 1));
    return true;
}

}  // namespace

ProfileFile::ProfileFile(std::string FileName) : FFileName(std::move(FileName))
{
    // A file kept beside the executable may live in the user's folder instead (AppPaths).
    const std::string source = AppPaths::ReadLocation(FFileName);
    std::string bytes;
    try {
        bytes = ReadFileBytes(source);
    } catch (const EInOutError&) {
        // A missing file reads as an empty one. A file that exists but cannot be read must not be
        // replaced by one holding only what this object wrote.
        FUnreadable = FileExists(source) || DirectoryExists(source);
        return;
    }
    for (std::string_view line : TStrings::SplitLines(bytes))
        FLines.emplace_back(line);
}

ProfileFile::~ProfileFile()
{
    if (!FModified)
        return;
    // An exception that leaves a destructor ends the program, so a failed write is only reported
    // and its changes go with the object.
    try {
        UpdateFile();
    } catch (const Exception& e) {
        std::fprintf(stderr, "orvane: %s\n", e.Message().c_str());
    }
}

void ProfileFile::BuildIndex() const
{
    FSections.clear();
    FSectionNames.clear();
    const int n = static_cast<int>(FLines.size());
    for (int i = 0; i < n; ++i) {
        std::string_view name;
        if (SectionName(FLines[i], name)) {
            if (!FSections.empty())
                FSections.back().End = i;
            // emplace leaves an existing name alone, so of two headers with the same name look-ups
            // find the first. The second still gets its own TSection, which keeps its keys out of
            // the section above it.
            FSectionNames.emplace(AnsiLowerCase(name), FSections.size());
            // A section is taken to run to the last line until the next header shortens it. With
            // the lines "[A]", "x=1", "", "[B]", "y=2" the first section starts as {0, 5} and ends
            // as {0, 3}; the second is {3, 5}.
            FSections.push_back({i, n, {}});
            continue;
        }
        // Lines above the first header belong to no section and are not indexed; they stay in
        // FLines and are written back.
        if (!FSections.empty())
            IndexEntry(FSections.back(), i);
    }
    FIndexed = true;
}

void ProfileFile::IndexEntry(TSection& S, int Line) const
{
    std::string_view key, value;
    if (IsEntry(FLines[Line]) && SplitEntry(FLines[Line], key, value))
        S.Keys.emplace(AnsiLowerCase(key), Line);  // the first of equal keys counts
}

// The pointer goes into FSections, so it holds only until a section is added or the index is built
// again.
const ProfileFile::TSection* ProfileFile::IndexedSection(std::string_view Section) const
{
    if (!FIndexed)
        BuildIndex();
    // Trimmed and lowered just as BuildIndex treats the names in the file; if the two sides
    // differed, existing sections would no longer be found.
    const auto it = FSectionNames.find(AnsiLowerCase(TrimBlanksAndTabs(Section)));
    return it == FSectionNames.end() ? nullptr : &FSections[it->second];
}

std::pair<int, int> ProfileFile::FindSection(std::string_view Section) const
{
    const TSection* s = IndexedSection(Section);
    return s ? std::pair<int, int>{s->Header + 1, s->End} : std::pair<int, int>{-1, -1};
}

int ProfileFile::FindKey(const TSection& S, std::string_view Ident) const
{
    const auto it = S.Keys.find(AnsiLowerCase(TrimBlanksAndTabs(Ident)));
    return it == S.Keys.end() ? -1 : it->second;
}

std::string ProfileFile::ReadString(std::string_view Section, std::string_view Ident,
                                    std::string_view Default) const
{
    if (const TSection* s = IndexedSection(Section)) {
        const int i = FindKey(*s, Ident);
        if (i >= 0) {
            std::string_view key, value;
            // The result needs no test, since the index lists only lines that have a "=". A key
            // with nothing after the "=" returns an empty text, not Default.
            SplitEntry(FLines[i], key, value);
            return std::string(value);
        }
    }
    return std::string(Default);
}

int ProfileFile::ReadInteger(std::string_view Section, std::string_view Ident, int Default) const
{
    const std::string s = ReadString(Section, Ident, "");
    int32_t v;
    return TryStrToInt(s, v) ? v : Default;
}

bool ProfileFile::ReadBool(std::string_view Section, std::string_view Ident, bool Default) const
{
    // Default travels through ReadInteger as 1 or 0: a stored "2" reads as true, while a stored
    // "yes" comes back as Default.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void ProfileFile::WriteString(std::string_view Section, std::string_view Ident, std::string_view Value)
{
    std::string line = std::string(TrimBlanksAndTabs(Ident)) + "=" + std::string(Value);
    const TSection* s = IndexedSection(Section);
    if (!s) {
        // A new section at the end of the file: the index only grows.
        const int header = static_cast<int>(FLines.size());
        FLines.push_back("[" + std::string(TrimBlanksAndTabs(Section)) + "]");
        FLines.push_back(std::move(line));
        if (!FSections.empty())
            FSections.back().End = header;
        // Indexed as a reader of the file would see the lines ("]" in a name ends it).
        std::string_view name;
        SectionName(FLines[header], name);
        FSectionNames.emplace(AnsiLowerCase(name), FSections.size());
        FSections.push_back({header, header + 2, {}});
        IndexEntry(FSections.back(), header + 1);
    } else if (const int i = FindKey(*s, Ident); i >= 0) {
        // The whole line is compared. Writing the text already there leaves FModified as it was,
        // but "Size = 5" in the file is replaced by "Size=5".
        if (FLines[i] == line)
            return;
        // The line keeps its number and its key, so the index stays right.
        FLines[i] = std::move(line);
    } else {
        // After the section's last non-blank line, so blank lines that separate it from the next
        // section stay where they are.
        const int first = s->Header + 1;
        int at = s->End;
        while (at > first && TrimBlanksAndTabs(FLines[at - 1]).empty())
            --at;
        FLines.insert(FLines.begin() + at, std::move(line));
        // s points into FSections, which the insertion into FLines does not touch, so it can still
        // be compared here.
        if (s == &FSections.back()) {
            // Only blank lines follow the new one, and no key lies behind it.
            TSection& last = FSections.back();
            ++last.End;
            IndexEntry(last, at);
        } else {
            // The headers and keys of the sections below have moved down by one line; the next
            // look-up builds the index again.
            FIndexed = false;
        }
    }
    FModified = true;
}

void ProfileFile::WriteInteger(std::string_view Section, std::string_view Ident, int Value)
{
    WriteString(Section, Ident, std::to_string(Value));
}

void ProfileFile::WriteBool(std::string_view Section, std::string_view Ident, bool Value)
{
    WriteString(Section, Ident, Value ? "1" : "0");
}

bool ProfileFile::SectionExists(std::string_view Section) const { return IndexedSection(Section) != nullptr; }

bool ProfileFile::ValueExists(std::string_view Section, std::string_view Ident) const
{
    const TSection* s = IndexedSection(Section);
    return s && FindKey(*s, Ident) >= 0;
}

void ProfileFile::ReadSection(std::string_view Section, TStrings& Strings) const
{
    Strings.BeginUpdate();
    Strings.Clear();
    const auto [first, last] = FindSection(Section);
    // Walks the lines rather than the index, because Keys has no order, holds lower-case names and
    // leaves out repeated keys and lines without "=".
    for (int i = first; i >= 0 && i < last; ++i) {
        if (!IsEntry(FLines[i]))
            continue;
        std::string_view key, value;
        if (SplitEntry(FLines[i], key, value))
            Strings.Add(std::string(key));
        else
            Strings.Add(std::string(TrimBlanksAndTabs(FLines[i])));
    }
    Strings.EndUpdate();
}

void ProfileFile::ReadSections(TStrings& Strings) const
{
    Strings.BeginUpdate();
    Strings.Clear();
    // Needs no index: names keep their spelling, and a name used by two headers is listed twice.
    for (const std::string& line : FLines) {
        std::string_view name;
        if (SectionName(line, name))
            Strings.Add(std::string(name));
    }
    Strings.EndUpdate();
}

void ProfileFile::ReadSectionValues(std::string_view Section, TStrings& Strings) const
{
    Strings.BeginUpdate();
    Strings.Clear();
    const auto [first, last] = FindSection(Section);
    for (int i = first; i >= 0 && i < last; ++i) {
        if (!IsEntry(FLines[i]))
            continue;
        std::string_view key, value;
        // Put together again from the trimmed parts, so " Size = 5 " is listed as "Size=5".
        if (SplitEntry(FLines[i], key, value))
            Strings.Add(std::string(key) + "=" + std::string(value));
        else
            Strings.Add(std::string(TrimBlanksAndTabs(FLines[i])));
    }
    Strings.EndUpdate();
}

void ProfileFile::EraseSection(std::string_view Section)
{
    const auto [first, last] = FindSection(Section);
    if (first < 0)
        return;
    // first is the line below the header, so first - 1 takes the header out too. Comments and
    // blank lines up to the next header go with it.
    FLines.erase(FLines.begin() + (first - 1), FLines.begin() + last);
    FIndexed = false;
    FModified = true;
}

void ProfileFile::DeleteKey(std::string_view Section, std::string_view Ident)
{
    const TSection* s = IndexedSection(Section);
    if (!s)
        return;
    const int i = FindKey(*s, Ident);
    if (i < 0)
        return;
    // Only the indexed line goes; the lines below move up by one, which makes their numbers in the
    // index stale.
    FLines.erase(FLines.begin() + i);
    FIndexed = false;
    FModified = true;
}

void ProfileFile::UpdateFile()
{
    if (!FModified)
        return;
    if (FUnreadable)
        throw EFCreateError("Cannot create file \"" + FFileName + "\". The existing file cannot be read.");
    std::string text;
    for (const std::string& line : FLines) {
        text += line;
        text += "\r\n";
    }
    const std::string target = AppPaths::WriteLocation(FFileName);
    // A redirected file may be the first one in its folder, so the folder is made before the
    // write.
    if (target != FFileName)
        ForceDirectories(ExtractFilePath(target));
    WriteFileAtomically(target, text);
    // Reached only after a successful write. If it throws, the changes stay pending and a later
    // call, or the destructor, tries again.
    FModified = false;
}
