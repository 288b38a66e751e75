/*
 * Lists the contents of one folder as rows, and sorts, filters, renames and opens them. ShowFolder
 * is the main path: it stores the folder, sets up the columns, clears the old rows, reads new ones
 * through AddItems and AddListItem, puts focus and selection back and sorts. Changes to what is
 * listed set FNeedsReread and go through Rebuild, which takes the folder from the linked tree,
 * else from the linked combo box, else from the list itself. Each row owns its record, so pointers
 * into a record die with ClearItems. While FRecreating is set, ShowFolder reads nothing.
 */
#include "SystemListView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <ctime>
#include <optional>
#include <unordered_set>

#include "Autoscroll.h"
#include "CustomSystemComboBox.h"
#include "CustomSystemTreeView.h"
#include "FolderItemData.h"
#include "FolderProbe.h"
#include "ItemMenus.h"
#include "RenameDelegate.h"
#include "platform/Dialogs.h"
#include "platform/MaskSearch.h"
#include "platform/Registry.h"
#include "platform/ScreenCursor.h"
#include "platform/ShellContextMenu.h"
#include "platform/ShellFolder.h"
#include "platform/ShellNamespace.h"
#include "platform/qt/QtText.h"

namespace {

const char* const ExplorerKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
const char* const DirectoryColsValue = "DirectoryCols";

// These numbers follow the order of the ctFileSystem set in ColumnSet, and the two must stay in
// step: AddListItem writes its texts by these numbers.
enum TListColumn { colName, colSize, colType, colModified, colAttributes };

// An item with its record. What costs a look-up of its own (the icon, the type name) is found
// when the item is first drawn or sorted by it, so a large folder shows without waiting for
// items nobody looks at.
class TFolderListItem : public QTreeWidgetItem {
public:
    // The type number by which ListItem recognises rows of this class before it casts.
    static constexpr int ItemType = QTreeWidgetItem::UserType + 20;

    explicit TFolderListItem(std::unique_ptr<TFolderItemData> Data) : QTreeWidgetItem(ItemType), FData(std::move(Data))
    {
        // Paired with the destructor's -1; a row that is never deleted shows up in the leftover
        // report at the end of the process.
        SystemControlPack::CountListRecord(1);
    }
    ~TFolderListItem() override { SystemControlPack::CountListRecord(-1); }

    TFolderItemData* Data() const { return FData.get(); }

    const QString& TypeText() const
    {
        if (!FTypeKnown) {
            // Marked as known before the look-up, so an item without a type name is not asked
            // about again on each paint or comparison.
            FTypeKnown = true;
            if (Details && FData->AbsolutePidl && FData->ParentFolder)
                FType = ToQString(FData->ParentFolder->Namespace().TypeName(FData->AbsolutePidl.get()));
        }
        return FType;
    }

    QVariant data(int Column, int Role) const override
    {
        if (Role == Qt::DecorationRole && Column == colName) {
            // -2 means not looked up yet and -1 means no icon, for which SystemIcon returns a null
            // icon. The result is kept, so the look-up runs once per item.
            if (FIcon == -2)
                FIcon = FData->AbsolutePidl ? GetPidlIconIndex(FData->AbsolutePidl.get(), SHGFI_SYSICONINDEX | SHGFI_PIDL |
                                                                                             SHGFI_SMALLICON)
                                            : -1;
            return SystemControlPack::SystemIcon(FIcon, Overlay);
        }
        // Without Details the call falls through to the stored text, so what an OnAddListItem
        // handler wrote into this column stays visible.
        if (Role == Qt::DisplayRole && Column == colType && Details)
            return TypeText();
        if (Role == Qt::TextAlignmentRole && (Column == colSize || Column == colAttributes))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(QTreeWidgetItem::data(Column, Role));
    }

