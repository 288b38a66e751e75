#include <gtest/gtest.h>

#include <unistd.h>

#include "support/TestSandbox.h"
#include "platform/AppPaths.h"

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
