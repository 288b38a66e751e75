#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

// Percentages, paths, replacing text, a file's version, size and date.

// Part / Total x 100, truncated toward zero; 0 unless both are greater than 0.
int CalcPercent(double Part, double Total);
// The path with one path separator at its end; an empty text becomes the separator alone.
std::string AddTrailingBackslash(std::string_view Path);
// Replaces the leftmost occurrence of Old by New and searches again from the start until none is
// left, so an occurrence that a replacement completes with the text around it is replaced too.
// Raises "Cannot perform a cyclic replace." when New contains Old and the text does (that never
// ends). A replace whose replacements keep making new occurrences is stopped once its work or its
// text grows enormous, with a message saying which. An empty Old is never found: the text comes
// back unchanged.
std::string ReplaceAllOccurrences(std::string_view Text, std::string_view Old, std::string_view New);
// A zero-terminated copy that the caller owns.
std::unique_ptr<char[]> StrToNewPChar(std::string_view Text);
// One string of the file's version information: 0 CompanyName, 1 FileDescription, 2 FileVersion,
// 3 InternalName, 4 LegalCopyright, 5 OriginalFilename, 6 ProductName, 7 ProductVersion, any
// other selector FileVersion. Empty when absent.
std::string GetFileVersionString(const std::string& FileName, int Selector);
// "N bytes" below 1024 bytes, else the size in KB rounded half to even and " kb".
std::string FileSizeText(int64_t Size);
// The time as the system's short date, a blank and the long time; empty when it cannot be shown.
std::string FileDateText(std::time_t Time);
// FileSizeText of the entry the name (which may hold wildcards) matches; empty when none does.
std::string GetFileSizeText(const std::string& FileName);
// FileDateText of the entry's last-write time; empty when no entry matches.
std::string GetFileDateText(const std::string& FileName);
// The size in bytes (low 32 bits); 0 when no entry matches.
uint32_t GetFileSizeBytes(const std::string& FileName);
