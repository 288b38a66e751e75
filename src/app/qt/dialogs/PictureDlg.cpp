/*
 * Gathers a picture's fields for BuildPictureTag. Browsing fills in the source and, when the
 * file's size can be read, the height and width too. The path written depends on DocumentPath and
 * the relative box at that moment, so DocumentPath must be set before the dialog is shown, and
 * changing the box later does not rewrite the source.
 */
#include "PictureDlg.h"

#include "app/dialogs/TagBuilders.h"
#include "app/images/ImageSize.h"
#include "platform/qt/QtText.h"
#include "ui_PictureDlg.h"

QPointer<TPictureDlg> PictureDlg;

TPictureDlg::TPictureDlg(QWidget* Parent) : TTagDialog(Parent), ui(std::make_unique<Ui::TPictureDlg>())
{
    ui->setupUi(this);
    SetupButtons(ui->btnOk, ui->btnCancel);
    for (QSpinBox* spin : {ui->sedtHeight, ui->sedtWidth, ui->sedtHoriz, ui->sedtVert, ui->sedtBorder})
        SetUnbounded(spin);
    // The dialog starts in its normal state, which must match the button's ">>" caption, as
    // btnAdvancedClick goes by that caption.
    ui->edtMouseOver->setEnabled(false);
    ui->edtMouseOut->setEnabled(false);
    Bind(ui->sbtnBrowse, [this] { sbtnBrowseClick(); });
    Bind(ui->btnAdvanced, [this] { btnAdvancedClick(); });
}

TPictureDlg::~TPictureDlg() = default;

TFileDialogSpec TPictureDlg::OpenDialog()
{
    TFileDialogSpec spec;
    spec.DefaultExt = ".jpg";
    spec.Filter =
        "All supported images|*.jpeg;*.jpg;*.gif;*.png;*.tiff;*.tif;*.bmp|JPEG files|*.jpeg;*.jpg|"
        "Compuserve GIF format|*.gif|PNG files|*.png|TIFF files|*.tiff;*.tif|Bitmap files|*.bmp|All files|*.*";
    return spec;
}

void TPictureDlg::sbtnBrowseClick()
{
    const auto files = Dialogs().OpenFile(OpenDialog());
    // Cancelling leaves the source and size as they were.
    if (!files)
        return;
    const std::string& file = files->front();
    // Zeroed first, so that a file whose size cannot be read does not keep the size of the picture
    // before it.
    ui->sedtHeight->setValue(0);
    ui->sedtWidth->setValue(0);
    int height = 0;
    int width = 0;
    if (GetImageSize(file, height, width)) {
        ui->sedtHeight->setValue(height);
        ui->sedtWidth->setValue(width);
    }
    ui->edtText->setText(FileNameToQString(PictureSourcePath(DocumentPath, file, ui->cbxRelative->isChecked())));
}

void TPictureDlg::btnAdvancedClick()
{
    // Disabled fields are out of the tab order as well.
    const bool advanced = ui->btnAdvanced->text().contains(QStringLiteral(">>"));
    // The button's caption is the only record of the state. With ">>" in it, a click sets height
    // 322 and changes the caption to "<< Norm&al"; the next click finds no ">>" and goes back to
    // 265. A new caption must keep that mark.
    setFixedSize(width(), advanced ? AdvancedHeight : NormalHeight);
    ui->btnAdvanced->setText(advanced ? QStringLiteral("<< Norm&al") : QStringLiteral("&Advanced >>"));
    ui->edtMouseOver->setEnabled(advanced);
    ui->edtMouseOut->setEnabled(advanced);
}

std::string TPictureDlg::BuildTag() const
{
    TPictureFields fields;
    fields.Source = FieldText(ui->edtText);
    fields.Alternate = FieldText(ui->edtAlternate);
    fields.Name = FieldText(ui->edtName);
    fields.Alignment = FieldText(ui->cboAlignment);
    fields.Height = ui->sedtHeight->value();
    fields.Width = ui->sedtWidth->value();
    fields.HSpace = ui->sedtHoriz->value();
    fields.VSpace = ui->sedtVert->value();
    fields.Border = ui->sedtBorder->value();
    // Both mouse fields are read even while disabled, so text entered there still counts after the
    // advanced part is folded away.
    fields.MouseOver = FieldText(ui->edtMouseOver);
    fields.MouseOut = FieldText(ui->edtMouseOut);
    return BuildPictureTag(fields);
}
