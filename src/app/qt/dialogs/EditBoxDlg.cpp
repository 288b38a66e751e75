/*
 * Edits a text or password field, with Mode deciding both the caption and the tag.
 */
#include "EditBoxDlg.h"

#include "app/dialogs/TagBuilders.h"
#include "ui_EditBoxDlg.h"

QPointer<TEditBoxDlg> EditBoxDlg;

TEditBoxDlg::TEditBoxDlg(QWidget* Parent) : TTagDialog(Parent), ui(std::make_unique<Ui::TEditBoxDlg>())
{
    ui->setupUi(this);
    SetupButtons(ui->btnOk, ui->btnCancel);
    SetUnbounded(ui->sedtSize);
}

TEditBoxDlg::~TEditBoxDlg() = default;

void TEditBoxDlg::showEvent(QShowEvent* Event)
{
    // Mode is a plain field with no setter, so the caption is chosen at each showing; set Mode
    // before that.
    setWindowTitle(Mode ? QStringLiteral("Password information") : QStringLiteral("Editbox information"));
    TTagDialog::showEvent(Event);
}

std::string TEditBoxDlg::BuildTag() const
{
    return BuildEditBoxTag({Mode != 0, FieldText(ui->edtName), FieldText(ui->edtValue), ui->sedtSize->value()});
}
