#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "editor/CustomCodeEdit.h"
#include "platform/TestReadOnlyFolder.h"
#include "support/TestSandbox.h"
#include "app/Settings.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/StringList.h"

namespace {

// The keys as stored files spell them, with the default every reader of the key uses and a value
// that differs from it.
struct BoolRow {
    const TBoolSetting& setting;
    const char* key;
    bool def;
};
const BoolRow kBoolRows[] = {
    {StartWithEmptySetting, "StartWithEmpty", false},
    {InspectorVisibleSetting, "InspectorVisible", true},
    {ReloadProjectSetting, "ReloadProject", true},
    {ShowOpenedMsgSetting, "ShowOpenedMsg", true},
    {FixTagsSetting, "FixTags", true},
    {PrettyHTMLSetting, "PrettyHTML", true},
    {UnPrettyHTMLOnSaveSetting, "UnPrettyHTMLOnSave", true},
    {UnindentOnSaveSetting, "UnindentOnSave", true},
    {FixTabsSetting, "FixTabs", true},
    {UpdateGeneratorSetting, "UpdateGenerator", true},
    {FixParagraphsSetting, "FixParagraphs", true},
    {BreakTerminatorsSetting, "BreakTerminators", true},
    {LineNumbersSetting, "LineNumbers", false},
};

struct IntRow {
    const TIntSetting& setting;
    const char* key;
    int def;
    int other;
};
const IntRow kIntRows[] = {
    {WinStateSetting, "WinState", 1, 0},
    {FixTagsOnOpenSetting, "FixTagsOnOpen", 0, 7},
    {TabSizeSetting, "TabSize", 5, 8},
    {IndentSizeSetting, "IndentSize", 2, 4},
    {RightEdgeSetting, "RightEdge", 80, 120},
};

std::string WriteSettings(const std::string& text)
{
    const std::string path = TestSandbox::WriteFile("app/orvane.ini", text);
    EXPECT_EQ(path, SettingsFileName());
    return path;
}

}  // namespace

TEST(Settings, FileIsBesideTheExecutable)
{
    EXPECT_EQ(SettingsFileName(), TestSandbox::AppFolder() + "orvane.ini");
}

// Every [Options] key with its default when the file has no such key, and its value when a file
// spelled by hand holds one.
TEST(Settings, EveryOptionsKeyReadsItsDefaultOrTheFileValue)
{
    {
        const ProfileFile missing(SettingsFileName());
        for (const BoolRow& r : kBoolRows)
            EXPECT_EQ(r.setting.Read(missing), r.def) << r.key;
        for (const IntRow& r : kIntRows)
            EXPECT_EQ(r.setting.Read(missing), r.def) << r.key;
    }

    std::string text = "[Options]\r\n";
    for (const BoolRow& r : kBoolRows)
        text += std::string(r.key) + "=" + (r.def ? "0" : "1") + "\r\n";
    for (const IntRow& r : kIntRows)
        text += std::string(r.key) + "=" + std::to_string(r.other) + "\r\n";
    const ProfileFile file(WriteSettings(text));
    for (const BoolRow& r : kBoolRows)
        EXPECT_EQ(r.setting.Read(file), !r.def) << r.key;
    for (const IntRow& r : kIntRows)
        EXPECT_EQ(r.setting.Read(file), r.other) << r.key;
}

// The keys whose default is the editor's current value, and [LastUsedProject].
TEST(Settings, KeysReadWithTheCallersDefault)
{
    const ProfileFile file(WriteSettings("[Options]\r\n"
                                         "EditorFont=Arial,clNavy,12,v,\r\n"
                                         "EditorBackground=-2147483643\r\n"
                                         "GutterColor=12632256\r\n"
                                         "SelForeColor=16777215\r\n"
                                         "SelBackColor=8388608\r\n"
                                         "GutterWidth=40\r\n"
                                         "[LastUsedProject]\r\n"
                                         "FileName=/home/u/site.bsj\r\n"));
    EXPECT_EQ(file.ReadString(SOptionsSection, SEditorFontKey, ""), "Arial,clNavy,12,v,");
    EXPECT_EQ(file.ReadInteger(SOptionsSection, SEditorBackgroundKey, 0), static_cast<int>(0x80000005u));
    EXPECT_EQ(file.ReadInteger(SOptionsSection, SGutterColorKey, 0), 0xC0C0C0);
    EXPECT_EQ(file.ReadInteger(SOptionsSection, SSelForeColorKey, 0), 0xFFFFFF);
    EXPECT_EQ(file.ReadInteger(SOptionsSection, SSelBackColorKey, 0), 0x800000);
    EXPECT_EQ(file.ReadInteger(SOptionsSection, SGutterWidthKey, 0), 40);
    EXPECT_EQ(file.ReadString(SLastUsedProjectSection, SLastUsedProjectFileNameKey, ""), "/home/u/site.bsj");
}

