#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/TestSandbox.h"

// Runs a built command-line tool the way a script does, for tests that pin its output.

struct ToolRunResult {
    int Status = -1;  // the exit status; -1 when the tool did not exit normally
    std::string Out;
    std::string Err;
};

inline std::string ReadWholeFile(const std::string& Path)
{
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs Program with Args (already quoted for the shell); Input, when given, is its standard input.
// Standard output and error are caught in files of the test's sandbox.
inline ToolRunResult RunTool(const std::string& Program, const std::string& Args,
                             const std::optional<std::string>& Input = std::nullopt)
{
    const std::string out = TestSandbox::Folder() + "tool.out";
    const std::string err = TestSandbox::Folder() + "tool.err";
    std::string cmd = "'" + Program + "' " + Args;
    if (Input)
        cmd += " <'" + TestSandbox::WriteFile("tool.in", *Input) + "'";
    cmd += " >'" + out + "' 2>'" + err + "'";
    const int rc = std::system(cmd.c_str());
    ToolRunResult r;
    r.Status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.Out = ReadWholeFile(out);
    r.Err = ReadWholeFile(err);
    return r;
}
