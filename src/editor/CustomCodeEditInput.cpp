// Window messages and user input: scroll bars, wheel, size, cursor shape, focus, dropped files,
// keys, the input method, the mouse (with automatic scrolling while it selects), dragging the
// selection and clicks on the gutter.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CustomCodeEdit.h"
#include "highlighterbase/TextUtils.h"
#include "platform/KeyCodes.h"
#include "platform/StringList.h"

namespace {

constexpr int kHintRightMargin = 4;
constexpr int kHintTop = 10;
constexpr int kAutoScrollPause = 100;  // milliseconds between steps near the window's edge

// A drag's own undo items go in while the lists are locked against the text changes it makes.
void PushUndoItem(TCodeEditUndoList& list, TUndoReason reason, const TPoint& start, const TPoint& end,
                  const std::string& text, TSelectionMode mode, int addedLines = 0)
{
    auto item = std::make_unique<TCodeEditUndoItem>();
    item->Reason = reason;
    item->SelectionMode = mode;
    item->StartPoint = start;
    item->EndPoint = end;
    item->Text = text;
    item->AddedLines = addedLines;
    list.PushItem(std::move(item));
}

int CountRows(const std::string& text)
{
    int rows = 1;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++rows;
    return rows;
}

}  // namespace

// ---- scroll bars and wheel -------------------------------------------------------------------

void TCustomCodeEdit::WMVScroll(int Request, int Pos)
{
    SetState(sfScrolling, true);
    // A window smaller than one line still pages by one line, never backwards.
    const int page = std::max(1, (FOptions & eoScrollByOneLess) ? FVisibleLines - 1 : FVisibleLines);
    switch (Request) {
    case SB_LINEUP:
        SetTopLine(TopLine() - 1);
        break;
    case SB_LINEDOWN:
        SetTopLine(TopLine() + 1);
        break;
    case SB_PAGEUP:
        SetTopLine(TopLine() - page);
        break;
    case SB_PAGEDOWN:
        SetTopLine(TopLine() + page);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The bar's range is the line numbers themselves, so the thumb's position is the line.
        SetTopLine(Pos);
        if ((FOptions & eoShowScrollHint) && HandleAllocated())
            FHost->ShowScrollHint("Top Line: " + std::to_string(TopLine()),
                                  {FHost->ClientSize().cx - kHintRightMargin, kHintTop});
        break;
    case SB_TOP:
        SetTopLine(1);
        break;
    case SB_BOTTOM:
        SetTopLine(FLines->Count());
        break;
    case SB_ENDSCROLL:
        SetState(sfScrolling, false);
        if ((FOptions & eoShowScrollHint) && HandleAllocated())
            FHost->ShowScrollHint("", {0, 0});
        break;
    default:
        break;
    }
    if (HandleAllocated())
        FHost->UpdateNow();
}

void TCustomCodeEdit::WMHScroll(int Request, int Pos)
{
    SetState(sfScrolling, true);
    const int page = std::max(1, (FOptions & eoScrollByOneLess) ? FVisibleColumns - 1 : FVisibleColumns);
    switch (Request) {
    case SB_LINELEFT:
        SetLeftChar(LeftChar() - 1);
        break;
    case SB_LINERIGHT:
        SetLeftChar(LeftChar() + 1);
        break;
    case SB_PAGELEFT:
        SetLeftChar(LeftChar() - page);
        break;
    case SB_PAGERIGHT:
        SetLeftChar(LeftChar() + page);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        SetLeftChar(Pos);
        break;
    case SB_LEFT:
        SetLeftChar(1);
        break;
    case SB_RIGHT:
        // The bar's range reaches past MaxLeftChar when a line is wider.
        SetLeftChar(ScrollColumnLimit());
        break;
    case SB_ENDSCROLL:
        SetState(sfScrolling, false);
        break;
    default:
        break;
    }
}

void TCustomCodeEdit::WMMouseWheel(int Delta, TShiftState Shift)
{
    int linesPerStep;
    if (Shift & ssCtrl) {
        linesPerStep = FVisibleLines;
        if (FOptions & eoHalfPageScroll)
            linesPerStep >>= 1;
    } else {
        linesPerStep = FWheelScrollLines;
    }
    FMouseWheelAccumulator += static_cast<int16_t>(Delta);
    const int steps = FMouseWheelAccumulator / 120;
    FMouseWheelAccumulator %= 120;
    if (linesPerStep == -1 || linesPerStep > FVisibleLines)
        linesPerStep = FVisibleLines;
    // However small the window, a notch scrolls by a line in the direction of the wheel.
    linesPerStep = std::max(1, linesPerStep);
    if (steps != 0)
        SetTopLine(TopLine() - linesPerStep * steps);
    if (HandleAllocated())
        FHost->UpdateNow();
}

