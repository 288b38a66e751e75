/*
 * Exercises the colour scheme list as it lives on disk: titles and their count, sorting, lookup by
 * title, reading one scheme, and appending new ones. Most tests write INI text to the path that
 * ColorSchemeFileName gives and open it with a new ProfileFile, so what they check has gone
 * through the file. Schemes are numbered from 1, matching groups such as [Scheme1], and 0 stands
 * for no scheme. A setting absent from the file stays an empty optional, which the tests keep
 * apart from a stored 0 or false.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "app/ColorScheme.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "support/TestSandbox.h"

namespace {

using TTitles = std::vector<std::string>;

// Replaces the whole scheme file with Text, so nothing from an earlier case remains. The check on
// the path matters because the tests open ColorSchemeFileName() themselves: if the two paths
// differed, they would read some other file than the one written here.
std::string WriteSchemes(const std::string& Text)
{
    const std::string path = TestSandbox::WriteFile("app/orvane.dcs", Text);
    EXPECT_EQ(path, ColorSchemeFileName());
    return path;
}

}  // namespace

// The list holds Count titles in number order; a scheme without a title is "Untitled N"; a
// missing or damaged Count lists nothing.
TEST(ColorScheme, TitlesFollowCount)
{
    struct Case {
        const char* File;
        TTitles Titles;
    };
    // A Title key that is present but empty gives an empty title, while a missing key gives the
    // numbered default. With Count=3 and only "Title=" in the first group, the list is "",
    // "Untitled 2", "Untitled 3". The last case shows that group and key names match in either
    // case.
    for (const Case& c : std::initializer_list<Case>{
             {"", {}},
             {"[Scheme1]\r\nTitle=Dark\r\n", {}},
             {"[Schemes]\r\nCount=abc\r\n[Scheme1]\r\nTitle=Dark\r\n", {}},
             {"[Schemes]\r\nCount=-3\r\n", {}},
             {"[Schemes]\r\nCount=2\r\n[Scheme1]\r\nTitle=Dark\r\n[Scheme2]\r\nGutterWidth=3\r\n",
              {"Dark", "Untitled 2"}},
             {"[Schemes]\r\nCount=3\r\n[Scheme1]\r\nTitle=\r\n", {"", "Untitled 2", "Untitled 3"}},
             {"[schemes]\r\ncount=1\r\n[SCHEME1]\r\ntitle=Case\r\n", {"Case"}},
         }) {
        WriteSchemes(c.File);
        EXPECT_EQ(ReadColorSchemeTitles(ProfileFile(ColorSchemeFileName())), c.Titles) << c.File;
    }
    ::unlink(ColorSchemeFileName().c_str());
    EXPECT_EQ(ReadColorSchemeTitles(ProfileFile(ColorSchemeFileName())), TTitles{});

    // A damaged Count of two billion lists a bounded number of titles instead of hanging.
    WriteSchemes("[Schemes]\r\nCount=2000000000\r\n");
    // The size equals the limit exactly, so an excessive Count is cut down to MaxColorSchemes and
    // not treated as damaged, which would list nothing.
    EXPECT_EQ(ReadColorSchemeTitles(ProfileFile(ColorSchemeFileName())).size(), size_t(MaxColorSchemes));
}

TEST(ColorScheme, TheListIsSortedWithoutRegardToCase)
{
    // An empty title sorts first and "Alpha" comes before the longer "alpha2". "Dark" precedes
    // "dark" in the input as well, so a change that swaps titles differing only in case fails
    // here.
    EXPECT_EQ(SortColorSchemeTitles({"beta", "Dark", "alpha2", "dark", "Alpha", "Untitled 2", ""}),
              (TTitles{"", "Alpha", "alpha2", "beta", "Dark", "dark", "Untitled 2"}));
}

// The title is compared with case; of equal titles the last scheme counts; the default title of a
// scheme without one finds it.
TEST(ColorScheme, FindingASchemeByItsTitle)
{
    WriteSchemes("[Schemes]\r\nCount=4\r\n[Scheme1]\r\nTitle=Dark\r\n[Scheme3]\r\nTitle=Dark\r\n"
                 "[Scheme4]\r\nTitle=Light\r\n");
    const ProfileFile file(ColorSchemeFileName());
    struct Case {
        const char* Title;
        int Number;
    };
    // Scheme 2 has no Title key, so it answers to "Untitled 2" and not to the empty title, which
    // finds nothing. The blank in "Light " is significant: the title sought is not trimmed.
    for (const Case& c : std::initializer_list<Case>{
             {"Dark", 3},
             {"dark", 0},
             {"Untitled 2", 2},
             {"Light", 4},
             {"Light ", 0},
             {"", 0},
         })
        EXPECT_EQ(FindColorScheme(file, c.Title), c.Number) << c.Title;
}

TEST(ColorScheme, ReadingASchemeTakesEveryKey)
{
    WriteSchemes("[Schemes]\r\nCount=1\r\n[Scheme1]\r\nTitle=Night\r\nEditorBackground=0\r\n"
                 "GutterColor=-2147483633\r\nGutterWidth=30\r\nLineNumbers=1\r\nSelectionFore=15\r\n"
                 "SelectionBack=4\r\ncommentfg=8\r\ncommentital=1\r\nreserved wordfg=11\r\n"
                 "reserved wordbg=0\r\nreserved wordbold=1\r\nreserved wordundr=0\r\nvaluestrk=1\r\n");
    const TColorScheme s = ReadColorScheme(ProfileFile(ColorSchemeFileName()), 1);
    EXPECT_EQ(s.EditorBackground, clBlack);
    // The file holds system colours as signed 32-bit decimals: -2147483633 is 0x8000000F, the
    // value of clBtnFace.
    EXPECT_EQ(s.GutterColor, clBtnFace);
    EXPECT_EQ(s.GutterWidth, 30);
    EXPECT_EQ(s.LineNumbers, true);
    EXPECT_EQ(s.SelectionFore, 15);
    EXPECT_EQ(s.SelectionBack, 4);
    const TSchemeAttribute& comment = s.Attributes[0];
    EXPECT_EQ(comment.Foreground, 8);
    // No commentbg key was written, so the background is empty. That differs from the 0 read for
    // "reserved wordbg" below, which is a real grid cell.
    EXPECT_EQ(comment.Background, std::nullopt);
    EXPECT_EQ(comment.Italic, true);
    EXPECT_EQ(comment.Bold, std::nullopt);
    // Keys of "reserved word" hold its blank.
    const TSchemeAttribute& reserved = s.Attributes[2];
    EXPECT_EQ(reserved.Foreground, 11);
    EXPECT_EQ(reserved.Background, 0);
    EXPECT_EQ(reserved.Bold, true);
    EXPECT_EQ(reserved.Underline, false);
    // "value" comes twice and reads the same keys both times.
    EXPECT_EQ(s.Attributes[4].StrikeOut, true);
    EXPECT_EQ(s.Attributes[7].StrikeOut, true);
    EXPECT_EQ(s.Attributes[1].Foreground, std::nullopt);

    // Scheme 0 (no scheme of that title) holds nothing.
    const TColorScheme none = ReadColorScheme(ProfileFile(ColorSchemeFileName()), 0);
    // The optionals are tested for holding a value, not for the value itself, so even a stored 0
    // or false would fail this check.
    EXPECT_FALSE(none.EditorBackground || none.GutterWidth || none.LineNumbers || none.SelectionFore ||
                 none.Attributes[2].Bold);
}

// A value that is not a number, and a grid index outside the 16 cells, reads as nothing, so the
// control it would set keeps its state; a boolean is false only for 0.
TEST(ColorScheme, DamagedValuesReadAsNothing)
{
    struct Case {
        const char* Line;
        std::optional<int> Want;
    };
    // Writes a one-scheme file around Line, reads it back and returns the one setting Field picks.
    // Because Field is generic, the result keeps that setting's own optional type, for numbers and
    // booleans alike.
    const auto read = [](const char* Line, auto Field) {
        WriteSchemes(std::string("[Schemes]\r\nCount=1\r\n[Scheme1]\r\n") + Line + "\r\n");
        return Field(ReadColorScheme(ProfileFile(ColorSchemeFileName()), 1));
    };
    const auto selectionFore = [](const TColorScheme& s) { return s.SelectionFore; };
    const auto width = [](const TColorScheme& s) { return s.GutterWidth; };
    const auto background = [](const TColorScheme& s) { return s.EditorBackground; };
    const auto symbolBg = [](const TColorScheme& s) { return s.Attributes[5].Background; };
    // The cases sit on both edges of the range 0 to 15. "$F" is hexadecimal for 15, the highest
    // index accepted.
    for (const Case& c : std::initializer_list<Case>{{"SelectionFore=16", std::nullopt},
                                                      {"SelectionFore=-1", std::nullopt},
                                                      {"SelectionFore=x", std::nullopt},
                                                      {"SelectionFore=0", 0},
                                                      {"SelectionFore=$F", 15}})
        EXPECT_EQ(read(c.Line, selectionFore), c.Want) << c.Line;
    EXPECT_EQ(read("symbolbg=99", symbolBg), std::nullopt);
    EXPECT_EQ(read("symbolbg=7", symbolBg), 7);
    EXPECT_EQ(read("GutterWidth=wide", width), std::nullopt);
    // An empty value is nothing, not a width of 0.
    EXPECT_EQ(read("GutterWidth=", width), std::nullopt);
    // Editor background is a full colour and not a grid index, so the limit of 15 does not apply
    // to it.
    EXPECT_EQ(read("EditorBackground=$00FF8000", background), 0xFF8000);
    // A hexadecimal prefix without digits is no number.
    EXPECT_EQ(read("EditorBackground=0x", background), std::nullopt);

    const auto lineNumbers = [](const TColorScheme& s) { return s.LineNumbers; };
    // The optional keeps an explicit false apart from a value that could not be read: "0" gives
    // false, "yes" gives nothing.
    struct Flag {
        const char* Line;
        std::optional<bool> Want;
    };
    for (const Flag& f : std::initializer_list<Flag>{{"LineNumbers=0", false},
                                                      {"LineNumbers=1", true},
                                                      {"LineNumbers=7", true},
                                                      {"LineNumbers=-1", true},
                                                      {"LineNumbers=yes", std::nullopt}})
        EXPECT_EQ(read(f.Line, lineNumbers), f.Want) << f.Line;
}

// Each save appends a scheme with the next number and raises Count; the keys are the ones reading
// takes, so a saved scheme reads back as it was written.
TEST(ColorScheme, SavingAppendsSchemesThatReadBack)
{
    WriteSchemes("; my schemes\r\n[Schemes]\r\nCount=1\r\n[Scheme1]\r\nTitle=Old\r\n");
    TColorScheme scheme;
    scheme.EditorBackground = clNavy;
    scheme.GutterColor = clBtnFace;
    scheme.GutterWidth = 56;
    scheme.LineNumbers = true;
    scheme.SelectionFore = 15;
    scheme.SelectionBack = 12;
    for (size_t i = 0; i < scheme.Attributes.size(); ++i) {
        TSchemeAttribute& a = scheme.Attributes[i];
        // A different foreground for each entry makes a mix-up between attributes visible when
        // they are read back. All values must stay within 0 to 15, or reading would drop them.
        a.Foreground = static_cast<int>(i);
        a.Background = 4;
        a.Bold = i == 2;
        a.Italic = i == 0;
        a.Underline = false;
        a.StrikeOut = false;
    }
    // "value" is saved twice: the second pass writes what the first wrote.
    scheme.Attributes[7] = scheme.Attributes[4];
    {
        // Both appends use the same open file, so the second has to see the Count raised by the
        // first: 1 becomes 2, then 3. UpdateFile must run before the bytes are read from disk
        // below.
        ProfileFile file(ColorSchemeFileName());
        EXPECT_EQ(AppendColorScheme(file, "Navy", scheme), 2);
        EXPECT_EQ(AppendColorScheme(file, "", scheme), 3);
        file.UpdateFile();
    }
    const std::string bytes = ReadFileBytes(ColorSchemeFileName());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It also proves that the comment line and the old scheme survive in place. clNavy is
    // 0x800000, written as decimal 8388608, and booleans are written as 1 or 0.
    EXPECT_EQ(bytes.rfind("; my schemes\r\n[Schemes]\r\nCount=3\r\n[Scheme1]\r\nTitle=Old\r\n"
                          "[Scheme2]\r\nTitle=Navy\r\nEditorBackground=8388608\r\nGutterColor=-2147483633\r\n"
                          "GutterWidth=56\r\nLineNumbers=1\r\nSelectionFore=15\r\nSelectionBack=12\r\n"
                          "commentfg=0\r\ncommentbg=4\r\ncommentbold=0\r\ncommentital=1\r\n",
                          0),
              0u)
        << bytes;
    EXPECT_NE(bytes.find("\r\nreserved wordbold=1\r\n"), std::string::npos);
    // The empty title is written as a key of its own; without it the scheme would read back as
    // "Untitled 3".
    EXPECT_NE(bytes.find("[Scheme3]\r\nTitle=\r\n"), std::string::npos);

    const ProfileFile file(ColorSchemeFileName());
    EXPECT_EQ(ReadColorSchemeTitles(file), (TTitles{"Old", "Navy", ""}));
    for (const int number : {2, 3}) {
        const TColorScheme back = ReadColorScheme(file, number);
        EXPECT_EQ(back.EditorBackground, scheme.EditorBackground);
        EXPECT_EQ(back.GutterColor, scheme.GutterColor);
        EXPECT_EQ(back.GutterWidth, scheme.GutterWidth);
        EXPECT_EQ(back.LineNumbers, scheme.LineNumbers);
        EXPECT_EQ(back.SelectionFore, scheme.SelectionFore);
        EXPECT_EQ(back.SelectionBack, scheme.SelectionBack);
        for (size_t i = 0; i < scheme.Attributes.size(); ++i) {
            const TSchemeAttribute& a = scheme.Attributes[i];
            const TSchemeAttribute& b = back.Attributes[i];
            EXPECT_EQ(b.Foreground, a.Foreground) << i;
            EXPECT_EQ(b.Background, a.Background) << i;
            EXPECT_EQ(b.Bold, a.Bold) << i;
            EXPECT_EQ(b.Italic, a.Italic) << i;
            EXPECT_EQ(b.Underline, a.Underline) << i;
            EXPECT_EQ(b.StrikeOut, a.StrikeOut) << i;
        }
    }
}

// Saving into a file that does not exist creates it with the first scheme.
TEST(ColorScheme, SavingCreatesTheFile)
{
    TColorScheme scheme;
    scheme.GutterWidth = 30;
    {
        ProfileFile file(ColorSchemeFileName());
        EXPECT_EQ(AppendColorScheme(file, "First", scheme), 1);
        file.UpdateFile();
    }
    // The whole file is compared, which shows that settings left empty write no key at all. Count
    // starts from nothing, so the first scheme gets number 1.
    EXPECT_EQ(ReadFileBytes(ColorSchemeFileName()),
              "[Schemes]\r\nCount=1\r\n[Scheme1]\r\nTitle=First\r\nGutterWidth=30\r\n");
}
