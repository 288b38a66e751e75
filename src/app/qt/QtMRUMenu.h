#pragma once

#include <QPointer>
#include <memory>
#include <string>
#include <string_view>

#include "app/MRUFileList.h"

class QAction;
class QMenu;
class QWidget;

// The recent-files list's menu interface on Qt menus. An item is a QAction; the items under it are
// the actions of its QMenu (made when the first one is inserted); its parent is the first widget
// it was added to (a QMenu or a menu bar). A popup menu, or any widget holding actions, is a menu
// without a parent whose items are its actions. Captions are file paths, shown through the
// file-name encoding; "&" marks the accelerator as it does in Qt.
//
// Every Qt object is watched: when the menus go away before the list, the adapter reports no
// items and no parent rather than touching them.
class QtMRUMenu : public IMRUMenu {
public:
    // A menu item the list is given as its FileMenu; not owned.
    explicit QtMRUMenu(QAction* Item);
    // A popup menu (or other widget) whose actions the list fills; not owned.
    explicit QtMRUMenu(QWidget* Menu);
    // For an item the list created: takes the action (and a submenu made for it) out of every
    // widget at once and deletes it when control returns to the event loop, as the item may be
    // the one whose click is being handled.
    ~QtMRUMenu() override;
    QtMRUMenu(const QtMRUMenu&) = delete;
    QtMRUMenu& operator=(const QtMRUMenu&) = delete;

    int Count() const override;
    IMRUMenu* Parent() override;
    int MenuIndex() const override;
    std::unique_ptr<IMRUMenu> Insert(int Index, const std::string& Caption, TMRUClick OnClick) override;

    QAction* Action() const { return FAction; }
    QWidget* Widget() const { return FWidget; }

    // The width of a text in the menu font; give it to the list as its text-width function.
    static int MenuTextWidth(std::string_view Text);

private:
    struct TCreatedTag {};
    QtMRUMenu(QAction* Item, TCreatedTag);
    QWidget* ParentWidget() const;
    // The widget whose actions are the items under this one; made for an item when Create is set.
    QWidget* ItemsWidget(bool Create);

    QPointer<QAction> FAction;
    QPointer<QWidget> FWidget;
    QPointer<QMenu> FOwnSubmenu;  // made by this adapter for an item it created
    bool FCreated = false;
    std::unique_ptr<QtMRUMenu> FParent;
};
