#include "MountWatcher.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <tuple>

#include "WindowThread.h"

namespace {

bool MountLess(const TMountEntry& a, const TMountEntry& b)
{
    return std::tie(a.Root, a.Source, a.FsType) < std::tie(b.Root, b.Source, b.FsType);
}

std::string ReadMountInfo()
{
    std::ifstream in("/proc/self/mountinfo", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What makes a mount another one; a change of options alone is not a mount or an unmount. Sorted,
// so that two tables compare whatever order the kernel lists them in.
std::vector<TMountEntry> Signature(const std::string& Text)
{
    std::vector<TMountEntry> mounts;
    for (TMountEntry& m : ParseMountInfo(Text)) {
        TMountEntry key;
        key.Root = std::move(m.Root);
        key.Source = std::move(m.Source);
        key.FsType = std::move(m.FsType);
        mounts.push_back(std::move(key));
    }
    std::sort(mounts.begin(), mounts.end(), MountLess);
    return mounts;
}

// The mount points of the entries that are in one table and not in the other.
std::vector<std::string> ChangedMountPoints(const std::vector<TMountEntry>& Old, const std::vector<TMountEntry>& New)
{
    std::vector<TMountEntry> changed;
    std::set_symmetric_difference(Old.begin(), Old.end(), New.begin(), New.end(), std::back_inserter(changed),
                                  MountLess);
    std::vector<std::string> points;
    for (const TMountEntry& m : changed)
        if (std::find(points.begin(), points.end(), m.Root) == points.end())
            points.push_back(m.Root);
    return points;
}

}  // namespace

struct TMountWatcher::TState {
    TChangeHandler OnChange;
    TTableReader Reader;
    std::vector<TMountEntry> Table;
    // Written and read on the window thread only: posted checks that arrive after the watcher is
    // gone do nothing.
    bool Alive = true;
    // A check is on its way to the window thread; marks until it runs need no other one.
    std::atomic<bool> CheckPosted{false};

    bool Check()
    {
        std::vector<TMountEntry> table = Signature(Reader());
        if (table == Table)
            return false;
        const std::vector<std::string> points = ChangedMountPoints(Table, table);
        Table = std::move(table);
        ReloadShellNamespace();
        if (OnChange)
            OnChange(points);
        return true;
    }
};

TMountWatcher::TMountWatcher(TChangeHandler OnChange, TTableReader Reader) : FState(std::make_shared<TState>())
{
    FState->OnChange = std::move(OnChange);
    FState->Reader = Reader ? std::move(Reader) : TTableReader(ReadMountInfo);
    FState->Table = Signature(FState->Reader());
}

TMountWatcher::~TMountWatcher()
{
    FState->Alive = false;
    if (FThread.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(FStopFd, &one, sizeof one);
        FThread.join();  // it wakes at once
    }
    if (FStopFd >= 0)
        ::close(FStopFd);
}

bool TMountWatcher::Start()
{
    if (FThread.joinable())
        return true;
    const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    FStopFd = ::eventfd(0, EFD_CLOEXEC);
    if (FStopFd < 0) {
        ::close(fd);
        return false;
    }
    FThread = std::thread([state = FState, fd, stop = FStopFd] {
        ::pthread_setname_np(::pthread_self(), "orvane-mounts");
        // The kernel raises POLLPRI (with POLLERR) on the open table after each change; reading the
        // file again from its start clears the mark.
        char buffer[4096];
        for (;;) {
            pollfd p[2] = {{fd, POLLPRI, 0}, {stop, POLLIN, 0}};
            const int ready = ::poll(p, 2, -1);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready < 0 || (p[1].revents & POLLIN))
                break;
            if (!(p[0].revents & (POLLPRI | POLLERR)))
                continue;
            ::lseek(fd, 0, SEEK_SET);
            while (::read(fd, buffer, sizeof buffer) > 0) {
            }
            if (state->CheckPosted.exchange(true))
                continue;
            WindowThread().Post([state] {
                // Cleared before the table is read: a mark that comes during the read posts again.
                state->CheckPosted = false;
                if (state->Alive)
                    state->Check();
            });
        }
        ::close(fd);
    });
    return true;
}

bool TMountWatcher::Check() { return FState->Check(); }
