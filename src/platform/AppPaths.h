#pragma once

#include <string>

// "The executable's path": the settings, palette, scheme, template, macro and snippet files sit
// beside it. Tests point it at a temporary folder.
class AppPaths {
public:
    // The full path of the running executable (or of the one a test set).
    static std::string ExeName();
    // The executable's folder, with a trailing "/".
    static std::string ExeFolder();
    static void SetExeName(std::string Path);
    // Back to the running executable.
    static void ResetExeName();
};
