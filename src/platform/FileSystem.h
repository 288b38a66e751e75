#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Files and paths. Paths are bytes as the file system gives them: never converted to or from the
// code page. The separator is "/".

inline constexpr char PathDelim = '/';

// The whole file as bytes; raises EFOpenError with the reason when it cannot be read.
std::string ReadFileBytes(const std::string& FileName);

// Replaces FileName with Data atomically: a temporary file beside it is written and flushed, given
// the old file's permissions, and renamed over it. A file the process may not write is refused.
// On failure the old file is left as it was and EFCreateError is raised with the reason.
void WriteFileAtomically(const std::string& FileName, std::string_view Data);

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

std::string ExtractFilePath(std::string_view FileName);  // up to and including the last "/"
std::string ExtractFileName(std::string_view FileName);  // after the last "/"
std::string ExtractFileExt(std::string_view FileName);   // from the last "." of the name, or empty
std::string ChangeFileExt(std::string_view FileName, std::string_view Extension);
std::string IncludeTrailingPathDelimiter(std::string_view Path);
// The absolute form of a path: relative to the current folder, "." and ".." resolved by text.
std::string ExpandFileName(std::string_view FileName);
