#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// A one-shot watcher of one folder: a worker thread that waits for the first change of the kinds
// in its filter and then ends. Its end handler runs on the window thread (WindowThread.h) and is
// the whole report; whoever wants to follow later changes starts a new watcher.
//
// The watch is set up when the watcher is created, so a change right after creation is reported
// even before the thread runs. The thread sleeps until the kernel has an event for it or it is
// told to stop: an idle watcher costs no processor time at all. A stopped watcher never calls its
// end handler, not even for a change it saw just before the stop, because the stop and the
// handler's dispatch both happen on the window thread.
//
// The watcher frees itself when it ends: the creator's handle only keeps the object readable.
// Stopping one and dropping the handle is all it takes; nothing ever waits for the thread.

// The kinds of change, bit n of a filter for kind n.
enum TFileChangeKind : std::uint8_t {
    fcFileName = 0,   // a file is created, deleted or renamed
    fcDirName = 1,    // a sub-folder is created, deleted or renamed
    fcAttributes = 2,
    fcSize = 3,
    fcLastWrite = 4,
    fcSecurity = 5,
};
using TFileChangeFilter = std::uint8_t;
inline constexpr TFileChangeFilter FileChangeBit(TFileChangeKind Kind) { return static_cast<TFileChangeFilter>(1u << Kind); }

class TFileChangeThread : public std::enable_shared_from_this<TFileChangeThread> {
public:
    using TEndHandler = std::function<void(TFileChangeThread& Sender)>;

    // Sets the watch up; the thread waits until Resume. A folder that does not exist or cannot be
    // watched gives a failed watcher (Failed, ReturnValue = the system's error code), which never
    // reports.
    static std::shared_ptr<TFileChangeThread> Create(const std::string& Directory, TFileChangeFilter Filter,
                                                     bool WatchSubtree);
    ~TFileChangeThread();
    TFileChangeThread(const TFileChangeThread&) = delete;
    TFileChangeThread& operator=(const TFileChangeThread&) = delete;

    // Set before Resume, on the window thread.
    void SetOnTerminate(TEndHandler Handler) { FOnTerminate = std::move(Handler); }
    void Resume();
    // Window thread: asks the thread to stop (it wakes at once) and drops the end handler.
    void Terminate();

    const std::string& Directory() const { return FDirectory; }
    TFileChangeFilter Filter() const { return FFilter; }
    bool WatchSubtree() const { return FWatchSubtree; }
    // Ended for another reason than a change (stopped or failed).
    bool Failed() const { return FError.load(); }
    int ReturnValue() const { return FReturnValue.load(); }
    bool Terminated() const { return FTerminated.load(); }

    // Watchers whose thread has not ended yet, process-wide.
    static long LiveCount();
    // The inotify events a filter asks the kernel for.
    static std::uint32_t InotifyMask(TFileChangeFilter Filter);
    // Whether one event (its inotify mask) is a change of a kind in the filter. The watched folder
    // going away (deleted, moved, unmounted) and lost events always count.
    static bool IsChange(std::uint32_t EventMask, TFileChangeFilter Filter);

private:
    TFileChangeThread(const std::string& Directory, TFileChangeFilter Filter, bool WatchSubtree);
    void Execute();
    void AddWatches();

    std::string FDirectory;
    TFileChangeFilter FFilter;
    bool FWatchSubtree;
    int FFd = -1;      // the inotify instance
    int FStopFd = -1;  // written by Terminate: wakes the thread that sleeps on FFd
    std::atomic<bool> FError{false};
    std::atomic<int> FReturnValue{0};
    std::atomic<bool> FTerminated{false};
    bool FStarted = false;
    TEndHandler FOnTerminate;
};
