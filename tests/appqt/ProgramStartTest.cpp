#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <mutex>

#include "MainWindowFixture.h"
#include "app/qt/ProgramMain.h"
#include "app/ProgramStart.h"
#include "app/qt/SplashForm.h"
#include "platform/Exception.h"
#include "platform/qt/QtWindowMessages.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSandbox.h"
#include "support/WhileServing.h"

namespace {

// A running instance: a published main window answering as the main window does (on its message
// server's thread), recording the messages it got and the paths it was asked to open.
struct RunningInstance {
    explicit RunningInstance(const std::string& ClassName = MainWindowClassName)
        : Server(ClassName, [this](uint32_t Msg, uintptr_t WParam, intptr_t) -> intptr_t {
              std::lock_guard lock(Mutex);
              FReceived.push_back(Msg);
              return AnswerInstanceMessage(Msg, WParam, [this](const std::string& Path) { FOpened.push_back(Path); });
          })
    {
    }
    std::vector<uint32_t> Received()
    {
        std::lock_guard lock(Mutex);
        return FReceived;
    }
    std::vector<std::string> Opened()
    {
        std::lock_guard lock(Mutex);
        return FOpened;
    }
    std::mutex Mutex;
    std::vector<uint32_t> FReceived;
    std::vector<std::string> FOpened;
    TWindowMessageServer Server;
};

// The current folder for one test, given back afterwards.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& Folder) : FSaved(std::filesystem::current_path())
    {
        std::filesystem::current_path(Folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(FSaved); }

private:
    std::filesystem::path FSaved;
};

}  // namespace

// Only the first argument reaches the running instance, as an absolute path, and the atom that
// carried it is gone afterwards.
TEST(ProgramStart, ASecondStartHandsOverOnlyItsFirstArgumentAbsolute)
{
    RunningInstance running;
    ASSERT_TRUE(running.Server.Listening());
    const std::string folder = TestSandbox::Folder() + "pages";
    std::filesystem::create_directories(folder);
    CurrentFolder cwd(folder);
    SetCommandLine({"sub/../index.html", "second.html"});
    ASSERT_EQ(ParamCount(), 2);

    QtWindowMessages messages;
    bool ended = false;
    WhileServing([&] { ended = HandOverToRunningInstance(messages, {ParamStr(1), ParamStr(2)}); });

    EXPECT_TRUE(ended);
    EXPECT_EQ(running.Opened(), std::vector<std::string>{folder + "/index.html"});
    EXPECT_EQ(running.Received(), (std::vector<uint32_t>{ProbeMessage, OpenFileMessage}));
    EXPECT_TRUE(GlobalAtomTable().empty());
}

// The hand-over makes the path absolute itself, whatever its caller kept.
TEST(ProgramStart, ARelativeArgumentIsSentAbsolute)
{
    RunningInstance running;
    CurrentFolder cwd(TestSandbox::Folder());
    QtWindowMessages messages;
    WhileServing([&] { HandOverToRunningInstance(messages, {"page.html"}); });
    EXPECT_EQ(running.Opened(), std::vector<std::string>{TestSandbox::Folder() + "page.html"});
}

TEST(ProgramStart, ASecondStartWithoutArgumentsSendsNothingAndEnds)
{
    RunningInstance running;
    QtWindowMessages messages;
    bool ended = false;
    WhileServing([&] { ended = HandOverToRunningInstance(messages, {}); });
    EXPECT_TRUE(ended);
    EXPECT_TRUE(running.Opened().empty());
    EXPECT_EQ(running.Received(), std::vector<uint32_t>{ProbeMessage});
}

TEST(ProgramStart, WithoutARunningInstanceTheProgramStartsItself)
{
    QtWindowMessages messages;
    EXPECT_FALSE(FindRunningInstance(messages));
    EXPECT_FALSE(HandOverToRunningInstance(messages, {"/tmp/a.html"}));
    EXPECT_TRUE(GlobalAtomTable().empty());
}

// Which published windows the probe takes for a running instance.
TEST(ProgramStart, TheProbeMatchesTheClassNameWithoutCaseAndWantsTheAnswer)
{
    struct Case {
        const char* className;
        intptr_t answer;
        bool instance;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"TfrmEditor", ProbeAnswer, true},
             {"TFRMEDITOR", ProbeAnswer, true},
             {"tfrmeditor", ProbeAnswer, true},
             // The probe reads 29 characters, which then differ from the class name.
             {"TfrmEditorWithAVeryLongClassName", ProbeAnswer, false},
             {"TfrmEditor2", ProbeAnswer, false},
             // Another program's window of that class that does not answer as we do.
             {"TfrmEditor", 0, false},
             {"TfrmEditor", 1, false},
         }) {
        const intptr_t answer = c.answer;
        TWindowMessageServer server(c.className, [answer](uint32_t, uintptr_t, intptr_t) { return answer; });
        ASSERT_TRUE(server.Listening());
        QtWindowMessages messages;
        bool found = false;
        WhileServing([&] { found = FindRunningInstance(messages).has_value(); });
        EXPECT_EQ(found, c.instance) << c.className << " answering " << c.answer;
    }
}

