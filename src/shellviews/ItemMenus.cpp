#include "ItemMenus.h"

#include <QMenu>
#include <QTreeWidget>

#include "platform/ShellContextMenu.h"

void ShowOwnPopupMenu(QMenu* Menu, TPopupMenuMethod Method, const QPoint& ScreenPoint)
{
    if (Menu && (Method == pmmUser || Method == pmmContextUser))
        Menu->popup(ScreenPoint);
}

bool ShowShellItemsMenu(QTreeWidget& View, QWidget* Owner, const TShellFolder& Folder,
                        const std::vector<PCItemIDList>& Items, QTreeWidgetItem* Target, const QPoint& ScreenPoint)
{
    bool rename = false;
    const bool shown = DisplayContextMenu(Folder, Items, Owner, TPoint{ScreenPoint.x(), ScreenPoint.y()}, rename);
    if (rename && Target && (Target->flags() & Qt::ItemIsEditable))
        View.editItem(Target, 0);
    return shown;
}
