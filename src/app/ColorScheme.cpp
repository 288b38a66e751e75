/*
 * Reads, lists, finds and appends colour schemes in a profile file the caller supplies. Small
 * readers turn each key into an optional value, so a missing or damaged entry stays distinct from
 * a real 0. Schemes are numbered from 1, and that number leads to a scheme's section. A caller
 * typically lists the titles, finds the number of the chosen one, then reads that scheme.
 */
#include "ColorScheme.h"

#include <algorithm>

#include "ColorGridTable.h"
#include "platform/AppPaths.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/SysUtils.h"

namespace {

constexpr const char* SSchemesSection = "Schemes";
constexpr const char* SCountKey = "Count";
constexpr const char* SUntitled = "Untitled ";

std::string SchemeSection(int Number) { return "Scheme" + std::to_string(Number); }

// Checks for the key first, because the optional result must tell an absent key from one that
// holds 0.
std::optional<int> ReadNumber(const ProfileFile& File, std::string_view Section, const std::string& Key)
{
    if (!File.ValueExists(Section, Key))
        return std::nullopt;
    int32_t value;
    // The variable has no initial value; it is read only after the conversion has succeeded.
    if (!TryStrToInt(File.ReadString(Section, Key, ""), value))
        return std::nullopt;
    return value;
}

std::optional<bool> ReadFlag(const ProfileFile& File, std::string_view Section, const std::string& Key)
{
    const std::optional<int> value = ReadNumber(File, Section, Key);
    if (!value)
        return std::nullopt;
    // Any number but 0 counts as set, so 2 or -1 reads as true.
    return *value != 0;
}

// A grid has 16 cells: no colour may be read for an index outside them.
std::optional<int> ReadGridIndex(const ProfileFile& File, std::string_view Section, const std::string& Key)
{
    const std::optional<int> value = ReadNumber(File, Section, Key);
    if (!value || !IsColorGridIndex(*value))
        return std::nullopt;
    return value;
}

// A hand-edited Count of a few billion would keep the dialog listing titles for hours (and a
// save would overflow it): more schemes than anyone lists are not read.
int SchemeCount(const ProfileFile& File)
{
    // A negative Count becomes 0, so the loops over the schemes do not run.
    return std::clamp(File.ReadInteger(SSchemesSection, SCountKey, 0), 0, MaxColorSchemes);
}

}  // namespace

std::string ColorSchemeFileName() { return ChangeFileExt(AppPaths::ExeName(), ".dcs"); }

std::string ColorSchemeTitle(const ProfileFile& File, int Number)
{
    return File.ReadString(SchemeSection(Number), "Title", SUntitled + std::to_string(Number));
}

std::vector<std::string> ReadColorSchemeTitles(const ProfileFile& File)
{
    std::vector<std::string> titles;
    const int count = SchemeCount(File);
    for (int i = 1; i <= count; ++i)
        titles.push_back(ColorSchemeTitle(File, i));
    return titles;
}

std::vector<std::string> SortColorSchemeTitles(std::vector<std::string> Titles)
{
    // After sorting, a title's place in the list is no longer its scheme number; FindColorScheme
    // gets the number back from the title.
    std::stable_sort(Titles.begin(), Titles.end(),
                     [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
    return Titles;
}

int FindColorScheme(const ProfileFile& File, std::string_view Title)
{
    // Goes through the whole list without stopping at a match: for the titles A, B, A, looking for
    // A gives 3. As numbering starts at 1, 0 is free to mean none.
    int found = 0;
    const int count = SchemeCount(File);
    for (int i = 1; i <= count; ++i)
        if (ColorSchemeTitle(File, i) == Title)
            found = i;
    return found;
}

TColorScheme ReadColorScheme(const ProfileFile& File, int Number)
{
    TColorScheme scheme;
    // Takes in the 0 that FindColorScheme gives for an unknown title, so its result can be passed
    // on unchecked.
    if (Number <= 0)
        return scheme;
    const std::string section = SchemeSection(Number);
    scheme.EditorBackground = ReadNumber(File, section, "EditorBackground");
    scheme.GutterColor = ReadNumber(File, section, "GutterColor");
    scheme.GutterWidth = ReadNumber(File, section, "GutterWidth");
    scheme.LineNumbers = ReadFlag(File, section, "LineNumbers");
    scheme.SelectionFore = ReadGridIndex(File, section, "SelectionFore");
    scheme.SelectionBack = ReadGridIndex(File, section, "SelectionBack");
    // Entries 4 and 7 share the name "value" and so the same keys; both get the same values here.
    for (size_t i = 0; i < SchemeAttributeNames.size(); ++i) {
        const std::string name = SchemeAttributeNames[i];
        TSchemeAttribute& a = scheme.Attributes[i];
        a.Foreground = ReadGridIndex(File, section, name + "fg");
        a.Background = ReadGridIndex(File, section, name + "bg");
        a.Bold = ReadFlag(File, section, name + "bold");
        a.Italic = ReadFlag(File, section, name + "ital");
        a.Underline = ReadFlag(File, section, name + "undr");
        a.StrikeOut = ReadFlag(File, section, name + "strk");
    }
    return scheme;
}

int AppendColorScheme(ProfileFile& File, std::string_view Title, const TColorScheme& Scheme)
{
    // With a Count of 3 the new scheme is number 4; with a missing or negative Count it is number
    // 1.
    const int number = SchemeCount(File) + 1;
    File.WriteInteger(SSchemesSection, SCountKey, number);
    const std::string section = SchemeSection(number);
    // An empty value writes nothing: a 0 in its place would read back as a real setting.
    const auto writeNumber = [&](const std::string& Key, const std::optional<int>& Value) {
        if (Value)
            File.WriteInteger(section, Key, *Value);
    };
    const auto writeFlag = [&](const std::string& Key, const std::optional<bool>& Value) {
        if (Value)
            File.WriteBool(section, Key, *Value);
    };
    File.WriteString(section, "Title", Title);
    writeNumber("EditorBackground", Scheme.EditorBackground);
    writeNumber("GutterColor", Scheme.GutterColor);
    writeNumber("GutterWidth", Scheme.GutterWidth);
    writeFlag("LineNumbers", Scheme.LineNumbers);
    writeNumber("SelectionFore", Scheme.SelectionFore);
    writeNumber("SelectionBack", Scheme.SelectionBack);
    // The two "value" entries write to the same keys, so where both hold a value the later one
    // stays. Changing one of them alone is therefore not enough.
    for (size_t i = 0; i < SchemeAttributeNames.size(); ++i) {
        const std::string name = SchemeAttributeNames[i];
        const TSchemeAttribute& a = Scheme.Attributes[i];
        writeNumber(name + "fg", a.Foreground);
        writeNumber(name + "bg", a.Background);
        writeFlag(name + "bold", a.Bold);
        writeFlag(name + "ital", a.Italic);
        writeFlag(name + "undr", a.Underline);
        writeFlag(name + "strk", a.StrikeOut);
    }
    return number;
}
