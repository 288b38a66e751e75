// Undo and redo: an item is reversed by its reason and moves, rewritten, to the other list.
// Compound changes (typing over a selection, moving it by drag and drop) are two items replayed
// as one step.
#include <algorithm>
#include <memory>

#include "CustomCodeEdit.h"
#include "TextUtils.h"
#include "platform/SysUtils.h"

namespace {

// Restores the selection mode and drops the paint lock of one undo or redo step, also on failure.
class TUndoFrame {
public:
    TUndoFrame(TCustomCodeEdit& edit, TSelectionMode itemMode) : FEdit(edit), FMode(edit.SelectionMode())
    {
        FEdit.IncPaintLock();
        FEdit.SetSelectionMode(itemMode);
    }
    ~TUndoFrame()
    {
        FEdit.SetSelectionMode(FMode);
        FEdit.DecPaintLock();
    }
    TUndoFrame(const TUndoFrame&) = delete;
    TUndoFrame& operator=(const TUndoFrame&) = delete;

private:
    TCustomCodeEdit& FEdit;
    TSelectionMode FMode;
};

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

}  // namespace

void TCustomCodeEdit::Undo()
{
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
    const TPoint s = item->StartPoint;
    const TPoint e = item->EndPoint;
    const std::string& t = item->Text;
    const TSelectionMode mode = item->SelectionMode;
    switch (item->Reason) {
    case urInsert:
    case urPaste:
    case urDragDropInsert: {
        SetCaretAndSelection(s, s, e);
        auto redo = std::make_unique<TCodeEditUndoItem>();
        redo->Reason = item->Reason;
        redo->SelectionMode = mode;
        redo->StartPoint = s;
        redo->EndPoint = e;
        redo->Text = SelText();
        redo->ReplacedLength = item->Reason == urInsert ? static_cast<int>(t.size()) : 0;
        FRedoList->PushItem(std::move(redo));
        ReplaceSelectionText(mode, t);
        SetCaretXY(s);
        break;
    }
    case urDeleteRange:
    case urDelete:
    case urSelectionDelete:
    case urDragDropDelete: {
        TPoint p = MinPoint(s, e);
        if (mode == smColumn)
            p = {std::min(s.X, e.X), std::min(s.Y, e.Y)};
        std::string text = t;
        if (item->Reason == urDeleteRange && FLines->Count() < p.Y) {
            // The deletion took the last line of the text with the line break before it. The line
            // comes back by putting the line break first at the end of the text, so that neither
            // an undo item of its own nor an extra empty line is left behind.
            const int count = FLines->Count();
            if (count > 0 && p.Y == count + 1 && p.X == 1 && text.size() >= 2 &&
                text.compare(text.size() - 2, 2, "\r\n") == 0) {
                text = "\r\n" + text.substr(0, text.size() - 2);
                p = {static_cast<int>((*FLines)[count - 1].size()) + 1, count};
            } else {
                while (FLines->Count() < p.Y)
                    FLines->Add("");
            }
        }
        SetCaretAndSelection(p, p, p);
        ReplaceSelectionText(mode, text);
        SetCaretAndSelection(e, s, e);
        FRedoList->AddChange(item->Reason, s, e, "", mode);
        EnsureCaretVisible();
        break;
    }
    case urLineBreak: {
        SetCaretXY(s);
        FRedoList->AddChange(urLineBreak, s, e, "", mode);
        if (s.Y >= 1 && s.Y <= FLines->Count()) {
            std::string line = (*FLines)[s.Y - 1];
            if (static_cast<int>(line.size()) < s.X - 1 && LeadingBlankCount(t) == 0)
                line.append(static_cast<size_t>(s.X - 1) - line.size(), ' ');
            if (e.Y < FLines->Count())
                FLines->Delete(e.Y);
            SetCaretXY(s);
            FLines->Put(s.Y - 1, TrimRight(line + t));
            MarksLinesDeleted(s.Y, 1);
        }
        break;
    }
    case urIndent: {
        const int last = e.X == 1 ? e.Y - 1 : e.Y;
        SetCaretAndSelection({1, s.Y}, {1, s.Y}, {FTabWidth + 1, last});
        FRedoList->AddChange(urIndent, s, e, SelText(), mode);
        ReplaceSelectionText(smColumn, "");
        SetCaretAndSelection(e, s, e);
        break;
    }
    case urUnindent: {
        FRedoList->AddChange(urUnindent, s, e, t, mode);
        InsertColumnBlock({1, s.Y}, {1, e.Y}, t);
        SetCaretAndSelection(s, s, e);
        break;
    }
    }
}

void TCustomCodeEdit::Redo()
{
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
    const TPoint s = item->StartPoint;
    const TPoint e = item->EndPoint;
    const std::string& t = item->Text;
    const TSelectionMode mode = item->SelectionMode;
    switch (item->Reason) {
    case urInsert:
    case urPaste:
    case urDragDropInsert: {
        std::string overwritten;
        if (item->ReplacedLength > 0) {
            // Typed over text: type over it again.
            SetCaretAndSelection(s, s, {s.X + item->ReplacedLength, s.Y});
            overwritten = SelText();
        } else {
            SetCaretAndSelection(s, s, s);
        }
        ReplaceSelectionText(mode, t);
        FUndoList->AddChange(item->Reason, s, e, overwritten, mode);
        break;
    }
    case urDeleteRange:
    case urDelete:
    case urSelectionDelete:
    case urDragDropDelete: {
        const int count = FLines->Count();
        if (item->Reason == urDeleteRange && s.X == 1 && e.X == 1 && s.Y == count && e.Y == count + 1) {
            // A whole last line with its line break: the line break before it goes instead.
            const std::string line = (*FLines)[count - 1];
            const TPoint from = count > 1 ? TPoint{static_cast<int>((*FLines)[count - 2].size()) + 1, count - 1}
                                          : TPoint{1, 1};
            SetCaretAndSelection(from, from, {static_cast<int>(line.size()) + 1, count});
            FUndoList->AddChange(urDeleteRange, s, e, line + "\r\n", mode);
            ReplaceSelectionText(mode, t);
            SetCaretXY(s);
            break;
        }
        SetCaretAndSelection(s, s, e);
        FUndoList->AddChange(item->Reason, s, e, SelText(), mode);
        ReplaceSelectionText(mode, t);
        SetCaretXY(s);
        break;
    }
    case urLineBreak:
        CommandProcessor(ecLineBreak, '\0', nullptr);
        break;
    case urIndent: {
        const int last = e.X == 1 ? e.Y - 1 : e.Y;
        InsertColumnBlock({1, s.Y}, {1, last}, t);
        FUndoList->AddChange(urIndent, s, e, t, mode);
        const TPoint end = e.X == 1 ? TPoint{1, e.Y} : TPoint{e.X + FTabWidth, e.Y};
        SetCaretAndSelection({1, e.Y + 1}, {s.X + FTabWidth, s.Y}, end);
        break;
    }
    case urUnindent: {
        FUndoList->AddChange(urUnindent, s, e, t, smColumn);
        const std::vector<std::string> rows = Rows(t);
        for (size_t i = 0; i < rows.size(); ++i) {
            const int y = s.Y + static_cast<int>(i);
            if (y > FLines->Count())
                break;
            const std::string& line = (*FLines)[y - 1];
            FLines->Put(y - 1, line.substr(std::min(line.size(), rows[i].size())));
        }
        const int n = static_cast<int>(rows.back().size());
        SetCaretAndSelection({s.X - FTabWidth, s.Y}, {s.X - FTabWidth, s.Y}, {e.X - n, e.Y});
        break;
    }
    }
}
