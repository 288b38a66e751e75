// Undo and redo: an item is reversed by its reason and moves, rewritten, to the other list.
// Compound changes (typing over a selection, moving it by drag and drop) are two items replayed
// as one step.
#include <algorithm>
#include <memory>

#include "CustomCodeEdit.h"
#include "highlighterbase/TextUtils.h"
#include "platform/SysUtils.h"

namespace {

// Holds the paint lock and the item's selection mode for one undo or redo step; the selection
// mode is as it was again afterwards, also on failure.
class TUndoFrame {
public:
    TUndoFrame(TCustomCodeEdit& edit, TSelectionMode itemMode) : FLock(edit), FEdit(edit), FMode(edit.SelectionMode())
    {
        FEdit.SetSelectionMode(itemMode);
    }
    ~TUndoFrame() { FEdit.SetSelectionMode(FMode); }
    TUndoFrame(const TUndoFrame&) = delete;
    TUndoFrame& operator=(const TUndoFrame&) = delete;

private:
    // Declared first: the lock is taken before the mode changes and dropped after it is back.
    TPaintLockGuard FLock;
    TCustomCodeEdit& FEdit;
    TSelectionMode FMode;
};

// Counts an undo or redo step for its duration, also on failure.
class TReplayScope {
public:
    explicit TReplayScope(int& Depth) : FDepth(Depth) { ++FDepth; }
    ~TReplayScope() { --FDepth; }
    TReplayScope(const TReplayScope&) = delete;
    TReplayScope& operator=(const TReplayScope&) = delete;

private:
    int& FDepth;
};

// Switches scroll past end of line on (the caret may stand past the end of a line, so a text goes
// back where it was taken from) or off (removing a selection does not right-trim the line) for
// the duration of a step; the option is as it was again afterwards, also on failure.
class TPastEolSwitch {
public:
    explicit TPastEolSwitch(TCustomCodeEdit& edit, bool on = true)
        : FEdit(edit), FOld(edit.Options())
    {
        const TCodeEditorOptions off = static_cast<TCodeEditorOptions>(FOld & ~eoScrollPastEol);
        FEdit.SetOptions(on ? static_cast<TCodeEditorOptions>(FOld | eoScrollPastEol) : off);
    }
    ~TPastEolSwitch()
    {
        FEdit.SetOptions(static_cast<TCodeEditorOptions>((FEdit.Options() & ~eoScrollPastEol) |
                                                         (FOld & eoScrollPastEol)));
    }
    TPastEolSwitch(const TPastEolSwitch&) = delete;
    TPastEolSwitch& operator=(const TPastEolSwitch&) = delete;

private:
    TCustomCodeEdit& FEdit;
    TCodeEditorOptions FOld;
};

// Puts blanks back at the end of line P.Y up to P's column. The line had those columns when the
// item was recorded; only blanks and control characters are ever trimmed off a line's end since,
// and blanks are what was there in every other case.
void RestoreTrimmedBlanks(TCodeEditList& lines, const TPoint& p)
{
    if (p.Y < 1 || p.Y > lines.Count())
        return;
    std::string line(lines[p.Y - 1]);
    if (static_cast<int>(line.size()) < p.X - 1) {
        line.append(static_cast<size_t>(p.X - 1) - line.size(), ' ');
        lines.Put(p.Y - 1, line);
    }
}

std::vector<std::string> Rows(const std::string& text)
{
    std::vector<std::string> rows;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("\r\n", start);
        rows.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return rows;
}

// The redo item of an undone insertion: the text the undo took out, and how many characters a
// redone typing must overwrite again.
std::unique_ptr<TCodeEditUndoItem> InsertionRedoItem(const TCodeEditUndoItem& item, std::string removed)
{
    auto redo = std::make_unique<TCodeEditUndoItem>();
    redo->Reason = item.Reason;
    redo->SelectionMode = item.SelectionMode;
    redo->StartPoint = item.StartPoint;
    redo->EndPoint = item.EndPoint;
    redo->Text = std::move(removed);
    redo->ReplacedLength = item.Reason == urInsert ? static_cast<int>(item.Text.size()) : 0;
    return redo;
}

// The block's columns go from each of its lines. A line that ends where the block began was
// padded with blanks up to it, and loses them again; the blanks of a line that goes on after the
// block are its own (removing a column selection would right-trim them all).
void RemoveBlockColumns(TCodeEditList& lines, const TPoint& s, const TPoint& e)
{
    const int x1 = std::min(s.X, e.X);
    const int x2 = std::max(s.X, e.X);
    for (int y = std::min(s.Y, e.Y); y <= std::max(s.Y, e.Y) && y <= lines.Count(); ++y) {
        std::string line(lines[y - 1]);
        int l = x1, r = x2;
        TCustomCodeEdit::AlignColumnsToCharacters(line, l, r);
        if (l - 1 < static_cast<int>(line.size()))
            line.erase(static_cast<size_t>(l - 1), static_cast<size_t>(r - l));
        if (static_cast<int>(line.size()) <= l - 1)
            line = TrimRight(line);
        if (line != lines[y - 1])
            lines.Put(y - 1, line);
    }
}

// A column block that was pasted below the last line appended the lines it needed: they go
// again, as long as they are still the empty last lines of the text.
void DropAppendedLines(TCodeEditList& lines, const TCodeEditUndoItem& item)
{
    if (item.AddedLines > 0 && item.EndPoint.Y == lines.Count()) {
        for (int i = 0; i < item.AddedLines && lines.Count() > 0 && lines[lines.Count() - 1].empty(); ++i)
            lines.Delete(lines.Count() - 1);
    }
}

// A range deletion whose start P lies below the text: the text gets lines down to P, or P moves
// to the end of the text.
void ReachPointBelowText(TCodeEditList& lines, TPoint& p, std::string& text)
{
    // The deletion took the last line of the text with the line break before it. The line comes
    // back by putting the line break first at the end of the text, so that neither an undo item
    // of its own nor an extra empty line is left behind.
    const int count = lines.Count();
    if (count > 0 && p.Y == count + 1 && p.X == 1 && text.size() >= 2 &&
        text.compare(text.size() - 2, 2, "\r\n") == 0) {
        text = "\r\n" + text.substr(0, text.size() - 2);
        p = {static_cast<int>(lines[count - 1].size()) + 1, count};
    } else {
        while (lines.Count() < p.Y)
            lines.Add("");
    }
}

// The text of a column block is padded with blanks where its lines were short; those blanks were
// never in the text, and the deletion right-trimmed the lines it touched.
void TrimColumnPadding(TCodeEditList& lines, int firstLine, int rows)
{
    for (int y = firstLine; y < firstLine + rows && y <= lines.Count(); ++y) {
        const std::string_view line = lines[y - 1];
        const std::string trimmed = TrimRight(line);
        if (trimmed.size() != line.size())
            lines.Put(y - 1, trimmed);
    }
}

// A range deletion of one whole line with its line break, in normal mode, on a line of the text.
bool IsWholeLineDeletion(const TCodeEditUndoItem& item, int lineCount)
{
    const TPoint s = item.StartPoint;
    const TPoint e = item.EndPoint;
    return item.Reason == urDeleteRange && item.SelectionMode == smNormal && s.X == 1 && e.X == 1 &&
           e.Y == s.Y + 1 && s.Y >= 1 && s.Y <= lineCount;
}

}  // namespace

