#pragma once

#include <cstdint>

#include "platform/Exception.h"

// Types the parts of the editor control share.

enum TSelectionMode : uint8_t { smNormal = 0, smLine = 1, smColumn = 2 };

// Why a text change was recorded; stored as the undo item's Reason byte.
enum TUndoReason : uint8_t {
    urInsert = 0,
    urPaste = 1,
    urDragDropInsert = 2,
    urDeleteRange = 3,
    urDelete = 4,
    urSelectionDelete = 5,
    urDragDropDelete = 6,
    urLineBreak = 7,
    urIndent = 8,
    urUnindent = 9,
};

// The editor control's own failures.
class ECodeEditError : public Exception {
public:
    using Exception::Exception;
};
