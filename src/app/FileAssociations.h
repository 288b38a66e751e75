#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "uRegistry.h"

// The program's file associations: the "Edit with" verb of HTML pages, HTML templates and
// JavaScript files and the project and code-snippet file types, kept under the classes root of
// the registry store; and, so that the desktop's file managers really offer them, a desktop entry
// in the user's applications folder and the two file types in the user's MIME database. The
// program is offered beside the applications that open those files; the desktop's default
// application for each of them stays what it was.

inline constexpr char SAssociationVerbKey[] = "\\htmlfile\\shell\\Brisel\\";
inline constexpr char SAssociationVerb[] = "Edit with &Orvane";
inline constexpr char SAssociateQuestion[] = "Orvane is not setup to edit HTML files, create this link?";
inline constexpr char SFilesAssociated[] = "The files are now associated with Orvane.";
inline constexpr char SAssociationFailed[] = "The files could not be associated with Orvane.";

// Whether the HTML verb is there (its command has a caption). Testing creates the verb's key
// when it is missing.
bool FileAssociationsPresent(TuRegistry& Registry);

// Writes every entry: the verbs, the two file types, the desktop entry and the MIME types. A write
// that fails does not stop the others. The reason of the first failure; empty when all were
// written.
std::string WriteFileAssociations(TuRegistry& Registry);

// The association step of the main window: without Forced, nothing happens when the associations
// are present, and otherwise the user is asked first; with Forced they are written without asking
// and the user is told. A failure to write them is reported instead of success.
void AssociateFileTypes(TuRegistry& Registry, bool Forced);

// ---- the desktop's side --------------------------------------------------------------------------

// $XDG_DATA_HOME (or ~/.local/share), with a trailing "/".
std::string UserDataFolder();
// The desktop entry's id, and its file: "applications/orvane.desktop" in the user's data folder.
inline constexpr char SDesktopEntryId[] = "orvane.desktop";
std::string DesktopEntryFileName();
// The MIME types of projects and snippets: "mime/packages/orvane.xml" in the user's data folder.
std::string MimePackageFileName();

// The desktop entry that offers the program (at ExeName) for the associated types. Raises
// EConvertError when ExeName cannot be written in a desktop entry (not UTF-8, or holding a
// control character other than a line break or tab).
std::string DesktopEntryText(const std::string& ExeName);
std::string MimePackageText();
// Writes both files atomically (creating their folders) and has the desktop's caches rebuilt.
// First the desktop's current default application of each type the entry names is written down
// as the user's choice (KeepDesktopDefaults), so that the new entry does not take its place.
// Raises EFCreateError or EConvertError on failure.
void WriteDesktopEntry();

// $XDG_CONFIG_HOME (or ~/.config), with a trailing "/"; and the user's choices of applications
// there, "mimeapps.list".
std::string UserConfigFolder();
std::string MimeAppsListFileName();
// The user's choices (a mimeapps.list's bytes) with a default application added for each type of
// Defaults (type, desktop entry id) that they name none for; everything else kept byte for byte.
std::string KeepDefaultApplications(const std::string& MimeAppsList,
                                    const std::vector<std::pair<std::string, std::string>>& Defaults);
// Asks the desktop for the default application of every type the desktop entry names (other than
// the program's own types) and keeps each one that is not the program in the user's choices.
// Raises EFOpenError or EFCreateError when the user's choices cannot be read or written.
void KeepDesktopDefaults();

// Opens a page in the desktop's web browser: the default application for web links (http, then
// https), else the default application for the page's type unless that is this program. False,
// with the reason in Error, when there is none or it could not be started.
bool OpenInWebBrowser(const std::string& Path, std::string& Error);

// Rebuilds the desktop's caches of the user's data folder (given with a trailing "/") after the
// files were written: the MIME database and the list of applications by type. By default it runs
// the desktop's own tools when they are installed; tests replace it (nullptr: the default).
using TDesktopCacheUpdater = std::function<void(const std::string& DataFolder)>;
void SetDesktopCacheUpdater(TDesktopCacheUpdater Updater);
// The default: runs the tools, quietly, and waits for them.
void RunDesktopCacheTools(const std::string& DataFolder);
