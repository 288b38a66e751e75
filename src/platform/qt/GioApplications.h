#pragma once

#include <string>
#include <vector>

// The desktop's applications for a file type, through GIO. This pair includes no Qt header and
// its header no GIO one: GIO's headers and Qt's keyword macros do not mix.

struct TGioApplication {
    std::string Id;    // the desktop entry's id
    std::string Name;  // UTF-8
};

// The applications for a MIME type, the default first; empty when there are none.
std::vector<TGioApplication> GioApplicationsFor(const std::string& MimeType);
// The id of the default application for a MIME type; empty when there is none.
std::string GioDefaultApplicationFor(const std::string& MimeType);
// Starts the application with the files (GIO expands the entry's Exec codes). On failure Error
// (UTF-8) says why.
bool GioLaunch(const std::string& ApplicationId, const std::vector<std::string>& Paths, std::string& Error);
// The folders GIO reads the desktop entries and the user's choices from; they are fixed the first
// time GIO is asked, for the life of the process.
std::string GioUserDataDir();
std::string GioUserConfigDir();
