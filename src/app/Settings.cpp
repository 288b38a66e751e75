#include "Settings.h"

#include "platform/AppPaths.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/StringList.h"

std::string SettingsFileName() { return ChangeFileExt(AppPaths::ExeName(), ".ini"); }

bool TBoolSetting::Read(const ProfileFile& File) const { return File.ReadBool(Section, Ident, Default); }

bool TBoolSetting::Read(const ProfileFile& File, bool OtherDefault) const
{
    return File.ReadBool(Section, Ident, OtherDefault);
}

void TBoolSetting::Write(ProfileFile& File, bool Value) const { File.WriteBool(Section, Ident, Value); }

int TIntSetting::Read(const ProfileFile& File) const { return File.ReadInteger(Section, Ident, Default); }

void TIntSetting::Write(ProfileFile& File, int Value) const { File.WriteInteger(Section, Ident, Value); }

namespace {
template <typename Setting>
auto ReadOne(const Setting& setting)
{
    ProfileFile file(SettingsFileName());
    return setting.Read(file);
}
}  // namespace

bool ReadUnPrettyHTMLOnSave() { return ReadOne(UnPrettyHTMLOnSaveSetting); }
bool ReadShowOpenedMsg() { return ReadOne(ShowOpenedMsgSetting); }
int ReadFixTagsOnOpen() { return ReadOne(FixTagsOnOpenSetting); }
int ReadTabSize() { return ReadOne(TabSizeSetting); }
bool ReadFixTags() { return ReadOne(FixTagsSetting); }
bool ReadPrettyHTML() { return ReadOne(PrettyHTMLSetting); }

TPrettyHtmlOptions ReadPrettyHtmlOptions()
{
    ProfileFile file(SettingsFileName());
    TPrettyHtmlOptions options;
    options.IndentSize = IndentSizeSetting.Read(file);
    options.FixParagraphs = FixParagraphsSetting.Read(file);
    options.BreakTerminators = BreakTerminatorsSetting.Read(file);
    return options;
}

std::vector<std::string> ReadAutoCompleteList(const ProfileFile& File)
{
    TStringList lines;
    File.ReadSectionValues(SAutoCompleteSection, lines);
    std::vector<std::string> words;
    words.reserve(static_cast<size_t>(lines.Count()));
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        const size_t eq = line.find('=');
        words.push_back(eq == std::string::npos ? line : line.substr(eq + 1));
    }
    return words;
}

void WriteAutoCompleteList(ProfileFile& File, const TStrings& Lines)
{
    File.EraseSection(SAutoCompleteSection);
    for (int i = 0; i < Lines.Count(); ++i)
        File.WriteString(SAutoCompleteSection, "Line" + std::to_string(i + 1), Lines[i]);
}
