#include "SystemTreeView.h"

#include <sys/stat.h>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Autoscroll.h"
#include "FolderItemData.h"
#include "FolderProbe.h"
#include "ItemMenus.h"
#include "RenameDelegate.h"
#include "platform/Dialogs.h"
#include "platform/FileChangeThread.h"
#include "platform/MaskSearch.h"
#include "platform/ScreenCursor.h"
#include "platform/ShellContextMenu.h"
#include "platform/ShellFolder.h"
#include "platform/ShellNamespace.h"
#include "platform/qt/QtText.h"

namespace {

// A node with its record. The icons are looked up in the system list when the node is drawn.
class TFolderNode : public QTreeWidgetItem {
public:
    static constexpr int NodeType = QTreeWidgetItem::UserType + 19;

    explicit TFolderNode(std::unique_ptr<TFolderItemData> Data) : QTreeWidgetItem(NodeType), FData(std::move(Data))
    {
        SystemControlPack::CountTreeRecord(1);
    }
    ~TFolderNode() override { SystemControlPack::CountTreeRecord(-1); }

    TFolderItemData* Data() const { return FData.get(); }

    QVariant data(int Column, int Role) const override
    {
        if (Role == Qt::DecorationRole && Column == 0) {
            // A folder shows its open icon while selected; anything else always shows it.
            const bool selected = treeWidget() && treeWidget()->currentItem() == this;
            return SystemControlPack::SystemIcon(!Folder || selected ? OpenIcon : Icon, Overlay);
        }
        return QTreeWidgetItem::data(Column, Role);
    }

