/*
 * Verifies that a THourGlass guard shows crHourGlass in the installed backend when built and
 * crDefault when its scope ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ScreenCursor.h"

namespace {
struct RecordingCursor : IScreenCursor {
    std::vector<TCursor> Shown;
    void SetCursor(TCursor Cursor) override { Shown.push_back(Cursor); }
};
}  // namespace

TEST(ScreenCursor, HourGlassForTheLifetimeOfTheGuard)
{
    { THourGlass noBackend; }  // without a backend nothing happens

    RecordingCursor cursor;
    IScreenCursor* previous = SetScreenCursorBackend(&cursor);
    {
        THourGlass busy;
        EXPECT_EQ(cursor.Shown, std::vector<TCursor>{TCursor::crHourGlass});
    }
    // The backend is a local object, so the earlier one goes back before it is destroyed.
    SetScreenCursorBackend(previous);
    EXPECT_EQ(cursor.Shown, (std::vector<TCursor>{TCursor::crHourGlass, TCursor::crDefault}));
}
