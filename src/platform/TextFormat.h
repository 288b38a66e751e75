#pragma once

#include <functional>
#include <string>
#include <string_view>

class TStrings;

// How a text file ends its lines, so that a save writes them back as the file had them: a page
// that came with LF line ends goes back with LF, one with CR LF with CR LF, and a file whose last
// line had no line end gets none.
struct TTextFormat {
    std::string LineBreak = "\n";  // "\n", "\r\n" or "\r"
    bool FinalLineBreak = true;    // the last line is followed by a line break
    // Line ends of another kind than LineBreak: a save writes them as LineBreak.
    int OtherLineBreaks = 0;
};

// The format of Bytes: the line end used most (the first one met on a tie; LF when there is
// none), and whether the text ends with one. An empty text has the format of a new file.
TTextFormat DetectTextFormat(std::string_view Bytes);

// What of a line is written: the line itself, or a part of it.
using TLinePiece = std::function<std::string_view(std::string_view Line)>;

// Lines (or the Piece of each) each followed by Format's line break, the last one only when
// FinalLineBreak is set.
std::string JoinLines(const TStrings& Lines, const TTextFormat& Format, const TLinePiece& Piece = {});

// "LF", "CR LF" or "CR", for messages.
std::string_view LineBreakName(std::string_view LineBreak);
