/*
 * Runs the desktop's command-line tools as child processes, to open a path or to ask for a default
 * application. Opening polls the child for a limited time and then leaves it to a detached thread,
 * which reports through the window thread. The query reads the child's output through a pipe
 * against a deadline and kills the child if the output did not end properly. Once a child has
 * started, each path waits for it, so that it does not remain as a zombie.
 */
#include "DesktopLaunch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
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
    // A child ended by a signal has no exit code to translate.
    return WIFEXITED(Status) ? OpenerError(WEXITSTATUS(Status)) : "The desktop's opener was stopped.";
}

}  // namespace

// Error is empty after osOpened, holds a message after osFailed and is left as it was for
// osPending. Ended is used only in the pending case.
TOpenState RunDesktopOpener(const std::string& Path, std::string& Error, TOpenEnded Ended, int WaitMs)
{
    // Not every xdg-open understands "--": a relative path that looks like an option is given a
    // "./" instead, which no option starts with.
    const std::string target = !Path.empty() && Path[0] == '-' ? "./" + Path : Path;
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so errno is not consulted here.
    if (spawned != 0) {
        Error = spawned == ENOENT ? "xdg-open was not found: install xdg-utils."
                                  : std::string("xdg-open could not be started: ") + std::strerror(spawned);
        return TOpenState::osFailed;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitMs);
    for (;;) {
        int status = 0;
        // WNOHANG makes this return 0 while the child is still running. The deadline is tested
        // only afterwards, so even a WaitMs of 0 checks the child once.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            Error = OutcomeOf(status);
            return Error.empty() ? TOpenState::osOpened : TOpenState::osFailed;
        }
        // For example ECHILD, when the child's status has already been collected elsewhere; its
        // outcome can then no longer be learned.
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
        // This wait is needed even without a handler, because it also collects the ended child.
        while ((done = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        const std::string error = done == pid ? OutcomeOf(status) : std::string("xdg-open: ") + std::strerror(errno);
        if (Ended)
            WindowThread().Post([Ended, error] { Ended(error); });
    }).detach();
    return TOpenState::osPending;
}

std::string QueryDesktopDefault(const std::string& MimeType, int WaitMs)
{
    // A leading "-" would be taken by the tool as an option rather than a type.
    if (MimeType.empty() || MimeType[0] == '-')
        return std::string();
    int out[2];
    // Close-on-exec keeps the pipe's own descriptors out of started programs; the copy that dup2
    // makes as the child's standard output stays open.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return std::string();
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return std::string();
    }
    // With input and error output on /dev/null, the tool can neither wait for the terminal nor
    // write to it.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char program[] = "xdg-mime";
    char query[] = "query";
    char which[] = "default";
    char* argv[] = {program, query, which, const_cast<char*>(MimeType.c_str()), nullptr};
    pid_t pid = 0;
    const bool started = ::posix_spawnp(&pid, program, &actions, nullptr, argv, environ) == 0;
    // The parent's write end is closed next: while it stayed open, read would never report the end
    // of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (!started) {
        ::close(out[0]);
        return std::string();
    }
    std::string answer;
    bool complete = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitMs);
    for (;;) {
        // The remaining time is worked out anew in each round, so interruptions and output in
        // small pieces do not extend the limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        pollfd p{out[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[512];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Only end of file marks the answer as complete; a time-out, a read error or too much
            // output leaves it false.
            complete = n == 0;
            break;
        }
        // A desktop entry's id is short; more than this is not an answer.
        if (answer.size() > 4096)
            break;
        answer.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    // Killing comes before the wait below, which would otherwise last as long as the unfinished
    // tool does.
    if (!complete)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::string();
    // Only the first line counts; without a newline, find returns npos and the whole text is kept.
    answer = answer.substr(0, answer.find('\n'));
    while (!answer.empty() && (answer.back() == ' ' || answer.back() == '\t' || answer.back() == '\r'))
        answer.pop_back();
    return answer;
}
