/*
 * Builds a frameless window that stays on top, fits its picture and shows the program file's
 * version. An event filter on the picture and labels turns a left-button release into an action:
 * the web address is opened, anything else closes the window, which then deletes itself. In this
 * code only ShowAbout sets frmSplash.
 */
#include "SplashForm.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QScreen>

#include "app/KivUtils.h"
#include "platform/AppPaths.h"
#include "platform/ShellExecute.h"
#include "platform/qt/QtText.h"
#include "ui_SplashForm.h"

TfrmSplash* frmSplash = nullptr;

namespace {
constexpr int FileVersionSelector = 2;
}

TfrmSplash::TfrmSplash(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TfrmSplash>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // A click on the picture or on any label but the web address closes the window.
    for (QWidget* w : {static_cast<QWidget*>(ui->Image1), static_cast<QWidget*>(ui->lblVersion),
                       static_cast<QWidget*>(ui->Label2), static_cast<QWidget*>(ui->Label3),
                       static_cast<QWidget*>(ui->Label5), static_cast<QWidget*>(ui->lblWebSite)})
        w->installEventFilter(this);
    FormCreate();
}

TfrmSplash::~TfrmSplash()
{
    if (frmSplash == this)
        frmSplash = nullptr;
}

void TfrmSplash::ShowAbout(QWidget* Parent)
{
    if (!frmSplash)
        frmSplash = new TfrmSplash(Parent);
    // The window frees itself when it is closed, also when it ends a modal run.
    frmSplash->exec();
}

void TfrmSplash::FormCreate()
{
    const std::string version = GetFileVersionString(AppPaths::ExeName(), FileVersionSelector);
    ui->lblVersion->setText(QStringLiteral("Version ") + ToQString(version));
    ui->lblVersion->update();

    ui->Image1->adjustSize();
    ui->Image1->move(1, 1);
    const QSize picture = ui->Image1->size();
    // The picture sits at (1, 1) and the form is two pixels larger each way, leaving a one-pixel
    // edge all round: a 400 by 300 picture gives a 402 by 302 form.
    setFixedSize(picture.width() + 2, picture.height() + 2);
    if (const QScreen* s = screen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TfrmSplash::FormClose()
{
    // Cleared at the close, without waiting for the destructor, because deletion on close may come
    // later and the next ShowAbout must not reuse a closing window.
    if (frmSplash == this)
        frmSplash = nullptr;
}

void TfrmSplash::closeEvent(QCloseEvent* Event)
{
    FormClose();
    QDialog::closeEvent(Event);
}

void TfrmSplash::Image1Click() { close(); }

void TfrmSplash::lblWebSiteClick()
{
    ShellExecuteOpen(FromQString(ui->lblWebSite->text()));
}

bool TfrmSplash::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
        if (Watched == ui->lblWebSite)
            lblWebSiteClick();
        else
            Image1Click();
        // Handled here, so the release does not reach the widget itself.
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}
