#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>

#include "app/Project.h"
#include "platform/CodePage.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "support/TestSandbox.h"

namespace {

std::string Sandbox(const std::string& Name) { return TestSandbox::Folder() + Name; }

std::vector<std::string> Captions(const TProjectLists& Lists)
{
    std::vector<std::string> out;
    for (const TProjectRow& row : Lists.Files())
        out.push_back(row.Caption);
    return out;
}

}  // namespace

// ---- the project file ----------------------------------------------------------------------------

// Each reader ends the list at the first missing File key, and at its own end value: the project
// page at "**", the searches at "*".
TEST(ProjectFile, ReadersStopAtTheFirstMissingKeyOrTheirEndValue)
{
    struct Case {
        const char* Name;
        const char* Text;
        std::vector<std::string> Loaded;
        std::vector<std::string> Searched;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"gap", "[ProjectFiles]\r\nFile1=/s/a.html\r\nFile2=/s/b.html\r\nFile4=/s/d.html\r\n",
              {"/s/a.html", "/s/b.html"}, {"/s/a.html", "/s/b.html"}},
             {"star", "[ProjectFiles]\r\nFile1=/s/a.html\r\nFile2=*\r\nFile3=/s/c.html\r\n",
              {"/s/a.html", "*", "/s/c.html"}, {"/s/a.html"}},
             {"two stars", "[ProjectFiles]\r\nFile1=/s/a.html\r\nFile2=**\r\nFile3=/s/c.html\r\n",
              {"/s/a.html"}, {"/s/a.html", "**", "/s/c.html"}},
             {"keys ignore case, values trimmed", "[projectfiles]\r\nfile1 = /s/a b.html \r\n",
              {"/s/a b.html"}, {"/s/a b.html"}},
             {"empty", "", {}, {}},
         }) {
        const std::string file = TestSandbox::WriteFile("p.bsj", c.Text);
        EXPECT_EQ(ReadProjectFile(file).Pages, c.Loaded) << c.Name;
        EXPECT_EQ(ReadProjectPages(file), c.Searched) << c.Name;
    }
    EXPECT_TRUE(ReadProjectPages(Sandbox("missing.bsj")).empty());
    EXPECT_TRUE(ReadProjectFile(Sandbox("missing.bsj")).Sorted);
}

TEST(ProjectFile, RoundTripKeepsPagesBaggageTypesAndTheSortFlag)
{
    const std::string file = TestSandbox::WriteFile("site.bsj", "[Owner]\r\nName=kept\r\n"
                                                                "[ProjectFiles]\r\nFile1=/old.html\r\nFile9=/x\r\n");
    TProjectFileData data;
    data.Pages = {"/s/b.html", "/s/faq?.html", "/s/gone.html", ""};
    data.Baggage = {{"/s/img/a.gif", 'A'}, {"/s/b.css", 'U'}, {"/s/c.js", 'A'}};
    data.Sorted = false;
    WriteProjectFile(file, data);

    const TProjectFileData back = ReadProjectFile(file);
    EXPECT_EQ(back.Pages, data.Pages);
    ASSERT_EQ(back.Baggage.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.Baggage[i].FileName, data.Baggage[i].FileName);
        EXPECT_EQ(back.Baggage[i].Type, data.Baggage[i].Type);
    }
    EXPECT_FALSE(back.Sorted);
    const std::string text = ReadFileBytes(file);
    // Other sections stay; the lists are written again from 1 without the old keys.
    EXPECT_NE(text.find("[Owner]\r\nName=kept\r\n"), std::string::npos);
    EXPECT_EQ(text.find("File9"), std::string::npos);
    EXPECT_NE(text.find("[Project]\r\nSorted=0\r\n"), std::string::npos);
    EXPECT_NE(text.find("BaggageType2=U\r\n"), std::string::npos);
}

TEST(ProjectFile, MissingTypeReadsAsScannedAndMissingSortedAsTrue)
{
    const std::string file = TestSandbox::WriteFile("p.bsj", "[BaggageFiles]\r\nFile1=/s/a.gif\r\nFile2=/s/b.gif\r\n"
                                                             "BaggageType2=U\r\n");
    const TProjectFileData data = ReadProjectFile(file);
    ASSERT_EQ(data.Baggage.size(), 2u);
    EXPECT_EQ(data.Baggage[0].Type, 'A');
    EXPECT_EQ(data.Baggage[1].Type, 'U');
    EXPECT_TRUE(data.Sorted);
}

