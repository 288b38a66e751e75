// The commands that change the text. Each records exactly the undo items that let undo and redo
// restore and repeat it; all run inside ExecuteCommand, that is with painting locked.
#include <algorithm>
#include <vector>

#include "CustomCodeEdit.h"
#include "TextUtils.h"
#include "platform/CodePage.h"
#include "platform/SysUtils.h"

namespace {

// Switches an option on for the duration of an operation, and back off afterwards, also when the
// operation fails.
class TOptionSwitch {
public:
    TOptionSwitch(TCustomCodeEdit& edit, TCodeEditorOptions option) : FEdit(edit), FOption(option)
    {
        FWasOff = !(edit.Options() & option);
        if (FWasOff)
            FEdit.SetOptions(edit.Options() | option);
    }
    ~TOptionSwitch()
    {
        if (FWasOff)
            FEdit.SetOptions(FEdit.Options() & static_cast<TCodeEditorOptions>(~FOption));
    }
    TOptionSwitch(const TOptionSwitch&) = delete;
    TOptionSwitch& operator=(const TOptionSwitch&) = delete;

private:
    TCustomCodeEdit& FEdit;
    TCodeEditorOptions FOption;
    bool FWasOff;
};

}  // namespace

void TCustomCodeEdit::DoChar(char AChar)
{
    const unsigned char c = static_cast<unsigned char>(AChar);
    if (c < 32 || c == 127)
        return;
    if (SelAvail()) {
        FUndoList->AddChange(urSelectionDelete, FBlockBegin, FBlockEnd, SelText(), FSelectionMode);
        TPoint start = BlockBegin();
        if (FSelectionMode == smLine)
            start.X = 1;
        ReplaceSelection(std::string(1, AChar));
        FUndoList->AddChange(urInsert, start, CaretXY(), "", smNormal);
    } else {
        const TPoint before = CaretXY();
        std::string line = LineText();
        if (static_cast<int>(line.size()) < before.X)
            line.append(static_cast<size_t>(before.X) - line.size(), ' ');
        TOptionSwitch pastEol(*this, eoScrollPastEol);
        if (FInsertMode) {
            line.insert(static_cast<size_t>(before.X - 1), 1, AChar);
            SetLineText(TrimRight(line));
            SetCaretX(before.X + 1);
            FUndoList->AddChange(urInsert, before, CaretXY(), "", smNormal);
        } else {
            const int n = IsDBCSLeadByte(static_cast<unsigned char>(line[static_cast<size_t>(before.X - 1)])) ? 2 : 1;
            const std::string overwritten = line.substr(static_cast<size_t>(before.X - 1), static_cast<size_t>(n));
            line[static_cast<size_t>(before.X - 1)] = AChar;
            if (n == 2 && static_cast<size_t>(before.X) < line.size())
                line[static_cast<size_t>(before.X)] = ' ';
            SetLineText(TrimRight(line));
            SetCaretX(before.X + 1);
            FUndoList->AddChange(urInsert, before, {before.X + n, before.Y}, overwritten, smNormal);
        }
    }
    if (CaretX() >= LeftChar() + FVisibleColumns)
        SetLeftChar(LeftChar() + std::min(25, FVisibleColumns - 1));
}

void TCustomCodeEdit::DoImeStr(const char* Str)
{
    std::string s = Str;
    if (s.empty())
        return;
    if (SelAvail()) {
        FUndoList->AddChange(urDelete, FBlockBegin, FBlockEnd, SelText(), FSelectionMode);
        const TPoint start = BlockBegin();
        ReplaceSelection(s);
        FUndoList->AddChange(urInsert, start, CaretXY(), "", smNormal);
    } else {
        const TPoint before = CaretXY();
        std::string line = LineText();
        if (static_cast<int>(line.size()) < before.X)
            line.append(static_cast<size_t>(before.X) - line.size(), ' ');
        TOptionSwitch pastEol(*this, eoScrollPastEol);
        const int length = static_cast<int>(s.size());
        std::string overwritten;
        if (!FInsertMode) {
            const size_t at = static_cast<size_t>(before.X - 1);
            overwritten = line.substr(at, s.size());
            line.erase(at, s.size());
            // A double-byte character cut in half keeps its first byte with the new text.
            if (at < line.size() && !overwritten.empty() &&
                IsDBCSLeadByte(static_cast<unsigned char>(overwritten.back()))) {
                s += overwritten.back();
                overwritten.pop_back();
            }
        }
        line.insert(static_cast<size_t>(before.X - 1), s);
        SetLineText(TrimRight(line));
        SetCaretX(before.X + length);
        FUndoList->AddChange(urInsert, before, CaretXY(), overwritten, smNormal);
    }
    if (CaretX() >= LeftChar() + FVisibleColumns)
        SetLeftChar(LeftChar() + std::min(25, FVisibleColumns - 1));
}

