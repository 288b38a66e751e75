// Undo and redo: how each kind of item is reversed and replayed, the pairs that go as one step,
// and what the lists, the modified flag and the change event do meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/CodeEdit.h"
#include "editor/EditorCommands.h"
#include "platform/Clipboard.h"
#include "support/InProcessClipboard.h"
#include "support/RecordingEditHost.h"

namespace {

struct Editor {
    RecordingEditHost Host;
    TCodeEdit Edit{&Host};
    InProcessClipboard Clip;

    explicit Editor(const std::vector<std::string>& lines, TCodeEditorOptions options = CODE_EDIT_DEFAULT_OPTIONS)
    {
        Edit.SetOptions(options);
        TStringList s;
        for (const std::string& l : lines)
            s.Add(l);
        Edit.SetLines(s);
    }
    void Cmd(TCodeEditorCommand c, char ch = '\0') { Edit.CommandProcessor(c, ch, nullptr); }
    void Select(TPoint from, TPoint to, TSelectionMode mode = smNormal)
    {
        Edit.SetSelectionMode(mode);
        Edit.SetCaretAndSelection(to, from, to);
    }
    std::vector<std::string> Text() const { return Edit.Lines().ToVector(); }
};

struct Counter : TObject {
    int Changes = 0;
    std::vector<TStatusChanges> Status;
    void Changed(TObject*) { ++Changes; }
    void StatusChanged(TObject*, TStatusChanges c) { Status.push_back(c); }
};

using TAction = std::function<void(Editor&)>;

}  // namespace

// One undo takes back one user action and leaves the restored text as the Part describes; one
// redo makes it again.
TEST(UndoRedo, EachActionIsOneStepBackAndForth)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        TAction act;
        std::vector<std::string> done;
        TPoint undoBegin, undoEnd, undoCaret;  // the selection (none when equal) and caret after the undo
        TPoint redoCaret;
        TCodeEditorOptions options = CODE_EDIT_DEFAULT_OPTIONS;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"typing over a selected word: deletion and insertion go together", {"one two"},
              [](Editor& e) {
                  e.Select({5, 1}, {8, 1});
                  e.Cmd(ecChar, 'x');
              },
              {"one x"}, {5, 1}, {8, 1}, {8, 1}, {6, 1}},
             {"delete on the x of abxcd", {"abxcd"},
              [](Editor& e) {
                  e.Edit.SetCaretXY({3, 1});
                  e.Cmd(ecDeleteChar);
              },
              {"abcd"}, {3, 1}, {4, 1}, {4, 1}, {3, 1}},
             {"backspace: the restored character is selected, the caret after it", {"abc"},
              [](Editor& e) {
                  e.Edit.SetCaretXY({3, 1});
                  e.Cmd(ecDeleteLastChar);
              },
              {"ac"}, {2, 1}, {3, 1}, {3, 1}, {2, 1}},
             {"delete line 2 of three", {"a", "b", "c"},
              [](Editor& e) {
                  e.Edit.SetCaretXY({1, 2});
                  e.Cmd(ecDeleteLine);
              },
              {"a", "c"}, {1, 2}, {1, 3}, {1, 3}, {1, 2}},
             {"line break in the middle of an indented line", {"  abcd"},
              [](Editor& e) {
                  e.Edit.SetCaretXY({5, 1});
                  e.Cmd(ecLineBreak);
              },
              {"  ab", "  cd"}, {5, 1}, {5, 1}, {5, 1}, {3, 2}},
             {"line break that trimmed blanks off the first part", {"ab  cd"},
              [](Editor& e) {
                  e.Edit.SetCaretXY({5, 1});
                  e.Cmd(ecLineBreak);
              },
              {"ab", "cd"}, {5, 1}, {5, 1}, {5, 1}, {1, 2}},
             {"overwrite is redone as overwrite", {"abc"},
              [](Editor& e) {
                  e.Edit.SetInsertMode(false);
                  e.Edit.SetCaretXY({2, 1});
                  e.Cmd(ecChar, 'x');
              },
              {"axc"}, {2, 1}, {2, 1}, {2, 1}, {3, 1}},
             {"block indent: the old selection is selected again", {"ab", "cd", "ef"},
              [](Editor& e) {
                  e.Select({2, 1}, {2, 2});
                  e.Cmd(ecBlockIndent);
              },
              {"        ab", "        cd", "ef"}, {2, 1}, {2, 2}, {2, 2}, {1, 3}},
             {"block unindent", {"    ab", "  cd", "ef"},
              [](Editor& e) {
                  e.Select({5, 1}, {3, 3});
                  e.Cmd(ecBlockUnindent);
              },
              {"ab", "cd", "ef"}, {5, 1}, {3, 3}, {5, 1}, {1, 1}},
         }) {
        Editor e(c.lines, c.options);
        c.act(e);
        const std::vector<std::string> done = e.Text();
        EXPECT_EQ(done, c.done) << c.name;
        e.Edit.Undo();
        EXPECT_EQ(e.Text(), c.lines) << c.name;
        if (c.undoBegin == c.undoEnd) {
            EXPECT_FALSE(e.Edit.SelAvail()) << c.name;
        } else {
            EXPECT_EQ(e.Edit.BlockBegin(), c.undoBegin) << c.name;
            EXPECT_EQ(e.Edit.BlockEnd(), c.undoEnd) << c.name;
        }
        EXPECT_EQ(e.Edit.CaretXY(), c.undoCaret) << c.name;
        EXPECT_FALSE(e.Edit.CanUndo()) << c.name << ": one step took back everything";
        e.Edit.Redo();
        EXPECT_EQ(e.Text(), done) << c.name;
        EXPECT_EQ(e.Edit.CaretXY(), c.redoCaret) << c.name;
        EXPECT_FALSE(e.Edit.CanRedo()) << c.name << ": one step made everything again";
    }
}

