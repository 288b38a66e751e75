/*
 * Chooses between a view's own popup menu and the shell's menu, and starts an in-place rename when
 * the shell's menu asks for one.
 */
#include "ItemMenus.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTreeWidget>

#include "platform/ShellContextMenu.h"

void ShowOwnPopupMenu(QMenu* Menu, TPopupMenuMethod Method, const QPoint& ScreenPoint)
{
    if (Menu && (Method == pmmUser || Method == pmmContextUser))
        Menu->popup(ScreenPoint);
}

QTreeWidgetItem* ShellMenuTarget(QTreeWidget& View, TPopupMenuMethod Method, const QContextMenuEvent& Event)
{
    if (Method == pmmNone || Method == pmmUser || Event.reason() == QContextMenuEvent::Keyboard)
        return nullptr;
    // itemAt expects viewport coordinates, while the event gives a screen position.
    return View.itemAt(View.viewport()->mapFromGlobal(Event.globalPos()));
}

bool ShowShellItemsMenu(QTreeWidget& View, QWidget* Owner, const TShellFolder& Folder,
                        const std::vector<PCItemIDList>& Items, QTreeWidgetItem* Target, const QPoint& ScreenPoint)
{
    bool rename = false;
    const bool shown = DisplayContextMenu(Folder, Items, Owner, TPoint{ScreenPoint.x(), ScreenPoint.y()}, rename);
    // Target may be null, and an item without the editable flag is left alone even though Rename
    // was chosen.
    if (rename && Target && (Target->flags() & Qt::ItemIsEditable))
        View.editItem(Target, 0);
    return shown;
}
