#include "DesktopLaunch.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "WindowThread.h"

extern char** environ;

namespace {

// xdg-open's exit codes.
std::string OpenerError(int Code)
{
    switch (Code) {
    case 1:
        return "The desktop's opener did not understand the request.";
    case 2:
        return "The file does not exist.";
    case 3:
        return "A program that the desktop's opener needs is missing.";
    case 4:
        return "No application could open it.";
    default:
        return "The desktop's opener failed (exit code " + std::to_string(Code) + ").";
    }
}

}  // namespace

namespace {

// The outcome of an opener that has ended with Status: empty when it opened.
std::string OutcomeOf(int Status)
{
    if (WIFEXITED(Status) && WEXITSTATUS(Status) == 0)
        return {};
    return WIFEXITED(Status) ? OpenerError(WEXITSTATUS(Status)) : "The desktop's opener was stopped.";
}

}  // namespace

TOpenState RunDesktopOpener(const std::string& Path, std::string& Error, TOpenEnded Ended, int WaitMs)
{
    // Not every xdg-open understands "--": a relative path that looks like an option is given a
    // "./" instead, which no option starts with.
    const std::string target = !Path.empty() && Path[0] == '-' ? "./" + Path : Path;
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (spawned != 0) {
        Error = spawned == ENOENT ? "xdg-open was not found: install xdg-utils."
                                  : std::string("xdg-open could not be started: ") + std::strerror(spawned);
        return TOpenState::osFailed;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitMs);
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            Error = OutcomeOf(status);
            return Error.empty() ? TOpenState::osOpened : TOpenState::osFailed;
        }
        if (done < 0 && errno != EINTR) {
            Error = std::string("xdg-open: ") + std::strerror(errno);
            return TOpenState::osFailed;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Still running: its outcome is known only when it ends, whenever that is.
    std::thread([pid, Ended = std::move(Ended)] {
        int status = 0;
        pid_t done;
        while ((done = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        const std::string error = done == pid ? OutcomeOf(status) : std::string("xdg-open: ") + std::strerror(errno);
        if (Ended)
            WindowThread().Post([Ended, error] { Ended(error); });
    }).detach();
    return TOpenState::osPending;
}
