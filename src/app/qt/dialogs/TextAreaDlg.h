#pragma once

#include <QPointer>
#include <memory>

#include "TagDialog.h"

namespace Ui {
class TTextAreaDlg;
}

// A text area of a form: its name, rows, columns and default text.
class TTextAreaDlg : public TTagDialog {
    Q_OBJECT

public:
    explicit TTextAreaDlg(QWidget* Parent = nullptr);
    ~TTextAreaDlg() override;

    std::string BuildTag() const override;

private:
    std::unique_ptr<Ui::TTextAreaDlg> ui;
};

extern QPointer<TTextAreaDlg> TextAreaDlg;
