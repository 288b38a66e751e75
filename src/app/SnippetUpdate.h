#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Update code snippets: every marker block of a page is rewritten with the current text of the
// snippet it names, on the page's bytes.
//
// A block begins at a start marker written exactly "<!--CS:START:" whose name (up to its "-->")
// names an existing snippet, and ends at the first end marker after it ("<!--CS:END:", any case,
// any name) that no block opened inside it takes: a snippet may itself hold a marker block. The
// block is replaced by the start marker, the snippet's lines and the end marker, each line ending
// as the start marker's line ended. Everything else keeps its bytes: text before the start marker
// and after the end marker stays on its line, lines outside blocks keep their own line ends. A
// block whose snippet is missing, whose start marker is written in another case, or whose
// end marker never comes (the rest of the page is then left as it is) is not touched.

// The lines of the snippet a marker name stands for; nullptr when there is no such snippet.
using TSnippetLookup = std::function<const std::vector<std::string>*(std::string_view Name)>;

struct TSnippetUpdateResult {
    std::string Text;  // the page as it is to be written
    int Replaced = 0;  // blocks rewritten (also those whose text stays the same)
    bool Changed = false;  // Text differs from the page
};

TSnippetUpdateResult UpdateSnippetsInText(std::string_view Page, const TSnippetLookup& Lookup);

// The snippets of one snippets folder, each read once. A name resolves as ResolveSnippetName
// says. A snippet that exists but cannot be read raises EInOutError.
class TSnippetSource {
public:
    explicit TSnippetSource(std::string Root);
    const std::vector<std::string>* Lines(std::string_view Name);
    TSnippetLookup Lookup()
    {
        return [this](std::string_view Name) { return Lines(Name); };
    }

private:
    std::string FRoot;
    std::map<std::string, std::optional<std::vector<std::string>>, std::less<>> FCache;
};

// Updates one page on disk: it is rewritten (through the atomic save, so a failure leaves it as
// it was) only when its bytes change. Returns the number of blocks rewritten; Rewritten tells
// whether the file was written. A page or snippet that cannot be read, and a page that cannot be
// written, raise EInOutError.
int UpdateSnippetsInFile(const std::string& FileName, TSnippetSource& Source, bool* Rewritten = nullptr);

// The pages a project lists for the update, in order: [ProjectFiles] File1, File2, ... up to the
// first missing key. A name that is not an absolute path (a page that was missing when the list
// was saved) is left out: it does not say which folder it lives in.
std::vector<std::string> SnippetUpdateProjectPages(const std::string& ProjectFile);

// The HTML pages of a folder (".htm" and ".html", case ignored), in name order.
std::vector<std::string> SnippetUpdateFolderPages(const std::string& Folder);

inline constexpr const char* SSnippetsUpdated = " code snippet(s) updated.";
