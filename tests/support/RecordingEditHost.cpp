/*
 * Writes window calls as lines in FCalls and keeps the little state that the queries answer from:
 * scroll settings, caret, capture and focus. Nothing is painted or scrolled and no timer runs
 * here; a test sees only that it was asked for. The caret must be created before it can be shown
 * or hidden.
 */
#include "RecordingEditHost.h"

#include <algorithm>

namespace {
std::string Pair(int a, int b, char sep) { return std::to_string(a) + sep + std::to_string(b); }
}  // namespace

bool RecordingEditHost::Called(const std::string& Prefix) const
{
    return std::any_of(FCalls.begin(), FCalls.end(), [&](const std::string& c) { return c.rfind(Prefix, 0) == 0; });
}

void RecordingEditHost::InvalidateRect(const TRect& Rect, bool Erase)
{
    Record("invalidate " + Pair(Rect.Left, Rect.Top, ',') + " " + Pair(Rect.Width(), Rect.Height(), 'x') +
           (Erase ? " erase" : " noerase"));
}

void RecordingEditHost::ScrollClient(int Dx, int Dy) { Record("scroll " + Pair(Dx, Dy, ',')); }

// Keeps the latest settings of each bar for ScrollInfo. A bar other than sbVertical counts as the
// horizontal one, both in the state and in the line.
void RecordingEditHost::SetScrollInfo(TScrollBarKind Bar, const TScrollInfo& Info)
{
    (Bar == TScrollBarKind::sbVertical ? FVertical : FHorizontal) = Info;
    Record(std::string("scrollbar ") + (Bar == TScrollBarKind::sbVertical ? "v " : "h ") + std::to_string(Info.Min) +
           ".." + std::to_string(Info.Max) + " page " + std::to_string(Info.Page) + " pos " + std::to_string(Info.Pos));
}

void RecordingEditHost::CreateCaret(int Width, int Height)
{
    FCaretExists = true;
    // A new caret starts hidden, even when it replaces a shown one, so ShowCaret has to follow.
    FCaretShown = false;
    Record("caret-create " + Pair(Width, Height, 'x'));
}

void RecordingEditHost::DestroyCaret()
{
    FCaretExists = false;
    FCaretShown = false;
    Record("caret-destroy");
}

bool RecordingEditHost::ShowCaret()
{
    // Recorded first, so a call that fails for want of a caret is in the record too. The state is
    // a flag and not a count: one ShowCaret undoes several HideCaret calls.
    Record("caret-show");
    if (!FCaretExists)
        return false;
    FCaretShown = true;
    return true;
}

bool RecordingEditHost::HideCaret()
{
    Record("caret-hide");
    if (!FCaretExists)
        return false;
    FCaretShown = false;
    return true;
}

void RecordingEditHost::SetCaretPos(int X, int Y)
{
    // Kept even when no caret exists; creating or destroying one does not reset it.
    FCaretPos = {X, Y};
    Record("caret-pos " + Pair(X, Y, ','));
}

void RecordingEditHost::SetImePos(int X, int Y) { Record("ime-pos " + Pair(X, Y, ',')); }

void RecordingEditHost::SetCursorShape(TCursor Cursor) { Record("cursor " + std::to_string(static_cast<int>(Cursor))); }

void RecordingEditHost::SetCapture()
{
    FCaptured = true;
    Record("capture");
}

void RecordingEditHost::ReleaseCapture()
{
    FCaptured = false;
    Record("release-capture");
}

void RecordingEditHost::SetFocus()
{
    // The same flag that SetFocused sets, but that one leaves no line in the record.
    FFocused = true;
    Record("focus");
}

void RecordingEditHost::DragAcceptFiles(bool Accept) { Record(std::string("drag-accept ") + (Accept ? "1" : "0")); }

void RecordingEditHost::ShowScrollHint(const std::string& Text, TPoint ClientPos)
{
    Record("hint \"" + Text + "\" " + Pair(ClientPos.X, ClientPos.Y, ','));
}

void RecordingEditHost::StartTimer(int Id, int Milliseconds) { Record("timer-start " + Pair(Id, Milliseconds, ' ')); }

void RecordingEditHost::StopTimer(int Id) { Record("timer-stop " + std::to_string(Id)); }
