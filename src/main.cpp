#include <QApplication>
#include <QMainWindow>

#include "editor/qt/QtFontBackend.h"
#include "highlighters/HighlighterClasses.h"
#include "platform/Clipboard.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtScreenCursor.h"

int main(int argc, char* argv[])
{
    RegisterHighlighterClasses();
    QApplication app(argc, argv);
    QtScreenCursor cursor;
    SetScreenCursorBackend(&cursor);
    QtClipboard clipboard;
    SetClipboardBackend(&clipboard);
    QtFontBackend::Install();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Orvane"));
    window.resize(800, 600);
    window.show();
    const int result = app.exec();
    SetClipboardBackend(nullptr);
    SetScreenCursorBackend(nullptr);
    return result;
}
