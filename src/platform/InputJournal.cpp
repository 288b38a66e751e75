/*
 * Keeps the three hooks and turns a backend's notices into calls on them. A backend derives from
 * the base class, passes live input to the recording side, and for playback fetches an event with
 * NextEvent and moves on with SkipEvent. A notice without a hook is dropped.
 */
#include "InputJournal.h"

#include <chrono>
#include <utility>

namespace {

class TNoInputJournal : public TInputJournalBase {
public:
    bool CancelKeyPressed() override { return false; }
};

IInputJournal* gBackend = nullptr;

}  // namespace

void TInputJournalBase::SetPlaybackHook(TJournalProc Proc)
{
    // Compares installed with not installed: swapping one procedure for another does not call
    // PlaybackChanged.
    const bool changed = (FPlaybackHook != nullptr) != (Proc != nullptr);
    FPlaybackHook = Proc;
    if (changed)
        PlaybackChanged();
}

uint32_t TInputJournalBase::TickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cut to 32 bits wraps to 0 after about 49.7 days, so compare times by unsigned
    // difference.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void TInputJournalBase::SystemModal(bool Shown)
{
    const int code = Shown ? HC_SYSMODALON : HC_SYSMODALOFF;
    // Each hook may remove itself (and the other): look again before each call.
    if (FRecordHook)
        FRecordHook(code, nullptr);
    if (FPlaybackHook)
        FPlaybackHook(code, nullptr);
}

void TInputJournalBase::CancelJournal()
{
    if (FMessageHook)
        FMessageHook(HC_ACTION, WM_CANCELJOURNAL, 0);
}

void TInputJournalBase::Record(TEventMsg Event)
{
    if (!FRecordHook)
        return;
    Event.Time = TickCount();
    FRecordHook(HC_ACTION, &Event);
}

void TInputJournalBase::KeyDownTaken(uint16_t Key)
{
    if (FMessageHook)
        FMessageHook(HC_ACTION, WM_KEYDOWN, Key);
}

bool TInputJournalBase::NextEvent(TEventMsg& Event)
{
    if (!FPlaybackHook)
        return false;
    // Cleared first, so no field of an earlier event survives if the hook leaves it unset.
    Event = {};
    FPlaybackHook(HC_GETNEXT, &Event);
    return true;
}

void TInputJournalBase::SkipEvent()
{
    if (FPlaybackHook)
        FPlaybackHook(HC_SKIP, nullptr);
}

IInputJournal& InputJournal()
{
    static TNoInputJournal none;
    return gBackend ? *gBackend : none;
}

IInputJournal* SetInputJournalBackend(IInputJournal* Backend) { return std::exchange(gBackend, Backend); }
