#pragma once

#include <functional>
#include <string>
#include <vector>

// What the shell's verbs need from the desktop: opening an item the way the file manager would,
// the applications that open a type, and the trash. The window backend installs the desktop's;
// tests install a recording one. The default does nothing and says so.

struct TDesktopApplication {
    std::string Id;    // the desktop entry's id ("org.gnome.gedit.desktop")
    std::string Name;  // its name, UTF-8, for the menu
};

// How an open stands when the call returns: done, failed, or still at work (its outcome is not
// known yet, neither a success nor a failure).
enum class TOpenState { osOpened, osFailed, osPending };
// The outcome of an open that was pending, once it has ended: an empty Error when it opened,
// otherwise why it failed, for the user.
using TOpenEnded = std::function<void(const std::string& Error)>;

class IShellDesktop {
public:
    virtual ~IShellDesktop() = default;
    // Opens a file with its application, or a folder in the file manager. On failure Error says
    // why, for the user. An open still at work when this returns is pending: Ended, when given,
    // is called with its outcome on the window thread once it ends.
    virtual TOpenState Open(const std::string& Path, std::string& Error, TOpenEnded Ended = {}) = 0;
    // The file's type ("text/html"); empty when unknown.
    virtual std::string MimeType(const std::string& Path) = 0;
    // The applications the desktop offers for a type, the default first.
    virtual std::vector<TDesktopApplication> ApplicationsFor(const std::string& MimeType) = 0;
    // The id of the desktop's default application for a type or a kind of link
    // ("x-scheme-handler/https"); empty when it has none.
    virtual std::string DefaultApplicationFor(const std::string& MimeType) = 0;
    virtual bool OpenWith(const std::string& ApplicationId, const std::vector<std::string>& Paths,
                          std::string& Error) = 0;
    // Moves a file or folder to the user's trash (the trash of its own volume for other volumes).
    virtual bool MoveToTrash(const std::string& Path, std::string& Error) = 0;
};

IShellDesktop& ShellDesktop();
// nullptr goes back to the default. Returns the backend it replaces (nullptr for the default).
IShellDesktop* SetShellDesktopBackend(IShellDesktop* Backend);

// A local path as a file URI: every byte but letters, digits, "-._~" and "/" percent-encoded, so
// any name (blanks, "#", bytes that are not UTF-8) survives the trip through another program.
std::string FileUri(const std::string& Path);
