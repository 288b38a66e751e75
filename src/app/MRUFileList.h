#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "RootKey.h"
#include "platform/Events.h"
#include "platform/StringList.h"

// A click on a menu item the recent-files list created.
using TMRUClick = std::function<void()>;

// What the recent-files list needs of a menu system. An IMRUMenu is a menu item or a popup menu:
// the list is given one as its FileMenu (an item) and one as its PopupMenu (a popup), and gets one
// back for every item it creates. Destroying an item the list created takes it out of its menu;
// the anchors the list is given belong to the caller.
class IMRUMenu {
public:
    virtual ~IMRUMenu() = default;

    // The number of items under this one: a menu item's own submenu items, a popup menu's items.
    virtual int Count() const = 0;
    // The menu that holds this item, or nullptr (a popup menu, or an item in no menu).
    virtual IMRUMenu* Parent() = 0;
    // This item's position among its parent's items; -1 without a parent.
    virtual int MenuIndex() const = 0;
    // Creates an item at Index among the items under this one (Index == Count() appends); the
    // caption "-" makes a separator. An item that gets items of its own becomes a submenu.
    // OnClick runs when the user chooses the item, and may destroy the item.
    virtual std::unique_ptr<IMRUMenu> Insert(int Index, const std::string& Caption, TMRUClick OnClick) = 0;
};

// The width in pixels of a text in the menu font.
using TTextWidthFunc = std::function<int(std::string_view)>;

// Without a measurer, every character counts this many pixels: about the average width of a
// character in a common menu font.
inline constexpr int MRUFallbackCharWidth = 7;

// The path shortened to MaxWidth pixels by putting "..." in place of folders: the folders after
// the first one go, from the left, until the rest fits; then the first one goes too ("..." and
// the name). The file name is always kept whole. A path that fits, and any path when MaxWidth is
// 0 or less, comes back unchanged; so does one that no shortening makes narrower. Without Width,
// MRUFallbackCharWidth per character is used.
std::string ShortenPath(std::string_view Path, int MaxWidth, const TTextWidthFunc& Width);

enum class TMRUDisplay { mdFullPath, mdFileNameExt, mdFileNameOnly, mdCustom };

class TpyxMRUFileList;

// One entry's menu item.
class TMRUMenuItem : public TObject {
public:
    TMRUMenuItem(TpyxMRUFileList* Owner, int ItemNumber, std::string FullCaption);
    // Tells the owner before the item goes, then takes it out of its menu.
    ~TMRUMenuItem() override;
    TMRUMenuItem(const TMRUMenuItem&) = delete;
    TMRUMenuItem& operator=(const TMRUMenuItem&) = delete;

    TpyxMRUFileList* Owner() const { return FOwner; }
    // The entry's 1-based position in the list.
    int ItemNumber() const { return FItemNumber; }
    // The accelerator prefix followed by the whole path.
    const std::string& FullCaption() const { return FFullCaption; }
    // What the menu shows; an OnCreateMRUItem handler may change it before the item is inserted.
    std::string Caption;

    // The menu system's item, once inserted.
    IMRUMenu* MenuItem() const { return FMenuItem.get(); }
    void SetMenuItem(std::unique_ptr<IMRUMenu> Item) { FMenuItem = std::move(Item); }

private:
    TpyxMRUFileList* FOwner;
    int FItemNumber;
    std::string FFullCaption;
    std::unique_ptr<IMRUMenu> FMenuItem;
};

using TMRUItemClickEvent = TEvent<TObject* /*Sender*/, const std::string& /*AFilename*/>;
using TMRURemoveObsoleteEvent = TEvent<TObject* /*Sender*/, const std::string& /*AnItem*/, bool& /*Remove*/>;
using TMRUGetDisplayNameEvent =
    TEvent<TObject* /*Sender*/, const std::string& /*AFilename*/, std::string& /*ADisplayName*/>;
using TMRUItemEvent = TEvent<TObject* /*Sender*/, TMRUMenuItem* /*Item*/>;

