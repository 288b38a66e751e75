#pragma once

#include "CustomCodeEdit.h"

// The editor control as documents and dialogs use it.
class TCodeEdit : public TCustomCodeEdit {
public:
    using TCustomCodeEdit::TCustomCodeEdit;
};
