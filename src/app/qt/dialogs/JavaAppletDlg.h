#pragma once

#include <QPointer>
#include <memory>
#include <string>

#include "TagDialog.h"

namespace Ui {
class TJavaAppletDlg;
}

// A Java applet: its code, size and code base, and a grid of parameters (name and value a row).
class TJavaAppletDlg : public TTagDialog {
    Q_OBJECT

public:
    explicit TJavaAppletDlg(QWidget* Parent = nullptr);
    ~TJavaAppletDlg() override;

    std::string BuildTag() const override;
    // Adds a row at the end and makes it the current one.
    void SpeedButton1Click();
    // Deletes the last row after asking; the grid keeps one row (emptied).
    void SpeedButton2Click();
    // Move the current row up and down.
    void SpeedButton3Click();
    void SpeedButton4Click();

private:
    std::string Cell(int Row, int Column) const;
    void SetCell(int Row, int Column, const std::string& Text);
    void SwapRows(int A, int B);
    // Writes the text of a cell being edited into the cell and closes its editor.
    void CommitCellEdit();

    std::unique_ptr<Ui::TJavaAppletDlg> ui;
};

extern QPointer<TJavaAppletDlg> JavaAppletDlg;
