#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Settings.h"

class TStrings;

// What happens to a file's lines between reading them and showing them: tab expansion and
// tag-case fixing outside script and server blocks, the page's META GENERATOR line, and Pretty
// HTML for HTML files.

// Whether the scan is inside a tag, and inside double quotes, at the end of the lines fixed so
// far; a tag that goes on over the next line keeps being converted there.
struct TTagFixState {
    bool InTag = false;
    bool InQuote = false;
};

// How the letters inside tags are put: 0 lower case, 1 upper case, any other value leaves them.
enum : int { TagCaseLower = 0, TagCaseUpper = 1 };

// Every tab becomes TabSize blanks (none is replaced for a size of 0 or less); then the letters
// inside tags, except within double quotes, are put into one case. "<!", "< " and "<>" open no
// tag, so declarations and comments stay as they are.
std::string FixTagCaseInLine(std::string L, int TabSize, int TagCaseMode, TTagFixState& State);

// The program's own META GENERATOR line, with two blanks of indentation.
std::string MetaGeneratorLine(std::string_view Version);

struct TLoadOptions {
    bool FixTags = true;
    int TagCaseMode = TagCaseLower;
    int TabSize = 5;
    bool UpdateGenerator = true;
    bool PrettyHTML = true;
    TPrettyHtmlOptions Pretty;
    // The program's file version, for the META GENERATOR line.
    std::string Version;
};

// FixTags, FixTagsOnOpen, TabSize, UpdateGenerator and PrettyHTML from the settings file; the
// Pretty HTML options are the given ones (they are read once, when the program starts).
TLoadOptions ReadLoadOptions(const TPrettyHtmlOptions& Pretty);

// Called with the whole-number percentage of the lines done, each time it changes.
using TLoadProgress = std::function<void(int Percent)>;

// The per-line pass: tabs and tag case outside script and server blocks, and the page's META
// GENERATOR line kept naming this program (a META tag naming another generator is replaced, a
// META tag with a GENERATOR attribute removed, and with neither, the program's line is put in
// front of a head end tag written in capitals).
void FixTagsInLines(TStrings& Lines, const TLoadOptions& Options, const TLoadProgress& Progress);

// The whole pipeline on freshly read lines of FileName: the per-line pass when FixTags is on,
// then Pretty HTML when PrettyHTML is on and the extension contains "HTM".
void ProcessLoadedLines(TStrings& Lines, const std::string& FileName, const TLoadOptions& Options,
                        const TLoadProgress& Progress);

// Whether the file name's extension, upper-cased, contains Part ("HTM", "BCN").
bool ExtensionContains(const std::string& FileName, std::string_view Part);

// Code-snippet files get a description header when their first line lacks one.
inline constexpr const char* SnippetHeader = "<!--Snippet:Description goes here-->";
inline constexpr int SnippetMarkImage = 12;
bool IsSnippetFile(const std::string& FileName);
// True when the first line, trimmed, is longer than 3 characters and does not begin with "<!".
bool NeedsSnippetHeader(std::string_view FirstLine);
