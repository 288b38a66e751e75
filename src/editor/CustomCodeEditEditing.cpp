// The commands that change the text. Each records exactly the undo items that let undo and redo
// restore and repeat it; all run inside ExecuteCommand, that is with painting locked.
#include <algorithm>
#include <vector>

#include "CustomCodeEdit.h"
#include "highlighterbase/TextUtils.h"
#include "platform/CodePage.h"
#include "platform/SysUtils.h"

namespace {

// Switches an option on for the duration of an operation, and back off afterwards, also when the
// operation fails. Only the bit changes: the options setter would pull a caret that typing left
// past the end of the line back to the end, and so lose a blank typed there (a trailing blank is
// stored only once text follows it, until then the caret alone keeps it).
class TOptionSwitch {
public:
    TOptionSwitch(TCodeEditorOptions& options, TCodeEditorOptions option)
        : FOptions(options), FOption(option), FWasOff(!(options & option))
    {
        FOptions |= option;
    }
    ~TOptionSwitch()
    {
        if (FWasOff)
            FOptions &= static_cast<TCodeEditorOptions>(~FOption);
    }
    TOptionSwitch(const TOptionSwitch&) = delete;
    TOptionSwitch& operator=(const TOptionSwitch&) = delete;

private:
    TCodeEditorOptions& FOptions;
    TCodeEditorOptions FOption;
    bool FWasOff;
};

// Records typed text, inserted from Start (with the blanks that padded the line up to the caret)
// to End, which turned the line Original into NewLine, stored right-trimmed as Stored; text of the
// old line follows the typed text when OldTextAfter. When the
// trimming took characters that were there before (the blanks the line ended with), the item
// covers the line from the insertion to its end, so that undo gives those characters back and
// redo takes them away again.
void RecordTyping(TCodeEditUndoList& list, const TPoint& start, const TPoint& end, const std::string& original,
                  std::string_view newLine, std::string_view stored, const std::string& overwritten,
                  bool oldTextAfter)
{
    // Old text stands before the typed text up to Start, and after it when OldTextAfter.
    const bool trimmedOldText = static_cast<int>(stored.size()) < start.X - 1 ||
                                (oldTextAfter && stored.size() < newLine.size());
    if (!trimmedOldText) {
        list.AddChange(urInsert, start, end, overwritten, smNormal);
        return;
    }
    const int from = std::min(start.X - 1, static_cast<int>(stored.size()));
    const std::string replaced =
        static_cast<size_t>(from) < original.size() ? original.substr(static_cast<size_t>(from)) : std::string();
    list.AddChange(urInsert, {from + 1, start.Y}, {static_cast<int>(stored.size()) + 1, start.Y}, replaced, smNormal);
}

// Records a change inside one line, from the 0-based column ChangeStart on, that turned Original
// into Changed, stored right-trimmed as Stored. When the trimming took nothing, the caller's own
// item describes the change and false comes back. Otherwise the trimming took text that was there
// before (blanks the line ended with), and the change is recorded as the line's tail replaced:
// undo puts the old tail back, redo the new one.
bool RecordTrimmedLine(TCodeEditUndoList& list, int y, int changeStart, const std::string& original,
                       const std::string& changed, const std::string& stored)
{
    if (stored.size() == changed.size())
        return false;
    const size_t from = std::min(static_cast<size_t>(std::max(0, changeStart)), stored.size());
    const std::string oldTail = from < original.size() ? original.substr(from) : std::string();
    const int start = static_cast<int>(from) + 1;
    list.AddChange(urInsert, {start, y}, {start + static_cast<int>(stored.size() - from), y}, oldTail, smNormal);
    return true;
}

// The same for line Y + 1 joined onto line Y as Above + blanks + Below and stored right-trimmed:
// when the trimming took text that was there before, the join is recorded as the old text, from
// where the stored line starts to differ, replaced by the new one (a pair undone and redone as one
// step).
bool RecordTrimmedJoin(TCodeEditUndoList& list, int y, const std::string& above, const std::string& below,
                       const std::string& joined, const std::string& stored)
{
    if (stored.size() == joined.size())
        return false;
    const size_t from = std::min(above.size(), stored.size());
    const TPoint start{static_cast<int>(from) + 1, y};
    list.AddChange(urSelectionDelete, start, {static_cast<int>(below.size()) + 1, y + 1},
                   above.substr(from) + "\r\n" + below, smNormal);
    list.AddChange(urInsert, start, {start.X + static_cast<int>(stored.size() - from), y}, "", smNormal);
    return true;
}

// Line padded with blanks to at least Length characters, with room for one more (a line may be
// megabytes long: a typed character goes in without copying it again).
std::string PaddedTo(std::string_view line, int length)
{
    std::string padded;
    padded.reserve(std::max(line.size(), static_cast<size_t>(std::max(length, 0))) + 1);
    padded.assign(line);
    if (static_cast<int>(padded.size()) < length)
        padded.append(static_cast<size_t>(length) - padded.size(), ' ');
    return padded;
}

// Line without the blanks and control characters it ends with, where it stands.
std::string_view TrimmedRight(std::string_view line)
{
    size_t n = line.size();
    while (n > 0 && IsBlankOrControl(line[n - 1]))
        --n;
    return line.substr(0, n);
}

}  // namespace

