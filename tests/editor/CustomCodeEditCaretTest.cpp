/*
 * Drives the editor control through its methods and checks where its caret and its two selection
 * points end up. The table tests loop over rows, apply the mode and points of a row, run one
 * operation and compare, with the row's name or values in the failure text. Columns and lines
 * count from 1, while the line list counts from 0. The selection points are kept as they were set,
 * and the getters sort them. Text changes are also checked through the undo list, and
 * notifications through a handler that records each report.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestEditor.h"
#include "editor/CustomCodeEdit.h"
#include "support/RecordingEditHost.h"

namespace {

// An editor in a 640 x 400 window (76 columns, 25 lines visible).
using Editor = TTestEditor<TCustomCodeEdit>;

std::vector<std::string> Numbered(int count)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back("line " + std::to_string(i));
    return lines;
}

std::string P(TPoint p) { return "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")"; }

// Flattens the undo list to one string per item, from index 0 up, so that a whole list compares in
// one step. A row reads: reason, mode, start-end, quoted text. Line breaks inside the text stay
// raw, so expected rows contain \r\n too.
std::vector<std::string> UndoRows(const TCodeEditUndoList& list)
{
    // Indexed by the item's SelectionMode, so the names must stay in the order of the enum's
    // values. A further mode needs a name here, or the lookup runs past the array.
    static const char* const modes[] = {"normal", "line", "column"};
    std::vector<std::string> rows;
    for (int i = 0; i < list.ItemCount(); ++i) {
        const TCodeEditUndoItem& it = list.Item(i);
        rows.push_back(std::to_string(it.Reason) + " " + modes[it.SelectionMode] + " " + P(it.StartPoint) + "-" +
                       P(it.EndPoint) + " \"" + it.Text + "\"");
    }
    return rows;
}

// Keeps each report as its own entry instead of merging the flags, so a test sees both how many
// reports came and what each one carried.
struct StatusLog : TObject {
    void Changed(TObject*, TStatusChanges c) { Log.push_back(c); }
    std::vector<TStatusChanges> Log;
};

}  // namespace

TEST(CustomCodeEditCaret, CaretSetterClampsToTheText)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool pastEol;
        TPoint set, want;
    };
    const std::string longLine(2000, 'x');
    for (const Case& c : std::initializer_list<Case>{
             {"one past the end of the line", {"abc"}, false, {500, 1}, {4, 1}},
             {"past the end with scroll past end of line", {"abc"}, true, {500, 1}, {500, 1}},
             {"up to MaxLeftChar + 1", {"abc"}, true, {2000, 1}, {1025, 1}},
             {"a line longer than MaxLeftChar can be reached to its end", {longLine}, true, {3000, 1}, {2001, 1}},
             {"and without scroll past end of line too", {longLine}, false, {3000, 1}, {2001, 1}},
             {"a line past the text goes to the last line", Numbered(10), false, {1, 99}, {1, 10}},
             {"below 1", {"abc"}, false, {0, -4}, {1, 1}},
             {"an empty text", {}, false, {5, 3}, {1, 1}},
             {"an empty text with scroll past end of line keeps the column", {}, true, {5, 3}, {5, 1}},
         }) {
        Editor e(c.lines);
        e.Edit.SetOptions(c.pastEol ? e.Edit.Options() | eoScrollPastEol : e.Edit.Options() & ~eoScrollPastEol);
        e.Edit.SetCaretXY(c.set);
        EXPECT_EQ(e.Edit.CaretXY(), c.want) << c.name;
    }
}

// Block points have other limits than the caret. Normal mode stops one past the line end. Column
// mode stops at 1024, not 1025, unless the line itself is longer. Line mode keeps a column past
// the end, so (10,2) stays as it is on a line of six characters.
TEST(CustomCodeEditCaret, BlockPointsClampByMode)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        TSelectionMode mode;
        TPoint set, want;
    };
    const std::vector<std::string> text{"abc", "abcdef"};
    for (const Case& c : std::initializer_list<Case>{
             {"normal: one past the line end", text, smNormal, {10, 1}, {4, 1}},
             {"normal: below the text", text, smNormal, {3, 9}, {3, 2}},
             {"normal: before the text", text, smNormal, {0, 0}, {1, 1}},
             {"column: past the line end", text, smColumn, {10, 1}, {10, 1}},
             {"column: up to MaxLeftChar", text, smColumn, {2000, 1}, {1024, 1}},
             {"column: one past a line longer than MaxLeftChar", {std::string(2000, 'x')}, smColumn, {3000, 1},
              {2001, 1}},
             {"line: past the line end", text, smLine, {10, 2}, {10, 2}},
             {"normal: empty text keeps line 1", {}, smNormal, {5, 5}, {1, 1}},
             {"column: empty text keeps line 1", {}, smColumn, {5, 5}, {5, 1}},
         }) {
        Editor e(c.lines);
        e.Edit.SetSelectionMode(c.mode);
        e.Edit.SetBlockBegin(c.set);
        EXPECT_EQ(e.Edit.RawBlockBegin(), c.want) << c.name;
        EXPECT_EQ(e.Edit.RawBlockEnd(), c.want) << c.name;
        // SetBlockBegin moved both points, so they go back to (1,1) first. Otherwise the end point
        // would already hold the wanted value, and the check of SetBlockEnd would prove nothing.
        e.Edit.SetBlockBegin({1, 1});
        e.Edit.SetBlockEnd(c.set);
        EXPECT_EQ(e.Edit.RawBlockEnd(), c.want) << c.name;
    }
}

// What counts as a selection depends on the mode. Column mode needs two different columns, however
// many lines lie between, so (3,1)-(3,5) is empty. Normal and line mode need two different points.
TEST(CustomCodeEditCaret, SelAvailAndCollapsing)
{
    struct Case {
        TSelectionMode mode;
        TPoint begin, end;
        bool want;
    };
    Editor e(std::vector<std::string>(5, "abcdef"));
    for (const Case& c : std::initializer_list<Case>{
             {smNormal, {3, 1}, {3, 5}, true},
             {smColumn, {3, 1}, {3, 5}, false},  // zero width
             {smColumn, {2, 1}, {3, 1}, true},
             {smLine, {3, 1}, {3, 1}, false},
             {smLine, {1, 1}, {2, 1}, true},
             {smNormal, {4, 2}, {2, 2}, true},  // reversed
         }) {
        e.Select(c.mode, c.begin, c.end);
        EXPECT_EQ(e.Edit.SelAvail(), c.want) << int(c.mode) << " " << P(c.begin) << "-" << P(c.end);
    }
    // The getters order the points; BlockBegin collapses the selection.
    e.Select(smNormal, {4, 3}, {2, 1});
    EXPECT_EQ(e.Edit.BlockBegin(), (TPoint{2, 1}));
    EXPECT_EQ(e.Edit.BlockEnd(), (TPoint{4, 3}));
    e.Edit.SetBlockBegin({5, 2});
    EXPECT_FALSE(e.Edit.SelAvail());
    EXPECT_EQ(e.Edit.BlockEnd(), (TPoint{5, 2}));

    // With eoNoSelection the selection cannot be extended.
    e.Edit.SetOptions(e.Edit.Options() | eoNoSelection);
    // Without the option this would select between (5,2) and (1,4).
    e.Edit.SetBlockEnd({1, 4});
    EXPECT_FALSE(e.Edit.SelAvail());
}

// The end column is not included: columns 2 to 5 give three characters. Column mode pads short
// lines with blanks to the width of the block, so "ab" from column 2 gives "b" and two blanks.
// Line mode ignores the columns and adds a break after each line but the last one of the text.
TEST(CustomCodeEditCaret, SelTextInEachMode)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        TSelectionMode mode;
        TPoint begin, end;
        std::string want;
    };
    const std::vector<std::string> three{"l1", "l2", "l3"};
    for (const Case& c : std::initializer_list<Case>{
             {"normal, one line", {"abcdef"}, smNormal, {2, 1}, {5, 1}, "bcd"},
             {"normal, two lines", {"abc", "def"}, smNormal, {2, 1}, {2, 2}, "bc\r\nd"},
             {"normal, reversed points", {"abc", "def"}, smNormal, {2, 2}, {2, 1}, "bc\r\nd"},
             {"normal, middle lines whole", {"abc", "mid", "", "def"}, smNormal, {3, 1}, {3, 4}, "c\r\nmid\r\n\r\nde"},
             {"normal, from the end of a line", {"abc", "def"}, smNormal, {4, 1}, {1, 2}, "\r\n"},
             {"column, short lines padded", {"abcdef", "ab"}, smColumn, {2, 1}, {5, 2}, "bcd\r\nb  "},
             {"column, columns reversed", {"abcdef", "ab"}, smColumn, {5, 1}, {2, 2}, "bcd\r\nb  "},
             {"column, a line past the columns", {"abcdef", "", "abcdef"}, smColumn, {4, 1}, {6, 3}, "de\r\n  \r\nde"},
             {"line, last two lines: no break after the last", three, smLine, {1, 2}, {1, 3}, "l2\r\nl3"},
             {"line, first line alone", three, smLine, {1, 1}, {3, 1}, "l1\r\n"},
             {"nothing selected", three, smNormal, {2, 2}, {2, 2}, ""},
         }) {
        Editor e(c.lines);
        e.Select(c.mode, c.begin, c.end);
        EXPECT_EQ(e.Edit.SelText(), c.want) << c.name;
    }
}

// Replacing a selection records two undo items: the removal, in the selection's mode and with the
// removed text, then the insertion, in normal mode and with no text, as its range is enough to
// take it out again. In the column row the removal leaves "ad" and "eh" with the caret at (2,2),
// and the inserted break then splits the second line into "eX" and "Yh".
TEST(CustomCodeEditCaret, SelTextSetterReplacesAsNormalTextAndRecordsUndo)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        TSelectionMode mode;
        TPoint begin, end;
        std::string value;
        std::vector<std::string> want;
        TPoint caret;
        std::vector<std::string> undo;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"normal", {"abc", "def"}, smNormal, {2, 1}, {2, 2}, "X", {"aXef"}, {3, 1},
              {"5 normal (2,1)-(2,2) \"bc\r\nd\"", "0 normal (2,1)-(3,1) \"\""}},
             {"the deletion keeps the points as set", {"abc", "def"}, smNormal, {2, 2}, {2, 1}, "X\r\nY", {"aX", "Yef"},
              {2, 2}, {"5 normal (2,2)-(2,1) \"bc\r\nd\"", "0 normal (2,1)-(2,2) \"\""}},
             // The insertion starts where removing the selection left the caret: column 1 in line
             // mode, the left column on the last line in column mode.
             {"line mode", {"l1", "l2", "l3"}, smLine, {2, 1}, {1, 2}, "X", {"Xl3"}, {2, 1},
              {"5 line (2,1)-(1,2) \"l1\r\nl2\r\n\"", "0 normal (1,1)-(2,1) \"\""}},
             {"column mode", {"abcd", "efgh"}, smColumn, {2, 1}, {4, 2}, "X\r\nY", {"ad", "eX", "Yh"}, {2, 3},
              {"5 column (2,1)-(4,2) \"bc\r\nfg\"", "0 normal (2,2)-(2,3) \"\""}},
             {"no selection inserts at the caret", {"abc"}, smNormal, {3, 1}, {3, 1}, "X", {"abXc"}, {4, 1},
              {"0 normal (3,1)-(4,1) \"\""}},
         }) {
        Editor e(c.lines);
        // The row with two equal points has nothing to replace and inserts at the caret, so the
        // caret has to stand there already.
        e.Edit.SetCaretXY(c.begin);
        e.Select(c.mode, c.begin, c.end);
        e.Edit.SetSelText(c.value);
        EXPECT_EQ(e.Edit.Lines().ToVector(), c.want) << c.name;
        EXPECT_EQ(e.Edit.CaretXY(), c.caret) << c.name;
        EXPECT_FALSE(e.Edit.SelAvail()) << c.name;
        EXPECT_EQ(UndoRows(e.Edit.UndoList()), c.undo) << c.name;
        EXPECT_TRUE(e.Edit.Modified()) << c.name;
    }
}

// Here setup prepares the state and op is what gets measured. An empty want means that no report
// may come at all, not that one comes without flags.
TEST(CustomCodeEditCaret, StatusChangesAreReportedOncePerOperation)
{
    struct Case {
        const char* name;
        std::function<void(Editor&)> setup;
        std::function<void(Editor&)> op;
        std::vector<TStatusChanges> want;
    };
    const auto none = [](Editor&) {};
    const std::vector<Case> cases{
        {"caret move in both directions", none, [](Editor& e) { e.Edit.SetCaretXY({3, 2}); }, {stCaretX | stCaretY}},
        {"caret set to its own position", none, [](Editor& e) { e.Edit.SetCaretXY({1, 1}); }, {}},
        {"a line past the text clamps to the caret's line", [](Editor& e) { e.Edit.SetCaretXY({1, 30}); },
         [](Editor& e) { e.Edit.SetCaretXY({1, 99}); }, {}},
        {"caret move that scrolls down", none, [](Editor& e) { e.Edit.SetCaretXY({1, 30}); }, {stCaretY | stTopLine}},
        {"caret move that scrolls right", none, [](Editor& e) { e.Edit.SetCaretXY({200, 1}); },
         {stCaretX | stLeftChar}},
        {"block begin without change", none, [](Editor& e) { e.Edit.SetBlockBegin({1, 1}); }, {}},
        {"block begin", none, [](Editor& e) { e.Edit.SetBlockBegin({3, 1}); }, {stSelection}},
        {"block end", none, [](Editor& e) { e.Edit.SetBlockEnd({3, 2}); }, {stSelection}},
        {"block end unchanged", [](Editor& e) { e.Edit.SetBlockEnd({3, 2}); },
         [](Editor& e) { e.Edit.SetBlockEnd({3, 2}); }, {}},
        {"select all", none, [](Editor& e) { e.Edit.SelectAll(); }, {stCaretX | stCaretY | stTopLine | stSelection}},
        {"caret and selection together", none,
         [](Editor& e) { e.Edit.SetCaretAndSelection({2, 2}, {1, 1}, {3, 2}); }, {stCaretX | stCaretY | stSelection}},
        {"selection mode", none, [](Editor& e) { e.Edit.SetSelectionMode(smColumn); }, {stSelection}},
        {"selection mode unchanged", none, [](Editor& e) { e.Edit.SetSelectionMode(smNormal); }, {}},
        {"insert mode", none, [](Editor& e) { e.Edit.SetInsertMode(false); }, {stInsertMode}},
        {"modified", none, [](Editor& e) { e.Edit.SetModified(true); }, {stModified}},
        {"read only", none, [](Editor& e) { e.Edit.SetReadOnly(true); }, {stReadOnly}},
        {"top line", none, [](Editor& e) { e.Edit.SetTopLine(3); }, {stTopLine}},
        {"left char", none, [](Editor& e) { e.Edit.SetLeftChar(3); }, {stLeftChar}},
        {"nested update collects everything", none,
         [](Editor& e) {
             // The inner EndUpdate has to stay silent. The outer one sends a single report with
             // the flags of both changes; a report from each level would leave two entries in the
             // log.
             e.Edit.BeginUpdate();
             e.Edit.SetCaretXY({3, 2});
             e.Edit.BeginUpdate();
             e.Edit.SetInsertMode(false);
             e.Edit.EndUpdate();
             e.Edit.EndUpdate();
         },
         {stCaretX | stCaretY | stInsertMode}},
        {"selected text assigned", [](Editor& e) { e.Edit.SetBlockEnd({3, 1}); },
         [](Editor& e) { e.Edit.SetSelText("x"); }, {stCaretX | stSelection | stModified}},
        {"column block inserted", none,
         [](Editor& e) { e.Edit.InsertColumnBlock({1, 2}, {1, 4}, "  \r\n  \r\n  "); },
         {stCaretX | stCaretY | stSelection}},
    };
    for (const Case& c : cases) {
        Editor e(Numbered(30));
        StatusLog log;
        // Changes collected while no handler was assigned go out with the first report.
        e.Edit.OnStatusChange = TStatusChangeEvent::Bind<&StatusLog::Changed>(&log);
        e.Edit.StatusChanged(0);
        c.setup(e);
        log.Log.clear();
        c.op(e);
        EXPECT_EQ(log.Log, c.want) << c.name;
        // Flags left pending would turn up in the report of some later, unrelated operation.
        EXPECT_EQ(e.Edit.PendingStatusChanges(), 0) << c.name;
    }
}

// The end point lies one past the last character, at (4,2) for "cde". In an empty text both points
// are (1,1), so selecting everything selects nothing.
TEST(CustomCodeEditCaret, SelectAllCoversTheWholeText)
{
    Editor e({"ab", "cde"});
    e.Edit.SelectAll();
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{4, 2}));
    EXPECT_EQ(e.Edit.BlockBegin(), (TPoint{1, 1}));
    EXPECT_EQ(e.Edit.BlockEnd(), (TPoint{4, 2}));
    EXPECT_EQ(e.Edit.SelText(), "ab\r\ncde");

    Editor empty;
    empty.Edit.SelectAll();
    EXPECT_EQ(empty.Edit.CaretXY(), (TPoint{1, 1}));
    EXPECT_FALSE(empty.Edit.SelAvail());
}

// The caret is placed outside the selection, so the final point (2,3) can come only from the caret
// and not from one of the old points.
TEST(CustomCodeEditCaret, EveryLineChangeCollapsesTheSelectionAtTheCaret)
{
    Editor e({"abc", "def", "ghi"});
    e.Edit.SetCaretXY({2, 3});
    e.Select(smNormal, {1, 1}, {3, 2});
    e.Edit.Lines().Put(0, "changed");
    EXPECT_FALSE(e.Edit.SelAvail());
    EXPECT_EQ(e.Edit.BlockBegin(), (TPoint{2, 3}));
}

TEST(CustomCodeEditCaret, LineTextReadsAndWritesTheCaretLine)
{
    Editor e;
    EXPECT_EQ(e.Edit.LineText(), "");
    e.Edit.SetLineText("first");  // an empty list gets the line added
    EXPECT_EQ(e.Edit.Lines().ToVector(), std::vector<std::string>{"first"});

    e.SetText({"a", "b", "c"});
    e.Edit.SetCaretXY({1, 2});
    EXPECT_EQ(e.Edit.LineText(), "b");
    e.Edit.SetLineText("B");
    EXPECT_EQ(e.Edit.Lines().ToVector(), (std::vector<std::string>{"a", "B", "c"}));

    // A caret left on a line that was removed under it reads empty and writes nothing.
    e.Edit.SetCaretXY({1, 3});
    e.Edit.Lines().Delete(2);
    EXPECT_EQ(e.Edit.CaretY(), 3);
    EXPECT_EQ(e.Edit.LineText(), "");
    e.Edit.SetLineText("lost");
    EXPECT_EQ(e.Edit.Lines().ToVector(), (std::vector<std::string>{"a", "B"}));
}

// The end point is outside in normal mode: (4,4) belongs to the selection, (5,4) does not. Line
// mode looks at the line alone, so (1,2) counts although it is left of the start column. Column
// mode sorts columns and lines separately.
TEST(CustomCodeEditCaret, PositionInSelectionByMode)
{
    struct Case {
        TSelectionMode mode;
        TPoint pos;
        bool want;
    };
    Editor e(std::vector<std::string>(5, "abcdefgh"));
    for (const Case& c : std::initializer_list<Case>{
             {smNormal, {3, 2}, true},  {smNormal, {2, 2}, false}, {smNormal, {1, 3}, true},
             {smNormal, {4, 4}, true},  {smNormal, {5, 4}, false}, {smNormal, {3, 1}, false},
             {smLine, {1, 2}, true},    {smLine, {8, 4}, true},    {smLine, {1, 5}, false},
             {smColumn, {3, 3}, true},  {smColumn, {4, 2}, true},  {smColumn, {5, 3}, false},
             {smColumn, {2, 3}, false}, {smColumn, {3, 1}, false},
         }) {
        // Normal and line: (3, 2) to (5, 4); column: columns 3-4 of lines 2-4, set in reverse.
        if (c.mode == smColumn)
            e.Select(c.mode, {5, 2}, {3, 4});
        else
            e.Select(c.mode, {3, 2}, {5, 4});
        EXPECT_EQ(e.Edit.PositionInSelection(c.pos), c.want) << int(c.mode) << " " << P(c.pos);
    }
    e.Select(smNormal, {3, 2}, {3, 2});
    EXPECT_FALSE(e.Edit.PositionInSelection({3, 2}));
}

// Counts the characters before the first visible one, so the trailing blank in the first string
// adds nothing. Control characters count as blanks, which gives 2 for "\x01 x".
TEST(CustomCodeEditCaret, LeadingBlankCountOnlyWithAutoIndent)
{
    Editor e;
    EXPECT_EQ(e.Edit.LeadingBlankCount("\t  x "), 3);
    EXPECT_EQ(e.Edit.LeadingBlankCount("\x01 x"), 2);
    EXPECT_EQ(e.Edit.LeadingBlankCount("x"), 0);
    EXPECT_EQ(e.Edit.LeadingBlankCount(""), 0);
    // Without the option the count is 0 whatever the text, so a caller that indents by this number
    // adds nothing.
    e.Edit.SetOptions(e.Edit.Options() & ~eoAutoIndent);
    EXPECT_EQ(e.Edit.LeadingBlankCount("\t  x"), 0);
}
