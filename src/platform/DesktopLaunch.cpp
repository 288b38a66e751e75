#include "DesktopLaunch.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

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

bool RunDesktopOpener(const std::string& Path, std::string& Error, int WaitMs)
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
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitMs);
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                return true;
            Error = WIFEXITED(status) ? OpenerError(WEXITSTATUS(status)) : "The desktop's opener was stopped.";
            return false;
        }
        if (done < 0 && errno != EINTR) {
            Error = std::string("xdg-open: ") + std::strerror(errno);
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Still running: it runs the application itself. Collect it whenever it ends.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
