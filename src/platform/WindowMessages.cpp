/*
 * Keeps the process-wide side of messaging between instances: the current backend, the atom table
 * and a file lock for start-up. While a TForeignAtoms lives, name lookups on its thread read the
 * sender's atoms before the process's own. The own table is shared between threads under a mutex;
 * the foreign one is per thread and needs none. A backend is not owned here and must stay alive
 * while installed.
 */
#include "WindowMessages.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "CodePage.h"

namespace {

class TNoWindows : public IWindowMessages {
public:
    std::vector<TWindowRef> EnumWindows() override { return {}; }
    bool SendMessage(const TWindowRef&, uint32_t, uintptr_t, intptr_t, intptr_t&, int) override { return false; }
};

IWindowMessages* gBackend = nullptr;

struct TAtoms {
    std::mutex Mutex;
    std::map<TAtom, std::string> Own;
    TAtom Next = 0xC000;  // string atoms live in the upper range
};

// The sender's atoms belong to the message being handled, so to the thread handling it.
thread_local std::map<TAtom, std::string> tForeign;

TAtoms& Atoms()
{
    static TAtoms atoms;
    return atoms;
}

}  // namespace

IWindowMessages& WindowMessages()
{
    static TNoWindows none;
    return gBackend ? *gBackend : none;
}

IWindowMessages* SetWindowMessagesBackend(IWindowMessages* Backend) { return std::exchange(gBackend, Backend); }

TAtom GlobalAddAtom(const std::string& Name)
{
    TAtoms& a = Atoms();
    std::lock_guard lock(a.Mutex);
    // A name already held, in either ASCII case, gives back its atom and keeps its first spelling.
    for (const auto& [atom, name] : a.Own)
        if (SameText(name, Name))
            return atom;
    TAtom atom = a.Next++;
    // Next has 16 bits and wraps to 0 after 0xFFFF; restarting at 0xC000 keeps new atoms in the
    // upper range.
    if (a.Next == 0)
        a.Next = 0xC000;
    a.Own[atom] = Name;
    return atom;
}

std::string GlobalGetAtomName(TAtom Atom)
{
    // The foreign table goes first because each process numbers from 0xC000, so the same number
    // may also name something else here.
    if (auto f = tForeign.find(Atom); f != tForeign.end())
        return f->second;
    TAtoms& a = Atoms();
    std::lock_guard lock(a.Mutex);
    if (auto it = a.Own.find(Atom); it != a.Own.end())
        return it->second;
    return {};
}

std::string GlobalGetAtomName(TAtom Atom, int BufferSize)
{
    if (BufferSize < 1)
        return {};
    std::string name = GlobalGetAtomName(Atom);
    // One place is kept for a terminator: a BufferSize of 5 gives at most 4 characters.
    if (static_cast<int>(name.size()) > BufferSize - 1)
        name.resize(static_cast<size_t>(BufferSize - 1));
    return name;
}

void GlobalDeleteAtom(TAtom Atom)
{
    TAtoms& a = Atoms();
    std::lock_guard lock(a.Mutex);
    a.Own.erase(Atom);
}

std::vector<std::pair<TAtom, std::string>> GlobalAtomTable()
{
    TAtoms& a = Atoms();
    std::lock_guard lock(a.Mutex);
    return {a.Own.begin(), a.Own.end()};
}

TForeignAtoms::TForeignAtoms(std::vector<std::pair<TAtom, std::string>> Atoms_)
{
    // Replaces the thread's table, and the destructor empties it, so only one such object should
    // live on a thread at a time.
    tForeign = {Atoms_.begin(), Atoms_.end()};
}

TForeignAtoms::~TForeignAtoms() { tForeign.clear(); }

bool ClassNameMatches(const std::string& ClassName, const std::string& Expected, int Buffer)
{
    const std::string read = ClassName.substr(0, static_cast<size_t>(Buffer > 0 ? Buffer - 1 : 0));
    return SameText(read, Expected);
}

TStartLock::TStartLock(const std::string& LockFileName, int TimeoutMs)
{
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor, which would hold
    // the lock after this process closed its own.
    const int fd = ::open(LockFileName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    for (;;) {
        // A blocking flock has no time limit, so the lock is polled. The attempt precedes the
        // deadline test, so a TimeoutMs of 0 still tries once.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            FFd = fd;
            return;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(fd);
}

TStartLock::~TStartLock() { Release(); }

void TStartLock::Release()
{
    if (FFd < 0)
        return;
    // Closing the file releases the lock.
    ::close(FFd);
    FFd = -1;
}
