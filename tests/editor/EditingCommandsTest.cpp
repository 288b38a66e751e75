// The commands that change the text: the exact change, where the caret goes, how marks follow and
// the undo items each one records.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TestEditor.h"
#include "editor/CodeEdit.h"
#include "editor/EditorCommands.h"
#include "support/RecordingEditHost.h"

namespace {

using Editor = TTestEditor<TCodeEdit>;

// The items of an undo list, oldest first, one readable line each.
std::vector<std::string> Items(const TCodeEditUndoList& list)
{
    // Both tables are indexed directly with the item's enum values, without a range check. Their
    // order has to match the enums, and a new reason or mode needs a new entry here, or the lookup
    // reads past the table.
    static const char* const kReasons[] = {"urInsert", "urPaste", "urDragDropInsert", "urDeleteRange", "urDelete",
                                           "urSelectionDelete", "urDragDropDelete", "urLineBreak", "urIndent",
                                           "urUnindent"};
    static const char* const kModes[] = {"normal", "line", "column"};
    std::vector<std::string> out;
    for (int i = 0; i < list.ItemCount(); ++i) {
        const TCodeEditUndoItem& it = list.Item(i);
        // A point is written as column, then line. Escaped keeps a line break visible as \r\n, so
        // an item that spans lines still fits on one line and can be compared with a plain
        // literal.
        out.push_back(std::string(kReasons[it.Reason]) + " " + kModes[it.SelectionMode] + " (" +
                      std::to_string(it.StartPoint.X) + "," + std::to_string(it.StartPoint.Y) + ")-(" +
                      std::to_string(it.EndPoint.X) + "," + std::to_string(it.EndPoint.Y) + ") \"" +
                      Escaped(it.Text) + "\"");
    }
    return out;
}

using TCmd = std::pair<TCodeEditorCommand, char>;
constexpr TCodeEditorOptions kDefault = CODE_EDIT_DEFAULT_OPTIONS;
// The options are bit flags, and each variant clears bits from the default set. A row therefore
// differs from the default behaviour just in the options its constant names.
constexpr TCodeEditorOptions kNoPastEol = CODE_EDIT_DEFAULT_OPTIONS & ~eoScrollPastEol;
constexpr TCodeEditorOptions kNoAutoIndent = CODE_EDIT_DEFAULT_OPTIONS & ~eoAutoIndent;
// Smart tabs are cleared here as well, along with the two options that decide where Enter puts the
// caret and whether it stores indentation.
constexpr TCodeEditorOptions kPlain = CODE_EDIT_DEFAULT_OPTIONS & ~(eoAutoIndent | eoScrollPastEol | eoSmartTabs);

// Rows are filled by position, and the fields from options on have defaults, so an ordinary row
// can end after its undo items. A row that needs a later field must spell out the ones before it:
// an overwrite row repeats kDefault, smNormal and two {0, 0} points to reach insertMode.
struct Case {
    const char* name;
    std::vector<std::string> lines;
    TPoint caret;
    std::vector<TCmd> cmds;
    std::vector<std::string> want;
    TPoint wantCaret;
    std::vector<std::string> items;
    TCodeEditorOptions options = kDefault;
    // A selection from selBegin to selEnd (as set, so possibly reversed) when selBegin.X > 0.
    TSelectionMode mode = smNormal;
    TPoint selBegin{0, 0}, selEnd{0, 0};
    bool insertMode = true;
};

// Runs each row in an editor of its own, so text, undo items and selection mode don't carry over.
// The commands of a row run in sequence on that editor, and the checks see the state after the
// last one. They are EXPECT checks named after the row, so a failing row does not stop the others.
void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        Editor e(c.lines, c.options);
        e.Edit.SetInsertMode(c.insertMode);
        e.Edit.SetCaretXY(c.caret);
        // The caret is already placed when the selection is laid over the text, so a row chooses
        // which end it sits at. A block from (4,1) to (2,1) with the caret at column 2 is a
        // selection made backwards.
        if (c.selBegin.X > 0) {
            e.Edit.SetSelectionMode(c.mode);
            e.Edit.SetBlockBegin(c.selBegin);
            e.Edit.SetBlockEnd(c.selEnd);
        }
        for (const TCmd& cmd : c.cmds)
            e.Edit.CommandProcessor(cmd.first, cmd.second, nullptr);
        EXPECT_EQ(e.Edit.Lines().ToVector(), c.want) << c.name;
        EXPECT_EQ(e.Edit.CaretXY(), c.wantCaret) << c.name;
        // The whole list is compared, so an extra, missing or reordered item fails the row, and an
        // empty list means that the commands recorded nothing.
        EXPECT_EQ(Items(e.Edit.UndoList()), c.items) << c.name;
        // The mode must be the row's own even when the deletion or insertion was recorded in
        // another one. A row that switches mode through a command has to switch back before it
        // ends.
        EXPECT_EQ(e.Edit.SelectionMode(), c.mode) << c.name << ": the selection mode is kept";
    }
}

}  // namespace