    // Set only when AddListItem fills the columns itself; it stays false for items handed to
    // OnAddListItem.
    bool Details = false;
    bool Folder = false;
    int Overlay = 0;  // 1: the link arrow
    std::time_t Modified = 0;
    QString Attributes;
    // The folder's name order as a key, worked out once when the item is read.
    std::string SortKey;

private:
    std::unique_ptr<TFolderItemData> FData;
    mutable int FIcon = -2;  // not looked up yet
    mutable bool FTypeKnown = false;
    mutable QString FType;
};

TFolderListItem* ListItem(const QTreeWidgetItem* Item)
{
    // The type check stands in for a dynamic cast: a null item or a row of another class gives
    // null, which callers have to expect.
    if (!Item || Item->type() != TFolderListItem::ItemType)
        return nullptr;
    return static_cast<TFolderListItem*>(const_cast<QTreeWidgetItem*>(Item));
}

std::string LastComponent(const std::string& Path)
{
    // "/a/b.txt" gives "b.txt", a path without a slash comes back whole, and one that ends in a
    // slash gives an empty string.
    const std::size_t slash = Path.find_last_of('/');
    return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

// ceil(size / 1024) with "," between groups of three digits, whatever the locale.
std::string SizeText(std::uint64_t Size)
{
    // 1234567 bytes are 1205 full units and a rest, so 1206, shown as "1,206 KB". A single byte
    // shows as "1 KB" and an empty file as "0 KB".
    std::string digits = std::to_string(Size / 1024 + (Size % 1024 ? 1 : 0));
    // Works from the right, so an insertion does not shift the places still to come: for seven
    // digits the commas go in at 4 and then at 1.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits + " KB";
}

// Date and time the way the rest of the program writes a file's date.
std::string ModifiedText(std::time_t Time)
{
    std::tm local {};
    // Time 0 stands for no date and gives an empty text, as does a time that cannot be converted.
    if (Time == 0 || !::localtime_r(&Time, &local))
        return std::string();
    char buffer[128];
    // strftime returns 0 when the text does not fit, which makes the result empty rather than cut
    // off.
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%x %X", &local);
    return std::string(buffer, n);
}

struct TColumnSpec {
    const char* Caption;
    int Width;  // index into the widths, or a fixed width when negative
    Qt::Alignment Align;
};

std::vector<TColumnSpec> ColumnSet(TColumnType Type)
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    switch (Type) {
    case ctFileSystem:
        return {{"Name", 0, left}, {"Size", 1, right}, {"Type", 2, left}, {"Modified", 3, left}, {"Attributes", 4, right}};
    case ctMachine:
        return {{"Name", 0, left}, {"Type", 1, left}, {"Total Size", 2, right}, {"Free Space", 3, right}};
    case ctControlPanel:
        return {{"Name", 0, left}, {"Description", 1, left}};
    case ctPrinters:
        return {{"Name", 0, left}, {"Documents", 1, Qt::AlignHCenter | Qt::AlignVCenter}, {"Status", 2, left}, {"Comment", 3, left}};
    case ctDUNet:
        return {{"Entry name", 0, left}, {"Phone #", 1, right}, {"Device name", 2, left}};
    case ctNetwork:
        return {{"Name", 0, left}, {"Comment", 1, left}};
    case ctUser:
    case ctUnknown:
        break;
    }
    // A user-defined or unknown type starts with the name alone; BuildColumns lets OnCreateColumns
    // replace it for ctUser.
    return {{"Name", 0, left}};
}

}  // namespace

TpyxSystemListView::TpyxSystemListView(QWidget* Parent, QObject* Owner) : TpyxCustomSystemListView(Parent)
{
    FCurrentFolder = ShellNamespace()->DesktopFolder();
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    // OnColumnClick runs before the sort and under the same guard, so if it throws, the message is
    // shown and the list stays unsorted.
    connect(header(), &QHeaderView::sectionClicked, this, [this](int Column) {
        SystemControlPack::Guarded([&] {
            if (OnColumnClick)
                OnColumnClick(Column);
            Sort(Column);
        });
    });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (OnChange)
            SystemControlPack::Guarded([&] { OnChange(); });
    });
    setItemDelegate(new TRenameDelegate(this, [this](const QModelIndex& Index, const QString& Text) {
        // Stays false when Edited throws, since Guarded swallows the exception; the delegate is
        // then told that the rename failed.
        bool ok = false;
        SystemControlPack::Guarded([&] { ok = Edited(itemFromIndex(Index), Text); });
        return ok;
    }));
    // Has to come before BuildColumns, which sets the column widths from FWidths.
    ReadColumnWidths();
    BuildColumns(FColumnType);
    JoinOwner(Owner);
}

TpyxSystemListView::~TpyxSystemListView()
{
    LeaveOwner();
    // Done in the destructor's body, while the members that a selection change may reach still
    // exist.
    ClearItems();
}

