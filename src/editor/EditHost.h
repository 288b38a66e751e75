#pragma once

#include <string>

#include "platform/ScreenCursor.h"
#include "platform/Types.h"

enum class TScrollBarKind { sbHorizontal, sbVertical };

// What a scroll bar shows: the range Min..Max, the page and the position. A bar whose range does
// not need scrolling is shown disabled rather than hidden.
struct TScrollInfo {
    int Min = 0;
    int Max = 0;
    int Page = 0;
    int Pos = 0;
    friend bool operator==(const TScrollInfo&, const TScrollInfo&) = default;
};

// The window an editor core is shown in. The core calls nothing else of its window: everything a
// window does for the editor (repaints, pixel scrolling, scroll bars, the caret, the mouse cursor,
// capture, focus, drag start, the scroll hint, the input method) goes through this interface.
// Coordinates are client pixels.
class IEditHost {
public:
    virtual ~IEditHost() = default;

    // The window exists (is created); before that, the core skips window work.
    virtual bool WindowExists() const = 0;
    virtual bool Visible() const = 0;
    virtual bool Focused() const = 0;
    virtual TSize ClientSize() const = 0;

    // Marks a rectangle for repainting (Erase: clear it to the background first).
    virtual void InvalidateRect(const TRect& Rect, bool Erase) = 0;
    // Marks the whole client area for repainting.
    virtual void Invalidate() = 0;
    // Moves the client area's pixels by (Dx, Dy); the uncovered strip is repainted by the window,
    // and areas already marked for repainting move with the pixels.
    virtual void ScrollClient(int Dx, int Dy) = 0;
    // Repaints what is invalid, now.
    virtual void UpdateNow() = 0;
    virtual void SetScrollInfo(TScrollBarKind Bar, const TScrollInfo& Info) = 0;

    virtual void CreateCaret(int Width, int Height) = 0;
    virtual void DestroyCaret() = 0;
    // False when there is no caret to show or hide.
    virtual bool ShowCaret() = 0;
    virtual bool HideCaret() = 0;
    virtual void SetCaretPos(int X, int Y) = 0;
    // Where the input method shows its composition.
    virtual void SetImePos(int X, int Y) = 0;

    virtual void SetCursorShape(TCursor Cursor) = 0;
    // The mouse cursor's position in client coordinates.
    virtual TPoint CursorPos() const = 0;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool MouseCaptured() const = 0;
    virtual void SetFocus() = 0;
    // Starts dragging the selection (the window reports the drag's progress back to the core).
    virtual void BeginDrag() = 0;
    // Whether the window takes files dropped from outside.
    virtual void DragAcceptFiles(bool Accept) = 0;

    // The scroll hint shown while the thumb is dragged; an empty text hides it.
    virtual void ShowScrollHint(const std::string& Text, TPoint ClientPos) = 0;

    // A single-shot timer: after Milliseconds the window calls the core's TimerExpired(Id).
    virtual void StartTimer(int Id, int Milliseconds) = 0;
    virtual void StopTimer(int Id) = 0;
};
