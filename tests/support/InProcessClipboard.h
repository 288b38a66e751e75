#pragma once

#include "platform/Clipboard.h"

// A clipboard of the test's own: it starts empty, serves every clipboard call for as long as it
// lives, then the clipboard it replaced serves again. What one test copies never reaches the next.
class InProcessClipboard : public TMemoryClipboard {
public:
    InProcessClipboard() { FPrevious = SetClipboardBackend(this); }
    ~InProcessClipboard() override { SetClipboardBackend(FPrevious); }
    InProcessClipboard(const InProcessClipboard&) = delete;
    InProcessClipboard& operator=(const InProcessClipboard&) = delete;

private:
    IClipboard* FPrevious = nullptr;
};
