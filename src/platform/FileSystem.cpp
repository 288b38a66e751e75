#include "FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "Exception.h"

namespace {

std::string Reason(int err) { return std::strerror(err); }

struct FdCloser {
    int fd;
    ~FdCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool WriteAll(int fd, std::string_view data)
{
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string ReadFileBytes(const std::string& FileName)
{
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EFOpenError("Cannot open file \"" + FileName + "\". " + Reason(errno));
    FdCloser closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
        throw EFOpenError("Cannot open file \"" + FileName + "\". " + Reason(EISDIR));
    std::string data;
    if (st.st_size > 0)
        data.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError("Cannot read file \"" + FileName + "\". " + Reason(errno));
        }
        if (n == 0)
            break;
        data.append(buffer, static_cast<size_t>(n));
    }
    return data;
}

void WriteFileAtomically(const std::string& FileName, std::string_view Data)
{
    auto fail = [&FileName](int err) {
        throw EFCreateError("Cannot create file \"" + FileName + "\". " + Reason(err));
    };
    // A symbolic link is replaced through its target, so the link itself survives the save.
    std::string target = FileName;
    if (char* real = ::realpath(FileName.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        fail(EISDIR);
    // Replacing goes through the folder's permissions; a file the user may not write (a read-only
    // document, somebody else's file in a shared folder) must not be replaced behind its mode.
    if (existed && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        fail(errno);

    std::string tmp = ExtractFilePath(target) + "." + ExtractFileName(target) + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        fail(errno);
    bool ok = WriteAll(fd, Data);
    int err = ok ? 0 : errno;
    if (ok) {
        mode_t mode;
        if (existed) {
            mode = old.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
            ok = false;
            err = errno;
        }
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        fail(err);
    }
}

bool FileExists(const std::string& FileName)
{
    struct stat st {};
    return ::stat(FileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& Name)
{
    struct stat st {};
    return ::stat(Name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const std::string& Name)
{
    if (Name.empty())
        return false;
    if (DirectoryExists(Name))
        return true;
    std::string path = Name;
    while (path.size() > 1 && path.back() == PathDelim)
        path.pop_back();
    const size_t slash = path.rfind(PathDelim);
    if (slash != std::string::npos && slash > 0 && !ForceDirectories(path.substr(0, slash)))
        return false;
    return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

bool HasWildcards(std::string_view Name)
{
    return Name.find_first_of("*?") != std::string_view::npos;
}

namespace {

std::optional<TSearchRec> StatEntry(const std::string& path, std::string name)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && ::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    TSearchRec rec;
    rec.Name = std::move(name);
    rec.Size = static_cast<int64_t>(st.st_size);
    rec.Time = st.st_mtime;
    rec.IsDirectory = S_ISDIR(st.st_mode);
    return rec;
}

// "*" matches any run of bytes, "?" any one byte, every other byte only itself: brackets and
// backslashes are ordinary characters of a file name here, not pattern syntax.
bool MatchesMask(std::string_view name, std::string_view mask)
{
    size_t n = 0, m = 0;
    size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

template <typename Visit>
void ScanFolder(const std::string& Folder, const std::string& Mask, Visit visit)
{
    const std::string folder = Folder.empty() ? std::string("./") : IncludeTrailingPathDelimiter(Folder);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return;
    while (dirent* e = ::readdir(dir.get())) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        if (!MatchesMask(name, Mask))
            continue;
        if (auto rec = StatEntry(folder + name, name))
            if (!visit(*rec))
                return;
    }
}

}  // namespace

std::optional<TSearchRec> FindFirstEntry(const std::string& Path)
{
    const std::string name = ExtractFileName(Path);
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    if (!HasWildcards(name))
        return StatEntry(Path, name);
    std::optional<TSearchRec> found;
    ScanFolder(ExtractFilePath(Path), name, [&found](const TSearchRec& rec) {
        found = rec;
        return false;
    });
    return found;
}

std::vector<TSearchRec> FindEntries(const std::string& Folder, const std::string& Mask)
{
    std::vector<TSearchRec> entries;
    if (!HasWildcards(Mask)) {
        if (auto rec = FindFirstEntry(IncludeTrailingPathDelimiter(Folder) + Mask))
            entries.push_back(*rec);
        return entries;
    }
    ScanFolder(Folder, Mask, [&entries](const TSearchRec& rec) {
        entries.push_back(rec);
        return true;
    });
    return entries;
}

std::string ExtractFilePath(std::string_view FileName)
{
    const size_t slash = FileName.rfind(PathDelim);
    return slash == std::string_view::npos ? std::string() : std::string(FileName.substr(0, slash + 1));
}

std::string ExtractFileName(std::string_view FileName)
{
    const size_t slash = FileName.rfind(PathDelim);
    return std::string(slash == std::string_view::npos ? FileName : FileName.substr(slash + 1));
}

std::string ExtractFileExt(std::string_view FileName)
{
    const size_t slash = FileName.rfind(PathDelim);
    const size_t dot = FileName.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return std::string(FileName.substr(dot));
}

std::string ChangeFileExt(std::string_view FileName, std::string_view Extension)
{
    const size_t slash = FileName.rfind(PathDelim);
    size_t dot = FileName.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        dot = FileName.size();
    return std::string(FileName.substr(0, dot)) + std::string(Extension);
}

std::string IncludeTrailingPathDelimiter(std::string_view Path)
{
    std::string result(Path);
    if (result.empty() || result.back() != PathDelim)
        result += PathDelim;
    return result;
}

std::string ExpandFileName(std::string_view FileName)
{
    std::string path(FileName);
    if (path.empty() || path[0] != PathDelim) {
        char buffer[4096];
        std::string cwd = ::getcwd(buffer, sizeof buffer) ? buffer : "/";
        path = IncludeTrailingPathDelimiter(cwd) + path;
    }
    std::vector<std::string> parts;
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find(PathDelim, start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts)
        result += PathDelim + part;
    if (result.empty() || (!path.empty() && path.back() == PathDelim && !parts.empty()))
        result += PathDelim;
    return result;
}
