#include "MacroRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "app/ProgramStart.h"
#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/KeyCodes.h"

namespace {

constexpr const char* SCapacityReached = "You have reached the maximum recording capacity!\rRecording has stopped.";
constexpr const char* SWarning = "Warning";

// The recorder's state: one recording or one playback per process, on the window thread.
struct TRecorderState {
    bool Recording = false;
    bool Playing = false;
    // Recording: room for one event more than the capacity, allocated once at the start.
    // Playing: the file's records.
    std::vector<char> Buffer;
    int EventCount = 0;
    int EventIndex = 0;
    uint32_t StartTime = 0;
    bool HooksInstalled = false;
    std::string MacroFile;
    TMacroCallback RecordEnded, RecordCancelled, PlayEnded, PlayCancelled;
};
TRecorderState gState;

void Put32(char* Out, uint32_t Value)
{
    for (int i = 0; i < 4; ++i)
        Out[i] = static_cast<char>((Value >> (8 * i)) & 0xFF);
}

uint32_t Get32(const char* In)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(In[i]);
    return value;
}

void InstallHooks(TJournalProc Journal, bool Record)
{
    if (Record)
        InputJournal().SetRecordHook(Journal);
    else
        InputJournal().SetPlaybackHook(Journal);
    InputJournal().SetMessageHook(&GetMsgProc);
    gState.HooksInstalled = true;
}

void RemoveHooks()
{
    InputJournal().SetRecordHook(nullptr);
    InputJournal().SetPlaybackHook(nullptr);
    InputJournal().SetMessageHook(nullptr);
    gState.HooksInstalled = false;
}

void ReleaseBuffer() { std::vector<char>().swap(gState.Buffer); }

// Runs a callback the recorder was given; taken out first, since it may start the next playback.
void Notify(const TMacroCallback& Callback)
{
    if (TMacroCallback callback = Callback)
        callback();
}

// Ends a playback without a word: hooks and buffer go before the callback runs.
void EndPlayback(const TMacroCallback& Callback)
{
    gState.Playing = false;
    RemoveHooks();
    ReleaseBuffer();
    Notify(Callback);
}

// A hook runs inside the window system's event handling, where no failure may go on: one that
// writing the file raised is shown as the message loop shows failures.
void StopRecordingAndReport()
{
    try {
        StopRecording();
    } catch (const Exception& E) {
        Dialogs().MessageBox(E.Message(), ApplicationTitle, MB_OK | MB_ICONHAND);
    }
}

