/*
 * Keeps the command line and runs both ends of the exchange between two instances. A starting
 * process probes the published windows, then sends the first match its file path as an atom. The
 * receiving side turns that message back into a path for a callback. The queue takes paths under a
 * lock from other threads and releases them one at a time, once started, to the thread that opens
 * them.
 */
#include "ProgramStart.h"

#include <exception>

#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

namespace {

std::vector<std::string>& Arguments()
{
    static std::vector<std::string> arguments;
    return arguments;
}

std::string Absolute(const std::string& Path) { return Path.empty() ? Path : ExpandFileName(Path); }

}  // namespace

void SetCommandLine(const std::vector<std::string>& Args)
{
    std::vector<std::string>& kept = Arguments();
    kept.clear();
    for (const std::string& arg : Args)
        kept.push_back(Absolute(arg));
}

int ParamCount() { return static_cast<int>(Arguments().size()); }

std::string ParamStr(int Index)
{
    if (Index == 0)
        return AppPaths::ExeName();
    if (Index < 1 || Index > ParamCount())
        return {};
    return Arguments()[static_cast<size_t>(Index - 1)];
}

bool IsRunningInstance(IWindowMessages& Messages, const TWindowRef& Window, int TimeoutMs)
{
    // The name is compared first, so windows of another class are never sent the probe and cost no
    // timeout.
    if (!ClassNameMatches(Window.ClassName, MainWindowClassName, ClassNameBufferSize))
        return false;
    intptr_t result = 0;
    // A window that does not answer in time is someone we cannot hand anything to.
    if (!Messages.SendMessage(Window, ProbeMessage, 0, 0, result, TimeoutMs))
        return false;
    return result == ProbeAnswer;
}

std::optional<TWindowRef> FindRunningInstance(IWindowMessages& Messages, int TimeoutMs)
{
    for (const TWindowRef& window : Messages.EnumWindows())
        if (IsRunningInstance(Messages, window, TimeoutMs))
            return window;
    return std::nullopt;
}

bool HandOverToRunningInstance(IWindowMessages& Messages, const std::vector<std::string>& Args, int TimeoutMs)
{
    const std::optional<TWindowRef> instance = FindRunningInstance(Messages, TimeoutMs);
    if (!instance)
        return false;
    if (!Args.empty()) {
        // The running instance has a current folder of its own: it must get a path that does not
        // depend on ours.
        const TAtom atom = GlobalAddAtom(Absolute(Args.front()));
        intptr_t result = 0;
        bool answered = false;
        try {
            answered = Messages.SendMessage(*instance, OpenFileMessage, atom, 0, result, TimeoutMs);
        } catch (...) {
            GlobalDeleteAtom(atom);
            throw;
        }
        // Deleted only once the send has returned, because the receiver looks the name up while
        // handling the message; the catch above covers a send that throws.
        GlobalDeleteAtom(atom);
        return answered;
    }
    // With no arguments, finding the instance is enough to report success.
    return true;
}

intptr_t AnswerInstanceMessage(uint32_t Msg, uintptr_t WParam,
                               const std::function<void(const std::string& FileName)>& OpenFileByName)
{
    if (Msg == ProbeMessage)
        return ProbeAnswer;
    if (Msg == OpenFileMessage) {
        std::string path = GlobalGetAtomName(static_cast<TAtom>(WParam & 0xFFFF));
        // Cuts at the first NUL; without one, find gives npos and the whole name stays.
        path = path.substr(0, path.find('\0'));
        try {
            if (OpenFileByName)
                OpenFileByName(path);
        } catch (const std::exception& E) {
            Dialogs().MessageBox(E.what(), ApplicationTitle, MB_OK | MB_ICONHAND);
        }
    }
    // An accepted hand-over also answers 0, so the sender goes by whether the send succeeded, not
    // by this value.
    return 0;
}

void THandOverQueue::Push(const std::string& FileName)
{
    std::lock_guard lock(FMutex);
    FFiles.push_back(FileName);
}

void THandOverQueue::Start() { FStarted = true; }

void THandOverQueue::OpenWaiting(const std::function<void(const std::string& FileName)>& Open)
{
    // A nested call made from within Open returns here, and the outer loop picks up the new files.
    if (!FStarted || FOpening)
        return;
    FOpening = true;
    // Clears the flag on every way out, including a throw from Open; otherwise later calls would
    // open nothing.
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{FOpening};
    for (;;) {
        std::string file;
        {
            // The lock ends before Open runs, so Push is not held up by a slow opening.
            std::lock_guard lock(FMutex);
            if (FFiles.empty())
                return;
            file = std::move(FFiles.front());
            FFiles.pop_front();
        }
        Open(file);
    }
}

size_t THandOverQueue::Waiting() const
{
    std::lock_guard lock(FMutex);
    // A file being opened is already off the queue and not counted.
    return FFiles.size();
}
