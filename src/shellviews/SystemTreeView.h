#pragma once

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "CustomSystemTreeView.h"
#include "SystemControlPack.h"
#include "platform/PidlHelp.h"
#include "platform/StringList.h"

class TFileChangeThread;
class TFolderItemData;
class TShellFolder;

enum TRootFolder {
    rfDesktop,
    rfRecycleBin,
    rfControlPanel,
    rfDesktopDir,
    rfDrives,
    rfFavoriteURLs,
    rfFonts,
    rfNetHood,
    rfNetHoodDir,
    rfDocumentDir,
    rfPrinters,
    rfPrograms,
    rfRecentDir,
    rfSendTo,
    rfStartMenu,
    rfStartup,
    rfTemplates,
    rfFileSystem,
    rfCustom,
};

// The folder tree: the shell namespace below one root, each node's children read when the node is
// first expanded; optionally files too, filtered by masks that match the file's name. The selected
// folder is passed to the linked list and combo box after the read delay, and two folder watchers
// (one on the selected folder, one on its parent) keep the tree up with changes on disk.
class TpyxSystemTreeView : public TpyxCustomSystemTreeView {
    Q_OBJECT

public:
    // Owner: the views that share an owner link up automatically; nullptr links only by hand.
    explicit TpyxSystemTreeView(QWidget* Parent = nullptr, QObject* Owner = nullptr);
    ~TpyxSystemTreeView() override;

    std::string Version() const { return "TpyxSystemTreeView v0.98.4 Beta"; }
    void SetVersion(const std::string&) {}

    TPopupMenuMethod PopupMenuMethod() const { return FPopupMenuMethod; }
    void SetPopupMenuMethod(TPopupMenuMethod Value) { FPopupMenuMethod = Value; }
    // The view's own menu, for pmmUser and pmmContextUser.
    QMenu* PopupMenu() const { return FPopupMenu.data(); }
    void SetPopupMenu(QMenu* Menu) { FPopupMenu = Menu; }

    // The selected folder's path; empty for no selection, a node outside the file system, or
    // before the window exists. Setting it selects that folder (or, before the window exists,
    // keeps it for the first read).
    std::string Directory() const;
    void SetDirectory(const std::string& Path);
    std::string Selection() const { return Directory(); }
    void SetSelection(const std::string& Path) { SetDirectory(Path); }

    TRootFolder RootFolder() const { return FRootFolder; }
    void SetRootFolder(TRootFolder Value);
    const std::string& CustomDir() const { return FCustomDir; }
    void SetCustomDir(const std::string& Value);
    const std::string& CustomDirCaption() const { return FCustomDirCaption; }
    void SetCustomDirCaption(const std::string& Value);
    bool ShowFiles() const { return FShowFiles; }
    void SetShowFiles(bool Value);
    bool ShowHiddenDirs() const { return FShowHiddenDirs; }
    void SetShowHiddenDirs(bool Value) { FShowHiddenDirs = Value; }
    bool ExpandRoot() const { return FExpandRoot; }
    void SetExpandRoot(bool Value) { FExpandRoot = Value; }
    bool Checkboxes() const { return FCheckboxes; }
    void SetCheckboxes(bool Value);
    bool Autoscroll() const { return FAutoscroll; }
    void SetAutoscroll(bool Value);
    const std::string& FileMask() const { return FFileMask; }
    void SetFileMask(const std::string& Value);

    // Fired after each allowed expansion, also one that read nothing new.
    std::function<void(QTreeWidgetItem* Node)> OnPopulated;

    void Rebuild() override;
    bool ShowFolder(std::shared_ptr<TShellFolder> Folder, PCItemIDList Pidl, bool Force) override;
    PCItemIDList GetCurrentPidl() const override;
    std::shared_ptr<TShellFolder> GetCurrentFolder() const override;

    // The record of a node; nullptr for none.
    static TFolderItemData* NodeData(const QTreeWidgetItem* Node);
    // The node's file-system path; empty without a record or a path.
    std::string NodePath(const QTreeWidgetItem* Node) const;
    // Expands a node the way a click on its button does: reads its children the first time.
    void ExpandNode(QTreeWidgetItem* Node);
    // The deepest node on the way to List, a list relative to the root node.
    QTreeWidgetItem* FindNode(PCItemIDList List);
    // Releases a node's record with the node; the tree itself never calls it.
    void DeleteNode(QTreeWidgetItem* Node);
    // Shows the shell menu of a node; true when the menu was shown and handled.
    bool NodeMenu(QTreeWidgetItem* Node, const QPoint& ScreenPoint);
    // Scrolls one line toward an edge the point is close to.
    void DoAutoscroll(int X, int Y);

    // The watchers and the nodes they watch (none when not watching).
    TFileChangeThread* NodeWatcher() const { return FNodeWatcher.get(); }
    QTreeWidgetItem* WatchedNode() const { return FWatchedNode; }
    TFileChangeThread* ParentWatcher() const { return FParentWatcher.get(); }
    QTreeWidgetItem* ParentNode() const { return FParentNode; }
    // Whether a watcher's report waits to be handled.
    bool ReportPending() const { return FNodeReport || FParentReport; }

protected:
    void DelayedChange() override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;

private:
    class TRebuilding;
    // The selected folder before a rebuild, and whether it was open.
    struct TKeptNode {
        TPidlPtr List;
        bool Expanded = false;
    };
    // A read node's children against what its folder holds now.
    struct TChildChanges {
        std::unordered_set<QTreeWidgetItem*> Kept;  // the children still there
        // The new nodes with their keys of the shell's order, not in the tree yet.
        std::vector<std::pair<std::string, QTreeWidgetItem*>> Added;
    };

