#include "QtScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

void QtScreenCursor::SetCursor(TCursor Cursor)
{
    if (FOverridden) {
        QGuiApplication::restoreOverrideCursor();
        FOverridden = false;
    }
    Qt::CursorShape shape;
    switch (Cursor) {
    case TCursor::crDefault:
        return;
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
}
