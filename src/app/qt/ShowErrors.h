#pragma once

#include <functional>

// Runs a window's handler and shows what it raises in a message box titled with the program's
// name: no exception may leave a Qt event handler, and the user sees why the step did nothing. A
// step the user stopped (EAbort) ends without a box.
void RunShowingErrors(const std::function<void()>& Handler);