// A list of recently used file paths, shown as numbered menu items (with items that clear the list
// and remove obsolete entries) under a menu item or in a popup menu, kept in the registry or in a
// settings file, and reporting a click on an entry through an event.
//
// Storage: in registry mode, under the root AutoSaveRootKey, key AutoSaveName, subkey AutoSaveKey,
// one string value per entry named "F" and its 0-based index, F0 the top entry. In settings-file
// mode the file AutoSaveName, section AutoSaveKey, the same keys.
class TpyxMRUFileList : public TObject {
public:
    TpyxMRUFileList();
    // Saves the list when AutoSave is set, and removes its menu items.
    ~TpyxMRUFileList() override;
    TpyxMRUFileList(const TpyxMRUFileList&) = delete;
    TpyxMRUFileList& operator=(const TpyxMRUFileList&) = delete;

    // Paths in list order, entry 1 first.
    const TStringList& Items() const { return FItems; }

    bool UseRegistry() const { return FUseRegistry; }
    // Only chooses where Load and Save go; loads nothing.
    void SetUseRegistry(bool Value) { FUseRegistry = Value; }
    static const char* Version() { return "TpyxMRUFileList v2.66"; }
    bool AddToTop() const { return FAddToTop; }
    void SetAddToTop(bool Value) { FAddToTop = Value; }
    uint8_t Maximum() const { return FMaximum; }
    // Trims the list at once when lowered, then rebuilds the menu.
    void SetMaximum(uint8_t Value);
    bool RemoveOnClick() const { return FRemoveOnClick; }
    void SetRemoveOnClick(bool Value) { FRemoveOnClick = Value; }
    bool UseSubmenu() const { return FUseSubmenu; }
    void SetUseSubmenu(bool Value);
    bool InsertSeparator() const { return FInsertSeparator; }
    void SetInsertSeparator(bool Value);
    const std::string& SubmenuName() const { return FSubmenuName; }
    void SetSubmenuName(const std::string& Value);
    const std::string& ClearItemName() const { return FClearItemName; }
    void SetClearItemName(const std::string& Value) { FClearItemName = Value; }
    bool ShowClearItem() const { return FShowClearItem; }
    void SetShowClearItem(bool Value) { FShowClearItem = Value; }
    bool ShowRemoveObsolete() const { return FShowRemoveObsolete; }
    void SetShowRemoveObsolete(bool Value) { FShowRemoveObsolete = Value; }
    const std::string& RemoveObsoleteName() const { return FRemoveObsoleteName; }
    void SetRemoveObsoleteName(const std::string& Value) { FRemoveObsoleteName = Value; }

    // Where the entries go: into FileMenu after its own items when it has any, otherwise into
    // FileMenu's parent menu at FileMenu's position. Neither is owned.
    IMRUMenu* FileMenu() const { return FFileMenu; }
    void SetFileMenu(IMRUMenu* Value);
    // A second place that shows the entries alone.
    IMRUMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(IMRUMenu* Value);

    bool AutoSave() const { return FAutoSave; }
    void SetAutoSave(bool Value) { FAutoSave = Value; }
    const std::string& AutoSaveName() const { return FAutoSaveName; }
    // In registry mode a name gets a leading "\", so the key is taken from the root. Loads when
    // changed, AutoSave is set and the component is not being set up (see Loading).
    void SetAutoSaveName(const std::string& Value);
    const std::string& AutoSaveKey() const { return FAutoSaveKey; }
    void SetAutoSaveKey(const std::string& Value);
    TRootKey AutoSaveRootKey() const { return FAutoSaveRootKey; }
    // Loads when AutoSave is set.
    void SetAutoSaveRootKey(TRootKey Value);
    int MaxCaptionWidth() const { return FMaxCaptionWidth; }
    void SetMaxCaptionWidth(int Value);
    TMRUDisplay MRUDisplay() const { return FMRUDisplay; }
    void SetMRUDisplay(TMRUDisplay Value);

