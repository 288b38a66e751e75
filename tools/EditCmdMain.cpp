/*
 * Command-line front end of the editor script runner: it takes the options and the text file's
 * name from the arguments and the script from standard input, hands both to RunEditCmd and prints
 * the text that comes back. Bad usage ends with status 2 before any input is read.
 */
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "EditCmd.h"
#include "ToolText.h"

namespace {

constexpr const char* Help =
    "Runs the editor control without a window on TEXTFILE, one statement of SCRIPT a line\n"
    "(caret, block, mode, insertmode, options, ecCommand [TEXT], seltext, clipboard, copy, cut,\n"
    "paste, undo, redo, search, replace, answer, key, dump), and prints the editor's state.\n"
    "  --cols N      visible columns (80)\n"
    "  --rows N      visible lines (25)\n"
    "  --tabwidth N  tab width (8)\n"
    "  --options N   the editor options as a number (1731)\n";

}  // namespace

int main(int argc, char* argv[])
{
    // Looked for in every position before parsing, so --help wins even beside bad options.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help")
            return PrintHelp(EditCmdUsage, Help);
    TEditCmdOptions options;
    std::string error;
    if (!ParseEditCmdArgs(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "orvane-editcmd: %s\n", error.c_str());
        return 2;
    }
    // Read to the end of input before any statement runs.
    const std::string script((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    std::string output;
    const int status = RunEditCmd(options, script, output, error);
    if (status != 0) {
        std::fprintf(stderr, "orvane-editcmd: %s\n", error.c_str());
        return status;
    }
    std::fwrite(output.data(), 1, output.size(), stdout);
    return 0;
}
