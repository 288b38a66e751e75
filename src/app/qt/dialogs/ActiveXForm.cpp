/*
 * Fills the ActiveX dialog's form and turns its fields into a tag through BuildActiveXTag.
 */
#include "ActiveXForm.h"

#include "app/dialogs/TagBuilders.h"
#include "ui_ActiveXForm.h"

QPointer<TfrmActiveX> frmActiveX;

TfrmActiveX::TfrmActiveX(QWidget* Parent) : TTagDialog(Parent), ui(std::make_unique<Ui::TfrmActiveX>())
{
    ui->setupUi(this);
    SetupButtons(ui->btnOk, ui->btnCancel);
    SetUnbounded(ui->sedtWidth);
    SetUnbounded(ui->sedtHeight);
}

TfrmActiveX::~TfrmActiveX() = default;

std::string TfrmActiveX::BuildTag() const
{
    // The values are matched by position, so their order must stay that of the builder's field
    // structure.
    return BuildActiveXTag({FieldText(ui->edtID), FieldText(ui->edtClassID), ui->sedtWidth->value(),
                            ui->sedtHeight->value(), FieldText(ui->edtCodebase)});
}
