#pragma once

#include <string>

// Opening a file or address with the program the desktop associates with it (the shell's "open"
// verb). The window backend installs the desktop's; tests install a recording one.
class IShellExecute {
public:
    virtual ~IShellExecute() = default;
    // Target: a file path (bytes of the file system) or an address such as "https://...".
    virtual bool Open(const std::string& Target) = 0;
};

IShellExecute& ShellExecute();
// nullptr goes back to the default, which opens nothing and answers false. Returns the backend it
// replaces (nullptr for the default).
IShellExecute* SetShellExecuteBackend(IShellExecute* Backend);

inline bool ShellExecuteOpen(const std::string& Target) { return ShellExecute().Open(Target); }
