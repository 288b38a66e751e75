#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LoadPipeline.h"
#include "platform/StringList.h"
#include "support/TestSandbox.h"

namespace {

using TLines = std::vector<std::string>;

constexpr const char* Meta = "<META NAME=\"GENERATOR\" CONTENT=\"Orvane - Version 1.2\">";
constexpr const char* MetaLower = "<meta name=\"GENERATOR\" content=\"Orvane - Version 1.2\">";

TLoadOptions Options(int TagCaseMode = TagCaseLower)
{
    TLoadOptions options;
    options.TagCaseMode = TagCaseMode;
    options.Version = "1.2";
    return options;
}

TStringList List(const TLines& In)
{
    TStringList lines;
    for (const std::string& s : In)
        lines.Add(s);
    return lines;
}

TLines Process(const TLines& In, const TLoadOptions& Opts, const std::string& FileName = "page.txt",
               std::vector<int>* Progress = nullptr)
{
    TStringList lines = List(In);
    ProcessLoadedLines(lines, FileName, Opts, [&](int Percent) {
        if (Progress)
            Progress->push_back(Percent);
    });
    return lines.ToVector();
}

}  // namespace

// The letters inside tags change case, quoted values keep theirs, and "<!", "< " and "<>" open no
// tag; the scan state carries a tag over to the next line.
TEST(LoadPipeline, FixTagCaseInLine)
{
    struct Case {
        const char* Name;
        bool InTagBefore;
        const char* Line;
        int Mode;
        int TabSize;
        const char* Want;
        bool InTagAfter;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"quoted value", false, "<TABLE WIDTH=\"ABC\" BORDER=0>", 0, 5, "<table width=\"ABC\" border=0>", false},
             {"upper case", false, "<table width=\"abc\" border=x>", 1, 5, "<TABLE WIDTH=\"abc\" BORDER=X>", false},
             {"other modes leave the case", false, "<TABLE Width=1>", 7, 5, "<TABLE Width=1>", false},
             {"doctype", false, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">", 0, 5,
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">", false},
             {"comment", false, "<!-- A COMMENT -->", 0, 5, "<!-- A COMMENT -->", false},
             {"'< ' and '<>' open no tag", false, "IF A < B OR C <> D THEN <B>X</B>", 0, 5,
              "IF A < B OR C <> D THEN <b>X</b>", false},
             {"tabs become blanks, also between tags", false, "<TD>\tX\t</TD>", 0, 5, "<td>     X     </td>", false},
             {"tab size 0 keeps tabs", false, "\t<B>", 0, 0, "\t<b>", false},
             {"a tag going on over the line end", false, "TEXT <IMG SRC=\"X.GIF\"", 0, 5, "TEXT <img src=\"X.GIF\"",
              true},
             {"the next line of that tag", true, "WIDTH=10 ALT=\"HI\">REST", 0, 5, "width=10 alt=\"HI\">REST", false},
             {"a line whose second character is ! ends closed", false, "<!DOCTYPE X <A", 0, 5, "<!DOCTYPE X <a", false},
         }) {
        TTagFixState state;
        state.InTag = c.InTagBefore;
        EXPECT_EQ(FixTagCaseInLine(c.Line, c.TabSize, c.Mode, state), c.Want) << c.Name;
        EXPECT_EQ(state.InTag, c.InTagAfter) << c.Name;
        EXPECT_FALSE(state.InQuote) << c.Name;
    }
}

// Lines inside SCRIPT and SERVER blocks keep their tabs and case; the lines that open and close a
// block are fixed, and a tag goes on being converted over the line end.
TEST(LoadPipeline, ScriptAndServerBlocksKeepTabsAndCase)
{
    EXPECT_EQ(Process({"<HTML>\t<BODY BGCOLOR=WHITE", "TEXT=BLACK>", "<SCRIPT LANGUAGE=\"JavaScript\">",
                       "\tvar A = \"<B>\"; IF (X) {}", "</SCRIPT><P ALIGN=LEFT>", "<SERVER>",
                       "\tRESPONSE.WRITE(\"<P>\")", "</SERVER>\t<HR>"},
                      Options()),
              (TLines{"<html>     <body bgcolor=white", "text=black>", "<script language=\"JavaScript\">",
                      "\tvar A = \"<B>\"; IF (X) {}", "</script><p align=left>", "<server>",
                      "\tRESPONSE.WRITE(\"<P>\")", "</server>     <hr>"}));
}