// ---- size, cursor, focus, dropped files ------------------------------------------------------

void TCustomCodeEdit::WMSize()
{
    WindowMetricsChanged(false);
    SetLeftChar(LeftChar());
}

TCursor TCustomCodeEdit::WMSetCursor(int X, int Y)
{
    if (X < FPaintedGutterWidth)
        return FGutter->Cursor;
    const TPoint p{LeftChar() + (X - FPaintedGutterWidth - 2) / FCellWidth, TopLine() + Y / FLineHeight};
    // Over the selection the arrow says that a press drags it.
    if ((FOptions & eoDragDropEditing) && PositionInSelection(p))
        return TCursor::crArrow;
    return TCursor::crIBeam;
}

int TCustomCodeEdit::WMGetDlgCode(TShiftState Shift) const
{
    int code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (FWantTabs && !(Shift & ssCtrl))
        code |= DLGC_WANTTAB;
    return code;
}

void TCustomCodeEdit::WMSetFocus()
{
    CreateEditorCaret();
    if (FHideSelection && SelAvail())
        Invalidate();
}

void TCustomCodeEdit::WMKillFocus()
{
    HideEditorCaret();
    if (HandleAllocated())
        FHost->DestroyCaret();
    SetState(sfCaretVisible, false);
    if (FHideSelection && SelAvail())
        Invalidate();
}

void TCustomCodeEdit::WMDropFiles(int X, int Y, const std::vector<std::string>& FileNames)
{
    if (!OnDropFiles)
        return;
    TStringList names;
    for (const std::string& name : FileNames)
        names.Add(name);
    OnDropFiles(this, X, Y, names);
}

// ---- keyboard and input method ---------------------------------------------------------------

void TCustomCodeEdit::KeyDown(uint16_t& Key, TShiftState Shift)
{
    OnKeyDown(this, Key, Shift);
    const uint16_t key = Key;
    const TCodeEditorCommand command = TranslateKeyCode(Key, Shift);
    if (command != ecNone) {
        Key = 0;
        // The character the key types comes next through KeyPress; the command stands for it. A
        // key that types none leaves nothing to swallow: a character that arrives without a key
        // code of its own (from a key outside the key table) must not be taken for its.
        SetState(sfIgnoreNextChar, KeyToChar(key, Shift) >= 0);
        CommandProcessor(command, '\0', nullptr);
    } else {
        SetState(sfIgnoreNextChar, false);
    }
}

void TCustomCodeEdit::KeyPress(char& Key)
{
    if (FImeCharsToSkip > 0) {
        --FImeCharsToSkip;
        return;
    }
    if (HasState(sfIgnoreNextChar)) {
        SetState(sfIgnoreNextChar, false);
        return;
    }
    OnKeyPress(this, Key);
    CommandProcessor(ecChar, Key, nullptr);
}

void TCustomCodeEdit::KeyUp(uint16_t& Key, TShiftState Shift) { OnKeyUp(this, Key, Shift); }

void TCustomCodeEdit::ImeCommit(const std::string& Text)
{
    // The window delivers the committed string alone, without echoing its characters as key
    // presses, so ImeCharsToSkip stays 0 and later typing is never swallowed.
    if (Text.empty())
        return;
    std::string buffer = Text;
    CommandProcessor(ecImeStr, '\0', buffer.data());
}

// ---- mouse -----------------------------------------------------------------------------------

bool TCustomCodeEdit::CursorInsideTextArea(int X, int Y) const
{
    if (!HandleAllocated())
        return false;
    const TSize client = FHost->ClientSize();
    return X >= FPaintedGutterWidth && X < client.cx && Y >= 0 && Y < client.cy;
}

bool TCustomCodeEdit::CursorInsideTextArea() const
{
    if (!HandleAllocated())
        return false;
    const TPoint p = FHost->CursorPos();
    return CursorInsideTextArea(p.X, p.Y);
}

void TCustomCodeEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A right click on the selection opens the popup menu on it and changes nothing.
    if (Button == mbRight && (Shift & ~ssRight) == 0 && FHasPopupMenu && SelAvail())
        return;
    bool hadSelection = false;
    if (Button == mbLeft) {
        // The second press of a double click: the word it selected stays.
        if (Shift & ssDouble)
            return;
        if (SelAvail()) {
            FMouseDownBlockBegin = BlockBegin();
            FMouseDownBlockEnd = BlockEnd();
            FMouseDownX = X;
            FMouseDownY = Y;
            hadSelection = true;
        }
    }
    OnMouseDown(this, Button, Shift, X, Y);
    MoveCaretToPixel(X, Y);
    bool mayDrag = false;
    if (Button == mbLeft) {
        if (HandleAllocated())
            FHost->SetCapture();
        SetState(sfWaitForDragging, false);
        // A read-only editor cannot take a drop, so a press on its selection starts a new one.
        mayDrag = hadSelection && (FOptions & eoDragDropEditing) && !ReadOnly() && X >= FPaintedGutterWidth + 2 &&
                  PositionInSelection(CaretXY());
    }
    if (mayDrag) {
        SetState(sfWaitForDragging, true);
    } else if (!HasState(sfDblClicked)) {
        if (Shift & ssShift)
            SetBlockEnd(CaretXY());
        else
            SetBlockBegin(CaretXY());
    }
    if (X < FPaintedGutterWidth)
        SetState(sfPossibleGutterClick, true);
    if (HandleAllocated())
        FHost->SetFocus();
}

void TCustomCodeEdit::MouseMove(TShiftState Shift, int X, int Y)
{
    OnMouseMove(this, Shift, X, Y);
    const bool captured = HandleAllocated() && FHost->MouseCaptured();
    if (captured && HasState(sfWaitForDragging) && !ReadOnly()) {
        if (std::abs(X - FMouseDownX) < FDragDistance && std::abs(Y - FMouseDownY) < FDragDistance)
            return;
        SetState(sfWaitForDragging, false);
        FHost->BeginDrag();
        return;
    }
    // While the automatic scrolling runs its timer moves the selection; the scrolling flag is
    // also set while a scroll bar is dragged.
    if (HasState(sfScrolling) || !(Shift & ssLeft) || !captured)
        return;
    if (CursorInsideTextArea(X, Y))
        MoveCaretToPixel(X, Y);
    SetBlockEnd(CaretXY());
    if (CursorInsideTextArea(X, Y))
        return;
    // Outside the text area the selection scrolls on by itself, in steps run from a timer, until
    // the mouse comes back, the button is released or the capture is lost.
    SetState(sfScrolling, true);
    FAutoScrollRunning = true;
    const bool pause = AutoScrollStep(X, Y);
    if (FAutoScrollRunning && HandleAllocated())
        FHost->StartTimer(AutoScrollTimer, pause ? kAutoScrollPause : 0);
}

bool TCustomCodeEdit::AutoScrollStep(int X, int Y)
{
    const TSize client = FHost->ClientSize();
    // A window smaller than one line or column still scrolls by one, in the mouse's direction.
    const int rows = std::max(1, FVisibleLines);
    const int columns = std::max(1, FVisibleColumns);
    bool pause = true;
    {
        TPaintLockGuard lock(*this);
        if (X > client.cx) {
            const int d = X - client.cx;
            SetLeftChar(LeftChar() + (d >= 10 ? 8 : 1));
            if (d >= 42)
                pause = false;
            SetCaretXY({LeftChar() + columns, PointToPosition(X, Y).Y});
            SetBlockEnd(CaretXY());
        } else if (X < FPaintedGutterWidth) {
            const int d = FPaintedGutterWidth - X;
            SetLeftChar(LeftChar() - (d >= 10 ? 8 : 1));
            if (d >= 42)
                pause = false;
            SetCaretXY({LeftChar(), PointToPosition(X, Y).Y});
            SetBlockEnd(CaretXY());
        }
        if (Y > client.cy) {
            const int d = Y - client.cy;
            SetTopLine(TopLine() + (d >= 10 ? rows : 1));
            if (d >= 42)
                pause = false;
            SetCaretXY({PointToPosition(X, Y).X, TopLine() + rows - 1});
            SetBlockEnd(CaretXY());
        } else if (Y < 0) {
            SetTopLine(TopLine() - (Y <= -10 ? rows : 1));
            if (Y < -41)
                pause = false;
            SetCaretXY({PointToPosition(X, Y).X, TopLine()});
            SetBlockEnd(CaretXY());
        }
    }
    if (HandleAllocated())
        FHost->UpdateNow();
    return pause;
}

