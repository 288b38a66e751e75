/*
 * Carries out the commands on code snippets: use, create, delete, edit and add a folder. Each
 * takes a path or folder from the caller and reaches the main window through the host's callbacks,
 * which may be unset and are tested before a call. Commands that change the disk do so first and
 * refresh the views afterwards, so that the views show the new state. A cancelled dialog ends a
 * command with an empty or false result, while failures are raised as exceptions.
 */
#include "SnippetCommands.h"

#include "SnippetMarkers.h"
#include "editor/CustomCodeEdit.h"
#include "platform/Clipboard.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/ShellExecute.h"
#include "platform/StringList.h"

namespace {

constexpr const char* SSnippetFilter = "Brisel Code Snippet|*.bcn|All files|*.*";
constexpr const char* SNewSnippetHeader = "<!--Snippet:Untitled code snippet-->";
constexpr const char* SSnippetCopied = "Code snippet copied to the clipboard.";
constexpr const char* SDeleteSnippet = "Delete the code snippet in ";
constexpr const char* SConfirm = "Confirm";
constexpr const char* SNewFolderCaption = "Create a new folder under: ";
constexpr const char* SNewFolder = "New folder";

void Refresh(const TSnippetCommandHost& Host)
{
    if (Host.RefreshSnippetViews)
        Host.RefreshSnippetViews();
}

}  // namespace

TFileDialogSpec SaveCodeSnipDlg(const std::string& Folder)
{
    TFileDialogSpec spec;
    spec.DefaultExt = ".bcn";
    spec.Filter = SSnippetFilter;
    spec.InitialDir = Folder;
    // An existing snippet would otherwise be emptied without a word.
    spec.OverwritePrompt = true;
    return spec;
}

// The marker name and the whole block are made before the editor or the clipboard is touched, so
// an error leaves both as they were.
void SnippetUse(const TSnippetCommandHost& Host, const std::string& SnippetPath)
{
    if (SnippetPath.empty())
        return;
    const std::string name = SnippetMarkerName(SnippetPath);
    if (name.empty())
        throw Exception("\"" + SnippetPath + "\" is not in the code snippets folder \"" + SnippetsFolder() +
                        "\": a page's marker could not name it.");
    TStringList lines;
    lines.LoadFromFile(SnippetPath);  // a snippet that cannot be read raises before anything changes
    const std::string block = BuildSnippetBlock(name, lines);
    // A missing callback and a callback that returns no editor are treated alike: the block goes
    // to the clipboard instead.
    if (TCustomCodeEdit* editor = Host.CurrentEditor ? Host.CurrentEditor() : nullptr) {
        // One undoable insertion in place of the selection; the clipboard keeps what the user put
        // there.
        editor->PasteText(block);
        return;
    }
    ClipboardSetText(block);
    Dialogs().Beep(MB_ICONASTERISK);
    if (Host.AddMessage)
        Host.AddMessage(SSnippetCopied);
}

std::string SnippetNew(const TSnippetCommandHost& Host, const std::string& CurrentFolder)
{
    const std::optional<std::string> chosen = Dialogs().SaveFile(SaveCodeSnipDlg(CurrentFolder));
    if (!chosen || chosen->empty())
        return {};
    // The full path is fixed now, so the file saved, opened and returned is the same one even if
    // the current folder changes.
    const std::string file = ExpandFileName(*chosen);
    TStringList lines;
    // This header carries the marker that GetSnippetDescription looks for, so a new snippet is
    // described as "Untitled code snippet" until it is edited.
    lines.Add(SNewSnippetHeader);
    lines.Add("");
    lines.SaveToFile(file);
    // The file must be saved by now, as the program that opens it reads it from disk.
    ShellExecuteOpen(file);
    Refresh(Host);
    return file;
}

bool SnippetDelete(const TSnippetCommandHost& Host, const std::string& SnippetPath)
{
    if (SnippetPath.empty() || !FileExists(SnippetPath))
        return false;
    // The caption the snippet list shows: the file's name without its extension.
    const std::string caption = ChangeFileExt(ExtractFileName(SnippetPath), "");
    // The inner brackets make a std::string first; without them two character pointers would be
    // added, which does not compile. For table.bcn the question reads: Delete the code snippet in
    // "table" ? Any answer but Yes keeps the file.
    if (BeepAndAsk(SDeleteSnippet + ("\"" + caption + "\"") + " ?", SConfirm, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    DeleteFile(SnippetPath);
    Refresh(Host);
    return true;
}

// Opening returns nothing to wait for, so the views are not refreshed here; an empty path does
// nothing.
void SnippetEdit(const std::string& SnippetPath)
{
    if (!SnippetPath.empty())
        ShellExecuteOpen(SnippetPath);
}

std::string SnippetNewFolder(const TSnippetCommandHost& Host, const std::string& CurrentFolder)
{
    const std::optional<std::string> value =
        Dialogs().InputBox(SNewFolderCaption + CurrentFolder, SNewFolder, SNewFolder);
    // ForceDirectories creates missing parents too, so without the DirectoryExists test a current
    // folder that has been removed would come back.
    if (!value || value->empty() || !DirectoryExists(CurrentFolder))
        return {};
    const std::string folder = IncludeTrailingPathDelimiter(CurrentFolder) + *value;
    // The exception leaves before the refresh, so the returned path names a folder that could be
    // created.
    if (!ForceDirectories(folder))
        throw EInOutError("Cannot create the folder \"" + folder + "\".");
    Refresh(Host);
    return folder;
}
