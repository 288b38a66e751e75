// The one primitive that replaces the selection by a text in any selection mode. Typing, deleting,
// the clipboard, drag and drop, undo and redo all change the text through it.
#include <algorithm>
#include <vector>

#include "CustomCodeEdit.h"
#include "platform/CodePage.h"
#include "platform/SysUtils.h"

namespace {

// Pieces of a text between line ends (CR LF, CR or LF); a final line end leaves an empty last piece.
std::vector<std::string_view> SplitPieces(std::string_view text)
{
    // The result holds at least one piece, because the tail is pushed even when it is empty. The
    // insert methods rely on this when they take the first or last piece unchecked.
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        pieces.push_back(text.substr(start, i - start));
        // CR LF counts as one line end: "a\r\nb" gives "a" and "b", with no empty piece between
        // them.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace

// Removal goes by FSelectionMode and insertion by Mode, so the two may differ. The pieces are
// views into Text, whose characters must stay unchanged until the insertion is done. AddedWidth is
// written only when a non-empty text goes in as a column.
void TCustomCodeEdit::ReplaceSelectionText(TSelectionMode Mode, std::string_view Text, int* AddedWidth)
{
    TPaintLockGuard lock(*this);
    // Declared after the paint lock and so destroyed before it: the update of the lines ends while
    // painting is still locked.
    TStringsUpdate update(*FLines);
    // The caret position the operation works with, 1-based; the caret itself is set at the end.
    TPoint caret = CaretXY();
    if (SelAvail())
        caret = RemoveSelectionText();
    if (!Text.empty())
        caret = InsertTextPieces(Mode, SplitPieces(Text), caret, AddedWidth);
    if (caret.Y < 1)
        caret.Y = 1;
    // Inside the update, so that the end of the update collapses the selection at the new caret.
    SetCaretXY(caret);
}

TPoint TCustomCodeEdit::RemoveSelectionText()
{
    const TPoint bb = BlockBegin();
    const TPoint be = BlockEnd();
    switch (FSelectionMode) {
    case smLine:
        return RemoveLineSelection(bb, be);
    case smColumn:
        return RemoveColumnSelection(bb, be);
    case smNormal:
    default:
        return RemoveNormalSelection(bb, be);
    }
}

// Joins what stands before BB with what stands from BE on. With "hello" and "world", BB at column
// 3 of the first and BE at column 3 of the second, the result is the single line "herld".
TPoint TCustomCodeEdit::RemoveNormalSelection(const TPoint& BB, const TPoint& BE)
{
    TCodeEditList& lines = *FLines;
    std::string joined(lines[BB.Y - 1].substr(0, static_cast<size_t>(std::max(0, BB.X - 1))));
    const std::string_view endLine = lines[BE.Y - 1];
    if (BE.X - 1 < static_cast<int>(endLine.size()))
        joined += endLine.substr(static_cast<size_t>(BE.X - 1));
    // The trimmed line can end before BB.X. The returned point keeps its column, and
    // InsertNormalPieces fills the gap with spaces again.
    if (FOptions & eoScrollPastEol)
        joined = TrimRight(joined);
    lines.Put(BB.Y - 1, joined);
    for (int i = BE.Y - 1; i >= BB.Y; --i)
        lines.Delete(i);
    MarksLinesDeleted(BB.Y, BE.Y - BB.Y);
    return BB;
}

TPoint TCustomCodeEdit::RemoveLineSelection(const TPoint& BB, const TPoint& BE)
{
    TCodeEditList& lines = *FLines;
    // A line selection can outlast the lines it covered (an empty text has none).
    int lastRemoved = std::min(BE.Y, lines.Count());
    if (lastRemoved > 0 && lastRemoved == lines.Count()) {
        lines.Put(lastRemoved - 1, "");
        --lastRemoved;
    }
    for (int i = lastRemoved - 1; i >= BB.Y - 1; --i)
        lines.Delete(i);
    MarksLinesDeleted(BB.Y, BE.Y - BB.Y + 1);
    return {1, BB.Y};
}

TPoint TCustomCodeEdit::RemoveColumnSelection(const TPoint& BB, const TPoint& BE)
{
    TCodeEditList& lines = *FLines;
    const int x1 = std::min(BB.X, BE.X);
    const int x2 = std::max(BB.X, BE.X);
    for (int y = BB.Y; y <= BE.Y && y <= lines.Count(); ++y) {
        std::string line(lines[y - 1]);
        // Fresh copies for each line, because the alignment depends on that line's characters and
        // may move both columns.
        int l = x1, r = x2;
        AlignColumnsToCharacters(line, l, r);
        if (l - 1 < static_cast<int>(line.size()))
            line.erase(static_cast<size_t>(l - 1), static_cast<size_t>(r - l));
        lines.Put(y - 1, TrimRight(line));
    }
    // The row comes from the stored end of the selection, not from BE. InsertionPoint makes the
    // same choice and has to stay in step.
    return {x1, FBlockEnd.Y};
}

TPoint TCustomCodeEdit::InsertTextPieces(TSelectionMode Mode, const std::vector<std::string_view>& Pieces, TPoint Caret,
                                         int* AddedWidth)
{
    // Kept before the insertion, which moves Caret to the end of the new text.
    const int startLine = Caret.Y;
    int inserted = 0;
    switch (Mode) {
    case smNormal:
        inserted = InsertNormalPieces(Pieces, Caret);
        break;
    case smColumn:
        // The lines a column block appends below the text move no mark.
        InsertColumnPieces(Pieces, Caret, AddedWidth);
        break;
    case smLine:
        inserted = InsertLinePieces(Pieces, Caret);
        break;
    }
    if (inserted > 0)
        MarksLinesInserted(startLine, inserted);
    return Caret;
}

// The text after the caret moves behind the last piece. Inserting "X" and "Y" at column 3 of
// "hello" gives "heX" and "Yllo", with the caret before "llo". Returns the number of lines added,
// here 1.
int TCustomCodeEdit::InsertNormalPieces(const std::vector<std::string_view>& Pieces, TPoint& Caret)
{
    TCodeEditList& lines = *FLines;
    const int y = Caret.Y - 1;
    const std::string line = y < lines.Count() ? std::string(lines[y]) : std::string();
    std::string left = line.substr(0, std::min(line.size(), static_cast<size_t>(std::max(0, Caret.X - 1))));
    // A caret beyond the line's end is reached with spaces: column 6 on "ab" adds three. The part
    // on the left is never longer than Caret.X - 1, so the subtraction can't wrap.
    left.append(static_cast<size_t>(std::max(0, Caret.X - 1)) - left.size(), ' ');
    const std::string right =
        Caret.X - 1 < static_cast<int>(line.size()) ? line.substr(static_cast<size_t>(Caret.X - 1)) : "";
    const size_t n = Pieces.size();
    std::string first = left + std::string(Pieces[0]);
    if (n == 1) {
        // Measured before the right part is joined on, so the caret lands between the two.
        Caret.X = static_cast<int>(first.size()) + 1;
        first += right;
    }
    if (y < lines.Count())
        lines.Put(y, first);
    else
        lines.Add(first);
    for (size_t i = 1; i < n; ++i) {
        std::string piece(Pieces[i]);
        if (i == n - 1) {
            Caret.X = static_cast<int>(piece.size()) + 1;
            piece += right;
        }
        lines.Insert(y + static_cast<int>(i), piece);
    }
    Caret.Y = y + static_cast<int>(n);
    return static_cast<int>(n) - 1;
}

// Puts each piece on its own row at the same column. "12" and "34" at column 3 of "abcd" and "e"
// give "ab12cd" and "e 34". The caret stays on its row and moves right by the last piece's width.
void TCustomCodeEdit::InsertColumnPieces(const std::vector<std::string_view>& Pieces, TPoint& Caret, int* AddedWidth)
{
    TCodeEditList& lines = *FLines;
    int y = Caret.Y - 1;
    for (std::string_view piece : Pieces) {
        if (y < lines.Count()) {
            std::string line(lines[y]);
            int col = Caret.X;
            int dummy = col;
            AlignColumnsToCharacters(line, col, dummy);
            if (static_cast<int>(line.size()) < col - 1)
                line.append(static_cast<size_t>(col - 1) - line.size(), ' ');
            line.insert(static_cast<size_t>(col - 1), piece);
            lines.Put(y, line);
        } else {
            lines.Add(std::string(static_cast<size_t>(std::max(0, Caret.X - 1)), ' ') + std::string(piece));
        }
        ++y;
    }
    const int width = static_cast<int>(Pieces.back().size());
    Caret.X += width;
    if (AddedWidth)
        *AddedWidth = width;
}

int TCustomCodeEdit::InsertLinePieces(const std::vector<std::string_view>& Pieces, TPoint& Caret)
{
    TCodeEditList& lines = *FLines;
    int y = Caret.Y - 1;
    for (size_t i = 0; i + 1 < Pieces.size(); ++i) {
        lines.Insert(std::min(y, lines.Count()), std::string(Pieces[i]));
        ++y;
    }
    const std::string last(Pieces.back());
    if (y < lines.Count())
        lines.Put(y, last + std::string(lines[y]));
    else
        lines.Add(last);
    Caret = {static_cast<int>(last.size()) + 1, y + 1};
    return static_cast<int>(Pieces.size()) - 1;
}

void TCustomCodeEdit::InsertColumnBlock(const TPoint& From, const TPoint& To, const std::string& Text)
{
    // One operation, one status report.
    TPaintLockGuard lock(*this);
    SetCaretAndSelection(From, From, To);
    // Must precede the replacement, since the removal follows FSelectionMode and not the mode
    // passed along.
    SetSelectionMode(smColumn);
    ReplaceSelectionText(smColumn, Text);
    StatusChanged(stSelection);
}

// Works out where ReplaceSelectionText would insert, without changing the text. It repeats the
// rules of the three removal methods, so a change to one of them belongs here too.
TPoint TCustomCodeEdit::InsertionPoint() const
{
    const TCodeEditList& lines = *FLines;
    TPoint p = CaretXY();
    // Without a selection only the caret line's length counts (a line may be megabytes long).
    if (!SelAvail()) {
        const size_t length = p.Y <= lines.Count() ? lines[p.Y - 1].size() : 0;
        p.X = std::min(p.X, static_cast<int>(length) + 1);
        return p;
    }
    // The line p.Y as removing the selection leaves it.
    std::string line;
    const TPoint bb = BlockBegin();
    const TPoint be = BlockEnd();
    switch (FSelectionMode) {
    case smLine:
        return {1, bb.Y};
    case smColumn: {
        const int x1 = std::min(bb.X, be.X);
        int l = x1, r = std::max(bb.X, be.X);
        p = {x1, FBlockEnd.Y};
        line = p.Y <= lines.Count() ? std::string(lines[p.Y - 1]) : std::string();
        AlignColumnsToCharacters(line, l, r);
        if (l - 1 < static_cast<int>(line.size()))
            line.erase(static_cast<size_t>(l - 1), static_cast<size_t>(r - l));
        line = TrimRight(line);
        break;
    }
    case smNormal:
    default: {
        p = bb;
        line = lines[bb.Y - 1].substr(0, static_cast<size_t>(std::max(0, bb.X - 1)));
        const std::string_view endLine = lines[be.Y - 1];
        if (be.X - 1 < static_cast<int>(endLine.size()))
            line += endLine.substr(static_cast<size_t>(be.X - 1));
        if (FOptions & eoScrollPastEol)
            line = TrimRight(line);
        break;
    }
    }
    // With eoScrollPastEol, removing "cd" from "ab   cd" leaves "ab", so column 6 becomes 3.
    p.X = std::min(p.X, static_cast<int>(line.size()) + 1);
    return p;
}

// In normal mode a column past the line's end is pulled back to just behind its last character, so
// 9 on "abc" becomes 4. Other modes keep the point as it is.
TPoint TCustomCodeEdit::RecordedBlockPoint(const TPoint& P) const
{
    if (FSelectionMode != smNormal || P.Y < 1 || P.Y > FLines->Count())
        return P;
    return {std::min(P.X, static_cast<int>((*FLines)[P.Y - 1].size()) + 1), P.Y};
}

// Has to run before the removal, while SelText still returns the text to be recorded.
void TCustomCodeEdit::RecordSelectionDeletion(TUndoReason Reason)
{
    FUndoList->AddChange(Reason, RecordedBlockPoint(FBlockBegin), RecordedBlockPoint(FBlockEnd), SelText(),
                         FSelectionMode);
}

void TCustomCodeEdit::OrderBlockPoints()
{
    // Both points are read before either field is written, so the second can't be worked out from
    // an already changed first.
    const TPoint b = BlockBegin();
    const TPoint e = BlockEnd();
    FBlockBegin = b;
    FBlockEnd = e;
}
