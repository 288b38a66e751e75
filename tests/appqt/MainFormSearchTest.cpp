#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "app/qt/GotoForm.h"
#include "app/qt/MessagesForm.h"
#include "app/qt/TextReplaceDialog.h"
#include "app/qt/TextSearchDialog.h"
#include "editor/CustomCodeMemo.h"
#include "editor/qt/CodeEditWidget.h"

inline void PrintTo(const TPoint& P, std::ostream* Out) { *Out << "(" << P.X << ", " << P.Y << ")"; }

namespace {

using TLines = std::vector<std::string>;

class MainFormSearch : public MainWindowFixture {
protected:
    void OpenText(const std::string& Text) { Start({Page("page.txt", Text)}); }

    // Runs Action, which opens a modal window; Fill handles that window once it is up.
    template <typename TForm>
    bool WithModal(const char* Action, const std::function<void(TForm&)>& Fill)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr) << Action;
            seen = true;
            Fill(*form);
        });
        Trigger(Action);
        return seen;
    }
    // The Find dialog filled with Text and the options, closed with OK.
    void Find(const std::string& Text, bool FromCaret = false, bool Backwards = false)
    {
        EXPECT_TRUE(WithModal<TTextSearchDialog>("mnuFind", [&](TTextSearchDialog& d) {
            d.SetSearchText(Text);
            d.SetSearchFromCursor(FromCaret);
            d.SetSearchBackwards(Backwards);
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        }));
    }
    // Types Keys into a combo box of the dialog, which has the focus, over what it showed.
    static void TypeInto(QDialog& Dialog, const char* Combo, const char* Keys)
    {
        Dialog.activateWindow();
        auto* combo = Dialog.findChild<QComboBox*>(QString::fromLatin1(Combo));
        combo->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([combo] { return combo->lineEdit()->hasFocus(); })) << Combo;
        combo->lineEdit()->selectAll();
        for (const char* k = Keys; *k; ++k)
            QTest::keyClick(combo->lineEdit(), *k);
    }
    TPoint SelStart() { return Editor().BlockBegin(); }
    TPoint SelEnd() { return Editor().BlockEnd(); }
    static TLines Messages() { return frmMessages ? frmMessages->Memo().Lines().ToVector() : TLines{}; }
    std::vector<std::string> Beeps()
    {
        std::vector<std::string> beeps;
        for (const std::string& call : Dialogs.Calls())
            if (call.rfind("beep", 0) == 0)
                beeps.push_back(call);
        return beeps;
    }
};

}  // namespace

// The first search covers the whole text, Find again goes on from the caret, and the end is
// reported in the messages window with the information beep, the selection collapsed at its end.
TEST_F(MainFormSearch, FindThenFindAgainUntilNothingIsLeft)
{
    OpenText("one two one\ntwo one\n");
    Editor().SetCaretXY({5, 2});
    Find("one");
    EXPECT_EQ(SelStart(), (TPoint{1, 1})) << "the first search covers the whole scope";
    EXPECT_EQ(SelEnd(), (TPoint{4, 1}));
    EXPECT_TRUE(W().SearchState().FindFromCaret);
    Trigger("mnuFindAgain");
    EXPECT_EQ(SelStart(), (TPoint{9, 1}));
    Trigger("mnuFindAgain");
    EXPECT_EQ(SelStart(), (TPoint{5, 2}));
    EXPECT_EQ(SelEnd(), (TPoint{8, 2}));
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Beeps().empty());

    Trigger("mnuFindAgain");
    EXPECT_EQ(Messages(), TLines{"No more occurences of \"one\" found."});
    EXPECT_EQ(Beeps(), std::vector<std::string>{"beep 64"});
    EXPECT_FALSE(Editor().SelAvail());
    EXPECT_EQ(Editor().CaretXY(), (TPoint{8, 2}));
    EXPECT_TRUE(Dialogs.Messages().empty()) << "no message box";
}

// Searching backwards from the caret: a failure leaves the caret at the start of the former
// selection.
TEST_F(MainFormSearch, AFailedBackwardSearchEndsAtTheSelectionsStart)
{
    OpenText("abc abc\n");
    Editor().SetCaretXY({8, 1});
    Find("abc", true, true);
    EXPECT_EQ(SelStart(), (TPoint{5, 1}));
    EXPECT_TRUE(W().SearchState().LastSearchBackwards);
    Find("zzz", true, true);
    EXPECT_EQ(Messages(), TLines{"No more occurences of \"zzz\" found."});
    EXPECT_FALSE(Editor().SelAvail());
    EXPECT_EQ(Editor().CaretXY(), (TPoint{5, 1}));
    // Find again always searches forward.
    Trigger("mnuFindAgain");
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Editor().CaretXY(), (TPoint{5, 1}));
}

