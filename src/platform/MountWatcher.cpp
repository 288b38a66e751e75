#include "MountWatcher.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "WindowThread.h"

namespace {

std::string ReadMountInfo()
{
    std::ifstream in("/proc/self/mountinfo", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What makes a mount another one; a change of options alone is not a mount or an unmount.
std::vector<std::string> Signature(const std::string& Text)
{
    std::vector<std::string> lines;
    for (const TMountEntry& m : ParseMountInfo(Text))
        lines.push_back(m.Root + '\0' + m.Source + '\0' + m.FsType);
    return lines;
}

}  // namespace

struct TMountWatcher::TState {
    std::function<void()> OnChange;
    TTableReader Reader;
    std::vector<std::string> Table;
    // Written and read on the window thread only: posted checks that arrive after the watcher is
    // gone do nothing.
    bool Alive = true;
    std::atomic<bool> Stop{false};

    bool Check()
    {
        std::vector<std::string> table = Signature(Reader());
        if (table == Table)
            return false;
        Table = std::move(table);
        ReloadShellNamespace();
        if (OnChange)
            OnChange();
        return true;
    }
};

TMountWatcher::TMountWatcher(std::function<void()> OnChange, TTableReader Reader) : FState(std::make_shared<TState>())
{
    FState->OnChange = std::move(OnChange);
    FState->Reader = Reader ? std::move(Reader) : TTableReader(ReadMountInfo);
    FState->Table = Signature(FState->Reader());
}

TMountWatcher::~TMountWatcher()
{
    FState->Alive = false;
    FState->Stop = true;
    if (FThread.joinable())
        FThread.join();  // at most one wait period
}

bool TMountWatcher::Start()
{
    if (FThread.joinable())
        return true;
    const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    FThread = std::thread([state = FState, fd] {
        // The kernel raises POLLPRI (with POLLERR) on the open table after each change; reading the
        // file again from its start clears the mark.
        char buffer[4096];
        while (!state->Stop) {
            pollfd p{fd, POLLPRI, 0};
            const int ready = ::poll(&p, 1, 10);
            if (ready <= 0 || !(p.revents & (POLLPRI | POLLERR)))
                continue;
            ::lseek(fd, 0, SEEK_SET);
            while (::read(fd, buffer, sizeof buffer) > 0) {
            }
            WindowThread().Post([state] {
                if (state->Alive)
                    state->Check();
            });
        }
        ::close(fd);
    });
    return true;
}

bool TMountWatcher::Check() { return FState->Check(); }
