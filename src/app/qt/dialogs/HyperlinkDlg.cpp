/*
 * Gathers a link's text, address and target frame for BuildHyperlinkTag, and replaces the whole
 * address each time a type is picked.
 */
#include "HyperlinkDlg.h"

#include "app/dialogs/TagBuilders.h"
#include "platform/qt/QtText.h"
#include "ui_HyperlinkDlg.h"

QPointer<THyperlinkDlg> HyperlinkDlg;

THyperlinkDlg::THyperlinkDlg(QWidget* Parent) : TTagDialog(Parent), ui(std::make_unique<Ui::THyperlinkDlg>())
{
    ui->setupUi(this);
    SetupButtons(ui->btnOk, ui->btnCancel);
    ui->edtTarget->setCurrentIndex(-1);
    ui->edtTarget->clearEditText();
    ui->cboType->setCurrentIndex(0);
    cboTypeChange();
    // activated comes only from the user's own pick, the same entry again included, so repicking
    // the current type also resets the address.
    connect(ui->cboType, &QComboBox::activated, this, [this] { Guard([this] { cboTypeChange(); }); });
}

THyperlinkDlg::~THyperlinkDlg() = default;

void THyperlinkDlg::cboTypeChange()
{
    ui->edtURL->setText(ToQString(HyperlinkTypeURL(FieldText(ui->cboType))));
}

std::string THyperlinkDlg::BuildTag() const
{
    return BuildHyperlinkTag({FieldText(ui->edtText), FieldText(ui->edtURL), FieldText(ui->edtTarget)});
}
