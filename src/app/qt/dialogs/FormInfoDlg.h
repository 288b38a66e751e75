/*
 * Declares the dialog that gathers the action and method of a form and returns them as a tag.
 */
#pragma once

#include <QPointer>
#include <memory>

#include "TagDialog.h"

namespace Ui {
class TFormInfoDlg;
}

// A form block: its action and method.
class TFormInfoDlg : public TTagDialog {
    Q_OBJECT

public:
    explicit TFormInfoDlg(QWidget* Parent = nullptr);
    // Defined in the source file, where the Ui class is complete, as unique_ptr needs.
    ~TFormInfoDlg() override;

    std::string BuildTag() const override;

private:
    std::unique_ptr<Ui::TFormInfoDlg> ui;
};

extern QPointer<TFormInfoDlg> FormInfoDlg;
