/*
 * Drives the editor through short scripts and compares the text that comes back with text written
 * out in the test. RunScript stores the input in the sandbox and hands it to RunEditCmd in this
 * process; the result holds what the statements printed, then a closing dump of lines, caret,
 * block, scroll position, modified state and the undo and redo lists. Tables of cases go through
 * RunCases, which fixes a window of 20 columns and 5 rows. The command line is checked on
 * ParseEditCmdArgs directly, and only the help test starts the built program.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditCmd.h"
#include "support/TestSandbox.h"
#include "support/ToolRun.h"

namespace {

// Expects status 0 even for scripts with bad statements, because those come back as "error:" lines
// inside the output and do not end the run. The options are taken by value, so setting TextFile
// here leaves the caller's copy alone and one options object can serve several calls. The check is
// an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
std::string RunScript(const std::string& text, const std::string& script, TEditCmdOptions options = {})
{
    // The same file name serves each call. RunEditCmd reads the file before the first statement,
    // so a later call in the same test starts from its own text.
    options.TextFile = TestSandbox::WriteFile("text.txt", text);
    std::string output, error;
    EXPECT_EQ(RunEditCmd(options, script, output, error), 0) << error;
    return output;
}

}  // namespace

// The whole output of a script: the dump format, escapes, failing statements and the final dump.
TEST(EditCmd, ScriptOutputIsPinned)
{
    TEditCmdOptions options;
    options.Cols = 20;
    options.Rows = 3;
    // The first seltext replaces (2,1)-(3,2), which leaves "fX" and "Ycond". The column block
    // (1,1)-(3,3) then takes columns 1 and 2 of three lines: "fX" becomes empty, "Ycond" becomes
    // "ond", and the empty third line gives nothing, though the undo item records two blanks for
    // it. Options 1667 is 1731 without 64, so "caret 9 2" stops at column 4, right after "ond".
    // The input mixes both kinds of line end on purpose of the same check: each must split a line.
    const std::string output = RunScript("first\tline\r\nsecond\n\nfourth\\end\x01\r\n",
                                   "# comments and empty lines are skipped\r\n"
                                   "\r\n"
                                   "caret 3 2\n"
                                   "block 2 1 3 2\n"
                                   "dump\n"
                                   "seltext X\\r\\nY\n"
                                   "mode column\n"
                                   "block 1 1 3 3\n"
                                   "seltext \\e\n"
                                   "caret 25 4\n"
                                   "caret 1\n"
                                   "frobnicate\n"
                                   "mode diagonal\n"
                                   "caret x 1\n"
                                   "seltext \\q\n"
                                   "insertmode off\n"
                                   "options 1667\n"
                                   "caret 9 2\n",
                                   options);
    // Output keeps the order of the statements: the dump asked for comes first, then one error
    // line for each failing statement, then the closing dump. A failing statement does not stop
    // those after it; "caret 9 2" still moves the caret after five errors. Statements such as
    // mode, seltext and options print nothing when they succeed.
    EXPECT_EQ(output,
              "lines 4\n"
              "|first\\tline\n"
              "|second\n"
              "|\n"
              "|fourth\\\\end\\x01\n"
              "caret 3 2\n"
              "block 2 1 3 2 normal\n"
              "top 1 left 1\n"
              "modified 0\n"
              "error: 'caret' takes 2 argument(s)\n"
              "error: unknown statement: frobnicate\n"
              "error: unknown mode: diagonal\n"
              "error: not a number: x\n"
              "error: bad escape in: \\q\n"
              "lines 4\n"
              "|\n"
              "|ond\n"
              "|\n"
              "|fourth\\\\end\\x01\n"
              "caret 4 2\n"
              "block 1 3 1 3 column\n"
              "top 2 left 4\n"
              "modified 1\n"
              "undo urSelectionDelete normal (2,1)-(3,2) \"irst\\tline\\r\\nse\"\n"
              "undo urInsert normal (2,1)-(2,2) \"\"\n"
              "undo urSelectionDelete column (1,1)-(3,3) \"fX\\r\\nYc\\r\\n  \"\n"
              "undo urInsert normal (1,3)-(1,3) \"\"\n");
}

// Pins that the four numbers in the options reach the editor, seen through their effect on the
// caret's limits and on the scroll position.
TEST(EditCmd, WindowSizeTabWidthAndOptionsComeFromTheCommandLine)
{
    // 10 columns and 2 rows; with tab width 4 the caret after two tabs is display column 9.
    TEditCmdOptions options;
    options.Cols = 10;
    options.Rows = 2;
    options.TabWidth = 4;
    options.Options = 1731 & ~64;  // without scroll past end of line
    const std::string output = RunScript("\t\tabcdefghij\na\nb\nc\n", "caret 99 1\ncaret 3 1\ncaret 1 4\n", options);
    // Column 99 clamps to 13 (display 19: left 10), back to column 3 (display 9: left 9), line 4 of
    // 2 rows: top 3.
    EXPECT_NE(output.find("caret 1 4\n"), std::string::npos) << output;
    EXPECT_NE(output.find("top 3 left 1\n"), std::string::npos) << output;

    // The closing dump shows only the last state, so the positions in between need a dump of their
    // own. The block stays at 1 1 because the caret statement moves the caret and leaves the
    // selection alone.
    const std::string steps = RunScript("\t\tabcdefghij\n", "caret 99 1\ndump\ncaret 3 1\n", options);
    // Caret, block and top lines are searched as one piece, so the three values must come from the
    // same dump.
    EXPECT_NE(steps.find("caret 13 1\nblock 1 1 1 1 normal\ntop 1 left 10\n"), std::string::npos) << steps;
    EXPECT_NE(steps.find("caret 3 1\nblock 1 1 1 1 normal\ntop 1 left 9\n"), std::string::npos) << steps;

    // An empty file has no lines.
    EXPECT_EQ(RunScript("", ""), "lines 0\ncaret 1 1\nblock 1 1 1 1 normal\ntop 1 left 1\nmodified 0\n");
}

// Calls ParseEditCmdArgs with good and bad argument lists and pins the exact error text, which
// stays empty on success.
TEST(EditCmd, CommandLine)
{
    // One argument list with the expected result; the error text also labels a failing row.
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string error;
    };
    // The rows cover both accepted forms and each way to fail: no text file at all (the usage
    // text), an option at the end without its value, a value that is no number, an unknown option
    // and a second text file. Options come before the file here, and the file name alone is
    // enough.
    for (const Case& c : std::initializer_list<Case>{
             {{"--cols", "40", "--rows", "10", "--tabwidth", "4", "--options", "64", "f.txt"}, true, ""},
             {{"f.txt"}, true, ""},
             {{}, false, "usage: orvane-editcmd [--cols N] [--rows N] [--tabwidth N] [--options N] TEXTFILE < SCRIPT"},
             {{"--cols"}, false, "--cols needs a number"},
             {{"--rows", "ten", "f.txt"}, false, "--rows needs a number"},
             {{"--wide", "f.txt"}, false, "unknown option --wide"},
             {{"a.txt", "b.txt"}, false, "more than one text file given"},
         }) {
        // New options for each row, because the parser fills in only what the arguments name and a
        // text file left from an earlier row would count as the first of two.
        TEditCmdOptions options;
        std::string error;
        EXPECT_EQ(ParseEditCmdArgs(c.args, options, error), c.ok) << c.error;
        EXPECT_EQ(error, c.error);
        // Nine arguments, four options with their values and the file, occur in the first row
        // only, so the values are checked just there.
        if (c.args.size() == 9) {
            EXPECT_EQ(options.Cols, 40);
            EXPECT_EQ(options.Rows, 10);
            EXPECT_EQ(options.TabWidth, 4);
            EXPECT_EQ(options.Options, 64);
            EXPECT_EQ(options.TextFile, "f.txt");
        }
    }

    // Other tests build on these defaults: TScriptCase repeats 1731, and the tests that turn off
    // scrolling past the line end derive their options from it.
    TEditCmdOptions defaults;
    EXPECT_EQ(defaults.Cols, 80);
    EXPECT_EQ(defaults.Rows, 25);
    EXPECT_EQ(defaults.TabWidth, 8);
    EXPECT_EQ(defaults.Options, 1731);
}

// A key goes through the editor's key handling: bound keys run their command and swallow their
// character, other keys type theirs; Alt types nothing.
TEST(EditCmd, KeyStatementPressesAKey)
{
    // "ab" becomes "abHi" with the caret at column 5; Enter splits there and Ctrl+Z joins again,
    // so the line break ends up in the redo list at (5,1). Left brings the caret to column 4, and
    // Alt+A adds nothing. Each typed letter has an undo item of its own. The last three statements
    // fail before a key reaches the editor: a code above 65535, a shift state that is no number,
    // and a missing argument.
    EXPECT_EQ(RunScript("ab\n", "caret 3 1\n"
                                 "key 72 1\n"    // Shift+H
                                 "key 73 0\n"    // i
                                 "key 13 0\n"    // Enter: a line break, no character 13
                                 "key 90 4\n"    // Ctrl+Z: undo, no character 26
                                 "key 37 0\n"    // Left
                                 "key 65 2\n"    // Alt+A
                                 "key 70000 0\n"
                                 "key 65 x\n"
                                 "key 65\n"),
              "error: not a key code: 70000\n"
              "error: not a number: x\n"
              "error: 'key' takes 2 argument(s)\n"
              "lines 1\n"
              "|abHi\n"
              "caret 4 1\n"
              "block 4 1 4 1 normal\n"
              "top 1 left 1\n"
              "modified 1\n"
              "undo urInsert normal (3,1)-(4,1) \"\"\n"
              "undo urInsert normal (4,1)-(5,1) \"\"\n"
              "redo urLineBreak normal (5,1)-(5,1) \"\"\n");
}

// The file is read before the script starts, so a failure there leaves the output empty although
// the script asks for a dump. The message goes to the error string, and the test asks only that
// there is one.
TEST(EditCmd, UnreadableTextFileIsExitStatus2)
{
    TEditCmdOptions options;
    options.TextFile = TestSandbox::Folder() + "missing.txt";
    std::string output, error;
    EXPECT_EQ(RunEditCmd(options, "dump\n", output, error), 2);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(output, "");
}

// Commands, the clipboard, undo and redo, search and replace with prompt answers: the whole output
// of each script.
TEST(EditCmd, StatementsDriveTheEditor)
{
    // One script with its full expected output; the name appears when the comparison fails.
    struct Case {
        const char* name;
        std::string text, script, output;
    };
    // In the first case the three undos take back "; // x", "c" and the line break, and two redos
    // bring back the last two in reverse, so only "; // x" is left to redo. Its text shows up in
    // the redo item, while an insert's undo item has empty text. In the prompt case, "found"
    // counts skipped and cancelled matches too; cancelling at the first blank leaves that blank
    // selected, block 3 1 to 4 1. In the last case each statement fails on its arguments before
    // touching the editor, hence modified 0.
    for (const Case& c : std::initializer_list<Case>{
             {"commands with their data, then undo and redo", "if (a) {\n    b;\n}\n",
              "ecGotoXY 10 1\n"
              "ecLineBreak\n"
              "ecChar c\n"
              "ecImeStr ;\\x20//\\x20x\n"
              "dump\n"
              "undo\nundo\nundo\nredo\nredo\n",
              "lines 4\n|if (a) {\n|c; // x\n|    b;\n|}\n"
              "caret 8 2\nblock 8 2 8 2 normal\ntop 1 left 1\nmodified 1\n"
              "undo urLineBreak normal (10,1)-(10,1) \"\"\n"
              "undo urInsert normal (1,2)-(2,2) \"\"\n"
              "undo urInsert normal (2,2)-(8,2) \"\"\n"
              "lines 4\n|if (a) {\n|c\n|    b;\n|}\n"
              "caret 2 2\nblock 2 2 2 2 normal\ntop 1 left 1\nmodified 1\n"
              "undo urLineBreak normal (10,1)-(10,1) \"\"\n"
              "undo urInsert normal (1,2)-(2,2) \"\"\n"
              "redo urInsert normal (2,2)-(8,2) \"; // x\"\n"},
             // The block goes in at the caret, a line is added for its second row, and the caret goes
             // below it (as far as the text reaches).
             {"a column block copied and pasted keeps its mode", "ab\n  cd\n",
              "mode column\nblock 1 1 3 2\ncopy\nmode normal\ncaret 3 2\nblock 3 2 3 2\npaste\n",
              "lines 3\n|ab\n|  abcd\n|    \n"
              "caret 3 3\nblock 5 2 5 2 normal\ntop 1 left 1\nmodified 1\n"
              "undo urPaste column (3,2)-(5,3) \"\"\n"},
             {"plain text pasted, then search and replace with prompt answers", "if (a) {\n    b;\n}\n",
              "clipboard x\\r\\ny\n"
              "caret 5 2\n"
              "paste\n"
              "search b sfEntireScope\n"
              "answer rpSkip\n"
              "replace b Z sfReplaceAll+sfPrompt+sfEntireScope\n"
              "answer rpReplaceAll\n"
              "replace a Q sfReplace+sfPrompt+sfEntireScope\n"
              "search q -\n"
              "answer rpCancel\n"
              "replace \\x20 _ sfReplaceAll+sfPrompt+sfEntireScope\n",
              "found 1\nfound 1\nfound 1\nfound 0\nfound 1\n"
              "lines 4\n|if (Q) {\n|    x\n|yb;\n|}\n"
              "caret 4 1\nblock 3 1 4 1 normal\ntop 1 left 1\nmodified 1\n"
              "undo urPaste normal (5,2)-(2,3) \"\"\n"
              "undo urSelectionDelete normal (5,1)-(6,1) \"a\"\n"
              "undo urInsert normal (5,1)-(6,1) \"\"\n"},
             // After undo, a new change leaves nothing to redo: the pasted lines do not come back
             // spliced into the line that moved up.
             {"a change after undo empties the redo list", "line1\nline2 longer text here\nline3 longer text here\n",
              "caret 10 2\nclipboard X\\r\\nY\\r\\n\npaste\nundo\necDeleteLine\nredo\n",
              "lines 2\n|line1\n|line3 longer text here\n"
              "caret 1 2\nblock 1 2 1 2 normal\ntop 1 left 1\nmodified 1\n"
              "undo urDeleteRange normal (1,2)-(1,3) \"line2 longer text here\\r\\n\"\n"},
             {"statements with wrong arguments", "a\n",
              "ecChar xy\necGotoXY 1\necDeleteChar 1\nsearch a sfBogus\nanswer rpMaybe\nreplace a\nundo 2\n",
              "error: ecChar takes exactly one character\n"
              "error: 'ecGotoXY' takes 2 argument(s)\n"
              "error: 'ecDeleteChar' takes 0 argument(s)\n"
              "error: unknown search flag: sfBogus\n"
              "error: unknown answer: rpMaybe\n"
              "error: 'replace' takes 3 argument(s)\n"
              "error: 'undo' takes 0 argument(s)\n"
              "lines 1\n|a\ncaret 1 1\nblock 1 1 1 1 normal\ntop 1 left 1\nmodified 0\n"},
         }) {
        // Five rows hold each text here completely, so the top line stays 1 and the dumps differ
        // only in what the script did.
        TEditCmdOptions options;
        options.Cols = 20;
        options.Rows = 5;
        EXPECT_EQ(RunScript(c.text, c.script, options), c.output) << c.name;
    }
}

namespace {

// A row for RunCases. Rows are brace lists filled in member order, so a new member belongs at the
// end, or the existing rows change meaning.
struct TScriptCase {
    const char* name;
    std::string text, script, output;
    // Same value as the TEditCmdOptions default. Being last and having a default, it can be left
    // out of the rows that need nothing special.
    int options = 1731;
};

// Runs each row in a new editor with a 20 by 5 window. The clipboard belongs to the process and
// not to the editor, so it can outlast a row; a row that pastes has to copy or set its own text
// first.
void RunCases(std::initializer_list<TScriptCase> cases)
{
    for (const TScriptCase& c : cases) {
        TEditCmdOptions options;
        options.Cols = 20;
        options.Rows = 5;
        options.Options = c.options;
        EXPECT_EQ(RunScript(c.text, c.script, options), c.output) << c.name;
    }
}

}  // namespace

// A replacement takes the matched characters only, whatever the selection mode, and a search
// backwards goes on before the match it replaced.
TEST(EditCmd, SearchAndReplaceChangesOnlyTheMatch)
{
    // In the selected-lines row one undo takes back both halves of the second replacement, insert
    // and delete, leaving "cow cat". In the column row the block ends at column 12, but each
    // replacement adds a character: the third match moves from column 9 to 11-14 and still counts,
    // giving 3 matches on each of 2 lines. Backwards, the caret lands at the start of the new
    // text, 5 and then 1, so the next search begins before it and the "cat" within "cats" is not
    // found again.
    RunCases({
        {"line mode: the match, not its line", "a cat b\nx\n", "mode line\ncaret 1 1\nreplace cat dog sfReplace\n",
         "found 1\nlines 2\n|a dog b\n|x\ncaret 6 1\nblock 6 1 6 1 line\ntop 1 left 1\nmodified 1\n"
         "undo urSelectionDelete normal (3,1)-(6,1) \"cat\"\n"
         "undo urInsert normal (3,1)-(6,1) \"\"\n"},
        {"line mode: every match of the selected lines and nothing else", "cat dog\ncat cat\nbird cat\n",
         "mode line\nblock 1 2 2 2\nreplace cat cow sfReplaceAll+sfSelectedOnly\nundo\n",
         "found 2\nlines 3\n|cat dog\n|cow cat\n|bird cat\ncaret 8 2\nblock 5 2 8 2 line\ntop 1 left 1\nmodified 1\n"
         "undo urSelectionDelete normal (1,2)-(4,2) \"cat\"\n"
         "undo urInsert normal (1,2)-(4,2) \"\"\n"
         // Removing the match left the line ending with a blank, which went with it; the blank
         // is part of the inserted text.
         "redo urInsert normal (4,2)-(8,2) \" cow\"\n"
         "redo urSelectionDelete normal (5,2)-(8,2) \"\"\n"},
        {"column mode: a longer replacement keeps the later matches in the column", "cat cat cat\ncat cat cat\n",
         "mode column\nblock 1 1 12 2\nreplace cat cats sfReplaceAll+sfSelectedOnly\n",
         "found 6\nlines 2\n|cats cats cats\n|cats cats cats\ncaret 15 2\nblock 15 2 15 2 column\ntop 1 left 1\n"
         "modified 1\n"
         "undo urSelectionDelete normal (1,1)-(4,1) \"cat\"\nundo urInsert normal (1,1)-(5,1) \"\"\n"
         "undo urSelectionDelete normal (6,1)-(9,1) \"cat\"\nundo urInsert normal (6,1)-(10,1) \"\"\n"
         "undo urSelectionDelete normal (11,1)-(14,1) \"cat\"\nundo urInsert normal (10,1)-(15,1) \"\"\n"
         "undo urSelectionDelete normal (1,2)-(4,2) \"cat\"\nundo urInsert normal (1,2)-(5,2) \"\"\n"
         "undo urSelectionDelete normal (6,2)-(9,2) \"cat\"\nundo urInsert normal (6,2)-(10,2) \"\"\n"
         "undo urSelectionDelete normal (11,2)-(14,2) \"cat\"\nundo urInsert normal (10,2)-(15,2) \"\"\n"},
        {"backwards: never the replacement just made", "cat cat\n",
         "caret 8 1\n"
         "replace cat cats sfReplace+sfBackwards\ndump\n"
         "replace cat cats sfReplace+sfBackwards\n"
         "replace cat cats sfReplace+sfBackwards\n"
         "search cats sfBackwards\n",
         "found 1\nlines 1\n|cat cats\ncaret 5 1\nblock 5 1 5 1 normal\ntop 1 left 1\nmodified 1\n"
         "undo urSelectionDelete normal (5,1)-(8,1) \"cat\"\nundo urInsert normal (4,1)-(9,1) \"\"\n"
         "found 1\nfound 0\nfound 0\n"
         "lines 1\n|cats cats\ncaret 1 1\nblock 1 1 1 1 normal\ntop 1 left 1\nmodified 1\n"
         "undo urSelectionDelete normal (5,1)-(8,1) \"cat\"\nundo urInsert normal (4,1)-(9,1) \"\"\n"
         "undo urSelectionDelete normal (1,1)-(4,1) \"cat\"\nundo urInsert normal (1,1)-(5,1) \"\"\n"},
    });
}

// Typing, an input-method string, Enter, a joining backspace and deleting a line leave the empty
// selection at the new caret; without scrolling past the end of lines, a blank typed at the end
// of a line stays in front of the caret until text follows it.
TEST(EditCmd, EditsLeaveTheSelectionAtTheCaretAndKeepTypedBlanks)
{
    // 1667: with this option off, a blank at the end of a line is not kept in the line, which is
    // the state the first two rows are about.
    const int noPastEol = 1731 & ~64;
    // After the blank the line is still "abc" while the caret stands at 5 and the block at 4, the
    // line's end. Typing x then inserts the waiting blank with it, so the undo item runs from
    // (4,1) to (6,1), two characters for one key. The input-method row does the same: "d " leaves
    // "abcd" with the caret at 6, and "e" is recorded as (5,1)-(7,1). The last three rows use the
    // default options. Line breaks in undo texts read \r\n although the input has \n.
    RunCases({
        {"a blank, then x", "abc\n", "caret 4 1\necChar \\x20\ndump\necChar x\n",
         "lines 1\n|abc\ncaret 5 1\nblock 4 1 4 1 normal\ntop 1 left 1\nmodified 1\n"
         "undo urInsert normal (4,1)-(5,1) \"\"\n"
         "lines 1\n|abc x\ncaret 6 1\nblock 6 1 6 1 normal\ntop 1 left 1\nmodified 1\n"
         "undo urInsert normal (4,1)-(5,1) \"\"\nundo urInsert normal (4,1)-(6,1) \"\"\n",
         noPastEol},
        {"an input-method string ending with a blank", "abc\n", "caret 4 1\necImeStr d\\x20\necImeStr e\n",
         "lines 1\n|abcd e\ncaret 7 1\nblock 7 1 7 1 normal\ntop 1 left 1\nmodified 1\n"
         "undo urInsert normal (4,1)-(6,1) \"\"\nundo urInsert normal (5,1)-(7,1) \"\"\n",
         noPastEol},
        {"Enter at the end of a line", "abc\n", "caret 4 1\necLineBreak\n",
         "lines 2\n|abc\n|\ncaret 1 2\nblock 1 2 1 2 normal\ntop 1 left 1\nmodified 1\n"
         "undo urLineBreak normal (4,1)-(4,1) \"\"\n"},
        {"backspace at the start of a line", "ab\ncd\n", "caret 1 2\necDeleteLastChar\n",
         "lines 1\n|abcd\ncaret 3 1\nblock 3 1 3 1 normal\ntop 1 left 1\nmodified 1\n"
         "undo urDelete normal (3,1)-(1,2) \"\\r\\n\"\n"},
        {"deleting a line", "abc\ndef\n", "caret 3 1\necDeleteLine\n",
         "lines 1\n|def\ncaret 1 1\nblock 1 1 1 1 normal\ntop 1 left 1\nmodified 1\n"
         "undo urDeleteRange normal (1,1)-(1,2) \"abc\\r\\n\"\n"},
    });
}

// Coordinates at the ends of the integer range are clamped like any other, and the undo items
// recorded after them replay exactly.
TEST(EditCmd, FarOutCoordinatesAreClamped)
{
    // The numbers are the smallest and largest a 32-bit integer holds, where adding or subtracting
    // one would overflow. The caret may stand past the line end, so its column stops at 1025,
    // while the block stops at 4, right after the three letters. The block statement gives its
    // corners crossed, (1,2) and (4,1) once clamped, and the dump shows the one earlier in the
    // text first. Each row ends with an edit, an undo and a redo, to show that the recorded
    // positions are the clamped ones.
    RunCases({
        {"caret", "abc\ndef\n",
         "caret -2147483648 -2147483648\ndump\ncaret 2147483647 2147483647\ndump\n"
         "caret -2147483648 2\necChar x\nundo\nredo\n",
         "lines 2\n|abc\n|def\ncaret 1 1\nblock 1 1 1 1 normal\ntop 1 left 1\nmodified 0\n"
         "lines 2\n|abc\n|def\ncaret 1025 2\nblock 1 1 1 1 normal\ntop 1 left 1005\nmodified 0\n"
         "lines 2\n|abc\n|xdef\ncaret 2 2\nblock 2 2 2 2 normal\ntop 1 left 1\nmodified 1\n"
         "undo urInsert normal (1,2)-(2,2) \"\"\n"},
        {"goto commands and the block", "abc\ndef\n",
         "ecGotoXY -2147483648 -2147483648\ndump\necSelGotoXY 2147483647 -2147483648\ndump\n"
         "block -2147483648 2147483647 2147483647 -2147483648\ndump\n"
         "ecGotoXY 2 2147483647\necDeleteLastChar\nundo\nredo\n",
         "lines 2\n|abc\n|def\ncaret 1 1\nblock 1 1 1 1 normal\ntop 1 left 1\nmodified 0\n"
         "lines 2\n|abc\n|def\ncaret 1025 1\nblock 1 1 4 1 normal\ntop 1 left 1005\nmodified 0\n"
         "lines 2\n|abc\n|def\ncaret 1025 1\nblock 4 1 1 2 normal\ntop 1 left 1005\nmodified 0\n"
         "lines 2\n|abc\n|ef\ncaret 1 2\nblock 1 2 1 2 normal\ntop 1 left 1\nmodified 1\n"
         "undo urDelete normal (1,2)-(2,2) \"d\"\n"},
    });
}

// Copy and paste inside the editor keep every byte of the text, zero bytes included, in every
// selection mode.
TEST(EditCmd, CopyAndPasteKeepZeroBytes)
{
    // The lengths 4, 8 and 6 are needed because a string built from the literal alone would end at
    // the first zero byte. Each \0 is followed by a letter; a digit there would become part of the
    // octal escape. Copying "a", zero, "b" and pasting at column 4 ends at column 7, so all three
    // bytes arrived. The column row copies columns 1 and 2 of both lines, zero byte included, and
    // goes back to the top so that the caret's place after the paste plays no part.
    RunCases({
        {"normal", std::string("a\0b\n", 4), "block 1 1 4 1\ncopy\nblock 4 1 4 1\ncaret 4 1\npaste\n",
         "lines 1\n|a\\x00ba\\x00b\ncaret 7 1\nblock 7 1 7 1 normal\ntop 1 left 1\nmodified 1\n"
         "undo urPaste normal (4,1)-(7,1) \"\"\n"},
        {"column", std::string("a\0b\nc\0d\n", 8),
         "mode column\nblock 1 1 3 2\ncopy\nblock 4 1 4 1\ncaret 4 1\npaste\necEditorTop\n",
         "lines 2\n|a\\x00ba\\x00\n|c\\x00dc\\x00\ncaret 1 1\nblock 1 1 1 1 column\ntop 1 left 1\nmodified 1\n"
         "undo urPaste column (4,1)-(6,2) \"\"\n"},
        {"line", std::string("a\0b\nz\n", 6), "mode line\nblock 1 1 2 1\ncopy\nblock 1 2 1 2\ncaret 1 2\npaste\n",
         "lines 3\n|a\\x00b\n|a\\x00b\n|z\ncaret 1 3\nblock 1 3 1 3 line\ntop 1 left 1\nmodified 1\n"
         "undo urPaste line (1,2)-(20,2) \"\"\n"},
    });
}

// Goes through the built program, because ParseEditCmdArgs does not know --help and would call it
// an unknown option.
TEST(EditCmd, HelpPrintsTheUsage)
{
    // The empty string is still an input: standard input becomes an empty file, where leaving the
    // argument out would let the tool share the test's own standard input. The switch stands after
    // another option to show that it need not come first.
    const ToolRunResult r = RunTool(ORVANE_EDITCMD_PATH, "--cols 5 --help", std::string());
    EXPECT_EQ(r.Status, 0);
    // rfind with position 0 can match only at the start, so this checks how the output begins
    // without searching the rest.
    EXPECT_EQ(r.Out.rfind("usage: orvane-editcmd [--cols N]", 0), 0u) << r.Out;
    EXPECT_NE(r.Out.find("--tabwidth N"), std::string::npos);
    EXPECT_EQ(r.Err, "");
}
