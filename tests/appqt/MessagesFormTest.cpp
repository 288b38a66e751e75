/*
 * Tests the messages window against a fake main window holding a real editor and a dock panel.
 * Fixture tests send text through AddMessage, which puts the one messages window, reached through
 * the global frmMessages, into the dock, and then drive it with mouse events or its named actions.
 * The results are read back from the memo's lines and marks, the document's caret, the recorded
 * dock calls and the scripted dialogs. Failures raised in the memo's event handlers collect in a
 * list shared by the whole process, which SetUp empties before each test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "app/qt/MessagesForm.h"
#include "editor/qt/CodeEditWidget.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"
#include "platform/qt/QtText.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSandbox.h"

inline void PrintTo(const TPoint& P, std::ostream* Out) { *Out << "(" << P.X << ", " << P.Y << ")"; }

namespace {

// The main window as the messages window sees it: a document editor and a hidden dock panel below
// it, in a shown and active window.
class FakeMainWindow : public IMessagesHost {
public:
    FakeMainWindow()
    {
        Window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(Window.get());
        Document = new CodeEditWidget;
        Dock = new QWidget;
        Dock->setMinimumHeight(70);
        Dock->hide();
        // Adding a widget to the layout makes Window its parent and owner, so Document and Dock
        // are plain pointers that must not be deleted separately or used after Window is gone.
        layout->addWidget(Document);
        layout->addWidget(Dock);
        Window->resize(640, 480);
        Window->show();
        Window->activateWindow();
        TStringList lines;
        for (int i = 1; i <= 30; ++i)
            lines.Add("document line " + std::to_string(i) + " with some more text");
        Document->Editor().SetLines(lines);
    }

    // Clearing HasDocument only hides the editor from the messages window; the widget lives on, so
    // a test can still check that its caret stayed put.
    TCustomCodeEdit* CurrentEditor() override { return HasDocument ? &Document->Editor() : nullptr; }
    QWidget* MessagesDockSite() override { return Dock; }
    void ShowDock(bool Visible) override
    {
        // Calls are kept in order, so a test can compare the whole sequence and notice a repeated
        // or missing one.
        DockCalls.push_back(Visible);
        Dock->setVisible(Visible);
    }

    std::unique_ptr<QWidget> Window;
    CodeEditWidget* Document = nullptr;
    QWidget* Dock = nullptr;
    bool HasDocument = true;
    std::vector<bool> DockCalls;
};

// Failures inside the memo's event handlers, as the message loop would show them.
std::vector<std::string>& ShownFailures()
{
    static std::vector<std::string> failures;
    return failures;
}

class MessagesFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // The flash time belongs to the whole application, so the old value is kept for TearDown.
        // Zero stops the caret from blinking during the tests.
        FFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        ShownFailures().clear();
        CodeEditWidget::SetExceptionHandler(
            [](QWidget*, const Exception& E) { ShownFailures().push_back(E.Message()); });
        FMain = std::make_unique<FakeMainWindow>();
        // Keyboard focus goes only to an active window, and one test waits for the document to
        // receive it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(FMain->Window.get()));
    }
    void TearDown() override
    {
        // The messages window is a child of the dock, so it goes with the main window here and the
        // next test starts without one.
        FMain.reset();
        // The memo's failures go to a message box again.
        CodeEditWidget::SetExceptionHandler([](QWidget* Window, const Exception& E) {
            QMessageBox::critical(Window, QGuiApplication::applicationDisplayName(), ToQString(E.Message()));
        });
        QGuiApplication::styleHints()->setCursorFlashTime(FFlashTime);
    }

    // Valid only after a first AddMessage, as frmMessages is null until then. Memo(), Messages(),
    // Trigger() and DoubleClickMessage() all depend on it.
    TfrmMessages& Form() { return *frmMessages; }
    TCodeMemo& Memo() { return Form().Memo(); }
    TCustomCodeEdit& Document() { return FMain->Document->Editor(); }
    std::vector<std::string> Messages() { return Memo().Lines().ToVector(); }

    // Double-clicks inside the third character of the message on line Index (0-based).
    void DoubleClickMessage(int Index)
    {
        QWidget* viewport = Form().mmoMessages->viewport();
        // Positions are {column, line} counted from 1, hence Index + 1. Half a cell and half a
        // line are added below so that the click lands inside the character, not on its edge.
        const TPoint p = Memo().PositionToPoint({3, Index + 1});
        const QPoint pos(p.X + Memo().CellWidth() / 2, p.Y + Memo().LineHeight() / 2);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, pos);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, pos);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, pos);
    }

    void Trigger(const char* Action)
    {
        QAction* action = Form().findChild<QAction*>(QString::fromLatin1(Action));
        // A misspelt action name is reported here instead of crashing on a null pointer. The
        // assertion leaves only this helper, not the calling test.
        ASSERT_NE(action, nullptr) << Action;
        action->trigger();
    }

    std::unique_ptr<FakeMainWindow> FMain;
    int FFlashTime = 0;
};

}  // namespace

// The position prefix appears only for a line above 0; for 0 or -3 the column is dropped as well.
// An empty text still leaves the blank after the column, as in "Line: 1 Col: 120 ".
TEST(MessagesForm, MessageLines)
{
    struct Case {
        int line, column;
        const char* text;
        const char* want;
    };
    // The list type is spelt out because a bare nested brace list gives the loop no type to
    // deduce.
    for (const Case& c : std::initializer_list<Case>{
             {12, 5, "Found", "Line: 12 Col: 5 Found"},
             {1, 120, "", "Line: 1 Col: 120 "},
             {0, 5, "Found", "Found"},
             {-3, 5, "Not an HTML file", "Not an HTML file"},
         })
        EXPECT_EQ(TfrmMessages::FormatMessage(c.line, c.column, c.text), c.want) << c.line;
}

// A message with a position is a link to it; only the first blank-separated word after "Line:"
// and after "Col: " counts, however many digits it has.
TEST_F(MessagesFixture, DoubleClickingAMessageMovesTheCaretOfTheCurrentDocument)
{
    TfrmMessages::AddMessage(*FMain, 12, 5, "Found");
    TfrmMessages::AddMessage(*FMain, 3, 12, "Found again");
    TfrmMessages::AddMessage(*FMain, 0, 0, "Search string not found");
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Line: 12 Col: 5 Found", "Line: 3 Col: 12 Found again", "Search string not found"}));

    struct Case {
        int message;
        TPoint caret;
    };
    // Message 0 reads "Line: 12 Col: 5", so the caret is {5, 12}. The second case also proves that
    // the marker moves, since the count must still be 1.
    for (const Case& c : std::initializer_list<Case>{{0, {5, 12}}, {1, {12, 3}}}) {
        FMain->Window->activateWindow();
        // Focus starts in the memo and the caret at the top, so that each case has to move both.
        Form().mmoMessages->setFocus();
        Document().SetCaretXY({1, 1});
        DoubleClickMessage(c.message);
        EXPECT_EQ(Document().CaretXY(), c.caret) << c.message;
        // Focus changes arrive through the event loop, hence the wait of up to two seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return FMain->Document->hasFocus(); }, 2000)) << c.message;
        // One marker, on the message clicked; the word the double click selected is dropped.
        ASSERT_EQ(Memo().Marks().Count(), 1) << c.message;
        const TCodeEditMark& mark = *Memo().Marks().Items(0);
        EXPECT_EQ(mark.Line(), c.message + 1);
        EXPECT_EQ(mark.ImageIndex(), 0);
        EXPECT_TRUE(mark.Visible());
        EXPECT_FALSE(mark.InternalImage());
        EXPECT_FALSE(Memo().SelAvail()) << c.message;
    }
    EXPECT_TRUE(ShownFailures().empty());
}

TEST_F(MessagesFixture, DoubleClickingAMessageWithoutAPositionDoesNothing)
{
    TfrmMessages::AddMessage(*FMain, 0, 5, "Found");
    // A caret away from the start makes any unwanted move visible, even one to {1, 1}.
    Document().SetCaretXY({4, 7});
    DoubleClickMessage(0);
    EXPECT_EQ(Document().CaretXY(), (TPoint{4, 7}));
    EXPECT_EQ(Memo().Marks().Count(), 0);
    EXPECT_TRUE(ShownFailures().empty());
}

// A hand-typed position that cannot be read is reported; nothing moves and nothing is marked.
TEST_F(MessagesFixture, AnUnreadablePositionIsReportedAndMovesNothing)
{
    TfrmMessages::AddMessage(*FMain, 0, 0, "Line: 7 Col:9");
    Document().SetCaretXY({4, 7});
    DoubleClickMessage(0);
    EXPECT_EQ(Document().CaretXY(), (TPoint{4, 7}));
    EXPECT_EQ(Memo().Marks().Count(), 0);
    EXPECT_EQ(ShownFailures(), std::vector<std::string>{"'' is not a valid integer value"});
}

// Without an open document the message is still marked; no caret moves.
TEST_F(MessagesFixture, WithoutADocumentOnlyTheMessageIsMarked)
{
    FMain->HasDocument = false;
    TfrmMessages::AddMessage(*FMain, 12, 5, "Found");
    Document().SetCaretXY({4, 7});
    DoubleClickMessage(0);
    EXPECT_EQ(Document().CaretXY(), (TPoint{4, 7}));
    EXPECT_EQ(Memo().Marks().Count(), 1);
}

// The first message shows the panel; hiding the window hides it; the next message shows both
// again, with the earlier messages kept.
TEST_F(MessagesFixture, HidingHidesTheDockAndTheNextMessageShowsItAgain)
{
    EXPECT_FALSE(frmMessages);
    TfrmMessages::AddMessage(*FMain, 0, 0, "first");
    ASSERT_TRUE(frmMessages);
    // Kept to show later that hiding leaves the same window alive instead of building a new one.
    TfrmMessages* form = frmMessages;
    EXPECT_EQ(form->parentWidget(), FMain->Dock);
    EXPECT_TRUE(FMain->Dock->isVisible());
    EXPECT_TRUE(form->isVisible());
    // Had painting been left switched off while the panel was shown, the main window would no
    // longer redraw.
    EXPECT_TRUE(FMain->Window->updatesEnabled());

    Trigger("Hide1");
    EXPECT_FALSE(FMain->Dock->isVisible());
    EXPECT_FALSE(form->isVisible());

    TfrmMessages::AddMessage(*FMain, 2, 1, "second");
    EXPECT_EQ(frmMessages.data(), form);
    EXPECT_TRUE(FMain->Dock->isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Messages(), (std::vector<std::string>{"first", "Line: 2 Col: 1 second"}));
    EXPECT_EQ(FMain->DockCalls, (std::vector<bool>{true, false, true}));
}

// Clearing takes the messages and the marker on them away.
TEST_F(MessagesFixture, ClearMessages)
{
    TfrmMessages::AddMessage(*FMain, 0, 0, "first");
    TfrmMessages::AddMessage(*FMain, 12, 5, "Found");
    // The second message is clicked because the first has no position and would get no marker to
    // clear.
    DoubleClickMessage(1);
    ASSERT_EQ(Memo().Marks().Count(), 1);
    Trigger("Clearmessages1");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Memo().Marks().Count(), 0);
    // A new message becomes the first line again, with no empty line left over from the clearing.
    TfrmMessages::AddMessage(*FMain, 0, 0, "new");
    EXPECT_EQ(Messages(), std::vector<std::string>{"new"});
}

TEST_F(MessagesFixture, SaveMessagesWritesCrLfLines)
{
    ScriptedDialogs dialogs;
    TfrmMessages::AddMessage(*FMain, 0, 0, "first");
    // The \xE9 is a single byte and must reach the file unchanged, not as a two-byte UTF-8
    // sequence.
    TfrmMessages::AddMessage(*FMain, 12, 5, "Found \xE9");
    const std::string path = TestSandbox::Folder() + "saved.txt";
    // The answer is queued before the action runs, since the scripted dialog takes it as soon as
    // it opens.
    dialogs.SaveAnswers.push_back(path);
    Trigger("Savemessages1");
    EXPECT_EQ(ReadFileBytes(path), "first\r\nLine: 12 Col: 5 Found \xE9\r\n");
    ASSERT_EQ(dialogs.FileDialogs.size(), 1u);
    EXPECT_EQ(dialogs.FileDialogs[0].FileName, "messages.txt");
    EXPECT_EQ(dialogs.FileDialogs[0].DefaultExt, ".txt");
    EXPECT_EQ(dialogs.FileDialogs[0].Filter, "Text files|*.txt|All files|*.*");
    EXPECT_TRUE(dialogs.FileDialogs[0].OverwritePrompt);
    EXPECT_TRUE(dialogs.Messages().empty());
}

// Cancelling writes nothing; a failed save is shown and the messages stay.
TEST_F(MessagesFixture, ACancelledOrFailedSaveKeepsTheMessages)
{
    ScriptedDialogs dialogs;
    TfrmMessages::AddMessage(*FMain, 0, 0, "first");
    // An empty optional plays the user cancelling the dialog.
    dialogs.SaveAnswers.push_back(std::nullopt);
    Trigger("Savemessages1");
    EXPECT_FALSE(FileExists(TestSandbox::Folder() + "messages.txt"));

    // The folder does not exist, so the file cannot be created.
    dialogs.SaveAnswers.push_back(TestSandbox::Folder() + "no-such-folder/saved.txt");
    Trigger("Savemessages1");
    // The count covers both attempts: one message for the failed save, none for the cancelled one.
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(Messages(), std::vector<std::string>{"first"});
}
