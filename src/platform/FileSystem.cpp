#include "FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "AppPaths.h"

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

bool WriteAllAt(int fd, std::string_view data, off_t offset)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pwrite(fd, data.data() + done, data.size() - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool ReadAllAt(int fd, std::string& out, size_t size)
{
    out.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Why a file system entry that is not a folder is no document either.
std::string NotRegularReason(mode_t mode)
{
    const char* kind = S_ISFIFO(mode)  ? "a named pipe"
                       : S_ISCHR(mode) ? "a character device"
                       : S_ISBLK(mode) ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "a special file";
    return std::string("It is ") + kind + ", not a regular file.";
}

// The memory a file's text may take: what the system can still give without swapping (its
// "available" figure), and no more than this process's own limits allow.
uint64_t AvailableMemory()
{
    uint64_t available = 0;
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t kb = 0;
    std::string unit;
    while (meminfo >> key >> kb) {
        std::getline(meminfo, unit);
        if (key == "MemAvailable:") {
            available = kb * 1024;
            break;
        }
    }
    if (available == 0) {
        const long pages = ::sysconf(_SC_AVPHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        if (pages > 0 && pageSize > 0)
            available = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
        else
            available = UINT64_MAX;
    }
    for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < available)
            available = limit.rlim_cur;
    }
    return available;
}

TFolderSyncHook gFolderSyncHook = nullptr;

std::string FolderOrCurrent(const std::string& folder) { return folder.empty() ? std::string(".") : folder; }

// Makes a rename or a new entry in Folder durable. File systems that cannot flush a folder
// (EINVAL) keep nothing there to flush. AfterSync, when given, sees the folder while it is open.
// 0 or the error.
int SyncFolder(const std::string& folder, void (*AfterSync)(const std::string&, int) = nullptr)
{
    const int fd = ::open(FolderOrCurrent(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int err = 0;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        err = errno;
    if (err == 0 && AfterSync)
        AfterSync(folder, fd);
    ::close(fd);
    if (err == 0 && gFolderSyncHook)
        gFolderSyncHook(folder);
    return err;
}

// Temporary files of a save are ".NAME.orvane-save.XXXXXX". A very long name is cut so that the
// temporary name still fits the file system's limit of 255 bytes.
constexpr const char* TempInfix = ".orvane-save.";
constexpr size_t TempNameRoom = 200;
constexpr size_t TempSuffix = 6;

std::string TempPrefix(const std::string& name) { return "." + name.substr(0, TempNameRoom) + TempInfix; }

bool SameEntry(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// What this process knows of a folder's leftovers: the temporary-looking entries found when it
// last read the folder, and the folder's identity and modification time after its own last save
// there. While the time is unchanged nobody has added or removed an entry since, so the folder
// need not be read again: reading it on every save made saving the pages of one folder grow with
// the square of their number.
struct TFolderLeftovers {
    dev_t Device = 0;
    ino_t Inode = 0;
    timespec Modified{};
    std::vector<std::string> Entries;
};

std::mutex gLeftoversLock;
std::map<std::string, TFolderLeftovers> gLeftovers;

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The leftover candidates of Folder, read again only when the folder changed since this process
// last saved there.
std::vector<std::string>& LeftoverCandidates(const std::string& folder)
{
    TFolderLeftovers& known = gLeftovers[folder];
    struct stat st {};
    if (::stat(FolderOrCurrent(folder).c_str(), &st) == 0 && st.st_dev == known.Device && st.st_ino == known.Inode &&
        SameTime(st.st_mtim, known.Modified))
        return known.Entries;
    known = TFolderLeftovers{};
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(FolderOrCurrent(folder).c_str()), ::closedir);
    if (!dir)
        return known.Entries;
    while (dirent* e = ::readdir(dir.get()))
        if (e->d_name[0] == '.' && std::strstr(e->d_name, TempInfix))
            known.Entries.emplace_back(e->d_name);
    return known.Entries;
}

// Notes the folder's state after a save of this process finished there (FolderFd is open on it).
void NoteFolderAfterSave(const std::string& folder, int folderFd)
{
    struct stat st {};
    if (::fstat(folderFd, &st) != 0)
        return;
    const std::lock_guard<std::mutex> lock(gLeftoversLock);
    const auto it = gLeftovers.find(folder);
    if (it == gLeftovers.end())
        return;
    it->second.Device = st.st_dev;
    it->second.Inode = st.st_ino;
    it->second.Modified = st.st_mtim;
}

// A save holds a lock on its temporary file for as long as it works with it: one whose lock can be
// taken was left behind by a save that ended without finishing (a crash, a power cut).
void RemoveStaleTemporaries(const std::string& folder, const std::string& name)
{
    const std::string prefix = TempPrefix(name);
    const std::lock_guard<std::mutex> lock(gLeftoversLock);
    std::vector<std::string>& entries = LeftoverCandidates(folder);
    for (auto it = entries.begin(); it != entries.end();) {
        const std::string& entry = *it;
        if (entry.size() != prefix.size() + TempSuffix || entry.compare(0, prefix.size(), prefix) != 0) {
            ++it;
            continue;
        }
        const std::string path = folder + entry;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            it = errno == ENOENT ? entries.erase(it) : it + 1;
            continue;
        }
        FdCloser closer{fd};
        struct stat st {}, now {};
        // Only the saving user's own leftovers (root's saves leave root's); one another save still
        // holds stays a candidate.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
            ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ++it;
            continue;
        }
        if (::lstat(path.c_str(), &now) == 0 && SameEntry(st, now) && ::unlink(path.c_str()) == 0) {
            it = entries.erase(it);
            continue;
        }
        ++it;
    }
}

// A new temporary file for a save of Name in Folder, locked while it is open so that no other save
// takes it for a leftover. -1 with errno set when the folder cannot take one.
int CreateTemporary(const std::string& folder, const std::string& name, std::string& path)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        path = folder + TempPrefix(name) + std::string(TempSuffix, 'X');
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat mine {}, named {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &mine) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            SameEntry(mine, named))
            return fd;
        // Another save took it for a leftover between its creation and the lock.
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// Removes a temporary file when the save is done with it, unless the save keeps it.
struct TempFile {
    std::string path;
    int fd = -1;
    bool keep = false;
    ~TempFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!keep && !path.empty())
            ::unlink(path.c_str());
    }
    int Close()
    {
        const int result = ::close(fd);
        fd = -1;
        return result;
    }
};