// An insertion item stores in its text what was replaced, not what was typed; its two points
// enclose the new text. Typing x over the b of "abc" gives (2,1)-(3,1) with "b", while plain
// insertion at the same place gives the same points and an empty text. Typing over a selection
// adds a separate item before it, which carries the deleted text.
TEST(EditingCommands, TypingACharacter)
{
    // Caret 10 on "abc" needs six blanks, in columns 4 to 9; x lands in 10 and the caret in 11. A
    // blank typed at column 4 moves the caret to 5 but leaves "abc", so the following x has to
    // record from 4 to 6, covering both characters. With the column selection, "bc" and "fg" go
    // from both lines, but x enters just the caret's line, at (2,2). The line selection ignores
    // its columns 2 and 1 and removes both lines with their breaks.
    RunCases({
        {"insert mode", {"abc"}, {2, 1}, {{ecChar, 'x'}}, {"axbc"}, {3, 1}, {"urInsert normal (2,1)-(3,1) \"\""}},
        // The item starts where the blanks that pad the line start: they are inserted text too,
        // and undo takes them back with the character.
        {"past the end the line is padded with blanks", {"abc"}, {10, 1}, {{ecChar, 'x'}}, {"abc      x"}, {11, 1},
         {"urInsert normal (4,1)-(11,1) \"\""}},
        {"a blank at the end is not stored until text follows it", {"abc"}, {4, 1}, {{ecChar, ' '}}, {"abc"}, {5, 1},
         {"urInsert normal (4,1)-(5,1) \"\""}},
        {"then x stores the blank and the x", {"abc"}, {4, 1}, {{ecChar, ' '}, {ecChar, 'x'}}, {"abc x"}, {6, 1},
         {"urInsert normal (4,1)-(5,1) \"\"", "urInsert normal (4,1)-(6,1) \"\""}},
        // The trimmed blanks were text of the line: the item replaces the rest of the line, so
        // undo gives them back and redo takes them away again.
        {"typing in a line that ends with blanks trims them", {"ab  "}, {1, 1}, {{ecChar, 'x'}}, {"xab"}, {2, 1},
         {"urInsert normal (1,1)-(4,1) \"ab  \""}},
        {"without scroll past end of line the caret still follows the typed character", {"ab"}, {3, 1},
         {{ecChar, 'x'}, {ecChar, 'y'}}, {"abxy"}, {5, 1},
         {"urInsert normal (3,1)-(4,1) \"\"", "urInsert normal (4,1)-(5,1) \"\""}, kNoPastEol},
        {"control characters and DEL are refused", {"ab"}, {1, 1}, {{ecChar, '\t'}, {ecChar, '\x7f'}, {ecChar, '\r'}},
         {"ab"}, {1, 1}, {}},
        {"overwrite mode records the byte it replaced", {"abc"}, {2, 1}, {{ecChar, 'x'}}, {"axc"}, {3, 1},
         {"urInsert normal (2,1)-(3,1) \"b\""}, kDefault, smNormal, {0, 0}, {0, 0}, false},
        // Past the end nothing is typed over: the blank that pads the line is not text of the line.
        {"overwrite mode at the end replaces nothing", {"ab"}, {3, 1}, {{ecChar, 'x'}}, {"abx"}, {4, 1},
         {"urInsert normal (3,1)-(4,1) \"\""}, kDefault, smNormal, {0, 0}, {0, 0}, false},
        {"over a selection: the selection deletion, then the insertion", {"abcd"}, {4, 1}, {{ecChar, 'x'}}, {"axd"},
         {3, 1}, {"urSelectionDelete normal (2,1)-(4,1) \"bc\"", "urInsert normal (2,1)-(3,1) \"\""}, kDefault,
         smNormal, {2, 1}, {4, 1}},
        {"the deletion keeps the raw block points of a reversed selection", {"abcd"}, {2, 1}, {{ecChar, 'x'}},
         {"axd"}, {3, 1}, {"urSelectionDelete normal (4,1)-(2,1) \"bc\"", "urInsert normal (2,1)-(3,1) \"\""},
         kDefault, smNormal, {4, 1}, {2, 1}},
        {"over a line selection the insertion starts at column 1", {"ab", "cd", "ef"}, {1, 2}, {{ecChar, 'x'}},
         {"xef"}, {2, 1}, {"urSelectionDelete line (2,1)-(1,2) \"ab\\r\\ncd\\r\\n\"", "urInsert normal (1,1)-(2,1) \"\""},
         kDefault, smLine, {2, 1}, {1, 2}},
        {"over a column selection", {"abcd", "efgh"}, {3, 2}, {{ecChar, 'x'}}, {"ad", "exh"}, {3, 2},
         {"urSelectionDelete column (2,1)-(4,2) \"bc\\r\\nfg\"", "urInsert normal (2,2)-(3,2) \"\""}, kDefault,
         smColumn, {2, 1}, {4, 2}},
    });
}