    // Measures captions for the shortening of full paths; see ShortenPath for the fallback.
    void SetTextWidthFunc(TTextWidthFunc Value) { FTextWidth = std::move(Value); }

    TMRUItemClickEvent OnMRUItemClick;
    TMRURemoveObsoleteEvent OnRemoveObsolete;
    TMRUGetDisplayNameEvent OnGetDisplayName;
    TMRUItemEvent OnCreateMRUItem;
    TMRUItemEvent OnDestroyMRUItem;

    // The owner is setting the properties up as its stored description gives them: the storage
    // setters do not load until Loaded.
    void Loading() { FLoading = true; }
    // The setup is complete: loads the list when AutoSave is set.
    virtual void Loaded();
    // Menu is going away: the list forgets it (and the items it put there).
    virtual void Notification(IMRUMenu* Menu);

    // Puts Path at the top (the bottom when AddToTop is false); a path already there, compared
    // without regard to case, moves there with the letter case it had.
    void AddItem(const std::string& Path);
    // Replaces the list by the stored one; false (and an empty list) without a name or key.
    bool Load();
    // False without a name or key. Raises when the storage cannot be written.
    bool Save();

    // Rebuilds the menu items from the list.
    virtual void PopulateMenu();
    // Empties the list and removes every menu item, the clear and remove-obsolete items too.
    virtual void ClearItems();
    // Removes every entry that OnRemoveObsolete calls obsolete, or, without a handler, every entry
    // whose file does not exist.
    virtual void RemoveObsoleteItems();

    virtual void FireGetDisplayName(const std::string& AFilename, std::string& ADisplayName);
    virtual void FireRemoveObsolete(const std::string& AnItem, bool& Remove);
    virtual void FireItemClick(const std::string& AFilename);
    virtual void FireCreateItem(TMRUMenuItem* Item);
    virtual void FireDestroyItem(TMRUMenuItem* Item);

    // The accelerator prefix of entry Index (0-based): "&1 " to "&9 ", "&0 ", then "&A " to
    // "&Z "; none from the 37th entry on.
    static std::string AcceleratorPrefix(int Index);

private:
    // Something the list put into a menu: an entry's item, or a separator, submenu, clear or
    // remove-obsolete item.
    struct TCreated {
        std::unique_ptr<TMRUMenuItem> Entry;
        std::unique_ptr<IMRUMenu> Item;
    };

    void ItemClick(int ItemNumber);
    void RemoveMenuItems();
    static void RemoveCreated(std::vector<TCreated>& Created);
    // Inserts an item per entry from Index on; returns the index after the last one.
    int AddEntries(IMRUMenu& Menu, int Index, std::vector<TCreated>& Created);
    std::string DisplayCaption(const std::string& Prefix, const std::string& Path);
    void TrimToMaximum();
    void LoadIfAutoSave();
    std::string SettingsFilePath() const;

    TStringList FItems;
    bool FUseRegistry = true;
    bool FAddToTop = true;
    uint8_t FMaximum = 5;
    bool FRemoveOnClick = true;
    bool FUseSubmenu = false;
    bool FInsertSeparator = true;
    std::string FSubmenuName = "Reopen";
    std::string FClearItemName = "&Clear MRU List";
    bool FShowClearItem = true;
    bool FShowRemoveObsolete = true;
    std::string FRemoveObsoleteName = "&Remove Obsolete";
    IMRUMenu* FFileMenu = nullptr;
    IMRUMenu* FPopupMenu = nullptr;
    bool FAutoSave = true;
    std::string FAutoSaveName;
    std::string FAutoSaveKey = "MRU Items";
    TRootKey FAutoSaveRootKey = TRootKey::rkCurrentUser;
    int FMaxCaptionWidth = 200;
    TMRUDisplay FMRUDisplay = TMRUDisplay::mdFullPath;
    TTextWidthFunc FTextWidth;
    bool FLoading = false;

    std::vector<TCreated> FFileItems;   // in FileMenu's place, in creation order
    std::vector<TCreated> FPopupItems;  // in the popup menu
};
