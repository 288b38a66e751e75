#pragma once

#include <functional>
#include <string>

// Whether a folder answers before a view reads it on the window thread. A folder on a mount that
// hangs (a network server gone, a failing disk) would freeze the window for as long as the kernel
// waits; the probe asks on a thread of its own and gives up after a time limit, leaving the thread
// to finish on its own.
enum class TFolderProbeResult {
    Readable,
    Denied,    // the user may not read it: listed as empty, without a message
    Failed,    // it is gone or the read failed (Error says why)
    TimedOut,  // no answer within the limit
};

struct TFolderProbe {
    TFolderProbeResult Result = TFolderProbeResult::Readable;
    int Error = 0;  // errno of a failed read
};

TFolderProbe ProbeFolder(const std::string& Path);

// The message a view shows for a probe that failed or timed out; empty for the others.
std::string FolderProbeMessage(const std::string& Path, const TFolderProbe& Probe);

// How long a probe waits, in milliseconds (default 2000). Returns the previous limit.
int SetFolderProbeTimeout(int Milliseconds);
// What the probe runs on its thread: 0 when the folder can be read, else an errno. Tests install
// a slow or failing one; nullptr goes back to reading the folder. Returns the previous one.
using TFolderProbeFunction = std::function<int(const std::string& Path)>;
TFolderProbeFunction SetFolderProbeFunction(TFolderProbeFunction Function);