// The width of the widest line (the horizontal scroll range) follows typing as a measure of the
// whole text would, with tabs before, after and at the caret, in both modes.
TEST(EditingCommands, TypingKeepsTheWidestLineMeasured)
{
    // The product of modes, texts and columns places the caret before, on and after the tabs, and
    // the last text has a second line that is longer than the first, so the maximum may have to
    // come from a line that typing never touches.
    for (const bool insert : {true, false})
        for (const std::vector<std::string>& lines : std::vector<std::vector<std::string>>{
                 {"a\tb", "x"}, {"\t\tab", "x"}, {"abc\t", "x"}, {"abcdefghij\tk"}, {"ab  ", "abcdefghijklmnop"}})
            for (const int column : {1, 2, 3, 4, 12}) {
                Editor e(lines);
                // Both lists need the same tab width or their results could not be compared. At
                // width 8 the tab in "a\tb" reaches column 8 and the b stands in column 9,
                // although the line holds just three characters.
                e.Edit.Lines().SetMeasureTabWidth(8);
                e.Edit.SetInsertMode(insert);
                // Column 12 also covers padding: "ab  " has four characters, so typing there has
                // to fill the gap and the line grows by more than the typed character.
                e.Edit.SetCaretXY({column, 1});
                for (const char c : std::string("xyz"))
                    e.Edit.CommandProcessor(ecChar, c, nullptr);
                // This list is filled after the typing, from the resulting text, so its values
                // cannot have been affected by the edits. A mismatch means that the editor's
                // running values drifted while characters were inserted or overwritten.
                TCodeEditList fresh;
                fresh.SetMeasureTabWidth(8);
                for (const std::string& line : e.Text())
                    fresh.Add(line);
                EXPECT_EQ(e.Edit.Lines().WidestLineColumns(), fresh.WidestLineColumns())
                    << testing::PrintToString(lines) << " column " << column << (insert ? " insert" : " overwrite");
                EXPECT_EQ(e.Edit.Lines().LongestLineLength(), fresh.LongestLineLength());
            }
}

// An input method string arrives in one command and leaves one insertion item for the whole
// string, where typing the same characters one by one would record one for each. Replacing a
// selection records its removal as urDelete, unlike a typed character, which records
// urSelectionDelete.
TEST(EditingCommands, TypingAnInputMethodString)
{
    struct ImeCase {
        const char* name;
        std::vector<std::string> lines;
        TPoint caret, selBegin, selEnd;
        bool insertMode;
        std::string text;
        std::vector<std::string> want;
        TPoint wantCaret;
        std::vector<std::string> items;
    };
    // Overwriting "ab" from column 2 with "xyz" finds just the b to replace. The item's text is
    // therefore "b", while its points span all three new characters, from 2 to 5. In "abcd" the
    // two characters of "xy" replace "bc" in full.
    for (const ImeCase& c : std::initializer_list<ImeCase>{
             {"insert", {"abc"}, {2, 1}, {0, 0}, {0, 0}, true, "xy", {"axybc"}, {4, 1},
              {"urInsert normal (2,1)-(4,1) \"\""}},
             {"overwrite records the replaced text", {"abcd"}, {2, 1}, {0, 0}, {0, 0}, false, "xy", {"axyd"}, {4, 1},
              {"urInsert normal (2,1)-(4,1) \"bc\""}},
             {"overwrite at the end replaces only what is there", {"ab"}, {2, 1}, {0, 0}, {0, 0}, false, "xyz",
              {"axyz"}, {5, 1}, {"urInsert normal (2,1)-(5,1) \"b\""}},
             {"over a selection: a deletion, then the insertion", {"abcd"}, {4, 1}, {2, 1}, {4, 1}, true, "xyz",
              {"axyzd"}, {5, 1}, {"urDelete normal (2,1)-(4,1) \"bc\"", "urInsert normal (2,1)-(5,1) \"\""}},
         }) {
        Editor e(c.lines);
        e.Edit.SetInsertMode(c.insertMode);
        e.Edit.SetCaretXY(c.caret);
        if (c.selBegin.X > 0) {
            e.Edit.SetBlockBegin(c.selBegin);
            e.Edit.SetBlockEnd(c.selEnd);
        }
        // The command takes a pointer to writable characters and c is const, so the text is copied
        // first. The copy is null-terminated and stays alive until the call returns.
        std::string text = c.text;
        e.Edit.CommandProcessor(ecImeStr, '\0', text.data());
        EXPECT_EQ(e.Edit.Lines().ToVector(), c.want) << c.name;
        EXPECT_EQ(e.Edit.CaretXY(), c.wantCaret) << c.name;
        EXPECT_EQ(Items(e.Edit.UndoList()), c.items) << c.name;
    }
}

