#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ShellNamespace.h"

// Tells the window thread when a file system is mounted or unmounted, so that the views can show
// the volumes that are there. The kernel marks /proc/self/mountinfo when the mount table changes;
// a thread sleeps until that mark (or until it is told to stop) and has the window thread read the
// table again. A burst of marks that comes before the window thread got to the table is read once.
class TMountWatcher {
public:
    using TTableReader = std::function<std::string()>;
    // The mount points that came or went since the last report.
    using TChangeHandler = std::function<void(const std::vector<std::string>& MountPoints)>;

    // OnChange runs on the window thread after the table changed (the system's namespace has been
    // reloaded by then). Reader gives the table's text; by default /proc/self/mountinfo.
    explicit TMountWatcher(TChangeHandler OnChange, TTableReader Reader = nullptr);
    ~TMountWatcher();
    TMountWatcher(const TMountWatcher&) = delete;
    TMountWatcher& operator=(const TMountWatcher&) = delete;

    // Starts waiting for the kernel's mark; false when the table cannot be watched.
    bool Start();
    // Window thread: reads the table again and, when a mount came or went, reports it. True when
    // it changed.
    bool Check();

private:
    struct TState;
    std::shared_ptr<TState> FState;
    std::thread FThread;
    int FStopFd = -1;
};
