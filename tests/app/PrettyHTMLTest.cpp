#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/PrettyHTML.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"
#include "platform/TextFormat.h"
#include "support/TestSandbox.h"

namespace {

using TLines = std::vector<std::string>;

TLines Pretty(const TLines& In, const TPrettyHtmlOptions& Options = {})
{
    TStringList lines;
    for (const std::string& s : In)
        lines.Add(s);
    PrettyFormatLines(lines, Options);
    return lines.ToVector();
}

// Lines in, the lines Pretty HTML makes of them.
struct TCase {
    const char* Name;
    TLines In;
    TLines Want;
};

TLines Unindent(const TLines& In)
{
    TStringList lines;
    for (const std::string& s : In)
        lines.Add(s);
    UnindentHTMLLines(lines);
    return lines.ToVector();
}

}  // namespace

// Indentation follows the block tags; a line that closes a level stands one level out; the line
// is broken after block-ending tags written in capitals, and only after those.
TEST(PrettyHTML, IndentsAndBreaksByTheBlockTags)
{
    for (const TCase& c : std::initializer_list<TCase>{
             {"table",
              {"<TABLE>", "   <TR>", "<TD>x</TD>", "</TR>", "      </TABLE>"},
              {"<TABLE>", "  <TR>", "    <TD>", "x</TD>", "  </TR>", "</TABLE>"}},
             {"cells on one line: the last break leaves an empty line",
              {"<TD>x</TD><TD>y</TD>"},
              {"<TD>", "x</TD>", "<TD>", "y</TD>", ""}},
             {"lower case: indentation but no breaks",
              {"<table>", "<tr>", "<td>x</td><td>y</td>", "</tr>", "</table>"},
              {"<table>", "  <tr>", "    <td>x</td><td>y</td>", "  </tr>", "</table>"}},
             {"a paragraph opened while one is open is closed first, and stands at its level",
              {"<P>", "<P>"},
              {"<P>", "</P>", "", "<P>"}},
             {"a bracket line is re-indented but its tags are not counted",
              {"<DIV>", "var a = x[1]; <DIV>", "</DIV>"},
              {"<DIV>", "  var a = x[1]; <DIV>", "</DIV>"}},
             {"whole tag names: LINK is not LI, HEADER not HEAD, FORMAT not FORM",
              {"<DIV>", "<LINK REL=x>", "<HEADER>", "<FORMAT>", "<DIVIDER>", "x", "</DIV>"},
              {"<DIV>", "  <LINK REL=x>", "  <HEADER>", "  <FORMAT>", "  <DIVIDER>", "  x", "</DIV>"}},
             {"a tag inside a value is no tag", {"<A TITLE=\"<TD>\">x</TD><P>"}, {"<A TITLE=\"<TD>\">x</TD>", "<P>"}},
             {"more closing than opening tags: the depth stops at 0 and counts on from there",
              {"</DIV>", "</DIV>", "  <DIV>", "<DIV>", "z"},
              {"</DIV>", "</DIV>", "<DIV>", "  <DIV>", "    z"}},
             {"a tag counts once per line", {"<UL><LI>a</LI><LI>b", "c"}, {"<UL><LI>a</LI>", "<LI>b", "  c"}},
         }) {
        EXPECT_EQ(Pretty(c.In), c.Want) << c.Name;
    }
}

