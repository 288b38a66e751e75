#pragma once

#include "platform/ScreenCursor.h"

// The screen cursor through the application's override cursor.
class QtScreenCursor : public IScreenCursor {
public:
    void SetCursor(TCursor Cursor) override;

private:
    bool FOverridden = false;
};
