#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Version information carried inside an executable file: a block of named values in the file's
// ".orvane_version" section, which the build fills in (see VersionBlock.cpp.in).
//
// Block layout: the line "ORVANE-VERSIONINFO", then one "Name=Value" line per value, names being
// query paths: "\VarFileInfo\Translation" holds "LLLL CCCC" pairs (language and code page, four
// hexadecimal digits each) and "\StringFileInfo\LLLLCCCC\Name" the strings of one translation.

inline constexpr const char* kVersionSectionName = ".orvane_version";
inline constexpr std::string_view kVersionBlockMagic = "ORVANE-VERSIONINFO\n";

// The size of the file's version block, 0 when it has none (or is no executable).
uint32_t GetFileVersionInfoSize(const std::string& FileName);
// Reads the block; false when there is none.
bool GetFileVersionInfo(const std::string& FileName, std::string& Block);
// Looks a value up in a block. "\VarFileInfo\Translation" yields the translation table as bytes:
// per entry the language and the code page, 16 bits each, low byte first. Other paths yield the
// string. False when the block has no such value.
bool VerQueryValue(const std::string& Block, std::string_view SubBlock, std::string& Value);
