#include "QtScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

QtScreenCursor::QtScreenCursor()
{
    FRestore.setSingleShot(true);
    FRestore.setInterval(0);
    QObject::connect(&FRestore, &QTimer::timeout, [this] { Restore(); });
}

void QtScreenCursor::Restore()
{
    FRestore.stop();
    if (FOverridden) {
        QGuiApplication::restoreOverrideCursor();
        FOverridden = false;
    }
    FShown = TCursor::crDefault;
}

void QtScreenCursor::SetCursor(TCursor Cursor)
{
    // Each change of the cursor is a round trip to the display for every window. Work that shows
    // the hourglass a step at a time (a title read for each page of a large project) changed it
    // twice per step, which took longer than the steps: the default cursor therefore comes back
    // only once the window thread is free again, and a cursor wanted again before is kept.
    if (Cursor == TCursor::crDefault) {
        if (FOverridden)
            FRestore.start();
        return;
    }
    if (FOverridden && Cursor == FShown) {
        FRestore.stop();
        return;
    }
    Restore();
    Qt::CursorShape shape;
    switch (Cursor) {
    case TCursor::crHourGlass:
        shape = Qt::WaitCursor;
        break;
    case TCursor::crIBeam:
        shape = Qt::IBeamCursor;
        break;
    default:
        shape = Qt::ArrowCursor;
        break;
    }
    QGuiApplication::setOverrideCursor(QCursor(shape));
    FOverridden = true;
    FShown = Cursor;
}
