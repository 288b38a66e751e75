// The main window's code-snippet commands: Update code snippets over the loaded project, the
// snippet recovery wizard and the Body snatcher.

#include <unistd.h>

#include <QAction>

#include "MainForm.h"
#include "SnippetWiz.h"
#include "UpdateCodeSnippetsForm.h"
#include "app/SnipUtil.h"
#include "app/SnippetMarkers.h"
#include "platform/Clipboard.h"
#include "platform/FileSystem.h"
#include "ui_MainForm.h"

namespace {

constexpr const char* SOpenPageRewritten =
    " was rewritten on disk by Update code snippets; its open document still shows the text it had.";

}  // namespace

void TfrmEditor::ConnectSnippets()
{
    const std::pair<QAction*, void (TfrmEditor::*)()> bindings[] = {
        {ui->Updatecodesnippets1, &TfrmEditor::Updatecodesnippets1Click},
        {ui->SnippetrecoveryWizard1, &TfrmEditor::SnippetrecoveryWizard1Click},
        {ui->Bodysnatcher1, &TfrmEditor::Bodysnatcher1Click},
    };
    for (const auto& binding : bindings) {
        const auto handler = binding.second;
        connect(binding.first, &QAction::triggered, this, [this, handler] { Guard([&] { (this->*handler)(); }); });
    }
}

void TfrmEditor::Updatecodesnippets1Click()
{
    // Open documents are left alone (their text may hold edits of the user's); each one whose page
    // was rewritten is named, so that the user knows the two now differ.
    TfrmUpdateCodeSnippets::ShowUpdate(this, FProjectFileName, [this](const std::string& Page) {
        if (IsFileOpen(Page))
            AddMessage(0, 0, Page + SOpenPageRewritten);
    });
}

void TfrmEditor::SnippetrecoveryWizard1Click()
{
    std::string folder = CurrentSnippetFolder();
    if (folder.empty())
        folder = SnippetsFolder();
    TSnippetWiz::ShowWizard(this, folder);
    if (WizardOutputFile.empty() || !FileExists(WizardOutputFile))
        return;
    const std::string folderOfFile = ExtractFilePath(WizardOutputFile);
    if (!folderOfFile.empty() && ::chdir(folderOfFile.c_str()) != 0) {
        // The current folder stays as it was; the file is opened by its full path.
    }
    OpenDocumentTab(WizardOutputFile, false);
}

void TfrmEditor::Bodysnatcher1Click()
{
    const std::optional<std::vector<std::string>> chosen = Dialogs().OpenFile(OpenDialog());
    if (!chosen || chosen->empty() || chosen->front().empty())
        return;
    const std::string page = ExpandFileName(chosen->front());
    const std::string body = GetBodyTag(page);
    if (!body.empty()) {
        ClipboardSetText(body);
        Dialogs().Beep(MB_ICONASTERISK);
        Dialogs().MessageBox("The body from " + page + " was copied to the clipboard", ApplicationTitle,
                             MB_OK | MB_ICONASTERISK);
    } else {
        Dialogs().Beep(MB_ICONHAND);
        Dialogs().MessageBox("No body was found in " + page, ApplicationTitle, MB_OK | MB_ICONHAND);
    }
}
