/*
 * Fills the dialog from its generated form and, when asked for the tag, passes the current field
 * contents on to the shared tag builder.
 */
#include "TextAreaDlg.h"

#include "app/dialogs/TagBuilders.h"
#include "ui_TextAreaDlg.h"

QPointer<TTextAreaDlg> TextAreaDlg;

TTextAreaDlg::TTextAreaDlg(QWidget* Parent) : TTagDialog(Parent), ui(std::make_unique<Ui::TTextAreaDlg>())
{
    ui->setupUi(this);
    SetupButtons(ui->btnOk, ui->btnCancel);
}

TTextAreaDlg::~TTextAreaDlg() = default;

std::string TTextAreaDlg::BuildTag() const
{
    return BuildTextAreaTag(
        {FieldText(ui->edtName), ui->sedtRows->value(), ui->sedtCols->value(), MemoLines(ui->mmoData)});
}