// Booleans are stored as 1 and 0; integers as decimal text.
TEST(Settings, WritersStoreTheDocumentedTexts)
{
    {
        ProfileFile file(SettingsFileName());
        for (const BoolRow& r : kBoolRows)
            r.setting.Write(file, !r.def);
        for (const IntRow& r : kIntRows)
            r.setting.Write(file, r.other);
        WinStateSetting.Write(file, -3);
        file.UpdateFile();
    }
    const ProfileFile file(SettingsFileName());
    for (const BoolRow& r : kBoolRows) {
        EXPECT_EQ(file.ReadString("Options", r.key, "?"), r.def ? "0" : "1") << r.key;
        EXPECT_EQ(r.setting.Read(file), !r.def) << r.key;
    }
    for (const IntRow& r : kIntRows) {
        if (r.key != std::string("WinState")) {
            EXPECT_EQ(file.ReadString("Options", r.key, "?"), std::to_string(r.other)) << r.key;
        }
    }
    EXPECT_EQ(file.ReadString("Options", "WinState", "?"), "-3");
}

// Any integer other than 0 is true; a text that is not an integer reads as the reader's default.
TEST(Settings, MalformedValuesReadAsTheDefault)
{
    struct Case {
        const char* value;
        bool startWithEmpty;  // default false
        bool fixTags;         // default true
        int tabSize;          // default 5
    };
    for (const Case& c : std::initializer_list<Case>{
             {"0", false, false, 0},
             {"1", true, true, 1},
             {"2", true, true, 2},
             {"-1", true, true, -1},
             {"$10", true, true, 16},
             {"yes", false, true, 5},
             {"true", false, true, 5},
             {"", false, true, 5},
             {"4x", false, true, 5},
             {"1.5", false, true, 5},
         }) {
        const std::string v = c.value;
        const ProfileFile file(
            WriteSettings("[Options]\r\nStartWithEmpty=" + v + "\r\nFixTags=" + v + "\r\nTabSize=" + v + "\r\n"));
        EXPECT_EQ(StartWithEmptySetting.Read(file), c.startWithEmpty) << v;
        EXPECT_EQ(FixTagsSetting.Read(file), c.fixTags) << v;
        EXPECT_EQ(TabSizeSetting.Read(file), c.tabSize) << v;
        EXPECT_EQ(ReadTabSize(), c.tabSize) << v;
    }
}

// The single-key readers open the settings file at every call.
TEST(Settings, SingleKeyReadersFollowTheFile)
{
    EXPECT_TRUE(ReadUnPrettyHTMLOnSave());
    EXPECT_TRUE(ReadShowOpenedMsg());
    EXPECT_EQ(ReadFixTagsOnOpen(), 0);
    EXPECT_EQ(ReadTabSize(), 5);
    EXPECT_TRUE(ReadFixTags());
    EXPECT_TRUE(ReadPrettyHTML());
    TPrettyHtmlOptions pretty = ReadPrettyHtmlOptions();
    EXPECT_EQ(pretty.IndentSize, 2);
    EXPECT_TRUE(pretty.FixParagraphs);
    EXPECT_TRUE(pretty.BreakTerminators);
    {
        // The Options dialog shows ShowOpenedMsg switched off when the key is missing.
        const ProfileFile file(SettingsFileName());
        EXPECT_FALSE(ShowOpenedMsgSetting.Read(file, false));
    }

    WriteSettings("[Options]\r\nUnPrettyHTMLOnSave=0\r\nShowOpenedMsg=0\r\nFixTagsOnOpen=7\r\nTabSize=0\r\n"
                  "FixTags=0\r\nPrettyHTML=0\r\nIndentSize=3\r\nFixParagraphs=0\r\nBreakTerminators=0\r\n");
    EXPECT_FALSE(ReadUnPrettyHTMLOnSave());
    EXPECT_FALSE(ReadShowOpenedMsg());
    EXPECT_EQ(ReadFixTagsOnOpen(), 7);  // neither lower (0) nor upper (1) case: tags are left alone
    EXPECT_EQ(ReadTabSize(), 0);
    EXPECT_FALSE(ReadFixTags());
    EXPECT_FALSE(ReadPrettyHTML());
    pretty = ReadPrettyHtmlOptions();
    EXPECT_EQ(pretty.IndentSize, 3);
    EXPECT_FALSE(pretty.FixParagraphs);
    EXPECT_FALSE(pretty.BreakTerminators);
    {
        const ProfileFile file(SettingsFileName());
        EXPECT_FALSE(ShowOpenedMsgSetting.Read(file, true));
    }

    WriteSettings("[Options]\r\nFixTagsOnOpen=1\r\n");
    EXPECT_EQ(ReadFixTagsOnOpen(), 1);
}

