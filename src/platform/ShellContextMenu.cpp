/*
 * Turns selected shell items into a context menu and carries out the command chosen from it.
 * BuildContextMenu resolves the items through Targets and picks commands by their kinds and
 * attributes. InvokeContextCommand looks the id up in that menu, resolves the items again and
 * hands the work to the desktop backend, the clipboard or the menu backend. DisplayContextMenu
 * joins the two with the on-screen menu between them, while PerformDefaultVerb runs the default
 * entry without showing anything. The menu backend pointer is shared by these calls and is not
 * owned here.
 */
#include "ShellContextMenu.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <optional>
#include <utility>

#include "Clipboard.h"
#include "Dialogs.h"
#include "ScreenCursor.h"
#include "ShellDesktop.h"
#include "ShellFolder.h"

namespace {

const char* const TrashCaption = "Move to Trash";
const char* const OpenCaption = "Open";

// Answers 0 at once, which DisplayContextMenu takes as a dismissed menu, so no command runs while
// no backend is installed.
class TNoMenuUI : public IContextMenuUI {
public:
    int TrackPopupMenu(const TContextMenu&, TPoint, void*) override { return 0; }
    void ShowProperties(const TShellProperties&, void*) override {}
};
IContextMenuUI* gMenuUI = nullptr;

struct TTarget {
    TShellItem Item;
    std::uint32_t Attributes = 0;
};

// The items as the namespace knows them; nothing when one of them names nothing.
std::optional<std::vector<TTarget>> Targets(const TShellFolder& Folder, const std::vector<PCItemIDList>& Items)
{
    // Targets keep the order of Items, which lets InvokeContextCommand pair Items[0] with the
    // first target. One item that does not resolve fails the whole selection rather than being
    // skipped.
    std::vector<TTarget> targets;
    for (PCItemIDList relative : Items) {
        const TPidlPtr absolute = Folder.Absolute(relative);
        auto item = Folder.Namespace().Resolve(absolute.get());
        if (!relative || !item)
            return std::nullopt;
        TTarget target;
        target.Item = std::move(*item);
        target.Attributes = Folder.Namespace().Attributes(absolute.get(), SFGAO_VIEWMASK);
        targets.push_back(std::move(target));
    }
    return targets;
}

TContextMenuItem Command(int Id, std::string Caption, std::string Verb, std::string Help, bool Enabled = true)
{
    TContextMenuItem item;
    item.Command = Id;
    item.Caption = std::move(Caption);
    item.Verb = std::move(Verb);
    item.Help = std::move(Help);
    item.Enabled = Enabled;
    return item;
}

TContextMenuItem Separator() { return TContextMenuItem{}; }

// Searches depth first, so entries inside Open With are found too. Id 0 would match a separator or
// a sub-menu heading; neither has an ApplicationId, so InvokeContextCommand still answers false
// for it.
const TContextMenuItem* FindCommand(const TContextMenu& Menu, int Id)
{
    for (const TContextMenuItem& item : Menu) {
        if (item.Command == Id)
            return &item;
        if (const TContextMenuItem* sub = FindCommand(item.SubItems, Id))
            return sub;
    }
    return nullptr;
}

// stat follows links, so a link to a folder counts as a folder, and a path that cannot be examined
// counts as none.
bool IsDirectory(const std::string& Path)
{
    struct stat st {};
    return ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Quoted(const std::string& S) { return "\"" + S + "\""; }

void ReportError(const std::string& Text, const std::string& Caption)
{
    Dialogs().MessageBox(Text, Caption, MB_OK | MB_ICONHAND);
}

// Inserts commas from the right so that earlier positions stay valid: "1234567" becomes "1234,567"
// at 4, then "1,234,567" at 1. Stopping at 0 keeps "123" free of a leading comma.
std::string GroupedBytes(std::uint64_t Size)
{
    std::string digits = std::to_string(Size);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits + (Size == 1 ? " byte" : " bytes");
}

// Bit 8 is the owner's read bit and pairs with letters[0], bit 0 with letters[8]; a regular file
// of mode 0644 gives "-rw-r--r-- (644)". The set-id and sticky bits appear only in the octal part,
// as the mask 07777 keeps them.
std::string PermissionText(std::uint32_t Mode)
{
    std::string text = S_ISDIR(Mode) ? "d" : S_ISLNK(Mode) ? "l" : "-";
    const char* const letters = "rwxrwxrwx";
    for (int bit = 8; bit >= 0; --bit)
        text += (Mode & (1u << bit)) ? letters[8 - bit] : '-';
    char octal[16];
    std::snprintf(octal, sizeof octal, " (%o)", Mode & 07777);
    return text + octal;
}

TShellProperties Properties(const TShellFolder& Folder, PCItemIDList Relative, const TShellItem& Item)
{
    const TPidlPtr absolute = Folder.Absolute(Relative);
    const TShellNamespace& ns = Folder.Namespace();
    TShellProperties p;
    p.Name = Item.IsEntry() ? Item.Name : Item.Path;
    p.Type = ns.TypeName(absolute.get());
    // Cutting after the last slash keeps the slash: "/home/a/x.txt" gives "/home/a/", and "/x"
    // gives "/" rather than an empty text. Items that are not entries show their own path.
    p.Location = Item.IsEntry() ? Item.Path.substr(0, Item.Path.find_last_of('/') + 1) : Item.Path;
    if (const auto data = ns.FindData(absolute.get())) {
        if (!data->Directory)
            p.Size = GroupedBytes(data->Size);
        if (data->Modified) {
            std::tm local {};
            ::localtime_r(&data->Modified, &local);
            char text[64];
            std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
            p.Modified = text;
        }
        p.Permissions = PermissionText(data->Mode);
    }
    char target[4096];
    // readlink does not end the text with a NUL, so the length it returns sets the string. It
    // fails with -1 for anything but a link, which leaves LinkTarget empty.
    const ssize_t length = ::readlink(Item.Path.c_str(), target, sizeof target);
    if (length > 0)
        p.LinkTarget.assign(target, static_cast<std::size_t>(length));
    return p;
}

// Tries every target even after one fails, and answers false if at least one failed at once. A
// pending open counts as success here; its later failure only reaches the user through the
// callback, which copies the message start because this loop may be over by then.
bool OpenAll(const std::vector<TTarget>& Targets)
{
    bool ok = true;
    for (const TTarget& target : Targets) {
        std::string error;
        const std::string failed = "Cannot open " + Quoted(target.Item.Path) + ": ";
        // An open still at work is told about when it ends, if it fails then.
        const TOpenState state = ShellDesktop().Open(target.Item.Path, error, [failed](const std::string& Error) {
            if (!Error.empty())
                ReportError(failed + Error, OpenCaption);
        });
        if (state == TOpenState::osFailed) {
            ReportError(failed + error, OpenCaption);
            ok = false;
        }
    }
    return ok;
}

// Asks once for the whole selection. Answering anything but yes returns false, the same result as
// a failed move; after a failure the remaining items are still tried.
bool MoveAllToTrash(const std::vector<TTarget>& Targets)
{
    const std::string question = Targets.size() == 1
                                     ? "Move " + Quoted(Targets[0].Item.Name) + " to the trash?"
                                     : "Move these " + std::to_string(Targets.size()) + " items to the trash?";
    if (BeepAndAsk(question, TrashCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    bool ok = true;
    for (const TTarget& target : Targets) {
        std::string error;
        if (!ShellDesktop().MoveToTrash(target.Item.Path, error)) {
            ReportError("Cannot move " + Quoted(target.Item.Path) + " to the trash: " + error, TrashCaption);
            ok = false;
        }
    }
    return ok;
}

}  // namespace

IContextMenuUI& ContextMenuUI()
{
    static TNoMenuUI none;
    return gMenuUI ? *gMenuUI : none;
}

IContextMenuUI* SetContextMenuUIBackend(IContextMenuUI* Backend) { return std::exchange(gMenuUI, Backend); }

void SetClipboardFiles(const std::vector<std::string>& Paths, bool Cut)
{
    std::string gnome = Cut ? "cut" : "copy";
    std::string uris;
    for (const std::string& path : Paths) {
        const std::string uri = FileUri(path);
        gnome += "\n" + uri;
        uris += uri + "\r\n";
    }
    IClipboard::TFormats formats{{"x-special/gnome-copied-files", gnome}, {"text/uri-list", uris}};
    if (Cut)
        formats.emplace_back("application/x-kde-cutselection", "1");
    Clipboard().SetData(formats);
}

TContextMenu BuildContextMenu(const TShellFolder& Folder, const std::vector<PCItemIDList>& Items, bool DefaultOnly)
{
    TContextMenu menu;
    const auto targets = Items.empty() ? std::nullopt : Targets(Folder, Items);
    if (!targets)
        return menu;
    // Stays true only while each target is an entry. A single volume or Home among the files turns
    // it false, which leaves out Cut, Copy, Move to Trash and Rename for the whole selection.
    bool entries = true;
    for (const TTarget& target : *targets) {
        const TShellItemKind kind = target.Item.Kind;
        if (kind == TShellItemKind::Desktop || kind == TShellItemKind::Computer)
            return menu;
        // An entry that is gone since it was listed has nothing left to act on.
        if (target.Item.IsEntry() && target.Attributes == 0)
            return menu;
        entries = entries && target.Item.IsEntry();
    }
    const bool single = targets->size() == 1;
    const bool folder = single && IsDirectory((*targets)[0].Item.Path);

    TContextMenuItem open = Command(cmdOpen, "&Open", "open",
                                    folder || !entries ? "Opens the folder in the file manager."
                                                       : "Opens the item with the application the desktop uses for it.");
    open.Default = true;
    menu.push_back(open);

    if (entries) {
        if (single && !folder && !DefaultOnly) {
            const std::string path = (*targets)[0].Item.Path;
            const auto applications = ShellDesktop().ApplicationsFor(ShellDesktop().MimeType(path));
            if (!applications.empty()) {
                // The heading keeps Command 0 but has a caption, so it is not taken for a
                // separator. Its entries are numbered from cmdOpenWithFirst: the third application
                // gets 102. That range must stay above the fixed command ids.
                TContextMenuItem with;
                with.Caption = "Open &With";
                for (std::size_t i = 0; i < applications.size(); ++i) {
                    TContextMenuItem app = Command(cmdOpenWithFirst + static_cast<int>(i), applications[i].Name,
                                                   "openwith", "Opens the item with " + applications[i].Name + ".");
                    app.ApplicationId = applications[i].Id;
                    with.SubItems.push_back(std::move(app));
                }
                menu.push_back(std::move(with));
            }
        }
        // One item without SFGAO_CANRENAME disables Cut, Move to Trash and Rename for the whole
        // selection, since each of them takes the item out of its place. Copy stays enabled
        // because it leaves the originals alone.
        bool changeable = true;
        for (const TTarget& target : *targets)
            changeable = changeable && (target.Attributes & SFGAO_CANRENAME);
        menu.push_back(Separator());
        menu.push_back(Command(cmdCut, "Cu&t", "cut", "Moves the selected items to the clipboard, to paste them elsewhere.",
                               changeable));
        menu.push_back(Command(cmdCopy, "&Copy", "copy", "Copies the selected items to the clipboard."));
        menu.push_back(Separator());
        menu.push_back(Command(cmdDelete, "Move to T&rash", "delete", "Moves the selected items to the trash.", changeable));
        if (single)
            menu.push_back(Command(cmdRename, "Rena&me", "rename", "Gives the item a new name.", changeable));
    }
    // Properties describes one item only, and InvokeContextCommand passes just the first target to
    // the dialog. Several volumes selected together therefore get a menu with nothing but Open.
    if (single) {
        menu.push_back(Separator());
        menu.push_back(Command(cmdProperties, "P&roperties", "properties", "Shows the item's properties."));
    }
    return menu;
}

// Menu must be the one built for these same Items, because its Enabled flags and ApplicationIds
// decide what runs. Inside this function Command is the chosen id and hides the helper function of
// that name.
bool InvokeContextCommand(const TShellFolder& Folder, const std::vector<PCItemIDList>& Items, const TContextMenu& Menu,
                          int Command, void* Owner)
{
    const TContextMenuItem* item = FindCommand(Menu, Command);
    // Resolved afresh instead of reusing what the menu was built from, since time may have passed
    // while the menu was open.
    const auto targets = Targets(Folder, Items);
    if (!item || !item->Enabled || !targets || targets->empty())
        return false;
    std::vector<std::string> paths;
    for (const TTarget& target : *targets)
        paths.push_back(target.Item.Path);
    switch (Command) {
    case cmdOpen:
        return OpenAll(*targets);
    case cmdCut:
    case cmdCopy:
        SetClipboardFiles(paths, Command == cmdCut);
        return true;
    case cmdDelete:
        return MoveAllToTrash(*targets);
    case cmdProperties:
        ContextMenuUI().ShowProperties(Properties(Folder, Items[0], (*targets)[0].Item), Owner);
        return true;
    case cmdRename:
        return false;  // the caller renames
    default:
        break;
    }
    // Only Open With entries carry an ApplicationId, so an id such as 101 goes on from here while
    // other unhandled ids end with false. The application gets all paths in one call.
    if (item->ApplicationId.empty())
        return false;
    std::string error;
    if (ShellDesktop().OpenWith(item->ApplicationId, paths, error))
        return true;
    ReportError("Cannot open " + Quoted(paths[0]) + " with " + item->Caption + ": " + error, OpenCaption);
    return false;
}

bool DisplayContextMenu(const TShellFolder& Folder, const std::vector<PCItemIDList>& Items, void* Owner, TPoint Point,
                        bool& Rename)
{
    // Cleared before anything can return, so the caller may read it after an empty or dismissed
    // menu as well.
    Rename = false;
    TContextMenu menu;
    {
        THourGlass busy;
        menu = BuildContextMenu(Folder, Items);
    }
    if (menu.empty())
        return false;
    // The menu itself shows the normal pointer; the hourglass is for the work before and after.
    const int chosen = ContextMenuUI().TrackPopupMenu(menu, Point, Owner);
    if (chosen == cmdRename) {
        Rename = true;
        return true;
    }
    // A dismissed menu counts as handled; false is left for items without a menu and for commands
    // that did not succeed.
    if (chosen == 0)
        return true;
    THourGlass busy;
    return InvokeContextCommand(Folder, Items, menu, chosen, Owner);
}

bool PerformDefaultVerb(const TShellFolder& Folder, const std::vector<PCItemIDList>& Items, void* Owner)
{
    // Covers both building the menu and running the command, as no menu appears in between. An
    // empty menu skips the loop and gives false.
    THourGlass busy;
    const TContextMenu menu = BuildContextMenu(Folder, Items, true);
    for (const TContextMenuItem& item : menu)
        if (item.Default)
            return InvokeContextCommand(Folder, Items, menu, item.Command, Owner);
    return false;
}
