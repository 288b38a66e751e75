#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The macro component: a macro name, a state and six notifications around the macro recorder and
// player. Record, Stop and Play act only in the state that allows them; everything else does
// nothing.
//
// States: 5 no macro -> 4 ready (a name is set) -> 0 recording or 1 playing -> 4 ready.
using TMacroNotification = std::function<void()>;

class TMacroMagic {
public:
    enum TMacroState : uint8_t { msRecording = 0, msPlaying = 1, msReady = 4, msNoMacro = 5 };

    TMacroMagic();
    virtual ~TMacroMagic();
    TMacroMagic(const TMacroMagic&) = delete;
    TMacroMagic& operator=(const TMacroMagic&) = delete;

    // The macro's file name; the file used is this name with the extension ".mcr". Set only when
    // neither recording nor playing; an empty value or the current name changes nothing.
    const std::string& MacroName() const { return FMacroName; }
    void SetMacroName(const std::string& Value);
    // Each playback starts again as soon as it ends.
    bool LoopPlayback() const { return FLoopPlayback; }
    void SetLoopPlayback(bool Value) { FLoopPlayback = Value; }
    TMacroState State() const { return FState; }

    void Record();
    void Stop();
    // Raises ENoSuchMacro (the state stays ready) when the macro file does not exist.
    void Play();
    // The end of a looping playback: the playback has ended, and starts again.
    void Replay();

    TMacroNotification OnPlay, OnPlayEnded, OnPlayCancelled, OnRecord, OnRecordEnded, OnRecordCancelled;

protected:
    virtual void DoPlay();
    virtual void DoPlayEnded();
    virtual void DoPlayCancelled();
    virtual void DoRecord();
    virtual void DoRecordEnded();
    virtual void DoRecordCancelled();

private:
    void Change(TMacroState State, const TMacroNotification& Event);

    std::string FMacroName;
    bool FLoopPlayback = false;
    TMacroState FState = msNoMacro;
};
