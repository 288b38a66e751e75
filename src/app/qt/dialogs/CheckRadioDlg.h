#pragma once

#include <QPointer>
#include <memory>

#include "TagDialog.h"

namespace Ui {
class TCheckRadioDlg;
}

// A check box or radio button of a form: its name and whether it starts checked.
class TCheckRadioDlg : public TTagDialog {
    Q_OBJECT

public:
    explicit TCheckRadioDlg(QWidget* Parent = nullptr);
    ~TCheckRadioDlg() override;

    std::string BuildTag() const override;
    // Each sets the mode, the caption and a fresh name with a number 0-99.
    void SetCheckboxMode();
    void SetRadioMode();

    // Set for a check box, clear for a radio button.
    bool Mode = true;

private:
    std::unique_ptr<Ui::TCheckRadioDlg> ui;
};

extern QPointer<TCheckRadioDlg> CheckRadioDlg;
