#pragma once

#include "platform/Colors.h"

// The 16 colours of the Options dialog's colour grids, numbered 0-15 row by row: black, maroon,
// green, olive, navy, purple, teal, silver, gray, red, lime, yellow, blue, fuchsia, aqua, white.
// The colour-scheme file stores selection and attribute colours as these numbers.

inline constexpr int ColorGridCount = 16;

bool IsColorGridIndex(int Index);
// The colour of cell Index; Index must be 0-15 (IsColorGridIndex).
TColor ColorGridColor(int Index);
// The cell that shows Color, or -1 when it is none of the 16. A system colour is looked up by its
// current RGB value, so the desktop's window colour may well be cell 15.
int ColorToGridIndex(TColor Color);

// One choice of a grid, its foreground or its background cell. A colour that no cell shows leaves
// the grid without a marked cell; the choice then still answers that colour, so that whoever reads
// it back gets what was put in rather than a colour the user never saw.
class TColorGridCell {
public:
    TColorGridCell() = default;
    explicit TColorGridCell(int Index) { SetIndex(Index); }

    // The marked cell, -1 when none is marked.
    int Index() const { return FIndex; }
    // The marked cell's colour, or the colour last given when none is marked.
    TColor Color() const;
    // Marks the cell that shows Color (none when no cell shows it). True when anything changed.
    bool SetColor(TColor Value);
    // Marks cell Index. An index outside 0-15 names no cell and changes nothing. True when the
    // marked cell changed.
    bool SetIndex(int Value);

private:
    int FIndex = -1;
    TColor FColor = clBlack;
};
