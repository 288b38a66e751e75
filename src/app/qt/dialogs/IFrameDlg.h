#pragma once

#include <QPointer>
#include <memory>

#include "TagDialog.h"
#include "platform/Dialogs.h"

namespace Ui {
class TIFrameDlg;
}

// An inline frame: its name, source and size.
class TIFrameDlg : public TTagDialog {
    Q_OBJECT

public:
    explicit TIFrameDlg(QWidget* Parent = nullptr);
    ~TIFrameDlg() override;

    std::string BuildTag() const override;
    // The chosen file's full path goes into the source field.
    void sbtnBrowseClick();
    static TFileDialogSpec OpenDialog();

private:
    std::unique_ptr<Ui::TIFrameDlg> ui;
};

extern QPointer<TIFrameDlg> IFrameDlg;