void TpyxSystemListView::ReadColumnWidths()
{
    // The widths the desktop's file manager would use; stored as 16-bit words, never written here.
    Registry registry;
    // A missing key or value, or one of another type, leaves the widths FWidths started with.
    if (!registry.OpenKeyReadOnly(ExplorerKey) || !registry.ValueExists(DirectoryColsValue) ||
        registry.GetDataType(DirectoryColsValue) != TRegDataType::rdString)
        return;
    const std::string bytes = registry.ReadString(DirectoryColsValue);
    // Two bytes make a width, low byte first: 200 and 0 give 200, 44 and 1 give 300. The loop
    // stops at the shorter of the two sides, and an odd last byte is ignored.
    for (std::size_t i = 0; i < FWidths.size() && 2 * i + 1 < bytes.size(); ++i)
        FWidths[i] = static_cast<unsigned char>(bytes[2 * i]) | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
}

// Properties -------------------------------------------------------------------------------------

void TpyxSystemListView::SetColumnType(TColumnType Value)
{
    if (Value == FColumnType)
        return;
    FColumnType = Value;
    BuildColumns(Value);
}

void TpyxSystemListView::SetShowFolders(bool Value)
{
    if (Value == FShowFolders)
        return;
    FShowFolders = Value;
    // Without this mark ShowsAlready would find the same folder on show, and Rebuild would read
    // nothing.
    FNeedsReread = true;
    Rebuild();
}

void TpyxSystemListView::SetAutoscroll(bool Value)
{
    FAutoscroll = Value;
    // Without mouse tracking Qt sends move events only while a button is down, and autoscroll
    // would not see the pointer hover near an edge.
    setMouseTracking(Value);
}

void TpyxSystemListView::SetFileMask(const std::string& Value)
{
    if (Value != FFileMask) {
        FFileMask = Value;
        ParseFileMasks(Value, FMasks);
        FNeedsReread = true;
    }
    // Called for an unchanged mask as well; ShowFolder then returns early if the folder is already
    // shown and no reread is due.
    Rebuild();
}

void TpyxSystemListView::SetViewStyle(TViewStyle Value)
{
    FViewStyle = Value;
    setHeaderHidden(Value == vsList);
    // The list style shows names only. Column 0 is never hidden, and leaving the style shows the
    // others again.
    for (int i = 1; i < columnCount(); ++i)
        setColumnHidden(i, Value == vsList);
}

void TpyxSystemListView::BuildColumns(TColumnType Type)
{
    std::vector<TColumnSpec> columns = ColumnSet(Type);
    if (Type == ctUser) {
        // The handler builds the whole column set itself, so nothing below runs for it, not even
        // the widths or the view style.
        if (OnCreateColumns) {
            OnCreateColumns();
            return;
        }
        // Without a handler the type falls back to ctUnknown, after which the read methods are
        // free to choose the column type by folder.
        FColumnType = ctUnknown;
    }
    setColumnCount(static_cast<int>(columns.size()));
    QTreeWidgetItem* headerRow = headerItem();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        headerRow->setText(i, QString::fromLatin1(columns[i].Caption));
        headerRow->setTextAlignment(i, columns[i].Align);
        // Width is an index into FWidths here, not a number of pixels.
        setColumnWidth(i, FWidths[static_cast<std::size_t>(columns[i].Width)]);
    }
    // Applied again because columns that were just added are not hidden yet, even when the list
    // style is on.
    SetViewStyle(FViewStyle);
}

// Reading ----------------------------------------------------------------------------------------

TFolderItemData* TpyxSystemListView::ItemData(const QTreeWidgetItem* Item)
{
    const TFolderListItem* item = ListItem(Item);
    return item ? item->Data() : nullptr;
}

std::string TpyxSystemListView::GetItemPath(const QTreeWidgetItem* Item) const
{
    const TFolderItemData* data = ItemData(Item);
    if (!data || !data->AbsolutePidl)
        return std::string();
    auto path = ShellNamespace()->PathFromIDList(data->AbsolutePidl.get());
    if (!path)
        return std::string();
    // A folder's path ends in exactly one added slash at most: "/home/x" becomes "/home/x/", while
    // "/" stays as it is. Callers can tell a folder from a file by it.
    if ((data->Attributes & SFGAO_FOLDER) && (path->empty() || path->back() != '/'))
        *path += '/';
    return *path;
}

void TpyxSystemListView::ClearItems()
{
    // Selection and current item are dropped before the rows are deleted, so neither refers to a
    // row that is going away.
    clearSelection();
    setCurrentItem(nullptr);
    clear();
}