void TCustomCodeEdit::Undo()
{
    const TReplayScope replay(FUndoReplayDepth);
    for (;;) {
        if (!FUndoList->HasItems())
            return;
        const TUndoReason reason = FUndoList->PeekItem()->Reason;
        UndoItem();
        // An insertion that replaced a selection, or a drop that moved one, goes back as one step
        // together with the deletion recorded before it.
        const TCodeEditUndoItem* next = FUndoList->PeekItem();
        if (reason > urDragDropInsert || !next)
            return;
        if (!(next->Reason == urSelectionDelete || (next->Reason == urDragDropDelete && reason == urDragDropInsert)))
            return;
    }
}

void TCustomCodeEdit::UndoItem()
{
    std::unique_ptr<TCodeEditUndoItem> item = FUndoList->PopItem();
    TUndoFrame frame(*this, item->SelectionMode);
    switch (item->Reason) {
    case urInsert:
    case urPaste:
    case urDragDropInsert:
        UndoInsertion(*item);
        break;
    case urDeleteRange:
    case urDelete:
    case urSelectionDelete:
    case urDragDropDelete:
        UndoDeletion(*item);
        break;
    case urLineBreak:
        UndoLineBreak(*item);
        break;
    case urIndent:
        UndoIndent(*item);
        break;
    case urUnindent:
        UndoUnindent(*item);
        break;
    }
}

