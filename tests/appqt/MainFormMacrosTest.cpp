#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <cstdlib>
#include <functional>
#include <memory>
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
    // The focus back in the main window after a dialog, as a window manager gives it (the
    // offscreen platform does not).
    void Reactivate()
    {
        W().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
    }
    QWidget* Viewport() { return W().CurrentEditorWidget()->viewport(); }
    // The pixel of a (1-based) text position.
    QPoint At(int Column, int Line)
    {
        const TCustomCodeEdit& e = Editor();
        return {e.TextOriginX() + (Column - e.LeftChar()) * e.CellWidth() + 2,
                (Line - e.TopLine()) * e.LineHeight() + e.LineHeight() / 2};
    }
    // Lets the playback run at the event loop's own pace (a test's wait sleeps between turns).
    void WaitForPlaybackEnd()
    {
        QElapsedTimer waited;
        waited.start();
        while (MacroPlaying() && waited.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_FALSE(MacroPlaying());
        QApplication::processEvents();
    }
    // Runs Action on the focused field of the next modal window as soon as that window is up and
    // has the focus, from inside its own loop. A modal window still up after the time-out is closed and the macro abandoned, so
    // that a test that fails ends instead of waiting for ever.
    void OnModal(std::function<void(QWidget*)> Action)
    {
        auto* poll = new QTimer(&W());
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        QObject::connect(poll, &QTimer::timeout, poll, [poll, started, Action = std::move(Action)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && QApplication::focusWidget() && QApplication::focusWidget()->window() == modal) {
                poll->deleteLater();
                poll->stop();
                Action(QApplication::focusWidget());
                return;
            }
            if (started->elapsed() > 10000)
                poll->stop();
        });
        poll->start(0);
        Watchdog();
    }
    void Watchdog()
    {
        QTimer::singleShot(15000, &W(), [] {
            AbandonMacro();
            while (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a modal window was left open";
                modal->close();
            }
        });
    }
    // A key the way the window system hands it to a window (sent as QTest sends, so that it counts
    // as the window system's): as a shortcut override first (which no shortcut takes here), then
    // pressed.
    static void PressAsWindowSystem(QObject* Window, int Key, Qt::KeyboardModifiers Modifiers, quint32 KeySym,
                                    quint32 ScanCode)
    {
        for (const QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress}) {
            QKeyEvent e(type, Key, Modifiers, ScanCode, KeySym, 0);
            QSpontaneKeyEvent::setSpontaneous(&e);
            qApp->notify(Window, &e);
        }
    }
    static void ReleaseAsWindowSystem(QObject* Window, int Key, quint32 KeySym, quint32 ScanCode)
    {
        QKeyEvent e(QEvent::KeyRelease, Key, Qt::NoModifier, ScanCode, KeySym, 0);
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(Window, &e);
    }
    // Ctrl+Pause as an X server sends it: Break, a key symbol Qt has no key for, so key 0; Ctrl
    // goes up first, and then the key goes up as Pause.
    static void PressBreakAsX(QWidget* Window)
    {
        QWindow* window = Window->window()->windowHandle();
        PressAsWindowSystem(window, 0, Qt::ControlModifier, 0xFF6B, 127);
        ReleaseAsWindowSystem(window, Qt::Key_Control, 0xFFE3, 37);
        ReleaseAsWindowSystem(window, Qt::Key_Pause, 0xFF13, 127);
    }
    // Some notches of the mouse wheel over the text, handed to the window as the window system
    // does (a fast turn gives them all the same time stamp).
    void TurnWheel(int Notches)
    {
        QWindow* window = W().windowHandle();
        const QPoint inWindow = Viewport()->mapTo(&W(), At(2, 2));
        for (int i = 0; i < std::abs(Notches); ++i) {
            QWheelEvent e(inWindow, window->mapToGlobal(inWindow), QPoint(), QPoint(0, Notches < 0 ? -120 : 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&e);
            qApp->notify(window, &e);
        }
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

    // The same text and file as at the start. The file put back from outside counts as changed on
    // disk, so the replayed save asks before overwriting it.
    TestSandbox::WriteFile("page.txt", original);
    Editor().Lines().Clear();
    Editor().Lines().Add("hello");
    Editor().Lines().Add("world");
    Editor().SetCaretXY({1, 1});
    Dialogs.MessageAnswers = {IDYES};
    Trigger("Playback1");
    WaitForPlaybackEnd();
    EXPECT_EQ(W().Macro().State(), TMacroMagic::msReady);
    EXPECT_EQ(Text(), typed);
    EXPECT_EQ(ReadFileBytes(page), saved);
    EXPECT_EQ(Dialogs.Messages(), TLines{page + " has changed on disk since it was opened or saved. Overwrite it?"});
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

// A macro that opens a modal window goes on inside that window's own loop and after it closes:
// Go to line (a number and Return) and the search window (a text and Return), each followed by
// typing in the document. Ctrl goes up unseen here (the dialog's keys simply come without it, as
// when its release reaches the blocked main window): the recording says so before the dialog's
// first key, or the playback would type Ctrl+3.
TEST_F(MainFormMacroSession, APlaybackGoesOnThroughModalWindows)
{
    struct Case {
        const char* Name;
        Qt::Key Opens;
        std::function<void(QWidget*)> InTheWindow;
        TLines Want;
        TPoint Caret;
    };
    const Case cases[] = {
        {"go to line", Qt::Key_G,
         [](QWidget* f) {
             QTest::keyClicks(f, "3");
             QTest::keyClick(f, Qt::Key_Return);
         },
         {"line one", "line two", "zline three", "line four"}, {2, 3}},
        // The search text is selected first, as the window shows the last one again.
        {"search", Qt::Key_F,
         [](QWidget* f) {
             QTest::keyClick(f, Qt::Key_Home);
             QTest::keyClick(f, Qt::Key_End, Qt::ShiftModifier);
             QTest::keyClicks(f, "two");
             QTest::keyClick(f, Qt::Key_Return);
         },
         {"line one", "line z", "line three", "line four"}, {7, 2}},
    };
    const std::string original = "line one\nline two\nline three\nline four";
    StartOn(Page("four.txt", original + "\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Reactivate();
        Editor().Lines().SetText(original);
        Editor().SetCaretXY({1, 1});
        Trigger("Record1");
        OnModal(c.InTheWindow);
        QTest::keyClick(W().CurrentEditorWidget(), c.Opens, Qt::ControlModifier);
        QTest::keyClick(W().CurrentEditorWidget(), Qt::Key_Z);
        Trigger("Record1");
        ASSERT_EQ(Text(), c.Want) << "as recorded";

        Editor().Lines().SetText(original);
        Editor().SetCaretXY({1, 1});
        Watchdog();
        Trigger("Playback1");
        WaitForPlaybackEnd();
        EXPECT_EQ(W().Macro().State(), TMacroMagic::msReady);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(Text(), c.Want);
        EXPECT_EQ(Editor().CaretXY(), c.Caret);
    }
}

// A context menu opened by a right click while recording opens again when played, and its item
// acts on the document.
TEST_F(MainFormMacroSession, AContextMenuOpensAgainAndItsItemActs)
{
    StartOn(Page("page.txt", "one\ntwo\n"));
    Trigger("Record1");
    // The click as the window system gives it, through the window, which asks for the menu.
    const QPoint at = Viewport()->mapTo(&W(), At(2, 1));
    QTest::mousePress(W().windowHandle(), Qt::RightButton, {}, at);
    QTest::mouseRelease(W().windowHandle(), Qt::RightButton, {}, at);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "the menu did not open";
    QAction* selectAll = W().findChild<QAction*>(QStringLiteral("pmnuSelectAll"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(selectAll).center());
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(W().CurrentEditorWidget(), Qt::Key_X);
    Trigger("Record1");
    ASSERT_EQ(Text(), TLines{"x"});

    Editor().Lines().SetText("one\ntwo");
    Editor().SetCaretXY({1, 1});
    Trigger("Playback1");
    WaitForPlaybackEnd();
    EXPECT_EQ(Text(), TLines{"x"});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Ctrl+Break as an X server sends it (key 0 with the Break key symbol) cancels a playback while
// the macro's dialog is open; the dialog, and then the document, take the user's keys at once.
TEST_F(MainFormMacroSession, TheCancelKeyStopsAPlaybackInsideItsDialog)
{
    StartOn(Page("four.txt", "line one\nline two\nline three\nline four\n"));
    Trigger("Record1");
    OnModal([](QWidget* f) {
        for (int i = 0; i < 200; ++i)
            QTest::keyClick(f, Qt::Key_Right);
        QTest::keyClicks(f, "2");
        QTest::keyClick(f, Qt::Key_Return);
    });
    QTest::keyClick(W().CurrentEditorWidget(), Qt::Key_G, Qt::ControlModifier);
    QTest::keyClicks(W().CurrentEditorWidget(), "zz");
    Trigger("Record1");
    Editor().SetCaretXY({1, 1});
    const TLines before = Text();

    bool cancelledInside = false;
    bool answeredInside = false;
    OnModal([&](QWidget* f) {
        PressBreakAsX(f);
        cancelledInside = QTest::qWaitFor([] { return !MacroPlaying(); }, 5000);
        if (!cancelledInside)
            return;
        // The dialog is still up, and the user's keys reach it.
        QTest::keyClick(f, Qt::Key_End);
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(f, Qt::Key_Backspace);
        QTest::keyClicks(f, "4");
        answeredInside = QApplication::activeModalWidget() == f->window();
        QTest::keyClick(f, Qt::Key_Return);
    });
    Trigger("Playback1");
    WaitForPlaybackEnd();
    EXPECT_TRUE(cancelledInside);
    EXPECT_TRUE(answeredInside);
    EXPECT_EQ(W().Macro().State(), TMacroMagic::msReady);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Editor().CaretY(), 4) << "the line the user typed, not the macro's";
    EXPECT_EQ(Text(), before) << "the macro's typing did not come";
    QTest::keyClick(W().CurrentEditorWidget(), Qt::Key_Q);
    EXPECT_EQ(Text()[3], "qline four");
}

// The same key ends a recording, also while one of the program's dialogs is open: the file is
// written, Break last.
TEST_F(MainFormMacroSession, TheCancelKeyEndsARecordingInsideADialog)
{
    StartOn(Page("page.txt", "\n"));
    Trigger("Record1");
    bool endedInside = false;
    OnModal([&](QWidget* f) {
        QTest::keyClicks(f, "1");
        PressBreakAsX(f);
        endedInside = W().Macro().State() == TMacroMagic::msReady;
        QTest::keyClick(f, Qt::Key_Escape);
    });
    QTest::keyClick(W().CurrentEditorWidget(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(endedInside);
    EXPECT_FALSE(Journal->Recording());
    const std::string macro = ReadFileBytes(DefaultMacro());
    ASSERT_GE(macro.size(), MacroRecordSize);
    const TEventMsg last = DecodeEventMsg(macro.data() + macro.size() - MacroRecordSize);
    EXPECT_EQ(last.Message, WM_KEYDOWN);
    EXPECT_EQ(last.ParamL & 0xFF, VK_CANCEL);
}

// While a macro plays, shortcuts and menu accelerators do nothing, whether the key comes through
// the window (as the window system's keys do) or to the focused widget.
TEST_F(MainFormMacroSession, ShortcutsDoNothingDuringAPlayback)
{
    const std::string page = Page("page.txt", "\n");
    StartOn(page);
    // A long macro of "a" presses.
    std::vector<TEventMsg> events;
    for (int i = 0; i < 300; ++i) {
        events.push_back({WM_KEYDOWN, 'A', 1, static_cast<uint32_t>(2 * i), 0});
        events.push_back({WM_KEYUP, 'A', 1, static_cast<uint32_t>(2 * i + 1), 0});
    }
    std::string bytes(events.size() * MacroRecordSize, '\0');
    for (size_t i = 0; i < events.size(); ++i)
        EncodeEventMsg(events[i], bytes.data() + i * MacroRecordSize);
    Dialogs.OpenAnswers.push_back(std::vector<std::string>{TestSandbox::WriteFile("keys.mcr", bytes)});
    Trigger("OpenMacroFile");

    Action("Playback1")->trigger();
    ASSERT_EQ(W().Macro().State(), TMacroMagic::msPlaying);
    QApplication::processEvents();
    QTest::keyClick(W().windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(W().CurrentEditorWidget(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(W().windowHandle(), Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the Edit menu opened";
    EXPECT_TRUE(MacroPlaying()) << "the keys came too late to test anything";
    WaitForPlaybackEnd();
    EXPECT_EQ(Text(), TLines{std::string(300, 'a')});
    EXPECT_EQ(ReadFileBytes(page), "\n") << "saved during the playback";

    // The same keys act once the playback is over.
    QTest::keyClick(W().windowHandle(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFileBytes(page), std::string(300, 'a') + "\n");
}

// The wheel is recorded (position and turn in one record) and replayed.
TEST_F(MainFormMacroSession, AWheelScrollIsRecordedAndReplayed)
{
    std::string text;
    for (int i = 1; i <= 300; ++i)
        text += "line " + std::to_string(i) + "\n";
    StartOn(Page("long.txt", text));
    const QPoint global = Viewport()->mapToGlobal(At(2, 2));
    Trigger("Record1");
    TurnWheel(-6);
    const int scrolled = Editor().TopLine();
    ASSERT_GT(scrolled, 1);
    // Stopped by its shortcut, as a user does: the key that stops it is the one left out.
    QTest::keyClick(W().windowHandle(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(W().Macro().State(), TMacroMagic::msReady);

    const std::string macro = ReadFileBytes(DefaultMacro());
    int wheels = 0;
    for (size_t at = 0; at + MacroRecordSize <= macro.size(); at += MacroRecordSize) {
        const TEventMsg e = DecodeEventMsg(macro.data() + at);
        if (e.Message != WM_MOUSEWHEEL)
            continue;
        ++wheels;
        EXPECT_EQ(static_cast<int16_t>(e.ParamL & 0xFFFF), global.x());
        EXPECT_EQ(static_cast<int16_t>(e.ParamL >> 16), global.y());
        EXPECT_EQ(static_cast<int32_t>(e.ParamH), -120);
    }
    EXPECT_EQ(wheels, 6);

    Editor().SetTopLine(1);
    Trigger("Playback1");
    WaitForPlaybackEnd();
    EXPECT_EQ(Editor().TopLine(), scrolled);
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
