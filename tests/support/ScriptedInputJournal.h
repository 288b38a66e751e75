#pragma once

#include <utility>
#include <vector>

#include "platform/InputJournal.h"

// The input journal for tests: the test gives the user's input event by event, plays a playback
// step by step, presses the cancel key and sends the system's notices; the clock is the test's.
// It stands in for as long as it lives, then the journal it replaced is used again.
class ScriptedInputJournal : public TInputJournalBase {
public:
    ScriptedInputJournal() { FPrevious = SetInputJournalBackend(this); }
    ~ScriptedInputJournal() override { SetInputJournalBackend(FPrevious); }
    ScriptedInputJournal(const ScriptedInputJournal&) = delete;
    ScriptedInputJournal& operator=(const ScriptedInputJournal&) = delete;

    uint32_t Clock = 1000;
    uint32_t TickCount() override { return Clock; }

    // A press of the cancel key, reported at the next question.
    void PressCancelKey() { FCancelPressed = true; }
    bool CancelKeyPressed() override { return std::exchange(FCancelPressed, false); }

    // The user's input: the event for the record hook (at the clock's time), then a key-down for
    // the message hook, as the window system hands it on.
    void Input(const TEventMsg& Event)
    {
        Record(Event);
        if (Event.Message == WM_KEYDOWN || Event.Message == WM_SYSKEYDOWN)
            KeyDownTaken(static_cast<uint16_t>(Event.ParamL & 0xFF));
    }
    void KeyDown(uint16_t Key) { Input({WM_KEYDOWN, Key, 1, 0, 0}); }
    void KeyUp(uint16_t Key) { Input({WM_KEYUP, Key, 1, 0, 0}); }

    // One playback step: the next event is asked for and given, then skipped. False when no
    // playback runs (or it ended when asked, having nothing to give).
    bool Step(TEventMsg* Given = nullptr)
    {
        TEventMsg event;
        if (!NextEvent(event) || !Playing())
            return false;
        if (Given)
            *Given = event;
        SkipEvent();
        return true;
    }
    // Steps until the playback ends (at most Limit steps); the events given, in order.
    std::vector<TEventMsg> PlayAll(size_t Limit = 1000000)
    {
        std::vector<TEventMsg> given;
        TEventMsg event;
        while (given.size() < Limit && Step(&event))
            given.push_back(event);
        return given;
    }

private:
    IInputJournal* FPrevious = nullptr;
    bool FCancelPressed = false;
};
