#include "FileChangeThread.h"

#include <dirent.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "WindowThread.h"

namespace {

std::atomic<long> gLive{0};

constexpr std::uint32_t NameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// The folder itself went away, or the kernel dropped events: the folder must be read again.
constexpr std::uint32_t GoneEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_Q_OVERFLOW | IN_IGNORED;

// Reports at the end of the process watchers that were never stopped, instead of failing there.
struct TLeftoverReport {
    ~TLeftoverReport()
    {
        const long live = gLive.load();
        if (live > 0)
            std::fprintf(stderr, "orvane: %ld folder watcher(s) still running at exit\n", live);
    }
} gLeftoverReport;

}  // namespace

std::uint32_t TFileChangeThread::InotifyMask(TFileChangeFilter Filter)
{
    std::uint32_t mask = IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    if (Filter & (FileChangeBit(fcFileName) | FileChangeBit(fcDirName)))
        mask |= NameEvents;
    if (Filter & (FileChangeBit(fcAttributes) | FileChangeBit(fcSecurity)))
        mask |= IN_ATTRIB;
    if (Filter & (FileChangeBit(fcSize) | FileChangeBit(fcLastWrite)))
        mask |= IN_MODIFY | IN_CLOSE_WRITE;
    return mask;
}

bool TFileChangeThread::IsChange(std::uint32_t EventMask, TFileChangeFilter Filter)
{
    if (EventMask & GoneEvents)
        return true;
    if (EventMask & NameEvents) {
        const TFileChangeKind kind = (EventMask & IN_ISDIR) ? fcDirName : fcFileName;
        if (Filter & FileChangeBit(kind))
            return true;
    }
    if ((EventMask & IN_ATTRIB) && (Filter & (FileChangeBit(fcAttributes) | FileChangeBit(fcSecurity))))
        return true;
    if ((EventMask & (IN_MODIFY | IN_CLOSE_WRITE)) && (Filter & (FileChangeBit(fcSize) | FileChangeBit(fcLastWrite))))
        return true;
    return false;
}

TFileChangeThread::TFileChangeThread(const std::string& Directory, TFileChangeFilter Filter, bool WatchSubtree)
    : FDirectory(Directory), FFilter(Filter), FWatchSubtree(WatchSubtree)
{
    ++gLive;
}

TFileChangeThread::~TFileChangeThread()
{
    // Closed only here: Terminate may write to the stop descriptor after the thread has ended.
    if (FFd >= 0)
        ::close(FFd);
    if (FStopFd >= 0)
        ::close(FStopFd);
    // A watcher that never ran has no thread that could have counted it out.
    if (!FStarted)
        --gLive;
}

std::shared_ptr<TFileChangeThread> TFileChangeThread::Create(const std::string& Directory, TFileChangeFilter Filter,
                                                             bool WatchSubtree)
{
    std::shared_ptr<TFileChangeThread> watcher(new TFileChangeThread(Directory, Filter, WatchSubtree));
    watcher->FStopFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (watcher->FStopFd < 0) {
        watcher->FReturnValue = errno;
        watcher->FError = true;
        return watcher;
    }
    watcher->FFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watcher->FFd < 0) {
        // The instances are shared with every other program of the user (fs.inotify.max_user_instances).
        watcher->FReturnValue = errno;
        watcher->FError = true;
        return watcher;
    }
    if (::inotify_add_watch(watcher->FFd, Directory.c_str(), InotifyMask(Filter)) < 0) {
        watcher->FReturnValue = errno;
        watcher->FError = true;
        ::close(watcher->FFd);
        watcher->FFd = -1;
        return watcher;
    }
    if (WatchSubtree)
        watcher->AddWatches();
    return watcher;
}

// The kernel watches one folder per watch: a subtree is the folders below, as they are now. A
// folder made later is itself a change, after which the caller watches anew.
void TFileChangeThread::AddWatches()
{
    std::vector<std::string> pending{FDirectory};
    while (!pending.empty()) {
        const std::string folder = pending.back();
        pending.pop_back();
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            continue;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string path = folder + (folder.back() == '/' ? "" : "/") + name;
            struct stat st {};
            // Links are not followed: a link to a parent would never end.
            if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                continue;
            if (::inotify_add_watch(FFd, path.c_str(), InotifyMask(FFilter)) >= 0)
                pending.push_back(path);
        }
        ::closedir(dir);
    }
}

void TFileChangeThread::Resume()
{
    if (FStarted)
        return;
    FStarted = true;
    if (FFd < 0) {
        --gLive;  // failed: nothing to wait for
        return;
    }
    // The thread holds the watcher for as long as it runs, so the creator may drop its handle.
    std::thread([self = shared_from_this()] { self->Execute(); }).detach();
}

void TFileChangeThread::Terminate()
{
    FTerminated = true;
    FOnTerminate = nullptr;
    if (FStopFd >= 0) {
        const std::uint64_t one = 1;
        // Cannot fail short of the counter's overflow, and one wake-up is all it takes.
        [[maybe_unused]] const ssize_t written = ::write(FStopFd, &one, sizeof one);
    }
}

void TFileChangeThread::Execute()
{
    ::pthread_setname_np(::pthread_self(), "orvane-watch");
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    while (!changed) {
        // No time-out: the thread wakes for an event or for the stop request, never to look.
        pollfd p[2] = {{FFd, POLLIN, 0}, {FStopFd, POLLIN, 0}};
        const int ready = ::poll(p, 2, -1);
        if (FTerminated)
            break;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            changed = true;  // a failed wait counts as a change: the folder is read again
            break;
        }
        if (!(p[0].revents & (POLLIN | POLLERR | POLLHUP)))
            continue;
        const ssize_t length = ::read(FFd, buffer, sizeof buffer);
        if (length <= 0) {
            if (length < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            changed = true;
            break;
        }
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (IsChange(event->mask, FFilter))
                changed = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (!changed) {
        FError = true;
        --gLive;
        return;
    }
    // The handler runs on the window thread, which also holds the stop request: a watcher stopped
    // before the call gets there reports nothing.
    WindowThread().Post([self = shared_from_this()] {
        if (!self->FTerminated && self->FOnTerminate) {
            TEndHandler handler = std::move(self->FOnTerminate);
            handler(*self);
        }
    });
    --gLive;
}

long TFileChangeThread::LiveCount() { return gLive.load(); }
