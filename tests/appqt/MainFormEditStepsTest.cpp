// What the main window's commands do to a document's undo history, what its update timer costs
// with a large selection, and how its Reopen menu looks, driven through the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "app/PrettyHTML.h"
#include "editor/CodeEditMarks.h"
#include "platform/Clipboard.h"
#include "platform/StringList.h"

inline void PrintTo(const TPoint& P, std::ostream* Out) { *Out << "(" << P.X << ", " << P.Y << ")"; }

namespace {

using TLines = std::vector<std::string>;

class MainFormEditSteps : public MainWindowFixture {
protected:
    // One untitled document holding Lines, unmodified, with no undo history.
    TCustomCodeEdit& NewDocument(const TLines& Lines)
    {
        W().New1Click();
        SetText(Lines);
        return Editor();
    }
    void SetText(const TLines& Lines)
    {
        TStringList s;
        for (const std::string& l : Lines)
            s.Add(l);
        Editor().SetLines(s);
        Editor().SetModified(false);
    }
    void Select(TPoint From, TPoint To) { Editor().SetCaretAndSelection(To, From, To); }
    static TLines Pretty(const TLines& Lines)
    {
        TStringList s;
        for (const std::string& l : Lines)
            s.Add(l);
        PrettyFormatLines(s, TPrettyHtmlOptions{});
        return s.ToVector();
    }
};

}  // namespace

// Pretty HTML from the Tools menu or the tool bar is one step: Undo gives back the text exactly as
// it was (blanks at line ends, blank lines, lines it broke), Redo the pretty text; the steps made
// before it still undo; the document counts as changed. Caret, bookmarks and the selection mode
// stay as they were.
TEST_F(MainFormEditSteps, PrettyHTMLIsOneUndoableStep)
{
    Start();
    struct Case {
        const char* Command;
        TLines Lines;
        TSelectionMode Mode;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"mnuPrettyHTML", {"<UL>  ", "\t<LI>a</LI>", "   ", "</UL>", ""}, smNormal},
             {"tbtnPrettyHTML", {"<TD>x</TD><TD>y</TD>", "<DIV>", "z"}, smNormal},
             {"mnuPrettyHTML", {"<table>", "<tr>", "<td>x</td>", "</tr>", "</table>"}, smColumn},
         }) {
        // A step made before Pretty HTML.
        NewDocument(c.Lines);
        Editor().SetCaretXY({1, 1});
        Type(Editor(), "#");
        const TLines page = Text();
        Editor().SetModified(false);
        Editor().SetSelectionMode(c.Mode);
        Editor().SetCaretXY({2, 3});
        Editor().SetBookMark(1, 1, 2);

        Trigger(c.Command);
        const TLines pretty = Pretty(page);
        ASSERT_NE(pretty, page);
        EXPECT_EQ(Text(), pretty) << c.Command;
        EXPECT_TRUE(Editor().Modified()) << c.Command;
        EXPECT_EQ(W().DocumentImage(W().DocumentCount() - 1), 34) << c.Command;
        EXPECT_EQ(Panel(1), "Modified") << c.Command;
        EXPECT_EQ(Editor().CaretY(), 3) << c.Command;
        EXPECT_EQ(Editor().BookMark(1)->Line(), 2) << c.Command;
        EXPECT_EQ(Editor().SelectionMode(), c.Mode) << c.Command;
        // One step: the typing, then a deletion and the insertion that replaced it.
        EXPECT_EQ(Editor().UndoList().ItemCount(), 3) << c.Command;

        W().Undo1Click();
        EXPECT_EQ(Text(), page) << c.Command;
        W().Redo1Click();
        EXPECT_EQ(Text(), pretty) << c.Command;
        EXPECT_FALSE(Editor().CanRedo()) << c.Command;
        W().Undo1Click();
        EXPECT_EQ(Text(), page) << c.Command;
        // The step before it is still there and still fits the text.
        W().Undo1Click();
        EXPECT_EQ(Text(), c.Lines) << c.Command;
        EXPECT_FALSE(Editor().CanUndo()) << c.Command;
    }
}

// A page that Pretty HTML leaves as it is gets no undo step and stays unmodified.
TEST_F(MainFormEditSteps, PrettyHTMLOnAPrettyPageRecordsNothing)
{
    Start();
    NewDocument(Pretty({"<ul>", "<li>a</li>", "</ul>"}));
    Trigger("mnuPrettyHTML");
    EXPECT_EQ(Text(), (TLines{"<ul>", "  <li>a</li>", "</ul>"}));
    EXPECT_FALSE(Editor().CanUndo());
    EXPECT_FALSE(Editor().Modified());
    EXPECT_EQ(W().DocumentImage(0), 6);
}

// A palette button, a menu item or a key that wraps a selection in tags is one step: one Undo
// gives back the selected text, selected; one Redo the tags again.
TEST_F(MainFormEditSteps, TagsAroundASelectionAreOneUndoStep)
{
    Start();
    NewDocument({});
    struct Case {
        const char* Command;
        TSelectionMode Mode;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"tbtnBold", smNormal},
             {"tbtnParagraph", smNormal},
             {"tbtnUnorderedList", smLine},
             {"tbtnComment", smColumn},
             {"for1", smNormal},
             {"N3columns1", smNormal},
         }) {
        const TLines lines = {"one SEL", "two SEL", "end"};
        SetText(lines);
        Editor().SetSelectionMode(c.Mode);
        Select({5, 1}, {8, 2});
        const std::string selected = Editor().SelText();
        Trigger(c.Command);
        const TLines tagged = Text();
        ASSERT_NE(tagged, lines) << c.Command;

        W().Undo1Click();
        EXPECT_EQ(Text(), lines) << c.Command;
        EXPECT_EQ(Editor().SelText(), selected) << c.Command;
        EXPECT_FALSE(Editor().CanUndo()) << c.Command;
        W().Redo1Click();
        EXPECT_EQ(Text(), tagged) << c.Command;
        EXPECT_FALSE(Editor().CanRedo()) << c.Command;
        Editor().SetSelectionMode(smNormal);
    }
}