// Whether FileName can be created or replaced, so that a recording is never made for nothing.
bool CanWriteFile(const std::string& FileName, std::string& Reason)
{
    const std::string folder = ExtractFilePath(FileName);
    if (::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        Reason = std::strerror(errno);
        return false;
    }
    if (::faccessat(AT_FDCWD, FileName.c_str(), F_OK, 0) == 0 &&
        ::faccessat(AT_FDCWD, FileName.c_str(), W_OK, AT_EACCESS) != 0) {
        Reason = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

void EncodeEventMsg(const TEventMsg& Event, char* Out)
{
    Put32(Out, Event.Message);
    Put32(Out + 4, Event.ParamL);
    Put32(Out + 8, Event.ParamH);
    Put32(Out + 12, Event.Time);
    Put32(Out + 16, Event.Hwnd);
}

TEventMsg DecodeEventMsg(const char* In)
{
    TEventMsg e;
    e.Message = Get32(In);
    e.ParamL = Get32(In + 4);
    e.ParamH = Get32(In + 8);
    e.Time = Get32(In + 12);
    e.Hwnd = Get32(In + 16);
    return e;
}

std::string MacroFileName(const std::string& Name) { return ChangeFileExt(Name, ".mcr"); }

void RecordMacro(const std::string& Name, TMacroCallback Ended, TMacroCallback Cancelled)
{
    if (gState.Recording || gState.Playing)
        return;
    const std::string file = MacroFileName(Name);
    // The events exist only in memory until the recording ends: find out now whether they could
    // be kept then, rather than after the user has done all the work.
    const std::string target = AppPaths::WriteLocation(file);
    if (target != file)
        ForceDirectories(ExtractFilePath(target));
    if (std::string reason; !CanWriteFile(target, reason))
        throw EFCreateError("Cannot record a macro: the file \"" + target + "\" cannot be written. " + reason);

    gState.MacroFile = file;
    gState.Buffer.assign((MacroCapacity + 1) * MacroRecordSize, 0);
    gState.EventIndex = 0;
    gState.RecordEnded = std::move(Ended);
    gState.RecordCancelled = std::move(Cancelled);
    gState.Recording = true;
    gState.StartTime = InputJournal().TickCount();
    InstallHooks(&JournalRecordProc, true);
}

void StopRecording()
{
    if (!gState.Recording)
        return;
    gState.Recording = false;
    RemoveHooks();
    std::string data(gState.Buffer.data(), static_cast<size_t>(gState.EventIndex) * MacroRecordSize);
    ReleaseBuffer();
    const std::string target = AppPaths::WriteLocation(gState.MacroFile);
    if (target != gState.MacroFile)
        ForceDirectories(ExtractFilePath(target));
    WriteFileAtomically(target, data);
}

void PlayMacro(const std::string& Name, TMacroCallback Ended, TMacroCallback Cancelled)
{
    if (gState.Recording || gState.Playing)
        return;
    const std::string file = MacroFileName(Name);
    const std::string source = AppPaths::ReadLocation(file);
    if (!FileExists(source))
        throw ENoSuchMacro("File not found: " + ExpandFileName(file));
    std::string data = ReadFileBytes(source);
    // A file cut short plays the whole records it has.
    gState.EventCount = static_cast<int>(data.size() / MacroRecordSize);
    gState.Buffer.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(gState.EventCount * MacroRecordSize));
    gState.MacroFile = file;
    gState.EventIndex = 0;
    gState.PlayEnded = std::move(Ended);
    gState.PlayCancelled = std::move(Cancelled);
    gState.Playing = true;
    // A Ctrl+Break pressed before the start does not count.
    InputJournal().CancelKeyPressed();
    gState.StartTime = InputJournal().TickCount();
    InstallHooks(&JournalPlaybackProc, false);
}

void FreeMacroBuffers()
{
    if (!gState.Buffer.empty())
        ReleaseBuffer();
}

void AbandonMacro()
{
    gState.RecordEnded = gState.RecordCancelled = gState.PlayEnded = gState.PlayCancelled = nullptr;
    if (gState.Recording) {
        StopRecording();
    } else if (gState.HooksInstalled) {
        gState.Playing = false;
        RemoveHooks();
        ReleaseBuffer();
    }
}

bool MacroRecording() { return gState.Recording; }
bool MacroPlaying() { return gState.Playing; }

int32_t JournalRecordProc(int Code, TEventMsg* Event)
{
    switch (Code) {
    case HC_ACTION:
        if (gState.Recording && Event) {
            TEventMsg e = *Event;
            e.Time -= gState.StartTime;
            EncodeEventMsg(e, gState.Buffer.data() + static_cast<size_t>(gState.EventIndex) * MacroRecordSize);
            if (gState.EventIndex >= MacroCapacity) {
                Dialogs().Beep(MB_OK);
                StopRecordingAndReport();
                Dialogs().MessageBox(SCapacityReached, SWarning, MB_OK | MB_ICONEXCLAMATION);
                Notify(gState.RecordEnded);
            } else {
                ++gState.EventIndex;
            }
        }
        return 0;
    case HC_SYSMODALON:
        // The recording pauses while a system-modal window is up.
        gState.Recording = false;
        return 0;
    case HC_SYSMODALOFF:
        gState.Recording = true;
        return 0;
    default:
        return 0;
    }
}

int32_t JournalPlaybackProc(int Code, TEventMsg* Event)
{
    switch (Code) {
    case HC_GETNEXT:
        if (!gState.Playing || !Event)
            return 0;
        // A file without events has nothing to give: the playback ends at once.
        if (gState.EventIndex >= gState.EventCount) {
            EndPlayback(gState.PlayEnded);
            return 0;
        }
        *Event = DecodeEventMsg(gState.Buffer.data() + static_cast<size_t>(gState.EventIndex) * MacroRecordSize);
        Event->Time += gState.StartTime;
        return 0;
    case HC_SKIP:
        if (!gState.Playing)
            return 0;
        if (InputJournal().CancelKeyPressed()) {
            EndPlayback(gState.PlayCancelled);
            return 0;
        }
        ++gState.EventIndex;
        // The last recorded event is the one that stopped the recording: it is not played.
        if (gState.EventIndex > gState.EventCount - 2)
            EndPlayback(gState.PlayEnded);
        return 0;
    case HC_SYSMODALON:
        gState.Playing = false;
        return 0;
    case HC_SYSMODALOFF:
        if (gState.HooksInstalled)
            EndPlayback(gState.PlayCancelled);
        return 0;
    default:
        return 0;
    }
}

int32_t GetMsgProc(int Code, uint32_t Message, uintptr_t WParam)
{
    if (Code != HC_ACTION)
        return 0;
    if (Message == WM_CANCELJOURNAL) {
        Dialogs().Beep(MB_OK);
        if (gState.Recording) {
            StopRecordingAndReport();
            Notify(gState.RecordCancelled);
        } else if (gState.HooksInstalled) {
            EndPlayback(gState.PlayCancelled);
        }
    } else if (Message == WM_KEYDOWN) {
        if (WParam == VK_CANCEL && gState.Recording) {
            StopRecordingAndReport();
            Notify(gState.RecordEnded);
        }
    }
    return 0;
}
