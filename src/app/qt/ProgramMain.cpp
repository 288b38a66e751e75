#include "ProgramMain.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <exception>
#include <memory>
#include <vector>

#include "MainForm.h"
#include "SplashForm.h"
#include "app/ProgramStart.h"
#include "app/Settings.h"
#include "platform/Dialogs.h"
#include "platform/WindowMessages.h"

namespace {

// The message loop runs until the main window is closed, also when a box of the program is open at
// that moment (a notice, a failure): such a box would otherwise keep the loop running with no main
// window to come back to.
class TQuitWhenClosed : public QObject {
public:
    explicit TQuitWhenClosed(QWidget* Window) : FWindow(Window) { Window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // Whether the window accepted the close is known only once the event has been handled.
        if (Watched == FWindow && Event->type() == QEvent::Close)
            QTimer::singleShot(0, this, [this] {
                if (!FWindow->isVisible())
                    QCoreApplication::quit();
            });
        return false;
    }

private:
    QWidget* FWindow;
};

}  // namespace

int RunProgram(IWindowMessages& Messages, const std::string& LockFileName)
{
    // The splash shown at start is a window of its own, not the About box; it frees itself when
    // it is closed.
    auto* splash = new TfrmSplash;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    // Starts at the same moment take turns here, so that each later one finds the window of the
    // first instead of starting its own.
    TStartLock lock(LockFileName, StartLockTimeoutMs);
    std::vector<std::string> arguments;
    for (int i = 1; i <= ParamCount(); ++i)
        arguments.push_back(ParamStr(i));
    if (HandOverToRunningInstance(Messages, arguments)) {
        delete splash;
        return 0;
    }

    // Before any settings are read, so that all of them come from the same place.
    const std::string notice = SettingsLocationNotice();
    std::unique_ptr<TfrmEditor> mainWindow;
    try {
        mainWindow = std::make_unique<TfrmEditor>();
    } catch (const std::exception& E) {
        delete splash;
        Dialogs().MessageBox(E.what(), ApplicationTitle, MB_OK | MB_ICONHAND);
        return 1;
    }
    // The window is published: the starts waiting for the lock find it.
    lock.Release();

    // The splash goes before the main window is shown, and so before the command line's files
    // are opened: a message about one of them must not stand beside the splash. For that moment
    // no window is shown, which must not end the application.
    const bool quitOnLastWindow = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    splash->close();
    mainWindow->show();
    QApplication::setQuitOnLastWindowClosed(quitOnLastWindow);

    const TQuitWhenClosed quitWhenClosed(mainWindow.get());
    if (!notice.empty())
        QTimer::singleShot(0, mainWindow.get(),
                           [notice] { Dialogs().MessageBox(notice, ApplicationTitle, MB_OK | MB_ICONASTERISK); });
    const int result = QApplication::exec();
    mainWindow.reset();
    return result;
}