// What is typed in the search and replace boxes is searched for and put in as typed: nothing is
// completed from their histories (not "bb" for a typed "b", nor "food" for "foo", nor "foo" for
// "FOO"), and the first Enter closes the dialog.
TEST_F(MainFormSearch, TypedTextsAreUsedAsTyped)
{
    OpenText("aa aa\nfood foo\n");
    const auto replace = [&](const char* Search, const char* By, bool Enter) {
        EXPECT_TRUE(WithModal<TTextReplaceDialog>("Replace1", [&](TTextReplaceDialog& d) {
            TypeInto(d, "cbSearchText", Search);
            TypeInto(d, "cbReplaceText", By);
            if (Enter)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else
                d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            EXPECT_FALSE(d.isVisible()) << Search;
            if (d.isVisible())
                d.reject();
        }));
    };
    replace("aa", "bb", true);
    EXPECT_EQ(Text(), (TLines{"bb bb", "food foo"}));
    replace("bb", "b", false);
    EXPECT_EQ(Text(), (TLines{"b b", "food foo"}));
    EXPECT_EQ(W().SearchState().LastReplaceTextHistory, "b\r\nbb");

    struct Case {
        const char* Typed;
        bool CaseSensitive;
        TPoint Found;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"food", false, {1, 2}},
             {"foo", false, {1, 2}},   // the first match of "foo", not of "food" (from the history)
             {"FOO", true, {1, 2}},    // the history's "foo" in another case is not taken either
         }) {
        Editor().SetCaretXY({1, 1});
        EXPECT_TRUE(WithModal<TTextSearchDialog>("mnuFind", [&](TTextSearchDialog& d) {
            d.SetSearchCaseSensitive(c.CaseSensitive);
            TypeInto(d, "cbSearchText", c.Typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_FALSE(d.isVisible()) << c.Typed;
            if (d.isVisible())
                d.reject();
        }));
        EXPECT_EQ(W().SearchState().LastSearchText, c.Typed);
        if (!c.CaseSensitive) {
            EXPECT_EQ(SelStart(), c.Found) << c.Typed;
            EXPECT_EQ(SelEnd(), (TPoint{c.Found.X + static_cast<int>(std::strlen(c.Typed)), c.Found.Y})) << c.Typed;
        }
    }
    EXPECT_EQ(Messages(), TLines{"No more occurences of \"FOO\" found."});
}

// A search that finds nothing leaves no selection, whichever way the selection was made: the
// caret stands at the selection's start after a backward search and at its end after a forward
// one, and typing goes in there without replacing anything.
TEST_F(MainFormSearch, AFailedSearchLeavesNoSelection)
{
    struct Case {
        bool RightToLeft;
        bool Backwards;
        const char* Result;
    };
    for (const Case& c : std::initializer_list<Case>{
             {true, true, "012345X6789"},
             {false, true, "012345X6789"},
             {true, false, "0123456789X"},
             {false, false, "0123456789X"},
         }) {
        if (Window)
            Restart({Page("page.txt", "\n")});
        else
            OpenText("\n");
        CodeEditWidget* widget = W().CurrentEditorWidget();
        Type(Editor(), "0123456789");
        // The four last digits, selected with Shift and the arrows from either side.
        if (c.RightToLeft) {
            QTest::keyClick(widget, Qt::Key_End);
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(widget, Qt::Key_Left, Qt::ShiftModifier);
        } else {
            Editor().SetCaretXY({7, 1});
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(widget, Qt::Key_Right, Qt::ShiftModifier);
        }
        ASSERT_EQ(Editor().SelText(), "6789");
        Find("zzz", true, c.Backwards);
        EXPECT_FALSE(Editor().SelAvail()) << c.RightToLeft << c.Backwards;
        Type(Editor(), "X");
        EXPECT_EQ(Text(), (TLines{c.Result})) << c.RightToLeft << c.Backwards;
    }
}

// The windows with a dialog border keep the size of their form, and open in their place: Find and
// Replace centred on the main window, Go to line and Options centred on the screen.
TEST_F(MainFormSearch, DialogWindowsHaveAFixedSizeAndTheirPlace)
{
    OpenText("x\n");
    W().showNormal();
    W().setGeometry(40, 30, 500, 360);
    QApplication::processEvents();
    const QPoint screen = W().screen()->availableGeometry().center();
    struct Case {
        const char* Action;
        QSize Size;
        bool OnMainWindow;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"mnuFind", {342, 172}, true},
             {"Replace1", {342, 200}, true},
             {"GotoLine1", {190, 78}, false},
             {"Options1", {592, 407}, false},
         }) {
        EXPECT_TRUE(WithModal<QDialog>(c.Action, [&](QDialog& d) {
            EXPECT_EQ(d.minimumSize(), d.maximumSize()) << c.Action;
            EXPECT_EQ(d.size(), d.minimumSize().expandedTo(c.Size)) << c.Action;
            const QPoint want = c.OnMainWindow ? W().frameGeometry().center() : screen;
            EXPECT_LE((d.frameGeometry().center() - want).manhattanLength(), 2)
                << c.Action << " at " << d.frameGeometry().center().x() << "," << d.frameGeometry().center().y();
            d.reject();
        })) << c.Action;
    }
}

