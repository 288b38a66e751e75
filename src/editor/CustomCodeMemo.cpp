/*
 * Converts between caret positions and character offsets by walking the lines, and sets the
 * selection through those conversions.
 */
#include "CustomCodeMemo.h"

#include <algorithm>

int TCustomCodeMemo::PositionToOffset(const TPoint& Position) const
{
    const int last = std::min(Lines().Count(), Position.Y) - 1;
    int offset = 0;
    for (int i = 0; i < last; ++i)
        offset += static_cast<int>(Lines()[i].size()) + 2;
    return offset + Position.X;
}

TPoint TCustomCodeMemo::OffsetToPosition(int Offset) const
{
    int count = 0;
    for (int i = 0; i < Lines().Count(); ++i) {
        const int length = static_cast<int>(Lines()[i].size());
        if (count + length + 2 > Offset)
            return {Offset - count + 1, i + 1};
        count += length + 2;
    }
    return {1, Lines().Count() + 1};
}

void TCustomCodeMemo::SetSelStart(int Value)
{
    SetCaretXY(OffsetToPosition(Value));
    SetBlockBegin(CaretXY());
}

void TCustomCodeMemo::SetSelEnd(int Value) { SetBlockEnd(OffsetToPosition(Value)); }