// Paragraphs, list items, options, table rows and cells whose end tags the page leaves out: each
// is closed where a browser closes it (by the next one at its level, by the end of its list,
// select, table or other container, by the end of the body), which takes its level back. Nothing
// is put into the page for them, and the line that closes one stands at the level left.
TEST(PrettyHTML, ElementsLeftOpenGiveTheirLevelBack)
{
    for (const TCase& c : std::initializer_list<TCase>{
             {"list items", {"<ul>", "<li>a", "<li>b", "x", "</ul>", "y"},
              {"<ul>", "  <li>a", "  <li>b", "    x", "</ul>", "y"}},
             {"a list inside an item does not close the item",
              {"<ul>", "<li>a", "<ol>", "<li>b", "<li>c", "</ol>", "<li>d", "</ul>", "z"},
              {"<ul>", "  <li>a", "    <ol>", "      <li>b", "      <li>c", "    </ol>", "  <li>d", "</ul>", "z"}},
             {"options", {"<select>", "<option>a", "<option>b", "</select>", "z"},
              {"<select>", "  <option>a", "  <option>b", "</select>", "z"}},
             {"rows and cells",
              {"<table>", "<tr>", "<td>a", "<td>b", "<tr><td>c<td>d", "<tr>", "<td>e", "</table>", "z"},
              {"<table>", "  <tr>", "    <td>a", "    <td>b", "  <tr><td>c<td>d", "  <tr>", "    <td>e", "</table>",
               "z"}},
             {"a table inside a cell does not close the cell",
              {"<table>", "<tr><td>", "<table>", "<tr><td>a", "</table>", "b", "</td></tr>", "</table>", "z"},
              {"<table>", "  <tr><td>", "      <table>", "        <tr><td>a", "      </table>", "      b",
               "    </td></tr>", "</table>", "z"}},
             {"paragraphs in items, cells and divisions",
              {"<ul>", "<li><p>a", "<li><p>b", "</ul>", "<div>", "<p>c", "</div>", "<table><tr><td><p>d", "</td>",
               "</tr></table>", "z"},
              {"<ul>", "  <li><p>a", "  <li><p>b", "</ul>", "<div>", "  <p>c", "</div>", "<table><tr><td><p>d",
               "    </td>", "  </tr></table>", "z"}},
             {"a paragraph ends where a list, heading or table starts; its end tag then counts for nothing",
              {"<div>", "<p>a", "<ul>", "<li>b", "</ul>", "<h2>T</h2>", "<p>d", "<table><tr><td>e</td></tr></table>",
               "</p>", "z", "</div>"},
              {"<div>", "  <p>a", "  <ul>", "    <li>b", "  </ul>", "  <h2>T</h2>", "  <p>d",
               "  <table><tr><td>e</td></tr></table>", "  </p>", "  z", "</div>"}},
             {"the end of the body closes what is left open",
              {"<body>", "<ul><li>b", "</ul>", "<p>c", "</body>", "</html>"},
              {"<body>", "<ul><li>b", "</ul>", "<p>c", "</body>", "</html>"}},
             {"closed by the page itself: as before",
              {"<ul>", "<li>a</li>", "<li>", "b", "</li>", "</ul>", "<p>c</p>", "<p>", "d", "</p>", "z"},
              {"<ul>", "  <li>a</li>", "  <li>", "    b", "  </li>", "</ul>", "<p>c</p>", "<p>", "  d", "</p>",
               "z"}},
             {"an end tag in front of the next start on one line",
              {"<table><tr>", "<td>a", "</td><td>b", "</td>", "</tr></table>", "z"},
              {"<table><tr>", "    <td>a", "      </td><td>b", "    </td>", "  </tr></table>", "z"}},
         }) {
        EXPECT_EQ(Pretty(c.In), c.Want) << c.Name;
    }
}

// However the page nests or fails to close its tags, the depth stays between 0 and a bound: a
// page of unclosed divisions, or of closing tags only, does not make its lines grow.
TEST(PrettyHTML, DepthIsBounded)
{
    TLines page;
    for (int i = 0; i < 1000; ++i) {
        page.push_back("<div>");
        page.push_back("<p>x");
    }
    size_t widest = 0;
    for (const std::string& line : Pretty(page))
        if (!line.empty())
            widest = std::max(widest, line.find_first_not_of(' '));
    EXPECT_LE(widest, 64u * 2);
    EXPECT_GT(widest, 32u);

    TLines closing(500, "</div>");
    closing.push_back("<div>");
    closing.push_back("x");
    EXPECT_EQ(Pretty(closing).back(), "  x");
}

