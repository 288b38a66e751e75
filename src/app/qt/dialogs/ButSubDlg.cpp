/*
 * Serves three kinds of form button with one dialog. A mode setter fills the caption and fields
 * through SetMode, and BuildTag later combines the stored mode with whatever the fields then hold.
 */
#include "ButSubDlg.h"

#include <string>

#include "app/dialogs/TagBuilders.h"
#include "app/dialogs/TagRandom.h"
#include "platform/qt/QtText.h"
#include "ui_ButSubDlg.h"

QPointer<TButSubDlg> ButSubDlg;

TButSubDlg::TButSubDlg(QWidget* Parent) : TTagDialog(Parent), ui(std::make_unique<Ui::TButSubDlg>())
{
    ui->setupUi(this);
    SetupButtons(ui->btnOk, ui->btnCancel);
    SetUnbounded(ui->sedtWidth);
}

TButSubDlg::~TButSubDlg() = default;

void TButSubDlg::SetMode(uint8_t AMode, const char* Caption, const char* Value)
{
    setWindowTitle(QString::fromLatin1(Caption));
    ui->edtValue->setText(QString::fromLatin1(Value));
    // The number makes repeated names less likely, not impossible: Submit with a draw of 42 gives
    // Submit42.
    ui->edtName->setText(QString::fromLatin1(Value) + QString::number(ProgramRandom().Next(100)));
    Mode = AMode;
}

void TButSubDlg::SetButtonMode() { SetMode(0, "Button information", "Button"); }

void TButSubDlg::SetSubmitMode() { SetMode(1, "Submit button information", "Submit"); }

void TButSubDlg::SetResetMode() { SetMode(2, "Reset button information", "Reset"); }

std::string TButSubDlg::BuildTag() const
{
    // Mode is public; a value other than 0 or 2 counts as submit.
    const TButtonMode mode = Mode == 0 ? TButtonMode::bmButton : Mode == 2 ? TButtonMode::bmReset : TButtonMode::bmSubmit;
    return BuildButtonTag({mode, FieldText(ui->edtName), FieldText(ui->edtValue), ui->sedtWidth->value()});
}
