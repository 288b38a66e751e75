/*
 * Builds and reads the comment markers that wrap a snippet inside a page, and maps between snippet
 * files and the names the markers carry. SnippetMarkerName turns a path into a name, and
 * ResolveSnippetName leads from a name back to a path. The line readers find markers through
 * FindMark and compare names through SameSnippetName, so listing, counting and extracting agree on
 * what a marker is. The file versions load the lines first and hand them to these readers; no
 * state is kept between calls.
 */
#include "SnippetMarkers.h"

#include <sys/stat.h>

#include "platform/AppPaths.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/ScreenCursor.h"
#include "platform/StringList.h"
#include "platform/SysUtils.h"

namespace {

constexpr std::string_view SnippetsFolderName = "snippets";
constexpr std::string_view CommentEnd = "-->";

// The position of Mark in Line with ASCII case ignored.
size_t FindMark(std::string_view Line, std::string_view Mark)
{
    if (Line.size() < Mark.size())
        return std::string_view::npos;
    for (size_t i = 0; i + Mark.size() <= Line.size(); ++i) {
        // Only the character from Line is upper-cased, so Mark must be non-empty and hold its
        // letters in upper case, as both marker constants do.
        if (Line[i] != Mark[0] && AsciiUpper(Line[i]) != Mark[0])
            continue;
        size_t k = 1;
        while (k < Mark.size() && AsciiUpper(Line[i + k]) == Mark[k])
            ++k;
        if (k == Mark.size())
            return i;
    }
    return std::string_view::npos;
}

std::string Slashes(std::string_view Name)
{
    std::string s(Name);
    for (char& c : s)
        if (c == '\\')
            c = '/';
    return s;
}

void LoadLines(const std::string& FileName, TStringList& Lines)
{
    const THourGlass busy;
    Lines.LoadFromFile(FileName);
}

}  // namespace

std::string SnippetsFolder()
{
    const std::string folder = AppPaths::ExeFolder() + std::string(SnippetsFolderName);
    // The folder is looked for on each call, so one made while the program runs counts from the
    // next call on.
    return DirectoryExists(folder) ? folder + PathDelim : AppPaths::ExeFolder();
}

std::string SnippetMarkerName(const std::string& SnippetPath, const std::string& Root)
{
    const std::string name = ExtractRelativePath(IncludeTrailingPathDelimiter(Root), SnippetPath);
    // The slash is part of the test, so a file directly in Root called "..a.bcn" still gets its
    // name.
    if (name.empty() || name[0] == PathDelim || name.compare(0, 3, "../") == 0)
        return {};
    return name;
}