// Backspace has three outcomes: it removes one character, joins two lines, or, directly after the
// indentation with auto indent on, steps back to the indentation of a line above. Removals are
// recorded as urDelete with the removed text. A selection takes precedence and keeps its points as
// they were set, even reversed.
TEST(EditingCommands, Backspace)
{
    // The join puts the caret at column 3, just after "ab", and the item's text is the removed
    // line break. With eight blanks before the caret, a line above with four sends it to column 5
    // and removes four blanks. In the longer example the line with ten blanks is passed over and
    // the one with six is used, so the caret goes to 7 and two blanks go. Past the end, moving
    // from 5 to 4 still records an item, with equal points and no text.
    RunCases({
        {"one character", {"abc"}, {3, 1}, {{ecDeleteLastChar, 0}}, {"ac"}, {2, 1},
         {"urDelete normal (2,1)-(3,1) \"b\""}},
        {"at column 1 the line joins the one above", {"ab", "cd"}, {1, 2}, {{ecDeleteLastChar, 0}}, {"abcd"}, {3, 1},
         {"urDelete normal (3,1)-(1,2) \"\\r\\n\""}},
        {"at (1, 1) nothing happens", {"ab"}, {1, 1}, {{ecDeleteLastChar, 0}}, {"ab"}, {1, 1}, {}},
        {"past the end + 1 only the caret moves", {"ab"}, {5, 1}, {{ecDeleteLastChar, 0}}, {"ab"}, {4, 1},
         {"urDelete normal (5,1)-(5,1) \"\""}},
        {"right after the end the last character goes", {"ab"}, {3, 1}, {{ecDeleteLastChar, 0}}, {"a"}, {2, 1},
         {"urDelete normal (2,1)-(3,1) \"b\""}},
        {"a selection is deleted", {"abcd"}, {2, 1}, {{ecDeleteLastChar, 0}}, {"ad"}, {2, 1},
         {"urDelete normal (4,1)-(2,1) \"bc\""}, kDefault, smNormal, {4, 1}, {2, 1}},
        {"after the indentation: back to the nearest less indented line above", {"    a", "        b"}, {9, 2},
         {{ecDeleteLastChar, 0}}, {"    a", "    b"}, {5, 2}, {"urDelete normal (5,2)-(9,2) \"    \""}},
        {"lines indented as much or more are passed over", {"  a", "      x", "          y", "        b"}, {9, 4},
         {{ecDeleteLastChar, 0}}, {"  a", "      x", "          y", "      b"}, {7, 4},
         {"urDelete normal (7,4)-(9,4) \"  \""}},
        {"no less indented line above: the whole indentation goes", {"        b"}, {9, 1}, {{ecDeleteLastChar, 0}},
         {"b"}, {1, 1}, {"urDelete normal (1,1)-(9,1) \"        \""}},
        // The blanks left after the unindent are trimmed away too: the item gives back the line.
        {"on a line of blanks only the caret after them unindents", {"  a", "    "}, {5, 2}, {{ecDeleteLastChar, 0}},
         {"  a", ""}, {3, 2}, {"urInsert normal (1,2)-(1,2) \"    \""}},
        {"without auto indent one blank goes", {"    a", "        b"}, {9, 2}, {{ecDeleteLastChar, 0}},
         {"    a", "       b"}, {8, 2}, {"urDelete normal (8,2)-(9,2) \" \""}, kNoAutoIndent},
        {"a blank that is not indentation is one character", {"a  b"}, {3, 1}, {{ecDeleteLastChar, 0}}, {"a b"},
         {2, 1}, {"urDelete normal (2,1)-(3,1) \" \""}},
    });
}