void TCustomCodeEdit::TypeOverSelection(TUndoReason DeleteReason, const std::string& Text)
{
    RecordSelectionDeletion(DeleteReason);
    // The insertion starts where removing the selection leaves the caret: the block begin,
    // column 1 of its line in line mode, the left column of the block's end line in column mode.
    const TPoint start = InsertionPoint();
    ReplaceSelection(Text);
    FUndoList->AddChange(urInsert, start, CaretXY(), "", smNormal);
}

void TCustomCodeEdit::ScrollAfterTyping()
{
    // At least one column, so a window narrower than two cells never scrolls the wrong way.
    if (CaretX() >= LeftChar() + FVisibleColumns)
        SetLeftChar(LeftChar() + std::max(1, std::min(25, FVisibleColumns - 1)));
}

void TCustomCodeEdit::DoChar(char AChar)
{
    const unsigned char c = static_cast<unsigned char>(AChar);
    if (c < 32 || c == 127)
        return;
    if (SelAvail()) {
        TypeOverSelection(urSelectionDelete, std::string(1, AChar));
    } else if (!TypeInLine(AChar)) {
        const TPoint before = CaretXY();
        // Typed past the end of the line, the blanks that pad it up to the caret are inserted too.
        const TPoint start = InsertionPoint();
        std::string line = PaddedTo(FCaretY < FLines->Count() ? (*FLines)[FCaretY] : std::string_view(), before.X);
        // The caret moves inside the update, so that its end collapses the selection at the new
        // caret, as after every change of the lines.
        TStringsUpdate update(*FLines);
        TOptionSwitch pastEol(FOptions, eoScrollPastEol);
        if (FInsertMode) {
            const std::string original = LineText();
            line.insert(static_cast<size_t>(before.X - 1), 1, AChar);
            const std::string_view stored = TrimmedRight(line);
            SetLineText(stored);
            SetCaretX(before.X + 1);
            RecordTyping(*FUndoList, start, CaretXY(), original, line, stored, "",
                         original.size() > static_cast<size_t>(before.X - 1));
        } else {
            const int n = IsDBCSLeadByte(static_cast<unsigned char>(line[static_cast<size_t>(before.X - 1)])) ? 2 : 1;
            // Past the end of the line nothing is typed over: the padding blanks were never text.
            const std::string original = LineText();
            const std::string overwritten =
                static_cast<size_t>(before.X - 1) < original.size()
                    ? original.substr(static_cast<size_t>(before.X - 1), static_cast<size_t>(n))
                    : std::string();
            line[static_cast<size_t>(before.X - 1)] = AChar;
            if (n == 2 && static_cast<size_t>(before.X) < line.size())
                line[static_cast<size_t>(before.X)] = ' ';
            const std::string_view stored = TrimmedRight(line);
            SetLineText(stored);
            SetCaretX(before.X + 1);
            RecordTyping(*FUndoList, start, {before.X + n, before.Y}, original, line, stored, overwritten,
                         original.size() > static_cast<size_t>(before.X - 1 + n));
        }
    }
    ScrollAfterTyping();
}

