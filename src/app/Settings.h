#pragma once

#include <climits>
#include <string>
#include <vector>

class ProfileFile;
class TStrings;

// The application's settings file: the executable's path with the extension ".ini". Every reader
// opens it, reads and closes it again; nothing is cached except the Pretty HTML options, which
// are read once at program start.

std::string SettingsFileName();

// Sections.
inline constexpr const char* SOptionsSection = "Options";
inline constexpr const char* SAutoCompleteSection = "AutoComplete";
inline constexpr const char* SLastUsedProjectSection = "LastUsedProject";

// A boolean key and the default its readers use.
struct TBoolSetting {
    const char* Section;
    const char* Ident;
    bool Default;
    bool Read(const ProfileFile& File) const;
    bool Read(const ProfileFile& File, bool OtherDefault) const;
    void Write(ProfileFile& File, bool Value) const;
};

// An integer key, the default its readers use and the values it may take: a value outside
// Min..Max (a hand-edited file, a damaged one) reads as the default, so that no setting can make
// the program build lines of a hundred million blanks or overflow a pixel position.
struct TIntSetting {
    const char* Section;
    const char* Ident;
    int Default;
    int Min = INT_MIN;
    int Max = INT_MAX;
    int Read(const ProfileFile& File) const;
    // For keys whose default is the editor's current value.
    int Read(const ProfileFile& File, int OtherDefault) const;
    void Write(ProfileFile& File, int Value) const;
};

// [Options]
inline constexpr TIntSetting WinStateSetting{SOptionsSection, "WinState", 1};
inline constexpr TBoolSetting StartWithEmptySetting{SOptionsSection, "StartWithEmpty", false};
inline constexpr TBoolSetting InspectorVisibleSetting{SOptionsSection, "InspectorVisible", true};
inline constexpr TBoolSetting ReloadProjectSetting{SOptionsSection, "ReloadProject", true};
// The document opener reads it with true; the Options dialog shows false when the key is missing.
inline constexpr TBoolSetting ShowOpenedMsgSetting{SOptionsSection, "ShowOpenedMsg", true};
inline constexpr TBoolSetting FixTagsSetting{SOptionsSection, "FixTags", true};
// 0 lower-case, 1 upper-case, any other value leaves tags alone.
inline constexpr TIntSetting FixTagsOnOpenSetting{SOptionsSection, "FixTagsOnOpen", 0};
inline constexpr TBoolSetting PrettyHTMLSetting{SOptionsSection, "PrettyHTML", true};
inline constexpr TBoolSetting UnPrettyHTMLOnSaveSetting{SOptionsSection, "UnPrettyHTMLOnSave", true};
inline constexpr TBoolSetting UnindentOnSaveSetting{SOptionsSection, "UnindentOnSave", true};
inline constexpr TBoolSetting FixTabsSetting{SOptionsSection, "FixTabs", true};
// 0 or less leaves tabs alone; at most the editor's largest tab width.
inline constexpr TIntSetting TabSizeSetting{SOptionsSection, "TabSize", 5, INT_MIN, 256};
inline constexpr TBoolSetting UpdateGeneratorSetting{SOptionsSection, "UpdateGenerator", true};
// Blanks per level, within the editor's tab width range.
inline constexpr TIntSetting IndentSizeSetting{SOptionsSection, "IndentSize", 2, 0, 256};
inline constexpr TBoolSetting FixParagraphsSetting{SOptionsSection, "FixParagraphs", true};
inline constexpr TBoolSetting BreakTerminatorsSetting{SOptionsSection, "BreakTerminators", true};
inline constexpr TBoolSetting LineNumbersSetting{SOptionsSection, "LineNumbers", false};
// The Options dialog's ranges.
inline constexpr TIntSetting RightEdgeSetting{SOptionsSection, "RightEdge", 80, 0, 999};
inline constexpr TIntSetting GutterWidthSetting{SOptionsSection, "GutterWidth", 0, 0, 100};
// Keys whose default is the editor's current value: the reader passes it.
inline constexpr const char* SEditorFontKey = "EditorFont";
inline constexpr const char* SEditorBackgroundKey = "EditorBackground";
inline constexpr const char* SGutterColorKey = "GutterColor";
inline constexpr const char* SSelForeColorKey = "SelForeColor";
inline constexpr const char* SSelBackColorKey = "SelBackColor";
inline constexpr const char* SGutterWidthKey = "GutterWidth";
// [LastUsedProject]
inline constexpr const char* SLastUsedProjectFileNameKey = "FileName";

// When the executable's folder cannot be written, the settings live in the user's folder
// (AppPaths). The first time, the copy there is made (from the file beside the executable when
// there is one) and the text that tells the user so is returned; otherwise the text is empty.
std::string SettingsLocationNotice();

// One of the program's own files (settings, palette, last project, schemes, macros, template), as
// the start checks it.
struct TOwnFile {
    std::string Kind;         // "The settings file"
    std::string FileName;     // where it is read from
    std::string Consequence;  // what the program does without it
};
// One message per file that exists but cannot be read (a folder or a named pipe in its place, no
// permission), naming it with the reason and what the program does about it; nothing for a file
// that is missing or can be read.
std::vector<std::string> DescribeUnreadableFiles(const std::vector<TOwnFile>& Files);

// Readers of single keys, each with the default of its key.
bool ReadUnPrettyHTMLOnSave();
bool ReadShowOpenedMsg();
int ReadFixTagsOnOpen();
int ReadTabSize();
bool ReadFixTags();
bool ReadPrettyHTML();

// The three options of Pretty HTML.
struct TPrettyHtmlOptions {
    int IndentSize = 2;
    bool FixParagraphs = true;
    bool BreakTerminators = true;
};
TPrettyHtmlOptions ReadPrettyHtmlOptions();

// [AutoComplete]: of every line of the section, the text after its first "=" (a line without "="
// stays whole), in the file's order; key names are not examined.
std::vector<std::string> ReadAutoCompleteList(const ProfileFile& File);
// Erases the section and writes Line1, Line2, ... in order (empty lines as empty values).
void WriteAutoCompleteList(ProfileFile& File, const TStrings& Lines);
