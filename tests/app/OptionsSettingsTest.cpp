#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/IniFontFile.h"
#include "app/OptionsSettings.h"
#include "app/Settings.h"
#include "platform/FileSystem.h"
#include "support/TestSandbox.h"

namespace {

using TLines = std::vector<std::string>;

// A preview whose look differs from every value the tests store.
TEditorLook PreviewLook()
{
    TEditorLook look;
    look.Font.SetName("Courier New");
    look.Font.SetHeight(-13);
    look.Background = clWindow;
    look.GutterColor = clBtnFace;
    look.GutterWidth = 30;
    look.SelForeColor = clHighlightText;
    look.SelBackColor = clHighlight;
    return look;
}

void WriteIni(const std::string& Text)
{
    EXPECT_EQ(TestSandbox::WriteFile("app/orvane.ini", Text), SettingsFileName());
}

TOptionsSettings Read()
{
    const TINIFontFile file(SettingsFileName());
    return ReadOptionsSettings(file, PreviewLook());
}

// Every key the dialog writes, in its order, with values that differ from the defaults.
constexpr const char* FullOptions = "[Options]\r\n"
                                    "StartWithEmpty=1\r\n"
                                    "FixTabs=0\r\n"
                                    "FixTags=0\r\n"
                                    "PrettyHTML=0\r\n"
                                    "UnPrettyHTMLOnSave=0\r\n"
                                    "ReloadProject=0\r\n"
                                    "FixTagsOnOpen=1\r\n"
                                    "LineNumbers=1\r\n"
                                    "EditorBackground=8388608\r\n"
                                    "SelForeColor=65535\r\n"
                                    "SelBackColor=128\r\n"
                                    "GutterWidth=60\r\n"
                                    "GutterColor=12632256\r\n"
                                    "RightEdge=120\r\n"
                                    "EditorFont=Liberation Mono,clBlack,12,f,b\r\n"
                                    "ShowOpenedMsg=0\r\n"
                                    "[AutoComplete]\r\n"
                                    "Line1=table\r\n"
                                    "Line2=\r\n"
                                    "Line3=a=b\r\n";

}  // namespace

// Without a settings file every key shows its readers' default, the look keys the preview's
// values; the already-opened notice shows on, as the document opener has it.
TEST(OptionsSettings, NoFileReadsTheDefaults)
{
    const TOptionsSettings s = Read();
    EXPECT_FALSE(s.StartWithEmpty);
    EXPECT_TRUE(s.ReloadProject);
    EXPECT_TRUE(s.FixTabs);
    EXPECT_TRUE(s.FixTags);
    EXPECT_TRUE(s.PrettyHTML);
    EXPECT_TRUE(s.UnPrettyHTMLOnSave);
    EXPECT_TRUE(s.ShowOpenedMsg);
    EXPECT_EQ(s.FixTagsOnOpen, 0);
    EXPECT_EQ(s.Look.RightEdge, 80);
    EXPECT_FALSE(s.Look.LineNumbers);
    EXPECT_EQ(s.Look.Background, clWindow);
    EXPECT_EQ(s.Look.GutterColor, clBtnFace);
    EXPECT_EQ(s.Look.GutterWidth, 30);
    EXPECT_EQ(s.Look.SelForeColor, clHighlightText);
    EXPECT_EQ(s.Look.SelBackColor, clHighlight);
    EXPECT_TRUE(s.Look.Font.SameAs(PreviewLook().Font));
    EXPECT_TRUE(s.AutoComplete.empty());
}

TEST(OptionsSettings, StoredValuesAreRead)
{
    WriteIni(FullOptions);
    const TOptionsSettings s = Read();
    EXPECT_TRUE(s.StartWithEmpty);
    EXPECT_FALSE(s.ReloadProject);
    EXPECT_FALSE(s.FixTabs);
    EXPECT_FALSE(s.FixTags);
    EXPECT_FALSE(s.PrettyHTML);
    EXPECT_FALSE(s.UnPrettyHTMLOnSave);
    EXPECT_FALSE(s.ShowOpenedMsg);
    EXPECT_EQ(s.FixTagsOnOpen, 1);
    EXPECT_TRUE(s.Look.LineNumbers);
    EXPECT_EQ(s.Look.Background, clNavy);
    EXPECT_EQ(s.Look.SelForeColor, clYellow);
    EXPECT_EQ(s.Look.SelBackColor, clMaroon);
    EXPECT_EQ(s.Look.GutterWidth, 60);
    EXPECT_EQ(s.Look.GutterColor, clSilver);
    EXPECT_EQ(s.Look.RightEdge, 120);
    EXPECT_EQ(s.Look.Font.Name(), "Liberation Mono");
    EXPECT_EQ(s.Look.Font.Size(), 12);
    EXPECT_EQ(s.Look.Font.Style(), fsBold);
    // Only the text up to the first "=" is cut off.
    EXPECT_EQ(s.AutoComplete, (TLines{"table", "", "a=b"}));
}

