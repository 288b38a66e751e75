/*
 * Steps through the rows of an interlaced image, pass by pass.
 */
#include "GifDecl.h"

namespace {

constexpr int PassStart[4] = {0, 4, 2, 1};
constexpr int PassStep[4] = {8, 8, 4, 2};

}  // namespace

int NextInterlacedRow(int Row, int Height, int& Pass)
{
    if (Pass < 1 || Pass > 4)
        return -1;
    if (Row + PassStep[Pass - 1] < Height)
        return Row + PassStep[Pass - 1];
    // With Height 3, row 0 is followed by row 2 of pass 3, then row 1.
    while (++Pass <= 4)
        if (PassStart[Pass - 1] < Height)
            return PassStart[Pass - 1];
    return -1;
}
