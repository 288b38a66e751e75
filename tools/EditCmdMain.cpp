#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "EditCmd.h"

int main(int argc, char* argv[])
{
    TEditCmdOptions options;
    std::string error;
    if (!ParseEditCmdArgs(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "orvane-editcmd: %s\n", error.c_str());
        return 2;
    }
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
