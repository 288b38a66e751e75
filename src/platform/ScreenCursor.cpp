#include "ScreenCursor.h"

namespace {
IScreenCursor* gBackend = nullptr;
}

void SetScreenCursorBackend(IScreenCursor* Backend) { gBackend = Backend; }

void SetScreenCursor(TCursor Cursor)
{
    if (gBackend)
        gBackend->SetCursor(Cursor);
}
