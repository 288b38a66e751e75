// Caret, selection and status changes: every editing and navigation operation ends here, so the
// clamping rules below decide where the caret and the selection can be.
#include <algorithm>
#include <cstring>

#include "CustomCodeEdit.h"
#include "highlighterbase/TextUtils.h"
#include "platform/CodePage.h"

int TCustomCodeEdit::CaretColumnLimit() const { return std::max(FMaxLeftChar, FLines->LongestLineLength()); }

int TCustomCodeEdit::ScrollColumnLimit() const { return std::max(FMaxLeftChar, FLines->WidestLineColumns() + 1); }

void TCustomCodeEdit::SetCaretX(int Value) { SetCaretXY({Value, CaretY()}); }

void TCustomCodeEdit::SetCaretY(int Value) { SetCaretXY({CaretX(), Value}); }

void TCustomCodeEdit::SetCaretXY(const TPoint& Value)
{
    int limit = CaretColumnLimit();
    // Coordinates below 1 are taken to 0-based before any arithmetic on them, so that no value,
    // however far out, overflows on its way to the text.
    int y = Value.Y >= 1 ? std::min(Value.Y, FLines->Count()) - 1 : -1;
    int x = Value.X >= 1 ? Value.X - 1 : 0;
    const bool pastEol = (FOptions & eoScrollPastEol) != 0;
    if (y >= 0) {
        if (!pastEol)
            limit = static_cast<int>(FLines->Get(y).size());
    } else {
        y = 0;
        if (!pastEol)
            limit = 0;
    }
    x = std::max(std::min(x, limit), 0);
    if (x == FCaretX && y == FCaretY)
        return;
    TPaintLockGuard lock(*this);
    if (x != FCaretX) {
        FCaretX = x;
        FStatusChanges |= stCaretX;
    }
    if (y != FCaretY) {
        FCaretY = y;
        FStatusChanges |= stCaretY;
    }
    EnsureCaretVisible();
    SetState(sfCaretChanged, true);
    SetState(sfScrollbarChanged, true);
}

TPoint TCustomCodeEdit::BlockBegin() const { return MinPoint(FBlockBegin, FBlockEnd); }

TPoint TCustomCodeEdit::BlockEnd() const { return MaxPoint(FBlockBegin, FBlockEnd); }

namespace {
// Columns clamp to the editor's column limit and lines to the text (line 1 in an empty text); in
// normal mode a column may stand at most one past its line's end.
TPoint ClampBlockPoint(const TCustomCodeEdit& edit, TPoint value)
{
    const TCodeEditList& lines = edit.Lines();
    value.X = std::clamp(value.X, 1, std::max(edit.CaretColumnLimit(), lines.LongestLineLength() + 1));
    value.Y = std::clamp(value.Y, 1, std::max(1, lines.Count()));
    if (edit.SelectionMode() == smNormal) {
        if (value.Y <= lines.Count())
            value.X = std::min(value.X, static_cast<int>(lines[value.Y - 1].size()) + 1);
        else
            value.X = 1;
    }
    return value;
}
}  // namespace

void TCustomCodeEdit::SetBlockBegin(TPoint Value)
{
    Value = ClampBlockPoint(*this, Value);
    bool changed;
    if (!SelAvail()) {
        changed = FBlockBegin != Value || FBlockEnd != Value;
    } else {
        const int first = std::min({Value.Y, FBlockBegin.Y, FBlockEnd.Y});
        const int last = std::max({Value.Y, FBlockBegin.Y, FBlockEnd.Y});
        InvalidateLines(first, last);
        changed = true;
    }
    FBlockBegin = Value;
    FBlockEnd = Value;
    if (changed)
        StatusChanged(stSelection);
}

