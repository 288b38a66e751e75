#include <gtest/gtest.h>

#include <cstring>

#include "support/TestSandbox.h"
#include "platform/FileSystem.h"
#include "platform/VersionInfo.h"

// The block that VersionBlockForTests.cpp puts into this test binary.
extern const char kTestVersionBlock[];

namespace {
const std::string kBlock = kTestVersionBlock;
}  // namespace

TEST(VersionInfo, ReadsTheBlockOfAnExecutable)
{
    // The running test binary, and a copy of it under another name.
    const std::string copy = TestSandbox::WriteFile("copy-of-exe", ReadFileBytes("/proc/self/exe"));
    for (const std::string& file : {std::string("/proc/self/exe"), copy}) {
        EXPECT_EQ(GetFileVersionInfoSize(file), kBlock.size()) << file;
        std::string block;
        ASSERT_TRUE(GetFileVersionInfo(file, block)) << file;
        EXPECT_EQ(block, kBlock);
    }

    struct Case {
        const char* path;
        bool found;
        std::string value;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"\\VarFileInfo\\Translation", true, std::string("\x09\x04\xE4\x04\x07\x04\xB0\x04", 8)},
             {"\\varfileinfo\\TRANSLATION", true, std::string("\x09\x04\xE4\x04\x07\x04\xB0\x04", 8)},
             {"\\StringFileInfo\\040904E4\\FileVersion", true, "9.8.7.6"},
             {"\\StringFileInfo\\040904e4\\fileversion", true, "9.8.7.6"},  // case ignored
             {"\\StringFileInfo\\040704B0\\FileVersion", true, "9,8,7,6"},
             {"\\StringFileInfo\\040904E4\\Comments", true, "a=b \xE9"},
             {"\\StringFileInfo\\040904E4\\Empty", true, ""},
             {"\\StringFileInfo\\040904E4\\ProductName", false, ""},
             {"\\StringFileInfo\\040904E4", false, ""},  // a folder of values is no value
             {"\\StringFileInfo\\040904E4\\FileVersion\\", false, ""},
             {"", false, ""},
         }) {
        std::string value = "unchanged";
        EXPECT_EQ(VerQueryValue(kBlock, c.path, value), c.found) << c.path;
        EXPECT_EQ(value, c.found ? c.value : "unchanged") << c.path;
    }
    std::string value;
    EXPECT_FALSE(VerQueryValue("not a block\n\\A=1\n", "\\A", value));
    EXPECT_FALSE(VerQueryValue("", "\\VarFileInfo\\Translation", value));
}

TEST(VersionInfo, FilesWithoutABlock)
{
    const std::string exe = ReadFileBytes("/proc/self/exe");
    std::string noSection = exe;
    // The same executable with its section renamed: still a valid file, without a block.
    const size_t name = noSection.rfind(std::string(".orvane_version") + '\0');  // the section name table is near the end
    ASSERT_NE(name, std::string::npos);
    noSection[name + 1] = 'X';
    // A section of that name whose contents do not start with the block's first line.
    std::string wrongMagic = exe;
    const size_t magic = wrongMagic.find(kBlock);
    ASSERT_NE(magic, std::string::npos);
    wrongMagic[magic] = 'X';

    for (const auto& [label, bytes] : std::initializer_list<std::pair<const char*, std::string>>{
             {"text", "ORVANE-VERSIONINFO\n\\A=1\n"},
             {"empty", ""},
             {"ELF magic only", "\x7F" "ELF"},
             {"ELF header cut short", exe.substr(0, 40)},
             {"ELF without section table", exe.substr(0, 64)},
             {"ELF cut in half", exe.substr(0, exe.size() / 2)},
             {"no such section", noSection},
             {"wrong first line", wrongMagic},
         }) {
        const std::string file = TestSandbox::WriteFile("file.bin", bytes);
        EXPECT_EQ(GetFileVersionInfoSize(file), 0u) << label;
        std::string block = "unchanged";
        EXPECT_FALSE(GetFileVersionInfo(file, block)) << label;
    }
    EXPECT_EQ(GetFileVersionInfoSize(TestSandbox::Folder() + "missing"), 0u);
    EXPECT_EQ(GetFileVersionInfoSize(TestSandbox::Folder()), 0u);
}
