/*
 * Checks how ReplaceSelectionText swaps the selected block for new text, and what happens to the
 * caret, line marks and repaints along the way. Removal follows the mode of the selection, while
 * insertion follows a mode passed separately, so the two can differ within one call. The tables
 * set up a fresh editor per case, place the caret, select the block and then make the call. Equal
 * block points leave no selection, which turns the call into a plain insertion at the caret.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEditor.h"
#include "editor/CustomCodeEdit.h"
#include "support/RecordingEditHost.h"

namespace {

using Editor = TTestEditor<TCustomCodeEdit>;

// Four rows of equal length, so a removal across lines shows exactly which columns were kept.
const std::vector<std::string> kFiveLetters{"abcde", "fghij", "klmno", "pqrst"};
const std::vector<std::string> kFiveLines{"l1", "l2", "l3", "l4", "l5"};

}  // namespace

TEST(SelectionReplace, RemovesTheSelectionThenInsertsInTheGivenMode)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        // Governs what is removed; the mode further down governs how the text is inserted.
        TSelectionMode selMode;
        TPoint begin, end;  // the block as set; equal points: no selection, the caret goes there
        TSelectionMode mode;
        std::string text;
        std::vector<std::string> want;
        TPoint caret;
        // Has a default so that only the case about trailing blanks needs to give it.
        bool pastEol = true;
    };
    for (const Case& c : std::initializer_list<Case>{
             // Removal.
             {"normal removal joins the end lines", kFiveLetters, smNormal, {3, 2}, {2, 4}, smNormal, "",
              {"abcde", "fgqrst"}, {3, 2}},
             {"normal removal right-trims the joined line", {"ab  x", ""}, smNormal, {5, 1}, {1, 2}, smNormal, "",
              {"ab"}, {5, 1}},
             {"without scroll past end of line the blanks stay", {"ab  x", ""}, smNormal, {5, 1}, {1, 2}, smNormal, "",
              {"ab  "}, {5, 1}, false},
             {"line removal", {"a", "b", "c"}, smLine, {1, 1}, {1, 2}, smNormal, "", {"c"}, {1, 1}},
             {"line removal ending on the last line leaves it empty", {"a", "b", "c"}, smLine, {2, 2}, {1, 3},
              smNormal, "", {"a", ""}, {1, 2}},
             {"line removal of the whole text leaves one empty line", {"a", "b"}, smLine, {1, 1}, {2, 2}, smNormal, "",
              {""}, {1, 1}},
             {"column removal from column 5 to 2", {"abcdef ", "ghijkl", "mn"}, smColumn, {5, 1}, {2, 3}, smNormal, "",
              {"aef", "gkl", "m"}, {2, 3}},
             {"column removal: the caret takes the line of the block end as set", {"abcdef", "ghijkl"}, smColumn,
              {5, 2}, {2, 1}, smNormal, "", {"aef", "gkl"}, {2, 1}},
             // Insertion.
             {"normal insertion splits the line", {"abcd"}, smNormal, {3, 1}, {3, 1}, smNormal, "x\r\ny",
              {"abx", "ycd"}, {2, 2}},
             {"normal insertion pads a short line", {"ab"}, smNormal, {6, 1}, {6, 1}, smNormal, "X", {"ab   X"},
              {7, 1}},
             {"normal insertion of CR, LF and CR LF line ends", {"<>"}, smNormal, {2, 1}, {2, 1}, smNormal,
              "a\rb\nc\r\nd", {"<a", "b", "c", "d>"}, {2, 4}},
             {"normal insertion ending with a line end", {"ab"}, smNormal, {2, 1}, {2, 1}, smNormal, "x\r\n",
              {"ax", "b"}, {1, 2}},
             {"normal insertion into an empty text", {}, smNormal, {1, 1}, {1, 1}, smNormal, "a\r\nb", {"a", "b"},
              {2, 2}},
             {"column insertion pads a short line", {"ab", "abcdefg"}, smNormal, {5, 1}, {5, 1}, smColumn,
              "XY\r\nZW", {"ab  XY", "abcdZWefg"}, {7, 1}},
             {"column rows ending with LF alone fill successive lines", {"ab", "cd"}, smNormal, {2, 1}, {2, 1},
              smColumn, "1\n2\n3", {"a1b", "c2d", " 3"}, {3, 1}},
             {"line insertion before line 4", kFiveLines, smNormal, {3, 4}, {3, 4}, smLine, "n1\r\nn2\r\n",
              {"l1", "l2", "l3", "n1", "n2", "l4", "l5"}, {1, 6}},
             {"line insertion: the last piece goes in front of the caret line", kFiveLines, smNormal, {2, 2}, {2, 2},
              smLine, "n1\r\nx", {"l1", "n1", "xl2", "l3", "l4", "l5"}, {2, 3}},
             {"line insertion into an empty text", {}, smNormal, {1, 1}, {1, 1}, smLine, "n1\r\nn2", {"n1", "n2"},
              {3, 2}},
             // Both.
             {"normal replacement", {"hello world"}, smNormal, {1, 1}, {6, 1}, smNormal, "bye", {"bye world"},
              {4, 1}},
             {"line selection replaced by a line", {"a", "b", "c"}, smLine, {1, 2}, {2, 2}, smLine, "B\r\n",
              {"a", "B", "c"}, {1, 3}},
             // The column text goes in from the line of the block end as set (here the top line).
             {"column selection replaced by a column", {"abcd", "efgh"}, smColumn, {4, 2}, {2, 1}, smColumn,
              "12\r\n34", {"a12d", "e34h"}, {4, 1}},
         }) {
        Editor e(c.lines);
        // Has to be off before the replacement, since this option decides whether the trailing
        // blanks of a joined line are trimmed.
        if (!c.pastEol)
            e.Edit.SetOptions(e.Edit.Options() & ~eoScrollPastEol);
        // Where begin and end are equal, this position is where the text goes in.
        e.Edit.SetCaretXY(c.begin);
        e.Select(c.selMode, c.begin, c.end);
        e.Edit.ReplaceSelectionText(c.mode, c.text);
        EXPECT_EQ(e.Edit.Lines().ToVector(), c.want) << c.name;
        EXPECT_EQ(e.Edit.CaretXY(), c.caret) << c.name;
        EXPECT_FALSE(e.Edit.SelAvail()) << c.name;
        // The call leaves the undo list empty and the text unmodified, so a caller that wants the
        // change undoable has to record it separately.
        EXPECT_TRUE(e.Edit.UndoList().ItemCount() == 0 && !e.Edit.Modified()) << c.name << ": records nothing";
    }
}

TEST(SelectionReplace, ColumnInsertionReportsItsWidth)
{
    Editor e({"abc", "abc"});
    e.Edit.SetCaretXY({2, 1});
    // Starts at a value no width can have, so the check shows that the call wrote it.
    int added = -1;
    e.Edit.ReplaceSelectionText(smColumn, "12\r\n345", &added);
    // The width is that of the longest row, "345", not of the first or last one as such.
    EXPECT_EQ(added, 3);
    // The shorter row isn't padded to the block's width: "12" is followed directly by "bc".
    EXPECT_EQ(e.Edit.Lines().ToVector(), (std::vector<std::string>{"a12bc", "a345bc"}));
    // The caret stays on the first row and moves by the block's width, 2 + 3 = 5, even though that
    // row received only two characters.
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{5, 1}));
}

// Puts one mark on each of the five lines and reads back where they ended up, which shows when
// line numbers shift and when they don't.
TEST(SelectionReplace, MarksFollowTheLines)
{
    struct Case {
        const char* name;
        TSelectionMode selMode;
        TPoint begin, end;
        TSelectionMode mode;
        std::string text;
        std::vector<int> want;  // the lines of the marks that were on lines 1, 2, 3, 4, 5
    };
    for (const Case& c : std::initializer_list<Case>{
             {"normal insertion of one line end at (3, 1): line 1 and below move down", smNormal, {3, 1}, {3, 1},
              smNormal, "x\r\ny", {2, 3, 4, 5, 6}},
             {"no line end, nothing moves", smNormal, {3, 1}, {3, 1}, smNormal, "xy", {1, 2, 3, 4, 5}},
             {"normal removal of lines 2 to 4", smNormal, {1, 2}, {1, 4}, smNormal, "", {1, 2, 2, 2, 3}},
             {"line removal of lines 2 and 3", smLine, {1, 2}, {1, 3}, smNormal, "", {1, 2, 2, 2, 3}},
             {"column removal moves nothing", smColumn, {1, 2}, {2, 4}, smNormal, "", {1, 2, 3, 4, 5}},
             {"column insertion moves nothing", smNormal, {1, 2}, {1, 2}, smColumn, "a\r\nb\r\nc", {1, 2, 3, 4, 5}},
             {"line insertion at line 3", smNormal, {1, 3}, {1, 3}, smLine, "n\r\nm\r\n", {1, 2, 5, 6, 7}},
         }) {
        Editor e(kFiveLines);
        e.AddMarks({1, 2, 3, 4, 5});
        e.Edit.SetCaretXY(c.begin);
        e.Select(c.selMode, c.begin, c.end);
        e.Edit.ReplaceSelectionText(c.mode, c.text);
        EXPECT_EQ(e.MarkLines(), c.want) << c.name;
    }
}

TEST(SelectionReplace, InsertColumnBlockInsertsAtColumnOneWithoutRemoving)
{
    Editor e({"a", "b", "c"});
    // A zero-width column selection counts as none: only the insertion happens.
    e.Edit.InsertColumnBlock({1, 1}, {1, 3}, "  \r\n  \r\n  ");
    EXPECT_EQ(e.Edit.Lines().ToVector(), (std::vector<std::string>{"  a", "  b", "  c"}));
    // The column mode stays set after the insertion, although no selection was there to remove.
    EXPECT_EQ(e.Edit.SelectionMode(), smColumn);
    // The caret ends on the first row, two columns on from column 1, after the inserted blanks.
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{3, 1}));
}

TEST(SelectionReplace, AllRepaintsOfOneReplacementAreMerged)
{
    Editor e(kFiveLines);
    e.Edit.SetCaretXY({2, 2});
    // Drops the calls recorded while the editor was set up and the caret moved, so that only those
    // of the replacement are compared.
    e.Host.Clear();
    e.Edit.ReplaceSelectionText(smNormal, "x\r\ny\r\nz");
    std::vector<std::string> repaints;
    for (const std::string& c : e.Host.Calls())
        if (c.rfind("invalidate", 0) == 0)
            repaints.push_back(c);
    // Line 2 changed and two lines inserted after it: rows 2 to the bottom of the window, gutter too.
    EXPECT_EQ(repaints, std::vector<std::string>{"invalidate 0,16 640x400 noerase"});
}