// The Options dialog writes the list; the main window and the dialog read it back, empty lines at
// their places.
TEST(Settings, AutoCompleteListRoundTripsWithEmptyLines)
{
    WriteSettings("[Options]\r\nTabSize=3\r\n"
                  "[AutoComplete]\r\nLine1=old1\r\nLine2=old2\r\nLine3=old3\r\nLine4=old4\r\nLine5=old5\r\n"
                  "[LastUsedProject]\r\nFileName=p.bsj\r\n");
    TStringList lines;
    for (const char* line : {"<table>", "", "a=b", "</table>", ""})
        lines.Add(line);
    {
        ProfileFile file(SettingsFileName());
        WriteAutoCompleteList(file, lines);
        file.UpdateFile();
    }
    const std::vector<std::string> want{"<table>", "", "a=b", "</table>", ""};
    const ProfileFile file(SettingsFileName());
    EXPECT_EQ(ReadAutoCompleteList(file), want);
    // The section keeps its keys Line1.. in order; the other sections stay as they were.
    EXPECT_EQ(ReadFileBytes(SettingsFileName()),
              "[Options]\r\nTabSize=3\r\n"
              "[LastUsedProject]\r\nFileName=p.bsj\r\n"
              "[AutoComplete]\r\nLine1=<table>\r\nLine2=\r\nLine3=a=b\r\nLine4=</table>\r\nLine5=\r\n");

    {
        ProfileFile empty(SettingsFileName());
        WriteAutoCompleteList(empty, TStringList());
        empty.UpdateFile();
    }
    EXPECT_TRUE(ReadAutoCompleteList(ProfileFile(SettingsFileName())).empty());
}

// A hand-edited section: any key contributes its value in file order; a line without "=" stays
// whole; the value is what follows the first "=".
TEST(Settings, AutoCompleteReadsHandEditedSections)
{
    const ProfileFile file(WriteSettings("[autocomplete]\r\n"
                                         "Line2=second\r\n"
                                         "word without equals\r\n"
                                         "Other=x=y\r\n"
                                         "Line1=\r\n"
                                         "[Options]\r\n"
                                         "Line9=not mine\r\n"));
    const std::vector<std::string> want{"second", "word without equals", "x=y", ""};
    EXPECT_EQ(ReadAutoCompleteList(file), want);
    EXPECT_TRUE(ReadAutoCompleteList(ProfileFile(TestSandbox::AppFolder() + "missing.ini")).empty());
}

// A value outside what the key may take (a hand-edited or damaged file) reads as the default, so
// that no setting makes the program build lines of a hundred million blanks or overflow a pixel
// position; the limits themselves are allowed.
TEST(Settings, OutOfRangeValuesReadAsTheDefault)
{
    struct Case {
        const TIntSetting& setting;
        const char* value;
        int want;
    };
    for (const Case& c : std::initializer_list<Case>{
             // At most the editor's largest tab width; 0 or less leaves tabs alone.
             {TabSizeSetting, "100000000", 5},
             {TabSizeSetting, "257", 5},
             {TabSizeSetting, "256", 256},
             {TabSizeSetting, "0", 0},
             {TabSizeSetting, "-4", -4},
             {IndentSizeSetting, "100000000", 2},
             {IndentSizeSetting, "257", 2},
             {IndentSizeSetting, "256", 256},
             {IndentSizeSetting, "0", 0},
             {IndentSizeSetting, "-1", 2},
             // The Options dialog's spin boxes.
             {RightEdgeSetting, "1000000000", 80},
             {RightEdgeSetting, "1000", 80},
             {RightEdgeSetting, "999", 999},
             {RightEdgeSetting, "0", 0},
             {RightEdgeSetting, "-1", 80},
             // Values with their own meaning everywhere.
             {WinStateSetting, "100000000", 100000000},
             {FixTagsOnOpenSetting, "-7", -7},
         }) {
        const ProfileFile file(WriteSettings(std::string("[Options]\r\n") + c.setting.Ident + "=" + c.value + "\r\n"));
        EXPECT_EQ(c.setting.Read(file), c.want) << c.setting.Ident << "=" << c.value;
    }
    // The gutter width's default is the editor's current width.
    for (const auto& [value, want] : std::initializer_list<std::pair<const char*, int>>{
             {"100000", 30}, {"101", 30}, {"-5", 30}, {"100", 100}, {"0", 0}, {"56", 56}}) {
        const ProfileFile file(WriteSettings(std::string("[Options]\r\nGutterWidth=") + value + "\r\n"));
        EXPECT_EQ(GutterWidthSetting.Read(file, 30), want) << "GutterWidth=" << value;
    }
    // The readers of single keys and the Pretty HTML options read through the same limits.
    WriteSettings("[Options]\r\nTabSize=100000000\r\nIndentSize=100000000\r\n");
    EXPECT_EQ(ReadTabSize(), 5);
    EXPECT_EQ(ReadPrettyHtmlOptions().IndentSize, 2);
}

