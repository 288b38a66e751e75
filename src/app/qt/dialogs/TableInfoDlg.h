#pragma once

#include <QPointer>
#include <memory>

#include "TagDialog.h"
#include "app/dialogs/TableCells.h"

namespace Ui {
class TTableInfoDlg;
}

// The Table Designer: a grid of cells, a caption, the width, the border and whether the table is
// centred.
class TTableInfoDlg : public TTagDialog {
    Q_OBJECT

public:
    explicit TTableInfoDlg(QWidget* Parent = nullptr);
    ~TTableInfoDlg() override;

    std::string BuildTag() const override;
    void btnAddRowClick();
    void btnDelRowClick();
    void btnAddColClick();
    void btnDelColClick();

private:
    // Shows the cells' size in the grid, bringing back the text of cells that come back.
    void ShowCells();

    std::unique_ptr<Ui::TTableInfoDlg> ui;
    TTableCells FCells;
};

extern QPointer<TTableInfoDlg> TableInfoDlg;
