// The standard edit actions aimed at an editor, bracket matching, the word at a point, and the
// read-only and modified properties.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "TestEditor.h"
#include "editor/CodeEdit.h"
#include "editor/EditorCommands.h"
#include "platform/Clipboard.h"
#include "support/InProcessClipboard.h"
#include "support/RecordingEditHost.h"

namespace {

using Editor = TTestEditor<TCodeEdit>;

// Google Test builds a new fixture object for each test, so a test starts with its own Clip rather
// than one filled by an earlier test.
class EditActions : public testing::Test {
protected:
    InProcessClipboard Clip;
};

// Identifiers are letters, digits and the underscore.
class TWordHighlighter : public TCustomHighlighter {
public:
    THighlighterAttributes* DefaultAttribute(int) const override { return nullptr; }
    TCharSet IdentifierChars() const override
    {
        TCharSet set;
        // The counter is an int running from 0 to 255, which is the range std::isalnum accepts; a
        // plain char could be negative and make the call undefined.
        for (int c = 0; c < 256; ++c)
            if (std::isalnum(c) || c == '_')
                set.set(static_cast<size_t>(c));
        return set;
    }
    // The scanning half describes a line without tokens. EndOfLine is true from the start, so a
    // loop that runs until the end of the line stops before it needs Next, which does nothing.
    bool EndOfLine() const override { return true; }
    std::string_view GetToken() const override { return {}; }
    THighlighterAttributes* GetTokenAttribute() const override { return nullptr; }
    int GetTokenKind() const override { return 0; }
    int GetTokenPos() const override { return 0; }
    void Next() override {}
    void SetLine(std::string_view, int) override {}
};

// Stores one entry per notification, in order of arrival, so a test can check how often the editor
// reported as well as which flags it passed.
struct TStatusLog : TObject {
    std::vector<TStatusChanges> Changes;
    void Changed(TObject*, TStatusChanges c) { Changes.push_back(c); }
};

}  // namespace

TEST_F(EditActions, ExecuteActionRunsTheEditorsOperations)
{
    Editor e({"abcd"});
    // The end column is exclusive: columns 2 to 4 of "abcd" select "bc".
    auto select = [&e] { e.Edit.SetCaretAndSelection({4, 1}, {2, 1}, {4, 1}); };
    select();
    EXPECT_TRUE(e.Edit.ExecuteAction(TEditAction::eaCopy));
    EXPECT_EQ(ClipboardGetText(), "bc");
    // The steps build on each other. The cut leaves "ad" with the caret between the letters, so
    // the paste restores "abcd", and the single undo takes back the paste but not the cut.
    EXPECT_TRUE(e.Edit.ExecuteAction(TEditAction::eaCut));
    EXPECT_EQ(e.Text(), std::vector<std::string>{"ad"});
    EXPECT_TRUE(e.Edit.ExecuteAction(TEditAction::eaPaste));
    EXPECT_EQ(e.Text(), std::vector<std::string>{"abcd"});
    EXPECT_TRUE(e.Edit.ExecuteAction(TEditAction::eaUndo));
    EXPECT_EQ(e.Text(), std::vector<std::string>{"ad"});
    // With nothing selected, delete takes the character at the caret, here the "a" of "ad".
    e.Edit.SetCaretXY({1, 1});
    EXPECT_TRUE(e.Edit.ExecuteAction(TEditAction::eaDelete));
    EXPECT_EQ(e.Text(), std::vector<std::string>{"d"});
    EXPECT_TRUE(e.Edit.ExecuteAction(TEditAction::eaSelectAll));
    EXPECT_EQ(e.Edit.SelText(), "d");
    // An action without an operation of its own is still answered with true, and the text stays as
    // it was.
    EXPECT_TRUE(e.Edit.ExecuteAction(TEditAction::eaOther));
    EXPECT_EQ(e.Text(), std::vector<std::string>{"d"});
}

