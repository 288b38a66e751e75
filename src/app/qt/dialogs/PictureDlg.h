#pragma once

#include <QPointer>
#include <memory>
#include <string>

#include "TagDialog.h"
#include "platform/Dialogs.h"

namespace Ui {
class TPictureDlg;
}

// A picture: its source (with the size read from the file when it is chosen by browsing), the
// alternate text, name, size, spacing and layout, and in the advanced part two mouse events.
class TPictureDlg : public TTagDialog {
    Q_OBJECT

public:
    explicit TPictureDlg(QWidget* Parent = nullptr);
    ~TPictureDlg() override;

    std::string BuildTag() const override;
    void sbtnBrowseClick();
    // Shows or hides the advanced part.
    void btnAdvancedClick();
    static TFileDialogSpec OpenDialog();

    // The page being edited; empty for an untitled page or none. Set before every showing.
    std::string DocumentPath;

    static constexpr int NormalHeight = 265;
    static constexpr int AdvancedHeight = 322;

private:
    std::unique_ptr<Ui::TPictureDlg> ui;
};

extern QPointer<TPictureDlg> PictureDlg;
