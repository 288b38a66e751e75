#pragma once

#include <QDialog>
#include <memory>

class QSpinBox;
namespace Ui {
class TfrmGoto;
}

// Go to line: a number, and OK moves the current document's caret to that line (the editor
// clamps it to the lines there are). Closing the window in any way frees it, so the number starts
// at 0 every time.
class TfrmGoto : public QDialog {
    Q_OBJECT

public:
    explicit TfrmGoto(QWidget* Parent = nullptr);
    ~TfrmGoto() override;

    // Creates frmGoto when there is none and shows it modally.
    static void ShowGoto(QWidget* Parent);

    QSpinBox* SpinEdit() const;

public slots:
    void FormShow();
    void Button1Click();

protected:
    void showEvent(QShowEvent* E) override;

private:
    std::unique_ptr<Ui::TfrmGoto> ui;
};

// The Go to line window while it is open; none otherwise.
extern TfrmGoto* frmGoto;
