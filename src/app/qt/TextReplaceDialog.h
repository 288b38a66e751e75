#pragma once

#include <memory>
#include <string>

#include "TextSearchDialog.h"

namespace Ui {
class TTextReplaceDialog;
}

// The search dialog with the replacement text and its history below the search text.
class TTextReplaceDialog : public TTextSearchDialog {
    Q_OBJECT

public:
    explicit TTextReplaceDialog(QWidget* Owner);
    ~TTextReplaceDialog() override;

    std::string ReplaceText() const;
    void SetReplaceText(const std::string& Value);
    std::string ReplaceTextHistory() const;
    void SetReplaceTextHistory(const std::string& Value);

protected:
    void MoveTextsToHistory() override;

private:
    std::unique_ptr<Ui::TTextReplaceDialog> ui;
};