namespace {

// What a reread of the folder it shows keeps: the focused item, the selection and the scroll
// position, so that the list moves nothing but what changed. The list is quiet meanwhile, and a
// changed selection is made known once at the end. Another folder keeps the focused item alone.
class TKeptListState {
public:
    TKeptListState(TpyxSystemListView& List, bool Rereading)
        : FList(List), FScroll(List.horizontalScrollBar()->value(), List.verticalScrollBar()->value())
    {
        if (const TFolderItemData* data = TpyxSystemListView::ItemData(List.currentItem());
            data && data->AbsolutePidl && data->RelativePidl)
            FFocused.reset(CopyPidl(data->RelativePidl.get()));
        // A copy of the focused id is kept in either case, because the record it came from is
        // freed with the old rows.
        if (!Rereading)
            return;
        // The selection is kept as keys of the relative ids, since the rows themselves are
        // replaced and their pointers would be useless afterwards.
        for (const QTreeWidgetItem* item : List.selectedItems())
            if (const TFolderItemData* data = TpyxSystemListView::ItemData(item); data && data->RelativePidl)
                FSelected.insert(PidlKey(data->RelativePidl.get()));
        FSelectedBefore = static_cast<std::size_t>(List.selectedItems().size());
        FQuiet.emplace(&List);
    }

    // Focuses and selects the new items that stand for the kept ones.
    void Restore(const std::vector<QTreeWidgetItem*>& Items)
    {
        for (QTreeWidgetItem* item : Items) {
            const TFolderItemData* data = TpyxSystemListView::ItemData(item);
            if (!data || !data->RelativePidl)
                continue;
            // NoUpdate moves the focus without touching the selection, which is restored
            // separately below.
            if (FFocused && EqualPidls(data->RelativePidl.get(), FFocused.get()))
                FList.setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            if (!FSelected.empty() && FSelected.count(PidlKey(data->RelativePidl.get()))) {
                item->setSelected(true);
                ++FSelectedAfter;
            }
        }
    }

    // Puts the scroll position back and lets the list speak again.
    void Finish()
    {
        if (!FQuiet)
            return;
        // Runs after refilling and sorting, since an emptied list has no range to scroll in and
        // would lose the values.
        FList.horizontalScrollBar()->setValue(FScroll.x());
        FList.verticalScrollBar()->setValue(FScroll.y());
        // The signals have to be unblocked first, or the one emitted below would be lost.
        FQuiet.reset();
        // Only rows that were selected before are selected again, so a differing count means that
        // some went: three before and two after is told once, three and three not at all.
        if (FSelectedAfter != FSelectedBefore)
            emit FList.itemSelectionChanged();
    }

private:
    TpyxSystemListView& FList;
    TPidlPtr FFocused;
    std::unordered_set<std::string> FSelected;
    std::size_t FSelectedBefore = 0;
    std::size_t FSelectedAfter = 0;
    QPoint FScroll;
    std::optional<QSignalBlocker> FQuiet;
};

}  // namespace

bool TpyxSystemListView::ShowFolder(std::shared_ptr<TShellFolder> Folder, PCItemIDList Pidl, bool Force)
{
    // While the window is being recreated the call counts as done; CreateWnd reads the folder
    // afterwards.
    if (FRecreating || ShowsAlready(Pidl, Force))
        return true;
    const TPidlPtr desktopList = ShellNamespace()->SpecialFolderLocation(CSIDL_DESKTOP);
    if (!desktopList)
        throw Exception("The desktop is not available.");
    // The folder it shows already, read again because it changed on disk.
    const bool rereading =
        FCurrentList && EqualPidls(Pidl ? Pidl : desktopList.get(), FCurrentList.get()) && topLevelItemCount() > 0;
    SetCurrent(std::move(Folder), Pidl, desktopList.get());
    const bool isDesktop = EqualPidls(FCurrentList.get(), desktopList.get());
    BuildColumns(FColumnType);
    // Without a window the folder is read when the window comes.
    FNeedsReread = !HandleAllocated();
    if (FNeedsReread)
        return false;

    // Has to be built before ClearItems, because it reads the focus and selection from the old
    // rows.
    TKeptListState kept(*this, rereading);
    setUpdatesEnabled(false);
    ClearItems();
    const std::vector<QTreeWidgetItem*> items = isDesktop ? ReadDesktop() : ReadCurrentFolder();
    addTopLevelItems(QList<QTreeWidgetItem*>(items.begin(), items.end()));
    kept.Restore(items);
    setUpdatesEnabled(true);
    // Comes after Restore and before Finish: Sort carries focus and selection over to the new
    // order, and the scroll position is set only once the rows are in place.
    SortAsChosen();
    kept.Finish();
    if (OnPopulated)
        OnPopulated();
    return true;
}

