#pragma once

#include <string>
#include <vector>

#include "platform/ShellExecute.h"

// The shell's "open" for tests: records what would have been opened, opens nothing.
class RecordingShell : public IShellExecute {
public:
    RecordingShell() { SetShellExecuteBackend(this); }
    ~RecordingShell() override { SetShellExecuteBackend(nullptr); }
    RecordingShell(const RecordingShell&) = delete;
    RecordingShell& operator=(const RecordingShell&) = delete;

    bool Open(const std::string& Target) override
    {
        Opened.push_back(Target);
        return true;
    }

    std::vector<std::string> Opened;
};