// The file a save writes: FileName with every symbolic link followed, also a link whose target does
// not exist yet (that target is what the save creates, and the link stays a link).
std::string SaveTarget(const std::string& FileName)
{
    if (char* real = ::realpath(FileName.c_str(), nullptr)) {
        std::string target = real;
        std::free(real);
        return target;
    }
    std::string path = FileName;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<size_t>(n) >= link.size())
            return path;
        link.resize(static_cast<size_t>(n));
        path = link[0] == PathDelim ? link : ExtractFilePath(path) + link;
    }
    return path;  // a loop: the save fails on it with the system's reason
}

// The mode a new file gets under the process's mask. The mask is read where the system shows it:
// setting it to learn it would, for a moment, give files other threads create no mask at all.
mode_t NewFileMode()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return 0666 & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool CannotWriteHere(int err) { return err == EACCES || err == EPERM || err == EROFS; }

}  // namespace

std::string NotEnoughMemoryMessage(const std::string& FileName)
{
    return "Not enough memory to open \"" + FileName + "\".";
}

void SetFolderSyncHook(TFolderSyncHook Hook) { gFolderSyncHook = Hook; }

namespace {

// ReadFilePieces, first telling Begin the file's size when it was opened.
void ReadRegularFile(const std::string& FileName, const std::function<void(uint64_t)>& Begin,
                     const std::function<void(std::string_view)>& Piece)
{
    TFileReader reader(FileName);
    const uint64_t room = AvailableMemory();
    if (reader.Size() > room)
        throw ENotEnoughMemory(NotEnoughMemoryMessage(FileName));
    uint64_t total = 0;
    try {
        if (Begin)
            Begin(reader.Size());
        char buffer[65536];
        for (;;) {
            const size_t n = reader.Read(buffer, sizeof buffer);
            if (n == 0)
                break;
            // A file that keeps growing while it is read (a log being written) is no different.
            total += n;
            if (total > room)
                throw ENotEnoughMemory(NotEnoughMemoryMessage(FileName));
            Piece(std::string_view(buffer, n));
        }
    } catch (const std::bad_alloc&) {
        throw ENotEnoughMemory(NotEnoughMemoryMessage(FileName));
    }
}

}  // namespace