bool TpyxSystemListView::ShowsAlready(PCItemIDList Pidl, bool Force) const
{
    // A null Pidl never matches, so asking for the desktop that way always reads it again.
    return !Force && Pidl && FCurrentList && EqualPidls(Pidl, FCurrentList.get()) && !FNeedsReread;
}

void TpyxSystemListView::SetCurrent(std::shared_ptr<TShellFolder> Folder, PCItemIDList Pidl, PCItemIDList DesktopList)
{
    FCurrentFolder = Pidl && Folder ? std::move(Folder) : ShellNamespace()->DesktopFolder();
    // The copy is made before reset frees the old list, so Pidl may point into FCurrentList
    // itself.
    FCurrentList.reset(CopyPidl(Pidl ? Pidl : DesktopList));
}

std::vector<QTreeWidgetItem*> TpyxSystemListView::ReadDesktop()
{
    // The user's own columns are left alone; otherwise the type follows the folder. The desktop
    // needs no binding step, since FCurrentFolder can be enumerated directly.
    if (FColumnType != ctUser)
        SetColumnType(ctFileSystem);
    std::vector<QTreeWidgetItem*> items;
    AddItems(FCurrentFolder, FCurrentList.get(), items);
    return items;
}

std::vector<QTreeWidgetItem*> TpyxSystemListView::ReadCurrentFolder()
{
    const std::uint32_t attributes = FCurrentFolder->GetAttributesOf(FCurrentList.get(), SFGAO_FILESYSTEM | SFGAO_FOLDER);
    // Only folders of the file system get size, date and attributes; others show the name alone.
    if (FColumnType != ctUser)
        SetColumnType((attributes & SFGAO_FILESYSTEM) ? ctFileSystem : ctUnknown);
    std::vector<QTreeWidgetItem*> items;
    // A folder that cannot be read (gone, not allowed, or on a mount that does not answer) is
    // shown empty, without a word: the window is never held up, and a folder that went is
    // followed by the tree, which selects what is left.
    const auto folder = FCurrentFolder->BindToObject(FCurrentList.get());
    if (!folder)
        return items;
    const auto path = folder->Path();
    // The probe comes before the enumeration, so a folder that fails it is never enumerated. A
    // folder without a path has nothing to probe and is read straight away.
    if (!path || ProbeFolder(*path).Result == TFolderProbeResult::Readable)
        AddItems(folder, FCurrentList.get(), items);
    return items;
}

void TpyxSystemListView::SortAsChosen()
{
    // With a sort type but no column chosen yet, the names are sorted in ascending order.
    if (FSortColumn < 0 && FSortType != stNone) {
        FSortColumn = 0;
        FSortDescending = false;
    }
    // -2 repeats the chosen order; passing the column number instead would flip the direction on
    // each reread.
    if (FSortColumn >= 0)
        Sort(-2);
}

bool TpyxSystemListView::AddItems(const std::shared_ptr<TShellFolder>& Folder, PCItemIDList ParentList,
                                  std::vector<QTreeWidgetItem*>& Items)
{
    THourGlass busy;
    unsigned flags = SHCONTF_NONFOLDERS;
    if (FShowHiddenFiles)
        flags |= SHCONTF_INCLUDEHIDDEN;
    if (FShowFolders)
        flags |= SHCONTF_FOLDERS;
    auto ids = Folder->EnumObjects(flags);
    if (!ids)
        return false;
    Items.reserve(Items.size() + ids->size());
    for (TPidlPtr& id : *ids) {
        // Built first, because the relative id is moved into the item on the next line.
        TPidlPtr absolute(ConcatPidls(ParentList, id.get()));
        if (QTreeWidgetItem* item = AddListItem(Folder, std::move(absolute), std::move(id)))
            Items.push_back(item);
    }
    // Tells whether the folder held anything, even if the filters in AddListItem turned all of it
    // away.
    return !ids->empty();
}

