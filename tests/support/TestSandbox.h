#pragma once

#include <string>

// Each test runs in a sandbox of its own: a temporary folder holding the XDG folders (so the
// registry store and every other per-user file land there, never in the real user's home) and an
// application folder that stands for the executable's folder.
class TestSandbox {
public:
    // The test's temporary folder, with a trailing "/".
    static std::string Folder();
    // The folder of "the executable", with a trailing "/"; the executable's path is
    // AppFolder() + "orvane".
    static std::string AppFolder();
    // Writes a file into the test's folder (bytes as given) and returns its full path.
    static std::string WriteFile(const std::string& Name, const std::string& Bytes);

    // Called by the test main around every test.
    static void Enter();
    static void Leave();
    // Called once by the test main before anything else, so that the process never sees the real
    // user's folders.
    static void EnterProcess();
};