void TCustomCodeEdit::StopAutoScroll()
{
    if (!FAutoScrollRunning)
        return;
    FAutoScrollRunning = false;
    SetState(sfScrolling, false);
    if (HandleAllocated())
        FHost->StopTimer(AutoScrollTimer);
}

void TCustomCodeEdit::TimerExpired(int Id)
{
    if (Id != AutoScrollTimer || !FAutoScrollRunning)
        return;
    if (!HandleAllocated() || !FHost->MouseCaptured()) {
        StopAutoScroll();
        return;
    }
    const TPoint p = FHost->CursorPos();
    if (CursorInsideTextArea(p.X, p.Y)) {
        // Back over the text: the mouse moves select from here on.
        StopAutoScroll();
        return;
    }
    const bool pause = AutoScrollStep(p.X, p.Y);
    if (FAutoScrollRunning && HandleAllocated())
        FHost->StartTimer(AutoScrollTimer, pause ? kAutoScrollPause : 0);
}

void TCustomCodeEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    OnMouseUp(this, Button, Shift, X, Y);
    if (Button == mbRight && (Shift & ~ssRight) == 0 && FHasPopupMenu)
        return;
    StopAutoScroll();
    if (HandleAllocated())
        FHost->ReleaseCapture();
    if (HasState(sfPossibleGutterClick) && X < FPaintedGutterWidth) {
        DoOnGutterClick(X, Y);
        SetState(sfDblClicked | sfPossibleGutterClick, false);
        return;
    }
    if (HasState(sfWaitForDragging) && !HasState(sfDblClicked)) {
        // A click on the selection that did not become a drag: the selection collapses there.
        MoveCaretToPixel(X, Y);
        SetBlockBegin(CaretXY());
        SetState(sfWaitForDragging, false);
    }
    SetState(sfDblClicked | sfPossibleGutterClick, false);
}

void TCustomCodeEdit::MouseCaptureLost()
{
    // No release follows: the press is over as a release would end it, without its click.
    StopAutoScroll();
    SetState(sfWaitForDragging | sfDblClicked | sfPossibleGutterClick, false);
}

void TCustomCodeEdit::DblClick()
{
    const int x = HandleAllocated() ? FHost->CursorPos().X : 0;
    if (x < FPaintedGutterWidth + 2) {
        OnDblClick(this);
        return;
    }
    SelectWordAt(CaretXY());
    OnDblClick(this);
    SetState(sfDblClicked, true);
    if (HandleAllocated())
        FHost->ReleaseCapture();
}

// ---- gutter clicks ---------------------------------------------------------------------------

TCodeEditMark* TCustomCodeEdit::MarkAtGutterX(int Line, int X) const
{
    if (!FBookMarkOptions->GlyphsVisible())
        return nullptr;
    const TCodeEditMarkList::TMarksOfLine marks = FMarks->MarksOfLine(Line);
    const IBookmarkImages* images = FBookMarkOptions->BookmarkImages();
    const int left = FBookMarkOptions->LeftMargin();
    const int step = FBookMarkOptions->Xoffset();
    int offset = 0;
    TCodeEditMark* hit = nullptr;
    // The glyphs go where the gutter paints them: plain marks first, then the bookmarks; a glyph
    // covers Xoffset pixels, the first one also the margin left of it, and a glyph painted later
    // lies on top of an earlier one.
    auto place = [&](TCodeEditMark* mark) {
        if (images && !mark->InternalImage()) {
            if (mark->ImageIndex() < 0 || mark->ImageIndex() >= images->Count())
                return;
            if (mark->IsBookmark())
                offset = 0;
            else if (offset == 0)
                offset = step;
        } else if (mark->ImageIndex() < 0 || mark->ImageIndex() > 9) {
            return;
        }
        const int x = left + offset;
        offset += step;
        if (X < x + step && (X >= x || x <= left))
            hit = mark;
    };
    for (TCodeEditMark* mark : marks)
        if (mark && mark->Visible() && !mark->IsBookmark())
            place(mark);
    for (TCodeEditMark* mark : marks)
        if (mark && mark->Visible() && mark->IsBookmark())
            place(mark);
    return hit;
}

void TCustomCodeEdit::DoOnGutterClick(int X, int Y)
{
    if (!OnGutterClick)
        return;
    const int line = PointToPosition(X, Y).Y;
    if (line < 1 || line > FLines->Count())
        return;
    OnGutterClick(this, X, Y, line, MarkAtGutterX(line, X));
}

