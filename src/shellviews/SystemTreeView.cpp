#include "SystemTreeView.h"

#include <sys/stat.h>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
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
            return SystemControlPack::SystemIcon(!Folder || selected ? OpenIcon : Icon);
        }
        return QTreeWidgetItem::data(Column, Role);
    }

    int Icon = 0;
    int OpenIcon = 0;
    bool Folder = false;

private:
    std::unique_ptr<TFolderItemData> FData;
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
    FRootOverride.reset();
    Rebuild();
}

void TpyxSystemTreeView::SetCustomDir(const std::string& Value)
{
    if (Value == FCustomDir)
        return;
    FCustomDir = Value;
    FRootOverride.reset();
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

void TpyxSystemTreeView::Rebuild()
{
    if (!HandleAllocated())
        return;
    TPidlPtr kept;
    bool keptExpanded = false;
    if (const TFolderItemData* data = NodeData(currentItem()); data && data->AbsolutePidl) {
        kept.reset(CopyPidl(data->AbsolutePidl.get()));
        keptExpanded = currentItem()->isExpanded();
    }
    const bool firstChange = FFirstChange;
    FFirstChange = true;
    setUpdatesEnabled(false);
    StopWatchers();
    ClearNodes();
    FDesktop = ShellNamespace()->DesktopFolder();

    TPidlPtr root = RootList();
    if (FRootOverride) {
        if (root)
            FRootOverride.reset();  // the root is back
        else
            root = FDesktop->ParseDisplayName(*FRootOverride);
    }
    if (root) {
        TPidlPtr absolute(CopyPidl(root.get()));
        if (QTreeWidgetItem* node = AddNode(FDesktop, std::move(absolute), std::move(root), nullptr)) {
            addTopLevelItem(node);
            if (FExpandRoot)
                ExpandNode(node);
        }
    }

    if (FPendingPath) {
        const std::string path = *FPendingPath;
        FPendingPath.reset();
        SetDirectory(path);
    } else if (kept) {
        if (const auto relative = RelativeToRoot(kept.get())) {
            if (QTreeWidgetItem* node = FindNode(relative->get())) {
                setCurrentItem(node);
                scrollToItem(node);
                if (keptExpanded && node->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator)
                    ExpandNode(node);
            }
        }
    }
    setUpdatesEnabled(true);
    FFirstChange = firstChange;
    TpyxCustomSystemTreeView::Rebuild();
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

bool TpyxSystemTreeView::AddChildren(const std::shared_ptr<TShellFolder>& Folder, QTreeWidgetItem* Parent)
{
    THourGlass busy;
    unsigned flags = SHCONTF_FOLDERS;
    if (FShowHiddenDirs)
        flags |= SHCONTF_INCLUDEHIDDEN;
    if (FShowFiles)
        flags |= SHCONTF_NONFOLDERS;
    auto items = Folder->EnumObjects(flags);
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
    if (Node == FWatchedNode || IsDescendant(FWatchedNode, Node) || Node == FParentNode || IsDescendant(FParentNode, Node))
        StopWatchers();
    ++FIgnoreChanges;
    if (currentItem() == Node || IsDescendant(currentItem(), Node))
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
    Change(Node);
    if (ReadDelay() == 0 && NodeData(Node))
        StartWatchers(Node);
}

void TpyxSystemTreeView::DelayedChange()
{
    TpyxCustomSystemTreeView::DelayedChange();
    if (QTreeWidgetItem* node = currentItem(); node && NodeData(node))
        StartWatchers(node);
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
    if (Node == FWatchedNode || IsDescendant(FWatchedNode, Node))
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
}

void TpyxSystemTreeView::StartWatchers(QTreeWidgetItem* Node)
{
    StopWatchers();
    if (!Node)
        return;
    std::string path = NodePath(Node);
    if (FShowFiles && IsFilePath(path))
        path = ParentPath(path);
    if (path.empty())
        return;
    const QPointer<TpyxSystemTreeView> self(this);
    FWatchedNode = Node;
    const TFileChangeFilter filter = (ListView() || FShowFiles) ? 31 : FileChangeBit(fcDirName);
    FNodeWatcher = TFileChangeThread::Create(path, filter, false);
    FNodeWatcher->SetOnTerminate([self](TFileChangeThread&) {
        if (self)
            SystemControlPack::Guarded([&] { self->NodeChanged(); });
    });
    FNodeWatcher->Resume();
    QTreeWidgetItem* parent = Node->parent();
    const std::string parentPath = NodePath(parent);
    if (!parent || parentPath.empty())
        return;
    FParentNode = parent;
    FParentWatcher = TFileChangeThread::Create(parentPath, FileChangeBit(fcDirName), false);
    FParentWatcher->SetOnTerminate([self](TFileChangeThread&) {
        if (self)
            SystemControlPack::Guarded([&] { self->ParentChanged(); });
    });
    FParentWatcher->Resume();
}

void TpyxSystemTreeView::RefreshChildren(QTreeWidgetItem* Node)
{
    TFolderItemData* data = NodeData(Node);
    if (!data)
        return;
    const bool expanded = Node->isExpanded();
    ++FIgnoreChanges;
    // The selection moves up out of the children that go, without telling anybody: the caller
    // decides what is selected next.
    if (IsDescendant(currentItem(), Node))
        setCurrentItem(Node);
    qDeleteAll(Node->takeChildren());
    --FIgnoreChanges;
    data->ChildrenRead = false;
    FInternalExpand = true;
    Node->setExpanded(false);
    FInternalExpand = false;
    if (CanExpand(Node) && expanded) {
        FInternalExpand = true;
        Node->setExpanded(true);
        FInternalExpand = false;
    }
    NotifyLinkedViews(true);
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
    setUpdatesEnabled(false);
    if (IsDirectoryPath(path)) {
        const bool expanded = node->isExpanded();
        RefreshChildren(node);
        if (expanded) {
            ExpandNode(node);
            scrollToItem(node);
        }
        StartWatchers(node);
    } else if (IsFilePath(path)) {
        StartWatchers(node->parent());
    } else {
        // The folder went, and maybe folders above it with it: the nearest node whose folder is
        // still there takes the selection. Nodes without a path (Computer, the Desktop) are always
        // there.
        QTreeWidgetItem* parent = node->parent();
        while (parent && !NodePath(parent).empty() && !IsDirectoryPath(NodePath(parent)))
            parent = parent->parent();
        if (!parent) {
            setUpdatesEnabled(true);
            RebuildFromNearestParent(path);
            return;
        }
        const bool expanded = parent->isExpanded();
        RefreshChildren(parent);
        if (expanded) {
            ExpandNode(parent);
            scrollToItem(parent);
        }
        // The refresh moved the selection up without a word; the change is made known now, so
        // that the new folder is watched and shown.
        if (currentItem() == parent)
            CurrentChanged(parent);
        else
            setCurrentItem(parent);
    }
    setUpdatesEnabled(true);
}

void TpyxSystemTreeView::ParentChanged()
{
    FParentWatcher.reset();
    if (!FWatchedNode || IsDirectoryPath(NodePath(FWatchedNode)))
        return;
    if (FParentNode)
        setCurrentItem(FParentNode);
    Rebuild();
}

void TpyxSystemTreeView::RebuildFromNearestParent(const std::string& VanishedPath)
{
    std::string path = VanishedPath;
    do {
        path = ParentPath(path);
    } while (path != "/" && !IsDirectoryPath(path));
    FRootOverride = path;
    Rebuild();
    if (!currentItem() && topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
}
