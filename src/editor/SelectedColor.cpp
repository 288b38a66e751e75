/*
 * Stores a selection colour when it differs, then notifies, so handlers read the new value.
 */
#include "SelectedColor.h"

void TSelectedColor::SetBackground(TColor Value)
{
    if (FBackground == Value)
        return;
    FBackground = Value;
    OnChange(this);
}

void TSelectedColor::SetForeground(TColor Value)
{
    if (FForeground == Value)
        return;
    FForeground = Value;
    OnChange(this);
}