// A META line naming another generator is replaced by the program's, case-fixed like any tag; a
// META tag with a GENERATOR attribute goes; a page without one gets the program's in front of a
// head end tag written in capitals as the line stands after fixing.
TEST(LoadPipeline, MetaGeneratorRules)
{
    struct Case {
        const char* Name;
        TLines In;
        int Mode;
        bool UpdateGenerator;
        TLines Want;
    };
    const std::string meta = Meta;
    const std::string lower = MetaLower;
    for (const Case& c : std::initializer_list<Case>{
             {"another generator is replaced",
              {"<HTML><HEAD>", "\t<META NAME=\"GENERATOR\" CONTENT=\"Other 3.0\">", "</HEAD>"},
              0,
              true,
              {"<html><head>", "  " + lower, "</head>"}},
             {"upper-case fixing",
              {"<html><head>", "<meta name = \"generator\" content=\"x\">", "</head>"},
              1,
              true,
              {"<HTML><HEAD>", "  " + meta, "</HEAD>"}},
             {"GENERATOR attributes go, the line after each is examined too",
              {"<HEAD>", "<META GENERATOR=\"X\">", " <meta generator = \"y\" >", "<TITLE>T</TITLE>", "</HEAD>"},
              0,
              true,
              {"<head>", "<title>T</title>", "</head>"}},
             {"inserted in front of a capital head end tag, without indentation at the line's start",
              {"<HEAD>", "<TITLE>T</TITLE>", "  </HEAD>"},
              1,
              true,
              {"<HEAD>", "<TITLE>T</TITLE>", "  " + meta + "</HEAD>"}},
             {"inserted on the head end line, indented after other text",
              {"<HEAD><TITLE>T</TITLE></HEAD><BODY>"},
              1,
              true,
              {"<HEAD><TITLE>T</TITLE>  " + meta + "</HEAD><BODY>"}},
             {"with the case left alone too", {"<HEAD>", "</HEAD>"}, 2, true, {"<HEAD>", meta + "</HEAD>"}},
             {"lower-case fixing finds no head end tag", {"<HEAD>", "</HEAD>"}, 0, true, {"<head>", "</head>"}},
             {"switched off",
              {"<HEAD><META NAME=\"GENERATOR\" CONTENT=\"Other\">", "<META GENERATOR=\"X\">", "</HEAD>"},
              1,
              false,
              {"<HEAD><META NAME=\"GENERATOR\" CONTENT=\"Other\">", "<META GENERATOR=\"X\">", "</HEAD>"}},
         }) {
        TLoadOptions options = Options(c.Mode);
        options.UpdateGenerator = c.UpdateGenerator;
        EXPECT_EQ(Process(c.In, options), c.Want) << c.Name;
    }
}

// Only the generator's own tag is rewritten: the rest of a line that holds more (a page written
// on one line) stays, and text inside script blocks is never taken for the page's META line.
TEST(LoadPipeline, MetaRulesRewriteOnlyTheGeneratorTag)
{
    EXPECT_EQ(
        Process({"<HTML><HEAD><META NAME=\"GENERATOR\" CONTENT=\"Old > 1\"><TITLE>T</TITLE></HEAD><BODY>X</BODY>"},
                Options()),
        (TLines{std::string("<html><head>") + MetaLower + "<title>T</title></head><body>X</body>"}));
    EXPECT_EQ(Process({"<HEAD><META GENERATOR=\"Old\"><TITLE>T</TITLE></HEAD>"}, Options(TagCaseUpper)),
              (TLines{std::string("<HEAD><TITLE>T</TITLE>  ") + Meta + "</HEAD>"}));
    EXPECT_EQ(Process({"<SCRIPT>", "document.write('<META NAME=\"GENERATOR\" CONTENT=\"x\">');",
                       "document.write('<META GENERATOR=\"x\">');", "</SCRIPT>"},
                      Options()),
              (TLines{"<script>", "document.write('<META NAME=\"GENERATOR\" CONTENT=\"x\">');",
                      "document.write('<META GENERATOR=\"x\">');", "</script>"}));
}

// The pipeline's own markers are not text: a page that contains them keeps them where they are,
// through tag fixing, the META insertion and Pretty HTML.
TEST(LoadPipeline, PageTextLikeInternalMarkersIsKept)
{
    EXPECT_EQ(Process({"<HEAD>!**HD**!<TITLE>T</TITLE>", "!**HD**!</HEAD>"}, Options(TagCaseUpper)),
              (TLines{"<HEAD>!**HD**!<TITLE>T</TITLE>", std::string("!**HD**!  ") + Meta + "</HEAD>"}));
    EXPECT_EQ(Process({"<html>", "<p>a **NEWLINE!** b *&* c<br>d", "</html>"}, Options(TagCaseUpper), "page.html"),
              (TLines{"<HTML>", "<P>a **NEWLINE!** b *&* c<BR>", "d", "  </HTML>"}));
}

