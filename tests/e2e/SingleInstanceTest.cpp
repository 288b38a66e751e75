// The real program, started as a user starts it: a copy of the executable in a folder of its own
// (its settings files beside it), with the per-user folders and the registry store in the test's
// temporary folders, on the offscreen platform.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"
#include "platform/qt/QtWindowMessages.h"
#include "support/TestSandbox.h"

namespace {

constexpr uint32_t ProbeMessage = 0;
constexpr intptr_t ProbeAnswer = 0x123469;
constexpr uint32_t WM_CLOSE = 0x0010;
// A sanitizer build starts slowly; nothing here should take this long.
constexpr int Patience = 60000;

class Orvane : public testing::Test {
protected:
    void SetUp() override
    {
        Bin = TestSandbox::Folder() + "bin/";
        std::filesystem::create_directories(Bin);
        // A copy, not a link: the program finds its settings beside its own file.
        std::filesystem::copy_file(ORVANE_EXECUTABLE, Bin + "orvane");
        std::filesystem::permissions(Bin + "orvane", std::filesystem::perms::owner_all);
        TestSandbox::WriteFile("bin/orvane.ini", "[Options]\r\nWinState=0\r\n");
        // The file associations exist: otherwise the program asks about them before its window
        // comes up, and nobody answers here.
        Registry reg(RegistryRoot::ClassesRoot);
        ASSERT_TRUE(reg.OpenKey("\\htmlfile\\shell\\Brisel", true));
        reg.WriteString("", "Edit with &Orvane");
    }
    void TearDown() override
    {
        for (auto& p : Processes)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }

    QProcess& Run(const QStringList& Args, const std::string& Folder = {})
    {
        auto process = std::make_unique<QProcess>();
        process->setProgram(QString::fromStdString(Bin + "orvane"));
        process->setArguments(Args);
        process->setWorkingDirectory(QString::fromStdString(Folder.empty() ? TestSandbox::Folder() : Folder));
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start();
        EXPECT_TRUE(process->waitForStarted(Patience));
        Processes.push_back(std::move(process));
        return *Processes.back();
    }

    // The running instances: published main windows that answer the probe (but the one at Skip).
    static std::vector<TWindowRef> Instances(const std::string& Skip = {})
    {
        QtWindowMessages messages;
        std::vector<TWindowRef> found;
        for (const TWindowRef& w : messages.EnumWindows()) {
            intptr_t answer = 0;
            if (w.ClassName == "TfrmEditor" && w.Address != Skip && messages.SendMessage(w, ProbeMessage, 0, 0, answer, 5000) &&
                answer == ProbeAnswer)
                found.push_back(w);
        }
        return found;
    }
    static std::optional<TWindowRef> WaitForInstance(const QProcess& Process)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < Patience && Process.state() == QProcess::Running) {
            if (const auto found = Instances(); found.size() == 1)
                return found.front();
            QThread::msleep(100);
        }
        return std::nullopt;
    }
    // Asks the instance to close, as the window system would, and waits for the program to end.
    static void CloseInstance(const TWindowRef& Window, QProcess& Process)
    {
        QtWindowMessages messages;
        intptr_t answer = 0;
        ASSERT_TRUE(messages.SendMessage(Window, WM_CLOSE, 0, 0, answer, 5000));
        ASSERT_TRUE(Process.waitForFinished(Patience));
        EXPECT_EQ(Process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Process.exitCode(), 0);
    }
    static void ExpectEndsAtOnce(QProcess& Process)
    {
        ASSERT_TRUE(Process.waitForFinished(Patience)) << "the second process ends";
        EXPECT_EQ(Process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Process.exitCode(), 0);
    }

    // What the program stored as its recent files when it ended: the documents it had open.
    std::vector<std::string> RecentFiles() const
    {
        RegistryStore::ResetStores();
        Registry reg;
        std::vector<std::string> files;
        if (!reg.OpenKeyReadOnly("\\" + Bin + "orvane.ini\\MRU Items"))
            return files;
        for (int i = 0; reg.ValueExists("F" + std::to_string(i)); ++i)
            files.push_back(reg.ReadString("F" + std::to_string(i)));
        std::sort(files.begin(), files.end());
        return files;
    }

    std::string Bin;
    std::vector<std::unique_ptr<QProcess>> Processes;
};

}  // namespace

// A second start hands its first argument (made absolute) to the running instance, which opens
// it in a new tab, and ends; without arguments it changes nothing; of two arguments only the first
// is handed over.
TEST_F(Orvane, ASecondStartHandsItsFileToTheRunningInstance)
{
    const std::string first = TestSandbox::WriteFile("site/first.html", "<p>first</p>\r\n");
    const std::string second = TestSandbox::WriteFile("site/second.html", "<p>second</p>\r\n");
    const std::string third = TestSandbox::WriteFile("other/third.css", "p { }\r\n");
    const std::string fourth = TestSandbox::WriteFile("other/fourth.js", "var x;\r\n");

    QProcess& running = Run({QString::fromStdString(first)});
    const std::optional<TWindowRef> window = WaitForInstance(running);
    ASSERT_TRUE(window) << "the first start shows its main window";

    ExpectEndsAtOnce(Run({QStringLiteral("second.html")}, TestSandbox::Folder() + "site"));
    ExpectEndsAtOnce(Run({}));
    ExpectEndsAtOnce(Run({QString::fromStdString(third), QString::fromStdString(fourth)}));
    EXPECT_EQ(Instances().size(), 1u) << "no second window came up";
    EXPECT_EQ(running.state(), QProcess::Running);

    CloseInstance(*window, running);
    std::vector<std::string> want{first, second, third};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(RecentFiles(), want);
    const ProfileFile settings(Bin + "orvane.ini");
    EXPECT_EQ(settings.ReadString("Options", "WinState", "?"), "0");
    EXPECT_EQ(settings.ReadString("Options", "InspectorVisible", "?"), "1");
}

// A published window that never answers is not taken for a running instance, and is not waited
// for beyond a few seconds: the program comes up on its own.
TEST_F(Orvane, AnInstanceThatDoesNotAnswerIsNotWaitedFor)
{
    QLocalServer silent;
    const QString name = QString::fromStdString(QtWindowMessages::Folder()) + QStringLiteral("/TfrmEditor.1.0");
    QLocalServer::removeServer(name);
    ASSERT_TRUE(silent.listen(name));
    const std::string page = TestSandbox::WriteFile("page.html", "<p>x</p>\r\n");

    QElapsedTimer clock;
    clock.start();
    QProcess& program = Run({QString::fromStdString(page)});
    std::optional<TWindowRef> window;
    while (!window && clock.elapsed() < Patience && program.state() == QProcess::Running) {
        QThread::msleep(200);
        if (const auto found = Instances(silent.fullServerName().toStdString()); found.size() == 1)
            window = found.front();
    }
    ASSERT_TRUE(window) << "the program started its own window";
    CloseInstance(*window, program);
    EXPECT_EQ(RecentFiles(), std::vector<std::string>{page});
}
