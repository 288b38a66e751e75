#pragma once

// The screen cursor shown over the application's windows while it works. The window backend
// installs the implementation; without one, setting the cursor does nothing.
enum class TCursor { crDefault, crHourGlass, crIBeam, crArrow };

class IScreenCursor {
public:
    virtual ~IScreenCursor() = default;
    virtual void SetCursor(TCursor Cursor) = 0;
};

// nullptr goes back to setting nothing. Returns the backend it replaces (nullptr for none).
IScreenCursor* SetScreenCursorBackend(IScreenCursor* Backend);
void SetScreenCursor(TCursor Cursor);

// Shows the hourglass for the lifetime of the object, then the default cursor again.
class THourGlass {
public:
    THourGlass() { SetScreenCursor(TCursor::crHourGlass); }
    ~THourGlass() { SetScreenCursor(TCursor::crDefault); }
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;
};
