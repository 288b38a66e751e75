#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/UserPalette.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "support/TestSandbox.h"

namespace {

using TPages = std::vector<std::string>;
using TButtons = std::vector<TPaletteButton>;

std::string WritePalette(const std::string& Text)
{
    const std::string path = TestSandbox::WriteFile("app/orvane.vcl", Text);
    EXPECT_EQ(path, PaletteFileName());
    return path;
}

}  // namespace

inline void PrintTo(const TPaletteButton& B, std::ostream* Out)
{
    *Out << "{" << B.Button << " | " << B.Code << " | " << B.Icon << "}";
}

// Pages are the sections in file order; a page's buttons end at the first Icon key that is missing
// or "*", whatever follows; a missing Button or Code reads as "*"; keys and sections are matched
// without regard to case.
TEST(UserPalette, PalettesFilesGivePagesAndButtons)
{
    struct Case {
        const char* File;
        TPages Pages;
        const char* Page;
        TButtons Buttons;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", {}, "Links", {}},
             {"[Links]\r\nIcon1=a.ico,0\r\nCode1=<a href=\"|\"></a>\r\nButton1=Link\r\nIcon3=c.ico\r\n",
              {"Links"},
              "Links",
              {{"Link", "<a href=\"|\"></a>", "a.ico,0"}}},
             {"[Links]\r\nIcon1=*\r\nCode1=x\r\nIcon2=b.ico\r\n", {"Links"}, "Links", {}},
             {"[Links]\r\nButton1=Only a hint\r\n", {"Links"}, "Links", {}},
             {"[Links]\r\nIcon1=a.ico\r\nIcon2=b.ico,2\r\nButton2=Two\r\n",
              {"Links"},
              "Links",
              {{"*", "*", "a.ico"}, {"Two", "*", "b.ico,2"}}},
             {"[Tags]\r\nICON1=t.ico\r\ncode1=<hr>#13#10\r\n[My tags]\r\nIcon1=m.ico\r\n",
              {"Tags", "My tags"},
              "tags",
              {{"*", "<hr>#13#10", "t.ico"}}},
             // The first of two equal keys is the one read, as a look-up finds it.
             {"[P]\r\nIcon1=first\r\nicon1=second\r\n", {"P"}, "P", {{"*", "*", "first"}}},
             // Values keep everything after the first "=", "=" included.
             {"[P]\r\nIcon1=x.ico\r\nCode1=<a b=c>\r\n", {"P"}, "P", {{"*", "<a b=c>", "x.ico"}}},
             // An empty name is a section of its own; a name that comes again (case ignored)
             // could never be read, and is listed once.
             {"[]\r\nIcon1=e\r\n[Links]\r\nIcon1=a\r\n[LINKS]\r\nIcon1=b\r\n", {"", "Links"}, "Links",
              {{"*", "*", "a"}}},
             // "]" ends a section name.
             {"[Tags [old]]\r\nIcon1=x\r\n", {"Tags [old"}, "Tags [old", {{"*", "*", "x"}}},
         }) {
        WritePalette(c.File);
        const ProfileFile file(PaletteFileName());
        EXPECT_EQ(ReadPalettePages(file), c.Pages) << c.File;
        EXPECT_EQ(ReadPaletteButtons(file, c.Page), c.Buttons) << c.File;
    }
}

// A saved page is erased and written anew at the end of the file, Button, Code and Icon for each
// button in turn; everything else in the file stays byte for byte.
TEST(UserPalette, WritingAPageMovesItToTheEnd)
{
    WritePalette("; my palette\r\n[First]\r\nIcon1=a.ico\r\nButton1=A\r\n\r\n[Second]\r\nIcon1=b.ico\r\n");
    {
        ProfileFile file(PaletteFileName());
        WritePalettePage(file, "First",
                         {{"Rule", "<hr>#13#10", "/icons/r.ico,2"}, {"Bold", "<b>|</b>", "*"}});
        file.UpdateFile();
    }
    EXPECT_EQ(ReadFileBytes(PaletteFileName()),
              "; my palette\r\n[Second]\r\nIcon1=b.ico\r\n"
              "[First]\r\nButton1=Rule\r\nCode1=<hr>#13#10\r\nIcon1=/icons/r.ico,2\r\n"
              "Button2=Bold\r\nCode2=<b>|</b>\r\nIcon2=*\r\n");

    // A page without buttons leaves no section behind.
    {
        ProfileFile file(PaletteFileName());
        WritePalettePage(file, "second", {});
        file.UpdateFile();
    }
    EXPECT_EQ(ReadPalettePages(ProfileFile(PaletteFileName())), TPages{"First"});
}

// A line break in a value would end the value's line and turn the rest into keys of their own: it
// is written as the code's "#13#10", and the page reads back as written.
TEST(UserPalette, LineBreaksInValuesAreWrittenAsTheirCode)
{
    WritePalette("");
    {
        ProfileFile file(PaletteFileName());
        WritePalettePage(file, "P", {{"Two\nlines", "<p>\r\n|\r\n</p>", "a.ico\r,1"}});
        file.UpdateFile();
    }
    EXPECT_EQ(ReadFileBytes(PaletteFileName()),
              "[P]\r\nButton1=Two#13#10lines\r\nCode1=<p>#13#10|#13#10</p>\r\nIcon1=a.ico#13#10,1\r\n");
    EXPECT_EQ(ReadPaletteButtons(ProfileFile(PaletteFileName()), "P"),
              (TButtons{{"Two#13#10lines", "<p>#13#10|#13#10</p>", "a.ico#13#10,1"}}));
}

