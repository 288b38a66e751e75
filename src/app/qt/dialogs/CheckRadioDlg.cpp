/*
 * Serves check boxes and radio buttons with one dialog: the mode setters prepare caption and name,
 * and BuildTag passes Mode on to choose the kind.
 */
#include "CheckRadioDlg.h"

#include "app/dialogs/TagBuilders.h"
#include "app/dialogs/TagRandom.h"
#include "ui_CheckRadioDlg.h"

QPointer<TCheckRadioDlg> CheckRadioDlg;

TCheckRadioDlg::TCheckRadioDlg(QWidget* Parent) : TTagDialog(Parent), ui(std::make_unique<Ui::TCheckRadioDlg>())
{
    ui->setupUi(this);
    SetupButtons(ui->btnOk, ui->btnCancel);
}

TCheckRadioDlg::~TCheckRadioDlg() = default;

void TCheckRadioDlg::SetCheckboxMode()
{
    Mode = true;
    setWindowTitle(QStringLiteral("Checkbox"));
    ui->edtName->setText(QStringLiteral("Checkbox") + QString::number(ProgramRandom().Next(100)));
}

void TCheckRadioDlg::SetRadioMode()
{
    Mode = false;
    setWindowTitle(QStringLiteral("Radiobutton"));
    // The name begins with Radio, not with the caption's Radiobutton; a draw of 7 gives Radio7.
    ui->edtName->setText(QStringLiteral("Radio") + QString::number(ProgramRandom().Next(100)));
}

std::string TCheckRadioDlg::BuildTag() const
{
    return BuildCheckRadioTag({Mode, FieldText(ui->edtName), ui->cbxChecked->isChecked()});
}