bool TCustomCodeEdit::TypeInLine(char AChar)
{
    // A character that stays where it is typed: no trimming at the line's end takes it, or text
    // the line had, away again (a line that ends in blanks keeps the general path).
    const TPoint before = CaretXY();
    if (IsBlankOrControl(AChar) || FCaretY >= FLines->Count())
        return false;
    const std::string_view line = (*FLines)[FCaretY];
    const size_t at = static_cast<size_t>(before.X - 1);
    const size_t replaced = FInsertMode || at >= line.size() ? 0 : 1;
    if (at + replaced < line.size() && IsBlankOrControl(line.back()))
        return false;
    if (replaced > 0 && IsDBCSLeadByte(static_cast<unsigned char>(line[at])))
        return false;
    const TPoint start = InsertionPoint();
    const std::string overwritten(line.substr(std::min(at, line.size()), replaced));
    // Past the end of the line, the blanks up to the caret go in with the character.
    std::string text(at > line.size() ? at - line.size() : 0, ' ');
    text += AChar;
    const int pos = static_cast<int>(std::min(at, line.size()));
    // The caret moves inside the update, so that its end collapses the selection at the new
    // caret, as after every change of the lines.
    TStringsUpdate update(*FLines);
    TOptionSwitch pastEol(FOptions, eoScrollPastEol);
    FLines->ReplaceInLine(FCaretY, pos, static_cast<int>(replaced), text);
    SetCaretX(before.X + 1);
    FUndoList->AddChange(urInsert, start, CaretXY(), overwritten, smNormal);
    return true;
}

void TCustomCodeEdit::DoImeStr(const char* Str)
{
    std::string s = Str;
    if (s.empty())
        return;
    if (SelAvail()) {
        TypeOverSelection(urDelete, s);
    } else {
        const TPoint before = CaretXY();
        const TPoint start = InsertionPoint();
        std::string line = PaddedTo(LineText(), before.X);
        TStringsUpdate update(*FLines);
        TOptionSwitch pastEol(FOptions, eoScrollPastEol);
        const int length = static_cast<int>(s.size());
        std::string overwritten;
        size_t erased = 0;
        if (!FInsertMode) {
            const size_t at = static_cast<size_t>(before.X - 1);
            overwritten = line.substr(at, s.size());
            erased = s.size();
            line.erase(at, s.size());
            // Padding blanks past the end of the line were never text: they are not recorded.
            const size_t existing = LineText().size();
            if (at + overwritten.size() > existing)
                overwritten.resize(existing > at ? existing - at : 0);
            // A double-byte character cut in half keeps its first byte with the new text.
            if (at < line.size() && !overwritten.empty() &&
                IsDBCSLeadByte(static_cast<unsigned char>(overwritten.back()))) {
                s += overwritten.back();
                overwritten.pop_back();
            }
        }
        const std::string original = LineText();
        line.insert(static_cast<size_t>(before.X - 1), s);
        const std::string stored = TrimRight(line);
        SetLineText(stored);
        SetCaretX(before.X + length);
        RecordTyping(*FUndoList, start, CaretXY(), original, line, stored, overwritten,
                     original.size() > static_cast<size_t>(before.X - 1) + erased);
    }
    ScrollAfterTyping();
}

void TCustomCodeEdit::DeleteLastChar()
{
    if (SelAvail()) {
        RecordSelectionDeletion(urDelete);
        ReplaceSelection("");
        return;
    }
    // The caret moves inside the update, so that its end collapses the selection at the new caret.
    TStringsUpdate update(*FLines);
    const TPoint before = CaretXY();
    const std::string line = LineText();
    const int len = static_cast<int>(line.size());
    if (before.X > len + 1) {
        FUndoList->AddChange(urDelete, before, before, "", smNormal);
        SetCaretX(before.X - 1);
        return;
    }
    if (before.X == 1) {
        if (before.Y <= 1)
            return;
        const std::string above((*FLines)[before.Y - 2]);
        FLines->Delete(before.Y - 1);
        MarksLinesDeleted(before.Y - 1, 1);
        const std::string stored = TrimRight(above + line);
        FLines->Put(before.Y - 2, stored);
        SetCaretXY({static_cast<int>(above.size()) + 1, before.Y - 1});
        if (!RecordTrimmedJoin(*FUndoList, before.Y - 1, above, line, above + line, stored))
            FUndoList->AddChange(urDelete, CaretXY(), before, "\r\n", smNormal);
        return;
    }
    const unsigned char previous = static_cast<unsigned char>(line[static_cast<size_t>(before.X - 2)]);
    const int n1 = LeadingBlankCount(line);
    if (previous <= 32 && before.X - 1 == n1) {
        // Right after the indentation: back to the indentation of the nearest line above that is
        // indented less.
        int n2 = 0;
        for (int i = before.Y - 2; i >= 0; --i) {
            const int n = LeadingBlankCount((*FLines)[i]);
            if (n < n1) {
                n2 = n;
                break;
            }
        }
        const int removed = n1 - n2;
        const std::string blanks = line.substr(0, static_cast<size_t>(removed));
        const std::string changed = line.substr(static_cast<size_t>(removed));
        const std::string stored = TrimRight(changed);
        FLines->Put(before.Y - 1, stored);
        SetCaretX(before.X - removed);
        if (!RecordTrimmedLine(*FUndoList, before.Y, 0, line, changed, stored))
            FUndoList->AddChange(urDelete, CaretXY(), before, blanks, smNormal);
        return;
    }
    const int n = (before.X > 2 && IsDBCSLeadByte(static_cast<unsigned char>(line[static_cast<size_t>(before.X - 3)]))) ? 2 : 1;
    const std::string removed = line.substr(static_cast<size_t>(before.X - 1 - n), static_cast<size_t>(n));
    std::string changed = line;
    changed.erase(static_cast<size_t>(before.X - 1 - n), static_cast<size_t>(n));
    SetCaretX(before.X - n);
    const std::string stored = TrimRight(changed);
    FLines->Put(before.Y - 1, stored);
    if (!RecordTrimmedLine(*FUndoList, before.Y, before.X - 1 - n, line, changed, stored))
        FUndoList->AddChange(urDelete, CaretXY(), before, removed, smNormal);
}

