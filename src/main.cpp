#include <QApplication>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "app/ProgramStart.h"
#include "app/SplashForm.h"
#include "editor/qt/QtFontBackend.h"
#include "highlighters/HighlighterClasses.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/ScreenCursor.h"
#include "platform/ShellExecute.h"
#include "platform/WindowMessages.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtScreenCursor.h"
#include "platform/qt/QtShellExecute.h"
#include "platform/qt/QtWindowMessages.h"

namespace {

// The platform services on Qt, installed for the life of the application object.
class TBackends {
public:
    TBackends()
    {
        SetScreenCursorBackend(&FCursor);
        SetClipboardBackend(&FClipboard);
        SetDialogsBackend(&FDialogs);
        SetWindowMessagesBackend(&FMessages);
        SetShellExecuteBackend(&FShell);
        QtFontBackend::Install();
    }
    ~TBackends()
    {
        SetShellExecuteBackend(nullptr);
        SetWindowMessagesBackend(nullptr);
        SetDialogsBackend(nullptr);
        SetClipboardBackend(nullptr);
        SetScreenCursorBackend(nullptr);
    }
    TBackends(const TBackends&) = delete;
    TBackends& operator=(const TBackends&) = delete;

private:
    QtScreenCursor FCursor;
    QtClipboard FClipboard;
    QtDialogs FDialogs;
    QtWindowMessages FMessages;
    QtShellExecute FShell;
};

}  // namespace

int main(int argc, char* argv[])
{
    RegisterHighlighterClasses();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(ApplicationTitle));
    // The arguments are made absolute at once (the application object has taken out its own
    // options), before anything can change the current folder.
    SetCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    TBackends backends;

    // The splash shown at start is a window of its own, not the About box; it frees itself when
    // it is closed.
    auto* splash = new TfrmSplash;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    std::vector<std::string> arguments;
    for (int i = 1; i <= ParamCount(); ++i)
        arguments.push_back(ParamStr(i));
    if (HandOverToRunningInstance(WindowMessages(), arguments)) {
        delete splash;
        return 0;
    }

    std::unique_ptr<TfrmEditor> mainWindow;
    try {
        mainWindow = std::make_unique<TfrmEditor>();
    } catch (const std::exception& E) {
        delete splash;
        Dialogs().MessageBox(E.what(), ApplicationTitle, MB_OK | MB_ICONHAND);
        return 1;
    }
    // The main window is shown before the splash goes, so that the application never stands
    // without a window (which would end it).
    mainWindow->show();
    splash->close();
    const int result = QApplication::exec();
    mainWindow.reset();
    return result;
}
