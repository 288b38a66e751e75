// What the tag dialogs build from their fields, the names their mode setters propose, the table
// designer's cells and the picture dialog's paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialogs/TableCells.h"
#include "app/dialogs/TagBuilders.h"
#include "app/dialogs/TagRandom.h"
#include "platform/FileSystem.h"
#include "support/TestSandbox.h"

TEST(TagBuilders, Hyperlink)
{
    struct Case {
        THyperlinkFields Fields;
        const char* Want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {{"Home", "page.html", ""}, "<A HREF=\"page.html\">Home</A>"},
             {{"Home", "page.html", "_blank"}, "<A HREF=\"page.html\" TARGET=\"_blank\">Home</A>"},
             // A blank target is left out; a target is written as typed.
             {{"", "", " \t"}, "<A HREF=\"\"></A>"},
             {{"a || b", "x|y", " _top"}, "<A HREF=\"x|y\" TARGET=\" _top\">a || b</A>"},
             {{}, "<A HREF=\"http://\"></A>"},
         }) {
        EXPECT_EQ(BuildHyperlinkTag(c.Fields), c.Want);
    }
}

TEST(TagBuilders, HyperlinkTypeURL)
{
    struct Case {
        const char* Type;
        const char* Want;
    };
    // The schemes gain "//", except mailto, which is recognised in another case too and comes back
    // as it was spelled. An entry that names no scheme gives an empty string.
    for (const Case& c : std::initializer_list<Case>{
             {"http:", "http://"},
             {"https:", "https://"},
             {"file:", "file://"},
             {"news:", "news://"},
             {"mailto:", "mailto:"},
             {"MailTo:", "MailTo:"},
             {"(other)", ""},
         }) {
        EXPECT_EQ(HyperlinkTypeURL(c.Type), c.Want) << c.Type;
    }
}

TEST(TagBuilders, HorizontalLine)
{
    struct Case {
        THorizLineFields Fields;
        const char* Want;
    };
    // The values are centre, no shade, width in percent, size and colour. A default rule is
    // centred, so the plain "<HR>" needs the first flag switched off. A width or size of 0 writes
    // no attribute, and a colour is written red first: clNavy becomes #000080.
    for (const Case& c : std::initializer_list<Case>{
             {{}, "<CENTER>\r\n<HR>\r\n</CENTER>"},
             {{false, false, 0, 0, std::nullopt}, "<HR>"},
             {{false, true, 50, 3, std::nullopt}, "<HR WIDTH=\"50%\" SIZE=\"3\" NOSHADE>"},
             // The colour's own blank gives two after another attribute.
             {{true, false, 80, 0, clNavy}, "<CENTER>\r\n<HR WIDTH=\"80%\"  COLOR=\"#000080\">\r\n</CENTER>"},
             {{false, false, 0, 0, clAqua}, "<HR  COLOR=\"#00FFFF\">"},
             // Negative values are not above 0.
             {{false, false, -5, -1, std::nullopt}, "<HR>"},
         }) {
        EXPECT_EQ(BuildHorizLineTag(c.Fields), c.Want);
    }
}

TEST(TagBuilders, Picture)
{
    // The numbers all differ, so two attributes that swapped their values would show in the
    // expected text.
    TPictureFields full;
    full.Source = "img/a.gif";
    full.Alternate = "A cat";
    full.Name = "cat";
    full.Alignment = "Left";
    full.Border = 2;
    full.Height = 50;
    full.Width = 100;
    full.HSpace = 4;
    full.VSpace = 6;
    full.MouseOver = "over()";
    full.MouseOut = "out()";
    TPictureFields sourceOnly;
    sourceOnly.Source = "a.gif";
    // A copy of the source-only picture with blank texts and a negative spacing added. It must
    // build the same tag, which shows that those values count as not set.
    TPictureFields blanks = sourceOnly;
    blanks.Alternate = "  ";
    blanks.Name = "\t";
    blanks.MouseOver = " ";
    blanks.HSpace = -3;
    struct Case {
        TPictureFields Fields;
        const char* Want;
    };
    // BORDER is written even at 0, unlike the sizes and spacings, which drop out. The two blanks
    // before each mouse handler belong to the expected text.
    for (const Case& c : std::initializer_list<Case>{
             {sourceOnly, "<IMG SRC=\"a.gif\" BORDER=\"0\">"},
             {blanks, "<IMG SRC=\"a.gif\" BORDER=\"0\">"},
             {TPictureFields{}, "<IMG SRC=\"\" BORDER=\"0\">"},
             {full,
              "<IMG SRC=\"img/a.gif\" ALT=\"A cat\" NAME=\"cat\" ALIGN=\"Left\" BORDER=\"2\" HEIGHT=\"50\" WIDTH=\"100\" "
              "HSPACE=\"4\" VSPACE=\"6\"  onMouseOver=\"over()\"  onMouseOut=\"out()\">"},
         }) {
        EXPECT_EQ(BuildPictureTag(c.Fields), c.Want);
    }
}