// Values no control can show read as the default, as the editor reads them.
TEST(OptionsSettings, ValuesOutOfRangeReadAsTheirDefault)
{
    struct Case {
        const char* Ini;
        int RightEdge;
        int GutterWidth;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"[Options]\r\nRightEdge=1000\r\nGutterWidth=101\r\n", 80, 30},
             {"[Options]\r\nRightEdge=-1\r\nGutterWidth=-1\r\n", 80, 30},
             {"[Options]\r\nRightEdge=999\r\nGutterWidth=100\r\n", 999, 100},
             {"[Options]\r\nRightEdge=0\r\nGutterWidth=0\r\n", 0, 0},
             {"[Options]\r\nRightEdge=wide\r\nGutterWidth=\r\n", 80, 30},
         }) {
        WriteIni(c.Ini);
        const TOptionsSettings s = Read();
        EXPECT_EQ(s.Look.RightEdge, c.RightEdge) << c.Ini;
        EXPECT_EQ(s.Look.GutterWidth, c.GutterWidth) << c.Ini;
    }
    WriteIni("[Options]\r\nShowOpenedMsg=x\r\nEditorFont=Arial,clNavy,12\r\n");
    const TOptionsSettings s = Read();
    EXPECT_TRUE(s.ShowOpenedMsg);
    EXPECT_TRUE(s.Look.Font.SameAs(PreviewLook().Font));  // an incomplete font text changes nothing
}

// A file without the dialog's keys gets all sixteen in the dialog's order, then the list.
TEST(OptionsSettings, WritingAddsTheKeysInTheDialogsOrder)
{
    WriteIni("[LastUsedProject]\r\nFileName=/p/site.bsj\r\n");
    TOptionsSettings s = Read();
    s.Look.Background = clWhite;
    s.Look.SelForeColor = clWhite;
    s.Look.SelBackColor = clNavy;
    s.Look.GutterColor = clSilver;
    s.AutoComplete = {"b", "", "a"};
    {
        TINIFontFile file(SettingsFileName());
        WriteOptionsSettings(file, s);
        // Nothing reaches the disk before the file is updated.
        EXPECT_EQ(ReadFileBytes(SettingsFileName()), "[LastUsedProject]\r\nFileName=/p/site.bsj\r\n");
        file.UpdateFile();
    }
    EXPECT_EQ(ReadFileBytes(SettingsFileName()), "[LastUsedProject]\r\nFileName=/p/site.bsj\r\n"
                                                 "[Options]\r\n"
                                                 "StartWithEmpty=0\r\n"
                                                 "FixTabs=1\r\n"
                                                 "FixTags=1\r\n"
                                                 "PrettyHTML=1\r\n"
                                                 "UnPrettyHTMLOnSave=1\r\n"
                                                 "ReloadProject=1\r\n"
                                                 "FixTagsOnOpen=0\r\n"
                                                 "LineNumbers=0\r\n"
                                                 "EditorBackground=16777215\r\n"
                                                 "SelForeColor=16777215\r\n"
                                                 "SelBackColor=8388608\r\n"
                                                 "GutterWidth=30\r\n"
                                                 "GutterColor=12632256\r\n"
                                                 "RightEdge=80\r\n"
                                                 "EditorFont=Courier New,clWindowText,10,d,\r\n"
                                                 "ShowOpenedMsg=1\r\n"
                                                 "[AutoComplete]\r\n"
                                                 "Line1=b\r\n"
                                                 "Line2=\r\n"
                                                 "Line3=a\r\n");
}

// What was read and is written back unchanged leaves a file the dialog wrote as it was, byte for
// byte. (The list is written anew at the end of the file, where the dialog put it.)
TEST(OptionsSettings, WritingBackWhatWasReadChangesNothing)
{
    WriteIni(std::string("; settings\r\n[LastUsedProject]\r\nFileName=\r\n") + FullOptions);
    const std::string before = ReadFileBytes(SettingsFileName());
    {
        TINIFontFile file(SettingsFileName());
        WriteOptionsSettings(file, ReadOptionsSettings(file, PreviewLook()));
        file.UpdateFile();
    }
    EXPECT_EQ(ReadFileBytes(SettingsFileName()), before);
}

// A text box's lines: the Enter after the last word makes no entry; empty lines between stay.
TEST(OptionsSettings, TextBoxLines)
{
    struct Case {
        const char* Text;
        TLines Lines;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", {}},
             {"table", {"table"}},
             {"table\n", {"table"}},
             {"table\n\n", {"table", ""}},
             {"a\n\nb", {"a", "", "b"}},
             {"a\r\nb\rc\n", {"a", "b", "c"}},
             {"\nb", {"", "b"}},
         })
        EXPECT_EQ(TextBoxLines(c.Text), c.Lines) << c.Text;
    for (const TLines& lines : {TLines{"a", "", "b"}, TLines{"", "x=y"}, TLines{"one"}})
        EXPECT_EQ(TextBoxLines(JoinTextBoxLines(lines)), lines);
}

TEST(OptionsSettings, TheCompletionListIsShownSortedWithoutRegardToCase)
{
    EXPECT_EQ(SortCompletionList({"table", "TD", "a=b", "", "Body", "tr"}),
              (TLines{"", "a=b", "Body", "table", "TD", "tr"}));
}

// Line numbers need at least 56 pixels; without them any width stays.
TEST(OptionsSettings, GutterWidthRule)
{
    struct Case {
        int Width;
        bool LineNumbers;
        int Want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {30, true, 56}, {0, true, 56}, {55, true, 56}, {56, true, 56}, {60, true, 60},
             {0, false, 0},  {30, false, 30}, {100, false, 100},
         })
        EXPECT_EQ(GutterWidthRule(c.Width, c.LineNumbers), c.Want) << c.Width << " " << c.LineNumbers;
}

// A stored value the three choices do not name selects the one that means the same, or none.
TEST(OptionsSettings, FixTagsRadioIndex)
{
    struct Case {
        int Value;
        int Item;
    };
    for (const Case& c : std::initializer_list<Case>{{0, 0}, {1, 1}, {2, 2}, {7, 2}, {-1, -1}, {-5, -1}})
        EXPECT_EQ(FixTagsRadioIndex(c.Value), c.Item) << c.Value;
}