namespace {

// A file that a look-up found to be a regular file, opened for reading, with St describing what
// was opened; or -1 with Why saying why not.
int OpenLookedUpFile(const std::string& FileName, struct stat& St, std::string& Why)
{
    // Without blocking, in case the name was given to a pipe in the meantime.
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        Why = Reason(errno);
        return -1;
    }
    if (::fstat(fd, &St) != 0)
        Why = Reason(errno);
    else if (!S_ISREG(St.st_mode))
        Why = S_ISDIR(St.st_mode) ? Reason(EISDIR) : NotRegularReason(St.st_mode);
    else
        return fd;
    ::close(fd);
    return -1;
}

// A regular file opened for reading, with St describing it; or -1 with Why saying why not.
int OpenRegularFile(const std::string& FileName, struct stat& St, std::string& Why)
{
    // The kind of entry is known before it is opened: opening a named pipe waits for a writer.
    if (::stat(FileName.c_str(), &St) != 0) {
        Why = Reason(errno);
        return -1;
    }
    if (!S_ISREG(St.st_mode)) {
        Why = S_ISDIR(St.st_mode) ? Reason(EISDIR) : NotRegularReason(St.st_mode);
        return -1;
    }
    return OpenLookedUpFile(FileName, St, Why);
}

int OpenRegularFile(const std::string& FileName, std::string& Why)
{
    struct stat st {};
    return OpenRegularFile(FileName, st, Why);
}