// Replace with "Selected text only" replaces every match in the selection, without asking.
TEST_F(MainFormSearch, ReplaceInTheSelectionReplacesEveryMatchWithoutAsking)
{
    OpenText("a a a\na a a\n");
    Editor().SetBlockBegin({3, 1});
    Editor().SetBlockEnd({4, 2});
    EXPECT_TRUE(WithModal<TTextReplaceDialog>("Replace1", [](TTextReplaceDialog& d) {
        d.SetSearchText("a");
        d.SetReplaceText("b");
        d.SetSearchSelectedOnly(true);
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    }));
    EXPECT_EQ(Text(), (TLines{"a b b", "b b a"}));
    EXPECT_TRUE(Dialogs.Messages().empty());
    EXPECT_EQ(W().SearchState().LastReplaceText, "b");
    EXPECT_EQ(W().SearchState().LastReplaceTextHistory, "b");
    // Find again repeats the search, never the replacement.
    Editor().SetCaretXY({1, 1});
    Trigger("mnuFindAgain");
    EXPECT_EQ(Text(), (TLines{"a b b", "b b a"}));
}

// The dialogs start from what the last one left; the tool buttons open the same dialogs.
TEST_F(MainFormSearch, TheDialogsRememberTheirValuesAndHistories)
{
    OpenText("x\n");
    Find("alpha");
    Find("beta");
    Find("alpha");
    EXPECT_EQ(W().SearchState().LastSearchTextHistory, "alpha\r\nbeta");
    EXPECT_TRUE(WithModal<TTextSearchDialog>("btnFind", [](TTextSearchDialog& d) {
        EXPECT_EQ(d.SearchText(), "alpha");
        EXPECT_EQ(d.SearchTextHistory(), "alpha\r\nbeta");
        d.SetSearchCaseSensitive(true);
        d.SetSearchWholeWords(true);
        d.SetSearchText("");
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    }));
    const size_t messages = Messages().size();
    // An empty text is stored, and nothing is searched.
    EXPECT_EQ(Messages().size(), messages);
    EXPECT_EQ(W().SearchState().LastSearchText, "");
    EXPECT_TRUE(W().SearchState().LastSearchCaseSensitive);
    EXPECT_TRUE(WithModal<TTextReplaceDialog>("btnReplace", [](TTextReplaceDialog& d) {
        EXPECT_TRUE(d.SearchCaseSensitive());
        EXPECT_TRUE(d.SearchWholeWords());
        EXPECT_EQ(d.SearchTextHistory(), "alpha\r\nbeta");
        d.SetSearchCaseSensitive(false);
        d.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    }));
    EXPECT_TRUE(W().SearchState().LastSearchCaseSensitive) << "Cancel stores nothing";
}

// Right after start-up Find again reports the empty text.
TEST_F(MainFormSearch, FindAgainWithNothingStoredReportsTheEmptyText)
{
    OpenText("x\n");
    W().findChild<QStatusBar*>(QStringLiteral("StatusBar1"))->showMessage(QStringLiteral("simple"));
    Trigger("mnuFindAgain");
    EXPECT_EQ(Messages(), TLines{"No more occurences of \"\" found."});
    EXPECT_EQ(W().findChild<QStatusBar*>(QStringLiteral("StatusBar1"))->currentMessage().toStdString(), "");
}

// Without a document the dialogs keep their values, and nothing is searched or moved.
TEST_F(MainFormSearch, WithoutADocumentNothingIsSearched)
{
    Start();
    ASSERT_EQ(W().CurrentEditor(), nullptr);
    Find("word");
    EXPECT_EQ(W().SearchState().LastSearchText, "word");
    Trigger("mnuFindAgain");
    Trigger("GotoLine1");
    EXPECT_EQ(frmGoto, nullptr);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Dialogs.Calls().empty());
}

// Go to line moves the caret to the line, clamped to the lines there are, and gives the editor
// the focus.
TEST_F(MainFormSearch, GoToLineMovesTheCaret)
{
    OpenText("1\n2\n3\n4\n");
    struct Case {
        int Value;
        int Line;
    };
    for (const Case& c : std::initializer_list<Case>{{3, 3}, {0, 1}, {1000, 4}, {-7, 1}, {2, 2}}) {
        W().findChild<QStatusBar*>(QStringLiteral("StatusBar1"))->setFocus();
        EXPECT_TRUE(WithModal<TfrmGoto>("GotoLine1", [&](TfrmGoto& f) {
            EXPECT_EQ(f.SpinEdit()->value(), 0);
            f.SpinEdit()->setValue(c.Value);
            f.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        }));
        EXPECT_EQ(Editor().CaretY(), c.Line) << c.Value;
        EXPECT_EQ(frmGoto, nullptr);
        EXPECT_EQ(W().focusWidget(), W().CurrentEditorWidget()) << c.Value;
    }
    // Cancel leaves the caret.
    EXPECT_TRUE(WithModal<TfrmGoto>("GotoLine1", [](TfrmGoto& f) {
        f.SpinEdit()->setValue(4);
        f.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    }));
    EXPECT_EQ(Editor().CaretY(), 2);
}
