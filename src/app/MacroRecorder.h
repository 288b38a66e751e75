#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Exception.h"
#include "platform/InputJournal.h"

// The keyboard macro recorder and player: records the program's input through the input journal
// into a macro file, and plays a macro file back through it. One recording or one playback at a
// time in the process; the end of either is reported through the callbacks given at its start,
// which run after the recorder has let go of its hooks and buffer.
//
// A macro file (".mcr") is N records of 20 bytes, no header: the five fields of TEventMsg as
// 32-bit little-endian numbers, Time counted in milliseconds from the start of the recording.

// "File not found: " and the macro file's full name.
class ENoSuchMacro : public Exception {
public:
    using Exception::Exception;
};

using TMacroCallback = std::function<void()>;

inline constexpr size_t MacroRecordSize = 20;
// A recording stops by itself at this many events.
inline constexpr int MacroCapacity = 100000;

void EncodeEventMsg(const TEventMsg& Event, char* Out);
TEventMsg DecodeEventMsg(const char* In);

// Name with its extension replaced by ".mcr", or ".mcr" appended when it has none.
std::string MacroFileName(const std::string& Name);

// Starts a recording into MacroFileName(Name). A file that could not be written when the recording
// ends is refused here, before anything is recorded (EFCreateError).
void RecordMacro(const std::string& Name, TMacroCallback Ended, TMacroCallback Cancelled);
// Ends a recording and writes its file (EInOutError when that fails); nothing while none runs.
void StopRecording();
// Loads MacroFileName(Name) and starts playing it; ENoSuchMacro when there is no such file.
void PlayMacro(const std::string& Name, TMacroCallback Ended, TMacroCallback Cancelled);
// Releases the event buffer when one is held.
void FreeMacroBuffers();
// Ends a recording (its file is written) or a playback without calling its callbacks: for the
// owner of the callbacks when it goes.
void AbandonMacro();

bool MacroRecording();
bool MacroPlaying();

// The hook procedures, as the input journal calls them.
int32_t JournalRecordProc(int Code, TEventMsg* Event);
int32_t JournalPlaybackProc(int Code, TEventMsg* Event);
int32_t GetMsgProc(int Code, uint32_t Message, uintptr_t WParam);