// Up to Count bytes; 0 at the end of the file, -1 (errno set) on an error.
ssize_t ReadSome(int Fd, char* Buffer, size_t Count)
{
    for (;;) {
        const ssize_t n = ::read(Fd, Buffer, Count);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// At most MaxBytes from the start of an open file of Size bytes (a file that shrank meanwhile
// gives what it still has); nullopt on a read error, with errno set.
std::optional<std::string> ReadHead(int Fd, uint64_t Size, size_t MaxBytes)
{
    std::string data(static_cast<size_t>(std::min<uint64_t>(Size, MaxBytes)), '\0');
    size_t at = 0;
    while (at < data.size()) {
        const ssize_t n = ReadSome(Fd, data.data() + at, data.size() - at);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        at += static_cast<size_t>(n);
    }
    data.resize(at);
    return data;
}

TSearchRec EntryOf(std::string Name, const struct stat& St)
{
    TSearchRec rec;
    rec.Name = std::move(Name);
    rec.Size = static_cast<int64_t>(St.st_size);
    rec.Time = St.st_mtime;
    rec.IsDirectory = S_ISDIR(St.st_mode);
    return rec;
}

}  // namespace

TFileReader::TFileReader(const std::string& FileName) : FFileName(FileName)
{
    std::string reason;
    struct stat st {};
    FFd = OpenRegularFile(FileName, st, reason);
    if (FFd < 0)
        throw EFOpenError("Cannot open file \"" + FileName + "\". " + reason);
    FSize = static_cast<uint64_t>(st.st_size);
}

TFileReader::~TFileReader()
{
    if (FFd >= 0)
        ::close(FFd);
}

size_t TFileReader::Read(char* Buffer, size_t Count)
{
    const ssize_t n = ReadSome(FFd, Buffer, Count);
    if (n < 0)
        throw EInOutError("Cannot read file \"" + FFileName + "\". " + Reason(errno));
    return static_cast<size_t>(n);
}

std::string UnreadableReason(const std::string& FileName)
{
    // A link to nothing is no file: a write makes the file it names.
    struct stat st {};
    if (::stat(FileName.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return {};
    std::string reason;
    const int fd = OpenRegularFile(FileName, reason);
    if (fd < 0)
        return reason;
    FdCloser closer{fd};
    char byte;
    return ReadSome(fd, &byte, 1) < 0 ? Reason(errno) : std::string();
}

std::string ReadFileHead(const std::string& FileName, size_t MaxBytes)
{
    std::string reason;
    struct stat st {};
    const int fd = OpenRegularFile(FileName, st, reason);
    if (fd < 0)
        throw EFOpenError("Cannot open file \"" + FileName + "\". " + reason);
    std::optional<std::string> head = ReadHead(fd, static_cast<uint64_t>(st.st_size), MaxBytes);
    const int err = errno;
    ::close(fd);
    if (!head)
        throw EInOutError("Cannot read file \"" + FileName + "\". " + Reason(err));
    return std::move(*head);
}

std::optional<TFileGlance> GlanceAtFile(const std::string& FileName, size_t MaxBytes)
{
    // Each call to the system counts here, as a list may glance at a hundred thousand files: one
    // look-up serves for the kind, the size and the date, and only a regular file is opened.
    struct stat st {};
    if (::stat(FileName.c_str(), &st) != 0)
        return std::nullopt;
    TFileGlance glance;
    glance.Entry = EntryOf(ExtractFileName(FileName), st);
    glance.Regular = S_ISREG(st.st_mode);
    if (!glance.Regular)
        return glance;
    std::string reason;
    const int fd = OpenLookedUpFile(FileName, st, reason);
    if (fd < 0)
        return glance;
    if (std::optional<std::string> head = ReadHead(fd, static_cast<uint64_t>(st.st_size), MaxBytes))
        glance.Head = std::move(*head);
    ::close(fd);
    return glance;
}

void ReadFilePieces(const std::string& FileName, const std::function<void(std::string_view)>& Piece)
{
    ReadRegularFile(FileName, {}, Piece);
}

std::string ReadFileBytes(const std::string& FileName)
{
    std::string data;
    ReadRegularFile(
        FileName,
        [&data](uint64_t Size) {
            if (Size > 0)
                data.reserve(static_cast<size_t>(Size));
        },
        [&data](std::string_view Piece) { data.append(Piece); });
    return data;
}

namespace {

// Overwrites Target with Data in place, which keeps its names, owner, group and mode. Copy names a
// complete, flushed copy of Data elsewhere: it stays (and is named in the message) only when the
// file could neither be written nor given back its old bytes.
void WriteInPlace(const std::string& FileName, const std::string& Target, std::string_view Data, TempFile& Copy)
{
    const auto fail = [&FileName](const std::string& reason) {
        throw EFCreateError("Cannot create file \"" + FileName + "\". " + reason);
    };
    bool canRestore = true;
    int fd = ::open(Target.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        fd = ::open(Target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        canRestore = false;
    }
    if (fd < 0)
        fail(Reason(errno));
    FdCloser closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        fail(Reason(errno));
    if (!S_ISREG(st.st_mode))
        fail(NotRegularReason(st.st_mode));
    std::string oldBytes;
    if (canRestore)
        canRestore = ReadAllAt(fd, oldBytes, static_cast<size_t>(st.st_size));
    // Room for a longer text is taken first: a full disk fails here, before a byte has changed.
    if (Data.size() > static_cast<size_t>(st.st_size) &&
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(Data.size())) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        fail(Reason(errno));
    if (WriteAllAt(fd, Data, 0) && ::ftruncate(fd, static_cast<off_t>(Data.size())) == 0 && ::fsync(fd) == 0)
        return;
    const int err = errno;
    if (canRestore && WriteAllAt(fd, oldBytes, 0) && ::ftruncate(fd, static_cast<off_t>(oldBytes.size())) == 0 &&
        ::fsync(fd) == 0)
        fail(Reason(err));
    Copy.keep = true;
    fail(Reason(err) + ". The new text is kept in \"" + Copy.path + "\".");
}

// A complete, flushed copy of Data in the user's cache folder, for a file whose own folder cannot
// take one.
bool WriteCopyElsewhere(const std::string& Name, std::string_view Data, TempFile& Copy)
{
    const std::string folder = AppPaths::UserCacheFolder();
    if (!ForceDirectories(folder))
        return false;
    RemoveStaleTemporaries(folder, Name);
    Copy.fd = CreateTemporary(folder, Name, Copy.path);
    if (Copy.fd < 0) {
        Copy.path.clear();
        return false;
    }
    return WriteAll(Copy.fd, Data) && ::fsync(Copy.fd) == 0;
}

}  // namespace

void WriteFileAtomically(const std::string& FileName, std::string_view Data)
{
    const auto fail = [&FileName](const std::string& reason) {
        throw EFCreateError("Cannot create file \"" + FileName + "\". " + reason);
    };
    const std::string target = SaveTarget(FileName);
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (!existed && errno != ENOENT)
        fail(Reason(errno));
    if (existed && S_ISDIR(old.st_mode))
        fail(Reason(EISDIR));
    if (existed && !S_ISREG(old.st_mode))
        fail(NotRegularReason(old.st_mode));
    // Replacing goes through the folder's permissions; a file the user may not write (a read-only
    // document, somebody else's file in a shared folder) must not be replaced behind its mode.
    if (existed && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        fail(Reason(errno));

    const std::string folder = ExtractFilePath(target);
    const std::string name = ExtractFileName(target);
    RemoveStaleTemporaries(folder, name);

    TempFile temp;
    temp.fd = CreateTemporary(folder, name, temp.path);
    if (temp.fd < 0) {
        const int err = errno;
        temp.path.clear();
        const std::string folderReason =
            "The folder \"" + FolderOrCurrent(folder) + "\" cannot be written: " + Reason(err) + ".";
        if (!existed || !CannotWriteHere(err))
            fail(CannotWriteHere(err) ? folderReason : Reason(err));
        // The file itself may be written: it is overwritten in place, once the new text is safe
        // elsewhere.
        TempFile copy;
        if (!WriteCopyElsewhere(name, Data, copy))
            fail(folderReason);
        WriteInPlace(FileName, target, Data, copy);
        return;
    }
    if (!WriteAll(temp.fd, Data))
        fail(Reason(errno));

    // A file with several names stays one file; a file whose owner or group the new file cannot
    // be given keeps them by being written in place.
    bool replace = !existed || old.st_nlink == 1;
    if (existed && replace) {
        struct stat mine {};
        if (::fstat(temp.fd, &mine) != 0)
            fail(Reason(errno));
        if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) && ::fchown(temp.fd, old.st_uid, old.st_gid) != 0)
            replace = false;
    }
    if (!replace) {
        // The copy must be safe before the file itself is overwritten.
        if (::fsync(temp.fd) != 0)
            fail(Reason(errno));
        WriteInPlace(FileName, target, Data, temp);
        return;
    }
    // The mode after the owner: changing the owner clears the set-user and set-group bits.
    if (::fchmod(temp.fd, existed ? (old.st_mode & 07777) : NewFileMode()) != 0 || ::fsync(temp.fd) != 0)
        fail(Reason(errno));
    if (temp.Close() != 0)
        fail(Reason(errno));
    if (::rename(temp.path.c_str(), target.c_str()) != 0)
        fail(Reason(errno));
    temp.keep = true;  // it is the file now
    if (const int err = SyncFolder(folder, NoteFolderAfterSave); err != 0)
        fail(Reason(err));
}

std::optional<TFileIdentity> FileIdentity(const std::string& FileName)
{
    struct stat st {};
    if (::stat(FileName.c_str(), &st) != 0)
        return std::nullopt;
    TFileIdentity id;
    id.Device = static_cast<uint64_t>(st.st_dev);
    id.Inode = static_cast<uint64_t>(st.st_ino);
    id.Size = static_cast<int64_t>(st.st_size);
    id.ModifiedSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    id.ModifiedNanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
    return id;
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
    return EntryOf(std::move(name), st);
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

namespace {

std::vector<std::string> PathComponents(std::string_view Path)
{
    std::vector<std::string> parts;
    const std::string absolute = ExpandFileName(Path);
    size_t start = 1;
    while (start < absolute.size()) {
        size_t end = absolute.find(PathDelim, start);
        if (end == std::string::npos)
            end = absolute.size();
        if (end > start)
            parts.push_back(absolute.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

std::string ExtractRelativePath(const std::string& BaseFolder, const std::string& FileName)
{
    const std::vector<std::string> base = PathComponents(BaseFolder);
    const std::vector<std::string> file = PathComponents(FileName);
    size_t common = 0;
    // The file's own name is never a folder in common.
    while (common < base.size() && common + 1 < file.size() && base[common] == file[common])
        ++common;
    std::string result;
    for (size_t i = common; i < base.size(); ++i)
        result += "../";
    for (size_t i = common; i < file.size(); ++i) {
        if (i > common)
            result += PathDelim;
        result += file[i];
    }
    return result;
}

bool IsOnSameMount(const std::string& A, const std::string& B)
{
    struct stat a {};
    struct stat b {};
    return ::stat(A.c_str(), &a) == 0 && ::stat(B.c_str(), &b) == 0 && a.st_dev == b.st_dev;
}

void DeleteFile(const std::string& FileName)
{
    struct stat st {};
    if (::lstat(FileName.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw EInOutError("Cannot delete \"" + FileName + "\". It is a folder.");
    if (::unlink(FileName.c_str()) != 0)
        throw EInOutError("Cannot delete \"" + FileName + "\". " + std::strerror(errno) + ".");
}
