/*
 * Builds the tag for an embedded sound from a source field, typed or filled by the browse button,
 * and two check boxes.
 */
#include "EmbedSoundDlg.h"

#include "app/dialogs/TagBuilders.h"
#include "platform/qt/QtText.h"
#include "ui_EmbedSoundDlg.h"

QPointer<TEmbedSoundDlg> EmbedSoundDlg;

TEmbedSoundDlg::TEmbedSoundDlg(QWidget* Parent) : TTagDialog(Parent), ui(std::make_unique<Ui::TEmbedSoundDlg>())
{
    ui->setupUi(this);
    SetupButtons(ui->btnOk, ui->btnCancel);
    Bind(ui->sbtnBrowse, [this] { sbtnBrowseClick(); });
}

TEmbedSoundDlg::~TEmbedSoundDlg() = default;

TFileDialogSpec TEmbedSoundDlg::OpenDialog()
{
    TFileDialogSpec spec;
    spec.DefaultExt = ".wav";
    // Descriptions and patterns alternate between bars; patterns within one entry are separated by
    // semicolons.
    spec.Filter = "All supported files|*.wav;*.au;*.ra|Windows WAV files|*.wav|AU files|*.au|"
                  "Real Audio files|*.ra|All files|*.*";
    return spec;
}

void TEmbedSoundDlg::sbtnBrowseClick()
{
    // Without a result the field keeps its text; otherwise only the first file is used.
    if (const auto files = Dialogs().OpenFile(OpenDialog()))
        ui->edtSoundFile->setText(FileNameToQString(files->front()));
}

std::string TEmbedSoundDlg::BuildTag() const
{
    return BuildSoundTag({FieldText(ui->edtSoundFile), ui->cbxInvisible->isChecked(), ui->cbxAutoStart->isChecked()});
}
