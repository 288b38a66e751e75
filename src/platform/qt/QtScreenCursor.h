#pragma once

#include <QTimer>

#include "platform/ScreenCursor.h"

// The screen cursor through the application's override cursor.
class QtScreenCursor : public IScreenCursor {
public:
    QtScreenCursor();
    void SetCursor(TCursor Cursor) override;

private:
    void Restore();

    bool FOverridden = false;
    TCursor FShown = TCursor::crDefault;
    // The default cursor comes back once the window thread is free again.
    QTimer FRestore;
};
