#pragma once

// Registry roots a component (the recent-files list, the registry component) can be set to.
enum class TRootKey { rkClassesRoot, rkCurrentUser, rkLocalMachine, rkUsers, rkCurrentConfig, rkDynData };
