#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <filesystem>
#include <memory>

#include "app/ProgramStart.h"
#include "platform/Exception.h"
#include "platform/qt/QtWindowMessages.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSandbox.h"
#include "support/WhileServing.h"

namespace {

// A running instance: a published main window answering as the main window does, recording the
// messages it got and the paths it was asked to open.
struct RunningInstance {
    explicit RunningInstance(const std::string& ClassName = MainWindowClassName)
        : Server(ClassName, [this](uint32_t Msg, uintptr_t WParam, intptr_t) -> intptr_t {
              Received.push_back(Msg);
              return AnswerInstanceMessage(Msg, WParam, [this](const std::string& Path) { Opened.push_back(Path); });
          })
    {
    }
    std::vector<uint32_t> Received;
    std::vector<std::string> Opened;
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
    EXPECT_EQ(running.Opened, std::vector<std::string>{folder + "/index.html"});
    EXPECT_EQ(running.Received, (std::vector<uint32_t>{ProbeMessage, OpenFileMessage}));
    EXPECT_TRUE(GlobalAtomTable().empty());
}

// The hand-over makes the path absolute itself, whatever its caller kept.
TEST(ProgramStart, ARelativeArgumentIsSentAbsolute)
{
    RunningInstance running;
    CurrentFolder cwd(TestSandbox::Folder());
    QtWindowMessages messages;
    WhileServing([&] { HandOverToRunningInstance(messages, {"page.html"}); });
    EXPECT_EQ(running.Opened, std::vector<std::string>{TestSandbox::Folder() + "page.html"});
}

TEST(ProgramStart, ASecondStartWithoutArgumentsSendsNothingAndEnds)
{
    RunningInstance running;
    QtWindowMessages messages;
    bool ended = false;
    WhileServing([&] { ended = HandOverToRunningInstance(messages, {}); });
    EXPECT_TRUE(ended);
    EXPECT_TRUE(running.Opened.empty());
    EXPECT_EQ(running.Received, std::vector<uint32_t>{ProbeMessage});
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

// A window whose thread does not get to answer (here: this thread, busy probing) is not an
// instance, and the probe gives up on it instead of waiting for ever.
TEST(ProgramStart, AWindowThatDoesNotAnswerInTimeIsNotAnInstance)
{
    RunningInstance running;
    QtWindowMessages messages;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(HandOverToRunningInstance(messages, {"/tmp/a.html"}, 300));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(GlobalAtomTable().empty());
}

TEST(ProgramStart, TheRunningInstanceAnswersTheProtocol)
{
    std::vector<std::string> opened;
    const auto open = [&](const std::string& Path) { opened.push_back(Path); };
    EXPECT_EQ(AnswerInstanceMessage(ProbeMessage, 0, open), ProbeAnswer);
    EXPECT_EQ(AnswerInstanceMessage(0x400, 0, open), 0);
    EXPECT_TRUE(opened.empty());

    // The name is read into a 260-character buffer, terminator included; only the atom's low 16
    // bits of the first parameter count.
    const std::string longPath = "/" + std::string(300, 'p');
    const TAtom atom = GlobalAddAtom(longPath);
    EXPECT_EQ(AnswerInstanceMessage(OpenFileMessage, uintptr_t(0x70000) | atom, open), 0);
    GlobalDeleteAtom(atom);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], longPath.substr(0, 259));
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