// A window that does not answer in time is not an instance, and the probe gives up on it instead
// of waiting for ever.
TEST(ProgramStart, AWindowThatDoesNotAnswerInTimeIsNotAnInstance)
{
    TWindowMessageServer stuck(MainWindowClassName, [](uint32_t, uintptr_t, intptr_t) -> intptr_t {
        QThread::msleep(1500);
        return ProbeAnswer;
    });
    QtWindowMessages messages;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(HandOverToRunningInstance(messages, {"/tmp/a.html"}, 300));
    EXPECT_LT(clock.elapsed(), 1400);
    EXPECT_TRUE(GlobalAtomTable().empty());
}

// An instance that answers the probe but not the hand-over (it went away meanwhile) has not got
// the file: this start goes on and opens it itself rather than lose it.
TEST(ProgramStart, AHandOverThatIsNotAnsweredIsNotTakenForDone)
{
    TWindowMessageServer leaving(MainWindowClassName, [](uint32_t Msg, uintptr_t, intptr_t) -> intptr_t {
        if (Msg == OpenFileMessage)
            QThread::msleep(1500);
        return ProbeAnswer;
    });
    QtWindowMessages messages;
    EXPECT_FALSE(HandOverToRunningInstance(messages, {"/tmp/a.html"}, 300));
    EXPECT_TRUE(HandOverToRunningInstance(messages, {}, 5000)) << "without a file there is nothing to lose";
    EXPECT_TRUE(GlobalAtomTable().empty());
}

// The whole path reaches the running instance, however long: a path cut at 259 bytes could name
// another file, which would then be opened, edited and saved.
TEST(ProgramStart, ALongPathIsHandedOverWhole)
{
    RunningInstance running;
    const std::string longPath = "/" + std::string(200, 'd') + "/" + std::string(100, 'f') + ".html";
    ASSERT_GT(longPath.size(), 300u);
    QtWindowMessages messages;
    EXPECT_TRUE(HandOverToRunningInstance(messages, {longPath}));
    EXPECT_EQ(running.Opened(), std::vector<std::string>{longPath});
}

TEST(ProgramStart, TheRunningInstanceAnswersTheProtocol)
{
    std::vector<std::string> opened;
    const auto open = [&](const std::string& Path) { opened.push_back(Path); };
    EXPECT_EQ(AnswerInstanceMessage(ProbeMessage, 0, open), ProbeAnswer);
    EXPECT_EQ(AnswerInstanceMessage(0x400, 0, open), 0);
    EXPECT_TRUE(opened.empty());

    // The name is read whole, whatever its length; only the atom's low 16 bits of the first
    // parameter count.
    const std::string longPath = "/" + std::string(300, 'p');
    const TAtom atom = GlobalAddAtom(longPath);
    EXPECT_EQ(AnswerInstanceMessage(OpenFileMessage, uintptr_t(0x70000) | atom, open), 0);
    GlobalDeleteAtom(atom);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], longPath);
}

// A failure while opening the handed-over path is shown, and the running instance answers and
// goes on.
TEST(ProgramStart, AFailureWhileOpeningIsShownAndTheInstanceGoesOn)
{
    ScriptedDialogs dialogs;
    const TAtom atom = GlobalAddAtom("/no/such/file.html");
    const intptr_t result = AnswerInstanceMessage(OpenFileMessage, atom, [](const std::string& Path) {
        throw EFOpenError("Cannot open file \"" + Path + "\".");
    });
    GlobalDeleteAtom(atom);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"Cannot open file \"/no/such/file.html\"."});
}

TEST(ProgramStart, TheCommandLineIsKeptAbsolute)
{
    CurrentFolder cwd(TestSandbox::Folder());
    SetCommandLine({"a.html", "/abs/b.bsj", "", "./x/../c.css"});
    // A later change of the current folder does not change what the arguments name.
    CurrentFolder elsewhere(TestSandbox::AppFolder());
    ASSERT_EQ(ParamCount(), 4);
    EXPECT_EQ(ParamStr(1), TestSandbox::Folder() + "a.html");
    EXPECT_EQ(ParamStr(2), "/abs/b.bsj");
    EXPECT_EQ(ParamStr(3), "");
    EXPECT_EQ(ParamStr(4), TestSandbox::Folder() + "c.css");
    EXPECT_EQ(ParamStr(5), "");
    EXPECT_EQ(ParamStr(0), TestSandbox::AppFolder() + "orvane");
    SetCommandLine({});
    EXPECT_EQ(ParamCount(), 0);
}

// The program start and the main window's side of the hand-over, with the real main window.
class ProgramStartWindow : public MainWindowFixture {};

