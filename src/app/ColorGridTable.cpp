/*
 * Maps colours to grid cells and back through one table whose positions are the cell numbers. A
 * grid choice keeps both the cell and the colour last given, and its setters update the two
 * together. Reading the colour prefers the table and falls back to the kept colour when no cell is
 * marked.
 */
#include "ColorGridTable.h"

#include <array>

namespace {

constexpr std::array<TColor, ColorGridCount> GridColors = {
    clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clSilver,
    clGray,  clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite,
};

}  // namespace

bool IsColorGridIndex(int Index) { return Index >= 0 && Index < ColorGridCount; }

TColor ColorGridColor(int Index) { return GridColors[static_cast<size_t>(Index)]; }

int ColorToGridIndex(TColor Color)
{
    const int32_t rgb = ColorToRGB(Color);
    for (int i = 0; i < ColorGridCount; ++i)
        if (GridColors[static_cast<size_t>(i)] == rgb)
            return i;
    return -1;
}

TColor TColorGridCell::Color() const { return IsColorGridIndex(FIndex) ? ColorGridColor(FIndex) : FColor; }

bool TColorGridCell::SetColor(TColor Value)
{
    const int index = ColorToGridIndex(Value);
    // Two colours off the grid both give -1, so only comparing the colours themselves tells them
    // apart.
    const bool changed = index != FIndex || (index < 0 && Value != FColor);
    FIndex = index;
    FColor = Value;
    return changed;
}

bool TColorGridCell::SetIndex(int Value)
{
    if (!IsColorGridIndex(Value) || Value == FIndex)
        return false;
    FIndex = Value;
    FColor = ColorGridColor(Value);
    return true;
}
