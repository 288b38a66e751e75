#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "app/MacroRecorder.h"
#include "editor/qt/CodeEditWidget.h"
#include "platform/AppPaths.h"
#include "platform/FileSystem.h"
#include "platform/KeyCodes.h"
#include "platform/qt/QtInputJournal.h"
#include "support/ScriptedInputJournal.h"
#include "support/TestSandbox.h"

namespace {

using TLines = std::vector<std::string>;

class MainFormMacros : public MainWindowFixture {
protected:
    static std::string DefaultMacro() { return AppPaths::ExeFolder() + "default.mcr"; }

    // Record, Playback, Save as and Open, as the Macros menu shows them when it opens.
    std::string MenuState()
    {
        W().findChild<QMenu*>(QStringLiteral("Macros1"))->aboutToShow();
        std::string state;
        for (const char* name : {"Record1", "Playback1", "SaveMacroAs", "OpenMacroFile"})
            state += Action(name)->isEnabled() ? '1' : '0';
        return state;
    }
};

// A session recorded through the real journal, on the window's own widgets.
class MainFormMacroSession : public MainFormMacros {
protected:
    void SetUp() override
    {
        MainFormMacros::SetUp();
        Journal.emplace();
        FPrevious = SetInputJournalBackend(&*Journal);
    }
    void TearDown() override
    {
        MainFormMacros::TearDown();
        SetInputJournalBackend(FPrevious);
        Journal.reset();
    }
    // The document, shown and focused as a user has it.
    void StartOn(const std::string& FileName)
    {
        Start({FileName});
        W().showNormal();
        W().resize(800, 600);
        W().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
        W().CurrentEditorWidget()->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return W().CurrentEditorWidget()->hasFocus(); }, 2000));
    }
    QWidget* Viewport() { return W().CurrentEditorWidget()->viewport(); }
    // The pixel of a (1-based) text position.
    QPoint At(int Column, int Line)
    {
        const TCustomCodeEdit& e = Editor();
        return {e.TextOriginX() + (Column - e.LeftChar()) * e.CellWidth() + 2,
                (Line - e.TopLine()) * e.LineHeight() + e.LineHeight() / 2};
    }
    void WaitForPlaybackEnd()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !MacroPlaying(); }, 20000));
        QApplication::processEvents();
    }

    std::optional<QtInputJournal> Journal;
    IInputJournal* FPrevious = nullptr;
};

}  // namespace

