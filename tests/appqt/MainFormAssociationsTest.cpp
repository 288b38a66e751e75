#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/FileAssociations.h"
#include "app/FileAssociationsExpected.h"
#include "app/ProgramStart.h"
#include "app/qt/MainForm.h"
#include "platform/FileSystem.h"
#include "platform/ShellDesktop.h"
#include "platform/qt/GioApplications.h"
#include "platform/qt/QtShellDesktop.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSandbox.h"

namespace {

class MainFormAssociations : public testing::Test {
protected:
    void SetUp() override
    {
        SetDesktopCacheUpdater([this](const std::string& Folder) { Updates.push_back(Folder); });
    }
    void TearDown() override { SetDesktopCacheUpdater(nullptr); }

    ScriptedDialogs Dialogs;
    std::vector<std::string> Updates;
};

// The desktop's own answer, as a user would ask it in a terminal.
std::string XdgMimeDefault(const std::string& Type)
{
    std::string answer;
    if (FILE* p = ::popen(("xdg-mime query default " + Type + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p))
            answer += buffer;
        ::pclose(p);
    }
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == ' '))
        answer.pop_back();
    return answer;
}

}  // namespace

// Creating the main window runs the association step without forcing: asked at every start until
// Yes, then never again.
TEST_F(MainFormAssociations, TheMainWindowAsksAtStartUntilAssociated)
{
    SetCommandLine({});
    auto start = [] {
        auto window = std::make_unique<TfrmEditor>();
        window.reset();
        QApplication::processEvents();
    };
    start();
    Dialogs.MessageAnswers = {IDYES};
    start();
    EXPECT_EQ(Dialogs.Calls(), (std::vector<std::string>{QuestionBeep, Question, QuestionBeep, Question}));
    EXPECT_EQ(ClassesRoot(), AllEntries());
    EXPECT_TRUE(FileExists(DesktopEntryFileName()));
    start();
    EXPECT_EQ(Dialogs.Calls().size(), 4u);

    // The Options dialog's button forces the rewrite.
    auto window = std::make_unique<TfrmEditor>();
    window->AssociateFileTypes(true);
    EXPECT_EQ(Dialogs.Calls().back(), Notice);
    EXPECT_EQ(Updates.size(), 2u);
    window.reset();
    QApplication::processEvents();
}

// On a desktop of the sandbox's own (a stand-in web browser installed system-wide, the default for
// web links and HTML pages; the desktop's real tools): answering Yes at start offers the program
// for HTML pages but leaves the desktop's default for them as it was, and Open to Browser then
// starts that browser with the page.
TEST_F(MainFormAssociations, OnADesktopTheDefaultStaysAndThePreviewReachesTheBrowser)
{
    if (std::system("command -v xdg-mime >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xdg-mime is not installed";
    const std::string sandbox = TestSandbox::Folder();
    TEnvironment env;
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                             "MATE_DESKTOP_SESSION_ID", "BROWSER", "XDG_MENU_PREFIX"})
        env.Set(name, nullptr);
    // The machine's own applications do not count: the system folder is the sandbox's.
    env.Set("XDG_DATA_DIRS", (sandbox + "share").c_str());
    // GIO fixes its folders the first time it is asked, for the life of the process.
    if (GioUserDataDir() != std::getenv("XDG_DATA_HOME"))
        GTEST_SKIP() << "GIO was asked before, from another test's folders";

    const std::string marker = sandbox + "browsed";
    const std::string script =
        TestSandbox::WriteFile("share/browser.sh", "#!/bin/sh\nprintf '%s' \"$1\" > '" + marker + "'\n");
    ::chmod(script.c_str(), 0755);
    TestSandbox::WriteFile("share/applications/browser.desktop",
                           "[Desktop Entry]\nType=Application\nName=Stand-in Browser\nExec=" + script +
                               " %u\nMimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;\n");
    ASSERT_EQ(XdgMimeDefault("text/html"), "browser.desktop");
    ASSERT_EQ(XdgMimeDefault("x-scheme-handler/http"), "browser.desktop");

    // The desktop's verbs as the program has them, for as long as the test runs.
    struct TRealDesktop {
        QtShellDesktop Desktop;
        IShellDesktop* Previous = SetShellDesktopBackend(&Desktop);
        ~TRealDesktop() { SetShellDesktopBackend(Previous); }
    } desktop;
    SetDesktopCacheUpdater(nullptr);  // the desktop's own tools, over the sandbox's folders
    SetCommandLine({});
    Dialogs.MessageAnswers = {IDYES};
    auto window = std::make_unique<TfrmEditor>();
    ASSERT_FALSE(Dialogs.Calls().empty());
    EXPECT_EQ(Dialogs.Calls().back(), Question);
    ASSERT_TRUE(FileExists(DesktopEntryFileName()));

    EXPECT_EQ(XdgMimeDefault("text/html"), "browser.desktop") << ReadFileBytes(MimeAppsListFileName());
    EXPECT_EQ(XdgMimeDefault("x-scheme-handler/http"), "browser.desktop");
    const std::string cacheFile = UserDataFolder() + "applications/mimeinfo.cache";
    const std::string cache = FileExists(cacheFile) ? ReadFileBytes(cacheFile) : std::string();
    if (!cache.empty()) {
        EXPECT_NE(cache.find("orvane.desktop"), std::string::npos) << "the program is offered for the types";
    }

    const std::string page = TestSandbox::WriteFile("home/index.html", "<p>hello</p>\n");
    window->OpenFileByName(page);
    ASSERT_FALSE(window->CurrentEditor()->Modified());
    const size_t calls = Dialogs.Calls().size();
    window->btnURLClick();
    EXPECT_EQ(Dialogs.Calls().size(), calls) << Dialogs.Calls().back();
    QElapsedTimer timer;
    timer.start();
    const auto browsed = [&marker] { return FileExists(marker) ? ReadFileBytes(marker) : std::string(); };
    while (browsed().empty() && timer.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // The page as a path or as its address: either way the browser shows it.
    EXPECT_TRUE(browsed() == page || browsed() == "file://" + page) << browsed();

    window.reset();
    QApplication::processEvents();
}
