/*
 * Keeps a list of recently used file paths, shows it as entries in a file menu and a popup menu,
 * and stores it under a registry key or in a section of a settings file. FItems holds the paths;
 * PopulateMenu takes out the menu entries made before and builds new ones from it, so entry
 * numbers match list positions after a rebuild. A click hands its number to ItemClick, which turns
 * it back into a path for the click event. Load replaces the whole list with the stored one, so a
 * setter that triggers it drops entries not yet saved. While FLoading is set, setters do not read
 * the store; Loaded ends that state.
 */
#include "MRUFileList.h"

#include <cstdio>

#include "platform/AppPaths.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "platform/SysUtils.h"

namespace {

const char* const SDefaultClearItemName = "&Clear MRU List";
const char* const SDefaultRemoveObsoleteName = "&Remove Obsolete";
const char* const SSeparator = "-";
// The 36 characters match the index range 0 to 35 that AcceleratorPrefix lets through; changing
// the length of one means changing the other.
const char* const SAccelerators = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The store keeps two roots only: the classes root, and the current user's keys. The other roots
// name machine-wide or other users' keys, which this system has no store for, so they are kept
// with the current user's.
RegistryRoot StoreRoot(TRootKey Root)
{
    return Root == TRootKey::rkClassesRoot ? RegistryRoot::ClassesRoot : RegistryRoot::CurrentUser;
}

std::string ValueName(int Index) { return "F" + IntToStr(Index); }

}  // namespace