QTreeWidgetItem* TpyxSystemListView::AddListItem(const std::shared_ptr<TShellFolder>& Folder, TPidlPtr Absolute,
                                                 TPidlPtr Relative)
{
    if (!Absolute || !Relative)
        return nullptr;
    const TShellNamespace& ns = Folder->Namespace();
    std::string name = GetPidlDisplayName(*Folder, Relative.get(), TPidlNameKind::Normal);
    const std::uint32_t attributes = Folder->GetAttributesOf(Relative.get(), SFGAO_VIEWMASK);
    // A second filter besides the enumeration flags: entries reported with subfolders are left out
    // as well when folders are not wanted.
    if (!FShowFolders && (attributes & SFGAO_HASSUBFOLDER))
        return nullptr;
    const bool folder = attributes & (SFGAO_FOLDER | SFGAO_HASSUBFOLDER);
    const auto path = ns.PathFromIDList(Absolute.get());
    // The masks are matched against the item's name, never its folder's.
    if (!FFileMask.empty() && !(attributes & SFGAO_FOLDER) && path && !MatchesFileMasks(LastComponent(*path), &FMasks))
        return nullptr;

    auto data = std::make_unique<TFolderItemData>();
    data->ParentFolder = Folder;
    data->Attributes = attributes;
    data->AbsolutePidl = std::move(Absolute);
    data->RelativePidl = std::move(Relative);
    auto* item = new TFolderListItem(std::move(data));
    // The record now belongs to the item; this pointer is valid for as long as the item lives.
    TFolderItemData* record = item->Data();
    item->Folder = folder;
    // Worked out once per item, so that sorting compares plain strings and does not ask the folder
    // about each pair.
    item->SortKey = Folder->NameSortKey(record->RelativePidl.get());
    // A link shows the link arrow and its own file name, extension included.
    if (!(attributes & SFGAO_SHARE) && (attributes & SFGAO_LINK)) {
        item->Overlay = 1;
        if (path)
            name = LastComponent(*path);
    }
    item->setText(colName, FileNameToQString(name));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (attributes & SFGAO_CANRENAME)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    // The handler takes over the detail columns: the item returns with its name, flags and sort
    // key set, but without date, size or type look-up.
    if (OnAddListItem) {
        OnAddListItem(item);
        return item;
    }

    item->Details = true;
    std::optional<TShellFindData> find;
    // A removable medium is not woken up for a date.
    if (path && !(attributes & SFGAO_REMOVABLE))
        find = ns.FindData(record->AbsolutePidl.get());
    if (find) {
        // The 64-bit size is split into two halves: 5368709120 bytes become high 1 and low
        // 1073741824.
        record->SizeHigh = static_cast<std::uint32_t>(find->Size >> 32);
        record->SizeLow = static_cast<std::uint32_t>(find->Size & 0xFFFFFFFFu);
        item->Modified = find->Modified;
        std::string attributesText;
        if (find->ReadOnly)
            attributesText += 'R';
        if (find->Hidden)
            attributesText += 'H';
        if (find->System)
            attributesText += 'S';
        item->Attributes = QString::fromLatin1(attributesText.c_str());
        item->setText(colModified, QString::fromLocal8Bit(ModifiedText(find->Modified).c_str()));
        item->setText(colAttributes, item->Attributes);
    }
    if (!folder && (attributes & SFGAO_FILESYSTEM))
        item->setText(colSize, QString::fromLatin1(SizeText(record->GetSize()).c_str()));
    return item;
}

void TpyxSystemListView::Rebuild()
{
    if (TpyxCustomSystemTreeView* tree = TreeView()) {
        ShowFolder(tree->GetCurrentFolder(), tree->GetCurrentPidl(), false);
    } else if (TpyxCustomSystemComboBox* combo = ComboBox()) {
        ShowFolder(combo->GetCurrentFolder(), combo->GetCurrentPidl(), false);
    } else {
        // A copy of its own, because ShowFolder replaces FCurrentList while the call is running.
        TPidlPtr current(CopyPidl(FCurrentList.get()));
        ShowFolder(FCurrentFolder, current.get(), false);
    }
    TpyxCustomSystemListView::Rebuild();
}

void TpyxSystemListView::CreateWnd()
{
    BuildColumns(FColumnType);
    const bool recreated = FRecreating;
    // Cleared before Rebuild, since ShowFolder returns at once while it is set.
    FRecreating = false;
    if (recreated || FNeedsReread) {
        FNeedsReread = true;
        Rebuild();
    }
}

void TpyxSystemListView::DestroyWnd()
{
    // Set before the rows go, so a ShowFolder call that comes meanwhile does not fill the list
    // again. FCurrentList is kept, and with it the folder to come back to.
    FRecreating = true;
    ClearItems();
    FNeedsReread = true;
}

// Sorting ----------------------------------------------------------------------------------------

