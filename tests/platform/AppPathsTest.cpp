#include <gtest/gtest.h>

#include <unistd.h>

#include "support/TestSandbox.h"
#include "platform/AppPaths.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/TestReadOnlyFolder.h"

TEST(AppPaths, ExecutablePathCanBeSetAndReset)
{
    // The sandbox points the executable into the test's application folder.
    EXPECT_EQ(AppPaths::ExeName(), TestSandbox::AppFolder() + "orvane");
    EXPECT_EQ(AppPaths::ExeFolder(), TestSandbox::AppFolder());

    AppPaths::SetExeName("/opt/orvane/bin/orvane");
    EXPECT_EQ(AppPaths::ExeFolder(), "/opt/orvane/bin/");

    AppPaths::ResetExeName();
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    EXPECT_EQ(AppPaths::ExeName(), std::string(buffer, static_cast<size_t>(n)));
    AppPaths::SetExeName(TestSandbox::AppFolder() + "orvane");
}

// The files the program writes beside itself go to the user's folder when the executable's folder
// cannot be written: read from beside the executable until a copy exists there, written there,
// and read from there from then on. Other files are never moved.
TEST(AppPaths, SettingsOfAReadOnlyProgramFolderLiveInTheUserFolder)
{
    const std::string ini = TestSandbox::WriteFile("app/orvane.ini", "[Options]\r\nShipped=1\r\n");
    const std::string project = TestSandbox::WriteFile("app/site.bsj", "[Project]\r\n");
    const std::string userFolder = TestSandbox::Folder() + "config/orvane/";
    EXPECT_EQ(AppPaths::UserConfigFolder(), userFolder);
    EXPECT_EQ(AppPaths::UserCacheFolder(), TestSandbox::Folder() + "cache/orvane/");
    for (const char* ext : {".ini", ".vcl", ".dcs", ".mcr"}) {
        const std::string name = TestSandbox::AppFolder() + "orvane" + ext;
        EXPECT_TRUE(AppPaths::IsRelocatable(name)) << ext;
        EXPECT_EQ(AppPaths::UserCopyName(name), userFolder + "orvane" + ext);
    }
    EXPECT_FALSE(AppPaths::IsRelocatable(project));
    EXPECT_FALSE(AppPaths::IsRelocatable(TestSandbox::Folder() + "orvane.ini")) << "not beside the executable";
    EXPECT_EQ(AppPaths::WriteLocation(ini), ini) << "a writable folder keeps its files";

    ReadOnlyFolder readOnly(TestSandbox::AppFolder());
    if (!readOnly.Done())
        GTEST_SKIP() << "this file system cannot make a folder read-only for root";
    EXPECT_FALSE(AppPaths::ExeFolderWritable());
    EXPECT_EQ(AppPaths::ReadLocation(ini), ini);
    EXPECT_EQ(AppPaths::WriteLocation(ini), userFolder + "orvane.ini");
    EXPECT_EQ(AppPaths::WriteLocation(project), project);
    {
        ProfileFile settings(ini);
        EXPECT_EQ(settings.ReadString("Options", "Shipped", ""), "1");
        settings.WriteInteger("Options", "WinState", 0);
        settings.UpdateFile();  // no "Cannot create file"
    }
    EXPECT_EQ(ReadFileBytes(ini), "[Options]\r\nShipped=1\r\n") << "the shipped file stays as it is";
    EXPECT_EQ(ReadFileBytes(userFolder + "orvane.ini"), "[Options]\r\nShipped=1\r\nWinState=0\r\n");
    EXPECT_EQ(AppPaths::ReadLocation(ini), userFolder + "orvane.ini");
    EXPECT_EQ(ProfileFile(ini).ReadString("Options", "WinState", ""), "0");
}