// After Undo, any new change takes Redo away, whichever command makes it: a redo replayed at its
// old points would splice its text into whatever stands there now.
TEST_F(MainFormEditSteps, ANewChangeAfterUndoLeavesNothingToRedo)
{
    Start();
    NewDocument({});
    // Edit > Paste, enabled as the update timer and the menu's opening enable it.
    const auto paste = [this] {
        W().tmrUpdateTimer();
        W().Edit1Click();
        Trigger("Paste1");
    };
    struct Case {
        const char* Name;
        std::function<void()> Change;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"a typed character", [this] { Type(Editor(), "z"); }},
             {"Ctrl+Y deletes the line", [this] { Editor().CommandProcessor(ecDeleteLine, '\0', nullptr); }},
             {"a palette button", [this] { Trigger("tbtnBold"); }},
             {"Edit > Paste", paste},
             {"Pretty HTML", [this] { Trigger("mnuPrettyHTML"); }},
         }) {
        const TLines lines = {"<p>", "line2 longer text here", "line3 longer text here", "line4"};
        SetText(lines);
        Editor().SetCaretXY({10, 2});
        ClipboardSetText("X\r\nY\r\n");
        paste();
        W().Undo1Click();
        ASSERT_EQ(Text(), lines) << c.Name;
        W().Edit1Click();
        EXPECT_TRUE(Action("Redo1")->isEnabled()) << c.Name;

        c.Change();
        const TLines changed = Text();
        ASSERT_NE(changed, lines) << c.Name;
        W().Edit1Click();
        EXPECT_FALSE(Action("Redo1")->isEnabled()) << c.Name;
        W().Redo1Click();
        EXPECT_EQ(Text(), changed) << c.Name << ": Redo changed the text";
        // The new change itself undoes and redoes as before.
        W().Undo1Click();
        EXPECT_EQ(Text(), lines) << c.Name;
        W().Redo1Click();
        EXPECT_EQ(Text(), changed) << c.Name;
    }
}

// The update timer asks whether there is a selection, never for its text: with a page of 10 MB
// selected a tick takes no longer than with nothing selected (building the text took milliseconds
// per tick, four times a second).
TEST_F(MainFormEditSteps, TheUpdateTimerDoesNotBuildTheSelectedText)
{
    Start();
    NewDocument({});
    TStringList page;
    // Short lines, as in a page: the text is built line by line.
    const std::string line(18, 'x');
    for (int i = 0; i < 500'000; ++i)
        page.Add(line);
    Editor().SetHighlighter(nullptr);
    Editor().SetLines(page);

    auto bestTick = [&] {
        auto best = std::chrono::steady_clock::duration::max();
        for (int i = 0; i < 7; ++i) {
            const auto start = std::chrono::steady_clock::now();
            W().tmrUpdateTimer();
            best = std::min(best, std::chrono::steady_clock::now() - start);
        }
        return std::chrono::duration_cast<std::chrono::microseconds>(best);
    };
    Editor().SetCaretXY({1, 1});
    W().tmrUpdateTimer();
    EXPECT_FALSE(Action("btnCut")->isEnabled());
    const auto nothingSelected = bestTick();

    Editor().SelectAll();
    const auto allSelected = bestTick();
    EXPECT_TRUE(Action("btnCut")->isEnabled());
    EXPECT_TRUE(Action("btnCopy")->isEnabled());
    // Generous: the two differ by a few microseconds; a tick that builds 10 MB takes milliseconds.
    EXPECT_LT(allSelected.count(), 250 + 10 * nothingSelected.count())
        << "nothing selected: " << nothingSelected.count() << " us";
}

// The Reopen menu's separators are lines without text: no "-" label beside them.
TEST_F(MainFormEditSteps, ReopenMenuSeparatorsHaveNoText)
{
    const std::string page = Page("a.html");
    Start({page});
    Trigger("Close1");
    QAction* reopen = nullptr;
    for (QAction* a : W().findChild<QMenu*>(QStringLiteral("File1"))->actions())
        if (a->text() == QStringLiteral("&Reopen") && a->menu())
            reopen = a;
    ASSERT_NE(reopen, nullptr);
    std::vector<std::string> items;
    int separators = 0;
    for (const QAction* a : reopen->menu()->actions()) {
        if (a->isSeparator()) {
            ++separators;
            EXPECT_EQ(a->text().toStdString(), "");
            EXPECT_EQ(a->iconText().toStdString(), "");
        } else {
            items.push_back(a->text().toStdString());
        }
    }
    EXPECT_EQ(separators, 1);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NE(items[0].find("a.html"), std::string::npos) << items[0];
    EXPECT_EQ(items[1], "&Clear MRU List");
    EXPECT_EQ(items[2], "&Remove Obsolete");
}
