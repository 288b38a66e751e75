#pragma once

#include <QMenu>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CustomSystemListView.h"
#include "SystemControlPack.h"
#include "platform/PidlHelp.h"
#include "platform/StringList.h"

class TFolderItemData;
class TShellFolder;

enum TColumnType { ctFileSystem, ctMachine, ctControlPanel, ctPrinters, ctDUNet, ctNetwork, ctUser, ctUnknown };
// vsList shows the names alone; vsReport the detail columns with their headers.
enum TViewStyle { vsList, vsReport };
enum TSortType { stNone, stData, stText, stBoth };

// The folder contents list: the files of one folder (and its sub-folders unless switched off),
// with size, type, modification time and attributes, sorted by a column, filtered by masks that
// match the file's name. It shows the folder its linked tree or combo box shows; a double click
// on a sub-folder enters it.
class TpyxSystemListView : public TpyxCustomSystemListView {
    Q_OBJECT

public:
    explicit TpyxSystemListView(QWidget* Parent = nullptr, QObject* Owner = nullptr);
    ~TpyxSystemListView() override;

    std::string Version() const { return "TpyxSystemListView v0.98.4 Beta"; }
    void SetVersion(const std::string&) {}

    TPopupMenuMethod PopupMenuMethod() const { return FPopupMenuMethod; }
    void SetPopupMenuMethod(TPopupMenuMethod Value) { FPopupMenuMethod = Value; }
    QMenu* PopupMenu() const { return FPopupMenu.data(); }
    void SetPopupMenu(QMenu* Menu) { FPopupMenu = Menu; }

    TColumnType ColumnType() const { return FColumnType; }
    void SetColumnType(TColumnType Value);
    bool ShowHiddenFiles() const { return FShowHiddenFiles; }
    void SetShowHiddenFiles(bool Value) { FShowHiddenFiles = Value; }
    bool ShowFolders() const { return FShowFolders; }
    void SetShowFolders(bool Value);
    bool Autoscroll() const { return FAutoscroll; }
    void SetAutoscroll(bool Value);
    const std::string& FileMask() const { return FFileMask; }
    // Re-reads when the masks change; re-tells the linked views even when they do not.
    void SetFileMask(const std::string& Value);
    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle Value);
    TSortType SortType() const { return FSortType; }
    void SetSortType(TSortType Value) { FSortType = Value; }

    std::function<void()> OnCreateColumns;
    // Lets the owner write the item's caption itself; the item then gets no detail texts.
    std::function<void(QTreeWidgetItem* Item)> OnAddListItem;
    std::function<void()> OnPopulated;
    // A double click on a file (a folder is always entered).
    std::function<void()> OnDblClick;
    std::function<void()> OnChange;
    std::function<void(int Column)> OnColumnClick;

    // The item's path; a folder's ends in "/". Empty without a record or a path.
    std::string GetItemPath(const QTreeWidgetItem* Item) const;
    static TFolderItemData* ItemData(const QTreeWidgetItem* Item);

    bool ShowFolder(std::shared_ptr<TShellFolder> Folder, PCItemIDList Pidl, bool Force) override;
    void Rebuild() override;
    PCItemIDList GetCurrentPidl() const override { return FCurrentList.get(); }
    std::shared_ptr<TShellFolder> GetCurrentFolder() const override { return FCurrentFolder; }

    void BuildColumns(TColumnType Type);
    // Parameter: a column (the same column again turns the direction), -1 for the names
    // ascending without remembering it, -2 for the remembered column and direction.
    bool Sort(int Parameter);
    int SortColumn() const { return FSortColumn; }
    bool SortDescending() const { return FSortDescending; }
    const std::array<int, 5>& ColumnWidths() const { return FWidths; }
    bool NeedsReread() const { return FNeedsReread; }

    // The user double-clicked the item: a folder is entered, a file goes to OnDblClick or opens.
    void Activate(QTreeWidgetItem* Item);
    bool ItemMenu(QTreeWidgetItem* Item, const QPoint& ScreenPoint);
    bool SelectionMenu(const QPoint& ScreenPoint);
    void DoAutoscroll(int X, int Y);

protected:
    void CreateWnd() override;
    void DestroyWnd() override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
    // The folder shown already, with nothing that asks to read it again.
    bool ShowsAlready(PCItemIDList Pidl, bool Force) const;
    // No list stands for the desktop.
    void SetCurrent(std::shared_ptr<TShellFolder> Folder, PCItemIDList Pidl, PCItemIDList DesktopList);
    std::vector<QTreeWidgetItem*> ReadDesktop();
    // The items of the current folder; none when it cannot be read.
    std::vector<QTreeWidgetItem*> ReadCurrentFolder();
    // By the remembered column and direction, else by name unless the list keeps no order.
    void SortAsChosen();
    bool AddItems(const std::shared_ptr<TShellFolder>& Folder, PCItemIDList ParentList,
                  std::vector<QTreeWidgetItem*>& Items);
    QTreeWidgetItem* AddListItem(const std::shared_ptr<TShellFolder>& Folder, TPidlPtr Absolute, TPidlPtr Relative);
    int Compare(const QTreeWidgetItem* A, const QTreeWidgetItem* B, int Column, bool Descending) const;
    void ClearItems();
    void ReadColumnWidths();
    bool Edited(QTreeWidgetItem* Item, const QString& Text);
    bool ShowMenu(const std::vector<QTreeWidgetItem*>& Items, const QPoint& ScreenPoint);
    void ShowOwnMenu(const QPoint& ScreenPoint);

    TPopupMenuMethod FPopupMenuMethod = pmmContextUser;
    QPointer<QMenu> FPopupMenu;
    TColumnType FColumnType = ctFileSystem;
    bool FShowHiddenFiles = true;
    bool FShowFolders = true;
    bool FAutoscroll = false;
    std::string FFileMask;
    TStringList FMasks;
    TViewStyle FViewStyle = vsReport;
    // Without an order of its own a folder would come in the order the file system keeps, which
    // on Linux is no order a person can follow.
    TSortType FSortType = stText;

    TPidlPtr FCurrentList;
    std::shared_ptr<TShellFolder> FCurrentFolder;
    bool FNeedsReread = false;
    bool FRecreating = false;
    std::array<int, 5> FWidths{120, 60, 120, 120, 60};
    int FSortColumn = -1;
    bool FSortDescending = false;
};
