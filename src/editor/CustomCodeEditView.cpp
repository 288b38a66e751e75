// The view: first visible line and column, scroll bars, the caret in pixels, and repaints.
#include <algorithm>
#include <cmath>

#include "CustomCodeEdit.h"

void TCustomCodeEdit::SetTopLine(int Value)
{
    Value = std::max(std::min(Value, FLines->Count()), 1);
    if (Value == TopLine())
        return;
    const int delta = TopLine() - Value;
    FTopLine = Value - 1;
    RefreshScrollBars();
    if (HandleAllocated()) {
        if (std::abs(delta) >= FVisibleLines) {
            FHost->Invalidate();
        } else {
            FHost->ScrollClient(0, FLineHeight * delta);
            // Repaints collected during a line-list update name rows as they stood before this
            // scroll; the stale pixels have moved with the others, and so must the rectangle, or
            // a line break at the bottom of the view repaints the row below the one it changed.
            if (HasState(sfLinesChanging) && !FInvalidateRect.IsEmpty()) {
                const int height = FHost->ClientSize().cy;
                FInvalidateRect.Top = std::max(0, FInvalidateRect.Top + FLineHeight * delta);
                FInvalidateRect.Bottom = std::min(height, FInvalidateRect.Bottom + FLineHeight * delta);
                if (FInvalidateRect.IsEmpty())
                    FInvalidateRect = {};
            }
        }
    }
    StatusChanged(stTopLine);
}

void TCustomCodeEdit::SetLeftChar(int Value)
{
    Value = std::max(std::min(Value, ScrollColumnLimit() - FVisibleColumns + 1), 1);
    if (Value == LeftChar())
        return;
    FLeftChar = Value - 1;
    FTextOriginX = FPaintedGutterWidth + 2 - FLeftChar * FCellWidth;
    RefreshScrollBars();
    InvalidateLines(-1, -1);
    StatusChanged(stLeftChar);
}

void TCustomCodeEdit::EnsureCaretVisible()
{
    // A window too small for one whole cell still counts as one cell wide and one line high, so
    // the view never runs away from the caret.
    const int columns = std::max(1, FVisibleColumns);
    const int rows = std::max(1, FVisibleLines);
    TPaintLockGuard lock(*this);
    const int c = CharToDisplayColumn(*this, CaretXY()).X;
    const int r = CaretY();
    if (c < LeftChar())
        SetLeftChar(c);
    else if (c >= LeftChar() + columns + 1)
        SetLeftChar(c - columns + 1);
    if (r < TopLine())
        SetTopLine(r);
    else if (r > TopLine() + rows - 1)
        SetTopLine(r - rows + 1);
}

void TCustomCodeEdit::RefreshScrollBars()
{
    if (!HandleAllocated() || FPaintLock > 0) {
        SetState(sfScrollbarChanged, true);
        return;
    }
    SetState(sfScrollbarChanged, false);
    if (FScrollBars == ssNone)
        return;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
        FHost->SetScrollInfo(TScrollBarKind::sbHorizontal, {1, ScrollColumnLimit(), FVisibleColumns, LeftChar()});
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) {
        // The whole 32-bit range: no scaling, however long the text. The range reaches a page past
        // the last line, so that the last line can be scrolled to the top; but a text shown whole
        // from its first line has nothing to scroll, and its bar shows so: the range is no longer
        // than the page, the thumb fills the bar and the bar is disabled. Once such a text has
        // been scrolled down (the wheel can), the bar shows where it stands and leads back up.
        int m = FLines->Count() + FVisibleLines - 1;
        if (TopLine() == 1 && FLines->Count() <= FVisibleLines)
            m = std::min(m, FVisibleLines);
        FHost->SetScrollInfo(TScrollBarKind::sbVertical, {1, std::max(1, m), FVisibleLines, TopLine()});
    }
}

void TCustomCodeEdit::PlaceCaret()
{
    if (FPaintLock > 0 || !HandleAllocated() || !FHost->Focused()) {
        SetState(sfCaretChanged, true);
        return;
    }
    SetState(sfCaretChanged, false);
    const int x = CaretPixelX() + FCaretOffset.X;
    const int y = LinePixelY() + FCaretOffset.Y;
    const TSize client = FHost->ClientSize();
    if (x >= FPaintedGutterWidth && x < client.cx && y >= 0 && y < client.cy) {
        FHost->SetCaretPos(x, y);
        ShowEditorCaret();
    } else {
        HideEditorCaret();
        FHost->SetCaretPos(x, y);
    }
    FHost->SetImePos(x, y);
}

void TCustomCodeEdit::ShowEditorCaret()
{
    if ((FOptions & eoNoCaret) || HasState(sfCaretVisible) || !HandleAllocated())
        return;
    if (FHost->ShowCaret())
        SetState(sfCaretVisible, true);
}

void TCustomCodeEdit::HideEditorCaret()
{
    if (HasState(sfCaretVisible) && HandleAllocated() && FHost->HideCaret())
        SetState(sfCaretVisible, false);
}

