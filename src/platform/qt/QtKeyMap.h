#pragma once

#include <Qt>
#include <cstdint>

#include "platform/KeyCodes.h"

class QKeyEvent;

// The one table between Qt's keys and the virtual-key codes the editor, its key bindings and the
// macro recorder speak in. The character a key types comes from KeyToChar (US layout), so every
// window of the program types the same character for the same key.

// A key event in the editor's terms.
struct TQtKey {
    uint16_t Key = 0;      // the virtual-key code; 0 for a key the table does not know
    TShiftState Shift = 0; // ssShift, ssAlt, ssCtrl
    int Char = -1;         // the character the key types, or -1 when it types none
};

// The virtual-key code of a Qt key; Modifiers matter only through Qt::KeypadModifier (the numeric
// keypad's digits and operators have codes of their own) and Ctrl on Pause (Ctrl+Pause is Break,
// VK_CANCEL). 0 when the table has no such key.
uint16_t QtKeyToVirtualKey(int QtKey, Qt::KeyboardModifiers Modifiers);
// The reverse: the Qt key (and whether it is on the keypad) that sends a virtual-key code;
// Qt::Key_unknown when none does.
int VirtualKeyToQtKey(uint16_t Key, bool* Keypad = nullptr);

// Shift, Alt and Ctrl from Qt's modifiers, and the held mouse buttons as ssLeft, ssRight and
// ssMiddle.
TShiftState QtShiftState(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons = Qt::NoButton);
// The reverse for Shift, Alt and Ctrl.
Qt::KeyboardModifiers ShiftStateToQtModifiers(TShiftState Shift);

// The virtual-key code of a key event, also for keys Qt itself does not name (Break as X sends it).
uint16_t QtKeyEventToVirtualKey(const QKeyEvent& Event);
// A whole key press: its code, shift state and character.
TQtKey QtKeyEventToKey(const QKeyEvent& Event);