void TCustomCodeEdit::UndoInsertion(const TCodeEditUndoItem& Item)
{
    const TPoint s = Item.StartPoint;
    const TPoint e = Item.EndPoint;
    const std::string& t = Item.Text;
    const TSelectionMode mode = Item.SelectionMode;
    // The inserted text is taken from where it starts, also when blanks before it were trimmed
    // off the line since.
    if (mode == smNormal && s != e)
        RestoreTrimmedBlanks(*FLines, s);
    SetCaretAndSelection(s, s, e);
    FRedoList->PushItem(InsertionRedoItem(Item, SelText()));
    if (mode == smNormal) {
        {
            // Exactly the inserted text goes: the blanks the line ended with before it stay
            // (removing a selection right-trims the line with scroll past end of line).
            TPastEolSwitch noPastEol(*this, false);
            ReplaceSelectionText(mode, "");
        }
        if (!t.empty()) {
            // Text that was typed over goes back exactly at S, also past the end of the line.
            TPastEolSwitch pastEol(*this);
            SetCaretAndSelection(s, s, s);
            ReplaceSelectionText(mode, t);
        }
    } else if (mode == smColumn && SelAvail()) {
        RemoveBlockColumns(*FLines, s, e);
        SetCaretAndSelection(s, s, s);
        ReplaceSelectionText(mode, t);
    } else {
        ReplaceSelectionText(mode, t);
    }
    DropAppendedLines(*FLines, Item);
    SetCaretXY(s);
}

void TCustomCodeEdit::UndoDeletion(const TCodeEditUndoItem& Item)
{
    const TPoint s = Item.StartPoint;
    const TPoint e = Item.EndPoint;
    const TSelectionMode mode = Item.SelectionMode;
    TPoint p = MinPoint(s, e);
    if (mode == smColumn)
        p = {std::min(s.X, e.X), std::min(s.Y, e.Y)};
    std::string text = Item.Text;
    if (Item.Reason == urDeleteRange && FLines->Count() < p.Y)
        ReachPointBelowText(*FLines, p, text);
    {
        // The text goes back exactly at P, also where P lies past the end of a line.
        TPastEolSwitch pastEol(*this);
        SetCaretAndSelection(p, p, p);
        ReplaceSelectionText(mode, text);
    }
    if (mode == smColumn)
        TrimColumnPadding(*FLines, p.Y, static_cast<int>(Rows(text).size()));
    SetCaretAndSelection(e, s, e);
    FRedoList->AddChange(Item.Reason, s, e, "", mode);
    EnsureCaretVisible();
}

void TCustomCodeEdit::UndoLineBreak(const TCodeEditUndoItem& Item)
{
    const TPoint s = Item.StartPoint;
    const TPoint e = Item.EndPoint;
    const std::string& t = Item.Text;
    SetCaretXY(s);
    // The redo item keeps the line the break made when it holds blanks only: a line break redone
    // at the end of an indented line must give back that line as it was (a line inserted there
    // may be empty or indented, depending on the command and the options).
    std::string madeLine;
    if (e.Y >= 1 && e.Y < FLines->Count() && TrimRight((*FLines)[e.Y]).empty())
        madeLine = (*FLines)[e.Y];
    FRedoList->AddChange(urLineBreak, s, e, madeLine, Item.SelectionMode);
    if (s.Y >= 1 && s.Y <= FLines->Count()) {
        // The line as it was before the break: its first part, padded back to the break's column
        // when the break trimmed blanks off it, then the part that went down. Nothing is padded
        // when the whole line went down (the caret stood in its indentation), or when nothing
        // went down (the break was at the end: the line was not touched).
        std::string line((*FLines)[s.Y - 1]);
        const bool wholeLineMoved = line.empty() && LeadingBlankCount(t) >= s.X - 1;
        if (!t.empty() && !wholeLineMoved && static_cast<int>(line.size()) < s.X - 1)
            line.append(static_cast<size_t>(s.X - 1) - line.size(), ' ');
        if (e.Y < FLines->Count())
            FLines->Delete(e.Y);
        SetCaretXY(s);
        FLines->Put(s.Y - 1, line + t);
        MarksLinesDeleted(s.Y, 1);
    }
}

