#pragma once

#include <QPointer>
#include <memory>

#include "TagDialog.h"

namespace Ui {
class TListCreatorDlg;
}

// The List Creator: an ordered or unordered list, its marker type and its items, one a line.
class TListCreatorDlg : public TTagDialog {
    Q_OBJECT

public:
    explicit TListCreatorDlg(QWidget* Parent = nullptr);
    ~TListCreatorDlg() override;

    std::string BuildTag() const override;
    // The marker types of the chosen kind of list, the first one selected.
    void rbOrderedClick();
    void rbUnorderedClick();

private:
    void FillMarkerTypes(bool Ordered);

    std::unique_ptr<Ui::TListCreatorDlg> ui;
};

extern QPointer<TListCreatorDlg> ListCreatorDlg;
