/*
 * Reads and writes typed keys of the settings file, and prepares the messages about files that
 * cannot be used where they stand. A setting constant carries its section, key and default, so the
 * readers below need just an open ProfileFile, and each single-key reader opens its own. The
 * notice about the settings' location makes the user's copy as a side effect, and that copy's
 * existence is what keeps the notice from coming back.
 */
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

// Goes through the other overload so that the range test applies to both.
int TIntSetting::Read(const ProfileFile& File) const { return Read(File, Default); }

int TIntSetting::Read(const ProfileFile& File, int OtherDefault) const
{
    const int value = File.ReadInteger(Section, Ident, OtherDefault);
    // Both bounds are allowed values: with TabSize's maximum of 256 and default of 5, 256 is kept
    // and 257 reads as 5. OtherDefault itself is returned without a range test.
    return value < Min || value > Max ? OtherDefault : value;
}

// The range is not tested on writing; a value outside it is stored and then reads back as the
// default.
void TIntSetting::Write(ProfileFile& File, int Value) const { File.WriteInteger(Section, Ident, Value); }

std::string SettingsLocationNotice()
{
    if (AppPaths::ExeFolderWritable())
        return {};
    const std::string name = SettingsFileName();
    const std::string copy = AppPaths::UserCopyName(name);
    // An existing copy means the user was told before, and it may hold newer settings, so it is
    // neither overwritten nor announced again.
    if (FileExists(copy))
        return {};
    std::string bytes;
    try {
        bytes = ReadFileBytes(name);
    } catch (const EInOutError&) {
        // No settings yet: the copy starts empty.
    }
    try {
        // The folder has to be there before the file can be written into it.
        ForceDirectories(ExtractFilePath(copy));
        WriteFileAtomically(copy, bytes);
    } catch (const EInOutError&) {
        // Nowhere to keep them: the program goes on with what it can read, and a write that fails
        // says so when it happens.
        return {};
    }
    return "The folder \"" + AppPaths::ExeFolder() + "\" cannot be written. " + "Orvane keeps its settings in \"" +
           ExtractFilePath(copy) + "\".";
}

std::vector<std::string> DescribeUnreadableFiles(const std::vector<TOwnFile>& Files)
{
    std::vector<std::string> messages;
    for (const TOwnFile& file : Files) {
        std::string reason = UnreadableReason(file.FileName);
        if (reason.empty())
            continue;
        // The consequence follows as a sentence of its own, so the reason needs a full stop.
        // "Access denied" becomes: The settings file "x.ini" cannot be read: Access denied. Then
        // the consequence. The empty reason was skipped above, so back() has a character to look
        // at.
        if (reason.back() != '.')
            reason += '.';
        messages.push_back(file.Kind + " \"" + file.FileName + "\" cannot be read: " + reason + " " + file.Consequence);
    }
    return messages;
}

namespace {
// The return type follows the setting, bool or int. Opening the file on each call lets a changed
// setting take effect at the next read.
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
    // One open file serves the three options, which spares opening it once per key.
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
        const std::string_view line = lines[i];
        const size_t eq = line.find('=');
        // Cutting at the first "=" keeps those that belong to the text: Line1=a href="x" gives a
        // href="x".
        words.emplace_back(eq == std::string_view::npos ? line : line.substr(eq + 1));
    }
    return words;
}

void WriteAutoCompleteList(ProfileFile& File, const TStrings& Lines)
{
    // Without the erase, writing two lines over a list of five would leave the old Line3 to Line5,
    // and ReadAutoCompleteList would return them.
    File.EraseSection(SAutoCompleteSection);
    for (int i = 0; i < Lines.Count(); ++i)
        File.WriteString(SAutoCompleteSection, "Line" + std::to_string(i + 1), Lines[i]);
}