void TCustomCodeEdit::UndoIndent(const TCodeEditUndoItem& Item)
{
    const TPoint s = Item.StartPoint;
    const TPoint e = Item.EndPoint;
    // Takes off the blanks the indent put in front of each line and nothing else (removing them
    // as a column block would also right-trim lines that hold only blanks).
    const int last = std::min(e.X == 1 ? e.Y - 1 : e.Y, FLines->Count());
    std::string removed;
    for (int y = s.Y; y <= last; ++y) {
        const std::string line((*FLines)[y - 1]);
        size_t n = 0;
        while (n < static_cast<size_t>(std::max(0, FTabWidth)) && n < line.size() && line[n] == ' ')
            ++n;
        removed += line.substr(0, n);
        if (y < last)
            removed += "\r\n";
        if (n > 0)
            FLines->Put(y - 1, line.substr(n));
    }
    FRedoList->AddChange(urIndent, s, e, removed, Item.SelectionMode);
    SetCaretAndSelection(e, s, e);
}

void TCustomCodeEdit::UndoUnindent(const TCodeEditUndoItem& Item)
{
    const TPoint s = Item.StartPoint;
    const TPoint e = Item.EndPoint;
    FRedoList->AddChange(urUnindent, s, e, Item.Text, Item.SelectionMode);
    InsertColumnBlock({1, s.Y}, {1, e.Y}, Item.Text);
    SetCaretAndSelection(s, s, e);
}

void TCustomCodeEdit::Redo()
{
    const TReplayScope replay(FUndoReplayDepth);
    for (;;) {
        if (!FRedoList->HasItems())
            return;
        const TUndoReason reason = FRedoList->PeekItem()->Reason;
        RedoItem();
        // A deletion redone is followed by the insertion that replaced it.
        const TCodeEditUndoItem* next = FRedoList->PeekItem();
        if (reason == urSelectionDelete && next)
            continue;
        if (reason == urDragDropDelete && next && next->Reason == urDragDropInsert)
            continue;
        return;
    }
}

void TCustomCodeEdit::RedoItem()
{
    std::unique_ptr<TCodeEditUndoItem> item = FRedoList->PopItem();
    TUndoFrame frame(*this, item->SelectionMode);
    switch (item->Reason) {
    case urInsert:
    case urPaste:
    case urDragDropInsert:
        RedoInsertion(*item);
        break;
    case urDeleteRange:
    case urDelete:
    case urSelectionDelete:
    case urDragDropDelete:
        RedoDeletion(*item);
        break;
    case urLineBreak:
        RedoLineBreak(*item);
        break;
    case urIndent:
        RedoIndent(*item);
        break;
    case urUnindent:
        RedoUnindent(*item);
        break;
    }
}

void TCustomCodeEdit::RedoInsertion(const TCodeEditUndoItem& Item)
{
    const TPoint s = Item.StartPoint;
    const TPoint e = Item.EndPoint;
    const std::string& t = Item.Text;
    const TSelectionMode mode = Item.SelectionMode;
    std::string overwritten;
    const int linesBefore = FLines->Count();
    if (Item.ReplacedLength > 0) {
        // Typed over text: type over it again.
        RestoreTrimmedBlanks(*FLines, s);
        SetCaretAndSelection(s, s, {s.X + Item.ReplacedLength, s.Y});
        overwritten = SelText();
        ReplaceSelectionText(mode, t);
    } else {
        // The text goes in exactly at S, also where S lies past the end of a line.
        TPastEolSwitch pastEol(*this);
        SetCaretAndSelection(s, s, s);
        ReplaceSelectionText(mode, t);
    }
    const int added = FLines->Count() - linesBefore;
    FUndoList->AddChange(Item.Reason, s, e, overwritten, mode);
    // A locked list, or one that keeps no items, has no item of this insertion.
    TCodeEditUndoItem* undoItem = FUndoList->Locked() ? nullptr : FUndoList->PeekItem();
    if (mode == smColumn && added > 0 && undoItem)
        undoItem->AddedLines = added;
}

