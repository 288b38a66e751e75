/*
 * Hands out the installed opener or a built-in one that refuses; the caller keeps ownership of
 * what it installs.
 */
#include "ShellExecute.h"

#include <utility>

namespace {
class TNoShell : public IShellExecute {
public:
    bool Open(const std::string&) override { return false; }
};
IShellExecute* gBackend = nullptr;
}  // namespace

IShellExecute& ShellExecute()
{
    static TNoShell none;
    return gBackend ? *gBackend : none;
}

IShellExecute* SetShellExecuteBackend(IShellExecute* Backend) { return std::exchange(gBackend, Backend); }