void TCustomCodeEdit::SetBlockEnd(TPoint Value)
{
    if (FOptions & eoNoSelection)
        return;
    Value = ClampBlockPoint(*this, Value);
    if (Value == FBlockEnd)
        return;
    if (Value.Y <= FLines->Count()) {
        const std::string_view line = (*FLines)[Value.Y - 1];
        if (Value.X > 1 && Value.X <= static_cast<int>(line.size()) &&
            IsDBCSLeadByte(static_cast<unsigned char>(line[static_cast<size_t>(Value.X - 2)]))) {
            --Value.X;
            if (Value == FBlockEnd)
                return;
        }
    }
    if (FSelectionMode == smColumn && Value.X != FBlockEnd.X) {
        InvalidateLines(std::min({FBlockBegin.Y, FBlockEnd.Y, Value.Y}), std::max({FBlockBegin.Y, FBlockEnd.Y, Value.Y}));
        FBlockEnd = Value;
        StatusChanged(stSelection);
        return;
    }
    const int oldLine = FBlockEnd.Y;
    FBlockEnd = Value;
    if (FSelectionMode != smColumn || FBlockBegin.X != FBlockEnd.X)
        InvalidateLines(std::min(oldLine, Value.Y), std::max(oldLine, Value.Y));
    StatusChanged(stSelection);
}

bool TCustomCodeEdit::SelAvail() const
{
    if (FBlockBegin == FBlockEnd)
        return false;
    return !(FSelectionMode == smColumn && FBlockBegin.X == FBlockEnd.X);
}

void TCustomCodeEdit::SetCaretAndSelection(const TPoint& ptCaret, const TPoint& ptBefore, const TPoint& ptAfter)
{
    TPaintLockGuard lock(*this);
    SetCaretXY(ptCaret);
    SetBlockBegin(ptBefore);
    SetBlockEnd(ptAfter);
}

void TCustomCodeEdit::SelectAll()
{
    // One operation, one status report.
    TPaintLockGuard lock(*this);
    const int count = FLines->Count();
    const TPoint end = count > 0 ? TPoint{static_cast<int>((*FLines)[count - 1].size()) + 1, count} : TPoint{1, 1};
    SetCaretAndSelection(end, {1, 1}, end);
    StatusChanged(stSelection);
}

bool TCustomCodeEdit::PositionInSelection(const TPoint& Value) const
{
    const TPoint b = BlockBegin();
    const TPoint e = BlockEnd();
    if (Value.Y < b.Y || Value.Y > e.Y || b == e)
        return false;
    switch (FSelectionMode) {
    case smLine:
        return true;
    case smColumn: {
        const int l = std::min(FBlockBegin.X, FBlockEnd.X);
        const int r = std::max(FBlockBegin.X, FBlockEnd.X);
        return l != r && l <= Value.X && Value.X < r;
    }
    case smNormal:
    default:
        return (Value.Y > b.Y || Value.X >= b.X) && (Value.Y < e.Y || Value.X < e.X);
    }
}

void TCustomCodeEdit::AlignColumnsToCharacters(std::string_view Line, int& StartCol, int& EndCol)
{
    auto align = [&Line](int& col) {
        if (col > 1 && col <= static_cast<int>(Line.size()) &&
            IsDBCSLeadByte(static_cast<unsigned char>(Line[static_cast<size_t>(col - 2)])))
            ++col;
    };
    align(StartCol);
    align(EndCol);
}

int TCustomCodeEdit::LeadingBlankCount(std::string_view Line) const
{
    if (!(FOptions & eoAutoIndent))
        return 0;
    int n = 0;
    while (n < static_cast<int>(Line.size()) && Line[static_cast<size_t>(n)] >= 1 &&
           static_cast<unsigned char>(Line[static_cast<size_t>(n)]) <= 32)
        ++n;
    return n;
}

