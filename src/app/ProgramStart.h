#pragma once

#include <cstdint>
#include <functional>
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
// The hand-over: the first parameter is a global atom holding the path, the second 0.
inline constexpr uint32_t OpenFileMessage = 0x401;
// The receiver reads at most 259 characters of the atom's name.
inline constexpr int AtomNameBufferSize = 260;
// A running instance that does not answer within this time is not waited for any longer.
inline constexpr int InstanceTimeoutMs = 5000;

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
// arguments are dropped. True when a running instance was found: this process is to end.
bool HandOverToRunningInstance(IWindowMessages& Messages, const std::vector<std::string>& Arguments,
                               int TimeoutMs = InstanceTimeoutMs);

// ---- the running instance's side ------------------------------------------------------------

// The main window's answer to a message of another instance: the probe gets ProbeAnswer; the
// hand-over reads the path from the atom in the low 16 bits of WParam and passes it to
// OpenFileByName (the sender deletes the atom). Any other message gets 0. A failure while opening
// is shown to the user in a message box, as the message loop shows any failure, and the answer is
// still given: the running instance never goes down because another one started.
intptr_t AnswerInstanceMessage(uint32_t Msg, uintptr_t WParam,
                               const std::function<void(const std::string& FileName)>& OpenFileByName);