void TCustomCodeEdit::RedoDeletion(const TCodeEditUndoItem& Item)
{
    const TPoint s = Item.StartPoint;
    const TPoint e = Item.EndPoint;
    const TSelectionMode mode = Item.SelectionMode;
    const int count = FLines->Count();
    if (IsWholeLineDeletion(Item, count)) {
        // A whole line with its line break goes as a line: the line after it moves up as it is.
        // The last line has no line after it, so it goes itself (the only line is emptied) and
        // the line before it stays as it is.
        const std::string line((*FLines)[s.Y - 1]);
        FUndoList->AddChange(urDeleteRange, s, e, line + "\r\n", mode);
        SetCaretAndSelection(s, s, s);
        if (count > 1) {
            FLines->Delete(s.Y - 1);
            MarksLinesDeleted(s.Y - 1, 1);
        } else {
            FLines->Put(0, "");
        }
        SetCaretXY(s);
        return;
    }
    if (mode == smNormal && s != e)
        RestoreTrimmedBlanks(*FLines, MinPoint(s, e));
    SetCaretAndSelection(s, s, e);
    FUndoList->AddChange(Item.Reason, s, e, SelText(), mode);
    ReplaceSelectionText(mode, Item.Text);
    SetCaretXY(s);
}

void TCustomCodeEdit::RedoLineBreak(const TCodeEditUndoItem& Item)
{
    const TPoint s = Item.StartPoint;
    const std::string& t = Item.Text;
    // At the point where the break was made, with nothing selected (a selection left by the step
    // redone before would otherwise be deleted by the line break).
    SetCaretAndSelection(s, s, s);
    CommandProcessor(ecLineBreak, '\0', nullptr);
    // A blank line made at the end of a line comes back with the blanks it had.
    if (s.Y >= 1 && s.Y < FLines->Count()) {
        const std::string_view made = (*FLines)[s.Y];
        if (made != t && TrimRight(made).empty() && TrimRight(t).empty())
            FLines->Put(s.Y, t);
    }
}

void TCustomCodeEdit::RedoIndent(const TCodeEditUndoItem& Item)
{
    const TPoint s = Item.StartPoint;
    const TPoint e = Item.EndPoint;
    const int last = e.X == 1 ? e.Y - 1 : e.Y;
    InsertColumnBlock({1, s.Y}, {1, last}, Item.Text);
    FUndoList->AddChange(urIndent, s, e, Item.Text, Item.SelectionMode);
    const TPoint end = e.X == 1 ? TPoint{1, e.Y} : TPoint{e.X + FTabWidth, e.Y};
    SetCaretAndSelection({1, e.Y + 1}, {s.X + FTabWidth, s.Y}, end);
}

void TCustomCodeEdit::RedoUnindent(const TCodeEditUndoItem& Item)
{
    const TPoint s = Item.StartPoint;
    const TPoint e = Item.EndPoint;
    FUndoList->AddChange(urUnindent, s, e, Item.Text, smColumn);
    const std::vector<std::string> rows = Rows(Item.Text);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int y = s.Y + static_cast<int>(i);
        if (y > FLines->Count())
            break;
        const std::string_view line = (*FLines)[y - 1];
        FLines->Put(y - 1, line.substr(std::min(line.size(), rows[i].size())));
    }
    const int n = static_cast<int>(rows.back().size());
    SetCaretAndSelection({s.X - FTabWidth, s.Y}, {s.X - FTabWidth, s.Y}, {e.X - n, e.Y});
}