namespace {
// At most Count characters of Line from the 1-based Index (fewer when the line is shorter).
void AppendPiece(std::string& out, std::string_view line, int index, int count)
{
    if (count <= 0 || index < 1 || index > static_cast<int>(line.size()))
        return;
    out.append(line, static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

// The same, filled with blanks to exactly Count characters.
void AppendPaddedPiece(std::string& out, std::string_view line, int index, int count)
{
    if (count <= 0)
        return;
    const size_t before = out.size();
    AppendPiece(out, line, index, count);
    out.append(static_cast<size_t>(count) - (out.size() - before), ' ');
}
}  // namespace

std::string TCustomCodeEdit::SelText() const
{
    if (!SelAvail())
        return {};
    const TPoint b = BlockBegin();
    const TPoint e = BlockEnd();
    const TCodeEditList& lines = *FLines;
    const int first = b.Y - 1;
    const int last = e.Y - 1;
    std::string result;
    switch (FSelectionMode) {
    case smNormal:
        if (first == last) {
            AppendPiece(result, lines[first], b.X, e.X - b.X);
        } else {
            size_t size = static_cast<size_t>(std::max(0, static_cast<int>(lines[first].size()) - b.X + 1));
            for (int i = first + 1; i < last; ++i)
                size += lines[i].size();
            size += static_cast<size_t>(std::max(0, e.X - 1)) + 2 * static_cast<size_t>(last - first);
            result.reserve(size);
            AppendPiece(result, lines[first], b.X, static_cast<int>(lines[first].size()) - b.X + 1);
            result += "\r\n";
            for (int i = first + 1; i < last; ++i) {
                result += lines[i];
                result += "\r\n";
            }
            AppendPiece(result, lines[last], 1, e.X - 1);
        }
        break;
    case smColumn: {
        const int cl = std::min(FBlockBegin.X, FBlockEnd.X);
        const int cr = std::max(FBlockBegin.X, FBlockEnd.X);
        for (int i = first; i <= last; ++i) {
            int l = cl, r = cr;
            AlignColumnsToCharacters(lines[i], l, r);
            AppendPaddedPiece(result, lines[i], l, r - l);
            if (i < last)
                result += "\r\n";
        }
        break;
    }
    case smLine:
        for (int i = first; i <= last; ++i) {
            result += lines[i];
            if (i < lines.Count() - 1)
                result += "\r\n";
        }
        break;
    }
    return result;
}

void TCustomCodeEdit::SetSelText(const std::string& Value)
{
    TPaintLockGuard lock(*this);
    // The insertion is recorded from where it happens: where removing the selection leaves the
    // caret (the start in normal mode, column 1 of the first line in line mode, the left column on
    // the last line in column mode), or the caret when nothing is selected. Undoing the insertion
    // removes exactly that text.
    // Blanks that pad the line up to an insertion past its end are inserted text too.
    if (SelAvail()) {
        RecordSelectionDeletion(urSelectionDelete);
        OrderBlockPoints();
    }
    const TPoint start = InsertionPoint();
    {
        TUndoLockGuard undoLock(*this);
        ReplaceSelection(Value);
    }
    FUndoList->AddChange(urInsert, start, BlockEnd(), SelText(), smNormal);
}

std::string TCustomCodeEdit::LineText() const
{
    if (FLines->Count() == 0 || FCaretY >= FLines->Count())
        return {};
    return std::string((*FLines)[FCaretY]);
}

void TCustomCodeEdit::SetLineText(std::string_view Value)
{
    if (FLines->Count() == 0 && FCaretY == 0)
        FLines->Add(Value);
    else if (FCaretY < FLines->Count())
        FLines->Put(FCaretY, Value);
}

TPoint CharToDisplayColumn(const TCustomCodeEdit& Editor, const TPoint& Position)
{
    if (Position.Y > Editor.Lines().Count())
        return Position;
    const std::string_view line = Editor.Lines()[Position.Y - 1];
    const int tabWidth = std::max(1, Editor.TabWidth());
    // The characters before the position, from tab to tab (a line may be megabytes long): each
    // takes one column but a tab, which goes on to the next tab stop; past the end of the line
    // every position is one column.
    const size_t before = Position.X > 1 ? static_cast<size_t>(Position.X - 1) : 0;
    const size_t stop = std::min(before, line.size());
    int col = 0;
    for (size_t i = 0; i < stop;) {
        const void* tab = std::memchr(line.data() + i, '\t', stop - i);
        const size_t next = tab ? static_cast<size_t>(static_cast<const char*>(tab) - line.data()) : stop;
        col += static_cast<int>(next - i);
        if (!tab)
            break;
        col += tabWidth - col % tabWidth;
        i = next + 1;
    }
    col += static_cast<int>(before - stop);
    return {col + 1, Position.Y};
}