// Without tag fixing nothing of the pass happens, while Pretty HTML still runs on HTML files
// (extensions containing "HTM") and only there.
TEST(LoadPipeline, StepsFollowTheSwitchesAndTheExtension)
{
    const TLines page = {"<HEAD>", "\t<META NAME=\"GENERATOR\" CONTENT=\"X\">", "</HEAD>"};
    TLoadOptions noFix = Options();
    noFix.FixTags = false;
    EXPECT_EQ(Process(page, noFix, "page.HTM"),
              (TLines{"<HEAD>", "  <META NAME=\"GENERATOR\" CONTENT=\"X\">", "</HEAD>"}));
    EXPECT_EQ(Process(page, noFix, "page.txt"), page);
    EXPECT_EQ(Process(page, Options(TagCaseUpper), "page.shtml"),
              (TLines{"<HEAD>", "  " + std::string(Meta), "</HEAD>"}));
    TLoadOptions noPretty = Options(TagCaseUpper);
    noPretty.PrettyHTML = false;
    EXPECT_EQ(Process({"<UL>", "<LI>"}, noPretty, "page.html"), (TLines{"<UL>", "<LI>"}));
    EXPECT_EQ(Process({"<UL>", "<LI>"}, Options(TagCaseUpper), "page.html"), (TLines{"<UL>", "  <LI>"}));
}

// The percentage of the lines done is reported each time its whole number changes; deleted lines
// count no more.
TEST(LoadPipeline, Progress)
{
    struct Case {
        const char* Name;
        TLines In;
        std::vector<int> Want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"one line", {"x"}, {0}},
             {"three lines", {"a", "b", "c"}, {0, 50, 100}},
             {"a deleted line", {"<META GENERATOR=\"x\">", "a", "b"}, {0, 100}},
             {"no lines", {}, {}},
         }) {
        std::vector<int> shown;
        Process(c.In, Options(), "page.txt", &shown);
        EXPECT_EQ(shown, c.Want) << c.Name;
    }
    std::vector<int> shown;
    Process(TLines(1000, "<P>"), Options(), "page.txt", &shown);
    ASSERT_EQ(shown.size(), 101u);
    for (int p = 0; p <= 100; ++p)
        EXPECT_EQ(shown[static_cast<size_t>(p)], p);
}

TEST(LoadPipeline, SnippetFilesAndExtensions)
{
    struct Case {
        const char* FirstLine;
        bool Want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"<!--Snippet: Header for all pages-->", false},
             {"  <!-- x", false},
             {"abc", false},
             {"  abc  ", false},
             {"", false},
             {" abcd", true},
             {"<p>x</p>", true},
         }) {
        EXPECT_EQ(NeedsSnippetHeader(c.FirstLine), c.Want) << c.FirstLine;
    }
    EXPECT_TRUE(IsSnippetFile("/site/top.bcn"));
    EXPECT_TRUE(IsSnippetFile("top.BCN"));
    EXPECT_FALSE(IsSnippetFile("/bcn/top.html"));
    EXPECT_TRUE(ExtensionContains("a.SHTML", "HTM"));
    EXPECT_TRUE(ExtensionContains("a.htm", "HTM"));
    EXPECT_FALSE(ExtensionContains("/htm.d/a.txt", "HTM"));
}

TEST(LoadPipeline, ReadLoadOptions)
{
    TPrettyHtmlOptions pretty;
    pretty.IndentSize = 3;
    const TLoadOptions defaults = ReadLoadOptions(pretty);
    EXPECT_TRUE(defaults.FixTags);
    EXPECT_EQ(defaults.TagCaseMode, TagCaseLower);
    EXPECT_EQ(defaults.TabSize, 5);
    EXPECT_TRUE(defaults.UpdateGenerator);
    EXPECT_TRUE(defaults.PrettyHTML);
    EXPECT_EQ(defaults.Pretty.IndentSize, 3);
    EXPECT_EQ(MetaGeneratorLine(defaults.Version), "  <META NAME=\"GENERATOR\" CONTENT=\"Orvane - Version \">");

    TestSandbox::WriteFile("app/orvane.ini",
                           "[Options]\r\nFixTags=0\r\nFixTagsOnOpen=7\r\nTabSize=2\r\n"
                           "UpdateGenerator=0\r\nPrettyHTML=0\r\n");
    const TLoadOptions read = ReadLoadOptions({});
    EXPECT_FALSE(read.FixTags);
    EXPECT_EQ(read.TagCaseMode, 7);
    EXPECT_EQ(read.TabSize, 2);
    EXPECT_FALSE(read.UpdateGenerator);
    EXPECT_FALSE(read.PrettyHTML);
}