// Forward deletions are recorded as urDeleteRange, with points that enclose the removed text in
// text order. Deleting to the line start is recorded as urDelete, as backspace is. The exception
// is deletion past the end of a line, which takes two items because blanks replace the line break.
// Where there is nothing to remove, no item may appear, or an undo step would change nothing.
TEST(EditingCommands, DeleteAndDeletingParts)
{
    RunCases({
        {"delete one character", {"abc"}, {2, 1}, {{ecDeleteChar, 0}}, {"ac"}, {2, 1},
         {"urDeleteRange normal (2,1)-(3,1) \"b\""}},
        {"delete at the end joins the next line", {"ab", "cd"}, {3, 1}, {{ecDeleteChar, 0}}, {"abcd"}, {3, 1},
         {"urDeleteRange normal (3,1)-(1,2) \"\\r\\n\""}},
        // The line break is replaced by the blanks up to the caret: a pair, undone in one step.
        {"delete past the end pads up to the caret", {"ab", "cd"}, {5, 1}, {{ecDeleteChar, 0}}, {"ab  cd"}, {5, 1},
         {"urSelectionDelete normal (3,1)-(1,2) \"\\r\\n\"", "urInsert normal (3,1)-(5,1) \"\""}},
        {"delete at the end of the last line does nothing", {"ab"}, {3, 1}, {{ecDeleteChar, 0}}, {"ab"}, {3, 1}, {}},
        {"delete on an empty text does nothing", {}, {1, 1}, {{ecDeleteChar, 0}}, {}, {1, 1}, {}},
        {"delete removes a selection as a range", {"abcd"}, {4, 1}, {{ecDeleteChar, 0}}, {"ad"}, {2, 1},
         {"urDeleteRange normal (2,1)-(4,1) \"bc\""}, kDefault, smNormal, {2, 1}, {4, 1}},
        {"delete word", {"ab cd ef"}, {1, 1}, {{ecDeleteWord, 0}}, {"cd ef"}, {1, 1},
         {"urDeleteRange normal (1,1)-(4,1) \"ab \""}},
        {"delete word at the end takes the line break", {"ab", "  cd"}, {3, 1}, {{ecDeleteWord, 0}}, {"abcd"}, {3, 1},
         {"urDeleteRange normal (3,1)-(3,2) \"\\r\\n  \""}},
        {"delete word at the end of the text does nothing", {"ab"}, {3, 1}, {{ecDeleteWord, 0}}, {"ab"}, {3, 1}, {}},
        {"delete last word", {"ab cd ef"}, {7, 1}, {{ecDeleteLastWord, 0}}, {"ab ef"}, {4, 1},
         {"urDeleteRange normal (4,1)-(7,1) \"cd \""}},
        {"delete last word at column 1 takes the line break", {"ab", "cd"}, {1, 2}, {{ecDeleteLastWord, 0}}, {"abcd"},
         {3, 1}, {"urDeleteRange normal (3,1)-(1,2) \"\\r\\n\""}},
        {"delete last word at (1, 1) does nothing", {"ab"}, {1, 1}, {{ecDeleteLastWord, 0}}, {"ab"}, {1, 1}, {}},
        {"delete to the line start", {"abcd"}, {3, 1}, {{ecDeleteBOL, 0}}, {"cd"}, {1, 1},
         {"urDelete normal (1,1)-(3,1) \"ab\""}},
        {"delete to the line end", {"abcd"}, {2, 1}, {{ecDeleteEOL, 0}}, {"a"}, {2, 1},
         {"urDeleteRange normal (2,1)-(5,1) \"bcd\""}},
        // The word and line-part deletions work in normal mode whatever the selection mode.
        {"delete word in column mode", {"ab", "  cd"}, {3, 1}, {{ecColumnSelect, 0}, {ecDeleteWord, 0},
         {ecNormalSelect, 0}}, {"abcd"}, {3, 1}, {"urDeleteRange normal (3,1)-(3,2) \"\\r\\n  \""}},
        {"delete line in the middle", {"a", "b", "c"}, {2, 2}, {{ecDeleteLine, 0}}, {"a", "c"}, {1, 2},
         {"urDeleteRange normal (1,2)-(1,3) \"b\\r\\n\""}},
        {"delete the last line", {"a", "b"}, {2, 2}, {{ecDeleteLine, 0}}, {"a"}, {1, 1},
         {"urDeleteRange normal (1,2)-(1,3) \"b\\r\\n\""}},
        {"delete the only line empties it", {"abc"}, {2, 1}, {{ecDeleteLine, 0}}, {""}, {1, 1},
         {"urDeleteRange normal (1,1)-(4,1) \"abc\""}},
        {"delete line on an empty line does nothing", {""}, {1, 1}, {{ecDeleteLine, 0}}, {""}, {1, 1}, {}},
        {"delete line on an empty text does nothing", {}, {1, 1}, {{ecDeleteLine, 0}}, {}, {1, 1}, {}},
        {"delete line drops a selection without recording it", {"ab", "cd"}, {2, 2}, {{ecDeleteLine, 0}}, {"ab"},
         {1, 1}, {"urDeleteRange normal (1,2)-(1,3) \"cd\\r\\n\""}, kDefault, smNormal, {1, 1}, {2, 2}},
    });
}