TEST(UndoRedo, PairedItemsAreReplayedTogether)
{
    // A drag-and-drop move records the deletion at the old place, then the insertion.
    Editor e({"abcdef"});
    e.Edit.UndoList().AddChange(urDragDropDelete, {2, 1}, {4, 1}, "bc", smNormal);
    e.Edit.Lines().Put(0, "adebcf");
    e.Edit.UndoList().AddChange(urDragDropInsert, {4, 1}, {6, 1}, "", smNormal);
    e.Edit.Undo();
    EXPECT_EQ(e.Text(), std::vector<std::string>{"abcdef"});
    EXPECT_FALSE(e.Edit.CanUndo());
    e.Edit.Redo();
    EXPECT_EQ(e.Text(), std::vector<std::string>{"adebcf"});
    EXPECT_FALSE(e.Edit.CanRedo());

    // A drop insertion does not pair with a selection deletion of another kind: only 5 with any
    // insertion, 6 with a drop.
    Editor f({"abcd"});
    f.Select({2, 1}, {4, 1});
    std::string ime = "xy";
    f.Edit.CommandProcessor(ecImeStr, '\0', ime.data());  // records urDelete, then urInsert
    ASSERT_EQ(f.Text(), std::vector<std::string>{"axyd"});
    f.Edit.Undo();
    EXPECT_EQ(f.Text(), std::vector<std::string>{"ad"});
    EXPECT_TRUE(f.Edit.CanUndo());
    f.Edit.Undo();
    EXPECT_EQ(f.Text(), std::vector<std::string>{"abcd"});
}

// Undoing a line deletion at the end of the text re-creates the missing line without an undo item
// of its own, so the next undo never takes back a change the user did not make, and no extra empty
// line is left behind.
TEST(UndoRedo, DeletedLastLineComesBackWithoutAnItemOfItsOwn)
{
    Editor e({"x", "a", "b"});
    e.Edit.SetCaretXY({2, 1});
    e.Cmd(ecChar, 'y');
    e.Edit.SetCaretXY({1, 3});
    e.Cmd(ecDeleteLine);
    ASSERT_EQ(e.Text(), (std::vector<std::string>{"xy", "a"}));

    e.Edit.Undo();
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"xy", "a", "b"}));
    EXPECT_EQ(e.Edit.UndoList().ItemCount(), 1) << "only the typed y is left to undo";
    EXPECT_EQ(e.Edit.BlockBegin(), (TPoint{1, 3}));
    e.Edit.Undo();
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"x", "a", "b"}));
    EXPECT_FALSE(e.Edit.CanUndo());

    e.Edit.Redo();
    e.Edit.Redo();
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"xy", "a"}));
    // The whole last line goes; the line before it keeps even the blanks it ends with.
    Editor g({"a  ", "b"});
    g.Edit.SetCaretXY({1, 2});
    g.Cmd(ecDeleteLine);
    g.Edit.Undo();
    EXPECT_EQ(g.Text(), (std::vector<std::string>{"a  ", "b"}));
    g.Edit.Redo();
    EXPECT_EQ(g.Text(), (std::vector<std::string>{"a  "}));

    // Deleting the only line empties it, and undo fills it again.
    Editor h({"abc"});
    h.Cmd(ecDeleteLine);
    h.Edit.Undo();
    EXPECT_EQ(h.Text(), std::vector<std::string>{"abc"});
    h.Edit.Redo();
    EXPECT_EQ(h.Text(), std::vector<std::string>{""});
}