    TKeptNode SelectedNode() const;
    // The root's folder; a custom root that has gone gives way to the nearest folder above it that
    // exists, until it is back. Nothing when there is no root.
    TPidlPtr RootToShow(const std::string& OldRoot);
    void AddRoot(TPidlPtr Root);
    // Opens again the nodes of the folders that were open and are still there.
    void ReopenNodes(const std::vector<TPidlPtr>& Open);
    // Selects the folder asked for meanwhile, else the one kept.
    void Reselect(const TKeptNode& Kept);
    bool SelectionMoved(const TKeptNode& Kept) const;
    QTreeWidgetItem* AddNode(const std::shared_ptr<TShellFolder>& Folder, TPidlPtr Absolute, TPidlPtr Relative,
                             const QTreeWidgetItem* Parent);
    bool AddChildren(const std::shared_ptr<TShellFolder>& Folder, QTreeWidgetItem* Parent);
    bool CanExpand(QTreeWidgetItem* Node);
    void NodeExpanded(QTreeWidgetItem* Node);
    void CurrentChanged(QTreeWidgetItem* Node);
    // The part of an absolute list below the root node; nothing when it is not below the root.
    std::optional<TPidlPtr> RelativeToRoot(PCItemIDList Absolute) const;
    TPidlPtr RootList() const;
    void ClearNodes();
    // The nodes that are open and can be seen, parents before their children.
    std::vector<TPidlPtr> OpenNodes() const;
    // The watchers keep going through a rebuild without their nodes, and get the new ones after it.
    void DetachWatchers();
    void ReattachWatchers();
    unsigned ChildFlags() const;
    bool Edited(QTreeWidgetItem* Node, const QString& Text);
    void ShowOwnMenu(const QPoint& ScreenPoint);

    void StartWatchers(QTreeWidgetItem* Node);
    void StopWatchers();
    // A watcher reported: the report is handled once the burst it belongs to is likely over, and
    // never sooner after the last handling than that handling's cost allows.
    void NodeReported();
    void ParentReported();
    void ScheduleReports();
    void HandleReports();
    void NodeChanged();
    void ParentChanged();
    void RefreshChildren(QTreeWidgetItem* Node);
    // The folder whose items are the node's children.
    std::shared_ptr<TShellFolder> NodeFolder(const QTreeWidgetItem* Node) const;
    // What the folder holds now; nothing when it cannot be read.
    std::vector<TPidlPtr> ReadChildren(const TShellFolder* Folder) const;
    TChildChanges CompareChildren(QTreeWidgetItem* Node, const std::shared_ptr<TShellFolder>& Folder,
                                  std::vector<TPidlPtr> Items);
    void RemoveChildrenExcept(QTreeWidgetItem* Node, const std::unordered_set<QTreeWidgetItem*>& Kept);
    // Whether a watcher watches the node or a node below it.
    bool WatchesAtOrBelow(const QTreeWidgetItem* Node) const;
    // The nearest of Node and the nodes above it whose folder still exists (or that has no
    // folder); none when the root's folder is gone too.
    QTreeWidgetItem* NearestExistingNode(QTreeWidgetItem* Node) const;
    // The root's folder is gone: the tree starts again from the nearest folder above it that exists.
    void RebuildFromNearestParent();
    // Whether a mount or an unmount since the last rebuild may have changed what Path shows.
    bool MountChangeConcerns(const std::string& Path);

    std::shared_ptr<TShellFolder> FDesktop;
    TPopupMenuMethod FPopupMenuMethod = pmmContext;
    QPointer<QMenu> FPopupMenu;
    TRootFolder FRootFolder = rfDesktop;
    std::string FCustomDir;
    std::string FCustomDirCaption;
    bool FShowFiles = false;
    bool FShowHiddenDirs = true;
    bool FExpandRoot = true;
    bool FCheckboxes = false;
    bool FAutoscroll = false;
    std::string FFileMask;
    TStringList FMasks;
    std::optional<std::string> FPendingPath;
    // The folder of a root that went away: the tree is rooted at the nearest folder above it that
    // exists, until the root is back.
    std::optional<std::string> FLostRoot;
    bool FDestroying = false;
    bool FWindowDestroying = false;
    int FIgnoreChanges = 0;
    bool FInternalExpand = false;

    std::shared_ptr<TFileChangeThread> FNodeWatcher;
    QTreeWidgetItem* FWatchedNode = nullptr;
    std::shared_ptr<TFileChangeThread> FParentWatcher;
    QTreeWidgetItem* FParentNode = nullptr;
    // While a rebuild replaces the nodes, the watchers go on and remember their folders by list;
    // they are given the new nodes of those folders afterwards.
    bool FRebuilding = false;
    TPidlPtr FDetachedNode;
    TPidlPtr FDetachedParent;
    bool FNodeReport = false;
    bool FParentReport = false;
    QTimer FReportTimer;
    std::int64_t FNextHandling = 0;  // milliseconds on the steady clock
    std::uint64_t FMountChange = 0;
};