void TCustomCodeEdit::DeleteChar()
{
    if (SelAvail()) {
        RecordSelectionDeletion(urDeleteRange);
        ReplaceSelection("");
        return;
    }
    const TPoint caret = CaretXY();
    if (FLines->Count() == 0)
        return;
    const std::string line = LineText();
    const int len = static_cast<int>(line.size());
    if (caret.X <= len) {
        const int n = IsDBCSLeadByte(static_cast<unsigned char>(line[static_cast<size_t>(caret.X - 1)])) ? 2 : 1;
        const std::string removed = line.substr(static_cast<size_t>(caret.X - 1), static_cast<size_t>(n));
        std::string changed = line;
        changed.erase(static_cast<size_t>(caret.X - 1), removed.size());
        const std::string stored = TrimRight(changed);
        FLines->Put(caret.Y - 1, stored);
        if (!RecordTrimmedLine(*FUndoList, caret.Y, caret.X - 1, line, changed, stored))
            FUndoList->AddChange(urDeleteRange, caret, {caret.X + static_cast<int>(removed.size()), caret.Y}, removed,
                                 smNormal);
    } else if (caret.Y < FLines->Count()) {
        std::string joined = line;
        joined.append(static_cast<size_t>(caret.X - 1 - len), ' ');
        const std::string below((*FLines)[caret.Y]);
        joined += below;
        const std::string stored = TrimRight(joined);
        FLines->Put(caret.Y - 1, stored);
        if (RecordTrimmedJoin(*FUndoList, caret.Y, line, below, joined, stored)) {
            // recorded with what the trimming took
        } else if (caret.X > len + 1 && !below.empty()) {
            // Past the end the next line comes up at the caret: the line break is replaced by the
            // blanks up to the caret, and both go back and forth as one step (the pair of a
            // selection deletion and the insertion that replaced it).
            const TPoint end{len + 1, caret.Y};
            FUndoList->AddChange(urSelectionDelete, end, {1, caret.Y + 1}, "\r\n", smNormal);
            FUndoList->AddChange(urInsert, end, caret, "", smNormal);
        } else {
            FUndoList->AddChange(urDeleteRange, caret, {1, caret.Y + 1}, "\r\n", smNormal);
        }
        FLines->Delete(caret.Y);
        MarksLinesDeleted(caret.Y, 1);
    }
    SetCaretXY(caret);
}

void TCustomCodeEdit::DeleteWordOrPart(TCodeEditorCommand Command)
{
    const TPoint caret = CaretXY();
    TPoint from, to;
    TUndoReason reason = urDeleteRange;
    switch (Command) {
    case ecDeleteWord:
        from = caret;
        to = NextWordPos();
        if (to == caret)
            return;
        // From past the end of the line, the removed text begins at the end: nothing pads the
        // line there, and undo puts the text back where it was taken from.
        from.X = std::min(from.X, static_cast<int>(LineText().size()) + 1);
        break;
    case ecDeleteLastWord:
        from = PrevWordPos();
        to = caret;
        if (from == caret)
            return;
        break;
    case ecDeleteBOL:
        from = {1, caret.Y};
        to = caret;
        reason = urDelete;
        break;
    case ecDeleteEOL:
    default:
        from = caret;
        to = {static_cast<int>(LineText().size()) + 1, caret.Y};
        break;
    }
    const TSelectionMode mode = FSelectionMode;
    FSelectionMode = smNormal;
    try {
        SetBlockBegin(from);
        SetBlockEnd(to);
        const std::string removed = SelText();
        TPoint end = to;
        if (Command == ecDeleteEOL)
            end = {caret.X + static_cast<int>(removed.size()), caret.Y};
        FUndoList->AddChange(reason, from, end, removed, smNormal);
        ReplaceSelection("");
    } catch (...) {
        FSelectionMode = mode;
        throw;
    }
    FSelectionMode = mode;
    SetCaretXY(Command == ecDeleteBOL ? TPoint{1, caret.Y} : (Command == ecDeleteLastWord ? from : caret));
}