TEST(UserPalette, ButtonNamesKeepTheLettersAndDigits)
{
    struct Case {
        const char* Section;
        int Number;
        const char* Name;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"My tags", 1, "Mytags1"},
             {"My tags", 12, "Mytags12"},
             {"Tags_2", 3, "Tags23"},
             {"3D", 1, "3D1"},
             {"<&>!", 4, "4"},
             {"Caf\xE9 No\xEBl", 2, "CafNol2"},
             {"", 1, "1"},
         }) {
        EXPECT_EQ(PaletteButtonName(c.Section, c.Number), c.Name) << c.Section;
    }
    EXPECT_EQ(FilterNameChars("a-Z 0_9\t\xC0"), "aZ09");
}

TEST(UserPalette, CodesMakeLineBreaksOfTheirMarkers)
{
    struct Case {
        const char* Code;
        const char* Text;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"<hr>#13#10", "<hr>\r\n"},
             {"<ul>#13#10|#13#10</ul>", "<ul>\r\n|\r\n</ul>"},
             {"#13#13#10#10", "#13\r\n#10"},
             {"#13 #10", "#13 #10"},
             {"plain", "plain"},
             {"", ""},
         }) {
        EXPECT_EQ(PaletteCodeText(c.Code), c.Text) << c.Code;
    }
}

// The number follows the comma; an entry without one is icon 0 of the whole text; a number that is
// not decimal is none (the button gets the plain picture).
TEST(UserPalette, IconSpecs)
{
    struct Case {
        const char* Spec;
        const char* File;
        std::optional<int> Number;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"/icons/a.ico,3", "/icons/a.ico", 3},
             {"/icons/a.ico", "/icons/a.ico", 0},
             {"/icons/a.ico,0", "/icons/a.ico", 0},
             {"/icons/a.ico, 2 ", "/icons/a.ico", 2},
             {"/icons/a.ico,-1", "/icons/a.ico", -1},
             {"/icons/a.ico,+4", "/icons/a.ico", 4},
             {"/icons/a.ico,x", "/icons/a.ico", std::nullopt},
             {"/icons/a.ico,", "/icons/a.ico", std::nullopt},
             {"/icons/a.ico,$10", "/icons/a.ico", std::nullopt},
             {"/icons/a.ico,3x", "/icons/a.ico", std::nullopt},
             {"/icons/a.ico,99999999999", "/icons/a.ico", std::nullopt},
             {"/icons/a.ico,2147483647", "/icons/a.ico", 2147483647},
             // A file whose name holds a comma: the number is after the last one.
             {"/icons/one,two.ico,5", "/icons/one,two.ico", 5},
             {"*", "*", 0},
             {"", "", 0},
         }) {
        const TIconSpec spec = ParseIconSpec(c.Spec);
        EXPECT_EQ(spec.FileName, c.File) << c.Spec;
        EXPECT_EQ(spec.Number, c.Number) << c.Spec;
    }
    EXPECT_EQ(MakeIconSpec("/icons/one,two.ico", 5), "/icons/one,two.ico,5");
    const TIconSpec roundTrip = ParseIconSpec(MakeIconSpec("/icons/one,two.ico", 5));
    EXPECT_EQ(roundTrip.FileName, "/icons/one,two.ico");
    EXPECT_EQ(roundTrip.Number, 5);

    const std::string icon = TestSandbox::WriteFile("a.ico", "x");
    EXPECT_TRUE(IconSpecFileExists(ParseIconSpec(icon + ",7")));
    EXPECT_FALSE(IconSpecFileExists(ParseIconSpec(icon + "x,0")));
    EXPECT_FALSE(IconSpecFileExists(ParseIconSpec("*")));
    EXPECT_FALSE(IconSpecFileExists(ParseIconSpec(TestSandbox::Folder())));
}

// A caption the file could not give back as the same page is refused: one holding "]" (which ends
// a section name), one equal to another page's without regard to case (sections are matched so),
// one that is empty or more than a line. A page keeps its own caption, in another case too.
TEST(UserPalette, PageCaptionsTheFileCanKeep)
{
    const TPages pages = {"Links", "Tags", "Forms"};
    struct Case {
        const char* Caption;
        int Index;
        const char* Problem;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"Scripts", -1, ""},
             {"My [old] tags", -1, "A page caption cannot contain \"]\"."},
             {"Tags [", -1, ""},
             {"links", -1, "There is already a page called \"Links\"."},
             {" TAGS ", 0, "There is already a page called \"Tags\"."},
             {"TAGS", 1, ""},
             {"Tags", 1, ""},
             {"", -1, "A page needs a caption."},
             {"   ", 2, "A page needs a caption."},
             {"Two\nlines", -1, "A page caption must be a single line."},
         }) {
        EXPECT_EQ(PageCaptionProblem(c.Caption, pages, c.Index), c.Problem) << c.Caption;
    }
    EXPECT_EQ(PageCaptionAsStored("  My tags "), "My tags");
}