TEST(TagBuilders, SoundFrameActiveXAndApplet)
{
    // The first flag is hidden, the second autostart. HIDDEN appears just when it is set, but
    // AUTOSTART is written either way, as TRUE or FALSE.
    EXPECT_EQ(BuildSoundTag({"beep.wav", false, true}), "<EMBED SRC=\"beep.wav\"  AUTOSTART=TRUE>");
    EXPECT_EQ(BuildSoundTag({"beep.wav", true, true}), "<EMBED SRC=\"beep.wav\" HIDDEN=TRUE  AUTOSTART=TRUE>");
    EXPECT_EQ(BuildSoundTag({"", true, false}), "<EMBED SRC=\"\" HIDDEN=TRUE  AUTOSTART=FALSE>");

    EXPECT_EQ(BuildIFrameTag({}), "<IFRAME SRC=\"\"></IFRAME>");
    // Height comes before width in the fields as well as in the tag, so 300 is the HEIGHT. Neither
    // number is quoted here.
    EXPECT_EQ(BuildIFrameTag({"side", "menu.html", 300, 120}),
              "<IFRAME NAME=\"side\" HEIGHT=300 WIDTH=120 SRC=\"menu.html\"></IFRAME>");
    // A blank name and a zero height are left out one by one; the width of 10 stays.
    EXPECT_EQ(BuildIFrameTag({" ", "m.html", 0, 10}), "<IFRAME WIDTH=10 SRC=\"m.html\"></IFRAME>");

    // The fixed ending that both OBJECT tags below share, compared character for character.
    const std::string params = "\r\n<!--If there are any PARAM's there should be here-->\r\n</OBJECT>";
    // Unlike the frame's, these sizes are written even when they are 0.
    EXPECT_EQ(BuildActiveXTag({}), "<OBJECT CLASSID=\"\" CODEBASE=\"http://\" WIDTH=0 HEIGHT=0>" + params);
    // A name of blanks is still a name here.
    EXPECT_EQ(BuildActiveXTag({" ", "clsid:1", 10, 20, "x.cab"}),
              "<OBJECT CLASSID=\"clsid:1\" NAME=\" \" CODEBASE=\"x.cab\" WIDTH=10 HEIGHT=20>" + params);

    // Applet sizes of 0 are written too. In the parameter rows of the next check the name decides:
    // {"a", ""} is kept with an empty VALUE, while {"", "x"} is dropped.
    EXPECT_EQ(BuildAppletTag({}), "<APPLET CODE=\"\" CODEBASE=\"http://\" WIDTH=0 HEIGHT=0>\r\n</APPLET>");
    // Rows with a blank name are skipped.
    EXPECT_EQ(BuildAppletTag({"Clock.class", 200, 100, "classes/", {{"", "x"}, {"speed", "2"}, {" ", "y"}, {"a", ""}}}),
              "<APPLET CODE=\"Clock.class\" CODEBASE=\"classes/\" WIDTH=200 HEIGHT=100>\r\n"
              "<PARAM NAME=\"speed\" VALUE=\"2\">\r\n"
              "<PARAM NAME=\"a\" VALUE=\"\">\r\n"
              "</APPLET>");
}