int TpyxSystemListView::Compare(const QTreeWidgetItem* A, const QTreeWidgetItem* B, int Column, bool Descending) const
{
    if (A == B)
        return 0;
    // A missing item sorts before any other, in both directions.
    if (!A)
        return -1;
    if (!B)
        return 1;
    const TFolderListItem* a = ListItem(A);
    const TFolderListItem* b = ListItem(B);
    if (!a || !b)
        return 0;
    int result = 0;
    // A folder and a file are told apart before the column is looked at, so the column only orders
    // items of the same kind.
    if (a->Folder != b->Folder) {
        result = a->Folder ? -1 : 1;
    } else {
        // The detail columns compare what the list has read already, one look at the disk per
        // item instead of one per comparison; ties go by the shell's order of the names, through
        // the keys of that order the items got when they were read.
        switch (Column) {
        case colSize:
            // Compared instead of subtracted, because the difference of two sizes need not fit an
            // int.
            result = a->Data()->GetSize() < b->Data()->GetSize() ? -1 : a->Data()->GetSize() > b->Data()->GetSize() ? 1 : 0;
            break;
        case colType:
            result = a->TypeText().compare(b->TypeText());
            break;
        case colModified:
            result = a->Modified < b->Modified ? -1 : a->Modified > b->Modified ? 1 : 0;
            break;
        case colAttributes:
            result = a->Attributes.compare(b->Attributes);
            break;
        default:
            break;
        }
        if (result == 0) {
            const int byName = a->SortKey.compare(b->SortKey);
            result = byName < 0 ? -1 : byName > 0 ? 1 : 0;
        }
    }
    // The whole result is turned round, kind and name included: descending order puts the files
    // first and breaks ties from the last name to the first.
    return Descending ? -result : result;
}

bool TpyxSystemListView::Sort(int Parameter)
{
    int column = 0;
    bool descending = false;
    // -2 repeats the stored order. A column number chooses that column, and a second call with it
    // flips the direction: 1 sorts by size ascending, 1 again descending. Any other negative
    // number sorts by name ascending and leaves the stored choice alone.
    if (Parameter == -2) {
        column = std::max(FSortColumn, 0);
        descending = FSortDescending;
    } else if (Parameter >= 0) {
        FSortDescending = Parameter == FSortColumn ? !FSortDescending : false;
        FSortColumn = Parameter;
        column = Parameter;
        descending = FSortDescending;
    }
    // The choice is already stored, so it takes effect when a window exists and the folder is
    // read.
    if (!HandleAllocated())
        return false;
    // Taking the rows out of the tree drops the focus and the selection, so both are noted here.
    // The pointers stay good because the rows are moved, not deleted.
    QTreeWidgetItem* current = currentItem();
    const QList<QTreeWidgetItem*> selected = selectedItems();
    setUpdatesEnabled(false);
    QList<QTreeWidgetItem*> items = invisibleRootItem()->takeChildren();
    std::stable_sort(items.begin(), items.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return Compare(a, b, column, descending) < 0;
    });
    addTopLevelItems(items);
    {
        // The same rows are selected again, so the selection model is kept quiet while that is
        // done.
        const QSignalBlocker block(selectionModel());
        for (QTreeWidgetItem* item : selected)
            item->setSelected(true);
        if (current)
            setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    }
    // -1 is a passing order by name, so the header's arrow keeps showing the chosen column.
    if (Parameter != -1) {
        header()->setSortIndicatorShown(true);
        header()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    setUpdatesEnabled(true);
    return true;
}

// Item commands ----------------------------------------------------------------------------------

void TpyxSystemListView::mouseDoubleClickEvent(QMouseEvent* Event)
{
    QTreeWidgetItem* item = itemAt(Event->position().toPoint());
    TpyxCustomSystemListView::mouseDoubleClickEvent(Event);
    if (item)
        SystemControlPack::Guarded([&] { Activate(item); });
}

void TpyxSystemListView::Activate(QTreeWidgetItem* Item)
{
    const TFolderItemData* data = ItemData(Item);
    // A folder is entered whoever listens: opening it as a document, or handing it to the file
    // manager, is never what a double click in the list means.
    if (data && data->RelativePidl && (data->Attributes & (SFGAO_FOLDER | SFGAO_HASSUBFOLDER))) {
        // ShowFolder deletes the rows, and this item's record with them, so the target has to be a
        // copy. Neither Item nor data may be used after that call.
        TPidlPtr target(CopyPidl(data->AbsolutePidl.get()));
        ShowFolder(FCurrentFolder, target.get(), false);
        NotifyLinkedViews(false);
        return;
    }
    if (OnDblClick) {
        OnDblClick();
        return;
    }
    // Reached by items that are not folders, and only when no OnDblClick handler is set.
    if (data && data->RelativePidl && data->ParentFolder)
        PerformDefaultVerb(*data->ParentFolder, {data->RelativePidl.get()}, GetValidHandle());
}