// The closing tag goes in front of a paragraph only where the line begins with the paragraph
// tag (a paragraph tag further on in a line of running text would cut its sentence in two), and
// only while the paragraph before is still open (a list or a table closed it already: the tag
// would make an empty paragraph).
TEST(PrettyHTML, ParagraphClosedOnlyInFrontOfALineThatBeginsWithIt)
{
    const TLines sentence = {"</ul><p>Experimental features leave the experimental status typically either by",
                             "graduating to stable, or are removed.</p></div><p></p>"};
    EXPECT_EQ(Pretty(sentence), sentence);
    EXPECT_EQ(Pretty({"<P>a", "text <P>b", "<P>c", "   <P>d"}),
              (TLines{"<P>a", "  text <P>b", "<P>c", "</P>", "", "<P>d"}));
    // An empty paragraph written as an XML element is no paragraph left open.
    EXPECT_EQ(Pretty({"<P>a</P>", "<P/>", "<P>b</P>", "<DIV/>", "x"}), (TLines{"<P>a</P>", "<P/>", "<P>b</P>", "<DIV/>", "x"}));
    EXPECT_EQ(Pretty({"<P>a", "<UL>", "<LI>b", "</UL>", "<P>c", "<TABLE>", "</TABLE>", "<P>d", "<P>e"}),
              (TLines{"<P>a", "<UL>", "  <LI>b", "</UL>", "<P>c", "<TABLE>", "</TABLE>", "<P>d", "</P>", "", "<P>e"}));
}

// A block tag is known by its whole name in any case, whether it ends the line or more text
// follows it; names that only look like one (another length, a letter outside ASCII, a NUL) are
// not.
TEST(PrettyHTML, BlockTagNamesInAnyCaseAnywhereOnTheLine)
{
    const auto mixedCase = [](std::string Name) {
        for (size_t k = 0; k < Name.size(); k += 2)
            Name[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(Name[k])));
        return Name;
    };
    struct Case {
        std::string Name;
        bool Block;
    };
    std::vector<Case> cases;
    for (const char* name : {"TABLE", "TR", "TD", "P", "SELECT", "OPTION", "FORM", "HEAD", "FRAMESET", "UL", "LI",
                             "OL", "DIV", "CENTER"})
        cases.push_back({mixedCase(name), true});
    for (const std::string& name : std::vector<std::string>{"TH", "PRE", "TBODY", "FRAMESETS", "TABL", "T\xC1" "BLE",
                                                            "T\xE1" "BLE", std::string("P\0", 2), std::string("TD\0", 3),
                                                            "TD1", "DIV-"})
        cases.push_back({mixedCase(name), false});
    for (const Case& c : cases)
        for (const std::string tail : {"", " ALIGN=x and more text after it"}) {
            const TLines got = Pretty({"<" + c.Name + tail + ">", "x"});
            ASSERT_EQ(got.size(), 2u) << c.Name << tail;
            EXPECT_EQ(got[1], c.Block ? "  x" : "x") << c.Name << tail;
        }
}

// A line that begins or ends inside a script, style, server, comment, PRE or TEXTAREA block, or
// inside a quoted value, keeps its text; tags inside such content count for nothing and are not
// broken after, also on a line that opens and closes the block.
TEST(PrettyHTML, BlocksKeepTheirText)
{
    for (const TCase& c : std::initializer_list<TCase>{
             {"script and server blocks",
              {"<HEAD>", "    <SCRIPT>", "   if (a) {", "document.write('<BR>x<TD>');}", "</SCRIPT>", "<SERVER>",
               "\tx", "   </SERVER>", "<TITLE>T</TITLE>", "</HEAD>"},
              {"<HEAD>", "    <SCRIPT>", "   if (a) {", "document.write('<BR>x<TD>');}", "</SCRIPT>", "<SERVER>",
               "\tx", "   </SERVER>", "  <TITLE>T</TITLE>", "</HEAD>"}},
             {"a script on one line",
              {"<TABLE>", "<TD><SCRIPT>document.write(\"</TD><TD>\")</SCRIPT></TD>", "</TABLE>"},
              {"<TABLE>", "  <TD>", "<SCRIPT>document.write(\"</TD><TD>\")</SCRIPT></TD>", "</TABLE>"}},
             {"PRE text",
              {"<DIV>", "<PRE>", "   code <B>x</B>", "  more </PRE>", "<P>x</P>", "</DIV>"},
              {"<DIV>", "<PRE>", "   code <B>x</B>", "  more </PRE>", "  <P>x</P>", "</DIV>"}},
             {"a value without quotes keeps a control character it ends in",
              {"<DIV>", "<IMG SRC=a.gif\x01", ">", std::string("<IMG ALT=b\0", 11), ">", "</DIV>"},
              {"<DIV>", "  <IMG SRC=a.gif\x01", "  >", std::string("  <IMG ALT=b\0", 13), "  >", "</DIV>"}},
             {"control characters at the ends of a line are text, or part of a name",
              {"<DIV>", "\x01a\x01", "<STYLE\x01", ">x</DIV>", "</DIV>"},
              {"<DIV>", "  \x01a\x01", "  <STYLE\x01", ">x</DIV>", "</DIV>"}},
             {"a paragraph is closed in front of a line only where the line begins in text",
              {"<P>", "<IMG", "SRC=x><P>"},
              {"<P>", "  <IMG", "  SRC=x><P>"}},
             {"text areas, comments and values",
              {"<FORM>", "<TEXTAREA>", "  a", "</TEXTAREA>", "<!-- <TABLE>", "   -->", "<IMG ALT=\"a", "   b\">",
               "</FORM>"},
              {"<FORM>", "<TEXTAREA>", "  a", "</TEXTAREA>", "<!-- <TABLE>", "   -->", "<IMG ALT=\"a", "   b\">",
               "</FORM>"}},
         }) {
        EXPECT_EQ(Pretty(c.In), c.Want) << c.Name;
    }
}