void TCustomCodeEdit::DeleteLastChar()
{
    if (SelAvail()) {
        FUndoList->AddChange(urDelete, FBlockBegin, FBlockEnd, SelText(), FSelectionMode);
        ReplaceSelection("");
        return;
    }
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
        const std::string above = (*FLines)[before.Y - 2];
        FLines->Delete(before.Y - 1);
        MarksLinesDeleted(before.Y - 1, 1);
        FLines->Put(before.Y - 2, TrimRight(above + line));
        SetCaretXY({static_cast<int>(above.size()) + 1, before.Y - 1});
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
        FLines->Put(before.Y - 1, TrimRight(line.substr(static_cast<size_t>(removed))));
        SetCaretX(before.X - removed);
        FUndoList->AddChange(urDelete, CaretXY(), before, blanks, smNormal);
        return;
    }
    const int n = (before.X > 2 && IsDBCSLeadByte(static_cast<unsigned char>(line[static_cast<size_t>(before.X - 3)]))) ? 2 : 1;
    const std::string removed = line.substr(static_cast<size_t>(before.X - 1 - n), static_cast<size_t>(n));
    std::string changed = line;
    changed.erase(static_cast<size_t>(before.X - 1 - n), static_cast<size_t>(n));
    SetCaretX(before.X - n);
    FLines->Put(before.Y - 1, TrimRight(changed));
    FUndoList->AddChange(urDelete, CaretXY(), before, removed, smNormal);
}

void TCustomCodeEdit::DeleteChar()
{
    if (SelAvail()) {
        FUndoList->AddChange(urDeleteRange, FBlockBegin, FBlockEnd, SelText(), FSelectionMode);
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
        FLines->Put(caret.Y - 1, TrimRight(changed));
        FUndoList->AddChange(urDeleteRange, caret, {caret.X + static_cast<int>(removed.size()), caret.Y}, removed,
                             smNormal);
    } else if (caret.Y < FLines->Count()) {
        std::string joined = line;
        joined.append(static_cast<size_t>(caret.X - 1 - len), ' ');
        joined += (*FLines)[caret.Y];
        FLines->Put(caret.Y - 1, TrimRight(joined));
        FUndoList->AddChange(urDeleteRange, caret, {1, caret.Y + 1}, "\r\n", smNormal);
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
    const int y = CaretY();
    const std::string line = (*FLines)[y - 1];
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
        FUndoList->AddChange(urDelete, FBlockBegin, FBlockEnd, SelText(), FSelectionMode);
        ReplaceSelection("");
    }
    const TPoint caret = CaretXY();
    const std::string line = LineText();
    const int len = static_cast<int>(line.size());
    const int x = caret.X;
    const bool noLines = FLines->Count() == 0;
    TPoint newCaret = caret;
    if (len > 0 && x <= len) {
        const int n1 = LeadingBlankCount(line);
        if (x == 1 || x - 1 <= n1) {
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
            const std::string& above = (*FLines)[i];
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
    MarksLinesInserted(CaretY(), 1);
}

void TCustomCodeEdit::InsertTab()
{
    const TPoint caret = CaretXY();
    const int x = caret.X;
    int width = 0;
    if ((FOptions & eoSmartTabs) && caret.Y > 1) {
        for (int i = caret.Y - 2; i >= 0; --i) {
            const std::string& above = (*FLines)[i];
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
        FUndoList->AddChange(urDelete, FBlockBegin, FBlockEnd, SelText(), FSelectionMode);
        ReplaceSelection("");
    }
    // The item spans the blanks from where they start, as normal text: an item anchored at the
    // selection's other end, or replayed in line mode, would take back text the tab never inserted.
    const TPoint start = CaretXY();
    ReplaceSelection(std::string(static_cast<size_t>(width), ' '));
    const std::string line = LineText();
    const std::string trimmed = TrimRight(line);
    if (trimmed.size() != line.size())
        SetLineText(trimmed);
    EnsureCaretVisible();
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
        const std::string& line = (*FLines)[y - 1];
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
