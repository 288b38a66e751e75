#pragma once

#include "CustomCodeEdit.h"

// The editor control with the selection as character offsets into the whole text, every line
// break counting as two characters. Offsets read are 1-based, offsets written 0-based, so writing
// SelStart - 1 addresses the position SelStart reported.
class TCustomCodeMemo : public TCustomCodeEdit {
public:
    using TCustomCodeEdit::TCustomCodeEdit;

    int SelStart() const { return PositionToOffset(BlockBegin()); }
    // Moves the caret to the offset and collapses the selection there.
    void SetSelStart(int Value);
    int SelEnd() const { return PositionToOffset(BlockEnd()); }
    // Extends the selection from its anchor; the caret does not move.
    void SetSelEnd(int Value);

    int PositionToOffset(const TPoint& Position) const;
    TPoint OffsetToPosition(int Offset) const;
};

class TCodeMemo : public TCustomCodeMemo {
public:
    using TCustomCodeMemo::TCustomCodeMemo;
};
