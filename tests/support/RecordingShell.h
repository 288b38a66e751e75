#pragma once

#include <string>
#include <vector>

#include "platform/ShellExecute.h"

// The shell's "open" for tests: records what would have been opened, opens nothing. It stands in
// for as long as it lives, then the shell it replaced opens again.
class RecordingShell : public IShellExecute {
public:
    RecordingShell() { FPrevious = SetShellExecuteBackend(this); }
    ~RecordingShell() override { SetShellExecuteBackend(FPrevious); }
    RecordingShell(const RecordingShell&) = delete;
    RecordingShell& operator=(const RecordingShell&) = delete;

    bool Open(const std::string& Target) override
    {
        Opened.push_back(Target);
        return true;
    }

    std::vector<std::string> Opened;

private:
    IShellExecute* FPrevious = nullptr;
};
