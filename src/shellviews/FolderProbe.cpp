/*
 * Tests whether a folder can be read without blocking the caller beyond a time limit. ProbeFolder
 * runs the current probe function on a detached thread and waits on a state both sides share; the
 * errno that comes back, or its absence, decides the result. The limit is atomic and the
 * replaceable function sits behind a mutex, so both can be changed while probes run.
 */
#include "FolderProbe.h"

#include <dirent.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {

std::atomic<int> gTimeoutMs{2000};

// Reads the folder as far as its first entry: that is where a hanging mount stops answering.
int ReadFirstEntry(const std::string& Path)
{
    struct stat st {};
    if (::stat(Path.c_str(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    DIR* dir = ::opendir(Path.c_str());
    if (!dir)
        return errno;
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // has to start at 0. An empty folder thus counts as readable.
    errno = 0;
    ::readdir(dir);
    // Saved before closedir, which may change errno.
    const int error = errno;
    ::closedir(dir);
    return error;
}

std::mutex gFunctionLock;
TFolderProbeFunction gFunction;

TFolderProbeFunction CurrentFunction()
{
    // The copy is taken under the lock and run outside it, so a slow probe does not hold up
    // SetFolderProbeFunction.
    std::lock_guard<std::mutex> lock(gFunctionLock);
    return gFunction ? gFunction : TFolderProbeFunction(ReadFirstEntry);
}

struct TProbeState {
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
    int Error = 0;
};

}  // namespace

TFolderProbe ProbeFolder(const std::string& Path)
{
    auto state = std::make_shared<TProbeState>();
    TFolderProbeFunction function = CurrentFunction();
    // The thread holds the state; a probe given up on ends on its own and tells nobody.
    std::thread([state, function = std::move(function), Path] {
        const int error = function(Path);
        std::lock_guard<std::mutex> lock(state->Lock);
        state->Error = error;
        state->Finished = true;
        state->Done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(state->Lock);
    TFolderProbe probe;
    // The predicate covers a probe that finished before the wait began as well as spurious
    // wake-ups. On a timeout Error stays 0, since no errno has arrived.
    if (!state->Done.wait_for(lock, std::chrono::milliseconds(gTimeoutMs.load()), [&] { return state->Finished; })) {
        probe.Result = TFolderProbeResult::TimedOut;
        return probe;
    }
    probe.Error = state->Error;
    if (probe.Error == 0)
        probe.Result = TFolderProbeResult::Readable;
    else if (probe.Error == EACCES || probe.Error == EPERM)
        probe.Result = TFolderProbeResult::Denied;
    else
        probe.Result = TFolderProbeResult::Failed;
    return probe;
}

std::string FolderProbeMessage(const std::string& Path, const TFolderProbe& Probe)
{
    switch (Probe.Result) {
    case TFolderProbeResult::Failed:
        return "Cannot read the folder \"" + Path + "\": " + std::strerror(Probe.Error) + ".";
    case TFolderProbeResult::TimedOut:
        return "The folder \"" + Path + "\" does not answer; it was not read.";
    default:
        return std::string();
    }
}

int SetFolderProbeTimeout(int Milliseconds) { return gTimeoutMs.exchange(Milliseconds); }

TFolderProbeFunction SetFolderProbeFunction(TFolderProbeFunction Function)
{
    std::lock_guard<std::mutex> lock(gFunctionLock);
    return std::exchange(gFunction, std::move(Function));
}
