/*
 * Runs the built snippet tool on pages written into the sandbox and checks what it prints and what
 * it leaves in the files. The steps share one page, and their order matters: listing, counting and
 * extracting come before update, which rewrites it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/FileSystem.h"
#include "support/ToolRun.h"
#include "support/TestSandbox.h"

// The tool as a script runs it: the snippets folder found from --app, the listing, counting and
// extraction lines, and update writing the pages as the command does.
TEST(SnipTool, ListsCountsExtractsAndUpdates)
{
    const std::string app = TestSandbox::Folder() + "prog";
    TestSandbox::WriteFile("prog/snippets/forms/login.bcn", "<!--Snippet:Login-->\r\n<form>\r\n");
    // The second marker pair is in lower case with extra blanks and still counts as "Menu". No
    // snippet of that name exists, so update has to leave it as it is.
    const std::string page = TestSandbox::WriteFile(
        "page.html", "<p>\n<!--CS:START:forms/login.bcn-->\n\told\n<!--CS:END:forms/login.bcn-->\n"
                     "<!--cs:start:  Menu -->\n<!--CS:END:Menu-->\n");
    const std::string args = "--app '" + app + "' ";

    ToolRunResult run = RunTool(ORVANE_SNIP_PATH, args + "list '" + page + "'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "forms/login.bcn\nMenu\ncount 2\n");
    EXPECT_EQ(RunTool(ORVANE_SNIP_PATH, args + "count '" + page + "'").Out, "count 2\n");
    // A backslash in the name matches the slash in the marker, and the tab comes out escaped. The
    // name must be complete: "forms" alone extracts nothing.
    EXPECT_EQ(RunTool(ORVANE_SNIP_PATH, args + "extract '" + page + "' 'forms\\login.bcn'").Out,
              "\\told\nextracted 1\n");
    EXPECT_EQ(RunTool(ORVANE_SNIP_PATH, args + "extract '" + page + "' forms").Out, "extracted 0\n");

    const std::string missing = TestSandbox::Folder() + "missing.html";
    run = RunTool(ORVANE_SNIP_PATH, args + "update '" + page + "' '" + missing + "'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n') + 1), page + "\t1\n");
    // The second output line must start with the missing file's path. Update reports such a file
    // and still exits with 0.
    EXPECT_EQ(run.Out.rfind(missing + "\terror: ", run.Out.find('\n') + 1), run.Out.find('\n') + 1) << run.Out;
    // The snippet's \r\n became \n, the line end of this page; top.html below uses \r\n and keeps
    // it.
    EXPECT_EQ(ReadFileBytes(page), "<p>\n<!--CS:START:forms/login.bcn-->\n<!--Snippet:Login-->\n<form>\n"
                                   "<!--CS:END:forms/login.bcn-->\n<!--cs:start:  Menu -->\n<!--CS:END:Menu-->\n");

    // Without a snippets folder the program's folder itself holds the snippets.
    TestSandbox::WriteFile("bare/top.bcn", "T\r\n");
    const std::string top = TestSandbox::WriteFile("top.html", "<!--CS:START:top.bcn-->\r\n<!--CS:END:top.bcn-->\r\n");
    EXPECT_EQ(RunTool(ORVANE_SNIP_PATH, "--app '" + TestSandbox::Folder() + "bare' update '" + top + "'").Out,
              top + "\t1\n");
    EXPECT_EQ(ReadFileBytes(top), "<!--CS:START:top.bcn-->\r\nT\r\n<!--CS:END:top.bcn-->\r\n");

    // The first two calls lack --app, the next three lack a page or a known command, and the last
    // cannot read its page, which for count means status 2.
    for (const std::string& bad : {std::string(""), "list '" + page + "'", args + "list", args + "frob x",
                                   args + "update", args + "count '" + missing + "'"}) {
        run = RunTool(ORVANE_SNIP_PATH, bad);
        EXPECT_EQ(run.Status, 2) << bad;
        EXPECT_FALSE(run.Err.empty()) << bad;
    }
    run = RunTool(ORVANE_SNIP_PATH, "--help");
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out.rfind("usage: orvane-snip --app DIR", 0), 0u);
}