TEST(PrettyHTML, Options)
{
    TPrettyHtmlOptions wide;
    wide.IndentSize = 4;
    EXPECT_EQ(Pretty({"<UL>", "<LI>x</LI>", "</UL>"}, wide), (TLines{"<UL>", "    <LI>x</LI>", "</UL>"}));

    TPrettyHtmlOptions noParagraphs;
    noParagraphs.FixParagraphs = false;
    EXPECT_EQ(Pretty({"<P>", "<P>", "x"}, noParagraphs), (TLines{"<P>", "<P>", "  x"}));

    // The closing tag put in front of a paragraph still starts a line of its own.
    TPrettyHtmlOptions noBreaks;
    noBreaks.BreakTerminators = false;
    EXPECT_EQ(Pretty({"<TD>x</TD><TD>y</TD>", "<P>", "<P>"}, noBreaks),
              (TLines{"<TD>x</TD><TD>y</TD>", "<P>", "</P>", "<P>"}));
}

// Breaks are made only where the page has a block-ending tag: text that looks like the
// reformatter's own line-break or marker strings stays as it is, whether or not other lines are
// broken.
TEST(PrettyHTML, PageTextLikeInternalMarkersIsKept)
{
    EXPECT_EQ(Pretty({"<DIV>**NEWLINE!**x", "a *&* b"}), (TLines{"<DIV>**NEWLINE!**x", "  a *&* b"}));
    EXPECT_EQ(Pretty({"**NEWLINE!**", "<TD>x</TD><BR>", "*&*<TR>*&*"}),
              (TLines{"**NEWLINE!**", "<TD>", "x</TD>", "<BR>", "*&*<TR>", "*&*"}));
}

// When lines were broken the list is refilled, and a blank first line goes; without breaks it
// stays. The result says whether the text changed.
TEST(PrettyHTML, RefillDropsABlankFirstLine)
{
    EXPECT_EQ(Pretty({"  ", "<TD>x</TD><BR>"}), (TLines{"<TD>", "x</TD>", "<BR>"}));
    EXPECT_EQ(Pretty({"  ", "<DIV>"}), (TLines{"", "<DIV>"}));

    TStringList lines;
    lines.Add("<DIV>");
    lines.Add("  x");
    lines.Add("</DIV>");
    EXPECT_FALSE(PrettyFormatLines(lines, {}));
    lines.Put(1, "x");
    EXPECT_TRUE(PrettyFormatLines(lines, {}));
    EXPECT_EQ(lines.ToVector(), (TLines{"<DIV>", "  x", "</DIV>"}));
}

// Lines of markup lose their leading blanks and tabs; the lines from the one that opens a block
// through the one that closes it keep them (script, style, server, comment, PRE, TEXTAREA, a
// quoted value going on over lines).
TEST(PrettyHTML, UnindentKeepsBlockIndentation)
{
    EXPECT_EQ(Unindent({"  <HTML>", "\t <script language=x>", "    var a;", "\t  </script>", "   ", "  <P>x",
                        "  <SERVER>", "    y", "  </SERVER>", "  </HTML>"}),
              (TLines{"<HTML>", "\t <script language=x>", "    var a;", "\t  </script>", "", "<P>x", "  <SERVER>",
                      "    y", "  </SERVER>", "</HTML>"}));
    EXPECT_EQ(Unindent({"  <pre>a", "   b", "  </pre>", "  <p>", "  <textarea>", "  x", "  </textarea>",
                        "  <!--", "   c -->", "  <img alt='a", "    b'>", "  <?php", "    echo 1; ?>", "  <p>"}),
              (TLines{"  <pre>a", "   b", "  </pre>", "<p>", "  <textarea>", "  x", "  </textarea>", "  <!--",
                      "   c -->", "  <img alt='a", "    b'>", "  <?php", "    echo 1; ?>", "<p>"}));
}

