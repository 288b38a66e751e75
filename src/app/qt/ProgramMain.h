#pragma once

#include <string>

class IWindowMessages;

// The program block, once the application object exists: shows the splash window; waits while
// another start is between its look for a running instance and the publishing of its window
// (the start lock in LockFileName); hands the first command-line argument to a running instance
// and ends, or creates the main window; closes the splash window; shows the main window, which
// opens the command line's files; and runs the message loop. Returns the exit code.
int RunProgram(IWindowMessages& Messages, const std::string& LockFileName);
