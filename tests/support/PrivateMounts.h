#pragma once

#include <sched.h>
#include <sys/mount.h>

// Gives the test process a mount table of its own, so that what a test mounts is seen by its own
// watchers but not by the tests running beside it (whose folder views would follow the mount
// table's change). Call it on the main thread, before any watcher starts. False where the process
// may not have one (and so may not mount either).
inline bool UsePrivateMounts()
{
    static const bool done = ::unshare(CLONE_NEWNS) == 0 &&
                             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return done;
}
