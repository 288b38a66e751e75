#include "ShellExecute.h"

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

void SetShellExecuteBackend(IShellExecute* Backend) { gBackend = Backend; }
