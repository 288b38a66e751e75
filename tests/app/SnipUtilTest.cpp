#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/TestSandbox.h"
#include "app/SnipUtil.h"
#include "platform/Exception.h"

TEST(SnipUtil, TrimLeadingBlanksAndMakeSpaces)
{
    struct Case {
        const char* text;
        const char* want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"\t  ", ""},
             {"", ""},
             {"x", "x"},
             {" \t \tab c \t", "ab c \t"},
             {"\r\nx", "\r\nx"},  // only blanks and tabs
         }) {
        EXPECT_EQ(TrimLeadingBlanks(c.text), c.want) << '"' << c.text << '"';
    }
    EXPECT_EQ(MakeSpaces(3), "   ");
    EXPECT_EQ(MakeSpaces(0), "");
    EXPECT_EQ(MakeSpaces(-4), "");
}

TEST(SnipUtil, UpdateGeneratorEnabledReadsTheSettingsFileAtEveryCall)
{
    EXPECT_TRUE(UpdateGeneratorEnabled());
    TestSandbox::WriteFile("app/orvane.ini", "[Options]\r\nUpdateGenerator=0\r\n");
    EXPECT_FALSE(UpdateGeneratorEnabled());
    TestSandbox::WriteFile("app/orvane.ini", "[Options]\r\nUpdateGenerator=1\r\n");
    EXPECT_TRUE(UpdateGeneratorEnabled());
}

TEST(SnipUtil, ColorToHtmlAndBack)
{
    struct Case {
        TColor color;
        const char* html;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0x00FF8000, "0080FF"},
             {0x00000000, "000000"},
             {0x00123456, "563412"},
             {0x00ABCDEF, "EFCDAB"},
             {clWhite, "FFFFFF"},
         }) {
        EXPECT_EQ(ColorToHtml(c.color), c.html);
        EXPECT_EQ(HtmlToColor(c.html), c.color) << c.html;
        EXPECT_EQ(HtmlToColor(std::string("#") + c.html), c.color) << c.html;
    }
    // A system colour needs eight digits ("80000005"); its pieces 5-6, 3-4 and 1-2 are taken.
    EXPECT_EQ(ColorToHtml(clWindow), "000080");
    EXPECT_EQ(HtmlToColor("#0080ff"), 0x00FF8000);
    // Shorter texts give the shorter number their pieces make; only the first six digits count.
    EXPECT_EQ(HtmlToColor("FF80"), 0x80FF);
    EXPECT_EQ(HtmlToColor("F"), 0xF);
    EXPECT_EQ(HtmlToColor("0080FF99"), 0x00FF8000);
    for (const char* bad : {"", "#", "GG0000", "#12 456", "0x1234", "-12345"})
        EXPECT_THROW(HtmlToColor(bad), EConvertError) << '"' << bad << '"';
}

TEST(SnipUtil, WordAtPos)
{
    const std::string anchor = "<a href=\"pages/index.htm\">Home</a>";
    const int inName = static_cast<int>(anchor.find("index")) + 1;
    struct Case {
        std::string text;
        int pos;
        const char* want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {anchor, inName, "pages/index.htm"},
             {anchor, inName + 8, "pages/index.htm"},  // on the last character of the name
             {"see index.htm", 8, "index.htm"},
             {"see index.htm", 13, "index.htm"},
             {"see index.htm ", 8, "index.htm "},      // the last character is never examined
             {"see index.htm", 50, "index.htm"},       // beyond the end: no delimiter there
             {"see index.htm", 1, "see"},
             {"see index.htm", 0, "see"},
             {"see index.htm", 4, "index.htm"},        // on the blank: the word after it
             {"x>", 1, "x"},                           // a ">" left at the end is cut off
             {"name='a.htm'", 8, "a.htm'"},           // ... not even a closing quote
             {"a,b*c?d", 3, "b"},
             {"", 1, ""},
         }) {
        EXPECT_EQ(WordAtPos(c.text, c.pos), c.want) << '"' << c.text << "\" at " << c.pos;
    }
}

TEST(SnipUtil, GetTitleText)
{
    struct Case {
        const char* page;
        const char* want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"<html><head><title>My Page</title></head>\r\n", "My Page"},
             {"<HTML>\r\n<Title>Mixed</TITLE>\r\n", "Mixed"},
             {"<head>\r\n  <title>First part\r\nsecond part</title> rest\r\n</head>\r\n", "First partsecond part"},
             {"<title>a\r\nb\r\nc</TITLE>\r\n<title>later</title>\r\n", "abc"},
             {"<title>open\r\nto the end\r\n", "opento the end"},
             {"<title>split</TI\r\nTLE> end tag\r\n", "split"},  // the lines are joined before the search
             {"<title lang=\"en\">with attributes</title>\r\n", ""},
             {"<html><body>no title</body></html>\r\n", ""},
             {"", ""},
         }) {
        const std::string path = TestSandbox::WriteFile("page.htm", c.page);
        EXPECT_EQ(GetTitleText(path), c.want) << c.page;
    }
    EXPECT_EQ(GetTitleText(TestSandbox::Folder() + "missing.htm"), "");
    EXPECT_EQ(GetTitleText(TestSandbox::Folder()), "");  // a folder cannot be read as text
}