void TCustomCodeEdit::CreateEditorCaret()
{
    const TCodeEditCaretType shape = FInsertMode ? FInsertCaret : FOverwriteCaret;
    int width, height;
    switch (shape) {
    case ctHorizontalLine:
        width = FCellWidth;
        height = 2;
        FCaretOffset = {0, FLineHeight - 2};
        break;
    case ctHalfBlock:
        width = FCellWidth;
        height = (FLineHeight - 2) / 2;
        FCaretOffset = {0, height};
        break;
    case ctBlock:
        width = FCellWidth;
        height = FLineHeight - 2;
        FCaretOffset = {0, 0};
        break;
    case ctVerticalLine:
    default:
        width = 2;
        height = FLineHeight - 2;
        FCaretOffset = {-1, 0};
        break;
    }
    // The system caret exists only while the window has the focus.
    if (!HandleAllocated() || !FHost->Focused())
        return;
    SetState(sfCaretVisible, false);
    FHost->CreateCaret(width, height);
    PlaceCaret();
}

void TCustomCodeEdit::WindowMetricsChanged(bool FontChanged)
{
    if (!HandleAllocated())
        return;
    const TSize client = FHost->ClientSize();
    // A window narrower than the gutter or lower than a line shows none, not a negative count.
    FVisibleColumns = std::max(0, (client.cx - FPaintedGutterWidth - 2) / FCellWidth);
    FVisibleLines = std::max(0, client.cy / FLineHeight);
    if (FontChanged) {
        if (FGutter->ShowLineNumbers())
            GutterOptionsChanged(FGutter.get());
        else
            RefreshScrollBars();
        CreateEditorCaret();
        Invalidate();
    } else {
        RefreshScrollBars();
    }
}

void TCustomCodeEdit::Invalidate()
{
    if (HandleAllocated())
        FHost->Invalidate();
}

namespace {
// Rows First..Last (1-based lines) of the visible window, or none.
bool RowsRect(int First, int Last, int TopLine, int VisibleLines, int LineHeight, int& Top, int& Bottom)
{
    if (First > Last)
        std::swap(First, Last);
    First = std::max(First, TopLine);
    Last = std::min(Last, TopLine + VisibleLines);
    if (Last < First)
        return false;
    Top = (First - TopLine) * LineHeight;
    Bottom = (Last - TopLine + 1) * LineHeight;
    return true;
}
}  // namespace

void TCustomCodeEdit::InvalidateLines(int FirstLine, int LastLine)
{
    if (!HandleAllocated() || !FHost->Visible())
        return;
    const TSize client = FHost->ClientSize();
    TRect rect;
    if (FirstLine == -1 && LastLine == -1) {
        rect = {FPaintedGutterWidth, 0, client.cx, client.cy};
    } else {
        int top, bottom;
        if (!RowsRect(FirstLine, LastLine, TopLine(), FVisibleLines, FLineHeight, top, bottom))
            return;
        rect = {FPaintedGutterWidth, top, client.cx, bottom};
    }
    if (HasState(sfLinesChanging))
        FInvalidateRect = UnionRect(FInvalidateRect, rect);
    else
        FHost->InvalidateRect(rect, false);
}

void TCustomCodeEdit::InvalidateGutterLines(int FirstLine, int LastLine)
{
    if (!HandleAllocated() || !FHost->Visible())
        return;
    const TSize client = FHost->ClientSize();
    TRect rect;
    if (FirstLine == -1 && LastLine == -1) {
        rect = {0, 0, FPaintedGutterWidth, client.cy};
    } else {
        int top, bottom;
        if (!RowsRect(FirstLine, LastLine, TopLine(), FVisibleLines, FLineHeight, top, bottom))
            return;
        rect = {0, top, FPaintedGutterWidth, bottom};
    }
    if (HasState(sfLinesChanging))
        FInvalidateRect = UnionRect(FInvalidateRect, rect);
    else
        FHost->InvalidateRect(rect, false);
}

TPoint TCustomCodeEdit::PositionToPoint(const TPoint& Position) const
{
    return {(Position.X - 1) * FCellWidth + FTextOriginX, (Position.Y - TopLine()) * FLineHeight + 1};
}

int TCustomCodeEdit::CaretPixelX() const { return PositionToPoint(CharToDisplayColumn(*this, CaretXY())).X; }

int TCustomCodeEdit::LinePixelY() const { return PositionToPoint({1, CaretY()}).Y; }

TPoint TCustomCodeEdit::PointToPosition(int X, int Y)
{
    const float f = static_cast<float>(FLeftChar * FCellWidth + X - FPaintedGutterWidth - 2) /
                    static_cast<float>(FCellWidth);
    const int boundary = static_cast<int>(std::lround(f));  // halves away from zero
    const int line = TopLine() + Y / FLineHeight;
    FTrailByte = false;
    if (line < 1 || line > FLines->Count())
        return {boundary + 1, line};
    const std::string_view text = (*FLines)[line - 1];
    const int tabWidth = std::max(1, FTabWidth);
    int d = 0;
    int index = 1;
    while (boundary > d) {
        if (index > static_cast<int>(text.size()) || text[static_cast<size_t>(index - 1)] != '\t')
            ++d;
        else
            d += tabWidth - d % tabWidth;
        ++index;
    }
    return {index, line};
}

void TCustomCodeEdit::MoveCaretToPixel(int X, int Y) { SetCaretXY(PointToPosition(X, Y)); }