void TpyxSystemListView::ShowOwnMenu(const QPoint& ScreenPoint)
{
    ShowOwnPopupMenu(FPopupMenu, FPopupMenuMethod, ScreenPoint);
}

void TpyxSystemListView::contextMenuEvent(QContextMenuEvent* Event)
{
    QTreeWidgetItem* item = ShellMenuTarget(*this, FPopupMenuMethod, *Event);
    if (!item) {
        ShowOwnMenu(Event->globalPos());
        return;
    }
    bool handled = false;
    SystemControlPack::Guarded([&] {
        // A right click inside the selection acts on all of it; one outside drops the selection
        // and acts on the clicked item alone.
        if (item->isSelected()) {
            handled = SelectionMenu(Event->globalPos());
        } else {
            clearSelection();
            setCurrentItem(item);
            handled = ItemMenu(item, Event->globalPos());
        }
    });
    // Also reached when the shell's menu raised an exception, since handled is still false then.
    if (!handled)
        ShowOwnMenu(Event->globalPos());
}

bool TpyxSystemListView::ShowMenu(const std::vector<QTreeWidgetItem*>& Items, const QPoint& ScreenPoint)
{
    std::vector<PCItemIDList> relatives;
    std::shared_ptr<TShellFolder> folder;
    for (QTreeWidgetItem* item : Items) {
        const TFolderItemData* data = ItemData(item);
        if (!data || !data->RelativePidl)
            continue;
        // The folder of the first usable item stands for all of them, because one reading fills
        // the list from one folder. Holding it by shared pointer keeps it alive while the menu is
        // open.
        if (!folder)
            folder = data->ParentFolder;
        relatives.push_back(data->RelativePidl.get());
    }
    if (relatives.empty() || !folder)
        return false;
    return ShowShellItemsMenu(*this, GetValidHandle(), *folder, relatives, Items.size() == 1 ? Items[0] : currentItem(),
                              ScreenPoint);
}

bool TpyxSystemListView::ItemMenu(QTreeWidgetItem* Item, const QPoint& ScreenPoint)
{
    return ShowMenu({Item}, ScreenPoint);
}

bool TpyxSystemListView::SelectionMenu(const QPoint& ScreenPoint)
{
    // In the list's order, so the first item named is the first one shown.
    std::vector<QTreeWidgetItem*> items;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected())
            items.push_back(topLevelItem(i));
    return ShowMenu(items, ScreenPoint);
}

bool TpyxSystemListView::Edited(QTreeWidgetItem* Item, const QString& Text)
{
    TFolderItemData* data = ItemData(Item);
    // An empty name or an item that may not be renamed is refused without a message.
    if (!data || !data->RelativePidl || !(data->Attributes & SFGAO_CANRENAME) || Text.isEmpty())
        return false;
    auto result = data->ParentFolder->SetNameOf(data->RelativePidl.get(), FileNameFromQString(Text));
    if (!result.Ok) {
        Dialogs().MessageBox(result.Error, std::string(), MB_OK | MB_ICONHAND);
        return false;
    }
    // Joined while result.NewItem still holds the new id; the next line moves it away.
    data->AbsolutePidl.reset(ConcatPidls(FCurrentList.get(), result.NewItem.get()));
    data->RelativePidl = std::move(result.NewItem);
    if (TFolderListItem* item = ListItem(Item))
        item->SortKey = data->ParentFolder->NameSortKey(data->RelativePidl.get());
    Item->setText(colName, Text);
    return true;
}

void TpyxSystemListView::DoAutoscroll(int X, int Y)
{
    ScrollNearTheEdges(*this, X, Y);
}

void TpyxSystemListView::mouseMoveEvent(QMouseEvent* Event)
{
    // The base handler runs either way, so selecting by dragging works with autoscroll on or off.
    if (FAutoscroll)
        DoAutoscroll(Event->position().toPoint().x(), Event->position().toPoint().y());
    TpyxCustomSystemListView::mouseMoveEvent(Event);
}
