#pragma once

#include <QPointer>
#include <memory>

#include "TagDialog.h"

namespace Ui {
class THorizLineDlg;
}

// A horizontal rule: centred or not, shaded or not, its width, size and one of the browser-safe
// colours.
class THorizLineDlg : public TTagDialog {
    Q_OBJECT

public:
    explicit THorizLineDlg(QWidget* Parent = nullptr);
    ~THorizLineDlg() override;

    std::string BuildTag() const override;

private:
    std::unique_ptr<Ui::THorizLineDlg> ui;
};

extern QPointer<THorizLineDlg> HorizLineDlg;
