#include <QApplication>
#include <QMainWindow>

#include "platform/qt/QtScreenCursor.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QtScreenCursor cursor;
    SetScreenCursorBackend(&cursor);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Orvane"));
    window.resize(800, 600);
    window.show();
    const int result = app.exec();
    SetScreenCursorBackend(nullptr);
    return result;
}
