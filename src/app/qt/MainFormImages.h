#pragma once

#include <QIcon>
#include <QString>

// The main window's pictures, drawn in code: the document tab images and the glyphs of the menu
// items, tool buttons and palette buttons.

// Image indexes of the document tabs.
inline constexpr int DocumentImageIndex = 6;
inline constexpr int ChangedDocumentImageIndex = 34;

// A document tab's image: DocumentImageIndex or ChangedDocumentImageIndex (anything else: none).
QIcon TabImage(int Index);
// The glyph of the action with this object name (a menu item or a button); none when it has none.
QIcon ActionImage(const QString& ObjectName);
