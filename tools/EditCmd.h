#pragma once

#include <string>
#include <string_view>
#include <vector>

// The core of orvane-editcmd: the editor control without a window, driven by a script.

struct TEditCmdOptions {
    int Cols = 80;
    int Rows = 25;
    int TabWidth = 8;
    int Options = 1731;
    std::string TextFile;
};

// Reads the command line (without the program name); false with a one-line message on bad usage.
inline constexpr const char* EditCmdUsage =
    "usage: orvane-editcmd [--cols N] [--rows N] [--tabwidth N] [--options N] TEXTFILE < SCRIPT";

bool ParseEditCmdArgs(const std::vector<std::string>& Args, TEditCmdOptions& Options, std::string& Error);

// Loads the text file into a new editor and runs Script over it, one statement a line. Returns the
// exit status (0, or 2 with a message in Error when the text file cannot be read).
int RunEditCmd(const TEditCmdOptions& Options, std::string_view Script, std::string& Output, std::string& Error);