// A line break item has equal points, both at the caret, and its text is what moved down to the
// new line. Indentation added to the new line is not part of that text: splitting "  abcd" at
// column 5 records "cd" although the new line is "  cd". A selection is removed first, as an item
// of its own, and the break is then recorded at the place where it began.
TEST(EditingCommands, EnterWithAutoIndentInEachPosition)
{
    // At the end of "  ab" the caret goes to column 3 of an empty line, which is possible because
    // it may stand past the end. Without that option the two blanks must be stored, or there would
    // be no column 3 to stand on. On the empty third line the search for indentation skips the
    // empty line above and finds "    x", so the caret goes to column 5. On an empty text, Enter
    // yields two lines, not one.
    RunCases({
        {"inside the indentation the whole line moves down", {"    ab"}, {3, 1}, {{ecLineBreak, 0}}, {"", "    ab"},
         {3, 2}, {"urLineBreak normal (3,1)-(3,1) \"    ab\""}},
        {"in the middle the new line gets the indentation", {"  abcd"}, {5, 1}, {{ecLineBreak, 0}}, {"  ab", "  cd"},
         {3, 2}, {"urLineBreak normal (5,1)-(5,1) \"cd\""}},
        {"in the middle without auto indent", {"  abcd"}, {5, 1}, {{ecLineBreak, 0}}, {"  ab", "cd"}, {1, 2},
         {"urLineBreak normal (5,1)-(5,1) \"cd\""}, kNoAutoIndent},
        {"the first part is right-trimmed", {"ab  cd"}, {4, 1}, {{ecLineBreak, 0}}, {"ab", " cd"}, {1, 2},
         {"urLineBreak normal (4,1)-(4,1) \" cd\""}},
        {"at column 1", {"ab"}, {1, 1}, {{ecLineBreak, 0}}, {"", "ab"}, {1, 2},
         {"urLineBreak normal (1,1)-(1,1) \"ab\""}},
        {"at the end: an empty line, the caret indented", {"  ab"}, {5, 1}, {{ecLineBreak, 0}}, {"  ab", ""}, {3, 2},
         {"urLineBreak normal (5,1)-(5,1) \"\""}},
        {"at the end without scroll past end of line the new line holds the indentation", {"  ab"}, {5, 1},
         {{ecLineBreak, 0}}, {"  ab", "  "}, {3, 2}, {"urLineBreak normal (5,1)-(5,1) \"\""}, kNoPastEol},
        {"at the end with neither option", {"  ab"}, {5, 1}, {{ecLineBreak, 0}}, {"  ab", ""}, {1, 2},
         {"urLineBreak normal (5,1)-(5,1) \"\""}, kPlain},
        {"on an empty line the indentation of the nearest line above", {"    x", "", ""}, {1, 3}, {{ecLineBreak, 0}},
         {"    x", "", "", ""}, {5, 4}, {"urLineBreak normal (1,3)-(1,3) \"\""}},
        {"on an empty text", {}, {1, 1}, {{ecLineBreak, 0}}, {"", ""}, {1, 2},
         {"urLineBreak normal (1,1)-(1,1) \"\""}},
        {"over a selection: the deletion, then the line break", {"abcd"}, {4, 1}, {{ecLineBreak, 0}}, {"a", "d"},
         {1, 2}, {"urDelete normal (2,1)-(4,1) \"bc\"", "urLineBreak normal (2,1)-(2,1) \"d\""}, kDefault, smNormal,
         {2, 1}, {4, 1}},
        {"insert line leaves the caret", {"abc"}, {2, 1}, {{ecInsertLine, 0}}, {"a", "bc"}, {2, 1},
         {"urLineBreak normal (2,1)-(2,1) \"bc\""}},
        {"insert line at the end adds an empty line", {"  ab"}, {5, 1}, {{ecInsertLine, 0}}, {"  ab", ""}, {5, 1},
         {"urLineBreak normal (5,1)-(5,1) \"\""}, kNoPastEol},
    });
}

