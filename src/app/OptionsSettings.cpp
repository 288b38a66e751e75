/*
 * Carries the Options values between the settings file and plain structures, and holds the small
 * rules for showing and editing them. Reading takes the preview's look as the fallback for
 * colours, gutter width and font; writing stores the keys first and the completion list last. The
 * functions after these two work on their arguments alone and never touch the file.
 */
#include "OptionsSettings.h"

#include <algorithm>

#include "IniFontFile.h"
#include "Settings.h"
#include "platform/CodePage.h"
#include "platform/StringList.h"

TOptionsSettings ReadOptionsSettings(const TINIFontFile& File, const TEditorLook& Preview)
{
    TOptionsSettings s;
    s.StartWithEmpty = StartWithEmptySetting.Read(File);
    s.FixTabs = FixTabsSetting.Read(File);
    s.FixTags = FixTagsSetting.Read(File);
    s.PrettyHTML = PrettyHTMLSetting.Read(File);
    s.FixTagsOnOpen = FixTagsOnOpenSetting.Read(File);
    s.UnPrettyHTMLOnSave = UnPrettyHTMLOnSaveSetting.Read(File);
    s.ReloadProject = ReloadProjectSetting.Read(File);
    s.ShowOpenedMsg = ShowOpenedMsgSetting.Read(File);

    TEditorLook& look = s.Look;
    look.Background = File.ReadInteger(SOptionsSection, SEditorBackgroundKey, Preview.Background);
    look.SelForeColor = File.ReadInteger(SOptionsSection, SSelForeColorKey, Preview.SelForeColor);
    look.SelBackColor = File.ReadInteger(SOptionsSection, SSelBackColorKey, Preview.SelBackColor);
    look.LineNumbers = LineNumbersSetting.Read(File);
    look.GutterWidth = GutterWidthSetting.Read(File, Preview.GutterWidth);
    look.GutterColor = File.ReadInteger(SOptionsSection, SGutterColorKey, Preview.GutterColor);
    look.RightEdge = RightEdgeSetting.Read(File);
    // The preview's font is put in place before ReadFont is handed look.Font, as that call takes
    // no separate default.
    look.Font = Preview.Font;
    File.ReadFont(SOptionsSection, SEditorFontKey, look.Font);

    s.AutoComplete = ReadAutoCompleteList(File);
    return s;
}

void WriteOptionsSettings(TINIFontFile& File, const TOptionsSettings& Settings)
{
    const TEditorLook& look = Settings.Look;
    StartWithEmptySetting.Write(File, Settings.StartWithEmpty);
    FixTabsSetting.Write(File, Settings.FixTabs);
    FixTagsSetting.Write(File, Settings.FixTags);
    PrettyHTMLSetting.Write(File, Settings.PrettyHTML);
    UnPrettyHTMLOnSaveSetting.Write(File, Settings.UnPrettyHTMLOnSave);
    ReloadProjectSetting.Write(File, Settings.ReloadProject);
    FixTagsOnOpenSetting.Write(File, Settings.FixTagsOnOpen);
    LineNumbersSetting.Write(File, look.LineNumbers);
    File.WriteInteger(SOptionsSection, SEditorBackgroundKey, look.Background);
    File.WriteInteger(SOptionsSection, SSelForeColorKey, look.SelForeColor);
    File.WriteInteger(SOptionsSection, SSelBackColorKey, look.SelBackColor);
    GutterWidthSetting.Write(File, look.GutterWidth);
    File.WriteInteger(SOptionsSection, SGutterColorKey, look.GutterColor);
    RightEdgeSetting.Write(File, look.RightEdge);
    File.WriteFont(SOptionsSection, SEditorFontKey, look.Font);
    ShowOpenedMsgSetting.Write(File, Settings.ShowOpenedMsg);

    // The words are copied in the order given, empty ones included; sorting is left to
    // SortCompletionList.
    TStringList lines;
    for (const std::string& word : Settings.AutoComplete)
        lines.Add(word);
    WriteAutoCompleteList(File, lines);
}

std::vector<std::string> SortCompletionList(std::vector<std::string> Words)
{
    // The sort is stable, so words that differ only in case keep their order: "b", "A", "a"
    // becomes "A", "a", "b".
    std::stable_sort(Words.begin(), Words.end(),
                     [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
    return Words;
}

std::vector<std::string> TextBoxLines(std::string_view Text)
{
    // Each line is copied into its own string, so the result does not depend on the lifetime of
    // Text.
    std::vector<std::string> lines;
    for (const std::string_view line : TStrings::SplitLines(Text))
        lines.emplace_back(line);
    return lines;
}

std::string JoinTextBoxLines(const std::vector<std::string>& Lines)
{
    std::string text;
    for (size_t i = 0; i < Lines.size(); ++i) {
        // Line ends go between lines only: "a", "", "b" gives "a\n\nb". An empty list and a list
        // of one empty line both give an empty text.
        if (i > 0)
            text += '\n';
        text += Lines[i];
    }
    return text;
}

int GutterWidthRule(int Width, bool LineNumbers)
{
    // With line numbers a width of 30 becomes 56 and 80 stays; without them 30 stays 30.
    return LineNumbers ? std::max(Width, MinLineNumberGutterWidth) : Width;
}

// For example, -3 gives -1, 1 gives 1 and 7 gives 2.
int FixTagsRadioIndex(int Value) { return Value < 0 ? -1 : std::min(Value, 2); }
