#pragma once

#include <string>
#include <vector>

#include "editor/EditHost.h"

// A window for an editor core that records every call as one readable line, so a test can assert
// the exact sequence of repaints, scrolls, scroll-bar settings and caret calls:
//   invalidate 30,16 640x16 noerase | invalidate-all | scroll 0,-32 | update
//   scrollbar v 1..120 page 25 pos 1 | caret-create 2x14 | caret-pos 31,1 | caret-show | ...
class RecordingEditHost : public IEditHost {
public:
    RecordingEditHost(int Width = 640, int Height = 400) : FSize{Width, Height} {}

    // The recorded calls since the last Clear.
    const std::vector<std::string>& Calls() const { return FCalls; }
    void Clear() { FCalls.clear(); }
    // Whether any recorded call starts with Prefix.
    bool Called(const std::string& Prefix) const;

    void SetClientSize(int Width, int Height) { FSize = {Width, Height}; }
    void SetFocused(bool Value) { FFocused = Value; }
    void SetVisible(bool Value) { FVisible = Value; }
    void SetWindowExists(bool Value) { FExists = Value; }
    void SetCursorPos(TPoint Value) { FCursor = Value; }

    bool WindowExists() const override { return FExists; }
    bool Visible() const override { return FVisible; }
    bool Focused() const override { return FFocused; }
    TSize ClientSize() const override { return FSize; }
    void InvalidateRect(const TRect& Rect, bool Erase) override;
    void Invalidate() override { Record("invalidate-all"); }
    void ScrollClient(int Dx, int Dy) override;
    void UpdateNow() override { Record("update"); }
    void SetScrollInfo(TScrollBarKind Bar, const TScrollInfo& Info) override;
    void CreateCaret(int Width, int Height) override;
    void DestroyCaret() override;
    bool ShowCaret() override;
    bool HideCaret() override;
    void SetCaretPos(int X, int Y) override;
    void SetImePos(int X, int Y) override;
    void SetCursorShape(TCursor Cursor) override;
    TPoint CursorPos() const override { return FCursor; }
    void SetCapture() override;
    void ReleaseCapture() override;
    bool MouseCaptured() const override { return FCaptured; }
    void SetFocus() override;
    void BeginDrag() override { Record("begin-drag"); }
    void DragAcceptFiles(bool Accept) override;
    void ShowScrollHint(const std::string& Text, TPoint ClientPos) override;
    void StartTimer(int Id, int Milliseconds) override;
    void StopTimer(int Id) override;

    // State the recorded calls leave behind.
    bool CaretExists() const { return FCaretExists; }
    bool CaretShown() const { return FCaretShown; }
    TPoint CaretPos() const { return FCaretPos; }
    TScrollInfo ScrollInfo(TScrollBarKind Bar) const { return Bar == TScrollBarKind::sbVertical ? FVertical : FHorizontal; }

private:
    void Record(std::string Line) { FCalls.push_back(std::move(Line)); }

    std::vector<std::string> FCalls;
    TSize FSize;
    bool FExists = true;
    bool FVisible = true;
    bool FFocused = false;
    bool FCaptured = false;
    bool FCaretExists = false;
    bool FCaretShown = false;
    TPoint FCaretPos;
    TPoint FCursor;
    TScrollInfo FHorizontal, FVertical;
};
