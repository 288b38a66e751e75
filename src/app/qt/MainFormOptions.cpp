// The main window's Options item: the dialog, and what the main window does once it has closed.
#include <memory>

#include "MainForm.h"
#include "OptionsForm.h"
#include "app/Settings.h"
#include "editor/CompletionProposal.h"
#include "platform/ProfileFile.h"
#include "platform/StringList.h"

void TfrmEditor::Options1Click()
{
    {
        // The dialog is freed when it closes, whichever way, so the next opening reads everything
        // afresh.
        const std::unique_ptr<TfrmOptions> form =
            frmOptions ? std::unique_ptr<TfrmOptions>(frmOptions) : std::make_unique<TfrmOptions>(*this);
        form->exec();
    }
    // OK and Cancel alike: the current document takes the stored settings and colours (a Cancel
    // has already put back the attribute colours it changed).
    ApplyEditorSettings();
    LoadCompletionList();
}

void TfrmEditor::LoadCompletionList()
{
    const ProfileFile settings(SettingsFileName());
    TStrings& words = cpHTML->ItemList();
    words.Clear();
    for (const std::string& word : ReadAutoCompleteList(settings))
        words.Add(word);
}
