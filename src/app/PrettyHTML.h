#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Settings.h"

class TStrings;
struct TMarkupLine;
struct TMarkupState;
struct TTextFormat;

// Pretty HTML: re-indents a page by its block structure, and the opposite step that takes the
// indentation out again when a page is saved. Both touch only lines of markup: a line that begins
// or ends inside content whose blanks matter (a script, style or text-area element, a comment, a
// server block, a PRE element, a quoted attribute value) keeps its text.

// What a reformat changed.
struct TPrettyReport {
    int Reindented = 0;        // lines whose indentation changed
    int TrailingTrimmed = 0;   // lines that lost blanks at their end
    int Breaks = 0;            // line breaks put in after block-ending tags
    int ParagraphsClosed = 0;  // "</P>" put in front of a paragraph that started while one was open
    bool BlankFirstLineRemoved = false;
};

// Every line of markup is stripped of its own indentation and given depth x IndentSize blanks,
// the depth following a fixed list of block tags (whole tag names). With FixParagraphs a paragraph
// that starts while one is open is closed first; with BreakTerminators the line is broken after
// block-ending tags written in capitals. Only lines whose text changes are written back; when
// lines were broken the list is refilled as a whole. True when the text changed.
bool PrettyFormatLines(TStrings& Lines, const TPrettyHtmlOptions& Options, TPrettyReport* Report = nullptr);

// PrettyFormatLines over lines handed over one at a time, for a pass that goes over the lines
// first and has scanned them already: a line's scan is taken when it starts in the state the
// formatter has reached, so that no line is scanned twice.
class TPrettyFormatStream {
public:
    explicit TPrettyFormatStream(const TPrettyHtmlOptions& Options);
    ~TPrettyFormatStream();
    TPrettyFormatStream(const TPrettyFormatStream&) = delete;
    TPrettyFormatStream& operator=(const TPrettyFormatStream&) = delete;

    // The next line; Scan (may be null) is the markup scan of exactly this text from the scan state
    // Before, which ends in After.
    void Add(std::string_view Line, const TMarkupLine* Scan, const TMarkupState& Before, const TMarkupState& After);
    // Puts the formatted lines into Lines (replacing what it holds); true when they differ from the
    // lines as they were added.
    bool Finish(TStrings& Lines, TPrettyReport* Report = nullptr);

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// Removes the leading blanks and tabs of every line of markup.
void UnindentHTMLLines(TStrings& Lines);
// The length of the indentation UnindentHTMLLines takes from a line, given the line's scan.
size_t UnindentLength(std::string_view Line, const TMarkupLine& Scan);
// How many lines UnindentHTMLLines would change.
int CountUnindentedLines(const TStrings& Lines);

// The bytes a save writes for Lines: each line (without its indentation when Unindent is set, as
// UnindentHTMLLines takes it out) followed by Format's line break, the last one only when the
// format ends with one.
std::string DocumentSaveText(const TStrings& Lines, const TTextFormat& Format, bool Unindent);
// Whether DocumentSaveText would give exactly Bytes; stops at the first difference.
bool SavesAs(const TStrings& Lines, const TTextFormat& Format, bool Unindent, std::string_view Bytes);
// The same against the file FileName, read a piece at a time, so that a large page is not held
// in memory once more; false when the file cannot be read.
bool FileSavesAs(const TStrings& Lines, const TTextFormat& Format, bool Unindent, const std::string& FileName);

// [Options] UnindentOnSave of the settings file, read at every call.
bool UnindentOnSaveEnabled();

// Rewrites the file with UnindentHTMLLines, replacing it atomically and keeping its line ends;
// does nothing when UnindentOnSave is off. A file that cannot be read or written raises.
void UnindentHTMLFile(const std::string& FileName);
