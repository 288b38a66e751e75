#include "MacroMagic.h"

#include "MacroRecorder.h"

TMacroMagic::TMacroMagic() = default;

TMacroMagic::~TMacroMagic()
{
    // The recorder's callbacks point at this object: a recording still running is ended and its
    // file written, a playback is ended, so that no later input reaches a component that is gone.
    try {
        AbandonMacro();
    } catch (...) {
    }
    FreeMacroBuffers();
}

void TMacroMagic::SetMacroName(const std::string& Value)
{
    if (FState != msReady && FState != msNoMacro)
        return;
    if (Value.empty() || Value == FMacroName)
        return;
    FMacroName = Value;
    FState = msReady;
}

void TMacroMagic::Record()
{
    if (FState != msReady)
        return;
    RecordMacro(FMacroName, [this] { DoRecordEnded(); }, [this] { DoRecordCancelled(); });
    DoRecord();
}

void TMacroMagic::Stop()
{
    if (FState != msRecording)
        return;
    // The recording is over also when its file could not be written: the component is ready
    // again, and the failure goes to the caller.
    try {
        StopRecording();
    } catch (...) {
        DoRecordEnded();
        throw;
    }
    DoRecordEnded();
}

void TMacroMagic::Play()
{
    if (FState != msReady)
        return;
    TMacroCallback ended = [this] { DoPlayEnded(); };
    if (FLoopPlayback)
        ended = [this] { Replay(); };
    PlayMacro(FMacroName, std::move(ended), [this] { DoPlayCancelled(); });
    DoPlay();
}

void TMacroMagic::Replay()
{
    DoPlayEnded();
    Play();
}

void TMacroMagic::Change(TMacroState State, const TMacroNotification& Event)
{
    FState = State;
    if (Event)
        Event();
}

void TMacroMagic::DoPlay() { Change(msPlaying, OnPlay); }
void TMacroMagic::DoPlayEnded() { Change(msReady, OnPlayEnded); }
void TMacroMagic::DoPlayCancelled() { Change(msReady, OnPlayCancelled); }
void TMacroMagic::DoRecord() { Change(msRecording, OnRecord); }
void TMacroMagic::DoRecordEnded() { Change(msReady, OnRecordEnded); }
void TMacroMagic::DoRecordCancelled() { Change(msReady, OnRecordCancelled); }
