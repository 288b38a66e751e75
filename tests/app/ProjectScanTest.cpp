/*
 * Tests the project scanner on real files written to the sandbox, because a link counts only when
 * its target exists. One part checks which file names count as pages, another which links in a
 * page's text become baggage. The last runs a whole folder through the scan and splits its rows by
 * their page flag. Expected paths are mostly the ones returned when the files were written, so
 * results must match them exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ProjectScan.h"
#include "platform/Exception.h"
#include "support/TestSandbox.h"

namespace {

std::string Sandbox(const std::string& Name) { return TestSandbox::Folder() + Name; }

// Scans text held in memory. Page only supplies the location that relative links start from, so
// the file on disk can stay empty.
std::vector<std::string> Scan(const std::string& Page, const std::vector<std::string>& Lines)
{
    TStringList lines;
    for (const std::string& line : Lines)
        lines.Add(line);
    TProjectScanner scanner;
    return scanner.ScanLines(Page, lines);
}

}  // namespace

TEST(ProjectScan, PageNamesByExtension)
{
    struct Case {
        const char* Name;
        bool Page;
    };
    // Case is ignored and only the last extension counts: "a.html.bak" ends in .bak, the dot in
    // "/x.html/a.gif" that matters is the one before gif, and "html" has no extension at all.
    for (const Case& c : std::initializer_list<Case>{
             {"a.asp", true}, {"a.XML", true}, {"a.htm", true}, {"a.html", true}, {"a.shtml", true},
             {"a.aspx", true}, {"a.css", false}, {"a.js", false}, {"html", false}, {"/x.html/a.gif", false},
             {"a.html.bak", false}}) {
        EXPECT_EQ(IsProjectPageName(c.Name), c.Page) << c.Name;
    }
}

// Which values of a page become baggage: the links of A, IMG and SCRIPT to files that exist, a
// relative one beside the page only.
TEST(ProjectScan, LinkedFilesThatExist)
{
    const std::string page = TestSandbox::WriteFile("site/index.html", "");
    const std::string gif = TestSandbox::WriteFile("site/img/a.gif", "GIF");
    const std::string js = TestSandbox::WriteFile("site/s.js", "");
    const std::string other = TestSandbox::WriteFile("other/b.html", "");
    const std::string up = TestSandbox::WriteFile("up.css", "");
    // A file beside the current folder but not beside the page.
    TestSandbox::WriteFile("cwd/stray.gif", "");
    const std::string cwd = std::filesystem::current_path();
    // With this as current folder, a lookup of "stray.gif" relative to it would succeed, so the
    // empty result proves that only the page's folder is used.
    std::filesystem::current_path(Sandbox("cwd"));
    struct Case {
        std::string Line;
        std::vector<std::string> Found;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"<img src=\"img/a.gif\">", {gif}},
             {"<IMG SRC = img/a.gif alt=x>", {gif}},
             {"<script language=js src='s.js'></script>", {}},  // single quotes are part of the value
             {"<script src=\"s.js\"></script>", {js}},
             {"<a href=\"../other/b.html\">b</a>", {other}},
             {"<a href=\"../up.css\">", {up}},
             {"<a href=\"" + other + "\">", {other}},
             {"<a href=\"stray.gif\">", {}},  // only in the current folder
             {"<a href=\"http://example.com/img/a.gif\">", {}},
             {"<a href=\"img/\">", {}},  // a folder
             {"<link href=\"s.js\"> <embed src=\"s.js\">", {}},
             {"<img src=\"img/a.gif\"><a href=\"img/a.gif\">", {gif}},
         }) {
        EXPECT_EQ(Scan(page, {c.Line}), c.Found) << c.Line;
    }
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    std::filesystem::current_path(cwd);
}

TEST(ProjectScan, AnUnreadablePageRaises)
{
    TProjectScanner scanner;
    EXPECT_THROW(scanner.ScanFile(Sandbox("none.html")), EInOutError);
    // The page links to itself, and the same scanner is used again after the exception.
    const std::string page = TestSandbox::WriteFile("p.html", "<img src=\"p.html\">\r\n");
    EXPECT_EQ(scanner.ScanFile(page), std::vector<std::string>{page});
    EXPECT_EQ(scanner.ScanFileName(), page);
}

TEST(ProjectScan, AFoldersFilesSplitIntoPagesAndBaggage)
{
    for (const char* name : {"b.html", "a.asp", "c.xml", "d.htm", "e.shtml", "f.css", "g.js", "noext", ".hidden.html"})
        TestSandbox::WriteFile(std::string("site/") + name, "");
    // A folder named like a page must neither be listed nor entered, so "deep.html" is absent
    // below.
    std::filesystem::create_directories(Sandbox("site/sub.html"));
    TestSandbox::WriteFile("site/sub.html/deep.html", "");
    std::vector<std::string> pages, baggage;
    for (const TFolderScanRow& row : ScanFolder(Sandbox("site")))
        (row.IsPage ? pages : baggage).push_back(row.FileName.substr(Sandbox("site/").size()));
    // The rows are compared in the order the scan gives them, with no sorting here.
    EXPECT_EQ(pages, (std::vector<std::string>{".hidden.html", "a.asp", "b.html", "c.xml", "d.htm", "e.shtml"}));
    EXPECT_EQ(baggage, (std::vector<std::string>{"f.css", "g.js", "noext"}));
    EXPECT_TRUE(ScanFolder(Sandbox("nothing")).empty());
}