TEST(UndoRedo, LineBreakIsRedoneWhereItWasMade)
{
    // The caret moved away between the two changes: the break goes back to its own place.
    Editor e({"abc", "def"});
    e.Edit.SetCaretXY({2, 1});
    e.Cmd(ecLineBreak);
    e.Edit.SetCaretXY({3, 3});
    e.Cmd(ecChar, 'x');
    const std::vector<std::string> done = e.Text();
    ASSERT_EQ(done, (std::vector<std::string>{"a", "bc", "dexf"}));
    e.Edit.Undo();
    e.Edit.Undo();
    e.Edit.Redo();
    e.Edit.Redo();
    EXPECT_EQ(e.Text(), done);

    // A line inserted at the end of an indented line stays empty when redone, whatever the
    // options would give a line break there.
    Editor f({"  ab"}, CODE_EDIT_DEFAULT_OPTIONS & ~eoScrollPastEol);
    f.Edit.SetCaretXY({5, 1});
    f.Cmd(ecInsertLine);
    ASSERT_EQ(f.Text(), (std::vector<std::string>{"  ab", ""}));
    f.Edit.Undo();
    f.Edit.Redo();
    EXPECT_EQ(f.Text(), (std::vector<std::string>{"  ab", ""}));

    // A selection left by the step redone before does not get deleted by the line break.
    Editor g({"ab", "cd"});
    g.Select({1, 1}, {3, 2});
    g.Cmd(ecBlockIndent);
    g.Cmd(ecLineEnd);
    g.Cmd(ecLineBreak);
    const std::vector<std::string> indented = g.Text();
    g.Edit.Undo();
    g.Edit.Undo();
    g.Edit.Redo();
    g.Edit.Redo();
    EXPECT_EQ(g.Text(), indented);
}

TEST(UndoRedo, BlockIndentUndoTakesOnlyTheBlanksItAdded)
{
    // A line of blanks keeps its own blanks: only the tab width that the indent added goes.
    Editor e({"a", "   ", "b"}, CODE_EDIT_DEFAULT_OPTIONS & ~eoScrollPastEol);
    e.Select({1, 1}, {2, 3});
    e.Cmd(ecBlockIndent);
    const std::vector<std::string> done = e.Text();
    ASSERT_EQ(done, (std::vector<std::string>{"        a", "           ", "        b"}));
    e.Edit.Undo();
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"a", "   ", "b"}));
    e.Edit.Redo();
    EXPECT_EQ(e.Text(), done);
}

TEST(UndoRedo, ColumnBlockPastTheLastLineTakesItsLinesAlong)
{
    Editor e({"ab", "cd"});
    e.Select({1, 1}, {2, 2}, smColumn);
    e.Edit.CopyToClipboard();
    e.Edit.SetSelectionMode(smNormal);
    e.Edit.SetCaretAndSelection({2, 2}, {2, 2}, {2, 2});
    e.Edit.PasteFromClipboard();
    const std::vector<std::string> done = e.Text();
    ASSERT_EQ(done, (std::vector<std::string>{"ab", "cad", " c"}));
    e.Edit.Undo();
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"ab", "cd"}));
    e.Edit.Redo();
    EXPECT_EQ(e.Text(), done);
    e.Edit.Undo();
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"ab", "cd"}));
}

TEST(UndoRedo, TypingPastTheEndIsUndoneWithItsPadding)
{
    // Without scroll past end of line nothing trims the line when the character goes again, so
    // the item covers the blanks that padded the line up to the caret.
    Editor e({"ab", ""}, CODE_EDIT_DEFAULT_OPTIONS & ~(eoScrollPastEol | eoSmartTabs));
    e.Edit.SetCaretXY({1, 2});
    e.Cmd(ecTab);  // blanks at the end of a line are trimmed away: the caret moves on, nothing else
    e.Cmd(ecChar, 'x');
    ASSERT_EQ(e.Text(), (std::vector<std::string>{"ab", "        x"}));
    e.Edit.Undo();
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"ab", ""}));
    e.Edit.Redo();
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"ab", "        x"}));
}