// Leaves out folders after the first one, nearest to it first, until the text fits. For
// "/home/docs/web/site/a.html" it tries "/home/.../web/site/a.html", then "/home/.../site/a.html",
// then "/home/.../a.html", and last ".../a.html". The result can still be wider than MaxWidth when
// even the name is too long.
std::string ShortenPath(std::string_view Path, int MaxWidth, const TTextWidthFunc& Width)
{
    const auto width = [&Width](std::string_view s) {
        return Width ? Width(s) : static_cast<int>(s.size()) * MRUFallbackCharWidth;
    };
    // A width of 0 or less means no limit.
    if (MaxWidth <= 0 || width(Path) <= MaxWidth)
        return std::string(Path);
    const size_t slash = Path.rfind(PathDelim);
    if (slash == std::string_view::npos)
        return std::string(Path);
    const std::string_view name = Path.substr(slash + 1);

    // The folders, the first one kept with the root's "/" of an absolute path.
    std::vector<std::string_view> folders;
    const std::string_view folder = Path.substr(0, slash);
    for (size_t start = 0;;) {
        const size_t end = folder.find(PathDelim, start);
        // For the last folder, npos as the count takes the rest of the text.
        folders.push_back(folder.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    std::string head(folders.front());
    size_t first = 1;
    // An absolute path splits into an empty first part, so "/home/docs" gives "", "home", "docs";
    // the head becomes "/home" and dropping starts after the second part.
    if (head.empty() && folders.size() > 1) {
        head = std::string(1, PathDelim) + std::string(folders[1]);
        first = 2;
    }
    if (head.empty())
        return std::string(Path);  // a file in the root: no folder to leave out

    const std::string ellipsis = "...";
    // Folders from first up to dropped are left out. Starting at first + 1 means the ellipsis
    // stands for at least one folder; with no folder after the head, the loop does not run.
    for (size_t dropped = first + 1; dropped <= folders.size(); ++dropped) {
        std::string s = head + PathDelim + ellipsis;
        for (size_t i = dropped; i < folders.size(); ++i)
            s += PathDelim + std::string(folders[i]);
        s += PathDelim + std::string(name);
        if (width(s) <= MaxWidth)
            return s;
    }
    // Nothing fits: the shorter of the name alone and the path as it was.
    std::string s = ellipsis + PathDelim + std::string(name);
    return width(s) < width(Path) ? s : std::string(Path);
}

// ---------------------------------------------------------------------------------------------

TMRUMenuItem::TMRUMenuItem(TpyxMRUFileList* Owner, int ItemNumber, std::string FullCaption)
    : Caption(FullCaption), FOwner(Owner), FItemNumber(ItemNumber), FFullCaption(std::move(FullCaption))
{
}

TMRUMenuItem::~TMRUMenuItem()
{
    // The owner is a plain pointer that gets called here, so the list has to outlive its entries.
    if (FOwner)
        FOwner->FireDestroyItem(this);
}

// ---------------------------------------------------------------------------------------------

TpyxMRUFileList::TpyxMRUFileList() : FAutoSaveName("\\Software\\My Application")
{
    // File names differ by letter case on this system: two such paths are two entries.
    FItems.SetCaseSensitive(true);
}

TpyxMRUFileList::~TpyxMRUFileList()
{
    if (FAutoSave) {
        // Nothing can take a failure from here; the list is lost, the program goes on closing.
        try {
            Save();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orvane: %s\n", e.what());
        }
    }
    // Entries go while the list is still whole, since destroying each one calls back into
    // FireDestroyItem.
    RemoveMenuItems();
}

void TpyxMRUFileList::SetMaximum(uint8_t Value)
{
    // Trimming comes before the rebuild, so the menu shows only what is kept. A value of 0 empties
    // the list.
    FMaximum = Value;
    TrimToMaximum();
    PopulateMenu();
}

void TpyxMRUFileList::SetUseSubmenu(bool Value)
{
    if (Value == FUseSubmenu)
        return;
    FUseSubmenu = Value;
    PopulateMenu();
}

void TpyxMRUFileList::SetInsertSeparator(bool Value)
{
    if (Value == FInsertSeparator)
        return;
    FInsertSeparator = Value;
    PopulateMenu();
}

void TpyxMRUFileList::SetSubmenuName(const std::string& Value)
{
    if (Value == FSubmenuName)
        return;
    FSubmenuName = Value;
    if (FUseSubmenu)
        PopulateMenu();
}

void TpyxMRUFileList::SetFileMenu(IMRUMenu* Value)
{
    RemoveCreated(FFileItems);
    FFileMenu = Value;
    PopulateMenu();
}

void TpyxMRUFileList::SetPopupMenu(IMRUMenu* Value)
{
    RemoveCreated(FPopupItems);
    FPopupMenu = Value;
    PopulateMenu();
}

void TpyxMRUFileList::SetAutoSaveName(const std::string& Value)
{
    if (Value == FAutoSaveName)
        return;
    FAutoSaveName = Value;
    // Registry key names are kept with a leading backslash: "Software\X" becomes "\Software\X". A
    // settings file name is stored as given.
    if (FUseRegistry && !FAutoSaveName.empty() && FAutoSaveName.front() != '\\')
        FAutoSaveName.insert(0, 1, '\\');
    LoadIfAutoSave();
}

void TpyxMRUFileList::SetAutoSaveKey(const std::string& Value)
{
    if (Value == FAutoSaveKey)
        return;
    FAutoSaveKey = Value;
    LoadIfAutoSave();
}

void TpyxMRUFileList::SetAutoSaveRootKey(TRootKey Value)
{
    FAutoSaveRootKey = Value;
    LoadIfAutoSave();
}

void TpyxMRUFileList::SetMaxCaptionWidth(int Value)
{
    if (Value == FMaxCaptionWidth)
        return;
    FMaxCaptionWidth = Value;
    PopulateMenu();
}

void TpyxMRUFileList::SetMRUDisplay(TMRUDisplay Value)
{
    if (Value == FMRUDisplay)
        return;
    FMRUDisplay = Value;
    // Only the captions change. Reading the stored list again here would throw away the entries
    // added since it was last saved.
    PopulateMenu();
}

void TpyxMRUFileList::LoadIfAutoSave()
{
    if (FAutoSave && !FLoading)
        Load();
}

void TpyxMRUFileList::Loaded()
{
    FLoading = false;
    if (FAutoSave)
        Load();
}

void TpyxMRUFileList::Notification(IMRUMenu* Menu)
{
    if (!Menu)
        return;
    // Two separate tests, as one menu may serve in both roles. The entries leave before the
    // pointer is forgotten, and nothing is rebuilt, so entries in the other menu stay as they are.
    if (Menu == FFileMenu) {
        RemoveCreated(FFileItems);
        FFileMenu = nullptr;
    }
    if (Menu == FPopupMenu) {
        RemoveCreated(FPopupItems);
        FPopupMenu = nullptr;
    }
}

void TpyxMRUFileList::TrimToMaximum()
{
    // The oldest entry goes first: it is at the end when new paths are added to the top, otherwise
    // at the front.
    while (FItems.Count() > FMaximum)
        FItems.Delete(FAddToTop ? FItems.Count() - 1 : 0);
}

// Puts Path at the newest end of the list. A path already there is moved rather than added twice,
// which leaves the count unchanged, so only a new path needs trimming.
void TpyxMRUFileList::AddItem(const std::string& Path)
{
    const int i = FItems.IndexOf(Path);
    if (i < 0) {
        if (FAddToTop)
            FItems.Insert(0, Path);
        else
            FItems.Add(Path);
        TrimToMaximum();
    } else {
        // The text is copied out before Delete removes the entry that holds it.
        const std::string kept(FItems[i]);
        FItems.Delete(i);
        if (FAddToTop)
            FItems.Insert(0, kept);
        else
            FItems.Add(kept);
    }
    PopulateMenu();
}

std::string TpyxMRUFileList::SettingsFilePath() const
{
    // A bare name is kept beside the executable, like the program's own settings, rather than in
    // whatever the current folder happens to be.
    if (!FAutoSaveName.empty() && FAutoSaveName.front() == PathDelim)
        return FAutoSaveName;
    return AppPaths::ExeFolder() + FAutoSaveName;
}

bool TpyxMRUFileList::Load()
{
    // The old list and its menu entries go before the names are checked, so a return of false
    // leaves both empty. A true result does not mean that any entry was found.
    FItems.Clear();
    RemoveMenuItems();
    if (FAutoSaveName.empty() || FAutoSaveKey.empty())
        return false;
    if (FUseRegistry) {
        Registry reg(StoreRoot(FAutoSaveRootKey));
        if (reg.OpenKey(FAutoSaveName, true) && reg.OpenKey(FAutoSaveKey, false)) {
            TStringList names;
            reg.GetValueNames(names);
            // In the order the values were written; their names are not looked at.
            for (int i = 0; i < names.Count(); ++i) {
                // A value stored as an integer is taken as its decimal text, so 42 becomes the
                // entry "42".
                if (reg.GetDataType(names[i]) == TRegDataType::rdInteger)
                    FItems.Add(IntToStr(reg.ReadInteger(names[i])));
                else
                    FItems.Add(reg.ReadString(names[i]));
            }
        }
    } else {
        ProfileFile file(SettingsFilePath());
        TStringList lines;
        file.ReadSectionValues(FAutoSaveKey, lines);
        for (int i = 0; i < lines.Count(); ++i) {
            const std::string_view line = lines[i];
            // Only the first "=" ends the name, so "F0=/a/b=c.txt" yields "/a/b=c.txt"; a line
            // without one is taken whole.
            const size_t eq = line.find('=');
            FItems.Add(eq == std::string_view::npos ? line : line.substr(eq + 1));
        }
    }
    PopulateMenu();
    return true;
}

bool TpyxMRUFileList::Save()
{
    if (FAutoSaveName.empty() || FAutoSaveKey.empty())
        return false;
    if (FUseRegistry) {
        Registry reg(StoreRoot(FAutoSaveRootKey));
        if (!reg.OpenKey(FAutoSaveName, true))
            return false;
        // The old values are dropped first. After a list of five is cut to three, F3 and F4 would
        // otherwise remain, and Load, which takes every value it finds, would bring them back.
        reg.DeleteKey(FAutoSaveKey);
        reg.OpenKey(FAutoSaveKey, true);
        for (int i = 0; i < FItems.Count(); ++i)
            reg.WriteString(ValueName(i), FItems[i]);
        reg.CloseKey();
    } else {
        ProfileFile file(SettingsFilePath());
        // Erased for the same reason as the registry key: leftover lines of a longer list would be
        // read back as entries.
        file.EraseSection(FAutoSaveKey);
        for (int i = 0; i < FItems.Count(); ++i)
            file.WriteString(FAutoSaveKey, ValueName(i), FItems[i]);
        file.UpdateFile();
    }
    return true;
}

// Index 0 gives "&1 ", 9 gives "&0 ", 10 gives "&A " and 35 gives "&Z "; entries beyond that have
// no access key.
std::string TpyxMRUFileList::AcceleratorPrefix(int Index)
{
    if (Index < 0 || Index > 35)
        return {};
    return std::string("&") + SAccelerators[Index] + " ";
}

std::string TpyxMRUFileList::DisplayCaption(const std::string& Prefix, const std::string& Path)
{
    const std::string full = Prefix + Path;
    switch (FMRUDisplay) {
    case TMRUDisplay::mdFullPath:
        // The width limit applies to the path alone; the prefix is added afterwards and is not
        // measured.
        return FMaxCaptionWidth == 0 ? full : Prefix + ShortenPath(Path, FMaxCaptionWidth, FTextWidth);
    case TMRUDisplay::mdFileNameExt:
        // The prefix stands in front of the folder, so it goes with it.
        return ExtractFileName(full);
    case TMRUDisplay::mdFileNameOnly:
        return ChangeFileExt(ExtractFileName(full), "");
    case TMRUDisplay::mdCustom: {
        std::string name = full;
        // The handler gets the bare path and a name already filled with prefix and path, so a
        // handler that changes nothing leaves the full caption.
        FireGetDisplayName(Path, name);
        return name;
    }
    }
    return full;
}

// Inserts one entry per path from Index on and returns the index after the last, where the caller
// can go on inserting. Ownership of the entries goes to Created, whose clearing takes them out
// again.
int TpyxMRUFileList::AddEntries(IMRUMenu& Menu, int Index, std::vector<TCreated>& Created)
{
    for (int i = 0; i < FItems.Count(); ++i) {
        const std::string prefix = AcceleratorPrefix(i);
        const std::string item(FItems[i]);
        auto entry = std::make_unique<TMRUMenuItem>(this, i + 1, prefix + item);
        entry->Caption = DisplayCaption(prefix, item);
        // Fired after the caption is set and before the menu item is made, so a caption changed by
        // the handler is the one inserted.
        FireCreateItem(entry.get());
        const int number = entry->ItemNumber();
        // The click captures the number by value, not the entry, because a click may rebuild the
        // menu and destroy that entry.
        entry->SetMenuItem(Menu.Insert(Index++, entry->Caption, [this, number] { ItemClick(number); }));
        Created.push_back({std::move(entry), nullptr});
    }
    return Index;
}

void TpyxMRUFileList::PopulateMenu()
{
    // Old entries must go before the menus are counted below; otherwise a file menu filled by the
    // last call would seem to have items of its own.
    RemoveMenuItems();
    if (!FFileMenu && !FPopupMenu)
        return;
    if (FItems.Count() == 0)
        return;

    if (FFileMenu) {
        IMRUMenu* place = FFileMenu;
        int index = place->Count();
        // A file menu with items gets the entries at its end. An empty one only marks a place: the
        // entries go into its parent at its own index, so with index 3 and a separator, the
        // separator lands at 3 and the first entry at 4.
        if (index == 0) {
            place = FFileMenu->Parent();
            index = FFileMenu->MenuIndex();
        }
        // An anchor that is in no menu and has no items of its own gives the entries no place.
        if (place && index >= 0) {
            if (FInsertSeparator)
                FFileItems.push_back({nullptr, place->Insert(index++, SSeparator, {})});
            if (FUseSubmenu) {
                std::unique_ptr<IMRUMenu> submenu = place->Insert(index, FSubmenuName, {});
                // The plain pointer stays valid after the move below, which passes on ownership
                // but leaves the submenu where it is. The entries and the commands after them then
                // go inside it, counted from 0.
                place = submenu.get();
                index = 0;
                FFileItems.push_back({nullptr, std::move(submenu)});
            }
            index = AddEntries(*place, index, FFileItems);
            if (FShowClearItem || FShowRemoveObsolete)
                FFileItems.push_back({nullptr, place->Insert(index++, SSeparator, {})});
            if (FShowClearItem) {
                const std::string caption = FClearItemName.empty() ? SDefaultClearItemName : FClearItemName;
                FFileItems.push_back({nullptr, place->Insert(index++, caption, [this] { ClearItems(); })});
            }
            if (FShowRemoveObsolete) {
                const std::string caption =
                    FRemoveObsoleteName.empty() ? SDefaultRemoveObsoleteName : FRemoveObsoleteName;
                FFileItems.push_back(
                    {nullptr, place->Insert(index++, caption, [this] { RemoveObsoleteItems(); })});
            }
        }
    }
    // The popup menu gets the entries alone, after its own items, without separators, submenu or
    // commands.
    if (FPopupMenu)
        AddEntries(*FPopupMenu, FPopupMenu->Count(), FPopupItems);
}

void TpyxMRUFileList::RemoveCreated(std::vector<TCreated>& Created)
{
    // Last created first, so that entries leave a submenu before the submenu goes; each one is
    // taken out of the vector before it is destroyed, as its destroy event runs a handler.
    while (!Created.empty()) {
        TCreated item = std::move(Created.back());
        Created.pop_back();
    }
}

void TpyxMRUFileList::RemoveMenuItems()
{
    RemoveCreated(FFileItems);
    RemoveCreated(FPopupItems);
}

// Turns the 1-based entry number into a list index. The click event fires even for a number
// outside the list, with an empty file name.
void TpyxMRUFileList::ItemClick(int ItemNumber)
{
    const int index = ItemNumber - 1;
    const bool valid = index >= 0 && index < FItems.Count();
    std::string fileName;
    // Copied before the entry can be deleted below. The event fires last, so its handler finds the
    // list already without the clicked path and may add it again.
    if (OnMRUItemClick.Assigned() && valid)
        fileName = FItems[index];
    if (FRemoveOnClick && valid) {
        FItems.Delete(index);
        PopulateMenu();
    }
    FireItemClick(fileName);
}

void TpyxMRUFileList::ClearItems()
{
    RemoveMenuItems();
    FItems.Clear();
}

void TpyxMRUFileList::RemoveObsoleteItems()
{
    bool removed = false;
    // Runs backwards, so that deleting entry i does not shift the ones still to be checked.
    for (int i = FItems.Count() - 1; i >= 0; --i) {
        bool obsolete = false;
        const std::string item(FItems[i]);
        // An assigned handler replaces the file check altogether. Its flag starts as false, so an
        // entry stays unless the handler sets it.
        if (OnRemoveObsolete.Assigned())
            FireRemoveObsolete(item, obsolete);
        else
            obsolete = !FileExists(item);
        if (obsolete) {
            FItems.Delete(i);
            removed = true;
        }
    }
    if (removed)
        PopulateMenu();
}

void TpyxMRUFileList::FireGetDisplayName(const std::string& AFilename, std::string& ADisplayName)
{
    OnGetDisplayName(this, AFilename, ADisplayName);
}

void TpyxMRUFileList::FireRemoveObsolete(const std::string& AnItem, bool& Remove)
{
    OnRemoveObsolete(this, AnItem, Remove);
}

void TpyxMRUFileList::FireItemClick(const std::string& AFilename) { OnMRUItemClick(this, AFilename); }

void TpyxMRUFileList::FireCreateItem(TMRUMenuItem* Item) { OnCreateMRUItem(this, Item); }

void TpyxMRUFileList::FireDestroyItem(TMRUMenuItem* Item) { OnDestroyMRUItem(this, Item); }