void TCustomCodeEdit::DeleteLine()
{
    const int count = FLines->Count();
    if (count == 0 || (count == 1 && (*FLines)[0].empty()))
        return;
    SetBlockBegin(CaretXY());
    TStringsUpdate update(*FLines);
    const int y = CaretY();
    const std::string line((*FLines)[y - 1]);
    if (count == 1) {
        FUndoList->AddChange(urDeleteRange, {1, y}, {static_cast<int>(line.size()) + 1, y}, line, smNormal);
        FLines->Put(0, "");
    } else {
        FUndoList->AddChange(urDeleteRange, {1, y}, {1, y + 1}, line + "\r\n", smNormal);
        FLines->Delete(y - 1);
    }
    MarksLinesDeleted(y - 1, 1);
    SetCaretXY({1, y});
}

void TCustomCodeEdit::InsertLineBreak(bool MoveCaret)
{
    if (SelAvail()) {
        RecordSelectionDeletion(urDelete);
        ReplaceSelection("");
    }
    // The caret moves inside the update, so that its end collapses the selection at the new caret.
    TStringsUpdate update(*FLines);
    const TPoint caret = CaretXY();
    const std::string line = LineText();
    const int len = static_cast<int>(line.size());
    const int x = caret.X;
    const bool noLines = FLines->Count() == 0;
    TPoint newCaret = caret;
    // The line whose marks move down: the caret line when its whole text moves down, else the
    // line after it. Marks stay with their text whether or not the caret follows the break.
    int marksFrom = caret.Y + 1;
    if (len > 0 && x <= len) {
        const int n1 = LeadingBlankCount(line);
        if (x == 1 || x - 1 <= n1) {
            marksFrom = caret.Y;
            FLines->Put(caret.Y - 1, "");
            FLines->Insert(caret.Y, line);
            FUndoList->AddChange(urLineBreak, caret, caret, line, smNormal);
            if (MoveCaret)
                newCaret = {x, caret.Y + 1};
        } else {
            const std::string rest = line.substr(static_cast<size_t>(x - 1));
            FLines->Put(caret.Y - 1, TrimRight(line.substr(0, static_cast<size_t>(x - 1))));
            FLines->Insert(caret.Y, std::string(static_cast<size_t>(n1), ' ') + rest);
            FUndoList->AddChange(urLineBreak, caret, caret, rest, smNormal);
            if (MoveCaret)
                newCaret = {n1 + 1, caret.Y + 1};
        }
    } else if (len > 0) {
        const int n2 = LeadingBlankCount(line);
        FUndoList->AddChange(urLineBreak, caret, caret, "", smNormal);
        if (MoveCaret) {
            const bool indent = (FOptions & eoAutoIndent) && !(FOptions & eoScrollPastEol);
            FLines->Insert(caret.Y, indent ? std::string(static_cast<size_t>(n2), ' ') : std::string());
            newCaret = {n2 + 1, caret.Y + 1};
        } else {
            FLines->Insert(caret.Y, "");
        }
    } else {
        int n2 = 0;
        for (int i = caret.Y - 1; i >= 0; --i) {
            const std::string_view above = (*FLines)[i];
            if (!above.empty()) {
                n2 = LeadingBlankCount(above);
                break;
            }
        }
        FUndoList->AddChange(urLineBreak, caret, caret, "", smNormal);
        FLines->Insert(std::min(caret.Y - 1, FLines->Count()), "");
        if (noLines)
            FLines->Add("");
        if (MoveCaret)
            newCaret = {n2 + 1, caret.Y + 1};
    }
    SetCaretXY(newCaret);
    MarksLinesInserted(marksFrom, 1);
}

