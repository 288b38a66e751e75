#pragma once

#include <functional>

// Work that another thread hands to the window thread, where every window, view and setting
// lives. The window backend posts into the event loop; without one (tools, tests without an event
// loop) calls wait in a queue until the window thread runs them.
class IWindowThread {
public:
    virtual ~IWindowThread() = default;
    // Runs Call on the window thread, later. Safe from any thread.
    virtual void Post(std::function<void()> Call) = 0;
};

IWindowThread& WindowThread();
// nullptr goes back to the queue. Returns the backend it replaces (nullptr for the queue).
IWindowThread* SetWindowThreadBackend(IWindowThread* Backend);

// The queue of the default backend, run by the thread that owns the windows: runs every call
// queued so far (and those they queue in turn) and returns how many ran.
int ProcessPostedCalls();
// Waits up to TimeoutMs for a call to be queued, then runs the queue; the number of calls run.
int WaitForPostedCalls(int TimeoutMs);