TEST(UndoRedo, ListsFlagAndEvents)
{
    Editor e({"abc"});
    Counter counter;
    e.Edit.OnChange = TNotifyEvent::Bind<&Counter::Changed>(&counter);
    e.Edit.OnStatusChange = TStatusChangeEvent::Bind<&Counter::StatusChanged>(&counter);

    // Nothing to undo or redo: nothing happens and nothing fires.
    e.Edit.Undo();
    e.Edit.Redo();
    EXPECT_EQ(counter.Changes, 0);
    EXPECT_TRUE(counter.Status.empty());
    EXPECT_FALSE(e.Edit.Modified());

    e.Edit.SetCaretXY({4, 1});
    e.Cmd(ecChar, 'x');
    e.Edit.SetModified(false);  // as after saving
    counter.Changes = 0;
    e.Edit.Undo();
    EXPECT_EQ(e.Text(), std::vector<std::string>{"abc"});
    EXPECT_TRUE(e.Edit.Modified()) << "undoing every change still leaves the text modified";
    EXPECT_EQ(counter.Changes, 1) << "one item pushed onto the redo list";
    EXPECT_TRUE(e.Edit.CanRedo());

    // A new change empties the redo list (its items no longer fit the text); it still counts as
    // one change.
    counter.Changes = 0;
    e.Edit.SetCaretXY({1, 1});
    e.Cmd(ecChar, 'y');
    EXPECT_FALSE(e.Edit.CanRedo());
    EXPECT_EQ(counter.Changes, 1);
    e.Edit.Redo();
    EXPECT_EQ(e.Text(), std::vector<std::string>{"yabc"});

    // Read-only: the commands refuse, the operations themselves do not.
    e.Edit.SetReadOnly(true);
    e.Cmd(ecUndo);
    EXPECT_EQ(e.Text(), std::vector<std::string>{"yabc"});
    e.Edit.Undo();
    EXPECT_EQ(e.Text(), std::vector<std::string>{"abc"});
    e.Cmd(ecRedo);
    EXPECT_EQ(e.Text(), std::vector<std::string>{"abc"});
}

// Every kind of recorded change made after an undo empties the redo list, so a later Redo cannot
// replay an item at points that now hold other text. The items that undo and redo push (and the
// line breaks they run as commands) replay changes and keep it.
TEST(UndoRedo, ANewChangeEmptiesTheRedoList)
{
    struct Case {
        const char* name;
        TAction change;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"typing", [](Editor& e) { e.Cmd(ecChar, 'z'); }},
             {"an input-method string", [](Editor& e) { e.Edit.CommandProcessor(ecImeStr, '\0', const_cast<char*>("ab")); }},
             {"deleting a line", [](Editor& e) { e.Cmd(ecDeleteLine); }},
             {"a line break", [](Editor& e) { e.Cmd(ecLineBreak); }},
             {"pasting", [](Editor& e) { ClipboardSetText("Q"); e.Edit.PasteFromClipboard(); }},
             {"cutting", [](Editor& e) { e.Select({1, 1}, {3, 1}); e.Edit.CutToClipboard(); }},
             {"assigning the selected text", [](Editor& e) { e.Select({1, 1}, {3, 1}); e.Edit.SetSelText("S"); }},
             {"an application's paste", [](Editor& e) { e.Edit.PasteText("T\r\n"); }},
             {"a block indent", [](Editor& e) { e.Select({1, 1}, {1, 3}); e.Cmd(ecBlockIndent); }},
         }) {
        Editor e({"line1", "line2 longer text here", "line3 longer text here", "line4"});
        e.Edit.SetCaretXY({10, 2});
        ClipboardSetText("X\r\nY\r\n");
        e.Edit.PasteFromClipboard();
        e.Edit.Undo();
        ASSERT_TRUE(e.Edit.CanRedo()) << c.name;
        c.change(e);
        const std::vector<std::string> changed = e.Text();
        EXPECT_FALSE(e.Edit.CanRedo()) << c.name;
        e.Edit.Redo();
        EXPECT_EQ(e.Text(), changed) << c.name << ": Redo replayed an old item";
    }

    // Undoing several steps (a deleted last line comes back below the text) keeps every undone
    // step to be redone.
    Editor e({"one", "two", "three"});
    e.Edit.SetCaretXY({1, 1});
    e.Cmd(ecChar, 'x');
    e.Edit.SetCaretXY({1, 3});
    e.Cmd(ecDeleteLine);
    const std::vector<std::string> done = e.Text();
    e.Edit.Undo();
    e.Edit.Undo();
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(e.Edit.RedoList().ItemCount(), 2);
    e.Edit.Redo();
    e.Edit.Redo();
    EXPECT_EQ(e.Text(), done);
}
