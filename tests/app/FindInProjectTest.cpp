#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/FindInProject.h"
#include "platform/Exception.h"
#include "support/TestSandbox.h"

namespace {

std::vector<std::pair<std::string, int>> SearchAll(TProjectSearch& Search, size_t Budget)
{
    while (Search.Step(Budget)) {
    }
    std::vector<std::pair<std::string, int>> out;
    for (const TFindInProjectResult& r : Search.Results())
        out.emplace_back(r.FileName, r.Count);
    return out;
}

}  // namespace

TEST(FindInProject, CountsLinesThatHoldTheText)
{
    struct Case {
        const char* Text;
        const char* What;
        bool CaseSensitive;
        int Count;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"<TABLE>\r\n<tr>\r\n", "table", false, 1},
             {"<TABLE>\r\n<tr>\r\n", "table", true, 0},
             {"<table><table>table\r\n", "table", true, 1},  // once per line
             {"table\ntable\rtable\r\ntable", "table", true, 4},  // every line end; no final one
             {"tab\r\nle\r\n", "table", false, 0},  // never across a line end
             {"a\r\n\r\nb", "", false, 0},
             {"a\r\nb", "a\r\nb", false, 0},
             {"\xC9t\xE9", "\xE9T\xC9", false, 1},  // the code page's letters
             {"\xC9t\xE9", "\xE9T\xC9", true, 0},
             {"", "x", false, 0},
             {"x", "xx", false, 0},
         }) {
        EXPECT_EQ(CountLinesContaining(c.Text, c.What, c.CaseSensitive), c.Count) << c.Text << " / " << c.What;
    }
    EXPECT_EQ(CountLinesContaining(std::string_view("a\0b\r\n\0b", 7), std::string_view("\0b", 2), true), 2);
}

// The stepped search gives the same counts whatever the budget, cut anywhere in a CR LF.
TEST(FindInProject, StepsCountTheSameAsOnePass)
{
    const std::string text = "x table\r\nno\r\nTABLE table\rx\n\r\ntable\r\n\r\nend table";
    const std::string page = TestSandbox::WriteFile("a.html", text);
    const int whole = CountLinesContaining(text, "table", false);
    ASSERT_EQ(whole, 4);
    for (size_t budget = 1; budget <= text.size() + 1; ++budget) {
        TProjectSearch search({page}, "Table", false);
        EXPECT_EQ(SearchAll(search, budget), (std::vector<std::pair<std::string, int>>{{page, whole}})) << budget;
    }
}

TEST(FindInProject, PagesWithoutTheTextOrMissingAreNotListed)
{
    const std::string a = TestSandbox::WriteFile("a.html", "<table>\r\n<TABLE>\r\n");
    const std::string b = TestSandbox::WriteFile("b.html", "nothing\r\n");
    const std::string c = TestSandbox::WriteFile("c.html", "table");
    // A bare or relative name is never looked for in the current folder.
    const std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(TestSandbox::Folder());
    TProjectSearch search({a, TestSandbox::Folder() + "gone.html", b, "c.html", "./c.html", c, TestSandbox::Folder()},
                          "table", false);
    EXPECT_EQ(SearchAll(search, 4096), (std::vector<std::pair<std::string, int>>{{a, 2}, {c, 1}}));
    EXPECT_TRUE(search.Done());
    std::filesystem::current_path(cwd);

    TProjectSearch none({b}, "table", false);
    EXPECT_TRUE(SearchAll(none, 4096).empty());
}

// Stopping between steps keeps the results so far: the page being searched is listed when the
// part read so far holds the text.
TEST(FindInProject, StoppingKeepsWhatWasFound)
{
    const std::string a = TestSandbox::WriteFile("a.html", "table\r\nrest\r\ntable\r\n");
    const std::string b = TestSandbox::WriteFile("b.html", "table\r\n");
    TProjectSearch search({a, b}, "table", true);
    ASSERT_TRUE(search.Step(7));
    EXPECT_EQ(search.CurrentFile(), a);
    EXPECT_EQ(search.Position(), 7u);
    ASSERT_TRUE(search.Step(6));
    EXPECT_EQ(search.Position(), 13u);
    EXPECT_TRUE(search.Results().empty());
    search.Stop();
    EXPECT_TRUE(search.Done());
    EXPECT_FALSE(search.Step(100));
    EXPECT_EQ(SearchAll(search, 100), (std::vector<std::pair<std::string, int>>{{a, 1}}));

    TProjectSearch nothingYet({b}, "table", true);
    nothingYet.Stop();
    EXPECT_TRUE(nothingYet.Results().empty());
}

// A named pipe stands for a page that cannot be read (no permission stops root).
TEST(FindInProject, AnUnreadablePageRaisesAndTheSearchStaysWhereItWas)
{
    const std::string pipe = TestSandbox::Folder() + "pipe.html";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    TProjectSearch search({pipe}, "table", false);
    EXPECT_THROW(search.Step(100), EInOutError);
    EXPECT_FALSE(search.Done());
    EXPECT_TRUE(search.Results().empty());
}

// A step reads no more than its budget, also in the middle of a line: a page of one huge line is
// stopped as promptly as any other, and what was read of the line counts.
TEST(FindInProject, AStepEndsWithinALongLine)
{
    std::string line(1 << 20, 'x');
    line.replace(100, 5, "table");
    const std::string page = TestSandbox::WriteFile("one-line.html", line);
    TProjectSearch search({page}, "table", false);
    ASSERT_TRUE(search.Step(64 * 1024));
    EXPECT_EQ(search.Position(), 64u * 1024);
    EXPECT_EQ(search.Size(), line.size());
    ASSERT_TRUE(search.Step(64 * 1024));
    EXPECT_EQ(search.Position(), 128u * 1024);
    search.Stop();
    EXPECT_EQ(SearchAll(search, 1), (std::vector<std::pair<std::string, int>>{{page, 1}}));

    // Read to its end, the line counts once.
    TProjectSearch whole({page}, "TABLE", false);
    EXPECT_EQ(SearchAll(whole, 4096), (std::vector<std::pair<std::string, int>>{{page, 1}}));
}