TEST(PrettyHTML, UnindentHTMLFileRewritesTheFileUnlessSwitchedOff)
{
    const std::string page = TestSandbox::WriteFile("page.html", "  <P>\r\n    x\r\n");
    UnindentHTMLFile(page);
    EXPECT_EQ(ReadFileBytes(page), "<P>\r\nx\r\n");

    TestSandbox::WriteFile("app/orvane.ini", "[Options]\r\nUnindentOnSave=0\r\n");
    const std::string kept = TestSandbox::WriteFile("kept.html", "  <P>\r\n");
    UnindentHTMLFile(kept);
    EXPECT_EQ(ReadFileBytes(kept), "  <P>\r\n");
    EXPECT_FALSE(UnindentOnSaveEnabled());

    TestSandbox::WriteFile("app/orvane.ini", "");
    EXPECT_THROW(UnindentHTMLFile(TestSandbox::Folder() + "missing.html"), Exception);
}

// Opening a page compares what a save would write with the file's bytes, without building the
// text: the comparison must agree with building it, for every line end, with and without the
// unindent, and for bytes that differ anywhere, are longer or are shorter.
TEST(PrettyHTML, SavesAsAgreesWithTheSavedText)
{
    // The file is read a piece at a time: a page of some megabytes, alike and changed at its end.
    {
        TStringList big;
        for (int i = 0; i < 60'000; ++i)
            big.Add("  <p>line " + std::to_string(i) + " of a page that runs over several pieces");
        const TTextFormat crlf{"\r\n", true, 0};
        std::string saved = DocumentSaveText(big, crlf, true);
        EXPECT_TRUE(FileSavesAs(big, crlf, true, TestSandbox::WriteFile("big.html", saved)));
        saved[saved.size() - 3] ^= 1;
        EXPECT_FALSE(FileSavesAs(big, crlf, true, TestSandbox::WriteFile("big.html", saved)));
        EXPECT_FALSE(FileSavesAs(big, crlf, true, TestSandbox::Folder() + "missing.html"));
    }
    const std::vector<TLines> pages = {{}, {""}, {"", ""}, {"  <P>", "  x", "<pre>", "  y", "</pre>"}, {"a", "b"}};
    for (const TLines& page : pages) {
        TStringList lines;
        for (const std::string& s : page)
            lines.Add(s);
        for (const char* lineBreak : {"\n", "\r\n", "\r"})
            for (const bool finalBreak : {true, false})
                for (const bool unindent : {true, false}) {
                    const TTextFormat format{lineBreak, finalBreak, 0};
                    const std::string saved = DocumentSaveText(lines, format, unindent);
                    std::vector<std::string> others = {saved + "x", saved + lineBreak, "x" + saved};
                    if (!saved.empty()) {
                        others.push_back(saved.substr(1));
                        others.push_back(saved.substr(0, saved.size() - 1));
                        std::string changed = saved;
                        changed[changed.size() / 2] ^= 1;
                        others.push_back(changed);
                    }
                    const std::string what = testing::PrintToString(page) + " " + testing::PrintToString(lineBreak) +
                                             (finalBreak ? " final" : "") + (unindent ? " unindent" : "");
                    EXPECT_TRUE(SavesAs(lines, format, unindent, saved)) << what;
                    EXPECT_TRUE(FileSavesAs(lines, format, unindent, TestSandbox::WriteFile("saved.html", saved)))
                        << what;
                    for (const std::string& other : others) {
                        EXPECT_FALSE(SavesAs(lines, format, unindent, other)) << what << " " << other;
                        EXPECT_FALSE(FileSavesAs(lines, format, unindent, TestSandbox::WriteFile("other.html", other)))
                            << what << " " << other;
                    }
                }
    }
}
