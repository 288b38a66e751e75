#pragma once

#include <QImage>
#include <QPixmap>
#include <optional>
#include <string>

#include "platform/IconSource.h"

// The pictures of the user palette and its icon picker, made from the icon source's icons.

// The size of a palette button's picture and of an icon picker item's.
inline constexpr int PaletteImageSize = 16;

// The picture of a button that has no usable icon: image 0 of the palette's image list.
QPixmap DefaultPaletteImage();

// A small picture of an icon: the icon drawn at the top left of a large-icon square filled with
// olive, scaled down to PaletteImageSize, every pixel of the colour of its top-right pixel made
// transparent. An icon that is missing leaves the olive alone, and so a picture with nothing in it.
QImage PaletteButtonImage(const std::optional<TIconPicture>& Icon);

// The small picture for an icon entry, or none when the entry gives the button image 0: its file
// is "*" or does not exist, or its number is not a decimal number.
std::optional<QImage> PaletteSpecImage(const std::string& Spec);

// The icon an icon entry names, as the item editor's preview draws it; none when there is nothing
// to draw.
std::optional<QImage> IconSpecPicture(const std::string& Spec);
