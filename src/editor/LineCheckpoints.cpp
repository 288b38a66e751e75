#include "LineCheckpoints.h"

#include <algorithm>

void TLineCheckpoints::Clear()
{
    FLine = -1;
    FHighlighter = nullptr;
    FPoints.clear();
}

void TLineCheckpoints::LineChanged(int Index, int Kept)
{
    if (Index != FLine)
        return;
    // A checkpoint's state may depend on a few characters past it as well.
    const auto firstStale = std::find_if(FPoints.begin(), FPoints.end(), [Kept](const THighlighterCheckpoint& C) {
        return static_cast<long long>(C.Pos) + CheckpointLookahead > Kept;
    });
    FPoints.erase(firstStale, FPoints.end());
}

void TLineCheckpoints::NextToPosition(TCustomHighlighter& H, int Index, TRange Range, std::string_view Text, int Pos)
{
    if (Text.size() < 2 * static_cast<size_t>(Interval) || Pos < Interval) {
        H.NextToPosition(Pos);
        return;
    }
    if (FLine != Index || FHighlighter != &H || FRange != Range) {
        FPoints.clear();
        FLine = Index;
        FHighlighter = &H;
        FRange = Range;
    }

    // Resume from the last checkpoint at or before Pos; one the highlighter no longer takes is
    // dropped with every one after it, and the scan starts over.
    int base = 0;
    auto after = std::upper_bound(FPoints.begin(), FPoints.end(), Pos,
                                  [](int P, const THighlighterCheckpoint& C) { return P < C.Pos; });
    if (after != FPoints.begin()) {
        const THighlighterCheckpoint& resume = *(after - 1);
        if (H.RestoreCheckpoint(resume)) {
            base = resume.Pos;
        } else {
            FPoints.erase(after - 1, FPoints.end());
            after = FPoints.end();
            H.SetRange(Range);
            H.SetLine(Text, Index);
        }
    }

    int target = base + Interval;
    while (target <= Pos) {
        H.NextToPosition(target - 1);  // the first token that ends at or after target
        if (H.EndOfLine())
            return;
        const int end = H.GetTokenPos() + static_cast<int>(H.GetToken().size());
        // Every token before this one ended before target, so it is also the first to end after
        // Pos when it does.
        if (end > Pos)
            return;
        THighlighterCheckpoint point;
        if (H.SaveCheckpoint(point) && point.Pos == end) {
            after = FPoints.insert(after, point) + 1;
            target = end + Interval;
        } else {
            // No state to keep here (a marker, say): the next token may do.
            target = end + 1;
        }
    }
    H.NextToPosition(Pos);
}

void TLineCheckpoints::ResumeFromLast(TCustomHighlighter& H, int Index, TRange Range, std::string_view Text)
{
    if (FLine != Index || FHighlighter != &H || FRange != Range || FPoints.empty())
        return;
    if (H.RestoreCheckpoint(FPoints.back()))
        return;
    // Not taken: the scan starts over, as painting would after dropping it.
    FPoints.pop_back();
    H.SetRange(Range);
    H.SetLine(Text, Index);
}