void TCustomCodeEdit::InsertTab()
{
    const TPoint caret = CaretXY();
    const int x = caret.X;
    int width = 0;
    if ((FOptions & eoSmartTabs) && caret.Y > 1) {
        for (int i = caret.Y - 2; i >= 0; --i) {
            const std::string_view above = (*FLines)[i];
            if (static_cast<int>(above.size()) < x)
                continue;
            int p = x - 1;
            while (p < static_cast<int>(above.size()) && above[static_cast<size_t>(p)] != ' ')
                ++p;
            while (p < static_cast<int>(above.size()) && above[static_cast<size_t>(p)] == ' ')
                ++p;
            width = p - (x - 1);
            break;
        }
    }
    if (width == 0) {
        // A tab width of 0 still advances to the next column.
        const int tabWidth = std::max(1, FTabWidth);
        width = tabWidth - (x - 1) % tabWidth;
    }
    if (SelAvail()) {
        RecordSelectionDeletion(urDelete);
        ReplaceSelection("");
    }
    // The item spans the blanks from where they start, as normal text: an item anchored at the
    // selection's other end, or replayed in line mode, would take back text the tab never inserted.
    const TPoint start = CaretXY();
    const std::string original = LineText();
    ReplaceSelection(std::string(static_cast<size_t>(width), ' '));
    const std::string line = LineText();
    const std::string trimmed = TrimRight(line);
    if (trimmed.size() != line.size())
        SetLineText(trimmed);
    EnsureCaretVisible();
    const bool trimmedOldText = trimmed.size() < line.size() &&
                                (static_cast<size_t>(CaretX() - 1) < line.size() ||
                                 static_cast<int>(trimmed.size()) < start.X - 1);
    if (trimmedOldText) {
        // The trimming took blanks the line already ended with: they are the change to undo.
        RecordTyping(*FUndoList, start, CaretXY(), original, line, trimmed, "",
                     original.size() > static_cast<size_t>(start.X - 1));
        return;
    }
    if (static_cast<int>(LineText().size()) < start.X)
        return;  // the blanks were trimmed away at the end of the line: nothing to undo
    FUndoList->AddChange(urInsert, start, CaretXY(), "", smNormal);
}

void TCustomCodeEdit::BlockIndent()
{
    if (!SelAvail())
        return;
    const TPoint caret = CaretXY();
    const TPoint bb = BlockBegin();
    const TPoint be = BlockEnd();
    const TSelectionMode mode = FSelectionMode;
    const int last = be.X == 1 ? be.Y - 1 : be.Y;
    const int tabWidth = FTabWidth;
    std::string text;
    for (int y = bb.Y; y <= last; ++y) {
        text += std::string(static_cast<size_t>(tabWidth), ' ');
        if (y < last)
            text += "\r\n";
    }
    InsertColumnBlock({1, bb.Y}, {1, last}, text);
    FUndoList->AddChange(urIndent, bb, be, "", smColumn);
    SetSelectionMode(mode);
    const TPoint newEnd = be.X == 1 ? TPoint{1, be.Y} : TPoint{be.X + tabWidth, be.Y};
    SetCaretAndSelection(caret, {bb.X + tabWidth, bb.Y}, newEnd);
}

void TCustomCodeEdit::BlockUnindent()
{
    if (!SelAvail())
        return;
    const TPoint caret = CaretXY();
    const TPoint bb = BlockBegin();
    const TPoint be = BlockEnd();
    const TSelectionMode mode = FSelectionMode;
    const int last = be.X == 1 ? be.Y - 1 : be.Y;
    std::string removed;
    int first = -1, lastRemoved = 0;
    bool any = false;
    std::vector<int> counts;
    for (int y = bb.Y; y <= last; ++y) {
        const std::string_view line = (*FLines)[y - 1];
        int n = 0;
        while (n < FTabWidth && n < static_cast<int>(line.size()) && line[static_cast<size_t>(n)] == ' ')
            ++n;
        counts.push_back(n);
        removed += std::string(static_cast<size_t>(n), ' ');
        if (y < last)
            removed += "\r\n";
        if (n > 0) {
            any = true;
            if (first < 0)
                first = n;
            lastRemoved = n;
        }
    }
    if (!any)
        return;
    for (int y = bb.Y; y <= last; ++y) {
        const int n = counts[static_cast<size_t>(y - bb.Y)];
        if (n > 0)
            FLines->Put(y - 1, (*FLines)[y - 1].substr(static_cast<size_t>(n)));
    }
    FUndoList->AddChange(urUnindent, bb, be, removed, smColumn);
    SetSelectionMode(mode);
    SetCaretAndSelection(caret, {bb.X - first, bb.Y}, {be.X - lastRemoved, be.Y});
}
