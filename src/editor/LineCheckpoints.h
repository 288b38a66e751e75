#pragma once

#include <string_view>
#include <vector>

#include "highlighterbase/CustomHighlighter.h"

// Highlighter states saved at intervals along one long line, so that painting its right part
// resumes the scan near the painted columns instead of reading the line from its start on every
// repaint. They stay as long as the line's text before them does.
class TLineCheckpoints {
public:
    // The distance between checkpoints; a line shorter than two of them is scanned as it is.
    static constexpr int Interval = 64 * 1024;

    void Clear();
    // Line Index changed from its character Kept (0-based) on.
    void LineChanged(int Index, int Kept);
    // The highlighter H, just given SetRange(Range) and SetLine(Text, Index), goes on to the first
    // token that ends after Pos, as NextToPosition does: from the last checkpoint at or before
    // Pos, saving new ones on the way.
    void NextToPosition(TCustomHighlighter& H, int Index, TRange Range, std::string_view Text, int Pos);
    // The highlighter H, just given SetRange(Range) and SetLine(Text, Index), goes on from the
    // line's last checkpoint, so that reading on to the line's end (for the range of the line
    // below) does not read the whole line again after each key. Stays at the line's start when
    // there is none H takes.
    void ResumeFromLast(TCustomHighlighter& H, int Index, TRange Range, std::string_view Text);
    int Count() const { return static_cast<int>(FPoints.size()); }

private:
    int FLine = -1;
    const TCustomHighlighter* FHighlighter = nullptr;
    TRange FRange = 0;
    std::vector<THighlighterCheckpoint> FPoints;  // in the order of their positions
};
