#pragma once

#include "platform/WindowThread.h"

// Calls from other threads, queued into the application's event loop.
class QtWindowThread : public IWindowThread {
public:
    void Post(std::function<void()> Call) override;
};
