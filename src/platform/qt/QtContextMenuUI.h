#pragma once

#include <QDialog>
#include <QMenu>
#include <memory>

#include "platform/ShellContextMenu.h"

// The shell context menu as a Qt menu, and the Properties dialog. Each item's help text is its
// status tip; while the pointer is over an item its tip goes to the owner, from where it travels
// up to the main window's status bar, which is cleared when the menu closes.
class QtContextMenuUI : public IContextMenuUI {
public:
    // Owner: the QWidget the menu belongs to (may be null).
    int TrackPopupMenu(const TContextMenu& Menu, TPoint Point, void* Owner) override;
    void ShowProperties(const TShellProperties& Properties, void* Owner) override;

    // The menu as it is shown: captions, the default item in bold, disabled items, the Open With
    // sub-menu; each action's data is its command.
    static std::unique_ptr<QMenu> CreateMenu(const TContextMenu& Menu, QWidget* Parent);
    static std::unique_ptr<QDialog> CreatePropertiesDialog(const TShellProperties& Properties, QWidget* Parent);
};
