#include "platform/qt/QtScreenCursor.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <optional>

namespace {

// The shape the application shows over its windows; none when nothing overrides it.
std::optional<Qt::CursorShape> Shown()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? std::optional(cursor->shape()) : std::nullopt;
}

}  // namespace

// Work that shows the hourglass step after step keeps it, without a change per step, and the
// default cursor is back once the window thread is free again.
TEST(QtScreenCursor, TheHourGlassStaysUntilTheWindowThreadIsFree)
{
    QtScreenCursor cursor;
    for (int step = 0; step < 3; ++step) {
        cursor.SetCursor(TCursor::crHourGlass);
        EXPECT_EQ(Shown(), Qt::WaitCursor);
        cursor.SetCursor(TCursor::crDefault);
        EXPECT_EQ(Shown(), Qt::WaitCursor);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(), std::nullopt);

    // Another shape replaces the hourglass at once, and goes as the hourglass does.
    cursor.SetCursor(TCursor::crHourGlass);
    cursor.SetCursor(TCursor::crIBeam);
    EXPECT_EQ(Shown(), Qt::IBeamCursor);
    cursor.SetCursor(TCursor::crDefault);
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(), std::nullopt);
}
