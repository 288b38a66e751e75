#pragma once

#include "platform/ShellExecute.h"

// The shell's "open" through the desktop services: a path opens as a local file, anything with a
// scheme as an address.
class QtShellExecute : public IShellExecute {
public:
    bool Open(const std::string& Target) override;
};