std::optional<std::string> ResolveSnippetName(std::string_view Name, const std::string& Root)
{
    const std::string name = Slashes(Name);
    // Tested after Slashes, so a name starting with "\" is refused just like one starting with
    // "/".
    if (name.empty() || name[0] == PathDelim)
        return std::nullopt;
    // Every component must be a real name: "..", "." and empty ones could walk out of the root or
    // name the same file in two ways.
    for (size_t start = 0;;) {
        const size_t end = name.find(PathDelim, start);
        // For the last component end is npos; the huge length is then cut to what remains.
        // "forms/" ends in an empty component and is refused.
        const std::string_view part = std::string_view(name).substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return std::nullopt;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::string path = IncludeTrailingPathDelimiter(Root) + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return path;
}

bool SameSnippetName(std::string_view A, std::string_view B)
{
    // Case folding and the slash change map one character to one, so names of different length can
    // never match.
    if (A.size() != B.size())
        return false;
    for (size_t i = 0; i < A.size(); ++i) {
        char a = AsciiUpper(A[i]);
        char b = AsciiUpper(B[i]);
        if (a == '\\')
            a = '/';
        if (b == '\\')
            b = '/';
        if (a != b)
            return false;
    }
    return true;
}

std::string SnippetStartMarker(std::string_view Name)
{
    return std::string(SnippetStartMark) + std::string(Name) + std::string(CommentEnd);
}

std::string SnippetEndMarker(std::string_view Name)
{
    return std::string(SnippetEndMark) + std::string(Name) + std::string(CommentEnd);
}

std::string BuildSnippetBlock(std::string_view Name, const TStrings& SnippetLines, std::string_view LineBreak)
{
    std::string block(LineBreak);
    block += SnippetStartMarker(Name);
    block += LineBreak;
    for (int i = 0; i < SnippetLines.Count(); ++i) {
        block += SnippetLines[i];
        block += LineBreak;
    }
    block += SnippetEndMarker(Name);
    block += LineBreak;
    return block;
}

namespace {

// The name a start marker gives, as written: from after the marker up to its "-->" (or the end
// of the line), blanks trimmed. None when the line holds no start marker.
std::optional<std::string> StartMarkerName(std::string_view Line)
{
    const size_t at = FindMark(Line, SnippetStartMark);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = Line.substr(at + SnippetStartMark.size());
    // Without a "-->" find gives npos and the whole rest of the line is the name. "x <!--cs:start:
    // forms/a.bcn -->y" gives "forms/a.bcn".
    rest = rest.substr(0, rest.find(CommentEnd));
    return Trim(rest);
}

// The name an end marker closes, found the same way.
std::optional<std::string> EndMarkerName(std::string_view Line)
{
    const size_t at = FindMark(Line, SnippetEndMark);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = Line.substr(at + SnippetEndMark.size());
    rest = rest.substr(0, rest.find(CommentEnd));
    return Trim(rest);
}

}  // namespace

int ListSnippetLines(const TStrings& Lines, TStrings& List)
{
    const TStringsUpdate update(List);
    // List is emptied before Lines is read, so the two must be different objects.
    List.Clear();
    for (int i = 0; i < Lines.Count(); ++i)
        if (const std::optional<std::string> name = StartMarkerName(Lines[i]))
            List.Add(*name);
    return List.Count();
}

bool ExtractSnippetLines(const TStrings& Lines, std::string_view Name, TStrings& List)
{
    const TStringsUpdate update(List);
    List.Clear();
    bool inside = false;
    for (int i = 0; i < Lines.Count(); ++i) {
        const std::string_view line = Lines[i];
        if (inside) {
            const std::optional<std::string> end = EndMarkerName(line);
            // An end marker with another name is ordinary content, so a nested block of a
            // different snippet is copied together with its markers. A block that is never closed
            // runs to the last line.
            if (end && SameSnippetName(*end, Name)) {
                inside = false;
                continue;
            }
            List.Add(line);
            continue;
        }
        const std::optional<std::string> start = StartMarkerName(line);
        // The marker's own line is not copied, and the search for the end begins on the next line.
        // A later block of the same name opens again and adds its lines to the same List.
        inside = start && SameSnippetName(*start, Name);
    }
    // A block that is present but empty gives false, the same as a name that is not found.
    return List.Count() > 0;
}

int CountSnippetLines(const TStrings& Lines)
{
    int count = 0;
    // This is the test StartMarkerName makes, so the count equals what ListSnippetLines returns,
    // nameless markers included.
    for (int i = 0; i < Lines.Count(); ++i)
        if (FindMark(Lines[i], SnippetStartMark) != std::string_view::npos)
            ++count;
    return count;
}

int ListSnippets(const std::string& FileName, TStrings& List)
{
    TStringList lines;
    LoadLines(FileName, lines);
    return ListSnippetLines(lines, List);
}

bool ExtractSnippet(const std::string& FileName, std::string_view Name, TStrings& List)
{
    TStringList lines;
    LoadLines(FileName, lines);
    return ExtractSnippetLines(lines, Name, List);
}

int CountSnippets(const std::string& FileName)
{
    TStringList lines;
    LoadLines(FileName, lines);
    return CountSnippetLines(lines);
}
