/*
 * Adds a replacement text with its history to the search dialog. Its own form carries the search
 * controls too, and the base class's helpers serve both combo boxes.
 */
#include "TextReplaceDialog.h"

#include <QComboBox>

#include "platform/qt/QtText.h"
#include "ui_TextReplaceDialog.h"

TTextReplaceDialog::TTextReplaceDialog(QWidget* Owner)
    : TTextSearchDialog(Owner, TOwnForm{}), ui(std::make_unique<Ui::TTextReplaceDialog>())
{
    // The order matters: the base constructor chosen by TOwnForm builds no controls, and
    // BindControls can find them only once setupUi has made them.
    ui->setupUi(this);
    UseTypedText(*ui->cbReplaceText);
    BindControls();
}

TTextReplaceDialog::~TTextReplaceDialog() = default;

std::string TTextReplaceDialog::ReplaceText() const { return FromQString(ui->cbReplaceText->currentText()); }

void TTextReplaceDialog::SetReplaceText(const std::string& Value)
{
    ui->cbReplaceText->setEditText(ToQString(Value));
}

std::string TTextReplaceDialog::ReplaceTextHistory() const { return ComboHistory(*ui->cbReplaceText); }

void TTextReplaceDialog::SetReplaceTextHistory(const std::string& Value)
{
    SetComboHistory(*ui->cbReplaceText, Value);
}

void TTextReplaceDialog::MoveTextsToHistory()
{
    TTextSearchDialog::MoveTextsToHistory();
    MoveTextToHistoryTop(*ui->cbReplaceText);
}