// The edit actions (cut, paste, delete, undo) do nothing on a read-only editor; copy and select
// all still work.
TEST_F(EditActions, ReadOnlyEditorKeepsItsText)
{
    Editor e({"abcd"});
    e.Edit.SetCaretXY({5, 1});
    // The character is typed before the editor becomes read-only, so undo has an item it could
    // take back. Otherwise the check on undo would hold even without the read-only rule.
    e.Edit.CommandProcessor(ecChar, 'x', nullptr);
    ClipboardSetText("clip");
    e.Edit.SetReadOnly(true);
    e.Edit.SetCaretAndSelection({4, 1}, {2, 1}, {4, 1});
    for (TEditAction action : {TEditAction::eaCut, TEditAction::eaPaste, TEditAction::eaDelete, TEditAction::eaUndo}) {
        // A refused action still returns true: the editor counts it as handled although nothing
        // changes.
        EXPECT_TRUE(e.Edit.ExecuteAction(action));
        EXPECT_EQ(e.Text(), std::vector<std::string>{"abcdx"}) << static_cast<int>(action);
    }
    // The clipboard is checked too, because a refused cut must not copy "bc" over it. The single
    // undo item is the typed x, neither consumed by undo nor joined by items from the other
    // actions.
    EXPECT_EQ(ClipboardGetText(), "clip");
    EXPECT_EQ(e.Edit.UndoList().ItemCount(), 1);
    e.Edit.ExecuteAction(TEditAction::eaCopy);
    EXPECT_EQ(ClipboardGetText(), "bc");
    e.Edit.ExecuteAction(TEditAction::eaSelectAll);
    EXPECT_EQ(e.Edit.SelText(), "abcdx");
}

TEST_F(EditActions, UpdateActionEnablesByState)
{
    Editor e({"abcd"});
    bool enabled = true;
    // Without the focus the actions are not the editor's: nothing is touched.
    EXPECT_FALSE(e.Edit.UpdateAction(TEditAction::eaUndo, enabled));
    EXPECT_TRUE(enabled);

    e.Host.SetFocused(true);
    struct Case {
        TEditAction action;
        bool before, after;  // without and with a selection, clipboard text and something to undo
    };
    for (const Case& c : std::initializer_list<Case>{
             {TEditAction::eaCut, false, true},
             {TEditAction::eaCopy, false, true},
             {TEditAction::eaPaste, false, true},
             {TEditAction::eaUndo, false, true},
             {TEditAction::eaDelete, true, true},
             {TEditAction::eaSelectAll, true, true},
         }) {
        // A new editor and an emptied clipboard give each row the same starting state, since the
        // second half of the loop changes both.
        Editor f({"abcd"});
        f.Host.SetFocused(true);
        Clip.SetData({});
        // The flag is preset to the opposite of the expected value, so the check passes only if
        // UpdateAction really writes it.
        enabled = !c.before;
        EXPECT_TRUE(f.Edit.UpdateAction(c.action, enabled));
        EXPECT_EQ(enabled, c.before) << static_cast<int>(c.action);
        // One setup serves all the rows: the typed character gives undo something, the selection
        // serves cut and copy, and the clipboard text serves paste.
        f.Edit.CommandProcessor(ecChar, 'x', nullptr);
        f.Edit.SetCaretAndSelection({3, 1}, {1, 1}, {3, 1});
        ClipboardSetText("t");
        enabled = !c.after;
        EXPECT_TRUE(f.Edit.UpdateAction(c.action, enabled));
        EXPECT_EQ(enabled, c.after) << static_cast<int>(c.action);
    }
}

