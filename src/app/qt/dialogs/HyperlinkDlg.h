#pragma once

#include <QPointer>
#include <memory>

#include "TagDialog.h"

namespace Ui {
class THyperlinkDlg;
}

// A hyperlink: the link text, the kind of address, the address and the target frame.
class THyperlinkDlg : public TTagDialog {
    Q_OBJECT

public:
    explicit THyperlinkDlg(QWidget* Parent = nullptr);
    ~THyperlinkDlg() override;

    std::string BuildTag() const override;
    // A type picked: the URL starts again from it.
    void cboTypeChange();

private:
    std::unique_ptr<Ui::THyperlinkDlg> ui;
};

extern QPointer<THyperlinkDlg> HyperlinkDlg;
