// The editor's answers to changes of its line list: the highlighter range stored with every line
// is kept current, and the lines whose look may have changed are repainted.
#include <algorithm>
#include <climits>

#include "CustomCodeEdit.h"

int TCustomCodeEdit::ScanFrom(int Index, int ForcedThrough)
{
    TCodeEditList& lines = *FLines;
    const int count = lines.Count();
    if (Index >= count - 1)
        return Index;
    // A long line keeps states along it that are still good up to the change: the scan for its
    // end state goes on from the last of them.
    FHighlighter->SetLine(lines[Index], Index);
    FLineCheckpoints.ResumeFromLast(*FHighlighter, Index, lines.Ranges(Index), lines[Index]);
    FHighlighter->NextToEndOfLine();
    int line = Index + 1;
    do {
        // Everything below a line whose stored start state equals the new one was computed from
        // the same state and cannot have changed.
        const TRange range = FHighlighter->GetRange();
        if (line > ForcedThrough && lines.Ranges(line) == range)
            break;
        lines.SetRanges(line, range);
        FHighlighter->SetLine(lines[line], line);
        FHighlighter->NextToEndOfLine();
        ++line;
    } while (line < count);
    return line - 1;
}

void TCustomCodeEdit::RescanRanges()
{
    TCodeEditList& lines = *FLines;
    const int count = lines.Count();
    if (!FHighlighter || count == 0)
        return;
    FHighlighter->ResetRange();
    TRange range = FHighlighter->GetRange();
    lines.SetRanges(0, range);
    // Each line starts from the range just stored for it.
    for (int i = 1; i < count; ++i) {
        FHighlighter->SetRange(range);
        FHighlighter->SetLine(lines[i - 1], i - 1);
        FHighlighter->NextToEndOfLine();
        range = FHighlighter->GetRange();
        lines.SetRanges(i, range);
    }
}

void TCustomCodeEdit::StringsAdded(TObject*)
{
    FLineCheckpoints.Clear();
    RescanRanges();
}

void TCustomCodeEdit::LinesAdded(TObject*)
{
    TCodeEditList& lines = *FLines;
    const int count = lines.Count();
    if (FHighlighter) {
        if (count < 2) {
            FHighlighter->ResetRange();
            lines.SetRanges(0, FHighlighter->GetRange());
        } else {
            const int n = count - 1;
            FHighlighter->SetRange(lines.Ranges(n - 1));
            FHighlighter->SetLine(lines[n - 1], n - 1);
            FHighlighter->NextToEndOfLine();
            lines.SetRanges(n, FHighlighter->GetRange());
        }
    }
    InvalidateLine(count);
}

void TCustomCodeEdit::LinesCleared(TObject*)
{
    FLineCheckpoints.Clear();
    ClearUndo();
    FInvalidateRect = {};
    Invalidate();
    SetBlockBegin({1, 1});
    SetCaretXY({1, 1});
    SetTopLine(1);
    SetLeftChar(1);
    FStatusChanges |= stTextCleared;
}

namespace {
// The rescan shared by deletions and insertions: from the line before the changed one.
void RescanAround(TCustomHighlighter* highlighter, TCodeEditList& lines, int Index, auto scanFrom)
{
    if (!highlighter || lines.Count() == 0)
        return;
    if (Index < 1) {
        highlighter->ResetRange();
        lines.SetRanges(0, highlighter->GetRange());
        if (lines.Count() > 1)
            scanFrom(0);
    } else {
        highlighter->SetRange(lines.Ranges(Index - 1));
        scanFrom(Index - 1);
    }
}
}  // namespace

void TCustomCodeEdit::LineDeleted(int Index)
{
    FLineCheckpoints.Clear();
    RescanAround(FHighlighter, *FLines, Index, [this](int i) { return ScanFrom(i); });
    InvalidateLines(Index + 1, INT_MAX);
    InvalidateGutterLines(Index + 1, INT_MAX);
}

void TCustomCodeEdit::LineInserted(int Index)
{
    FLineCheckpoints.Clear();
    // The new line's 0 is no range that was computed for it: a scan that stopped there because
    // the state before it happens to be 0 would never carry the new line's own effect below it.
    RescanAround(FHighlighter, *FLines, Index, [this, Index](int i) { return ScanFrom(i, Index); });
    InvalidateLines(Index + 1, TopLine() + FVisibleLines);
    InvalidateGutterLines(Index + 1, TopLine() + FVisibleLines);
}

void TCustomCodeEdit::LinePut(int Index)
{
    FLineCheckpoints.LineChanged(Index, FLines->LastPutKept());
    if (FHighlighter) {
        FHighlighter->SetRange(FLines->Ranges(Index));
        const int last = ScanFrom(Index);
        InvalidateLines(Index + 1, last + 1);
    } else {
        InvalidateLines(Index + 1, Index + 1);
    }
}

void TCustomCodeEdit::LineListChanging(TObject*) { SetState(sfLinesChanging, true); }

void TCustomCodeEdit::LineListChanged(TObject*)
{
    SetState(sfLinesChanging, false);
    if (HandleAllocated()) {
        RefreshScrollBars();
        SetBlockBegin(CaretXY());
        if (!FInvalidateRect.IsEmpty())
            FHost->InvalidateRect(FInvalidateRect, false);
        FInvalidateRect = {};
        if (FGutter->ShowLineNumbers() && FGutter->AutoSize())
            FGutter->FitDigitCount(FLines->Count());
    }
}

void TCustomCodeEdit::InvalidateLine(int Line)
{
    if (!HandleAllocated() || !FHost->Visible())
        return;
    if (Line < TopLine() || Line > TopLine() + FVisibleLines || Line > FLines->Count())
        return;
    const int width = FHost->ClientSize().cx;
    const int y = (Line - TopLine()) * FLineHeight;
    const TRect rect{0, y, width, y + FLineHeight};
    if (HasState(sfLinesChanging))
        FInvalidateRect = UnionRect(FInvalidateRect, rect);
    else
        FHost->InvalidateRect(rect, false);
}
