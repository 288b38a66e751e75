/*
 * Starts the program on Qt: it registers the highlighter classes, creates the application object,
 * stores the command line, installs the platform backends and hands control to RunProgram. The
 * backend setters receive addresses of objects that TBackends owns. Its lifetime inside main
 * therefore has to span the whole run of the program.
 */
#include <QApplication>
#include <string>
#include <vector>

#include "app/qt/ProgramIcons.h"
#include "app/qt/ProgramMain.h"
#include "app/ProgramStart.h"
#include "editor/qt/QtFontBackend.h"
#include "highlighters/HighlighterClasses.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/IconSource.h"
#include "platform/InputJournal.h"
#include "platform/ScreenCursor.h"
#include "platform/ShellExecute.h"
#include "platform/WindowMessages.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtContextMenuUI.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtIconSource.h"
#include "platform/qt/QtInputJournal.h"
#include "platform/qt/QtScreenCursor.h"
#include "platform/qt/QtShellDesktop.h"
#include "platform/qt/QtShellExecute.h"
#include "platform/qt/QtShellTypeInfo.h"
#include "platform/qt/QtWindowMessages.h"
#include "platform/qt/QtWindowThread.h"

namespace {

// The platform services on Qt, installed for the life of the application object.
class TBackends {
public:
    // The members are constructed before this body runs, so every address handed out here belongs
    // to a finished object, and FIcons can already supply the window icon.
    TBackends()
    {
        SetScreenCursorBackend(&FCursor);
        SetClipboardBackend(&FClipboard);
        SetDialogsBackend(&FDialogs);
        SetWindowMessagesBackend(&FMessages);
        SetShellExecuteBackend(&FShell);
        SetInputJournalBackend(&FJournal);
        SetWindowThreadBackend(&FWindowThread);
        SetShellTypeInfoBackend(&FShellTypes);
        SetShellDesktopBackend(&FShellDesktop);
        SetContextMenuUIBackend(&FContextMenu);
        SetIconSourceBackend(&FIcons);
        QtFontBackend::Install();
        // Every window shows the program's own icon.
        QApplication::setWindowIcon(FIcons.ProgramIcon());
    }
    // The members are destroyed only after this body, so the pointers are cleared, in reverse
    // order of installation, while their targets still exist.
    ~TBackends()
    {
        SetIconSourceBackend(nullptr);
        SetContextMenuUIBackend(nullptr);
        SetShellDesktopBackend(nullptr);
        SetShellTypeInfoBackend(nullptr);
        SetWindowThreadBackend(nullptr);
        SetInputJournalBackend(nullptr);
        SetShellExecuteBackend(nullptr);
        SetWindowMessagesBackend(nullptr);
        SetDialogsBackend(nullptr);
        SetClipboardBackend(nullptr);
        SetScreenCursorBackend(nullptr);
    }
    // A copy's destructor would clear the global pointers while the first object was still in use.
    TBackends(const TBackends&) = delete;
    TBackends& operator=(const TBackends&) = delete;

private:
    QtScreenCursor FCursor;
    QtClipboard FClipboard;
    QtDialogs FDialogs;
    QtWindowMessages FMessages;
    QtShellExecute FShell;
    QtWindowThread FWindowThread;
    QtShellTypeInfo FShellTypes;
    QtShellDesktop FShellDesktop;
    QtContextMenuUI FContextMenu;
    QtInputJournal FJournal;
    QtIconSource FIcons{QString::fromLatin1(ProgramIconFolder)};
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
    // Declared after app so that it is destroyed before it: Qt's GUI services need a live
    // application object.
    TBackends backends;
    // The result becomes the exit code; backends and then app are torn down once RunProgram has
    // returned.
    return RunProgram(WindowMessages(), QtWindowMessages::StartLockFileName());
}
