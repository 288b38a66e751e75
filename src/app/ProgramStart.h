#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/WindowMessages.h"

// The program block's logic: the command line, the running-instance probe and the hand-over of a
// path to a running instance, and the running instance's answers. Every value of the protocol
// between two instances is fixed here, so both halves read the same constants.

inline constexpr char ApplicationTitle[] = "Orvane";

// The main window publishes itself under its own class name.
inline constexpr char MainWindowClassName[] = "TfrmEditor";
// The probe reads at most 29 characters of a window's class name.
inline constexpr int ClassNameBufferSize = 30;
inline constexpr uint32_t ProbeMessage = 0;
inline constexpr intptr_t ProbeAnswer = 0x123469;
// The hand-over: the first parameter is a global atom holding the path, the second 0. The
// receiver reads the atom's whole name: a path cut short could name another file.
inline constexpr uint32_t OpenFileMessage = 0x401;
// A running instance that does not answer within this time is not waited for any longer.
inline constexpr int InstanceTimeoutMs = 5000;
// How long a start waits for another start that is between its look for a running instance and
// the publishing of its own window (see TStartLock).
inline constexpr int StartLockTimeoutMs = 60000;

// ---- command line --------------------------------------------------------------------------

// Keeps the command-line arguments (without the program's name), each made absolute at once, so
// that a later change of the current folder cannot change the file an argument names. An empty
// argument stays empty.
void SetCommandLine(const std::vector<std::string>& Arguments);
int ParamCount();
// Argument Index (1 .. ParamCount), absolute; 0 gives the executable's path; any other index an
// empty text.
std::string ParamStr(int Index);

// ---- the new process's side -------------------------------------------------------------------

// True when Window is a running instance: its class name, read as the probe reads it, is the main
// window's (ASCII case ignored), and it answers the probe with ProbeAnswer within TimeoutMs.
bool IsRunningInstance(IWindowMessages& Messages, const TWindowRef& Window, int TimeoutMs = InstanceTimeoutMs);
// The first published window that is a running instance; none when there is none.
std::optional<TWindowRef> FindRunningInstance(IWindowMessages& Messages, int TimeoutMs = InstanceTimeoutMs);
// Steps 4 and 5 of the program block: looks for a running instance and, when there is one, hands
// it the first of Arguments (made absolute) as a global atom in the OpenFileMessage, waiting at
// most TimeoutMs for it; the atom is deleted afterwards. Without arguments nothing is sent; later
// arguments are dropped. True when a running instance was found and took the file: this process
// is to end. A hand-over that is not answered (the instance ended meanwhile) gives false, so that
// this process opens the file itself rather than lose it.
bool HandOverToRunningInstance(IWindowMessages& Messages, const std::vector<std::string>& Arguments,
                               int TimeoutMs = InstanceTimeoutMs);

// ---- the running instance's side ------------------------------------------------------------

// The main window's answer to a message of another instance: the probe gets ProbeAnswer; the
// hand-over reads the whole path from the atom in the low 16 bits of WParam and passes it to
// OpenFileByName (the sender deletes the atom). Any other message gets 0. A failure while opening
// is shown to the user in a message box, as the message loop shows any failure, and the answer is
// still given: the running instance never goes down because another one started. (The main
// window answers on its message server's thread and only queues the file there.)
intptr_t AnswerInstanceMessage(uint32_t Msg, uintptr_t WParam,
                               const std::function<void(const std::string& FileName)>& OpenFileByName);

// The files other instances handed over, opened by the window one after another in the order
// they came. They arrive on the message server's thread at any time: before the window has opened
// its own command line (which goes first), or while a file is being opened (a box that asks or
// tells something runs the window's messages meanwhile, and the next file waits until the one
// being opened is done).
class THandOverQueue {
public:
    // Any thread.
    void Push(const std::string& FileName);
    // The window thread, once the command line's files are open: from now on files are opened.
    void Start();
    // The window thread: opens every waiting file in order with Open, unless not started yet or
    // already opening (the opening under way takes the new ones too).
    void OpenWaiting(const std::function<void(const std::string& FileName)>& Open);
    size_t Waiting() const;

private:
    mutable std::mutex FMutex;
    std::deque<std::string> FFiles;
    bool FStarted = false;
    bool FOpening = false;
};
