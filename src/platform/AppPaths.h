#pragma once

#include <string>

// "The executable's path": the settings, palette, scheme, template, macro and snippet files sit
// beside it. Tests point it at a temporary folder.
//
// An installed program's folder usually cannot be written by its users. The files the program
// writes beside itself (settings ".ini", palette ".vcl", schemes ".dcs", macros ".mcr") are then
// kept in the user's configuration folder instead: read from there when a copy exists there,
// otherwise from beside the executable, and written there.
class AppPaths {
public:
    // The full path of the running executable (or of the one a test set).
    static std::string ExeName();
    // The executable's folder, with a trailing "/".
    static std::string ExeFolder();
    static void SetExeName(std::string Path);
    // Back to the running executable.
    static void ResetExeName();

    // $XDG_CONFIG_HOME/orvane/ (else ~/.config/orvane/), with a trailing "/".
    static std::string UserConfigFolder();
    // $XDG_CACHE_HOME/orvane/ (else ~/.cache/orvane/), with a trailing "/".
    static std::string UserCacheFolder();

    // Whether new files can be made in the executable's folder.
    static bool ExeFolderWritable();
    // Whether FileName is one of the files the program writes beside the executable.
    static bool IsRelocatable(const std::string& FileName);
    // The user folder's place for such a file; FileName itself for any other file.
    static std::string UserCopyName(const std::string& FileName);
    // Where FileName is read from: the user folder's copy when there is one, else FileName.
    static std::string ReadLocation(const std::string& FileName);
    // Where FileName is written: the user folder's copy when there is one or when the
    // executable's folder cannot be written, else FileName.
    static std::string WriteLocation(const std::string& FileName);
};
