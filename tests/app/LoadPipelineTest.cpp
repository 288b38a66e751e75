#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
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

// Tag and attribute names change case; values (quoted either way or bare), comments,
// declarations, server blocks and the content of script and style elements keep every byte, and
// the scan state carries a tag or a block over to the next line.
TEST(LoadPipeline, FixTagCaseInLine)
{
    struct Case {
        const char* Name;
        TLines In;
        int Mode;
        int TabSize;
        TLines Want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"quoted value", {"<TABLE WIDTH=\"ABC\" BORDER=0>"}, 0, 5, {"<table width=\"ABC\" border=0>"}},
             {"bare and single-quoted values keep their case",
              {"<A HREF=Docs/Index.HTML onClick=showMenu()>", "<IMG SRC='Images/Logo.PNG' ALT=Logo>"},
              0,
              5,
              {"<a href=Docs/Index.HTML onclick=showMenu()>", "<img src='Images/Logo.PNG' alt=Logo>"}},
             {"upper case", {"<table width=\"abc\" border=x>"}, 1, 5, {"<TABLE WIDTH=\"abc\" BORDER=x>"}},
             {"other modes leave the case", {"<TABLE Width=1>"}, 7, 5, {"<TABLE Width=1>"}},
             {"doctype", {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">"}, 0, 5,
              {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">"}},
             {"comments, also over lines and around tags",
              {"<!-- A <B>COMMENT</B> -->", "<!-- <TABLE>", "\t<TR> -->\t<TD>"},
              0,
              5,
              {"<!-- A <B>COMMENT</B> -->", "<!-- <TABLE>", "\t<TR> -->     <td>"}},
             {"'< ', '<>' and '<1' open no tag", {"IF A < B OR C <> D <1 THEN <B>X</B>"}, 0, 5,
              {"IF A < B OR C <> D <1 THEN <b>X</b>"}},
             {"tabs become blanks between tags, not in values", {"<TD>\tX\t</TD><P TITLE=\"A\tB\">"}, 0, 5,
              {"<td>     X     </td><p title=\"A\tB\">"}},
             {"tab size 0 keeps tabs", {"\t<B>"}, 0, 0, {"\t<b>"}},
             {"a tag going on over the line end",
              {"TEXT <IMG SRC=\"X.GIF\"", "WIDTH=10 ALT=\"HI\">REST <B>"},
              0,
              5,
              {"TEXT <img src=\"X.GIF\"", "width=10 alt=\"HI\">REST <b>"}},
             {"a quoted value going on over the line end",
              {"<IMG ALT=\"First <B>", "Second\">\t<BR>"},
              0,
              5,
              {"<img alt=\"First <B>", "Second\">     <br>"}},
             {"a script on one line",
              {"<SCRIPT TYPE=\"text/javascript\">if (a<B) { Foo(); }</SCRIPT><P>"},
              0,
              5,
              {"<script type=\"text/javascript\">if (a<B) { Foo(); }</script><p>"}},
             {"script and style blocks over lines, whatever their attributes",
              {"<STYLE TYPE=text/css>", "\tP { COLOR: Red }", "</STYLE ><SCRIPT SRC=A.JS></SCRIPT>",
               "<SCRIPT>var s = '</SCRIPTS>';\tx<B", "</Script>"},
              0,
              5,
              {"<style type=text/css>", "\tP { COLOR: Red }", "</style ><script src=A.JS></script>",
               "<script>var s = '</SCRIPTS>';\tx<B", "</script>"}},
             {"server blocks in text, tags and values",
              {"<P CLASS=<?php echo $Cls ?>>Text <?php LogService::Write(\"<B>\"); ?></P>",
               "<A HREF=\"<?php echo \"X\" ?>\" TITLE=<% =Name %>>", "<?php", "\tEcho \"<TD>\";", "?><TD>"},
              0,
              5,
              {"<p class=<?php echo $Cls ?>>Text <?php LogService::Write(\"<B>\"); ?></p>",
               "<a href=\"<?php echo \"X\" ?>\" title=<% =Name %>>", "<?php", "\tEcho \"<TD>\";", "?><td>"}},
             {"the text of PRE and TEXTAREA elements keeps its tabs",
              {"<PRE>\tA <B>B</B>", "\t</PRE>\t<TEXTAREA>\t<B></TEXTAREA>"},
              0,
              5,
              {"<pre>\tA <b>B</b>", "\t</pre>     <textarea>\t<B></textarea>"}},
         }) {
        TTagFixState state;
        TLines got;
        for (const std::string& line : c.In)
            got.push_back(FixTagCaseInLine(line, c.TabSize, c.Mode, state));
        EXPECT_EQ(got, c.Want) << c.Name;
    }
}

