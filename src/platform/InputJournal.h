#pragma once

#include <cstdint>

// The input journal: the program's own keyboard and mouse input, recorded event by event as it
// happens, and played back as if the user gave it again. The window backend watches every window
// of the program (a desktop lets no program journal another's input); tests install a scripted
// one that is driven event by event.
//
// Three hooks may be installed, each a plain procedure (the macro recorder keeps one recording or
// one playback per process):
// - the record hook gets HC_ACTION with each input event as it happens (Time: TickCount() at the
//   event), and HC_SYSMODALON / HC_SYSMODALOFF around a system-modal window;
// - the playback hook is asked HC_GETNEXT for the event to give (it may be asked again for the
//   same event), and told HC_SKIP once that event has been given, to move on. While it is
//   installed, real key and mouse input is swallowed, except the cancel key (Ctrl+Break), which
//   CancelKeyPressed reports; HC_SYSMODALON / HC_SYSMODALOFF as for recording;
// - the message hook gets, on the window thread, each key-down the program takes in (WM_KEYDOWN
//   with the virtual key in WParam) and the notice that the system cancelled journaling
//   (WM_CANCELJOURNAL).

// One event, laid out as the macro file stores it (five 32-bit fields). A key event has the
// virtual key in the low byte of ParamL and the scan code in the next byte, ParamH the repeat count
// (bit 15: an extended key); a mouse event has the screen position in ParamL (x) and ParamH (y).
// A wheel event (WM_MOUSEWHEEL, WM_MOUSEHWHEEL) needs the turn as well: ParamL holds the screen
// position as two signed 16-bit numbers (x in the low word, y in the high word) and ParamH the
// turn, a signed number in eighths of a degree (120 a notch; positive away from the user, or to
// the left for a sideways turn). Files from before wheel events were recorded hold none of these
// messages, so they read as they always did.
// Hwnd is the low 32 bits of the id of the window the event went to.
struct TEventMsg {
    uint32_t Message = 0;
    uint32_t ParamL = 0;
    uint32_t ParamH = 0;
    uint32_t Time = 0;
    uint32_t Hwnd = 0;

    friend bool operator==(const TEventMsg&, const TEventMsg&) = default;
};

// Hook codes.
inline constexpr int HC_ACTION = 0;
inline constexpr int HC_GETNEXT = 1;
inline constexpr int HC_SKIP = 2;
inline constexpr int HC_SYSMODALON = 4;
inline constexpr int HC_SYSMODALOFF = 5;

// Input messages.
inline constexpr uint32_t WM_CANCELJOURNAL = 0x004B;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;  // a key pressed while Alt is held
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr uint32_t WM_MOUSEHWHEEL = 0x020E;  // a sideways turn (a tilted wheel, a touchpad)

// Event: the event handed in (HC_ACTION) or to fill (HC_GETNEXT); nullptr for the other codes.
using TJournalProc = int32_t (*)(int Code, TEventMsg* Event);
using TMessageProc = int32_t (*)(int Code, uint32_t Message, uintptr_t WParam);

class IInputJournal {
public:
    virtual ~IInputJournal() = default;
    // nullptr removes a hook. A hook may install or remove hooks while it runs.
    virtual void SetRecordHook(TJournalProc Proc) = 0;
    virtual void SetPlaybackHook(TJournalProc Proc) = 0;
    virtual void SetMessageHook(TMessageProc Proc) = 0;
    // Milliseconds of a clock that never goes back.
    virtual uint32_t TickCount() = 0;
    // Whether the cancel key was pressed since the previous question and is up again.
    virtual bool CancelKeyPressed() = 0;
};

// A journal that also keeps the hooks and passes notices to them; the backends derive from it.
class TInputJournalBase : public IInputJournal {
public:
    void SetRecordHook(TJournalProc Proc) override { FRecordHook = Proc; }
    void SetPlaybackHook(TJournalProc Proc) override;
    void SetMessageHook(TMessageProc Proc) override { FMessageHook = Proc; }
    uint32_t TickCount() override;

    bool Recording() const { return FRecordHook != nullptr; }
    bool Playing() const { return FPlaybackHook != nullptr; }

    // The notices the system gives: a system-modal window shown and gone (to the journal hooks),
    // and journaling cancelled (to the message hook).
    void SystemModal(bool Shown);
    void CancelJournal();

protected:
    // Called when a playback hook is installed or removed.
    virtual void PlaybackChanged() {}
    // An input event for the record hook (its Time is set here).
    void Record(TEventMsg Event);
    // A key-down the program takes in, for the message hook.
    void KeyDownTaken(uint16_t Key);
    // Asks the playback hook for the next event; false when no playback runs.
    bool NextEvent(TEventMsg& Event);
    // Tells the playback hook that the event has been given.
    void SkipEvent();

private:
    TJournalProc FRecordHook = nullptr;
    TJournalProc FPlaybackHook = nullptr;
    TMessageProc FMessageHook = nullptr;
};

IInputJournal& InputJournal();
// nullptr goes back to the default, which has no input to record or play: its hooks are kept but
// never called. Returns the backend it replaces (nullptr for the default).
IInputJournal* SetInputJournalBackend(IInputJournal* Backend);
