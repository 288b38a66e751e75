#pragma once

#include <QPointer>
#include <cstdint>
#include <memory>

#include "TagDialog.h"

namespace Ui {
class TEditBoxDlg;
}

// A one-line text or password field of a form: its name, value and size.
class TEditBoxDlg : public TTagDialog {
    Q_OBJECT

public:
    explicit TEditBoxDlg(QWidget* Parent = nullptr);
    ~TEditBoxDlg() override;

    std::string BuildTag() const override;

    // 0 text field, 1 password field; the caption follows it when the dialog is shown.
    uint8_t Mode = 0;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    std::unique_ptr<Ui::TEditBoxDlg> ui;
};

extern QPointer<TEditBoxDlg> EditBoxDlg;