TEST_F(EditActions, GotoMatchingBracket)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        TPoint caret, want;
    };
    // In "f(a(b)c)" the outer pair is at columns 2 and 8 and the inner one at 4 and 6, so a search
    // from column 2 must not stop at 6. In "( ] ) [" the square bracket at column 3 is passed over
    // on the way to 5. Rows without a match expect the starting caret.
    for (const Case& c : std::initializer_list<Case>{
             {"forwards over a nested pair", {"f(a(b)c)"}, {2, 1}, {8, 1}},
             {"backwards", {"f(a(b)c)"}, {8, 1}, {2, 1}},
             {"the inner pair", {"f(a(b)c)"}, {4, 1}, {6, 1}},
             {"across lines forwards", {"{ a", "  [b]", "}"}, {1, 1}, {1, 3}},
             {"across lines backwards", {"{ a", "  [b]", "}"}, {1, 3}, {1, 1}},
             {"square brackets", {"{ a", "  [b]", "}"}, {5, 2}, {3, 2}},
             {"other kinds do not count", {"( ] ) ["}, {1, 1}, {5, 1}},
             {"an opening brace without partner: the caret stays", {"{ ( )"}, {1, 1}, {1, 1}},
             {"not on a bracket", {"a(b)"}, {1, 1}, {1, 1}},
             {"past the end of the line", {"a(b)"}, {5, 1}, {5, 1}},
         }) {
        Editor e(c.lines);
        e.Edit.SetCaretXY(c.caret);
        e.Edit.CommandProcessor(ecMatchBracket, '\0', nullptr);
        EXPECT_EQ(e.Edit.CaretXY(), c.want) << c.name;
    }
}

TEST_F(EditActions, WordAtPoint)
{
    struct Case {
        const char* name;
        bool highlighter;
        TPoint point;
        std::string want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"letters only: the first word from column 1", false, {1, 1}, "foo"},
             {"the column just after it still takes it", false, {4, 1}, "foo"},
             {"the word after the dot", false, {5, 1}, "bar"},
             {"its last column + 1", false, {8, 1}, "bar"},
             {"digits are no word characters without a highlighter", false, {11, 1}, ""},
             {"the highlighter's identifier characters", true, {11, 1}, "x_1"},
             {"a blank between words", false, {13, 1}, ""},
             {"past the end + 1", false, {16, 1}, ""},
             {"an empty line", false, {1, 2}, ""},
             {"a line that does not exist", false, {1, 3}, ""},
             {"column 0", false, {0, 1}, ""},
         }) {
        // "foo" is at columns 1 to 3, "bar" at 5 to 7 and "x_1" at 9 to 11. Column 13 is the
        // second blank, so no word touches it, whereas 12 would be just after "x_1". The line has
        // 14 characters, which puts 16 beyond the column just after the end.
        Editor e({"foo.bar x_1  y", ""});
        TWordHighlighter hl;
        if (c.highlighter)
            e.Edit.SetHighlighter(&hl);
        EXPECT_EQ(e.Edit.WordAtPoint(c.point), c.want) << c.name;
        // hl is declared after e and so is destroyed first; detaching it here keeps the editor
        // from holding a pointer to a dead highlighter.
        e.Edit.SetHighlighter(nullptr);
    }
}

TEST_F(EditActions, ReadOnlyAndModifiedReportOncePerChange)
{
    Editor e({"a"});
    TStatusLog log;
    e.Edit.OnStatusChange = TStatusChangeEvent::Bind<&TStatusLog::Changed>(&log);
    // Clearing after the handler is attached makes the counts below cover just the calls that
    // follow.
    log.Changes.clear();
    e.Edit.SetReadOnly(true);
    e.Edit.SetReadOnly(true);
    EXPECT_EQ(log.Changes.size(), 1u);
    EXPECT_TRUE(log.Changes.back() & stReadOnly);
    log.Changes.clear();
    e.Edit.SetModified(true);
    // Repeating the same value must add nothing, so one entry remains after two calls.
    e.Edit.SetModified(true);
    ASSERT_EQ(log.Changes.size(), 1u);
    EXPECT_TRUE(log.Changes.back() & stModified);
}
