// The main window's Macros menu: recording into "default.mcr" beside the executable, playing the
// current macro, saving it elsewhere and opening another.

#include <QAction>

#include "MainForm.h"
#include "app/MacroRecorder.h"
#include "platform/AppPaths.h"
#include "platform/FileSystem.h"
#include "platform/ScreenCursor.h"
#include "platform/SysUtils.h"
#include "ui_MainForm.h"

namespace {

constexpr const char* SMacroFilter = "Macro files|*.mcr|All files|*.*";
constexpr const char* SDefaultMacro = "default";

}  // namespace

TFileDialogSpec TfrmEditor::SaveMacroDlg()
{
    TFileDialogSpec spec;
    spec.DefaultExt = ".mcr";
    spec.Filter = SMacroFilter;
    spec.OverwritePrompt = true;
    spec.PathMustExist = true;
    return spec;
}

TFileDialogSpec TfrmEditor::OpenMacroDlg()
{
    TFileDialogSpec spec;
    spec.DefaultExt = ".mcr";
    spec.Filter = SMacroFilter;
    return spec;
}

void TfrmEditor::Macros1Click()
{
    ui->Record1->setEnabled(false);
    ui->Playback1->setEnabled(false);
    ui->SaveMacroAs->setEnabled(false);
    if (!CurrentEditor())
        return;
    const TMacroMagic::TMacroState state = mmMacro.State();
    ui->Record1->setEnabled(true);
    const std::string& name = mmMacro.MacroName();
    ui->Playback1->setEnabled(!name.empty() && FileExists(AppPaths::ReadLocation(MacroFileName(name))) &&
                              state != TMacroMagic::msRecording);
    if (state == TMacroMagic::msReady) {
        ui->SaveMacroAs->setEnabled(!Trim(name).empty());
        ui->OpenMacroFile->setEnabled(true);
    }
}

std::string TfrmEditor::DefaultMacroName() const { return AppPaths::ExeFolder() + SDefaultMacro; }

void TfrmEditor::Record1Click()
{
    // The same item starts and stops a recording.
    if (mmMacro.State() != TMacroMagic::msRecording) {
        mmMacro.SetMacroName(DefaultMacroName());
        mmMacro.Record();
    } else {
        mmMacro.Stop();
    }
}

void TfrmEditor::Playback1Click()
{
    if (mmMacro.State() != TMacroMagic::msRecording)
        mmMacro.Play();
}

void TfrmEditor::SaveMacroAsClick()
{
    const std::optional<std::string> chosen = Dialogs().SaveFile(SaveMacroDlg());
    if (!chosen || chosen->empty())
        return;
    // The file that plays: a macro opened by another name (keys.txt) plays keys.mcr.
    const std::string source = MacroFileName(mmMacro.MacroName());
    const THourGlass hourGlass;
    // A copy that fails says why (the message loop shows it); the macro's name stays.
    const std::string data = ReadFileBytes(AppPaths::ReadLocation(source));
    WriteFileAtomically(ExpandFileName(*chosen), data);
}

void TfrmEditor::OpenMacroFileClick()
{
    const std::optional<std::vector<std::string>> chosen = Dialogs().OpenFile(OpenMacroDlg());
    if (!chosen || chosen->empty() || chosen->front().empty())
        return;
    mmMacro.SetMacroName(ExpandFileName(chosen->front()));
    Macros1Click();
}
