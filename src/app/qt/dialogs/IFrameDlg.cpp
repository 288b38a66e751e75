/*
 * Gathers a frame's name, source and size for BuildIFrameTag, with a file dialog as another way to
 * fill in the source.
 */
#include "IFrameDlg.h"

#include "app/dialogs/TagBuilders.h"
#include "platform/qt/QtText.h"
#include "ui_IFrameDlg.h"

QPointer<TIFrameDlg> IFrameDlg;

TIFrameDlg::TIFrameDlg(QWidget* Parent) : TTagDialog(Parent), ui(std::make_unique<Ui::TIFrameDlg>())
{
    ui->setupUi(this);
    SetupButtons(ui->btnOk, ui->btnCancel);
    // Replaces the range the form gives, so a size typed here is not clamped to it.
    SetUnbounded(ui->sedtHeight);
    SetUnbounded(ui->sedtWidth);
    Bind(ui->sbtnBrowse, [this] { sbtnBrowseClick(); });
}

TIFrameDlg::~TIFrameDlg() = default;

TFileDialogSpec TIFrameDlg::OpenDialog()
{
    TFileDialogSpec spec;
    spec.DefaultExt = ".wav";
    spec.Filter = "All supported files|*.html;*.htm|All files|*.*";
    return spec;
}

void TIFrameDlg::sbtnBrowseClick()
{
    // No result from the dialog leaves the source field as it was.
    if (const auto files = Dialogs().OpenFile(OpenDialog()))
        ui->edtSource->setText(FileNameToQString(files->front()));
}

std::string TIFrameDlg::BuildTag() const
{
    return BuildIFrameTag(
        {FieldText(ui->edtName), FieldText(ui->edtSource), ui->sedtHeight->value(), ui->sedtWidth->value()});
}