    int Icon = 0;
    int OpenIcon = 0;
    int Overlay = 0;  // 1: the link arrow
    bool Folder = false;

private:
    std::unique_ptr<TFolderItemData> FData;
};

// A report is handled this long after it came, so that the rest of a burst of changes (a folder
// copied in, a build writing its files) is read with it.
constexpr int ReportSettleMs = 50;
// Between two handlings at least this long, and twenty times what the last one took: a folder
// that changes all the time is followed with a bounded share of the processor.
constexpr std::int64_t ReportGapMs = 250;
constexpr std::int64_t ReportCostFactor = 20;

std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The scroll position of a view, put back when the scope ends: a refresh moves nothing the user
// looks at.
class TKeepScroll {
public:
    explicit TKeepScroll(QAbstractScrollArea& View)
        : FView(View), FX(View.horizontalScrollBar()->value()), FY(View.verticalScrollBar()->value())
    {
    }
    ~TKeepScroll()
    {
        if (FKeep) {
            FView.horizontalScrollBar()->setValue(FX);
            FView.verticalScrollBar()->setValue(FY);
        }
    }
    TKeepScroll(const TKeepScroll&) = delete;
    TKeepScroll& operator=(const TKeepScroll&) = delete;
    void Drop() { FKeep = false; }

private:
    QAbstractScrollArea& FView;
    int FX;
    int FY;
    bool FKeep = true;
};

bool IsDirectoryPath(const std::string& Path)
{
    struct stat st {};
    return !Path.empty() && ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFilePath(const std::string& Path)
{
    struct stat st {};
    return !Path.empty() && ::stat(Path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string LastComponent(const std::string& Path)
{
    const std::size_t slash = Path.find_last_of('/');
    return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

std::string ParentPath(const std::string& Path)
{
    const std::size_t slash = Path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return Path.substr(0, slash);
}

bool IsAtOrBelow(const std::string& Path, const std::string& Folder)
{
    if (Folder == "/")
        return !Path.empty() && Path[0] == '/';
    return Path == Folder || (Path.size() > Folder.size() && Path.compare(0, Folder.size(), Folder) == 0 &&
                              Path[Folder.size()] == '/');
}

// The folder itself when it exists, else the nearest folder above it that does.
std::string NearestExistingFolder(std::string Path)
{
    while (Path != "/" && !IsDirectoryPath(Path))
        Path = ParentPath(Path);
    return Path;
}

int Csidl(TRootFolder Root)
{
    switch (Root) {
    case rfDesktop: return CSIDL_DESKTOP;
    case rfRecycleBin: return CSIDL_BITBUCKET;
    case rfControlPanel: return CSIDL_CONTROLS;
    case rfDesktopDir: return CSIDL_DESKTOPDIRECTORY;
    case rfDrives: return CSIDL_DRIVES;
    case rfFavoriteURLs: return CSIDL_FAVORITES;
    case rfFonts: return CSIDL_FONTS;
    case rfNetHood: return CSIDL_NETWORK;
    case rfNetHoodDir: return CSIDL_NETHOOD;
    case rfDocumentDir: return CSIDL_PERSONAL;
    case rfPrinters: return CSIDL_PRINTERS;
    case rfPrograms: return CSIDL_PROGRAMS;
    case rfRecentDir: return CSIDL_RECENT;
    case rfSendTo: return CSIDL_SENDTO;
    case rfStartMenu: return CSIDL_STARTMENU;
    case rfStartup: return CSIDL_STARTUP;
    case rfTemplates: return CSIDL_TEMPLATES;
    case rfFileSystem: return CSIDL_DRIVES;
    case rfCustom: break;
    }
    return -1;
}

// The bytes of the first item of List, as a one-item list.
TPidlPtr FirstItem(PCItemIDList List) { return TPidlPtr(CopyFirstPidlItem(List)); }

// Whether Prefix's items begin List; Rest points into List after them.
bool StartsWithItems(PCItemIDList List, PCItemIDList Prefix, PCItemIDList& Rest)
{
    const std::size_t prefix = GetPidlSize(Prefix) - 2;
    if (GetPidlSize(List) - 2 < prefix)
        return false;
    if (std::equal(Prefix, Prefix + prefix, List)) {
        // The prefix must end on an item boundary of List.
        PCItemIDList p = List;
        std::size_t walked = 0;
        while (walked < prefix) {
            PCItemIDList next = NextPidlItem(p);
            if (!next)
                return false;
            walked += static_cast<std::size_t>(next - p);
            p = next;
        }
        if (walked != prefix)
            return false;
        Rest = p;
        return true;
    }
    return false;
}

bool IsDescendant(const QTreeWidgetItem* Node, const QTreeWidgetItem* Ancestor)
{
    for (const QTreeWidgetItem* p = Node ? Node->parent() : nullptr; p; p = p->parent())
        if (p == Ancestor)
            return true;
    return false;
}

// Node is Ancestor or lies below it.
bool IsAtOrBelow(const QTreeWidgetItem* Node, const QTreeWidgetItem* Ancestor)
{
    return Node == Ancestor || IsDescendant(Node, Ancestor);
}

// The children with a record, by the bytes of their item.
std::unordered_map<std::string, QTreeWidgetItem*> ChildrenByKey(const QTreeWidgetItem& Node)
{
    std::unordered_map<std::string, QTreeWidgetItem*> present;
    for (int i = 0; i < Node.childCount(); ++i)
        if (const TFolderItemData* child = TpyxSystemTreeView::NodeData(Node.child(i)); child && child->RelativePidl)
            present.emplace(PidlKey(child->RelativePidl.get()), Node.child(i));
    return present;
}

// The children's keys of the shell's order, in the order they stand.
std::vector<std::string> ChildSortKeys(const QTreeWidgetItem& Node)
{
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(Node.childCount()));
    for (int i = 0; i < Node.childCount(); ++i) {
        const TFolderItemData* child = TpyxSystemTreeView::NodeData(Node.child(i));
        keys.push_back(child && child->RelativePidl ? child->ParentFolder->NameSortKey(child->RelativePidl.get())
                                                    : std::string());
    }
    return keys;
}

// New children go into their places in the shell's order among those there; neighbours that go
// into the same place go in one insertion.
void InsertInOrder(QTreeWidgetItem* Node, std::vector<std::pair<std::string, QTreeWidgetItem*>> Added)
{
    if (Added.empty())
        return;
    std::stable_sort(Added.begin(), Added.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::vector<std::string> keys = ChildSortKeys(*Node);
    const auto placeOf = [&keys](const std::string& Key) {
        return std::upper_bound(keys.begin(), keys.end(), Key) - keys.begin();
    };
    // From the end, so that the places worked out for the earlier ones stay right.
    std::size_t next = Added.size();
    while (next > 0) {
        const auto place = placeOf(Added[next - 1].first);
        std::size_t first = next - 1;
        while (first > 0 && placeOf(Added[first - 1].first) == place)
            --first;
        QList<QTreeWidgetItem*> run;
        for (std::size_t i = first; i < next; ++i)
            run.push_back(Added[i].second);
        Node->insertChildren(static_cast<int>(place), run);
        next = first;
    }
}

}  // namespace

TpyxSystemTreeView::TpyxSystemTreeView(QWidget* Parent, QObject* Owner) : TpyxCustomSystemTreeView(Parent)
{
    FDesktop = ShellNamespace()->DesktopFolder();
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    // One row height for all: otherwise every node is measured, icon and all, whenever many come.
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setItemDelegate(new TRenameDelegate(this, [this](const QModelIndex& Index, const QString& Text) {
        bool ok = false;
        SystemControlPack::Guarded([&] { ok = Edited(itemFromIndex(Index), Text); });
        return ok;
    }));
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Current, QTreeWidgetItem*) {
        if (FIgnoreChanges == 0 && !FDestroying)
            SystemControlPack::Guarded([&] { CurrentChanged(Current); });
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* Node) {
        if (!FInternalExpand)
            SystemControlPack::Guarded([&] { NodeExpanded(Node); });
    });
    FReportTimer.setSingleShot(true);
    connect(&FReportTimer, &QTimer::timeout, this, [this] { SystemControlPack::Guarded([this] { HandleReports(); }); });
    FMountChange = SystemControlPack::MountChangeNumber();
    JoinOwner(Owner);
}

TpyxSystemTreeView::~TpyxSystemTreeView()
{
    FDestroying = true;
    LeaveOwner();
    StopWatchers();
    ClearNodes();
}

// Properties -------------------------------------------------------------------------------------

void TpyxSystemTreeView::SetRootFolder(TRootFolder Value)
{
    if (Value == FRootFolder)
        return;
    FRootFolder = Value;
    FLostRoot.reset();
    Rebuild();
}

void TpyxSystemTreeView::SetCustomDir(const std::string& Value)
{
    if (Value == FCustomDir)
        return;
    FCustomDir = Value;
    FLostRoot.reset();
    Rebuild();
}

void TpyxSystemTreeView::SetCustomDirCaption(const std::string& Value)
{
    if (Value == FCustomDirCaption)
        return;
    FCustomDirCaption = Value;
    if (topLevelItemCount() > 0)
        topLevelItem(0)->setText(0, ToQString(Value));
}

void TpyxSystemTreeView::SetShowFiles(bool Value)
{
    if (Value == FShowFiles)
        return;
    FShowFiles = Value;
    Rebuild();
}

void TpyxSystemTreeView::SetCheckboxes(bool Value)
{
    if (Value == FCheckboxes)
        return;
    FCheckboxes = Value;
    RecreateWnd();
}

void TpyxSystemTreeView::SetAutoscroll(bool Value)
{
    FAutoscroll = Value;
    setMouseTracking(Value);
}

void TpyxSystemTreeView::SetFileMask(const std::string& Value)
{
    if (Value == FFileMask)
        return;
    FFileMask = Value;
    ParseFileMasks(Value, FMasks);
    Rebuild();
}

// Directory --------------------------------------------------------------------------------------

std::string TpyxSystemTreeView::NodePath(const QTreeWidgetItem* Node) const
{
    const TFolderItemData* data = NodeData(Node);
    if (!data || !data->AbsolutePidl)
        return std::string();
    return ShellNamespace()->PathFromIDList(data->AbsolutePidl.get()).value_or(std::string());
}

std::string TpyxSystemTreeView::Directory() const
{
    if (!HandleAllocated())
        return std::string();
    return NodePath(currentItem());
}

void TpyxSystemTreeView::SetDirectory(const std::string& Path)
{
    if (Path.empty())
        return;
    if (!HandleAllocated()) {
        FPendingPath = Path;
        return;
    }
    if (topLevelItemCount() == 0)
        return;
    QTreeWidgetItem* first = topLevelItem(0);
    ExpandNode(first);
    if (first->childCount() == 0)
        return;
    // An absolute path is taken from the desktop, whatever the root; a relative one from the
    // root's own folder.
    std::optional<TPidlPtr> list;
    if (Path[0] == '/') {
        TPidlPtr absolute = FDesktop->ParseDisplayName(Path);
        if (absolute)
            list = RelativeToRoot(absolute.get());
    } else if (const TFolderItemData* child = NodeData(first->child(0)); child && child->ParentFolder) {
        if (TPidlPtr relative = child->ParentFolder->ParseDisplayName(Path))
            list = std::move(relative);
    }
    if (!list || !*list)
        return;
    QTreeWidgetItem* node = FindNode(list->get());
    setUpdatesEnabled(false);
    setCurrentItem(node);
    if (node)
        scrollToItem(node);
    setUpdatesEnabled(true);
}

// Reading ----------------------------------------------------------------------------------------

TFolderItemData* TpyxSystemTreeView::NodeData(const QTreeWidgetItem* Node)
{
    if (!Node || Node->type() != TFolderNode::NodeType)
        return nullptr;
    return static_cast<const TFolderNode*>(Node)->Data();
}

TPidlPtr TpyxSystemTreeView::RootList() const
{
    const auto ns = ShellNamespace();
    if (FRootFolder == rfCustom)
        return FCustomDir.empty() ? nullptr : FDesktop->ParseDisplayName(FCustomDir);
    return ns->SpecialFolderLocation(Csidl(FRootFolder));
}

std::optional<TPidlPtr> TpyxSystemTreeView::RelativeToRoot(PCItemIDList Absolute) const
{
    if (!Absolute || topLevelItemCount() == 0)
        return std::nullopt;
    const TFolderItemData* root = NodeData(topLevelItem(0));
    if (!root || !root->AbsolutePidl)
        return std::nullopt;
    PCItemIDList rest = nullptr;
    if (!StartsWithItems(Absolute, root->AbsolutePidl.get(), rest))
        return std::nullopt;
    return TPidlPtr(CopyPidl(rest));
}

void TpyxSystemTreeView::ClearNodes()
{
    ++FIgnoreChanges;
    setCurrentItem(nullptr);
    clear();
    --FIgnoreChanges;
}

std::vector<TPidlPtr> TpyxSystemTreeView::OpenNodes() const
{
    std::vector<TPidlPtr> open;
    std::vector<const QTreeWidgetItem*> pending;
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        pending.push_back(topLevelItem(i));
    while (!pending.empty()) {
        const QTreeWidgetItem* node = pending.back();
        pending.pop_back();
        if (!node->isExpanded())
            continue;
        if (const TFolderItemData* data = NodeData(node); data && data->AbsolutePidl)
            open.emplace_back(CopyPidl(data->AbsolutePidl.get()));
        for (int i = node->childCount() - 1; i >= 0; --i)
            pending.push_back(node->child(i));
    }
    return open;
}

// While a rebuild replaces the nodes: the tree is drawn once at the end, and a change of the
// selection is passed on at once, without the read delay. The watchers go on through it, so that
// nothing that happens meanwhile is missed; unless a mount or an unmount put another file system
// where they watch.
class TpyxSystemTreeView::TRebuilding {
public:
    TRebuilding(TpyxSystemTreeView& Tree, bool MountConcerns) : FTree(Tree), FFirstChange(Tree.FFirstChange)
    {
        FTree.FFirstChange = true;
        FTree.setUpdatesEnabled(false);
        if (MountConcerns)
            FTree.StopWatchers();
        else
            FTree.DetachWatchers();
        FTree.FRebuilding = true;
    }
    ~TRebuilding()
    {
        FTree.FRebuilding = false;
        FTree.FFirstChange = FFirstChange;
        FTree.setUpdatesEnabled(true);
    }
    TRebuilding(const TRebuilding&) = delete;
    TRebuilding& operator=(const TRebuilding&) = delete;

private:
    TpyxSystemTreeView& FTree;
    bool FFirstChange;
};

void TpyxSystemTreeView::Rebuild()
{
    if (!HandleAllocated())
        return;
    // What the user sees stays: the selected folder, the folders that are open and the scroll
    // position.
    const TKeptNode kept = SelectedNode();
    const std::vector<TPidlPtr> open = OpenNodes();
    TKeepScroll scroll(*this);
    const std::string oldRoot = topLevelItemCount() > 0 ? NodePath(topLevelItem(0)) : std::string();
    const bool mountConcerns = MountChangeConcerns(NodePath(currentItem()));
    TRebuilding rebuilding(*this, mountConcerns);
    ClearNodes();
    FDesktop = ShellNamespace()->DesktopFolder();
    AddRoot(RootToShow(oldRoot));
    ReopenNodes(open);
    Reselect(kept);
    FRebuilding = false;
    ReattachWatchers();
    if (SelectionMoved(kept)) {
        // Another folder is selected now: it is brought into view.
        scroll.Drop();
        if (currentItem())
            scrollToItem(currentItem());
    }
    // A mount or an unmount at or above the shown folder changed what it holds, even though it is
    // the same folder: the linked views read it again.
    NotifyLinkedViews(mountConcerns);
}

TpyxSystemTreeView::TKeptNode TpyxSystemTreeView::SelectedNode() const
{
    TKeptNode kept;
    if (const TFolderItemData* data = NodeData(currentItem()); data && data->AbsolutePidl) {
        kept.List.reset(CopyPidl(data->AbsolutePidl.get()));
        kept.Expanded = currentItem()->isExpanded();
    }
    return kept;
}

TPidlPtr TpyxSystemTreeView::RootToShow(const std::string& OldRoot)
{
    TPidlPtr root = RootList();
    if (root) {
        FLostRoot.reset();  // the root is there (again)
        return root;
    }
    // A custom root that was shown and has gone: the tree is rebuilt from what is left of it.
    if (!FLostRoot && FRootFolder == rfCustom && !FCustomDir.empty() && OldRoot == FCustomDir)
        FLostRoot = FCustomDir;
    if (FLostRoot)
        root = FDesktop->ParseDisplayName(NearestExistingFolder(*FLostRoot));
    return root;
}

void TpyxSystemTreeView::AddRoot(TPidlPtr Root)
{
    if (!Root)
        return;
    TPidlPtr absolute(CopyPidl(Root.get()));
    if (QTreeWidgetItem* node = AddNode(FDesktop, std::move(absolute), std::move(Root), nullptr)) {
        addTopLevelItem(node);
        if (FExpandRoot)
            ExpandNode(node);
    }
}

void TpyxSystemTreeView::ReopenNodes(const std::vector<TPidlPtr>& Open)
{
    for (const TPidlPtr& folder : Open) {
        const auto relative = RelativeToRoot(folder.get());
        if (!relative || PidlItemCount(relative->get()) == 0)
            continue;
        QTreeWidgetItem* node = FindNode(relative->get());
        if (const TFolderItemData* data = NodeData(node); data && EqualPidls(data->AbsolutePidl.get(), folder.get()))
            ExpandNode(node);
    }
}

void TpyxSystemTreeView::Reselect(const TKeptNode& Kept)
{
    if (FPendingPath) {
        const std::string path = *FPendingPath;
        FPendingPath.reset();
        SetDirectory(path);
        return;
    }
    if (!Kept.List)
        return;
    const auto relative = RelativeToRoot(Kept.List.get());
    QTreeWidgetItem* node = relative ? FindNode(relative->get()) : nullptr;
    if (!node)
        return;
    setCurrentItem(node);
    if (Kept.Expanded && node->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator)
        ExpandNode(node);
}

bool TpyxSystemTreeView::SelectionMoved(const TKeptNode& Kept) const
{
    const TFolderItemData* selected = NodeData(currentItem());
    return !Kept.List || !selected || !EqualPidls(selected->AbsolutePidl.get(), Kept.List.get());
}

QTreeWidgetItem* TpyxSystemTreeView::AddNode(const std::shared_ptr<TShellFolder>& Folder, TPidlPtr Absolute,
                                             TPidlPtr Relative, const QTreeWidgetItem* Parent)
{
    if (!Folder || !Absolute || !Relative)
        return nullptr;
    const std::uint32_t attributes = Folder->GetAttributesOf(Relative.get(), SFGAO_VIEWMASK);
    if (FRootFolder == rfFileSystem && !(attributes & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR)))
        return nullptr;
    const TShellNamespace& ns = Folder->Namespace();
    const bool folder = attributes & SFGAO_FOLDER;
    // Masks are matched against the item's name: on a full path "*.htm*" would pass every file
    // below a folder named "site.html_files", and a mask that begins with a letter nothing.
    if (!FFileMask.empty() && !folder) {
        if (const auto path = ns.PathFromIDList(Absolute.get()); path && !MatchesFileMasks(LastComponent(*path), &FMasks))
            return nullptr;
    }
    QString text;
    if (!Parent && FRootFolder == rfCustom && !FCustomDirCaption.empty())
        text = ToQString(FCustomDirCaption);
    else
        text = FileNameToQString(GetPidlDisplayName(*Folder, Relative.get(), TPidlNameKind::Normal));

    bool button = attributes & SFGAO_HASSUBFOLDER;
    if (FShowFiles && !button && folder) {
        if (const auto sub = Folder->BindToObject(Relative.get())) {
            const unsigned flags = SHCONTF_NONFOLDERS | (FShowHiddenDirs ? SHCONTF_INCLUDEHIDDEN : 0u);
            // A folder that can be read keeps a button until it is first expanded, even when the
            // first read finds nothing; expanding then takes the button away.
            button = sub->EnumObjects(flags).has_value();
        }
    }

    auto data = std::make_unique<TFolderItemData>();
    data->ParentFolder = Folder;
    data->Attributes = attributes;
    data->AbsolutePidl = std::move(Absolute);
    data->RelativePidl = std::move(Relative);
    auto* node = new TFolderNode(std::move(data));
    node->setText(0, text);
    node->Folder = folder;
    GetPidlIcons(node->Data()->AbsolutePidl.get(), node->Icon, node->OpenIcon);
    if (node->OpenIcon == 0 && node->Icon != 0)
        node->OpenIcon = node->Icon;
    // Shares never occur here; a symbolic link gets the link arrow.
    if (attributes & SFGAO_LINK)
        node->Overlay = 1;
    node->setChildIndicatorPolicy(button ? QTreeWidgetItem::ShowIndicator
                                         : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A root is never renamed: its name is the tree's own setting.
    if (Parent && (attributes & SFGAO_CANRENAME))
        flags |= Qt::ItemIsEditable;
    if (FCheckboxes) {
        flags |= Qt::ItemIsUserCheckable;
        node->setCheckState(0, Qt::Unchecked);
    }
    node->setFlags(flags);
    return node;
}

unsigned TpyxSystemTreeView::ChildFlags() const
{
    unsigned flags = SHCONTF_FOLDERS;
    if (FShowHiddenDirs)
        flags |= SHCONTF_INCLUDEHIDDEN;
    if (FShowFiles)
        flags |= SHCONTF_NONFOLDERS;
    return flags;
}

bool TpyxSystemTreeView::AddChildren(const std::shared_ptr<TShellFolder>& Folder, QTreeWidgetItem* Parent)
{
    THourGlass busy;
    auto items = Folder->EnumObjects(ChildFlags());
    if (!items)
        return false;
    const TFolderItemData* parentData = NodeData(Parent);
    std::vector<QTreeWidgetItem*> nodes;
    nodes.reserve(items->size());
    const bool any = !items->empty();
    for (TPidlPtr& item : *items) {
        TPidlPtr absolute(parentData && parentData->AbsolutePidl ? ConcatPidls(parentData->AbsolutePidl.get(), item.get())
                                                                 : CopyPidl(item.get()));
        if (QTreeWidgetItem* node = AddNode(Folder, std::move(absolute), std::move(item), Parent))
            nodes.push_back(node);
    }
    // In the shell's order, sorted before they go into the tree: one insertion of the whole
    // sorted list instead of one move per node, and each node's key of that order worked out
    // once instead of in every comparison.
    std::vector<std::pair<std::string, QTreeWidgetItem*>> keyed;
    keyed.reserve(nodes.size());
    for (QTreeWidgetItem* node : nodes)
        keyed.emplace_back(Folder->NameSortKey(NodeData(node)->RelativePidl.get()), node);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QTreeWidgetItem*> list;
    list.reserve(static_cast<qsizetype>(keyed.size()));
    for (const auto& entry : keyed)
        list.push_back(entry.second);
    if (Parent)
        Parent->addChildren(list);
    else
        addTopLevelItems(list);
    return any;
}

bool TpyxSystemTreeView::CanExpand(QTreeWidgetItem* Node)
{
    TFolderItemData* data = NodeData(Node);
    if (!data) {
        SystemControlPack::ShowNoFolderData();
        return true;
    }
    bool allowed = true;
    if (!data->ChildrenRead) {
        if (!Node->parent() && FRootFolder == rfDesktop) {
            AddChildren(FDesktop, Node);
        } else {
            if (const auto path = data->ParentFolder->Namespace().PathFromIDList(data->AbsolutePidl.get())) {
                const TFolderProbe probe = ProbeFolder(*path);
                if (probe.Result == TFolderProbeResult::Failed && (probe.Error == ENOENT || probe.Error == ENOTDIR)) {
                    // A folder that has gone has nothing to show and nothing to tell: the node
                    // loses its button, and a root that has gone is replaced by what is left.
                    Node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
                    if (!Node->parent())
                        QTimer::singleShot(0, this, [this] { SystemControlPack::Guarded([this] { RebuildFromNearestParent(); }); });
                    return false;
                }
                if (probe.Result == TFolderProbeResult::Failed || probe.Result == TFolderProbeResult::TimedOut) {
                    // The node stays unread, so a later expansion tries again.
                    Dialogs().MessageBox(FolderProbeMessage(*path, probe), std::string(), MB_OK | MB_ICONEXCLAMATION);
                    return false;
                }
            }
            const auto folder = data->ParentFolder->BindToObject(data->RelativePidl.get());
            allowed = folder && AddChildren(folder, Node);
        }
        data->ChildrenRead = true;
    }
    if (allowed) {
        if (OnPopulated)
            OnPopulated(Node);
    } else {
        Node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }
    return allowed;
}

void TpyxSystemTreeView::ExpandNode(QTreeWidgetItem* Node)
{
    if (!Node || Node->isExpanded())
        return;
    FInternalExpand = true;
    try {
        if (CanExpand(Node))
            Node->setExpanded(true);
    } catch (...) {
        FInternalExpand = false;
        throw;
    }
    FInternalExpand = false;
}

void TpyxSystemTreeView::NodeExpanded(QTreeWidgetItem* Node)
{
    if (CanExpand(Node))
        return;
    FInternalExpand = true;
    Node->setExpanded(false);
    FInternalExpand = false;
}

QTreeWidgetItem* TpyxSystemTreeView::FindNode(PCItemIDList List)
{
    if (topLevelItemCount() == 0 || !List)
        return nullptr;
    QTreeWidgetItem* parent = topLevelItem(0);
    if (PidlItemCount(List) == 0 || parent->childCount() == 0)
        return parent;
    PCItemIDList remaining = List;
    TPidlPtr first = FirstItem(remaining);
    int index = 0;
    for (;;) {
        const TFolderItemData* data = NodeData(parent->child(index));
        if (!data || !data->RelativePidl)
            break;
        // Only the same item compares equal in the shell's order, so equal bytes decide.
        if (!EqualPidls(data->RelativePidl.get(), first.get())) {
            if (++index >= parent->childCount())
                break;
            continue;
        }
        parent = parent->child(index);
        remaining = NextPidlItem(remaining);
        if (PidlItemCount(remaining) == 0)
            break;
        first = FirstItem(remaining);
        ExpandNode(parent);
        index = 0;
        if (parent->childCount() == 0)
            break;
    }
    return parent;
}

void TpyxSystemTreeView::DeleteNode(QTreeWidgetItem* Node)
{
    if (!Node)
        return;
    if (WatchesAtOrBelow(Node))
        StopWatchers();
    ++FIgnoreChanges;
    if (IsAtOrBelow(currentItem(), Node))
        setCurrentItem(nullptr);
    delete Node;
    --FIgnoreChanges;
}

// The link protocol ------------------------------------------------------------------------------

bool TpyxSystemTreeView::ShowFolder(std::shared_ptr<TShellFolder>, PCItemIDList Pidl, bool)
{
    if (!Pidl)
        return false;
    // A folder that is not below the root has no node: the selection stays where it is.
    const auto relative = RelativeToRoot(Pidl);
    if (!relative || !*relative)
        return false;
    if (QTreeWidgetItem* node = FindNode(relative->get())) {
        setCurrentItem(node);
        scrollToItem(node);
    }
    return false;
}

PCItemIDList TpyxSystemTreeView::GetCurrentPidl() const
{
    const TFolderItemData* data = NodeData(currentItem());
    return data ? data->AbsolutePidl.get() : nullptr;
}

std::shared_ptr<TShellFolder> TpyxSystemTreeView::GetCurrentFolder() const { return FDesktop; }

void TpyxSystemTreeView::CurrentChanged(QTreeWidgetItem* Node)
{
    THourGlass busy;
    // The folder is watched from the moment the linked views are told to read it, so that a change
    // while they read is not missed. During a rebuild the watchers of the folder that was selected
    // go on and find their node afterwards.
    const bool passedOnNow = ReadDelay() == 0 || FFirstChange;
    if (passedOnNow && NodeData(Node)) {
        const TFolderItemData* data = NodeData(Node);
        if (!FRebuilding || !FDetachedNode || !EqualPidls(data->AbsolutePidl.get(), FDetachedNode.get()))
            StartWatchers(Node);
    }
    Change(Node);
}

void TpyxSystemTreeView::DelayedChange()
{
    if (QTreeWidgetItem* node = currentItem(); node && NodeData(node))
        StartWatchers(node);
    TpyxCustomSystemTreeView::DelayedChange();
}

void TpyxSystemTreeView::CreateWnd()
{
    FWindowDestroying = false;
    Rebuild();
}

void TpyxSystemTreeView::DestroyWnd()
{
    FWindowDestroying = true;
    // The same folder is selected again in the new window.
    if (!FPendingPath) {
        const std::string current = Directory();
        if (!current.empty())
            FPendingPath = current;
    }
    StopWatchers();
    ClearNodes();
}

// Item commands ----------------------------------------------------------------------------------

void TpyxSystemTreeView::ShowOwnMenu(const QPoint& ScreenPoint)
{
    ShowOwnPopupMenu(FPopupMenu, FPopupMenuMethod, ScreenPoint);
}

void TpyxSystemTreeView::contextMenuEvent(QContextMenuEvent* Event)
{
    QTreeWidgetItem* node = ShellMenuTarget(*this, FPopupMenuMethod, *Event);
    if (!node) {
        ShowOwnMenu(Event->globalPos());
        return;
    }
    setCurrentItem(node);
    bool handled = false;
    SystemControlPack::Guarded([&] { handled = NodeMenu(node, Event->globalPos()); });
    if (!handled)
        ShowOwnMenu(Event->globalPos());
}

bool TpyxSystemTreeView::NodeMenu(QTreeWidgetItem* Node, const QPoint& ScreenPoint)
{
    const TFolderItemData* data = NodeData(Node);
    if (!data || !data->RelativePidl || !data->ParentFolder)
        return false;
    return ShowShellItemsMenu(*this, GetValidHandle(), *data->ParentFolder, {data->RelativePidl.get()}, Node,
                              ScreenPoint);
}

bool TpyxSystemTreeView::Edited(QTreeWidgetItem* Node, const QString& Text)
{
    TFolderItemData* data = NodeData(Node);
    if (!data || !data->RelativePidl || !(data->Attributes & SFGAO_CANRENAME) || Text.isEmpty())
        return false;
    auto result = data->ParentFolder->SetNameOf(data->RelativePidl.get(), FileNameFromQString(Text));
    if (!result.Ok) {
        Dialogs().MessageBox(result.Error, std::string(), MB_OK | MB_ICONHAND);
        return false;
    }
    // The watchers watch the old name: they go, and new ones watch the new name below.
    const bool watched = Node == FWatchedNode || IsDescendant(FWatchedNode, Node);
    if (watched)
        StopWatchers();
    const TFolderItemData* parent = NodeData(Node->parent());
    data->AbsolutePidl.reset(parent && parent->AbsolutePidl ? ConcatPidls(parent->AbsolutePidl.get(), result.NewItem.get())
                                                             : CopyPidl(result.NewItem.get()));
    data->RelativePidl = std::move(result.NewItem);
    Node->setText(0, Text);
    // The children were read under the old name: they are read again under the new one.
    if (data->ChildrenRead) {
        ++FIgnoreChanges;
        if (IsDescendant(currentItem(), Node))
            setCurrentItem(Node);
        qDeleteAll(Node->takeChildren());
        --FIgnoreChanges;
        data->ChildrenRead = false;
        FInternalExpand = true;
        Node->setExpanded(false);
        FInternalExpand = false;
        Node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    if (watched && NodeData(currentItem()))
        StartWatchers(currentItem());
    if (Node == currentItem())
        NotifyLinkedViews(true);
    return true;
}

void TpyxSystemTreeView::DoAutoscroll(int X, int Y)
{
    ScrollNearTheEdges(*this, X, Y);
}

void TpyxSystemTreeView::mouseMoveEvent(QMouseEvent* Event)
{
    if (FAutoscroll)
        DoAutoscroll(Event->position().toPoint().x(), Event->position().toPoint().y());
    TpyxCustomSystemTreeView::mouseMoveEvent(Event);
}

// Watching ---------------------------------------------------------------------------------------

void TpyxSystemTreeView::StopWatchers()
{
    if (FParentWatcher)
        FParentWatcher->Terminate();
    FParentWatcher.reset();
    FParentNode = nullptr;
    if (FNodeWatcher)
        FNodeWatcher->Terminate();
    FNodeWatcher.reset();
    FWatchedNode = nullptr;
    FDetachedNode.reset();
    FDetachedParent.reset();
    // A report of a stopped watcher is never handled, also one that waits for its turn.
    FNodeReport = false;
    FParentReport = false;
    FReportTimer.stop();
}

void TpyxSystemTreeView::DetachWatchers()
{
    FDetachedNode.reset();
    FDetachedParent.reset();
    const TFolderItemData* node = NodeData(FWatchedNode);
    const TFolderItemData* parent = NodeData(FParentNode);
    if (!FNodeWatcher || !node || !node->AbsolutePidl) {
        StopWatchers();
        return;
    }
    FDetachedNode.reset(CopyPidl(node->AbsolutePidl.get()));
    if (FParentWatcher && parent && parent->AbsolutePidl)
        FDetachedParent.reset(CopyPidl(parent->AbsolutePidl.get()));
    FWatchedNode = nullptr;
    FParentNode = nullptr;
}

void TpyxSystemTreeView::ReattachWatchers()
{
    QTreeWidgetItem* node = currentItem();
    const TFolderItemData* data = NodeData(node);
    if (!FDetachedNode) {
        // Not watching yet (the first read of the tree): the selected folder is watched from now on.
        if (!FNodeWatcher && data)
            StartWatchers(node);
        return;
    }
    QTreeWidgetItem* parent = node ? node->parent() : nullptr;
    const TFolderItemData* parentData = NodeData(parent);
    const bool sameNode = data && EqualPidls(data->AbsolutePidl.get(), FDetachedNode.get());
    const bool sameParent = FDetachedParent ? parentData && EqualPidls(parentData->AbsolutePidl.get(), FDetachedParent.get())
                                            : !FParentWatcher;
    if (sameNode && sameParent) {
        FWatchedNode = node;
        FParentNode = FParentWatcher ? parent : nullptr;
        FDetachedNode.reset();
        FDetachedParent.reset();
        return;
    }
    if (data)
        StartWatchers(node);
    else
        StopWatchers();
}

void TpyxSystemTreeView::StartWatchers(QTreeWidgetItem* Node)
{
    // Watched already (the read delay ran out on the folder whose change was handled meanwhile):
    // the watchers go on, and a report of theirs that waits is not lost.
    if (Node && Node == FWatchedNode && FNodeWatcher)
        return;
    // The new watchers are set up before the old ones go, so that no change falls between them.
    std::shared_ptr<TFileChangeThread> nodeWatcher;
    std::shared_ptr<TFileChangeThread> parentWatcher;
    std::string path = NodePath(Node);
    if (FShowFiles && IsFilePath(path))
        path = ParentPath(path);
    QTreeWidgetItem* parent = Node ? Node->parent() : nullptr;
    const std::string parentPath = NodePath(parent);
    if (!path.empty()) {
        const TFileChangeFilter filter = (ListView() || FShowFiles) ? 31 : FileChangeBit(fcDirName);
        nodeWatcher = TFileChangeThread::Create(path, filter, false);
        if (parent && !parentPath.empty())
            parentWatcher = TFileChangeThread::Create(parentPath, FileChangeBit(fcDirName), false);
    }
    StopWatchers();
    if (!nodeWatcher)
        return;
    const QPointer<TpyxSystemTreeView> self(this);
    FWatchedNode = Node;
    FNodeWatcher = nodeWatcher;
    FNodeWatcher->SetOnTerminate([self](TFileChangeThread&) {
        if (self)
            self->NodeReported();
    });
    FNodeWatcher->Resume();
    // A folder that went before it could be watched is a change like any other: it is not left
    // shown as though it were there.
    if (FNodeWatcher->Failed() && !IsDirectoryPath(path))
        NodeReported();
    if (!parentWatcher)
        return;
    FParentNode = parent;
    FParentWatcher = parentWatcher;
    FParentWatcher->SetOnTerminate([self](TFileChangeThread&) {
        if (self)
            self->ParentReported();
    });
    FParentWatcher->Resume();
    if (FParentWatcher->Failed() && !IsDirectoryPath(parentPath))
        ParentReported();
}

void TpyxSystemTreeView::NodeReported()
{
    FNodeReport = true;
    ScheduleReports();
}

void TpyxSystemTreeView::ParentReported()
{
    FParentReport = true;
    ScheduleReports();
}

void TpyxSystemTreeView::ScheduleReports()
{
    std::int64_t wait = std::max<std::int64_t>(ReportSettleMs, FNextHandling - NowMs());
    // A shown folder that went is followed at once, however long the last read took: what replaces
    // it is its parent, and the views must not stay on a folder that is gone.
    if (FWatchedNode) {
        const std::string path = NodePath(FWatchedNode);
        if (!path.empty() && !IsDirectoryPath(path) && !(FShowFiles && IsFilePath(path)))
            wait = ReportSettleMs;
    }
    if (!FReportTimer.isActive() || FReportTimer.remainingTime() > wait)
        FReportTimer.start(static_cast<int>(wait));
}

void TpyxSystemTreeView::HandleReports()
{
    if (FRebuilding || FWindowDestroying) {
        // The nodes are being replaced (a message box of the rebuild runs the event loop): later.
        FReportTimer.start(ReportSettleMs);
        return;
    }
    const bool node = std::exchange(FNodeReport, false);
    const bool parent = std::exchange(FParentReport, false);
    const std::int64_t started = NowMs();
    // The node's report covers the parent's: its handling watches the parent anew.
    if (node)
        NodeChanged();
    else if (parent)
        ParentChanged();
    const std::int64_t ended = NowMs();
    FNextHandling = ended + std::max(ReportGapMs, ReportCostFactor * (ended - started));
}

QTreeWidgetItem* TpyxSystemTreeView::NearestExistingNode(QTreeWidgetItem* Node) const
{
    while (Node && !NodePath(Node).empty() && !IsDirectoryPath(NodePath(Node)))
        Node = Node->parent();
    return Node;
}

bool TpyxSystemTreeView::MountChangeConcerns(const std::string& Path)
{
    const auto points = SystemControlPack::MountPointsChangedSince(FMountChange);
    FMountChange = SystemControlPack::MountChangeNumber();
    if (!points)
        return true;  // too many changes to tell
    if (Path.empty())
        return false;
    // A mount at or above the folder replaces what it holds; one just inside it changes an entry.
    return std::any_of(points->begin(), points->end(), [&](const std::string& Point) {
        return IsAtOrBelow(Path, Point) || ParentPath(Point) == Path;
    });
}

void TpyxSystemTreeView::RefreshChildren(QTreeWidgetItem* Node)
{
    const TFolderItemData* data = NodeData(Node);
    if (!data)
        return;
    if (!data->ChildrenRead) {
        // Never read: read as the first expansion would, without opening it.
        CanExpand(Node);
        NotifyLinkedViews(true);
        return;
    }
    // The children are compared with what the folder holds now: those that went are taken out and
    // new ones put in their places in the shell's order. The others stay as they are, open or
    // closed, with their own children and the selection, so that a refresh moves nothing the user
    // looks at.
    const std::shared_ptr<TShellFolder> folder = NodeFolder(Node);
    std::vector<TPidlPtr> items = ReadChildren(folder.get());
    const bool found = !items.empty();
    TChildChanges changes = CompareChildren(Node, folder, std::move(items));
    RemoveChildrenExcept(Node, changes.Kept);
    InsertInOrder(Node, std::move(changes.Added));
    Node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    if (found && OnPopulated)
        OnPopulated(Node);
    NotifyLinkedViews(true);
}

std::shared_ptr<TShellFolder> TpyxSystemTreeView::NodeFolder(const QTreeWidgetItem* Node) const
{
    if (!Node->parent() && FRootFolder == rfDesktop)
        return FDesktop;
    const TFolderItemData* data = NodeData(Node);
    return data->ParentFolder->BindToObject(data->RelativePidl.get());
}

std::vector<TPidlPtr> TpyxSystemTreeView::ReadChildren(const TShellFolder* Folder) const
{
    if (!Folder)
        return {};
    THourGlass busy;
    auto found = Folder->EnumObjects(ChildFlags());
    return found ? std::move(*found) : std::vector<TPidlPtr>();
}

TpyxSystemTreeView::TChildChanges TpyxSystemTreeView::CompareChildren(QTreeWidgetItem* Node,
                                                                      const std::shared_ptr<TShellFolder>& Folder,
                                                                      std::vector<TPidlPtr> Items)
{
    const TFolderItemData* data = NodeData(Node);
    const std::unordered_map<std::string, QTreeWidgetItem*> present = ChildrenByKey(*Node);
    TChildChanges changes;
    for (TPidlPtr& item : Items) {
        if (const auto it = present.find(PidlKey(item.get())); it != present.end()) {
            changes.Kept.insert(it->second);
            continue;
        }
        TPidlPtr absolute(data->AbsolutePidl ? ConcatPidls(data->AbsolutePidl.get(), item.get()) : CopyPidl(item.get()));
        std::string key = Folder->NameSortKey(item.get());
        if (QTreeWidgetItem* node = AddNode(Folder, std::move(absolute), std::move(item), Node))
            changes.Added.emplace_back(std::move(key), node);
    }
    return changes;
}

void TpyxSystemTreeView::RemoveChildrenExcept(QTreeWidgetItem* Node, const std::unordered_set<QTreeWidgetItem*>& Kept)
{
    ++FIgnoreChanges;
    for (int i = Node->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* child = Node->child(i);
        if (Kept.count(child))
            continue;
        if (WatchesAtOrBelow(child))
            StopWatchers();
        // The selection moves up out of a child that goes, without telling anybody: the caller
        // decides what is selected next.
        if (IsAtOrBelow(currentItem(), child))
            setCurrentItem(Node);
        delete child;
    }
    --FIgnoreChanges;
}

bool TpyxSystemTreeView::WatchesAtOrBelow(const QTreeWidgetItem* Node) const
{
    return IsAtOrBelow(FWatchedNode, Node) || IsAtOrBelow(FParentNode, Node);
}

void TpyxSystemTreeView::NodeChanged()
{
    FNodeWatcher.reset();
    if (FParentWatcher)
        FParentWatcher->Terminate();
    FParentWatcher.reset();
    FParentNode = nullptr;
    QTreeWidgetItem* node = FWatchedNode;
    FWatchedNode = nullptr;
    const std::string path = NodePath(node);
    if (!node || path.empty())
        return;
    TKeepScroll scroll(*this);
    setUpdatesEnabled(false);
    struct TUpdates {
        QWidget& View;
        ~TUpdates() { View.setUpdatesEnabled(true); }
    } updates{*this};
    if (IsDirectoryPath(path)) {
        // Watched again before it is read: what changes during the read is the next report.
        StartWatchers(node);
        QTreeWidgetItem* selected = currentItem();
        RefreshChildren(node);
        // The selection was in a sub-folder that went: the node took it, which is made known now.
        if (currentItem() != selected) {
            scroll.Drop();
            CurrentChanged(currentItem());
        }
    } else if (IsFilePath(path)) {
        StartWatchers(node->parent());
    } else {
        // The folder went, and maybe folders above it with it: the nearest node whose folder is
        // still there takes the selection. Nodes without a path (Computer, the Desktop) are always
        // there.
        scroll.Drop();
        QTreeWidgetItem* parent = NearestExistingNode(node->parent());
        if (!parent) {
            RebuildFromNearestParent();
            return;
        }
        StartWatchers(parent);
        RefreshChildren(parent);
        // The refresh moved the selection up without a word; the change is made known now, so
        // that the new folder is watched and shown.
        if (currentItem() == parent)
            CurrentChanged(parent);
        else
            setCurrentItem(parent);
    }
}

void TpyxSystemTreeView::ParentChanged()
{
    FParentWatcher.reset();
    if (!FWatchedNode || IsDirectoryPath(NodePath(FWatchedNode)))
        return;
    // The selected folder went with the change of its parent (renamed, moved, deleted): the tree
    // is read again from the nearest folder that is left.
    QTreeWidgetItem* parent = NearestExistingNode(FParentNode ? FParentNode : FWatchedNode->parent());
    if (!parent) {
        RebuildFromNearestParent();
        return;
    }
    setCurrentItem(parent);
    Rebuild();
}

void TpyxSystemTreeView::RebuildFromNearestParent()
{
    if (topLevelItemCount() > 0) {
        const std::string root = NodePath(topLevelItem(0));
        if (!root.empty() && !IsDirectoryPath(root))
            FLostRoot = root;
    }
    Rebuild();
    if (!currentItem() && topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
}