// An installed program's folder cannot be written: the settings are copied to the user's folder
// once, and the user is told so that once.
TEST(Settings, AReadOnlyProgramFolderMovesTheSettingsOnceAndSaysSo)
{
    EXPECT_EQ(SettingsLocationNotice(), "") << "a writable folder keeps its settings";
    WriteSettings("[Options]\r\nWinState=0\r\n");
    const std::string copy = TestSandbox::Folder() + "config/orvane/orvane.ini";
    {
        ReadOnlyFolder readOnly(TestSandbox::AppFolder());
        if (!readOnly.Done())
            GTEST_SKIP() << "this file system cannot make a folder read-only for root";
        EXPECT_EQ(SettingsLocationNotice(), "The folder \"" + TestSandbox::AppFolder() +
                                                "\" cannot be written. Orvane keeps its settings in \"" +
                                                TestSandbox::Folder() + "config/orvane/\".");
        EXPECT_EQ(ReadFileBytes(copy), "[Options]\r\nWinState=0\r\n");
        EXPECT_EQ(SettingsLocationNotice(), "") << "told once";
        ProfileFile settings(SettingsFileName());
        WinStateSetting.Write(settings, 1);
        settings.UpdateFile();
    }
    EXPECT_EQ(ReadFileBytes(SettingsFileName()), "[Options]\r\nWinState=0\r\n");
    EXPECT_EQ(ReadFileBytes(copy), "[Options]\r\nWinState=1\r\n");
    // Once there, the user's copy is the one read and written.
    EXPECT_EQ(WinStateSetting.Read(ProfileFile(SettingsFileName())), 1);
    EXPECT_EQ(SettingsLocationNotice(), "");
}

// The program's own files that exist but cannot be read are each named with the reason and what
// the program does about them; a missing file, a readable one and a link to nothing are not.
TEST(Settings, DescribeUnreadableFilesNamesEachWithItsReason)
{
    const std::string dir = TestSandbox::Folder();
    ASSERT_TRUE(ForceDirectories(dir + "folder.ini"));
    ASSERT_EQ(::mkfifo((dir + "pipe.vcl").c_str(), 0600), 0);
    const std::string readable = TestSandbox::WriteFile("fine.dcs", "[Scheme1]\r\n");
    ASSERT_EQ(::symlink((dir + "nothing").c_str(), (dir + "dangling.htt").c_str()), 0);
    // A file whose reading fails although it can be opened: the kernel's own, for root too.
    ASSERT_EQ(::symlink("/proc/self/mem", (dir + "failing.mcr").c_str()), 0);
    const std::string locked = TestSandbox::WriteFile("locked.bsj", "[ProjectFiles]\r\n");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);

    std::vector<std::string> want = {
        "The settings file \"" + dir + "folder.ini\" cannot be read: Is a directory. Defaults.",
        "The palette file \"" + dir + "pipe.vcl\" cannot be read: It is a named pipe, not a regular file. Empty.",
        "The macro file \"" + dir + "failing.mcr\" cannot be read: Input/output error. Not played.",
    };
    // No permission stops root.
    if (::geteuid() != 0)
        want.push_back("The last project \"" + locked + "\" cannot be read: Permission denied. Not loaded.");
    EXPECT_EQ(DescribeUnreadableFiles({
                  {"The settings file", dir + "folder.ini", "Defaults."},
                  {"The palette file", dir + "pipe.vcl", "Empty."},
                  {"The colour-scheme file", readable, "None."},
                  {"The template", dir + "dangling.htt", "Empty."},
                  {"The template", dir + "missing.htt", "Empty."},
                  {"The macro file", dir + "failing.mcr", "Not played."},
                  {"The last project", locked, "Not loaded."},
              }),
              want);
}