// Only the start of a page is read for its title: a page of gigabytes (here a sparse file, which
// takes no room on the disk) is listed as fast as a small one, and a title beyond the part read
// is not found.
TEST(SnipUtil, GetTitleTextReadsOnlyTheStartOfAPage)
{
    const std::string huge = TestSandbox::WriteFile("huge.html", "<html><head><title>Huge</title>");
    ASSERT_EQ(::truncate(huge.c_str(), 3LL << 30), 0);
    EXPECT_EQ(GetTitleText(huge), "Huge");

    std::string late(TitleScanBytes, ' ');
    late += "<title>Late</title>\r\n";
    EXPECT_EQ(GetTitleText(TestSandbox::WriteFile("late.html", late)), "");

    // A title that never ends, over the whole part read, in many short lines.
    std::string open = "<title>";
    size_t lines = 0;
    for (; open.size() + 3 <= TitleScanBytes; ++lines)
        open += "w\r\n";
    EXPECT_EQ(GetTitleText(TestSandbox::WriteFile("open.html", open)), std::string(lines, 'w'));
}

TEST(SnipUtil, GetBodyTag)
{
    struct Case {
        const char* page;
        const char* want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"<html>\r\n  <BODY bgcolor=\"white\"> text <b>\r\n", "<BODY bgcolor=\"white\">"},
             {"<html>\r\n<body\r\n bgcolor=\"white\"\r\n text=\"black\">\r\n<p>\r\n", "<body bgcolor=\"white\" text=\"black\">"},
             // Lines without leading blanks, indented lines and an empty line: one blank at each join.
             {"<BODY\nCLASS=\"BOOK\"\nBGCOLOR=\"#FFFFFF\"\n>\n", "<BODY CLASS=\"BOOK\" BGCOLOR=\"#FFFFFF\" >"},
             {"<body class=\"a\"  \r\n\t\tid=\"b\"\r\n\r\n   onload=\"go()\">\r\n", "<body class=\"a\" id=\"b\" onload=\"go()\">"},
             {"<body\r\n onload=\"go()\">x</body>\r\n<body other>\r\n", "<body onload=\"go()\">"},
             {"<body bgcolor=red\r\n", "<body bgcolor=red"},  // never closed: all that was found
             {"<html><head></head></html>\r\n", ""},
         }) {
        const std::string path = TestSandbox::WriteFile("page.htm", c.page);
        EXPECT_EQ(GetBodyTag(path), c.want) << c.page;
    }
    EXPECT_THROW(GetBodyTag(TestSandbox::Folder() + "missing.htm"), EInOutError);
}

TEST(SnipUtil, GetSnippetDescription)
{
    struct Case {
        const char* file;
        const char* want;  // nullptr: the file name
    };
    for (const Case& c : std::initializer_list<Case>{
             {"<!--Snippet: Header for all pages-->\r\n<p>x</p>\r\n", "Header for all pages"},
             {"<p>first</p>\r\n<!--SNIPPET:Footer -->\r\n<!--SNIPPET:not this-->\r\n", "Footer"},
             {"<!--snippet:a-->b--> \r\n", "ab"},
             {"<p>no description</p>\r\n", nullptr},
             {"", nullptr},
         }) {
        const std::string path = TestSandbox::WriteFile("s.bcn", c.file);
        EXPECT_EQ(GetSnippetDescription(path), c.want ? c.want : path) << c.file;
    }
    const std::string missing = TestSandbox::Folder() + "missing.bcn";
    EXPECT_EQ(GetSnippetDescription(missing), missing);
}

TEST(SnipUtil, CountFiles)
{
    const std::string folder = TestSandbox::Folder() + "snippets";
    TestSandbox::WriteFile("snippets/a.bcn", "a");
    TestSandbox::WriteFile("snippets/b.bcn", "");
    TestSandbox::WriteFile("snippets/.hidden.bcn", "h");
    TestSandbox::WriteFile("snippets/notes.txt", "n");
    std::filesystem::create_directories(folder + "/sub.bcn");
    std::filesystem::create_directories(folder + "/other");

    EXPECT_EQ(CountFiles(folder, "*.bcn"), 4);   // hidden files and folders count too
    EXPECT_EQ(CountFiles(folder + "/", "*.bcn"), 4);
    EXPECT_EQ(CountFiles(folder, "*"), 6);       // "." and ".." never count
    EXPECT_EQ(CountFiles(folder, "?.bcn"), 2);
    EXPECT_EQ(CountFiles(folder, "notes.txt"), 1);
    EXPECT_EQ(CountFiles(folder, "*.htm"), 0);
    EXPECT_EQ(CountFiles(folder + "/other", "*"), 0);
    EXPECT_EQ(CountFiles(folder + "/missing", "*"), 0);
}
