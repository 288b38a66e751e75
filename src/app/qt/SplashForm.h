#pragma once

#include <QDialog>
#include <memory>

class QCloseEvent;
namespace Ui {
class TfrmSplash;
}

// The splash window shown while the program starts, and, shown modally, the About box. It frees
// itself when it is closed.
class TfrmSplash : public QDialog {
    Q_OBJECT

public:
    explicit TfrmSplash(QWidget* Parent = nullptr);
    ~TfrmSplash() override;

    // Help > About: creates frmSplash when there is none and shows it modally. Closing frees it,
    // so every About opens a fresh window.
    static void ShowAbout(QWidget* Parent);

public slots:
    void FormCreate();
    void FormClose();
    void Image1Click();
    void lblWebSiteClick();

protected:
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    std::unique_ptr<Ui::TfrmSplash> ui;
};

// The About box while it is open; none otherwise. The splash shown at start is another window.
extern TfrmSplash* frmSplash;
