/*
 * Works out where the program's files live: the executable's folder, the per-user folders, and
 * which of the two a given file is read from or written to. ReadLocation and WriteLocation both
 * rest on IsRelocatable and UserCopyName, so they agree on the name of the user's copy. The
 * executable's path can be overridden, and every folder test follows that override.
 */
#include "AppPaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>

#include "CodePage.h"
#include "FileSystem.h"

namespace {
// Guards gOverride. It is not recursive, so ExeName must not be called while it is held.
std::mutex gMutex;
std::string gOverride;

std::string RunningExecutable()
{
    char buffer[PATH_MAX + 1];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    // readlink adds no terminating NUL, so the string is built from the returned length; a failure
    // gives the bare program name.
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string("orvane");
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback under HOME.
std::string XdgFolder(const char* Variable, const char* UnderHome)
{
    std::string base;
    if (const char* xdg = std::getenv(Variable); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + UnderHome;
    else
        base = "/tmp";
    // With XDG_CONFIG_HOME=/data/cfg this gives /data/cfg/orvane/; with neither variable usable it
    // gives /tmp/orvane/.
    return IncludeTrailingPathDelimiter(base) + "orvane/";
}

// The extensions of the files the program writes beside its executable.
constexpr const char* RelocatableExtensions[] = {".ini", ".vcl", ".dcs", ".mcr"};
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
    // An empty Path has the same effect as ResetExeName, because ExeName takes an empty override
    // as none.
    gOverride = std::move(Path);
}

void AppPaths::ResetExeName()
{
    std::lock_guard lock(gMutex);
    gOverride.clear();
}

std::string AppPaths::UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", "/.config"); }

std::string AppPaths::UserCacheFolder() { return XdgFolder("XDG_CACHE_HOME", "/.cache"); }

bool AppPaths::ExeFolderWritable()
{
    // Making a file in a folder needs both write and search permission; AT_EACCESS tests the
    // effective user, not the real one.
    return ::faccessat(AT_FDCWD, ExeFolder().c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool AppPaths::IsRelocatable(const std::string& FileName)
{
    // The folders are compared as text, so a file in a subfolder does not count.
    if (ExtractFilePath(FileName) != ExeFolder())
        return false;
    const std::string ext = ExtractFileExt(FileName);
    for (const char* relocatable : RelocatableExtensions)
        if (AnsiSameText(ext, relocatable))
            return true;
    return false;
}

std::string AppPaths::UserCopyName(const std::string& FileName)
{
    return IsRelocatable(FileName) ? UserConfigFolder() + ExtractFileName(FileName) : FileName;
}

std::string AppPaths::ReadLocation(const std::string& FileName)
{
    if (!IsRelocatable(FileName))
        return FileName;
    const std::string copy = UserCopyName(FileName);
    struct stat st {};
    return ::stat(copy.c_str(), &st) == 0 ? copy : FileName;
}

std::string AppPaths::WriteLocation(const std::string& FileName)
{
    if (!IsRelocatable(FileName))
        return FileName;
    const std::string copy = UserCopyName(FileName);
    struct stat st {};
    // An existing copy wins even when the executable's folder is writable, since ReadLocation
    // would otherwise go on reading the older copy.
    if (::stat(copy.c_str(), &st) == 0 || !ExeFolderWritable())
        return copy;
    return FileName;
}
