#pragma once

#include <string>

// Opens a path through the desktop's own opener, xdg-open (xdg-utils), which hands it to the
// application the user's desktop associates with it, or to the file manager for a folder.
//
// xdg-open answers at once on most desktops, but without a known desktop it runs the application
// itself and returns only when that ends. So the answer is awaited for WaitMs: an opener that
// failed by then reports why; one still running has started the application, and a thread of its
// own collects it when it ends.
bool RunDesktopOpener(const std::string& Path, std::string& Error, int WaitMs = 1000);

// The desktop's default application for a MIME type or a kind of link ("x-scheme-handler/http"),
// as the desktop's own tool, xdg-mime, names it: a desktop entry's id ("firefox-esr.desktop").
// Empty when there is none, when xdg-mime is missing, or when it has not answered within WaitMs.
std::string QueryDesktopDefault(const std::string& MimeType, int WaitMs = 5000);