// Files handed over are opened one after another in the order they came, only once the window has
// opened its own command line; one that comes while another is being opened (a box runs the
// window's messages meanwhile) waits until that one is done.
TEST(ProgramStart, HandedOverFilesAreOpenedInOrderOnceStarted)
{
    THandOverQueue queue;
    std::vector<std::string> opened;
    const auto record = [&](const std::string& File) { opened.push_back(File); };
    queue.Push("a");
    queue.OpenWaiting(record);
    EXPECT_TRUE(opened.empty()) << "not before the command line's files";
    queue.Start();
    queue.Push("b");
    queue.OpenWaiting([&](const std::string& File) {
        opened.push_back(File);
        if (File == "a") {
            queue.Push("c");
            queue.OpenWaiting(record);  // a box shown while "a" opens runs the messages
            opened.push_back("a done");
        }
    });
    EXPECT_EQ(opened, (std::vector<std::string>{"a", "a done", "b", "c"}));
    EXPECT_EQ(queue.Waiting(), 0u);

    // A failure that leaves the opener leaves the files after it waiting.
    queue.Push("x");
    queue.Push("y");
    EXPECT_THROW(queue.OpenWaiting([](const std::string&) { throw Exception("failed"); }), Exception);
    EXPECT_EQ(queue.Waiting(), 1u);
    opened.clear();
    queue.OpenWaiting(record);
    EXPECT_EQ(opened, std::vector<std::string>{"y"});
}

// The main window opens handed-over files after its command line's, in the order they came.
TEST_F(ProgramStartWindow, HandedOverFilesOpenAfterTheCommandLineInOrder)
{
    const std::string first = Page("first.html"), a = Page("a.html"), b = Page("b.html"), c = Page("c.html");
    const auto handOver = [this](const std::string& Path) {
        const TAtom atom = GlobalAddAtom(Path);
        EXPECT_EQ(W().DefaultHandler(OpenFileMessage, atom, 0), 0);
        GlobalDeleteAtom(atom);
    };
    SetCommandLine({first});
    Window = std::make_unique<TfrmEditor>();
    handOver(a);
    handOver(b);
    QApplication::processEvents();
    EXPECT_EQ(W().DocumentCount(), 0) << "nothing is opened before the window is shown";
    Window->show();
    QApplication::processEvents();
    handOver(c);
    QApplication::processEvents();
    std::vector<std::string> paths;
    for (int i = 0; i < W().DocumentCount(); ++i)
        paths.push_back(W().DocumentPath(i));
    EXPECT_EQ(paths, (std::vector<std::string>{first, a, b, c}));
}

// A named pipe or a device handed over (or named on the command line) is refused at once with a
// message: the window never waits for a writer or reads without end.
TEST_F(ProgramStartWindow, APipeOrADeviceIsRefusedAtOnce)
{
    const std::string pipe = TestSandbox::Folder() + "pipe.html";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string page = Page("page.html");
    QElapsedTimer clock;
    clock.start();
    Start({pipe});
    for (const std::string& path : {std::string("/dev/zero"), pipe, page}) {
        const TAtom atom = GlobalAddAtom(path);
        W().DefaultHandler(OpenFileMessage, atom, 0);
        GlobalDeleteAtom(atom);
        QApplication::processEvents();
    }
    EXPECT_LT(clock.elapsed(), 5000);
    const std::string pipeMessage = "Cannot open file \"" + pipe + "\". It is a named pipe, not a regular file.";
    EXPECT_EQ(Dialogs.Messages(),
              (std::vector<std::string>{pipeMessage,
                                        "Cannot open file \"/dev/zero\". It is a character device, not a regular file.",
                                        pipeMessage}));
    ASSERT_EQ(W().DocumentCount(), 1);
    EXPECT_EQ(W().DocumentPath(0), page);
}

namespace {
// Notes, for every message box, whether the splash window was on screen beside it.
class SplashWatchingDialogs : public ScriptedDialogs {
public:
    std::vector<bool> SplashShown;
    int MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags) override
    {
        bool shown = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmSplash*>(w) && w->isVisible())
                shown = true;
        SplashShown.push_back(shown);
        return ScriptedDialogs::MessageBox(Text, Caption, Flags);
    }
};
}  // namespace

// The program start closes the splash window before the main window is shown and opens the
// command line's files: a message about one of them never stands beside the splash.
TEST_F(ProgramStartWindow, TheSplashIsGoneBeforeTheCommandLineFilesOpen)
{
    SplashWatchingDialogs dialogs;
    const std::string missing = TestSandbox::Folder() + "missing.html";
    SetCommandLine({missing});
    // Ends the message loop once the main window is up (the start runs the loop itself).
    QTimer quit;
    QObject::connect(&quit, &QTimer::timeout, [] {
        if (frmEditor && frmEditor->isVisible())
            QCoreApplication::quit();
    });
    quit.start(50);
    EXPECT_EQ(RunProgram(WindowMessages(), QtWindowMessages::StartLockFileName()), 0);
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"Cannot open file \"" + missing + "\". No such file or directory"});
    EXPECT_EQ(dialogs.SplashShown, std::vector<bool>{false});
    QApplication::processEvents();
    // A request to quit taken outside a running loop leaves the application quitting, and every
    // later loop (the next test's dialogs) would end at once; a loop of the application's own
    // clears that state.
    {
        QTimer end;
        end.setSingleShot(true);
        QObject::connect(&end, &QTimer::timeout, [] { QCoreApplication::exit(0); });
        end.start(0);
        QCoreApplication::exec();
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrmSplash*>(w), nullptr) << "the splash freed itself";
}
