/*
 * Collects a form's action and method and builds its tag from them.
 */
#include "FormInfoDlg.h"

#include "app/dialogs/TagBuilders.h"
#include "ui_FormInfoDlg.h"

QPointer<TFormInfoDlg> FormInfoDlg;

TFormInfoDlg::TFormInfoDlg(QWidget* Parent) : TTagDialog(Parent), ui(std::make_unique<Ui::TFormInfoDlg>())
{
    ui->setupUi(this);
    SetupButtons(ui->btnOk, ui->btnCancel);
    // Leaves the method empty at the start, with neither an item selected nor text left over.
    ui->cboMethod->setCurrentIndex(-1);
    ui->cboMethod->clearEditText();
}

TFormInfoDlg::~TFormInfoDlg() = default;

std::string TFormInfoDlg::BuildTag() const { return BuildFormTag({FieldText(ui->edtText), FieldText(ui->cboMethod)}); }
