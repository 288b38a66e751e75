#pragma once

#include <vector>

#include "SystemControlPack.h"
#include "platform/PidlHelp.h"

class QContextMenuEvent;
class QMenu;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TShellFolder;

// Shows a view's own popup menu at ScreenPoint when its popup method lets the view have one.
void ShowOwnPopupMenu(QMenu* Menu, TPopupMenuMethod Method, const QPoint& ScreenPoint);

// The item of View a context-menu request is about, or none when the view's own menu is to be
// shown instead: the popup method gives the shell's menu no say, the request came from the
// keyboard, or no item stands under the pointer.
QTreeWidgetItem* ShellMenuTarget(QTreeWidget& View, TPopupMenuMethod Method, const QContextMenuEvent& Event);

// Shows the shell's context menu for Items of Folder; when the user chose Rename there, Target
// (an item of View) is edited in place if it may be. Whether the menu was shown.
bool ShowShellItemsMenu(QTreeWidget& View, QWidget* Owner, const TShellFolder& Folder,
                        const std::vector<PCItemIDList>& Items, QTreeWidgetItem* Target, const QPoint& ScreenPoint);