TEST(TagBuilders, FormButtonsAndFields)
{
    EXPECT_EQ(BuildFormTag({}), "<FORM METHOD=\"\" ACTION=\"\">\r\n\r\n</FORM>");
    // The action is the first field although METHOD comes first in the tag.
    EXPECT_EQ(BuildFormTag({"/cgi-bin/send", "post"}), "<FORM METHOD=\"post\" ACTION=\"/cgi-bin/send\">\r\n\r\n</FORM>");

    struct ButtonCase {
        TButtonFields Fields;
        const char* Want;
    };
    // An empty name or value leaves its attribute out, but a name of one blank is kept, unlike a
    // picture's. A size of 0 is not written.
    for (const ButtonCase& c : std::initializer_list<ButtonCase>{
             {{TButtonMode::bmSubmit, "Submit3", "Submit", 0}, "<INPUT TYPE=\"submit\" NAME=\"Submit3\" VALUE=\"Submit\">"},
             {{TButtonMode::bmButton, "", "", 0}, "<INPUT TYPE=\"button\">"},
             {{TButtonMode::bmReset, " ", "", 12}, "<INPUT TYPE=\"reset\" NAME=\" \" SIZE=\"12\">"},
         }) {
        EXPECT_EQ(BuildButtonTag(c.Fields), c.Want);
    }

    EXPECT_EQ(BuildEditBoxTag({}), "<INPUT TYPE=\"text\">");
    // The first field turns the text box into a password box.
    EXPECT_EQ(BuildEditBoxTag({true, "pw", "secret", 8}), "<INPUT TYPE=\"password\" NAME=\"pw\" VALUE=\"secret\" SIZE=\"8\">");

    EXPECT_EQ(BuildTextAreaTag({}), "<TEXTAREA ROWS=\"2\" COLS=\"10\">\r\n</TEXTAREA>");
    // Each line of the content ends in a line break, so the empty second one leaves an empty line.
    // "<*#*>" and "|" stay as typed.
    EXPECT_EQ(BuildTextAreaTag({"notes", 5, 40, {"first", "", "<*#*> |"}}),
              "<TEXTAREA NAME=\"notes\" ROWS=\"5\" COLS=\"40\">\r\nfirst\r\n\r\n<*#*> |\r\n</TEXTAREA>");

    // The first flag chooses checkbox or radio, the last one adds CHECKED. NAME and CHECKED each
    // bring two blanks of their own, so the spacing holds when either is missing.
    EXPECT_EQ(BuildCheckRadioTag({true, "", true}), "<INPUT TYPE=\"CHECKBOX\"  CHECKED>");
    EXPECT_EQ(BuildCheckRadioTag({true, "Checkbox0", false}), "<INPUT TYPE=\"CHECKBOX\"  NAME=\"Checkbox0\">");
    EXPECT_EQ(BuildCheckRadioTag({false, "Radio3", true}), "<INPUT TYPE=\"RADIO\"  NAME=\"Radio3\"  CHECKED>");
}

TEST(TagBuilders, TablesAndLists)
{
    // The default table is centred and has one empty cell. Two blanks follow the text of a cell,
    // so an empty one holds just those.
    EXPECT_EQ(BuildTableTag({}),
              "<CENTER>\r\n<TABLE WIDTH=\"0%\" BORDER=\"0\">\r\n<TR>\r\n  <TD>  </TD>\r\n</TR>\r\n</TABLE>\r\n</CENTER>");
    // With two rows an empty line stands before </TABLE>; the tables of one row have none.
    EXPECT_EQ(BuildTableTag({"Prices", 80, 1, false, {{"a", "b"}, {"c", ""}}}),
              "<TABLE WIDTH=\"80%\" BORDER=\"1\">\r\n<CAPTION>Prices</CAPTION>\r\n"
              "<TR>\r\n  <TD>a  </TD>\r\n  <TD>b  </TD>\r\n</TR>\r\n"
              "<TR>\r\n  <TD>c  </TD>\r\n  <TD>  </TD>\r\n</TR>\r\n\r\n</TABLE>");
    // A blank caption is left out.
    EXPECT_EQ(BuildTableTag({" ", 0, 0, true, {{"x"}}}),
              "<CENTER>\r\n<TABLE WIDTH=\"0%\" BORDER=\"0\">\r\n<TR>\r\n  <TD>x  </TD>\r\n</TR>\r\n</TABLE>\r\n</CENTER>");

    EXPECT_EQ(BuildListTag({}), "<OL TYPE=\"1\">\r\n</OL>\r\n");
    // An empty marker type leaves TYPE out, while an empty item still gets its LI pair.
    EXPECT_EQ(BuildListTag({false, "", {"one", ""}}), "<UL>\r\n<LI>\r\none\r\n</LI>\r\n<LI>\r\n\r\n</LI>\r\n</UL>\r\n");
    EXPECT_EQ(BuildListTag({true, "i", {"x"}}), "<OL TYPE=\"i\">\r\n<LI>\r\nx\r\n</LI>\r\n</OL>\r\n");
    EXPECT_EQ(ListMarkerTypes(true), (std::vector<std::string>{"1", "a", "A", "i", "I"}));
    EXPECT_EQ(ListMarkerTypes(false), (std::vector<std::string>{"disc", "square", "circle"}));
}

