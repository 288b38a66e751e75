#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Exception.h"

// Files and paths. Paths are bytes as the file system gives them: never converted to or from the
// code page. The separator is "/".

inline constexpr char PathDelim = '/';

// A file did not fit into the memory the system had free.
class ENotEnoughMemory : public EFOpenError {
public:
    using EFOpenError::EFOpenError;
};

// "Not enough memory to open "FileName"." for a file whose text could not be held.
std::string NotEnoughMemoryMessage(const std::string& FileName);

// The whole file as bytes; raises EFOpenError with the reason when it cannot be read. Only a
// regular file is read: a named pipe, a device or a socket is refused at once, before anything
// could wait for a writer or read without end. A file larger than the memory the system has free
// raises ENotEnoughMemory.
std::string ReadFileBytes(const std::string& FileName);
// The same file handed to Piece in consecutive pieces as they are read (none empty), so that a
// caller that keeps the bytes in another form needs no copy of the whole file; raises as
// ReadFileBytes does, also when Piece runs out of memory.
void ReadFilePieces(const std::string& FileName, const std::function<void(std::string_view)>& Piece);

// A regular file read from its start in pieces, for readers that take a little at a time or
// stop early. Opening refuses what ReadFileBytes refuses, with the same messages.
class TFileReader {
public:
    explicit TFileReader(const std::string& FileName);
    ~TFileReader();
    TFileReader(const TFileReader&) = delete;
    TFileReader& operator=(const TFileReader&) = delete;

    // The file's size when it was opened.
    uint64_t Size() const { return FSize; }
    // Up to Count bytes into Buffer; 0 at the end of the file. Raises EInOutError.
    size_t Read(char* Buffer, size_t Count);

private:
    std::string FFileName;
    int FFd = -1;
    uint64_t FSize = 0;
};

// Why a file that exists cannot be read as ReadFileBytes reads it ("Is a directory", "Permission
// denied"); empty when it can, and when there is no such file.
std::string UnreadableReason(const std::string& FileName);

// At most the first MaxBytes of the file, read without going further; raises as ReadFileBytes.
std::string ReadFileHead(const std::string& FileName, size_t MaxBytes);

// Replaces FileName with Data. A file the process may not write is refused, and so is anything
// that is not a regular file. A symbolic link is written through, also when its target does not
// exist yet (the target is created).
//
// Normally a temporary file beside it is written, given the old file's owner, group and mode,
// flushed, and renamed over it; then the folder is flushed, so that the save survives a power
// cut once this returns. A file with several names (hard links), a file whose owner or group the
// process could not give to the new file, and a writable file in a folder that cannot be written
// are instead overwritten in place, once a complete copy of Data has been written and flushed
// elsewhere (beside the file, or in the user's cache folder). On failure the old file is left
// as it was and EFCreateError is raised with the reason.
//
// The temporary files are named ".NAME.orvane-save.XXXXXX"; one that a crash left behind is
// removed by the next save of the same file.
void WriteFileAtomically(const std::string& FileName, std::string_view Data);

// Called after a save has flushed a folder; for tests, which check that it happens and when.
using TFolderSyncHook = void (*)(const std::string& Folder);
void SetFolderSyncHook(TFolderSyncHook Hook);

// What tells one state of a file from another: which file it is (device and inode; a file replaced
// by renaming another over it is a new one), its size and when it was last written.
struct TFileIdentity {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = 0;
    int64_t ModifiedSeconds = 0;
    int64_t ModifiedNanoseconds = 0;
    bool operator==(const TFileIdentity&) const = default;
};
// The identity of the file FileName names (through symbolic links, as it is read and written);
// none when it cannot be looked at (it does not exist, or a folder on its path may not be read).
std::optional<TFileIdentity> FileIdentity(const std::string& FileName);

bool FileExists(const std::string& FileName);       // exists and is not a folder
bool DirectoryExists(const std::string& Name);
bool ForceDirectories(const std::string& Name);

// One directory entry found by name or wildcard mask.
struct TSearchRec {
    std::string Name;      // the entry's name, without its folder
    int64_t Size = 0;
    std::time_t Time = 0;  // last write
    bool IsDirectory = false;
};

bool HasWildcards(std::string_view Name);
// The entry named by Path, whose last component may hold the wildcards "*" and "?" (the first
// match in folder order is taken). Every kind of entry matches; "." and ".." never do.
std::optional<TSearchRec> FindFirstEntry(const std::string& Path);
// Every entry of Folder whose name matches Mask ("." and ".." excluded).
std::vector<TSearchRec> FindEntries(const std::string& Folder, const std::string& Mask);

// One look at a file for a list that shows many: its entry (size, date, kind), and for a regular
// file its first MaxBytes, read as ReadFileHead reads them (empty when they cannot be read). None
// when the name, taken as it is (no wildcards) and through symbolic links, names nothing.
struct TFileGlance {
    TSearchRec Entry;
    bool Regular = false;
    std::string Head;
};
std::optional<TFileGlance> GlanceAtFile(const std::string& FileName, size_t MaxBytes);

std::string ExtractFilePath(std::string_view FileName);  // up to and including the last "/"
std::string ExtractFileName(std::string_view FileName);  // after the last "/"
std::string ExtractFileExt(std::string_view FileName);   // from the last "." of the name, or empty
std::string ChangeFileExt(std::string_view FileName, std::string_view Extension);
std::string IncludeTrailingPathDelimiter(std::string_view Path);
// The absolute form of a path: relative to the current folder, "." and ".." resolved by text.
std::string ExpandFileName(std::string_view FileName);

// FileName as seen from the folder BaseFolder: "../" for each folder to go up from it, then the
// rest of FileName's path ("a.gif", "img/a.gif", "../../img/a.gif"). Both are taken absolute
// first (as ExpandFileName does), so the result is worked out by text alone.
std::string ExtractRelativePath(const std::string& BaseFolder, const std::string& FileName);
// Whether two existing entries lie on the same mounted file system; false when either cannot be
// looked at. A path relative to another folder only makes sense on the same file system.
bool IsOnSameMount(const std::string& A, const std::string& B);

// Removes the file FileName (a symbolic link itself, not its target; never a folder). Raises
// EInOutError with the reason when it cannot be removed.
void DeleteFile(const std::string& FileName);
