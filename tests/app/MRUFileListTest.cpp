/*
 * Exercises TpyxMRUFileList, the recent-files list, through what a user would notice: its entries,
 * the menu items it builds and the values it stores. FakeMenu stands in for a real menu, so a test
 * adds paths, clicks items by caption and compares Dump() with the expected lines. The list owns
 * the items it inserts while the menus keep only raw pointers to them, so where a menu is attached
 * it has to outlive the list or be detached first. A list left with autosave on writes its entries
 * when it is destroyed, so tests that want no such write call SetAutoSave(false). Storage tests
 * close a scope around the first list or writer and then read the registry or settings file back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/MRUFileList.h"
#include "app/Settings.h"
#include "platform/AppPaths.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"
#include "platform/StringList.h"
#include "support/TestSandbox.h"

namespace {

// A menu item or menu of a fake menu system. The test builds the anchors itself; the items the
// list inserts are owned by the list and leave their parent when destroyed.
class FakeMenu : public IMRUMenu {
public:
    explicit FakeMenu(std::string Caption) : FCaption(std::move(Caption)) {}
    ~FakeMenu() override
    {
        // Both directions are unhooked so that menus and items may be destroyed in either order:
        // this item leaves its parent's list, and its children forget it so that their own
        // destructors do not reach into a dead parent.
        if (FParent) {
            auto& siblings = FParent->FItems;
            // A set FParent implies that this item is in the parent's FItems exactly once; Append
            // and Insert always change the two together. Without that, find would return end() and
            // the erase would be invalid.
            siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        }
        for (FakeMenu* item : FItems)
            item->FParent = nullptr;
    }

    // Builds the test's own menus.
    FakeMenu& Append(FakeMenu& Item)
    {
        // Only the pointer is stored, so the caller keeps ownership of Item. Returning this menu,
        // not Item, makes chained calls add siblings instead of nesting them.
        Item.FParent = this;
        FItems.push_back(&Item);
        return *this;
    }

    int Count() const override { return static_cast<int>(FItems.size()); }
    IMRUMenu* Parent() override { return FParent; }
    int MenuIndex() const override
    {
        // -1 marks a menu that is in no other menu, as opposed to 0 for the first item of one.
        if (!FParent)
            return -1;
        const auto& siblings = FParent->FItems;
        return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
    }
    // The caller gets the only owning pointer and FItems a raw one. Dropping the returned pointer
    // therefore takes the item out of the menu again, through the destructor.
    std::unique_ptr<IMRUMenu> Insert(int Index, const std::string& Caption, TMRUClick OnClick) override
    {
        // Index == Count() is valid and appends. A bad index is reported as a test failure, and
        // the clamp below then keeps the insert position inside the vector so that the test can
        // run on.
        EXPECT_TRUE(Index >= 0 && Index <= Count()) << "insert " << Caption << " at " << Index;
        Index = std::clamp(Index, 0, Count());
        auto item = std::make_unique<FakeMenu>(Caption);
        item->FOnClick = std::move(OnClick);
        item->FParent = this;
        FItems.insert(FItems.begin() + Index, item.get());
        return item;
    }

    const std::string& Caption() const { return FCaption; }

    // The user chooses the item. The click may destroy it, so nothing of it is used afterwards.
    void Click()
    {
        // The callable is copied because a click may rebuild the menu and destroy this item
        // together with FOnClick while the call is still running.
        const TMRUClick click = FOnClick;
        ASSERT_TRUE(click) << FCaption << " has no click";
        click();
    }

    // The item with this caption, searched depth-first below this one.
    FakeMenu* Find(const std::string& Caption)
    {
        // An item is compared before its own children, and a submenu is searched to the end before
        // the next sibling. Null means that no caption matched, which ItemClick uses to check that
        // an entry is gone.
        for (FakeMenu* item : FItems) {
            if (item->FCaption == Caption)
                return item;
            if (FakeMenu* found = item->Find(Caption))
                return found;
        }
        return nullptr;
    }

    // One line per item below this one; a submenu's items indented by two blanks.
    std::vector<std::string> Dump() const
    {
        std::vector<std::string> lines;
        DumpInto("", lines);
        return lines;
    }

private:
    // The menu's own caption is left out; only the levels below it appear. Each level adds two
    // blanks, so an entry in the &Reopen submenu reads "  &1 /a" when File is dumped, but "&1 /a"
    // when &Reopen itself is dumped.
    void DumpInto(const std::string& Indent, std::vector<std::string>& Lines) const
    {
        for (const FakeMenu* item : FItems) {
            Lines.push_back(Indent + item->FCaption);
            item->DumpInto(Indent + "  ", Lines);
        }
    }

    std::string FCaption;
    FakeMenu* FParent = nullptr;
    // Non-owning, in display order; an item's position here is what MenuIndex() returns.
    std::vector<FakeMenu*> FItems;
    TMRUClick FOnClick;
};

// The main window's File menu, with the hidden anchor of the recent files.
struct FileMenuFixture {
    // File is declared first and so destroyed last: the other items take themselves out of it
    // while it still exists.
    FakeMenu File{"&File"};
    FakeMenu New{"&New"};
    FakeMenu Open{"&Open..."};
    FakeMenu Reopen1{"Reopen1"};
    FakeMenu Exit{"E&xit"};
    FileMenuFixture() { File.Append(New).Append(Open).Append(Reopen1).Append(Exit); }
};

// The main window's settings, set up the way its start-up does.
void SetUpAsMainWindow(TpyxMRUFileList& List, FakeMenu& Reopen1)
{
    // The storage settings come before Load(), which reads from the place they name. The list
    // keeps a pointer to Reopen1, so callers declare the menu before the list. Autosave is left
    // alone here; a caller that wants no write at the end turns it off itself.
    List.SetMaximum(10);
    List.SetUseSubmenu(true);
    List.SetInsertSeparator(false);
    List.SetSubmenuName("&Reopen");
    List.SetFileMenu(&Reopen1);
    List.SetAutoSaveKey("MRU Items");
    List.SetUseRegistry(true);
    List.SetAutoSaveName(SettingsFileName());
    List.Load();
}

std::vector<std::string> ItemsOf(const TpyxMRUFileList& List) { return List.Items().ToVector(); }

// Value name=value lines of a registry key, in the store's order; empty when the key is missing.
std::vector<std::string> RegistryValues(const std::string& Key)
{
    Registry reg;
    std::vector<std::string> lines;
    if (!reg.OpenKeyReadOnly(Key))
        return lines;
    TStringList names;
    reg.GetValueNames(names);
    for (int i = 0; i < names.Count(); ++i)
        lines.push_back(std::string(names[i]) + "=" + reg.ReadString(std::string(names[i])));
    return lines;
}

// Handlers are bound to this object by address, and destroy events are still raised from the
// list's destructor. The recorder therefore has to be declared before the list.
struct EventRecorder {
    std::vector<std::string> Log;
    void Click(TObject*, const std::string& FileName) { Log.push_back("click " + FileName); }
    void Created(TObject*, TMRUMenuItem* Item) { Log.push_back("create " + std::to_string(Item->ItemNumber())); }
    void Destroyed(TObject*, TMRUMenuItem* Item) { Log.push_back("destroy " + std::to_string(Item->ItemNumber())); }
};

}  // namespace

TEST(MRUFileList, Defaults)
{
    TpyxMRUFileList list;
    // Keeps this list from writing to the default registry key when it goes out of scope.
    list.SetAutoSave(false);
    EXPECT_TRUE(list.UseRegistry());
    EXPECT_STREQ(TpyxMRUFileList::Version(), "TpyxMRUFileList v2.66");
    EXPECT_TRUE(list.AddToTop());
    EXPECT_EQ(list.Maximum(), 5);
    EXPECT_TRUE(list.RemoveOnClick());
    EXPECT_FALSE(list.UseSubmenu());
    EXPECT_TRUE(list.InsertSeparator());
    EXPECT_EQ(list.SubmenuName(), "Reopen");
    EXPECT_EQ(list.ClearItemName(), "&Clear MRU List");
    EXPECT_TRUE(list.ShowClearItem());
    EXPECT_TRUE(list.ShowRemoveObsolete());
    EXPECT_EQ(list.RemoveObsoleteName(), "&Remove Obsolete");
    EXPECT_EQ(list.FileMenu(), nullptr);
    EXPECT_EQ(list.PopupMenu(), nullptr);
    EXPECT_EQ(list.AutoSaveName(), "\\Software\\My Application");
    EXPECT_EQ(list.AutoSaveKey(), "MRU Items");
    EXPECT_EQ(list.AutoSaveRootKey(), TRootKey::rkCurrentUser);
    EXPECT_EQ(list.MaxCaptionWidth(), 200);
    EXPECT_EQ(list.MRUDisplay(), TMRUDisplay::mdFullPath);
}

TEST(MRUFileList, AddItem)
{
    struct Case {
        const char* what;
        bool addToTop;
        int maximum;
        std::vector<std::string> added;
        std::vector<std::string> want;
    };
    // "added" is in call order, "want" in list order. With room for two, adding /a, /b, /a gives
    // /b, /a and then /a, /b: a repeated path is moved, so the list never grows past its limit and
    // /b stays. With addToTop off the same calls move /a to the bottom instead.
    const Case cases[] = {
        {"newest first", true, 5, {"/d/a.htm", "/d/b.htm"}, {"/d/b.htm", "/d/a.htm"}},
        {"a path in other letter case is another file", true, 5,
         {"/d/A.htm", "/d/b.htm", "/d/a.HTM"}, {"/d/a.HTM", "/d/b.htm", "/d/A.htm"}},
        {"the same path moves up", true, 5, {"/d/a.htm", "/d/b.htm", "/d/a.htm"}, {"/d/a.htm", "/d/b.htm"}},
        {"the eleventh path pushes the oldest out", true, 10,
         {"/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/10"},
         {"/10", "/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2", "/1"}},
        {"a reused path does not push anything out", true, 2, {"/a", "/b", "/a"}, {"/a", "/b"}},
        {"at the bottom", false, 5, {"/a", "/b", "/a"}, {"/b", "/a"}},
        {"at the bottom, the top one is pushed out", false, 2, {"/a", "/b", "/c"}, {"/b", "/c"}},
    };
    for (const Case& c : cases) {
        TpyxMRUFileList list;
        list.SetAutoSave(false);
        list.SetAddToTop(c.addToTop);
        list.SetMaximum(static_cast<uint8_t>(c.maximum));
        for (const std::string& path : c.added)
            list.AddItem(path);
        EXPECT_EQ(ItemsOf(list), c.want) << c.what;
    }
}

TEST(MRUFileList, LoweringMaximumTrimsAtOnce)
{
    FakeMenu popup("popup");
    TpyxMRUFileList list;
    list.SetAutoSave(false);
    list.SetPopupMenu(&popup);
    for (const char* path : {"/a", "/b", "/c"})
        list.AddItem(path);
    // The list is /c, /b, /a at this point, so the oldest entry falls off the end. The popup has
    // to follow without another AddItem.
    list.SetMaximum(2);
    EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"/c", "/b"}));
    EXPECT_EQ(popup.Dump(), (std::vector<std::string>{"&1 /c", "&2 /b"}));

    // Switching the direction does not reorder what is there, but it changes which end is trimmed:
    // from /c, /b the top entry /c now goes, where the earlier trim took the bottom one.
    list.SetAddToTop(false);
    list.SetMaximum(1);
    EXPECT_EQ(ItemsOf(list), std::vector<std::string>{"/b"});
}

TEST(MRUFileList, MainWindowSavesAtShutDownUnderTheSettingsFileKey)
{
    const std::string key = "\\" + SettingsFileName() + "\\MRU Items";
    {
        // The list is declared after the menu and is destroyed first at the end of this block.
        // That destruction is what writes the entries, as autosave is still on.
        FileMenuFixture menu;
        TpyxMRUFileList list;
        SetUpAsMainWindow(list, menu.Reopen1);
        // Eleven paths for ten places: page0 is pushed out and page10 ends on top.
        for (int i = 0; i < 11; ++i)
            list.AddItem("/docs/page" + std::to_string(i) + ".htm");
        // Nothing is written before the list goes.
        EXPECT_EQ(RegistryValues(key), std::vector<std::string>{});
    }
    std::vector<std::string> want;
    // Value names count from the top of the list, so F0 holds page10 and F9 holds page1.
    for (int i = 0; i < 10; ++i)
        want.push_back("F" + std::to_string(i) + "=/docs/page" + std::to_string(10 - i) + ".htm");
    EXPECT_EQ(RegistryValues(key), want);
    // The settings file's path, slashes and all, is one key name.
    EXPECT_TRUE(RegistryStore::ForRoot(RegistryRoot::CurrentUser).KeyExists({SettingsFileName(), "MRU Items"}));

    // The next start reads the store's file afresh.
    RegistryStore::ResetStores();
    FileMenuFixture menu;
    TpyxMRUFileList list;
    // This list only reads; its end should not write the entries back.
    list.SetAutoSave(false);
    SetUpAsMainWindow(list, menu.Reopen1);
    // An assertion that stops the test, because the loop below indexes ten entries.
    ASSERT_EQ(list.Items().Count(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(list.Items()[i], "/docs/page" + std::to_string(10 - i) + ".htm");
}

TEST(MRUFileList, SaveReplacesTheStoredEntries)
{
    TpyxMRUFileList list;
    list.SetAutoSave(false);
    // The storage name is set before any path is added, because changing the storage settings
    // loads the list afresh and would drop entries added earlier.
    list.SetAutoSaveName("Software\\Test");
    // A registry name without a leading backslash gets one.
    EXPECT_EQ(list.AutoSaveName(), "\\Software\\Test");
    for (const char* path : {"/a", "/b", "/c"})
        list.AddItem(path);
    EXPECT_TRUE(list.Save());
    list.ClearItems();
    list.AddItem("/d");
    EXPECT_TRUE(list.Save());
    // The first save left F0 to F2. If the second only overwrote F0, /b and /c would still be
    // there and would come back at the next load.
    EXPECT_EQ(RegistryValues("\\Software\\Test\\MRU Items"), std::vector<std::string>{"F0=/d"});
}

TEST(MRUFileList, LoadReadsTheStorageInItsOrder)
{
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Test\\MRU Items", true));
        // Value names are not looked at: the order is the store's.
        reg.WriteString("F1", "/second");
        // F0 is written after F1 on purpose: sorting by value name would put /first on top, while
        // the expected result keeps the order of writing. The integer value is there to show that
        // it is loaded as text.
        reg.WriteString("F0", "/first");
        reg.WriteInteger("F2", 7);
    }
    TpyxMRUFileList list;
    list.SetAutoSave(false);
    list.SetAutoSaveName("\\Software\\Test");
    EXPECT_TRUE(list.Load());
    EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"/second", "/first", "7"}));

    // A missing key is an empty list.
    list.SetAutoSaveKey("Nothing here");
    // A key that does not exist counts as a successful load of nothing, unlike the empty key name
    // below, where Load() returns false.
    EXPECT_TRUE(list.Load());
    EXPECT_EQ(list.Items().Count(), 0);

    // Without a name or key nothing is read or written.
    list.AddItem("/x");
    list.SetAutoSaveKey("");
    EXPECT_FALSE(list.Save());
    EXPECT_FALSE(list.Load());
    // A false result does not mean that the old entries were kept: /x is gone as well.
    EXPECT_EQ(list.Items().Count(), 0);
}

TEST(MRUFileList, SettingsFileStorage)
{
    // The unrelated section is there to show that saving the list leaves the rest of the file
    // alone.
    const std::string path = TestSandbox::WriteFile("app/recent.ini", "[Other]\r\nKey=1\r\n");
    {
        TpyxMRUFileList list;
        // Comes before the name, so that the name is taken as a file path. It is then kept as
        // given, without the leading backslash a registry name gets.
        list.SetUseRegistry(false);
        list.SetAutoSaveName(path);
        EXPECT_EQ(list.AutoSaveName(), path);
        for (const char* file : {"/a b.htm", "/c.htm"})
            list.AddItem(file);
    }
    ProfileFile file(path);
    TStringList lines;
    file.ReadSectionValues("MRU Items", lines);
    // The newest path comes first, and a blank inside a file name survives the round trip.
    EXPECT_EQ(lines.ToVector(), (std::vector<std::string>{"F0=/c.htm", "F1=/a b.htm"}));
    EXPECT_EQ(file.ReadString("Other", "Key", ""), "1");

    TpyxMRUFileList list;
    list.SetUseRegistry(false);
    // Setting the name is enough to load the entries; there is no Load() call here.
    list.SetAutoSaveName(path);
    EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"/c.htm", "/a b.htm"}));

    // A bare file name is kept beside the executable.
    list.SetAutoSaveName("recent.ini");
    EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"/c.htm", "/a b.htm"}));
    // Shows that the bare name and the full path mean the same file, which is why the entries
    // above are unchanged.
    EXPECT_EQ(AppPaths::ExeFolder() + "recent.ini", path);
}

TEST(MRUFileList, StorageChangesLoadOnlyOnceSetUp)
{
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Test\\MRU Items", true));
        reg.WriteString("F0", "/stored");
    }
    TpyxMRUFileList list;
    // Between Loading() and Loaded() the setters only take their values. Otherwise each storage
    // property set during start-up would trigger a load from a half-configured place.
    list.Loading();
    list.AddItem("/added");
    list.SetAutoSaveName("\\Software\\Test");
    EXPECT_EQ(ItemsOf(list), std::vector<std::string>{"/added"});
    // The postponed load happens here and replaces the list, so /added is dropped in favour of the
    // stored entry.
    list.Loaded();
    EXPECT_EQ(ItemsOf(list), std::vector<std::string>{"/stored"});

    // A new key name loads at once.
    list.AddItem("/added");
    list.SetAutoSaveKey("Other");
    // There is nothing under the key "Other", so the load that follows the change leaves the list
    // empty.
    EXPECT_EQ(list.Items().Count(), 0);

    // Changing how captions look keeps the entries that are not saved yet.
    list.AddItem("/added");
    // A change of appearance must rebuild the menu only. If it went through a load as the storage
    // setters do, /added would be lost.
    list.SetMRUDisplay(TMRUDisplay::mdFileNameExt);
    EXPECT_EQ(ItemsOf(list), std::vector<std::string>{"/added"});
}

TEST(MRUFileList, MainWindowMenuLayout)
{
    FileMenuFixture menu;
    TpyxMRUFileList list;
    list.SetAutoSave(false);
    SetUpAsMainWindow(list, menu.Reopen1);
    // With no entries there is no submenu, separator or clear item, only the menu's own items.
    EXPECT_EQ(menu.File.Dump(), (std::vector<std::string>{"&New", "&Open...", "Reopen1", "E&xit"}));

    for (const char* path : {"/p/a.htm", "/p/b.htm", "/p/c.htm"})
        list.AddItem(path);
    // The submenu goes directly before the hidden anchor. InsertSeparator is off, so no line
    // precedes &Reopen, but the line between the entries and the trailing items inside the submenu
    // is still there.
    const std::vector<std::string> want = {
        "&New",
        "&Open...",
        "&Reopen",
        "  &1 /p/c.htm",
        "  &2 /p/b.htm",
        "  &3 /p/a.htm",
        "  -",
        "  &Clear MRU List",
        "  &Remove Obsolete",
        "Reopen1",
        "E&xit",
    };
    EXPECT_EQ(menu.File.Dump(), want);
    // Rebuilding replaces what was there.
    list.AddItem("/p/b.htm");
    EXPECT_EQ(menu.File.Dump()[3], "  &1 /p/b.htm");
    EXPECT_EQ(menu.File.Dump().size(), want.size());
}

TEST(MRUFileList, MenuLayouts)
{
    struct Case {
        const char* what;
        bool insertSeparator, useSubmenu, showClear, showObsolete;
        const char* clearName;
        bool anchorHasItems;
        std::vector<std::string> want;
    };
    // The list holds /b, /a in each case. InsertSeparator governs only the line before the entries
    // or submenu; the line after the entries appears when at least one of the clear and
    // remove-obsolete items is shown. An anchor without items marks a position in its parent,
    // while one with items becomes the menu that receives the entries.
    const Case cases[] = {
        {"defaults: before the hidden anchor", true, false, true, true, "&Clear MRU List", false,
         {"&Open...", "-", "&1 /b", "&2 /a", "-", "&Clear MRU List", "&Remove Obsolete", "Reopen1", "E&xit"}},
        {"an empty clear name uses the default, no remove-obsolete item", false, false, true, false, "", false,
         {"&Open...", "&1 /b", "&2 /a", "-", "&Clear MRU List", "Reopen1", "E&xit"}},
        {"no trailing items, no trailing separator", true, true, false, false, "", false,
         {"&Open...", "-", "Reopen", "  &1 /b", "  &2 /a", "Reopen1", "E&xit"}},
        {"an anchor with items of its own gets the entries after them", true, false, false, true, "", true,
         {"&Open...", "Reopen1", "  Older...", "  -", "  &1 /b", "  &2 /a", "  -", "  &Remove Obsolete", "E&xit"}},
    };
    for (const Case& c : cases) {
        FakeMenu file("&File"), open("&Open..."), reopen("Reopen1"), older("Older..."), exit("E&xit");
        file.Append(open).Append(reopen).Append(exit);
        if (c.anchorHasItems)
            reopen.Append(older);
        TpyxMRUFileList list;
        list.SetAutoSave(false);
        list.SetInsertSeparator(c.insertSeparator);
        list.SetUseSubmenu(c.useSubmenu);
        list.SetShowClearItem(c.showClear);
        list.SetShowRemoveObsolete(c.showObsolete);
        list.SetClearItemName(c.clearName);
        list.SetFileMenu(&reopen);
        list.AddItem("/a");
        list.AddItem("/b");
        EXPECT_EQ(file.Dump(), c.want) << c.what;
    }
}

TEST(MRUFileList, PopupShowsTheEntriesOnly)
{
    FileMenuFixture menu;
    FakeMenu popup("popup"), own("Own item");
    popup.Append(own);
    TpyxMRUFileList list;
    list.SetAutoSave(false);
    list.SetPopupMenu(&popup);
    list.AddItem("/a");
    list.AddItem("/b");
    EXPECT_EQ(popup.Dump(), (std::vector<std::string>{"Own item", "&1 /b", "&2 /a"}));

    // Moving the file menu takes the items out of the old place.
    list.SetFileMenu(&menu.Reopen1);
    // The fixture's four items plus six from the list: a separator, two entries, another
    // separator, the clear item and the remove-obsolete item.
    EXPECT_EQ(menu.File.Dump().size(), 4u + 6u);
    list.SetFileMenu(nullptr);
    EXPECT_EQ(menu.File.Dump(), (std::vector<std::string>{"&New", "&Open...", "Reopen1", "E&xit"}));
    // Detaching the file menu leaves the popup as it was: its own item and two entries.
    EXPECT_EQ(popup.Dump().size(), 3u);

    list.SetPopupMenu(nullptr);
    EXPECT_EQ(popup.Dump(), std::vector<std::string>{"Own item"});
}

TEST(MRUFileList, ClearEmptiesTheMenuUntilTheNextAddition)
{
    FileMenuFixture menu;
    FakeMenu popup("popup");
    TpyxMRUFileList list;
    list.SetAutoSave(false);
    SetUpAsMainWindow(list, menu.Reopen1);
    list.SetPopupMenu(&popup);
    list.AddItem("/a");
    list.AddItem("/b");

    menu.File.Find("&Clear MRU List")->Click();
    EXPECT_EQ(list.Items().Count(), 0);
    EXPECT_EQ(menu.File.Dump(), (std::vector<std::string>{"&New", "&Open...", "Reopen1", "E&xit"}));
    EXPECT_EQ(popup.Dump(), std::vector<std::string>{});
    // Nothing else brings the items back while the list is empty.
    list.SetInsertSeparator(true);
    // Changing the setting gives the list a reason to rebuild, yet the menu stays at its own four
    // items. The setting is not lost: the separator shows up before &Reopen after the next
    // addition.
    EXPECT_EQ(menu.File.Dump().size(), 4u);

    list.AddItem("/c");
    EXPECT_EQ(menu.File.Dump(),
              (std::vector<std::string>{"&New", "&Open...", "-", "&Reopen", "  &1 /c", "  -", "  &Clear MRU List",
                                        "  &Remove Obsolete", "Reopen1", "E&xit"}));
    EXPECT_EQ(popup.Dump(), std::vector<std::string>{"&1 /c"});
}

TEST(MRUFileList, ItemClick)
{
    struct Case {
        const char* what;
        bool removeOnClick;
        bool handler;
        std::vector<std::string> wantLog;
        std::vector<std::string> wantItems;
    };
    // The list is /c, /b, /a when the click comes, so the clicked entry is the second one in both
    // menus.
    const Case cases[] = {
        {"the entry leaves the list before the event", true, true, {"click /b"}, {"/c", "/a"}},
        {"kept", false, true, {"click /b"}, {"/c", "/b", "/a"}},
        {"removed also without a handler", true, false, {}, {"/c", "/a"}},
    };
    // Both menus have to behave alike, and a click in one must also update the other.
    for (const bool viaPopup : {false, true}) {
        for (const Case& c : cases) {
            FileMenuFixture menu;
            FakeMenu popup("popup");
            EventRecorder recorder;
            TpyxMRUFileList list;
            list.SetAutoSave(false);
            SetUpAsMainWindow(list, menu.Reopen1);
            list.SetPopupMenu(&popup);
            list.SetRemoveOnClick(c.removeOnClick);
            if (c.handler)
                list.OnMRUItemClick = TMRUItemClickEvent::Bind<&EventRecorder::Click>(&recorder);
            for (const char* path : {"/a", "/b", "/c"})
                list.AddItem(path);

            (viaPopup ? popup : menu.File).Find("&2 /b")->Click();
            EXPECT_EQ(recorder.Log, c.wantLog) << c.what;
            EXPECT_EQ(ItemsOf(list), c.wantItems) << c.what;
            // Once /b is removed, /a takes the second place as "&2 /a", so the old caption is
            // found only when the entry was kept.
            EXPECT_EQ(menu.File.Find("&2 /b") != nullptr, !c.removeOnClick) << c.what;
            EXPECT_EQ(popup.Dump().size(), c.wantItems.size()) << c.what;
        }
    }
}

TEST(MRUFileList, RemoveObsolete)
{
    const std::string kept = TestSandbox::WriteFile("kept.htm", "x");
    // This path is only composed, never created, so the file system check finds nothing there.
    const std::string gone = TestSandbox::Folder() + "gone.htm";
    FileMenuFixture menu;
    TpyxMRUFileList list;
    list.SetAutoSave(false);
    SetUpAsMainWindow(list, menu.Reopen1);
    list.AddItem(gone);
    list.AddItem(kept);
    list.AddItem(gone + "2");

    menu.File.Find("&Remove Obsolete")->Click();
    EXPECT_EQ(ItemsOf(list), std::vector<std::string>{kept});
    // The one entry left, the separator, the clear and the remove-obsolete items.
    EXPECT_EQ(menu.File.Find("&Reopen")->Dump().size(), 4u);

    // A handler decides instead of the file system, from the last entry to the first.
    struct Decider {
        std::vector<std::string> Asked;
        void Decide(TObject*, const std::string& Item, bool& Remove)
        {
            // Remove starts out false, so a handler that does not touch it keeps the entry.
            EXPECT_FALSE(Remove);
            Asked.push_back(Item);
            Remove = Item == "/x";
        }
    } decider;
    list.OnRemoveObsolete = TMRURemoveObsoleteEvent::Bind<&Decider::Decide>(&decider);
    list.AddItem("/x");
    list.AddItem("/y");
    list.RemoveObsoleteItems();
    // The list was /y, /x, kept. Going from the last entry to the first means that removing one
    // does not shift those still to be asked about.
    EXPECT_EQ(decider.Asked, (std::vector<std::string>{kept, "/x", "/y"}));
    // The handler's answer replaces the file check entirely: /y stays although the test made no
    // such file.
    EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"/y", kept}));
}

TEST(MRUFileList, AcceleratorPrefixes)
{
    struct Case {
        int index;
        const char* want;
    };
    // Indexes count from 0: 0 to 8 give the digits 1 to 9, 9 gives 0, and 10 to 35 give A to Z.
    // From 36 on no single key is left and the prefix is empty.
    for (const Case& c : std::initializer_list<Case>{
             {0, "&1 "}, {8, "&9 "}, {9, "&0 "}, {10, "&A "}, {35, "&Z "}, {36, ""}, {200, ""}}) {
        EXPECT_EQ(TpyxMRUFileList::AcceleratorPrefix(c.index), c.want) << c.index;
    }

    FakeMenu popup("popup");
    TpyxMRUFileList list;
    list.SetAutoSave(false);
    list.SetMaximum(40);
    list.SetPopupMenu(&popup);
    // Counting down with newest first puts /1 on top, so path /n ends at index n - 1 and index 36
    // is the first without a prefix.
    for (int i = 37; i >= 1; --i)
        list.AddItem("/" + std::to_string(i));
    const std::vector<std::string> captions = popup.Dump();
    ASSERT_EQ(captions.size(), 37u);
    EXPECT_EQ(captions[9], "&0 /10");
    EXPECT_EQ(captions[10], "&A /11");
    EXPECT_EQ(captions[35], "&Z /36");
    EXPECT_EQ(captions[36], "/37");
}

TEST(MRUFileList, Captions)
{
    struct Namer {
        // Display arrives filled with the prefix and the full path, which the handler may change.
        // It is bound in every case, but only mdCustom shows its text.
        void Name(TObject*, const std::string& FileName, std::string& Display) { Display += " [" + FileName + "]"; }
    } namer;
    struct Case {
        TMRUDisplay display;
        int maxWidth;
        const char* want;
    };
    const std::string path = "/home/user/site/pages/index.html";  // 32 characters
    // A width of 0 means no limit, and 32 character widths just fit the 32-character path, so the
    // prefix is not counted. 200 is too narrow for the 31-character form that drops only "user"
    // but holds the 26-character one. The two file name modes show no prefix.
    for (const Case& c : std::initializer_list<Case>{
             {TMRUDisplay::mdFullPath, 0, "&1 /home/user/site/pages/index.html"},
             {TMRUDisplay::mdFullPath, 32 * MRUFallbackCharWidth, "&1 /home/user/site/pages/index.html"},
             {TMRUDisplay::mdFullPath, 200, "&1 /home/.../pages/index.html"},
             {TMRUDisplay::mdFileNameExt, 200, "index.html"},
             {TMRUDisplay::mdFileNameOnly, 200, "index"},
             {TMRUDisplay::mdCustom, 200, "&1 /home/user/site/pages/index.html [/home/user/site/pages/index.html]"},
         }) {
        FakeMenu popup("popup");
        TpyxMRUFileList list;
        list.SetAutoSave(false);
        list.OnGetDisplayName = TMRUGetDisplayNameEvent::Bind<&Namer::Name>(&namer);
        list.SetMRUDisplay(c.display);
        list.SetMaxCaptionWidth(c.maxWidth);
        list.SetPopupMenu(&popup);
        list.AddItem(path);
        EXPECT_EQ(popup.Dump(), std::vector<std::string>{c.want}) << static_cast<int>(c.display) << " " << c.maxWidth;
    }
}

TEST(MRUFileList, ShortenPath)
{
    // One pixel per character makes the widths easy to read.
    const TTextWidthFunc width = [](std::string_view s) { return static_cast<int>(s.size()); };
    struct Case {
        const char* path;
        int maxWidth;
        const char* want;
    };
    // Directories after the first are dropped from the left until the text fits. At 25 the
    // 26-character form is too long, so the 20-character "/home/.../index.html" is used; at 19 the
    // first directory goes too. Paths with no directory to drop stay as they are, and so does
    // "/a/b", which an ellipsis would only lengthen.
    for (const Case& c : std::initializer_list<Case>{
             {"/home/user/site/pages/index.html", 32, "/home/user/site/pages/index.html"},
             {"/home/user/site/pages/index.html", 0, "/home/user/site/pages/index.html"},
             {"/home/user/site/pages/index.html", 31, "/home/.../site/pages/index.html"},
             {"/home/user/site/pages/index.html", 26, "/home/.../pages/index.html"},
             {"/home/user/site/pages/index.html", 25, "/home/.../index.html"},
             {"/home/user/site/pages/index.html", 20, "/home/.../index.html"},
             {"/home/user/site/pages/index.html", 19, ".../index.html"},
             // The name is kept whole even when it does not fit.
             {"/home/user/site/pages/index.html", 5, ".../index.html"},
             {"docs/old/older/index.html", 19, "docs/.../index.html"},
             {"/index.html", 5, "/index.html"},
             {"index.html", 5, "index.html"},
             {"/a/b", 3, "/a/b"},
         }) {
        EXPECT_EQ(ShortenPath(c.path, c.maxWidth, width), c.want) << c.path << " in " << c.maxWidth;
    }
    // Without a measurer every character counts the same.
    EXPECT_EQ(ShortenPath("/home/user/site/pages/index.html", 20 * MRUFallbackCharWidth, nullptr),
              "/home/.../index.html");
}

TEST(MRUFileList, ItemEvents)
{
    struct Renamer {
        EventRecorder* Recorder;
        void Created(TObject* Sender, TMRUMenuItem* Item)
        {
            Recorder->Created(Sender, Item);
            EXPECT_EQ(Item->Owner(), Sender);
            // Checked before the caption is changed below: up to then the shown caption is the
            // full one.
            EXPECT_EQ(Item->FullCaption(), Item->Caption);
            Item->Caption = "#" + std::to_string(Item->ItemNumber());
        }
    };
    FakeMenu popup("popup");
    EventRecorder recorder;
    Renamer renamer{&recorder};
    // Held by pointer so that the test can destroy the list midway and then look at the log and
    // the popup, which both outlive it.
    auto list = std::make_unique<TpyxMRUFileList>();
    list->SetAutoSave(false);
    // The handlers are bound before the first path is added, so no item is created without being
    // logged.
    list->OnCreateMRUItem = TMRUItemEvent::Bind<&Renamer::Created>(&renamer);
    list->OnDestroyMRUItem = TMRUItemEvent::Bind<&EventRecorder::Destroyed>(&recorder);
    list->SetPopupMenu(&popup);
    list->AddItem("/a");
    list->AddItem("/b");
    // A handler's caption is what the menu shows.
    EXPECT_EQ(popup.Dump(), (std::vector<std::string>{"#1", "#2"}));
    // Each addition rebuilds the whole menu: /a creates item 1, then /b destroys it and creates
    // items 1 and 2.
    EXPECT_EQ(recorder.Log, (std::vector<std::string>{"create 1", "destroy 1", "create 1", "create 2"}));

    recorder.Log.clear();
    list.reset();
    EXPECT_EQ(recorder.Log, (std::vector<std::string>{"destroy 2", "destroy 1"}));
    EXPECT_EQ(popup.Dump(), std::vector<std::string>{});
}

TEST(MRUFileList, ForgetsAMenuThatGoes)
{
    TpyxMRUFileList list;
    list.SetAutoSave(false);
    // Created on the heap so that it can be destroyed while the list lives on, the reverse of the
    // usual order.
    auto menu = std::make_unique<FileMenuFixture>();
    list.SetFileMenu(&menu->Reopen1);
    list.AddItem("/a");
    // Sent while the menu still exists, so that the list can take its items out and drop its
    // pointer. FakeMenu's destructor does not tell the list anything, so the test has to.
    list.Notification(&menu->Reopen1);
    EXPECT_EQ(list.FileMenu(), nullptr);
    EXPECT_EQ(menu->File.Dump(), (std::vector<std::string>{"&New", "&Open...", "Reopen1", "E&xit"}));
    menu.reset();
    // With the menu gone, an addition must work on the entries alone, and those collected earlier
    // are still there.
    list.AddItem("/b");
    EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"/b", "/a"}));
}

TEST(MRUFileList, AnAnchorInNoMenuGetsNothing)
{
    // This anchor has neither a parent to insert into nor items of its own, so there is no place
    // for the entries.
    FakeMenu loose("Reopen1");
    TpyxMRUFileList list;
    list.SetAutoSave(false);
    list.SetFileMenu(&loose);
    list.AddItem("/a");
    EXPECT_EQ(loose.Dump(), std::vector<std::string>{});
}
