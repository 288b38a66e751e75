#pragma once

#include <QPointer>
#include <memory>

#include "TagDialog.h"
#include "platform/Dialogs.h"

namespace Ui {
class TEmbedSoundDlg;
}

// An embedded sound: its source and whether it is hidden and starts by itself.
class TEmbedSoundDlg : public TTagDialog {
    Q_OBJECT

public:
    explicit TEmbedSoundDlg(QWidget* Parent = nullptr);
    ~TEmbedSoundDlg() override;

    std::string BuildTag() const override;
    // The chosen file's full path goes into the source field.
    void sbtnBrowseClick();
    static TFileDialogSpec OpenDialog();

private:
    std::unique_ptr<Ui::TEmbedSoundDlg> ui;
};

extern QPointer<TEmbedSoundDlg> EmbedSoundDlg;
