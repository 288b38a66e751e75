#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/DesktopLaunch.h"
#include "platform/FileSystem.h"
#include "platform/WindowThread.h"
#include "support/ScopedEnvironment.h"
#include "support/TestSandbox.h"

// The desktop's opener is found on PATH: here a script in its place that ends as the path it is
// given asks, at once or after a while. An opener that has ended by the end of the wait gives its
// outcome at once; one still at work is pending, and its outcome comes to the window thread when
// it ends, whatever the wait and however busy the machine.
TEST(DesktopLaunch, AnOpenerStillAtWorkGivesItsOutcomeWhenItEnds)
{
    const std::string bin = TestSandbox::Folder() + "bin/";
    ASSERT_TRUE(ForceDirectories(bin));
    const std::string opener = TestSandbox::WriteFile("bin/xdg-open",
                                                      "#!/bin/sh\n"
                                                      "case \"$1\" in *slow*) sleep 1 ;; esac\n"
                                                      "case \"$1\" in *missing*) exit 2 ;; *none*) exit 4 ;; esac\n"
                                                      "exit 0\n");
    ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
    TEnvironment env;
    env.Set("PATH", (bin + ":/usr/bin:/bin").c_str());

    struct Case {
        const char* Path;
        int WaitMs;
        TOpenState State;
        const char* Outcome;  // at once, or once a pending opener has ended
    };
    for (const Case& c : std::initializer_list<Case>{
             {"/w/page.html", 600000, TOpenState::osOpened, ""},
             {"/w/missing.html", 600000, TOpenState::osFailed, "The file does not exist."},
             {"/w/slow-page.html", 0, TOpenState::osPending, ""},
             {"/w/slow-none.html", 0, TOpenState::osPending, "No application could open it."},
         }) {
        std::string error;
        std::optional<std::string> ended;
        ASSERT_EQ(RunDesktopOpener(c.Path, error, [&ended](const std::string& E) { ended = E; }, c.WaitMs), c.State)
            << c.Path;
        if (c.State != TOpenState::osPending) {
            EXPECT_EQ(error, c.Outcome) << c.Path;
            continue;
        }
        EXPECT_FALSE(ended.has_value());
        for (int waited = 0; !ended && waited < 600; ++waited)
            WaitForPostedCalls(1000);
        EXPECT_EQ(ended, std::optional<std::string>(c.Outcome)) << c.Path;
    }

    env.Set("PATH", (TestSandbox::Folder() + "nowhere").c_str());
    std::string error;
    EXPECT_EQ(RunDesktopOpener("/w/page.html", error, {}), TOpenState::osFailed);
    EXPECT_EQ(error, "xdg-open was not found: install xdg-utils.");
}