TEST(ProjectFile, WithoutANameNothingIsWritten)
{
    const std::string folder = TestSandbox::Folder() + "empty";
    std::filesystem::create_directories(folder);
    const std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    TProjectFileData data;
    data.Pages = {"/s/a.html"};
    EXPECT_NO_THROW(WriteProjectFile("", data));
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// A disk that fills up while the file is written (a file-size limit stands in for it, also for
// root): the save raises and the old file stays whole.
TEST(ProjectFile, AFailedWriteRaisesAndLeavesTheFileAsItWas)
{
    const std::string old = "[ProjectFiles]\r\nFile1=/a.html\r\n";
    const std::string file = TestSandbox::WriteFile("p.bsj", old);
    TProjectFileData data;
    for (int i = 0; i < 200; ++i)
        data.Pages.push_back("/site/page" + std::to_string(i) + ".html");
    {
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        limit.rlim_cur = 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        EXPECT_THROW(WriteProjectFile(file, data), EInOutError);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_EQ(ReadFileBytes(file), old);
}

// ---- the lists -----------------------------------------------------------------------------------

TEST(ProjectLists, AMissingPageKeepsItsFolderThroughSaveAndLoad)
{
    const std::string a = TestSandbox::WriteFile("site/a.html", "<title>Home</title>\r\n");
    const std::string b = TestSandbox::WriteFile("site/b.html", "x");
    const std::string odd = TestSandbox::WriteFile("site/faq?.html", "y");
    TProjectLists lists;
    lists.SetSorted(false);
    for (const std::string& page : {a, b, odd})
        lists.AddProjectFile(page);
    ASSERT_EQ(lists.Files()[0].Title, "Home");
    EXPECT_EQ(lists.Files()[1].DirectoryText(), Sandbox("site/"));
    std::filesystem::remove(b);

    const std::string file = Sandbox("site.bsj");
    WriteProjectFile(file, lists.Data());
    TProjectLists back;
    back.Assign(ReadProjectFile(file));
    ASSERT_EQ(back.Files().size(), 3u);
    // The page deleted from disk is listed as missing, in its own folder; "?" stays in a name.
    EXPECT_EQ(back.Files()[1].Path(), b);
    EXPECT_FALSE(back.Files()[1].Exists);
    EXPECT_EQ(back.Files()[1].DirectoryText(), "???");
    EXPECT_EQ(back.Files()[1].Title + back.Files()[1].SizeText + back.Files()[1].DateText, "");
    EXPECT_EQ(back.Files()[2].Path(), odd);
    EXPECT_TRUE(back.Files()[2].Exists);
}

TEST(ProjectLists, DuplicatesAreComparedExactly)
{
    TProjectLists lists;
    EXPECT_GE(lists.AddProjectFile("/s/Index.html"), 0);
    EXPECT_EQ(lists.AddProjectFile("/s/Index.html"), -1);
    EXPECT_GE(lists.AddProjectFile("/s/index.html"), 0);
    EXPECT_GE(lists.AddProjectFile("/S/Index.html"), 0);
    EXPECT_EQ(lists.Files().size(), 3u);
    EXPECT_GE(lists.AddBaggageFile("/s/a.gif", 'A'), 0);
    EXPECT_EQ(lists.AddBaggageFile("/s/a.gif", 'U'), -1);
    EXPECT_GE(lists.AddBaggageFile("/s/A.gif", 'U'), 0);
    // An untitled document's empty name is one missing row, once.
    EXPECT_GE(lists.AddProjectFile(""), 0);
    EXPECT_EQ(lists.AddProjectFile(""), -1);
    EXPECT_FALSE(lists.Files()[0].Exists);
}

// A bare name is the mark of a page that was missing when listed: it is not looked for in the
// current folder.
TEST(ProjectLists, ABareNameIsMissingWhateverTheCurrentFolderHolds)
{
    TestSandbox::WriteFile("a.html", "x");
    const std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(TestSandbox::Folder());
    const TProjectRow row = MakeProjectRow("a.html");
    std::filesystem::current_path(cwd);
    EXPECT_FALSE(row.Exists);
    EXPECT_EQ(row.DirectoryText(), "???");
}

TEST(ProjectLists, SortingMovingAndScannedBaggage)
{
    TProjectLists lists;
    for (const char* page : {"/s/c.html", "/s/A.html", "/s/b.html"})
        lists.AddProjectFile(page);
    EXPECT_EQ(Captions(lists), (std::vector<std::string>{"A.html", "b.html", "c.html"}));
    lists.SetSorted(false);
    lists.ExchangeProjectFiles(0, 1);
    lists.AddProjectFile("/s/0.html");
    EXPECT_EQ(Captions(lists), (std::vector<std::string>{"b.html", "A.html", "c.html", "0.html"}));
    EXPECT_FALSE(lists.Data().Sorted);
    lists.SetSorted(true);
    EXPECT_EQ(Captions(lists), (std::vector<std::string>{"0.html", "A.html", "b.html", "c.html"}));
    lists.DeleteProjectFile(0);
    EXPECT_EQ(lists.Files().front().Caption, "A.html");

    for (const auto& [path, type] : std::initializer_list<std::pair<const char*, char>>{
             {"/s/z.gif", 'A'}, {"/s/m.css", 'U'}, {"/s/a.js", 'A'}})
        lists.AddBaggageFile(path, type);
    EXPECT_EQ(lists.Baggage().front().Caption, "a.js");
    EXPECT_EQ(lists.Baggage().front().SizeText, "???");
    lists.RemoveScannedBaggage();
    ASSERT_EQ(lists.Baggage().size(), 1u);
    EXPECT_EQ(lists.Baggage()[0].Path(), "/s/m.css");
}

// An unsorted project loads in its file's order; a sorted one in caption order.
TEST(ProjectLists, AssignKeepsTheFilesOrderUnlessSorted)
{
    TProjectFileData data;
    data.Pages = {"/s/c.html", "/s/a.html", "/s/b.html"};
    data.Sorted = false;
    TProjectLists lists;
    lists.Assign(data);
    EXPECT_EQ(Captions(lists), (std::vector<std::string>{"c.html", "a.html", "b.html"}));
    EXPECT_EQ(lists.Data().Pages, data.Pages);
    data.Sorted = true;
    lists.Assign(data);
    EXPECT_EQ(Captions(lists), (std::vector<std::string>{"a.html", "b.html", "c.html"}));
}

// A large project is looked at by several threads; its rows are the ones made one at a time, in the
// file's order (or in caption order when sorted), whatever kind of entry each page is.
TEST(ProjectLists, ALargeProjectLoadsTheRowsOfOneAtATime)
{
    TProjectFileData data;
    data.Sorted = false;
    for (int i = 0; i < 1500; ++i) {
        const std::string n = std::to_string(1500 - i);
        switch (i % 5) {
        case 0:
            data.Pages.push_back(TestSandbox::WriteFile("big/p" + n + ".html", "<title>T" + n + "</title>\r\n" +
                                                                                   std::string(i, 'x')));
            break;
        case 1:
            data.Pages.push_back(Sandbox("big/missing" + n + ".html"));
            break;
        case 2:
            data.Pages.push_back("bare" + n + ".html");
            break;
        case 3:
            std::filesystem::create_directories(Sandbox("big/dir" + n + ".html"));
            data.Pages.push_back(Sandbox("big/dir" + n + ".html"));
            break;
        default:
            data.Pages.push_back(data.Pages[i - 4]);  // listed twice: one row
        }
    }
    const auto text = [](const TProjectRow& r) {
        return r.Path() + "|" + (r.Exists ? "1" : "0") + "|" + r.Title + "|" + r.SizeText + "|" + r.DateText + "|" +
               std::string(r.DirectoryText());
    };
    TProjectLists lists;
    lists.Assign(data);
    ASSERT_EQ(lists.Files().size(), 1200u);
    std::vector<std::string> expected, loaded;
    for (size_t i = 0; i < data.Pages.size(); ++i)
        if (i % 5 != 4)
            expected.push_back(text(MakeProjectRow(data.Pages[i])));
    for (const TProjectRow& row : lists.Files())
        loaded.push_back(text(row));
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(lists.Files()[0].Title, "T1500");
    EXPECT_EQ(lists.Files()[0].SizeText, "22 bytes");
    EXPECT_EQ(lists.AddProjectFile(data.Pages[0]), -1);

    data.Sorted = true;
    lists.Assign(data);
    for (size_t i = 1; i < lists.Files().size(); ++i)
        ASSERT_LE(AnsiCompareText(lists.Files()[i - 1].Caption, lists.Files()[i].Caption), 0) << i;
}

// The lists remember which paths they hold, to refuse a second row of one: a path that left a list
// (deleted, cleared, a scan's row dropped, another project loaded) can be listed again, and a
// project file naming a path twice loads one row of it.
TEST(ProjectLists, APathThatLeftAListCanBeListedAgain)
{
    TProjectFileData data;
    data.Pages = {"/s/b.html", "/s/a.html", "/s/b.html"};
    data.Baggage = {{"/t/x.gif", 'A'}, {"/s/x.gif", 'U'}, {"/t/x.gif", 'U'}, {"/s/a.js", 'A'}};
    data.Sorted = false;
    TProjectLists lists;
    lists.Assign(data);
    EXPECT_EQ(lists.Data().Pages, (std::vector<std::string>{"/s/b.html", "/s/a.html"}));
    // Caption order; rows of one caption in the file's order, the first of a path kept.
    std::vector<std::string> baggage;
    for (const TBaggageRow& row : lists.Baggage())
        baggage.push_back(row.Path() + " " + row.Type);
    EXPECT_EQ(baggage, (std::vector<std::string>{"/s/a.js A", "/t/x.gif A", "/s/x.gif U"}));

    lists.DeleteProjectFile(0);
    EXPECT_GE(lists.AddProjectFile("/s/b.html"), 0);
    EXPECT_EQ(lists.AddProjectFile("/s/b.html"), -1);
    lists.RemoveScannedBaggage();
    EXPECT_GE(lists.AddBaggageFile("/t/x.gif", 'A'), 0);
    EXPECT_EQ(lists.AddBaggageFile("/s/x.gif", 'A'), -1);  // the user's row stayed
    lists.DeleteBaggageFile(0);
    lists.ClearProjectFiles();
    EXPECT_GE(lists.AddProjectFile("/s/a.html"), 0);

    lists.Assign(TProjectFileData{});
    EXPECT_GE(lists.AddBaggageFile("/s/x.gif", 'U'), 0);
    EXPECT_GE(lists.AddProjectFile("/s/b.html"), 0);
}