// The per-line pass leaves script and server block content alone, fixes the markup around it on
// the same lines, and takes no script text for the page's META line.
TEST(LoadPipeline, ScriptAndServerBlocksKeepTabsAndCase)
{
    EXPECT_EQ(Process({"<HTML>\t<BODY BGCOLOR=WHITE", "TEXT=BLACK>", "<SCRIPT LANGUAGE=\"JavaScript\">",
                       "\tvar A = \"<B>\"; IF (X) {}", "</SCRIPT><P ALIGN=LEFT>", "<SERVER>",
                       "\tRESPONSE.WRITE(\"<P>\")", "</SERVER>\t<HR>"},
                      Options()),
              (TLines{"<html>     <body bgcolor=WHITE", "text=BLACK>", "<script language=\"JavaScript\">",
                      "\tvar A = \"<B>\"; IF (X) {}", "</script><p align=LEFT>", "<server>",
                      "\tRESPONSE.WRITE(\"<P>\")", "</server>     <hr>"}));
}

// Style sheets, scripts and Perl files are code: the pass leaves them as they are; PHP pages
// have their markup fixed around the code.
TEST(LoadPipeline, CodeFilesAreNotTagFixed)
{
    const TLines code = {"if (a<B && c>D)\t{ Foo(\"<TD>\"); }"};
    for (const char* name : {"a.js", "a.css", "a.pl", "a.JSON"})
        EXPECT_EQ(Process(code, Options(), name), code) << name;
    EXPECT_EQ(Process({"<P>\t<?php if (a<B) {", "\tLogService::Write(); // Comment", "} ?></P>"}, Options(), "a.php"),
              (TLines{"<p>     <?php if (a<B) {", "\tLogService::Write(); // Comment", "} ?></p>"}));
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
             {"in PRE text only the tags change: the line and its blanks stay",
              {"<PRE>", "    <META NAME=\"GENERATOR\" CONTENT=\"x\">", "  <META GENERATOR=\"y\">", "</PRE>"},
              0,
              true,
              {"<pre>", "    " + lower, "  ", "</pre>"}},
             {"no indentation goes into PRE text in front of the head end tag",
              {"<HEAD><PRE>a", "b</HEAD>"},
              1,
              true,
              {"<HEAD><PRE>a", "b" + meta + "</HEAD>"}},
             {"a tag going on over the line end stays, and so does the rest of it",
              {"<HEAD>", "<META NAME=\"GENERATOR\" CONTENT=\"x\"", "TITLE=\"a > b\">", "</HEAD>"},
              1,
              true,
              {"<HEAD>", "<META NAME=\"GENERATOR\" CONTENT=\"x\"", "TITLE=\"a > b\">", "</HEAD>"}},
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

// In an XML page (an XML declaration or an XHTML document type at its start), and where the tag
// replaced was written as an empty element, the program's META tag is one too: the page must
// still parse as XML. A page already in that form is left as it is.
TEST(LoadPipeline, MetaGeneratorAsEmptyElement)
{
    const std::string empty = "<meta name=\"GENERATOR\" content=\"Orvane - Version 1.2\" />";
    const std::string plain = MetaLower;
    struct Case {
        const char* Name;
        TLines In;
        std::string Want;  // the META line
    };
    for (const Case& c : std::initializer_list<Case>{
             {"XML declaration",
              {"<?xml version=\"1.0\" encoding=\"utf-8\" ?>", "<html>", "<head>",
               "<meta name=\"generator\" content=\"Docutils 0.14: http://docutils.sourceforge.net/\" />"},
              "  " + empty},
             {"XHTML document type over two lines, after a byte-order mark and a blank line",
              {"\xEF\xBB\xBF", "<!DOCTYPE html PUBLIC", "  \"-//W3C//DTD XHTML 1.0 Strict//EN\">", "<head>",
               "<meta name=\"GENERATOR\" content=\"x\">"},
              "  " + empty},
             {"an empty element in an HTML page", {"<!DOCTYPE html>", "<meta name=\"generator\" content=\"x\"/>"},
              "  " + empty},
             {"HTML page", {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", "<meta name=generator content=x>"},
              "<meta name=generator content=x>"},
             {"HTML page, quoted", {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">",
                                    "<meta name=\"generator\" content=\"x\">"},
              "  " + plain},
             {"a comment before the declaration: not at the start",
              {"<!-- x -->", "<?xml version=\"1.0\"?>", "<meta name=\"generator\" content=\"x\">"},
              "  " + plain},
         }) {
        const TLines got = Process(c.In, Options(), "page.txt");
        EXPECT_EQ(got.back(), c.Want) << c.Name;
    }
    // Already the program's: kept, and not reported.
    TStringList xhtml = List({"<?xml version=\"1.0\"?>", "<head>", "  " + empty, "</head>"});
    const TLoadReport report = ProcessLoadedLines(xhtml, "page.html", Options(), {});
    EXPECT_EQ(report.GeneratorsReplaced, 0);
    EXPECT_EQ(xhtml.ToVector(), (TLines{"<?xml version=\"1.0\"?>", "<head>", "  " + empty, "</head>"}));
    // Put in front of the head end tag of an XML page.
    EXPECT_EQ(Process({"<?xml version=\"1.0\"?>", "<HEAD>", "</HEAD>"}, Options(TagCaseUpper)),
              (TLines{"<?xml version=\"1.0\"?>", "<HEAD>",
                      "<META NAME=\"GENERATOR\" CONTENT=\"Orvane - Version 1.2\" /></HEAD>"}));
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
    // Taking the tag out would join "<" and "?" into a server block the page never had: such a
    // tag stays where it is, and the program's tag goes in front of the head end tag.
    EXPECT_EQ(Process({"<HEAD><TITLE>T</TITLE></HEAD>", "<BODY>1 <<META GENERATOR=\"x\">? 2</BODY>"},
                      Options(TagCaseUpper)),
              (TLines{std::string("<HEAD><TITLE>T</TITLE>  ") + Meta + "</HEAD>",
                      "<BODY>1 <<META GENERATOR=\"x\">? 2</BODY>"}));
    EXPECT_EQ(Process({"<P>1 <<META GENERATOR=\"x\">A</P>"}, Options(TagCaseUpper)),
              (TLines{"<P>1 <<META GENERATOR=\"x\">A</P>"}));
    EXPECT_EQ(Process({"<P>1 < <META GENERATOR=\"x\">? 2</P>"}, Options(TagCaseUpper)),
              (TLines{"<P>1 < ? 2</P>"}));
    // Nor may "<" and the text after the tag join into a tag that swallows the next one.
    EXPECT_EQ(Process({"<P>1 <<META GENERATOR=\"x\">U<META NAME=\"y\"></P>"}, Options(TagCaseUpper)),
              (TLines{"<P>1 <<META GENERATOR=\"x\">U<META NAME=\"y\"></P>"}));
}

// The pipeline's own markers are not text: a page that contains them keeps them where they are,
// through tag fixing, the META insertion and Pretty HTML.
TEST(LoadPipeline, PageTextLikeInternalMarkersIsKept)
{
    EXPECT_EQ(Process({"<HEAD>!**HD**!<TITLE>T</TITLE>", "!**HD**!</HEAD>"}, Options(TagCaseUpper)),
              (TLines{"<HEAD>!**HD**!<TITLE>T</TITLE>", std::string("!**HD**!  ") + Meta + "</HEAD>"}));
    EXPECT_EQ(Process({"<html>", "<p>a **NEWLINE!** b *&* c<br>d", "</html>"}, Options(TagCaseUpper), "page.html"),
              (TLines{"<HTML>", "<P>a **NEWLINE!** b *&* c<BR>", "d", "</HTML>"}));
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

    // Counts of lines that do not divide into percents, with a line going on the way (the
    // percent is then of the lines that stay): every change is shown at the line it happens.
    for (const int count : {2, 7, 99, 101, 151, 250, 333, 1001}) {
        for (const int metaAt : {-1, 0, count / 3, count - 1}) {
            TLines in(static_cast<size_t>(count), "<P>");
            if (metaAt >= 0)
                in[static_cast<size_t>(metaAt)] = "<META GENERATOR=\"x\">";
            std::vector<int> want;
            for (int r = 0, dropped = 0; r < count; ++r) {
                if (r == metaAt) {
                    ++dropped;
                    continue;
                }
                const int index = r - dropped;
                const int last = count - dropped - 1;
                const int percent = index <= 0 || last <= 0 ? 0 : static_cast<int>(int64_t{index} * 100 / last);
                if (want.empty() || want.back() != percent)
                    want.push_back(percent);
            }
            shown.clear();
            Process(in, Options(), "page.txt", &shown);
            EXPECT_EQ(shown, want) << count << " lines, META at " << metaAt;
        }
    }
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

// The pipeline counts each kind of change it makes; tabs in the indentation of markup lines
// count as indentation when the save takes it out, and the indentation Pretty HTML gives counts
// only when the save keeps it.
TEST(LoadPipeline, ReportCountsEachKindOfChange)
{
    TStringList lines = List({"<HTML>", "  <HEAD>", "<META NAME=\"GENERATOR\" CONTENT=\"Other\">",
                              "<META GENERATOR=\"X\">", "</HEAD>", "\t<P>A\tB  ", "<P>C", "<TD>x</TD><TD>y</TD>",
                              "<script>\tif (a<B) {}</script>"});
    const TLoadReport r = ProcessLoadedLines(lines, "a.html", Options(), {});
    EXPECT_EQ(r.TagCaseLines, 8);
    EXPECT_EQ(r.TabLines, 1);
    EXPECT_EQ(r.GeneratorsReplaced, 1);
    EXPECT_EQ(r.GeneratorsRemoved, 1);
    EXPECT_FALSE(r.GeneratorInserted);
    EXPECT_EQ(r.Unindented, 2);
    EXPECT_EQ(r.Pretty.TrailingTrimmed, 1);
    EXPECT_EQ(r.Pretty.ParagraphsClosed, 1);
    EXPECT_EQ(r.Pretty.Breaks, 1);

    TLoadOptions keep = Options();
    keep.UnindentOnSave = false;
    TStringList again = List({"<UL>", "<LI>a", "<LI>b", "</UL>"});
    const TLoadReport k = ProcessLoadedLines(again, "a.html", keep, {});
    EXPECT_EQ(k.Unindented, -1);
    EXPECT_EQ(k.Pretty.Reindented, 2);
    EXPECT_EQ(DescribeLoadChanges("/site/a.html", k),
              (TLines{"a.html (changed on opening): tag and attribute names changed case: 4 lines",
                      "a.html (changed on opening): Pretty HTML changed the indentation: 2 lines"}));

    TLoadReport all;
    all.GeneratorInserted = true;
    all.Pretty.BlankFirstLineRemoved = true;
    all.Unindented = 0;
    all.Pretty.Reindented = 5;
    all.SnippetHeader = true;
    all.OtherLineBreaks = 2;
    all.LineBreak = "\r\n";
    EXPECT_EQ(DescribeLoadChanges("top.bcn", all),
              (TLines{"top.bcn (changed on opening): META GENERATOR tag inserted before </HEAD>",
                      "top.bcn (changed on opening): Pretty HTML removed the blank first line",
                      "top.bcn (changed on opening): code-snippet description header inserted",
                      "top.bcn (changed on opening): line ends saved as CR LF like the others: 2"}));
    EXPECT_TRUE(DescribeLoadChanges("a.html", TLoadReport{}).empty());
}

// Pretty HTML runs along with the per-line pass and takes each line's scan from it, moved past
// the tabs the pass expanded: the page, the report and the progress come out as from the per-line
// pass followed by Pretty HTML on its own. The pages mix tabs in indentation, between attributes,
// in values, PRE text and script blocks, tags over two lines, and META lines that are replaced,
// removed or put in front of the head end afterwards.
TEST(LoadPipeline, PrettyHTMLAlongTheFixingPassGivesTheSameResult)
{
    static const char* const pieces[] = {
        "<P>", "<p>", "</P>", "<TABLE>", "</TABLE>", "<TR>", "<TD>", "</TD>", "<BR>", "<DIV CLASS=\"x\">", "</DIV>",
        "<UL>", "<LI>", "</LI>", "<PRE>", "</PRE>", "<SCRIPT>", "</SCRIPT>", "<!-- c\t-->", "<!--", "-->", "<%",
        "%>", "<A HREF=\"a\tb\">", "</A>", "<META NAME=\"GENERATOR\" CONTENT=\"Other 1\">", "<meta generator=\"x\">",
        "</HEAD>", "<HEAD>", "\t", "\t\t", "  ", "text", "[", "]", "<", "<TD WIDTH=3\t>", "<IMG SRC=x\tALT=y>",
        "<INPUT\tTYPE=text\tVALUE=\"a\tb\">", "<TABLE\t", "BORDER=1>", "</H1>", "<CENTER>", "<LISTING>", "=", "\"",
    };
    uint32_t seed = 12345;
    auto next = [&](uint32_t N) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % N;
    };
    for (int page = 0; page < 300; ++page) {
        TLines in;
        for (uint32_t n = 1 + next(30); n > 0; --n) {
            std::string line;
            for (uint32_t k = next(7); k > 0; --k)
                line += pieces[next(std::size(pieces))];
            in.push_back(line);
        }
        TLoadOptions options = Options(static_cast<int>(next(3)));
        options.TabSize = static_cast<int>(next(4));
        options.UpdateGenerator = next(4) != 0;
        options.UnindentOnSave = false;
        options.Pretty.FixParagraphs = next(2) != 0;
        options.Pretty.BreakTerminators = next(2) != 0;

        std::vector<int> shown;
        TStringList together = List(in);
        const TLoadReport got =
            ProcessLoadedLines(together, "page.html", options, [&](int Percent) { shown.push_back(Percent); });
        std::vector<int> wantShown;
        TStringList apart = List(in);
        TLoadReport want;
        FixTagsInLines(apart, options, [&](int Percent) { wantShown.push_back(Percent); }, &want);
        PrettyFormatLines(apart, options.Pretty, &want.Pretty);

        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_EQ(together.ToVector(), apart.ToVector());
        EXPECT_EQ(shown, wantShown);
        EXPECT_EQ(DescribeLoadChanges("page.html", got), DescribeLoadChanges("page.html", want));
        EXPECT_EQ(got.Pretty.Reindented, want.Pretty.Reindented);
    }
}
