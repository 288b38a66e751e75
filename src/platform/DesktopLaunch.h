#pragma once

#include <string>

#include "ShellDesktop.h"

// Opens a path through the desktop's own opener, xdg-open (xdg-utils), which hands it to the
// application the user's desktop associates with it, or to the file manager for a folder.
//
// xdg-open answers at once on most desktops, but without a known desktop it runs the application
// itself and returns only when that ends; on a busy machine even a quick answer may take a while.
// So the answer is awaited for WaitMs. An opener that has answered by then gives its outcome; one
// still running is pending, neither a success nor a failure: a thread of its own waits for it and
// hands its outcome to Ended on the window thread when it ends.
TOpenState RunDesktopOpener(const std::string& Path, std::string& Error, TOpenEnded Ended, int WaitMs = 1000);

// The desktop's default application for a MIME type or a kind of link ("x-scheme-handler/http"),
// as the desktop's own tool, xdg-mime, names it: a desktop entry's id ("firefox-esr.desktop").
// Empty when there is none, when xdg-mime is missing, or when it has not answered within WaitMs.
std::string QueryDesktopDefault(const std::string& MimeType, int WaitMs = 5000);
