#include <gtest/gtest.h>

#include <string>

#include "support/ToolRun.h"

// What only the tool's main does: the mask list as one argument, the names as given, the output
// lines and the exit status.
TEST(MaskTool, PrintsOneLinePerName)
{
    const ToolRunResult run = RunTool(ORVANE_MASK_PATH, "'*.htm*;*.CSS' index.html Style.css 'notes.txt' README 'a b.HTM'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "1\tindex.html\n1\tStyle.css\n0\tnotes.txt\n0\tREADME\n1\ta b.HTM\n");

    const ToolRunResult empty = RunTool(ORVANE_MASK_PATH, "'' anything");
    EXPECT_EQ(empty.Out, "1\tanything\n");  // an empty mask list is "*"

    const ToolRunResult none = RunTool(ORVANE_MASK_PATH, "");
    EXPECT_EQ(none.Status, 2);
    EXPECT_NE(none.Err.find("usage: orvane-mask"), std::string::npos);

    const ToolRunResult help = RunTool(ORVANE_MASK_PATH, "--help");
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Out.rfind("usage: orvane-mask MASKS NAME...\n", 0), 0u);
}