// The names the mode setters propose come from one sequence that starts at 0 with every run.
TEST(TagBuilders, TheRandomSequenceOfTheModeSetters)
{
    TRandomSequence sequence;
    std::vector<int> draws;
    for (int i = 0; i < 5; ++i)
        draws.push_back(sequence.Next(100));
    // Exact values pin both the start and the formula of the sequence; a change to either would
    // change the proposed names.
    EXPECT_EQ(draws, (std::vector<int>{0, 3, 86, 20, 27}));
    // These draws continue the same sequence. The assertions end the test at the first value
    // outside 0 to 99 instead of reporting each one.
    for (int i = 0; i < 1000; ++i) {
        const int draw = sequence.Next(100);
        ASSERT_GE(draw, 0);
        ASSERT_LT(draw, 100);
    }
}

// Cells keep their text while the grid is smaller than they are; rows and columns stop shrinking
// at two.
TEST(TagBuilders, TableCellsComeBackWhenTheGridGrowsBack)
{
    TTableCells cells;
    // A new grid is a single empty cell, already below the limit of two, so neither deletion does
    // anything and both return false.
    EXPECT_EQ(cells.Rows(), (std::vector<std::vector<std::string>>{{""}}));
    EXPECT_FALSE(cells.DelRow());
    EXPECT_FALSE(cells.DelCol());
    // Two rounds take the grid from 1 by 1 to 3 by 3, which makes index 2 the last row and column.
    for (int i = 0; i < 2; ++i) {
        cells.AddRow();
        cells.AddCol();
    }
    cells.SetCell(2, 2, "corner");
    cells.SetCell(0, 0, "first");
    // Going from three to two succeeds and hides the corner cell. The second pair of deletions is
    // refused at two and must leave the grid as it is.
    EXPECT_TRUE(cells.DelRow());
    EXPECT_TRUE(cells.DelCol());
    EXPECT_FALSE(cells.DelRow());
    EXPECT_FALSE(cells.DelCol());
    EXPECT_EQ(cells.Rows(), (std::vector<std::vector<std::string>>{{"first", ""}, {"", ""}}));
    // Back at 3 by 3, the corner shows its old text again, because shrinking only hid it.
    cells.AddRow();
    cells.AddCol();
    EXPECT_EQ(cells.Rows()[2][2], "corner");
}

// A chosen picture relative to the page's folder, or its full path.
TEST(TagBuilders, PictureSourcePath)
{
    // The page lies in site/pages, so a.gif needs no folder, b.gif needs "img/", and c.jpg needs
    // one step up, "../img/c.jpg".
    const std::string page = TestSandbox::WriteFile("site/pages/index.html", "");
    const std::string beside = TestSandbox::WriteFile("site/pages/a.gif", "");
    const std::string below = TestSandbox::WriteFile("site/pages/img/b.gif", "");
    const std::string above = TestSandbox::WriteFile("site/img/c.jpg", "");
    struct Case {
        // The expected path is a std::string because some cases expect the full path that
        // WriteFile returned, known only at run time.
        std::string Document;
        std::string File;
        bool Relative;
        std::string Want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {page, beside, true, "a.gif"},
             {page, below, true, "img/b.gif"},
             {page, above, true, "../img/c.jpg"},
             {page, above, false, above},
             // An untitled page has no folder to be relative to.
             {"", above, true, above},
             // Another file system.
             {page, "/proc/version", true, "/proc/version"},
         }) {
        EXPECT_EQ(PictureSourcePath(c.Document, c.File, c.Relative), c.Want) << c.File;
    }
}
