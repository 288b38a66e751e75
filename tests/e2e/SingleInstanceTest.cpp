// The real program, started as a user starts it: a copy of the executable in a folder of its own
// (its settings files beside it), with the per-user folders and the registry store in the test's
// temporary folders, on the offscreen platform.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"
#include "platform/TestReadOnlyFolder.h"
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
    static void CloseInstance(const TWindowRef& Window, QProcess& Process, int Wait = Patience)
    {
        QtWindowMessages messages;
        intptr_t answer = 0;
        ASSERT_TRUE(messages.SendMessage(Window, WM_CLOSE, 0, 0, answer, 5000));
        ASSERT_TRUE(Process.waitForFinished(Wait));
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

// Starts at the same moment agree on one window: each later start waits while another is between
// its look for a running instance and the publishing of its window, then hands its file over.
TEST_F(Orvane, TenSimultaneousStartsGiveOneWindow)
{
    std::vector<std::string> files;
    std::vector<QProcess*> starts;
    for (int i = 0; i < 10; ++i)
        files.push_back(TestSandbox::WriteFile("site/page" + std::to_string(i) + ".html", "<p>x</p>\r\n"));
    for (const std::string& file : files)
        starts.push_back(&Run({QString::fromStdString(file)}));
    // All but one end; the one left is the window every file went to.
    const auto stillRunning = [&starts] {
        std::vector<QProcess*> running;
        for (QProcess* p : starts)
            if (p->state() != QProcess::NotRunning)
                running.push_back(p);
        return running;
    };
    QElapsedTimer clock;
    clock.start();
    while (stillRunning().size() > 1 && clock.elapsed() < Patience)
        for (QProcess* p : stillRunning())
            p->waitForFinished(20);  // takes notice of the ones that ended
    const std::vector<QProcess*> left = stillRunning();
    ASSERT_EQ(left.size(), 1u) << "one start goes on";
    QProcess* running = left.front();
    for (QProcess* p : starts)
        if (p != running) {
            EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p->exitCode(), 0);
        }
    const std::vector<TWindowRef> windows = Instances();
    ASSERT_EQ(windows.size(), 1u) << "one window";
    CloseInstance(windows.front(), *running);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(RecentFiles(), files) << "every file reached the one window";
}

// While the running instance is busy opening a very large file, a second start still gets its
// answer at once: it hands its file over and ends, and the file is opened after the large one.
TEST_F(Orvane, AHandOverToABusyInstanceIsOpenedAfterItsWork)
{
    // 200 MB of text: many seconds of work for the window thread.
    const std::string big = TestSandbox::Folder() + "big.txt";
    {
        std::string line = "<p>";
        while (line.size() < 950)
            line += "some text of a large page, and more of it. ";
        line += "</p>\r\n";
        std::string block;
        while (block.size() < (1 << 20))
            block += line;
        std::FILE* f = std::fopen(big.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        for (int i = 0; i < 200; ++i)
            std::fwrite(block.data(), 1, block.size(), f);
        std::fclose(f);
    }
    const std::string small = TestSandbox::WriteFile("small.html", "<p>small</p>\r\n");
    QProcess& running = Run({QString::fromStdString(big)});
    const std::optional<TWindowRef> window = WaitForInstance(running);
    ASSERT_TRUE(window);
    QElapsedTimer clock;
    clock.start();
    QProcess& second = Run({QString::fromStdString(small)});
    ExpectEndsAtOnce(second);
    const qint64 handOver = clock.elapsed();
    EXPECT_LT(handOver, 20000) << "the second start did not wait on the busy window";
    EXPECT_EQ(Instances().size(), 1u) << "no second window";
    // The close is handled once the large file is open.
    CloseInstance(*window, running, 4 * Patience);
    std::printf("[ measured ] second start ended after %lld ms; the instance closed after %lld ms\n",
                static_cast<long long>(handOver), static_cast<long long>(clock.elapsed()));
    // Closing goes from the last tab backwards and the most recent file comes first: the large
    // file's tab came first, the handed-over one after it.
    RegistryStore::ResetStores();
    Registry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\" + Bin + "orvane.ini\\MRU Items"));
    EXPECT_EQ(reg.ReadString("F0"), big);
    EXPECT_EQ(reg.ReadString("F1"), small);
}

// A path longer than 259 bytes is handed over whole: the file it names is opened, not the one
// named by its first 259 bytes.
TEST_F(Orvane, ALongPathIsHandedOverWhole)
{
    const std::string folder = TestSandbox::Folder() + std::string(120, 'd') + "/";
    const std::string name = std::string(200, 'f') + ".html";
    const std::string path = folder + name;
    ASSERT_GE(path.size(), 300u);
    const std::string cut = path.substr(0, 259);
    TestSandbox::WriteFile(path.substr(TestSandbox::Folder().size()), "<p>the right file</p>\r\n");
    TestSandbox::WriteFile(cut.substr(TestSandbox::Folder().size()), "<p>the wrong file</p>\r\n");
    const std::string first = TestSandbox::WriteFile("first.html", "<p>first</p>\r\n");

    QProcess& running = Run({QString::fromStdString(first)});
    const std::optional<TWindowRef> window = WaitForInstance(running);
    ASSERT_TRUE(window);
    ExpectEndsAtOnce(Run({QString::fromStdString(path)}));
    CloseInstance(*window, running);
    std::vector<std::string> want{first, path};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(RecentFiles(), want);
}

// A named pipe or a device handed over is refused at once: the window thread stays free and the
// program closes when asked (a pipe opened for reading would hold it for ever).
TEST_F(Orvane, APipeOrADeviceHandedOverDoesNotHoldTheInstance)
{
    const std::string pipe = TestSandbox::Folder() + "pipe.html";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    for (const std::string& path : {pipe, std::string("/dev/zero")}) {
        const std::string page = TestSandbox::WriteFile("page.html", "<p>x</p>\r\n");
        QProcess& running = Run({QString::fromStdString(page)});
        const std::optional<TWindowRef> window = WaitForInstance(running);
        ASSERT_TRUE(window);
        ExpectEndsAtOnce(Run({QString::fromStdString(path)}));
        QThread::msleep(1000);
        QElapsedTimer clock;
        clock.start();
        CloseInstance(*window, running);
        EXPECT_LT(clock.elapsed(), 10000) << path;
        EXPECT_EQ(RecentFiles(), std::vector<std::string>{page}) << path;
    }
}

// An installed program's folder cannot be written: the settings are read from beside the
// executable and written to the user's folder, and no exit complains that it cannot write them.
TEST_F(Orvane, AReadOnlyProgramFolderKeepsTheSettingsInTheUserFolder)
{
    const std::string shipped = ReadFileBytes(Bin + "orvane.ini");
    ReadOnlyFolder readOnly(Bin);
    if (!readOnly.Done())
        GTEST_SKIP() << "this file system cannot make a folder read-only for root";
    const std::string copy = TestSandbox::Folder() + "config/orvane/orvane.ini";
    for (int start = 0; start < 2; ++start) {
        QProcess& program = Run({});
        const std::optional<TWindowRef> window = WaitForInstance(program);
        ASSERT_TRUE(window);
        CloseInstance(*window, program);
        EXPECT_EQ(ReadFileBytes(Bin + "orvane.ini"), shipped);
        const ProfileFile settings(copy);
        EXPECT_EQ(settings.ReadString("Options", "WinState", "?"), "0") << "read from the shipped file";
        EXPECT_EQ(settings.ReadString("Options", "InspectorVisible", "?"), "1") << "written at the exit";
    }
}