// Without a document only Open acts (and the other items' shortcuts do nothing); Playback follows
// the macro file, Save as the ready state.
TEST_F(MainFormMacros, TheMenuShowsWhatMayActInEveryState)
{
    ScriptedInputJournal journal;
    Start();
    EXPECT_EQ(MenuState(), "0001") << "no document";
    QTest::keyClick(&W(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(W().Macro().State(), TMacroMagic::msNoMacro);

    Trigger("New1");
    EXPECT_EQ(MenuState(), "1001") << "a document, no macro yet";
    Trigger("Record1");
    EXPECT_EQ(W().Macro().State(), TMacroMagic::msRecording);
    EXPECT_EQ(W().Macro().MacroName(), AppPaths::ExeFolder() + "default");
    EXPECT_EQ(MenuState(), "1001") << "recording";
    journal.KeyDown('A');
    journal.KeyDown('B');
    Trigger("Record1");
    EXPECT_EQ(W().Macro().State(), TMacroMagic::msReady);
    EXPECT_EQ(ReadFileBytes(DefaultMacro()).size(), 2 * MacroRecordSize);
    EXPECT_EQ(MenuState(), "1111") << "ready with a file";

    Trigger("Playback1");
    EXPECT_EQ(W().Macro().State(), TMacroMagic::msPlaying);
    EXPECT_EQ(MenuState(), "1101") << "playing";
    Trigger("Record1");
    EXPECT_EQ(W().Macro().State(), TMacroMagic::msPlaying) << "no recording during a playback";
    journal.PlayAll();
    EXPECT_EQ(W().Macro().State(), TMacroMagic::msReady);
    EXPECT_EQ(MenuState(), "1111");

    std::remove(DefaultMacro().c_str());
    EXPECT_EQ(MenuState(), "1011") << "the file has gone";
}

// The items' states are kept current without the menu opening, so that their shortcuts act when
// a document opens.
TEST_F(MainFormMacros, TheShortcutsActOnceADocumentOpens)
{
    ScriptedInputJournal journal;
    Start();
    EXPECT_FALSE(Action("Record1")->isEnabled());
    W().OpenFileByName(Page("page.txt", "x\n"));
    EXPECT_TRUE(Action("Record1")->isEnabled());
    Trigger("Record1");
    EXPECT_EQ(W().Macro().State(), TMacroMagic::msRecording);
    Trigger("Record1");
    EXPECT_TRUE(Action("Playback1")->isEnabled());
    EXPECT_TRUE(Action("SaveMacroAs")->isEnabled());
}

// Open chooses the macro Playback plays; Record always records into "default" beside the
// executable again.
TEST_F(MainFormMacros, OpenChoosesTheMacroAndRecordGoesBackToTheDefault)
{
    ScriptedInputJournal journal;
    Start({Page("page.txt", "x\n")});
    const std::string other = TestSandbox::WriteFile("keys.mcr", std::string(3 * MacroRecordSize, '\0'));
    Dialogs.OpenAnswers.push_back(std::vector<std::string>{other});
    Trigger("OpenMacroFile");
    ASSERT_EQ(Dialogs.FileDialogs.size(), 1u);
    EXPECT_EQ(Dialogs.FileDialogs[0].Filter, "Macro files|*.mcr|All files|*.*");
    EXPECT_EQ(Dialogs.FileDialogs[0].DefaultExt, ".mcr");
    EXPECT_EQ(W().Macro().MacroName(), other);
    EXPECT_EQ(MenuState(), "1111");
    Trigger("Playback1");
    EXPECT_EQ(journal.PlayAll().size(), 2u);

    Trigger("Record1");
    journal.KeyDown('A');
    Trigger("Record1");
    EXPECT_EQ(W().Macro().MacroName(), AppPaths::ExeFolder() + "default");
    EXPECT_EQ(ReadFileBytes(DefaultMacro()).size(), MacroRecordSize);
    EXPECT_EQ(ReadFileBytes(other).size(), 3 * MacroRecordSize);
}

// Save as copies the macro file; a dot in a folder's name is no extension, and a failed copy is
// reported.
TEST_F(MainFormMacros, SaveAsCopiesTheMacroFile)
{
    ScriptedInputJournal journal;
    std::filesystem::create_directories(TestSandbox::Folder() + "v1.2");
    AppPaths::SetExeName(TestSandbox::Folder() + "v1.2/orvane");
    Start({Page("page.txt", "x\n")});
    Trigger("Record1");
    journal.KeyDown('A');
    journal.KeyDown('B');
    Trigger("Record1");

    const std::string copy = TestSandbox::Folder() + "copy.mcr";
    Dialogs.SaveAnswers.push_back(copy);
    Trigger("SaveMacroAs");
    ASSERT_EQ(Dialogs.FileDialogs.size(), 1u);
    EXPECT_TRUE(Dialogs.FileDialogs[0].OverwritePrompt);
    EXPECT_EQ(Dialogs.FileDialogs[0].Filter, "Macro files|*.mcr|All files|*.*");
    EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(TestSandbox::Folder() + "v1.2/default.mcr"));
    EXPECT_TRUE(Dialogs.Messages().empty());
    EXPECT_EQ(W().Macro().MacroName(), TestSandbox::Folder() + "v1.2/default");

    Dialogs.SaveAnswers.push_back(TestSandbox::Folder() + "no/such/folder/copy.mcr");
    Trigger("SaveMacroAs");
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_NE(Dialogs.Messages()[0].find("no/such/folder/copy.mcr"), std::string::npos) << Dialogs.Messages()[0];
}

// With nowhere to write the macro, Record says so at once and nothing is recorded.
TEST_F(MainFormMacros, RecordIsRefusedWhenTheMacroCannotBeWritten)
{
    ScriptedInputJournal journal;
    const std::string blocker = TestSandbox::WriteFile("blocker", "x");
    AppPaths::SetExeName(blocker + "/app/orvane");
    Start({Page("page.txt", "x\n")});
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string oldConfig = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", (blocker + "/config").c_str(), 1);
    Trigger("Record1");
    ::setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    EXPECT_FALSE(journal.Recording());
    EXPECT_EQ(W().Macro().State(), TMacroMagic::msReady);
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].rfind("Cannot record a macro: the file \"", 0), 0u) << Dialogs.Messages()[0];
    EXPECT_EQ(MenuState(), "1011");
}

// A macro whose file went is reported when played; the macro stays ready.
TEST_F(MainFormMacros, PlayingAMacroWhoseFileWentIsReported)
{
    ScriptedInputJournal journal;
    Start({Page("page.txt", "x\n")});
    Trigger("Record1");
    journal.KeyDown('A');
    Trigger("Record1");
    EXPECT_EQ(MenuState(), "1111");
    std::remove(DefaultMacro().c_str());
    Trigger("Playback1");
    EXPECT_EQ(Dialogs.Messages(), std::vector<std::string>{"File not found: " + DefaultMacro()});
    EXPECT_EQ(W().Macro().State(), TMacroMagic::msReady);
}

