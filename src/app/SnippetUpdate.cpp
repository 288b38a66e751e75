#include "SnippetUpdate.h"

#include <algorithm>

#include "Project.h"
#include "SnippetMarkers.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"
#include "platform/TextFormat.h"

namespace {

constexpr std::string_view CommentEnd = "-->";

bool IsLineEnd(char C) { return C == '\r' || C == '\n'; }

// Where the text of the line holding position At ends (its line end, or the end of the text).
size_t LineTextEnd(std::string_view Text, size_t At)
{
    while (At < Text.size() && !IsLineEnd(Text[At]))
        ++At;
    return At;
}

// The line end that starts at At; the text's usual one when At is its end.
std::string LineEndAt(std::string_view Text, size_t At)
{
    if (At >= Text.size())
        return DetectTextFormat(Text).LineBreak;
    if (Text[At] == '\r')
        return At + 1 < Text.size() && Text[At + 1] == '\n' ? "\r\n" : "\r";
    return "\n";
}

// Whether Mark stands at At, with ASCII case ignored.
bool MarkAt(std::string_view Text, size_t At, std::string_view Mark)
{
    if (Text.size() - At < Mark.size())
        return false;
    for (size_t k = 0; k < Mark.size(); ++k)
        if (AsciiUpper(Text[At + k]) != Mark[k])
            return false;
    return true;
}

// The end marker that closes a block whose content starts at From (markers found with ASCII case
// ignored): the first end marker not taken by a block that opens inside it, so that a snippet
// which itself holds a marker block stays inside its own. None when the block is never closed.
size_t FindBlockEnd(std::string_view Text, size_t From)
{
    int depth = 0;
    for (size_t at = Text.find('<', From); at != std::string_view::npos; at = Text.find('<', at + 1)) {
        if (MarkAt(Text, at, SnippetStartMark)) {
            ++depth;
        } else if (MarkAt(Text, at, SnippetEndMark)) {
            if (depth == 0)
                return at;
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

TSnippetUpdateResult UpdateSnippetsInText(std::string_view Page, const TSnippetLookup& Lookup)
{
    TSnippetUpdateResult result;
    size_t copied = 0;  // the page's bytes before this are in result.Text
    size_t from = 0;    // where the search for the next start marker goes on
    for (;;) {
        const size_t start = Page.find(SnippetStartMark, from);
        if (start == std::string_view::npos)
            break;
        const size_t nameAt = start + SnippetStartMark.size();
        const size_t lineEnd = LineTextEnd(Page, nameAt);
        from = nameAt;
        const size_t nameEnd = Page.substr(0, lineEnd).find(CommentEnd, nameAt);
        if (nameEnd == std::string_view::npos)
            continue;  // no name: not a block
        const std::string_view name = Page.substr(nameAt, nameEnd - nameAt);
        const std::vector<std::string>* snippet = Lookup(name);
        if (!snippet)
            continue;  // a missing snippet leaves its block as it is
        const size_t end = FindBlockEnd(Page, nameEnd + CommentEnd.size());
        if (end == std::string_view::npos)
            break;  // no end marker: nothing after the start marker can be told apart from the block
        // Text after the end marker stays on its line, behind the new end marker.
        const size_t endLineEnd = LineTextEnd(Page, end);
        const size_t endMarkEnd = Page.substr(0, endLineEnd).find(CommentEnd, end + SnippetEndMark.size());
        const size_t keepFrom = endMarkEnd == std::string_view::npos ? endLineEnd : endMarkEnd + CommentEnd.size();

        // The new lines end as the start marker's line ends (the page's usual line end when it
        // is the last line), so that a page with mixed line ends comes out the same when it is
        // updated again.
        const std::string lineBreak = LineEndAt(Page, lineEnd);
        // Text before the start marker stays on its line, in front of the new start marker.
        result.Text.append(Page.substr(copied, start - copied));
        result.Text += SnippetStartMarker(name);
        result.Text += lineBreak;
        for (const std::string& line : *snippet) {
            result.Text += line;
            result.Text += lineBreak;
        }
        result.Text += SnippetEndMarker(name);
        copied = keepFrom;
        from = keepFrom;
        ++result.Replaced;
    }
    if (result.Replaced == 0) {
        result.Text.assign(Page);
        return result;
    }
    result.Text.append(Page.substr(copied));
    result.Changed = result.Text != Page;
    return result;
}

TSnippetSource::TSnippetSource(std::string Root) : FRoot(std::move(Root)) {}

const std::vector<std::string>* TSnippetSource::Lines(std::string_view Name)
{
    auto it = FCache.find(Name);
    if (it == FCache.end()) {
        std::optional<std::vector<std::string>> lines;
        if (const std::optional<std::string> path = ResolveSnippetName(Name, FRoot)) {
            const std::string bytes = ReadFileBytes(*path);
            lines.emplace();
            for (const std::string_view line : TStrings::SplitLines(bytes))
                lines->emplace_back(line);
        }
        it = FCache.emplace(std::string(Name), std::move(lines)).first;
    }
    return it->second ? &*it->second : nullptr;
}

int UpdateSnippetsInFile(const std::string& FileName, TSnippetSource& Source, bool* Rewritten)
{
    const std::string page = ReadFileBytes(FileName);
    const TSnippetUpdateResult result = UpdateSnippetsInText(page, Source.Lookup());
    if (result.Changed)
        WriteFileAtomically(FileName, result.Text);
    if (Rewritten)
        *Rewritten = result.Changed;
    return result.Replaced;
}

std::vector<std::string> SnippetUpdateProjectPages(const std::string& ProjectFile)
{
    std::vector<std::string> pages;
    if (ProjectFile.empty())
        return pages;
    for (std::string& name : ReadProjectPages(ProjectFile))
        if (!name.empty() && name[0] == PathDelim)
            pages.push_back(std::move(name));
    return pages;
}

std::vector<std::string> SnippetUpdateFolderPages(const std::string& Folder)
{
    const std::string folder = IncludeTrailingPathDelimiter(Folder);
    std::vector<std::string> pages;
    for (const TSearchRec& entry : FindEntries(folder, "*")) {
        const std::string ext = LowerCase(ExtractFileExt(entry.Name));
        if (!entry.IsDirectory && (ext == ".htm" || ext == ".html"))
            pages.push_back(folder + entry.Name);
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}
