#pragma once

#include <string>
#include <vector>

#include "PidlHelp.h"
#include "Types.h"

class TShellFolder;

// The context menu of shell items and their verbs: what a file manager offers on a right click.
// Files: Open (the default: the desktop's application), Open With (the applications for the
// file's type), Cut, Copy, Move to Trash, Rename, Properties. Folders: the same without Open With;
// Open shows them in the file manager. Home, File System and the volumes: Open and Properties.
// Computer and the Desktop have no menu.
//
// Rename is not run here: choosing it is reported to the caller, which edits the item's label and
// renames it through its folder.

// Command identifiers of the menu.
enum : int {
    cmdOpen = 1,
    cmdCut = 2,
    cmdCopy = 3,
    cmdDelete = 4,
    cmdProperties = 5,
    cmdRename = 19,
    cmdOpenWithFirst = 100,  // the applications of Open With, in order
};

struct TContextMenuItem {
    int Command = 0;  // 0 for a separator or a sub-menu
    std::string Caption;
    std::string Verb;
    std::string Help;
    bool Default = false;
    bool Enabled = true;
    std::string ApplicationId;  // Open With's entries
    std::vector<TContextMenuItem> SubItems;
    // The hint shown while the pointer is over the item: the verb, "|", the help text, so that
    // the status bar shows the help text.
    std::string Hint() const { return Command > 0 ? Verb + "|" + Help : std::string(); }
    bool IsSeparator() const { return Command == 0 && Caption.empty(); }
};
using TContextMenu = std::vector<TContextMenuItem>;

// What the Properties dialog shows.
struct TShellProperties {
    std::string Name;         // file-system bytes
    std::string Type;
    std::string Location;     // the folder that holds it
    std::string Size;         // empty for a folder
    std::string Modified;
    std::string Permissions;  // "-rw-r--r-- (644)"
    std::string LinkTarget;   // for a symbolic link
};

// The menu on screen and the Properties dialog. The window backend shows real ones; tests answer
// from a script.
class IContextMenuUI {
public:
    virtual ~IContextMenuUI() = default;
    // Shows Menu at the screen point, owned by Owner (a window of the backend's kind), and returns
    // the chosen command; 0 when the menu was dismissed.
    virtual int TrackPopupMenu(const TContextMenu& Menu, TPoint Point, void* Owner) = 0;
    virtual void ShowProperties(const TShellProperties& Properties, void* Owner) = 0;
};
IContextMenuUI& ContextMenuUI();
// nullptr goes back to the default, which dismisses every menu. Returns the backend it replaces.
IContextMenuUI* SetContextMenuUIBackend(IContextMenuUI* Backend);

// The menu for Items (lists relative to Folder); empty when they have none. DefaultOnly leaves out
// what needs asking the desktop (Open With), for running the default command.
TContextMenu BuildContextMenu(const TShellFolder& Folder, const std::vector<PCItemIDList>& Items,
                              bool DefaultOnly = false);
// Runs a command of Menu on the items. A refused or failed command is reported to the user and
// answers false.
bool InvokeContextCommand(const TShellFolder& Folder, const std::vector<PCItemIDList>& Items, const TContextMenu& Menu,
                          int Command, void* Owner);

// Shows the menu for Items at Point and runs the chosen command. False when the items have no
// menu; otherwise true, unless a command ran and failed. Rename is true exactly when the user
// chose Rename, which is not run.
bool DisplayContextMenu(const TShellFolder& Folder, const std::vector<PCItemIDList>& Items, void* Owner, TPoint Point,
                        bool& Rename);
// Runs the items' default command (Open) without a menu; false when they have none or it failed.
bool PerformDefaultVerb(const TShellFolder& Folder, const std::vector<PCItemIDList>& Items, void* Owner);

// The file lists a file manager pastes: "x-special/gnome-copied-files" and "text/uri-list" (with
// KDE's cut mark for Cut).
void SetClipboardFiles(const std::vector<std::string>& Paths, bool Cut);
