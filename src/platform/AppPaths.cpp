#include "AppPaths.h"

#include <unistd.h>

#include <climits>
#include <mutex>

#include "FileSystem.h"

namespace {
std::mutex gMutex;
std::string gOverride;

std::string RunningExecutable()
{
    char buffer[PATH_MAX + 1];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string("orvane");
}
}  // namespace

std::string AppPaths::ExeName()
{
    std::lock_guard lock(gMutex);
    if (!gOverride.empty())
        return gOverride;
    static const std::string running = RunningExecutable();
    return running;
}

std::string AppPaths::ExeFolder() { return ExtractFilePath(ExeName()); }

void AppPaths::SetExeName(std::string Path)
{
    std::lock_guard lock(gMutex);
    gOverride = std::move(Path);
}

void AppPaths::ResetExeName()
{
    std::lock_guard lock(gMutex);
    gOverride.clear();
}
