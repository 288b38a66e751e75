#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "MarkupScanner.h"
#include "PrettyHTML.h"
#include "Settings.h"

class TStrings;

// What happens to a file's lines between reading them and showing them: tab expansion and
// tag-case fixing in the page's markup, the page's META GENERATOR line, and Pretty HTML for HTML
// files. Attribute values, the content of script and style elements, comments and server blocks
// keep every byte.

// The scan of the page up to the end of the lines fixed so far: a tag that goes on over the
// next line keeps being converted there, and a script block keeps its text up to its end tag.
struct TTagFixState {
    TMarkupScanner Scanner;
    TMarkupLine Line;  // the last line's scan, reused from line to line
};

// How the letters inside tags are put: 0 lower case, 1 upper case, any other value leaves them.
enum : int { TagCaseLower = 0, TagCaseUpper = 1 };

// The names of tags and attributes are put into one case; every tab outside kept content becomes
// TabSize blanks (none is replaced for a size of 0 or less). "<!", "< " and "<>" open no tag, so
// declarations and comments stay as they are.
std::string FixTagCaseInLine(std::string L, int TabSize, int TagCaseMode, TTagFixState& State);

// The program's own META GENERATOR line, with two blanks of indentation; ending in " />" as an
// empty element for XML pages (XHTML).
std::string MetaGeneratorLine(std::string_view Version, bool EmptyElement = false);

struct TLoadOptions {
    bool FixTags = true;
    int TagCaseMode = TagCaseLower;
    int TabSize = 5;
    bool UpdateGenerator = true;
    bool PrettyHTML = true;
    // A save of an HTML page takes the indentation out (UnPrettyHTMLOnSave and UnindentOnSave).
    bool UnindentOnSave = true;
    TPrettyHtmlOptions Pretty;
    // The program's file version, for the META GENERATOR line.
    std::string Version;
};

// FixTags, FixTagsOnOpen, TabSize, UpdateGenerator, PrettyHTML and the unindent on save from the
// settings file; the Pretty HTML options are the given ones (they are read once, when the program
// starts).
TLoadOptions ReadLoadOptions(const TPrettyHtmlOptions& Pretty);

// Called with the whole-number percentage of the lines done, each time it changes.
using TLoadProgress = std::function<void(int Percent)>;

// What opening a file changed in the text a save would write, by kind.
struct TLoadReport {
    int TagCaseLines = 0;        // lines whose tag or attribute names changed case
    int TabLines = 0;            // lines whose tabs became blanks
    int GeneratorsReplaced = 0;  // META tags naming another generator, made to name this program
    int GeneratorsRemoved = 0;   // META tags with a GENERATOR attribute, taken out
    bool GeneratorInserted = false;
    TPrettyReport Pretty;
    // Lines of the file whose indentation a save takes out; -1 when the save keeps indentation.
    int Unindented = -1;
    bool SnippetHeader = false;
    // Line ends of another kind than the file's own, which a save writes as the file's own.
    int OtherLineBreaks = 0;
    std::string LineBreak;
};

// The per-line pass: tabs and tag case in the page's markup, and the page's META GENERATOR line
// kept naming this program (a META tag naming another generator is replaced, a META tag with a
// GENERATOR attribute removed, and with neither, the program's line is put in front of a head end
// tag written in capitals).
void FixTagsInLines(TStrings& Lines, const TLoadOptions& Options, const TLoadProgress& Progress,
                    TLoadReport* Report = nullptr);

// The whole pipeline on freshly read lines of FileName: the per-line pass when FixTags is on
// (style sheets, scripts and Perl files are code, not markup: the pass leaves them alone), then
// Pretty HTML when PrettyHTML is on and the extension contains "HTM".
TLoadReport ProcessLoadedLines(TStrings& Lines, const std::string& FileName, const TLoadOptions& Options,
                               const TLoadProgress& Progress);

// Whether a save of FileName takes the indentation out, by the options and the extension.
bool SaveUnindents(const std::string& FileName, const TLoadOptions& Options);

// One line per kind of change in Report, for the messages window, each beginning with the file's
// name; nothing when it holds no change.
std::vector<std::string> DescribeLoadChanges(const std::string& FileName, const TLoadReport& Report);

// Whether the file name's extension, upper-cased, contains Part ("HTM", "BCN").
bool ExtensionContains(const std::string& FileName, std::string_view Part);

// Code-snippet files get a description header when their first line lacks one.
inline constexpr const char* SnippetHeader = "<!--Snippet:Description goes here-->";
inline constexpr int SnippetMarkImage = 12;
bool IsSnippetFile(const std::string& FileName);
// True when the first line, trimmed, is longer than 3 characters and does not begin with "<!".
bool NeedsSnippetHeader(std::string_view FirstLine);
