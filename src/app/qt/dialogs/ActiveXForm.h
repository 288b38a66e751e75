#pragma once

#include <QPointer>
#include <memory>

#include "TagDialog.h"

namespace Ui {
class TfrmActiveX;
}

// An ActiveX object: its name, class id, size and code base.
class TfrmActiveX : public TTagDialog {
    Q_OBJECT

public:
    explicit TfrmActiveX(QWidget* Parent = nullptr);
    ~TfrmActiveX() override;

    std::string BuildTag() const override;

private:
    std::unique_ptr<Ui::TfrmActiveX> ui;
};

extern QPointer<TfrmActiveX> frmActiveX;
