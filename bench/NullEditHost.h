/*
 * Answers an editor's questions about its window with constants and drops its requests, keeping no
 * state, so no request changes a later answer.
 */
#pragma once

#include <string>

#include "editor/EditHost.h"

// A window that does nothing.
class NullEditHost final : public IEditHost {
public:
    bool WindowExists() const override { return true; }
    bool Visible() const override { return true; }
    bool Focused() const override { return false; }
    // The size is fixed, so layout computed from it is the same on every run.
    TSize ClientSize() const override { return {1000, 800}; }
    void InvalidateRect(const TRect&, bool) override {}
    void Invalidate() override {}
    void ScrollClient(int, int) override {}
    void UpdateNow() override {}
    void SetScrollInfo(TScrollBarKind, const TScrollInfo&) override {}
    void CreateCaret(int, int) override {}
    void DestroyCaret() override {}
    // True even when CreateCaret was not called before, since no caret is tracked.
    bool ShowCaret() override { return true; }
    bool HideCaret() override { return true; }
    void SetCaretPos(int, int) override {}
    void SetImePos(int, int) override {}
    void SetCursorShape(TCursor) override {}
    TPoint CursorPos() const override { return {}; }
    void SetCapture() override {}
    void ReleaseCapture() override {}
    // Stays false even straight after SetCapture.
    bool MouseCaptured() const override { return false; }
    void SetFocus() override {}
    void BeginDrag() override {}
    void DragAcceptFiles(bool) override {}
    void ShowScrollHint(const std::string&, TPoint) override {}
    // No tick ever follows, so work left to a timer does not run with this host.
    void StartTimer(int, int) override {}
    void StopTimer(int) override {}
};