// ---- dragging the selection ------------------------------------------------------------------

bool TCustomCodeEdit::DragOver(TObject* Source, int X, int Y, TDragState State)
{
    bool accept = OnDragOver.Assigned();
    OnDragOver(this, Source, X, Y, State, accept);
    if (Source != this)
        return accept;
    // The caret shows where the text would go; outside the window it goes back to the press.
    if (State == dsDragLeave)
        MoveCaretToPixel(FMouseDownX, FMouseDownY);
    else
        MoveCaretToPixel(X, Y);
    return true;
}

void TCustomCodeEdit::DragDrop(TObject* Source, int X, int Y, TShiftState Shift)
{
    if (ReadOnly())
        return;
    TUndoLockGuard undoLock(*this);
    TPaintLockGuard paintLock(*this);
    OnDragDrop(this, Source, X, Y);
    if (Source == this && SelAvail())
        DropSelection(X, Y, (Shift & ssCtrl) != 0);
}

void TCustomCodeEdit::DropSelection(int X, int Y, bool Copy)
{
    MoveCaretToPixel(X, Y);
    const TSelectionMode mode = FSelectionMode;
    std::string text = SelText();
    TPoint drop = CaretXY();
    const TPoint b = FMouseDownBlockBegin;
    const TPoint e = FMouseDownBlockEnd;
    const int left = std::min(b.X, e.X);
    const int right = std::max(b.X, e.X);

    // A drop on the dragged text itself changes nothing.
    bool inside;
    switch (mode) {
    case smLine:
        inside = drop.Y >= b.Y && drop.Y <= e.Y;
        break;
    case smColumn:
        inside = drop.Y >= b.Y && drop.Y <= e.Y && drop.X >= left && drop.X <= right;
        break;
    case smNormal:
    default:
        inside = !PointBefore(drop, b) && !PointBefore(e, drop);
        break;
    }
    if (inside)
        return;

    if (!Copy) {
        PushUndoItem(*FUndoList, urDragDropDelete, RecordedBlockPoint(FBlockBegin), RecordedBlockPoint(FBlockEnd), text,
                     mode);
        ReplaceSelectionText(mode, "");
        // The drop point follows the text it pointed at, which the deletion moved.
        switch (mode) {
        case smLine:
            if (drop.Y > e.Y)
                drop.Y -= e.Y - b.Y + 1;
            break;
        case smColumn:
            if (drop.Y >= b.Y && drop.Y <= e.Y && drop.X > right)
                drop.X -= right - left;
            break;
        case smNormal:
        default:
            if (drop.Y == e.Y && PointBefore(e, drop))
                drop = {b.X + drop.X - e.X, b.Y};
            else if (drop.Y > e.Y)
                drop.Y -= e.Y - b.Y;
            break;
        }
    }

    // The text goes in the way its undo items describe it, so undo and redo give back exactly
    // the text before and after the drop.
    TCodeEditorOptions options = FOptions;
    FOptions |= eoScrollPastEol;  // the drop point may lie past its line's end
    try {
        TPoint start = drop;
        TPoint end;
        TSelectionMode itemMode = mode;
        if (mode == smLine) {
            // Whole lines go in before the drop line; the last line of the text has no line break
            // of its own in the dragged text, so it gets one here.
            if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)
                text += "\r\n";
            start = {1, drop.Y};
            itemMode = smNormal;
        }
        SetCaretXY(start);
        SetBlockBegin(start);
        int addedLines = 0;
        if (mode == smColumn) {
            // A block reaching below the last line appends lines, which its undo takes away again.
            const int linesBefore = FLines->Count();
            int width = 0;
            ReplaceSelectionText(smColumn, text, &width);
            end = {start.X + width, start.Y + CountRows(text) - 1};
            if (end.Y > linesBefore)
                addedLines = end.Y - std::max(linesBefore, start.Y - 1);
        } else {
            // Past the end of a line the item starts where the blanks that pad the line start, so
            // that undo takes them away with the text.
            if (mode == smNormal)
                start = InsertionPoint();
            ReplaceSelectionText(smNormal, text);
            end = CaretXY();
        }
        PushUndoItem(*FUndoList, urDragDropInsert, start, end, SelText(), itemMode, addedLines);
    } catch (...) {
        FOptions = options;
        throw;
    }
    FOptions = options;
    if (!(FOptions & eoScrollPastEol))
        SetCaretX(CaretX());
}
