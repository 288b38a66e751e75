#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditCmd.h"
#include "support/TestSandbox.h"

namespace {

std::string RunScript(const std::string& text, const std::string& script, TEditCmdOptions options = {})
{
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

    const std::string steps = RunScript("\t\tabcdefghij\n", "caret 99 1\ndump\ncaret 3 1\n", options);
    EXPECT_NE(steps.find("caret 13 1\nblock 1 1 1 1 normal\ntop 1 left 10\n"), std::string::npos) << steps;
    EXPECT_NE(steps.find("caret 3 1\nblock 1 1 1 1 normal\ntop 1 left 9\n"), std::string::npos) << steps;

    // An empty file has no lines.
    EXPECT_EQ(RunScript("", ""), "lines 0\ncaret 1 1\nblock 1 1 1 1 normal\ntop 1 left 1\nmodified 0\n");
}

TEST(EditCmd, CommandLine)
{
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string error;
    };
    for (const Case& c : std::initializer_list<Case>{
             {{"--cols", "40", "--rows", "10", "--tabwidth", "4", "--options", "64", "f.txt"}, true, ""},
             {{"f.txt"}, true, ""},
             {{}, false, "usage: orvane-editcmd [--cols N] [--rows N] [--tabwidth N] [--options N] TEXTFILE < SCRIPT"},
             {{"--cols"}, false, "--cols needs a number"},
             {{"--rows", "ten", "f.txt"}, false, "--rows needs a number"},
             {{"--wide", "f.txt"}, false, "unknown option --wide"},
             {{"a.txt", "b.txt"}, false, "more than one text file given"},
         }) {
        TEditCmdOptions options;
        std::string error;
        EXPECT_EQ(ParseEditCmdArgs(c.args, options, error), c.ok) << c.error;
        EXPECT_EQ(error, c.error);
        if (c.args.size() == 9) {
            EXPECT_EQ(options.Cols, 40);
            EXPECT_EQ(options.Rows, 10);
            EXPECT_EQ(options.TabWidth, 4);
            EXPECT_EQ(options.Options, 64);
            EXPECT_EQ(options.TextFile, "f.txt");
        }
    }

    TEditCmdOptions defaults;
    EXPECT_EQ(defaults.Cols, 80);
    EXPECT_EQ(defaults.Rows, 25);
    EXPECT_EQ(defaults.TabWidth, 8);
    EXPECT_EQ(defaults.Options, 1731);
}

TEST(EditCmd, UnreadableTextFileIsExitStatus2)
{
    TEditCmdOptions options;
    options.TextFile = TestSandbox::Folder() + "missing.txt";
    std::string output, error;
    EXPECT_EQ(RunEditCmd(options, "dump\n", output, error), 2);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(output, "");
}