TEST(EditingCommands, Tab)
{
    // Clearing just this option leaves auto indent and scrolling past the end on, so these rows
    // check the fixed tab stops and nothing else changes.
    constexpr TCodeEditorOptions kNoSmartTabs = CODE_EDIT_DEFAULT_OPTIONS & ~eoSmartTabs;
    // With stops at columns 1, 9 and so on, a tab from column 3 inserts six blanks. A smart tab
    // from column 2 skips "a", which is too short, and finds "def" at column 7 of "abc   def", so
    // it inserts five. From column 4 over the blanks of "ab    cd" it goes to the c at 7 and
    // inserts three. At the end of "ab" the caret moves to 9 although the blanks are trimmed, and
    // as no text changed, nothing is recorded.
    RunCases({
        {"at column 1 a whole tab width", {"ab"}, {1, 1}, {{ecTab, 0}}, {"        ab"}, {9, 1},
         {"urInsert normal (1,1)-(9,1) \"\""}, kNoSmartTabs},
        {"at column 3 up to the next tab stop", {"abcd"}, {3, 1}, {{ecTab, 0}}, {"ab      cd"}, {9, 1},
         {"urInsert normal (3,1)-(9,1) \"\""}, kNoSmartTabs},
        {"smart tab: to the next word start of the nearest long enough line above", {"abc   def", "a", "xyzw"}, {2, 3},
         {{ecTab, 0}}, {"abc   def", "a", "x     yzw"}, {7, 3}, {"urInsert normal (2,3)-(7,3) \"\""}},
        {"smart tab from blanks goes to the word after them", {"ab    cd", "xyzw"}, {4, 2}, {{ecTab, 0}},
         {"ab    cd", "xyz   w"}, {7, 2}, {"urInsert normal (4,2)-(7,2) \"\""}},
        {"smart tab without a long enough line above is a plain tab", {"ab", "xyzw"}, {4, 2}, {{ecTab, 0}},
         {"ab", "xyz     w"}, {9, 2}, {"urInsert normal (4,2)-(9,2) \"\""}},
        {"blanks at the end are trimmed away and nothing is recorded", {"ab"}, {3, 1}, {{ecTab, 0}}, {"ab"}, {9, 1},
         {}, kNoSmartTabs},
        // The insertion is recorded where the blanks start, as normal text: an item anchored at the
        // selection's other end, or replayed in line mode, would take back text the tab never inserted.
        {"over a reversed selection", {"abcdef"}, {2, 1}, {{ecTab, 0}}, {"a       ef"}, {9, 1},
         {"urDelete normal (5,1)-(2,1) \"bcd\"", "urInsert normal (2,1)-(9,1) \"\""}, kNoSmartTabs, smNormal, {5, 1},
         {2, 1}},
        {"over a line selection", {"ab", "cd", "ef"}, {1, 2}, {{ecTab, 0}}, {"        ef"}, {9, 1},
         {"urDelete line (1,1)-(1,2) \"ab\\r\\ncd\\r\\n\"", "urInsert normal (1,1)-(9,1) \"\""}, kNoSmartTabs, smLine,
         {1, 1}, {1, 2}},
        {"shift tab does nothing, also with a selection", {"  ab"}, {4, 1}, {{ecShiftTab, 0}}, {"  ab"}, {4, 1}, {},
         kDefault, smNormal, {1, 1}, {4, 1}},
    });
}

TEST(EditingCommands, BlockIndentAndUnindent)
{
    // Besides the text, a row gives the selection expected afterwards. Its ends move with the text
    // they mark, while the caret is checked against its starting position, so the two can differ
    // after the command.
    struct BlockCase {
        const char* name;
        std::vector<std::string> lines;
        TSelectionMode mode;
        TPoint selBegin, selEnd, caret;
        TCodeEditorCommand cmd;
        std::vector<std::string> want;
        TPoint wantBegin, wantEnd;
        std::vector<std::string> items;
    };
    // Indenting "ab" by eight moves a selection start from column 2 to 10. A selection that ends
    // at column 1 contains nothing of that line, so the line stays and the end remains at (1,3).
    // Unindent takes at most eight blanks: the line with ten keeps two, and the end moves from 11
    // to 3. Its item stores the removed blanks line by line, with an empty piece for "ef", so that
    // undo knows how much each line lost.
    for (const BlockCase& c : std::initializer_list<BlockCase>{
             {"indent", {"ab", "cd", "ef"}, smNormal, {2, 1}, {2, 2}, {2, 2}, ecBlockIndent,
              {"        ab", "        cd", "ef"}, {10, 1}, {10, 2}, {"urIndent column (2,1)-(2,2) \"\""}},
             {"indent of a selection ending at column 1 leaves its last line alone", {"a", "b", "c", "d"}, smNormal,
              {1, 1}, {1, 3}, {1, 3}, ecBlockIndent, {"        a", "        b", "c", "d"}, {9, 1}, {1, 3},
              {"urIndent column (1,1)-(1,3) \"\""}},
             {"indent in line mode keeps the mode", {"ab", "cd"}, smLine, {1, 1}, {2, 2}, {2, 2}, ecBlockIndent,
              {"        ab", "        cd"}, {9, 1}, {10, 2}, {"urIndent column (1,1)-(2,2) \"\""}},
             {"indent without a selection does nothing", {"ab"}, smNormal, {2, 1}, {2, 1}, {2, 1}, ecBlockIndent,
              {"ab"}, {2, 1}, {2, 1}, {}},
             {"unindent removes up to a tab width of blanks per line", {"    ab", "  cd", "ef", "          gh"},
              smNormal, {6, 1}, {11, 4}, {11, 4}, ecBlockUnindent, {"ab", "cd", "ef", "  gh"}, {2, 1}, {3, 4},
              {"urUnindent column (6,1)-(11,4) \"    \\r\\n  \\r\\n\\r\\n        \""}},
             {"unindent counts blanks only, not tabs", {"\tab", "  cd"}, smNormal, {1, 1}, {5, 2}, {5, 2},
              ecBlockUnindent, {"\tab", "cd"}, {1, 1}, {3, 2}, {"urUnindent column (1,1)-(5,2) \"\\r\\n  \""}},
             {"unindent of lines without blanks does nothing", {"ab", "cd"}, smNormal, {1, 1}, {2, 2}, {2, 2},
              ecBlockUnindent, {"ab", "cd"}, {1, 1}, {2, 2}, {}},
         }) {
        Editor e(c.lines);
        e.Edit.SetSelectionMode(c.mode);
        // The points are stored in the undo item as they were before the command, so the expected
        // items show the old columns and wantBegin and wantEnd the new ones. The items are in
        // column mode even when the selection is in line mode.
        e.Edit.SetCaretAndSelection(c.caret, c.selBegin, c.selEnd);
        e.Edit.CommandProcessor(c.cmd, '\0', nullptr);
        EXPECT_EQ(e.Edit.Lines().ToVector(), c.want) << c.name;
        EXPECT_EQ(e.Edit.BlockBegin(), c.wantBegin) << c.name;
        EXPECT_EQ(e.Edit.BlockEnd(), c.wantEnd) << c.name;
        EXPECT_EQ(e.Edit.CaretXY(), c.caret) << c.name << ": the caret returns to where it was";
        EXPECT_EQ(e.Edit.SelectionMode(), c.mode) << c.name;
        EXPECT_EQ(Items(e.Edit.UndoList()), c.items) << c.name;
    }
}

