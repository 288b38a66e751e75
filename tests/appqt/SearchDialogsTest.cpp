/*
 * Exercises the search, replace and go-to-line dialogs through their properties and through their
 * child controls, which are found by object name. Histories travel as strings with one entry per
 * line: writing one fills a combo box, and accepting the dialog moves the current text to the top
 * before the history is read back. Most tests never show the dialog and call its methods directly.
 * The modal ones queue their user actions with a zero timer first, because the call that shows the
 * dialog returns only after it has closed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <climits>
#include <string>
#include <vector>

#include "app/qt/GotoForm.h"
#include "app/qt/TextReplaceDialog.h"
#include "app/qt/TextSearchDialog.h"
#include "platform/qt/QtText.h"

namespace {

std::vector<std::string> Items(const QComboBox* Combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < Combo->count(); ++i)
        items.push_back(FromQString(Combo->itemText(i)));
    return items;
}

// Gives nullptr when the dialog has no combo box of that name, which the tests use to prove a
// control absent.
QComboBox* Combo(QWidget& Dialog, const char* Name) { return Dialog.findChild<QComboBox*>(QString::fromLatin1(Name)); }

using TItems = std::vector<std::string>;

}  // namespace

// The controls carry the names, captions and order of the form.
TEST(SearchDialogs, TheFormsHaveTheirControls)
{
    TTextSearchDialog search(nullptr);
    TTextReplaceDialog replace(nullptr);
    EXPECT_EQ(search.windowTitle().toStdString(), "Search Text");
    EXPECT_EQ(replace.windowTitle().toStdString(), "Replace text");
    EXPECT_EQ(Combo(search, "cbReplaceText"), nullptr);
    for (QDialog* dialog : {static_cast<QDialog*>(&search), static_cast<QDialog*>(&replace)}) {
        struct Case {
            const char* Name;
            const char* Text;
        };
        for (const Case& c : std::initializer_list<Case>{
                 {"cbSearchCaseSensitive", "C&ase sensitivity"},
                 {"cbSearchWholeWords", "&Whole words only"},
                 {"cbSearchFromCursor", "Search from &caret"},
                 {"cbSearchSelectedOnly", "&Selected text only"},
                 {"rbSearchForward", "&Forward"},
                 {"rbSearchBackward", "&Backward"},
                 {"btnOK", "OK"},
                 {"btnCancel", "Cancel"},
             }) {
            // QAbstractButton is the common base of check boxes, radio buttons and push buttons,
            // so one lookup serves the whole table.
            const auto* button = dialog->findChild<QAbstractButton*>(QString::fromLatin1(c.Name));
            ASSERT_NE(button, nullptr) << c.Name;
            EXPECT_EQ(button->text().toStdString(), c.Text) << c.Name;
        }
        EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->isDefault());
        QComboBox* text = Combo(*dialog, "cbSearchText");
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->isEditable());
    }
    EXPECT_NE(Combo(replace, "cbReplaceText"), nullptr);
}

// Each property reads what it wrote, through its own control.
TEST(SearchDialogs, PropertiesReadBackWhatWasWritten)
{
    TTextReplaceDialog d(nullptr);
    // Both states are written, so a property stuck at its default fails in one round. Whole words
    // and selected only get the opposite value, so a property wired to one of the other controls
    // shows up as well.
    for (const bool on : {true, false}) {
        d.SetSearchBackwards(on);
        d.SetSearchCaseSensitive(on);
        d.SetSearchWholeWords(!on);
        d.SetSearchFromCursor(on);
        d.SetSearchSelectedOnly(!on);
        EXPECT_EQ(d.SearchBackwards(), on);
        EXPECT_EQ(d.findChild<QRadioButton*>(QStringLiteral("rbSearchBackward"))->isChecked(), on);
        EXPECT_EQ(d.SearchCaseSensitive(), on);
        EXPECT_EQ(d.findChild<QCheckBox*>(QStringLiteral("cbSearchCaseSensitive"))->isChecked(), on);
        EXPECT_EQ(d.SearchWholeWords(), !on);
        EXPECT_EQ(d.SearchFromCursor(), on);
        EXPECT_EQ(d.SearchSelectedOnly(), !on);
    }
    // Texts keep every byte of the code page.
    const std::string text = "caf\xE9 \x80 |<td>";
    d.SetSearchText(text);
    // The escape ends before y, which is no hexadecimal digit, so the text is three bytes: x,
    // 0xFF, y.
    d.SetReplaceText("x\xFFy");
    EXPECT_EQ(d.SearchText(), text);
    EXPECT_EQ(d.ReplaceText(), "x\xFFy");
}

// Writing a history replaces the items by its lines and leaves the text as it was; reading gives
// the first ten items.
TEST(SearchDialogs, HistoriesReadAndWriteTheComboItems)
{
    struct Case {
        const char* Written;
        TItems Items;
        const char* Read;
    };
    // An empty string gives no items. A lone line feed splits like a CR LF pair, a line end at the
    // very end adds no empty item, and reading joins with CR LF. In the last case all twelve items
    // stay in the combo box while reading stops after the tenth.
    for (const Case& c : std::initializer_list<Case>{
             {"", {}, ""},
             {"a\r\nb", {"a", "b"}, "a\r\nb"},
             {"a\nb\r\n", {"a", "b"}, "a\r\nb"},
             {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12",
              {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
              "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10"},
         }) {
        TTextReplaceDialog d(nullptr);
        // The texts are set before the histories, so the checks below show that filling the items
        // leaves them untouched.
        d.SetSearchText("typed");
        d.SetReplaceText("");
        d.SetSearchTextHistory(c.Written);
        d.SetReplaceTextHistory(c.Written);
        EXPECT_EQ(Items(Combo(d, "cbSearchText")), c.Items) << c.Written;
        EXPECT_EQ(Items(Combo(d, "cbReplaceText")), c.Items) << c.Written;
        EXPECT_EQ(d.SearchText(), "typed") << c.Written;
        EXPECT_EQ(d.ReplaceText(), "") << c.Written;
        EXPECT_EQ(d.SearchTextHistory(), c.Read) << c.Written;
        EXPECT_EQ(d.ReplaceTextHistory(), c.Read) << c.Written;
    }
}

// OK moves each non-empty text to the top of its own history (search first, then replace);
// Cancel leaves the histories alone.
TEST(SearchDialogs, OkMovesTheTextsToTheTopOfTheirHistories)
{
    struct Case {
        const char* History;
        const char* Search;
        const char* Replace;
        bool Ok;
        const char* SearchHistory;
        const char* ReplaceHistory;
    };
    // A new text goes in front, while one already listed moves: b with a, b gives b, a and no
    // duplicate. Empty texts add nothing. With ten entries, "new" pushes the last one, 10, out of
    // what is read, whereas choosing 10 itself only reorders the ten.
    for (const Case& c : std::initializer_list<Case>{
             {"a\r\nb", "c", "d", true, "c\r\na\r\nb", "d\r\na\r\nb"},
             {"a\r\nb", "b", "a", true, "b\r\na", "a\r\nb"},
             {"a\r\nb", "", "", true, "a\r\nb", "a\r\nb"},
             {"a\r\nb", "c", "d", false, "a\r\nb", "a\r\nb"},
             {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10", "new", "10", true,
              "new\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9", "10\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9"},
         }) {
        TTextReplaceDialog d(nullptr);
        d.SetSearchText(c.Search);
        d.SetSearchTextHistory(c.History);
        d.SetReplaceText(c.Replace);
        d.SetReplaceTextHistory(c.History);
        // Ending the dialog through done() runs the history update without showing a window.
        d.done(c.Ok ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(d.SearchTextHistory(), c.SearchHistory) << c.Search;
        EXPECT_EQ(d.ReplaceTextHistory(), c.ReplaceHistory) << c.Replace;
        // The text survives its item moving.
        EXPECT_EQ(d.SearchText(), c.Search);
        EXPECT_EQ(d.ReplaceText(), c.Replace);
    }
}

// Enter in the search text closes the dialog with OK; the combo box adds no item of its own.
TEST(SearchDialogs, EnterInTheSearchTextIsOk)
{
    TTextSearchDialog d(nullptr);
    d.SetSearchTextHistory("old");
    // Queued before exec() blocks, this runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        QComboBox* text = Combo(d, "cbSearchText");
        text->setFocus();
        // Selecting everything first makes the typed word replace the content instead of adding to
        // it.
        text->lineEdit()->selectAll();
        QTest::keyClicks(text->lineEdit(), "word");
        QTest::keyClick(text->lineEdit(), Qt::Key_Return);
    });
    // With the dialog as context object, the timer is dropped if the dialog is destroyed first.
    QTimer::singleShot(2000, &d, [&] { d.reject(); });  // in case Enter did nothing
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_EQ(d.SearchText(), "word");
    EXPECT_EQ(d.SearchTextHistory(), "word\r\nold");
}

// The line number has no bounds of its own, starts at 0 each time, and the window is freed when
// it closes.
TEST(SearchDialogs, GoToLineStartsAtZeroAndGoesWhenClosed)
{
    // The first round leaves 12345 in the field; the second must find 0 again, which proves that a
    // new window was made.
    for (int round = 0; round < 2; ++round) {
        // Turns null by itself when the window is deleted, which makes the deletion testable.
        QPointer<TfrmGoto> shown;
        QTimer::singleShot(0, [&] {
            ASSERT_NE(frmGoto, nullptr);
            shown = frmGoto;
            EXPECT_EQ(frmGoto->windowTitle().toStdString(), "Go to line...");
            QSpinBox* spin = frmGoto->SpinEdit();
            EXPECT_EQ(spin->objectName().toStdString(), "SpinEdit1");
            EXPECT_EQ(spin->value(), 0);
            EXPECT_EQ(spin->minimum(), INT_MIN);
            EXPECT_EQ(spin->maximum(), INT_MAX);
            EXPECT_EQ(frmGoto->focusWidget(), spin);
            spin->setValue(12345);
            EXPECT_EQ(frmGoto->findChild<QPushButton*>(QStringLiteral("Button1"))->text().toStdString(), "&Ok");
            QPushButton* cancel = frmGoto->findChild<QPushButton*>(QStringLiteral("Button2"));
            EXPECT_EQ(cancel->text().toStdString(), "&Cancel");
            cancel->click();
        });
        TfrmGoto::ShowGoto(nullptr);
        // The global pointer is already cleared when the modal call returns.
        EXPECT_EQ(frmGoto, nullptr);
        QApplication::processEvents();
        EXPECT_TRUE(shown.isNull());
    }
}
