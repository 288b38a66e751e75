/*
 * Forwards cursor changes to the installed backend, whose pointer is kept but never deleted here.
 */
#include "ScreenCursor.h"

#include <utility>

namespace {
IScreenCursor* gBackend = nullptr;
}

IScreenCursor* SetScreenCursorBackend(IScreenCursor* Backend) { return std::exchange(gBackend, Backend); }

void SetScreenCursor(TCursor Cursor)
{
    if (gBackend)
        gBackend->SetCursor(Cursor);
}