// Marks are tied to lines, so a command that adds or removes a line break has to renumber those
// below it. A mark whose line disappears is not dropped: it moves to the line above, where two
// marks may then share a line.
TEST(EditingCommands, MarksFollowJoinsAndBreaks)
{
    struct MarkCase {
        const char* name;
        TPoint caret;
        TCodeEditorCommand cmd;
        std::vector<int> want;  // the lines of the marks that were on lines 1 to 5
    };
    for (const MarkCase& c : std::initializer_list<MarkCase>{
             {"backspace at column 1 of line 5", {1, 5}, ecDeleteLastChar, {1, 2, 3, 4, 4}},
             {"backspace at column 1 of line 3", {1, 3}, ecDeleteLastChar, {1, 2, 2, 3, 4}},
             {"delete at the end of line 2", {3, 2}, ecDeleteChar, {1, 2, 2, 3, 4}},
             {"delete line 3", {1, 3}, ecDeleteLine, {1, 2, 2, 3, 4}},
             {"line break in line 2", {2, 2}, ecLineBreak, {1, 2, 4, 5, 6}},
             {"insert line in line 2", {2, 2}, ecInsertLine, {1, 2, 4, 5, 6}},
             {"line break at column 1 of line 2", {1, 2}, ecLineBreak, {1, 3, 4, 5, 6}},
         }) {
        // The lines have two characters each, so column 3 is the end of a line, where delete joins
        // it with the next.
        Editor e({"l1", "l2", "l3", "l4", "l5"});
        e.AddMarks({1, 2, 3, 4, 5});
        e.Edit.SetCaretXY(c.caret);
        e.Edit.CommandProcessor(c.cmd, '\0', nullptr);
        EXPECT_EQ(e.MarkLines(), c.want) << c.name;
    }
}

TEST(EditingCommands, ClearAllEmptiesTextAndBothUndoLists)
{
    Editor e({"ab", "cd"});
    e.Edit.SetCaretXY({3, 1});
    e.Edit.CommandProcessor(ecChar, 'x', nullptr);
    // Two characters are typed and one is undone, which leaves one item to undo and one to redo.
    e.Edit.CommandProcessor(ecChar, 'y', nullptr);
    e.Edit.Undo();
    // Both lists must hold something before the clear; otherwise the final checks would pass
    // without showing that it empties them. ASSERT ends the test here if the setup failed.
    ASSERT_TRUE(e.Edit.CanUndo() && e.Edit.CanRedo());
    e.Edit.CommandProcessor(ecClearAll, '\0', nullptr);
    // Clearing leaves no lines at all, unlike deleting the only line, which leaves one empty line.
    EXPECT_EQ(e.Edit.Lines().Count(), 0);
    EXPECT_FALSE(e.Edit.CanUndo());
    EXPECT_FALSE(e.Edit.CanRedo());
}
