#pragma once

#include <string>

// Each test runs in a sandbox of its own: a temporary folder holding the XDG folders (so the
// registry store and every other per-user file land there, never in the real user's home) and an
// application folder that stands for the executable's folder. The process-wide backends (clipboard,
// dialogs, screen cursor, shell, window messages, fonts, input journal) are the same for every
// test: those the test main installed, and an empty in-process clipboard where it installed none.
class TestSandbox {
public:
    // The test's temporary folder, with a trailing "/".
    static std::string Folder();
    // The folder of "the executable", with a trailing "/"; the executable's path is
    // AppFolder() + "orvane".
    static std::string AppFolder();
    // Writes a file into the test's folder (bytes as given) and returns its full path.
    static std::string WriteFile(const std::string& Name, const std::string& Bytes);

    // Called by the test main around every test. Leave puts back the backends Enter found, whatever
    // a test left installed (a fake that forgot to go, or one that is gone already).
    static void Enter();
    static void Leave();
    // Called once by the test main before anything else, so that the process never sees the real
    // user's folders.
    static void EnterProcess();
};
