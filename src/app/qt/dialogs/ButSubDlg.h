#pragma once

#include <QPointer>
#include <cstdint>
#include <memory>

#include "TagDialog.h"

namespace Ui {
class TButSubDlg;
}

// A push, submit or reset button of a form: its name, value and size.
class TButSubDlg : public TTagDialog {
    Q_OBJECT

public:
    explicit TButSubDlg(QWidget* Parent = nullptr);
    ~TButSubDlg() override;

    std::string BuildTag() const override;
    // Each sets the caption, the value, a fresh name with a number 0-99 and the mode, whatever the
    // fields held.
    void SetButtonMode();
    void SetSubmitMode();
    void SetResetMode();

    // 0 button, 1 submit, 2 reset.
    uint8_t Mode = 1;

private:
    void SetMode(uint8_t AMode, const char* Caption, const char* Value);

    std::unique_ptr<Ui::TButSubDlg> ui;
};

extern QPointer<TButSubDlg> ButSubDlg;