// Typing, a menu shortcut (Ctrl+S) and mouse clicks, recorded on the real window, play back to the
// same text and the same saved file.
TEST_F(MainFormMacroSession, ARecordedSessionReplaysToTheSameTextAndFile)
{
    const std::string original = "hello\nworld\n";
    const std::string page = Page("page.txt", original);
    StartOn(page);
    Trigger("Record1");
    ASSERT_EQ(W().Macro().State(), TMacroMagic::msRecording);

    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(3, 2));
    QTest::keyClicks(W().CurrentEditorWidget(), "xy");
    QTest::keyClick(W().CurrentEditorWidget(), Qt::Key_S, Qt::ControlModifier);
    const std::string saved = ReadFileBytes(page);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(6, 1));
    QTest::keyClick(W().CurrentEditorWidget(), Qt::Key_1, Qt::ShiftModifier);
    QTest::keyClick(W().CurrentEditorWidget(), Qt::Key_End);
    QTest::keyClick(W().CurrentEditorWidget(), Qt::Key_Z);
    Trigger("Record1");
    ASSERT_EQ(W().Macro().State(), TMacroMagic::msReady);
    const TLines typed = Text();
    ASSERT_EQ(typed, (TLines{"hello!z", "woxyrld"}));
    ASSERT_EQ(saved, "hello\nwoxyrld\n");
    // One record per press and release, none twice: clicks 2 x 2, keys (x, y, Ctrl, S, Shift, 1,
    // End, Z) 8 x 2.
    EXPECT_EQ(ReadFileBytes(DefaultMacro()).size(), 20 * MacroRecordSize);

    // The same text and file as at the start.
    TestSandbox::WriteFile("page.txt", original);
    Editor().Lines().Clear();
    Editor().Lines().Add("hello");
    Editor().Lines().Add("world");
    Editor().SetCaretXY({1, 1});
    Trigger("Playback1");
    WaitForPlaybackEnd();
    EXPECT_EQ(W().Macro().State(), TMacroMagic::msReady);
    EXPECT_EQ(Text(), typed);
    EXPECT_EQ(ReadFileBytes(page), saved);
    EXPECT_TRUE(Dialogs.Messages().empty());
}

// During a playback the user's typing is swallowed; Ctrl+Break cancels it between two events.
TEST_F(MainFormMacroSession, CtrlBreakCancelsAPlaybackAndTypingWaits)
{
    StartOn(Page("page.txt", "\n"));
    Trigger("Record1");
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(W().CurrentEditorWidget(), Qt::Key_A);
    Trigger("Record1");
    Editor().Lines().Clear();

    Action("Playback1")->trigger();
    ASSERT_EQ(W().Macro().State(), TMacroMagic::msPlaying);
    QApplication::processEvents();
    QTest::keyClick(W().CurrentEditorWidget(), Qt::Key_Q);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(1, 1));
    QTest::keyClick(W().CurrentEditorWidget(), Qt::Key_Pause, Qt::ControlModifier);
    WaitForPlaybackEnd();
    EXPECT_EQ(W().Macro().State(), TMacroMagic::msReady);
    const std::string line = Text().empty() ? "" : Text()[0];
    EXPECT_EQ(line.find('Q'), std::string::npos) << line;
    EXPECT_LT(line.size(), 40u) << "cancelled before the end";
    EXPECT_EQ(line, std::string(line.size(), 'a'));

    // After the playback the keyboard is the user's again.
    QTest::keyClick(W().CurrentEditorWidget(), Qt::Key_Q);
    EXPECT_NE(Text()[0].find('q'), std::string::npos);
}

// Ctrl+Break ends a recording; the key that ended it is the one event a playback leaves out.
TEST_F(MainFormMacroSession, CtrlBreakEndsARecording)
{
    StartOn(Page("page.txt", "\n"));
    Trigger("Record1");
    QTest::keyClick(W().CurrentEditorWidget(), Qt::Key_B);
    QTest::keyClick(W().CurrentEditorWidget(), Qt::Key_Pause, Qt::ControlModifier);
    EXPECT_EQ(W().Macro().State(), TMacroMagic::msReady);
    EXPECT_FALSE(Journal->Recording());
    const std::string macro = ReadFileBytes(DefaultMacro());
    ASSERT_EQ(macro.size(), 4 * MacroRecordSize);  // B down and up, Ctrl down, Break down
    EXPECT_EQ(DecodeEventMsg(macro.data() + 3 * MacroRecordSize).ParamL & 0xFF, VK_CANCEL);
}

// Save as copies the macro that plays: a macro opened as keys.txt plays keys.mcr, and that is
// the file copied.
TEST_F(MainFormMacros, SaveAsCopiesTheFileThatPlays)
{
    ScriptedInputJournal journal;
    Start({Page("page.txt", "x\n")});
    const std::string played(2 * MacroRecordSize, '\x01');
    TestSandbox::WriteFile("keys.mcr", played);
    const std::string chosen = TestSandbox::WriteFile("keys.txt", "not a macro");
    Dialogs.OpenAnswers.push_back(std::vector<std::string>{chosen});
    Trigger("OpenMacroFile");
    const std::string copy = TestSandbox::Folder() + "copy.mcr";
    Dialogs.SaveAnswers.push_back(copy);
    Trigger("SaveMacroAs");
    EXPECT_EQ(ReadFileBytes(copy), played);
    EXPECT_TRUE(Dialogs.Messages().empty());
}
