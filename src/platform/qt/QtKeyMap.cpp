#include "QtKeyMap.h"

#include <QKeyEvent>
#include <iterator>

#include "platform/CodePage.h"

namespace {

struct TKeyEntry {
    int QtKey;
    bool Keypad; // the entry applies to keys of the numeric keypad only
    uint16_t Key;
};

// Keys a US keyboard sends, in the order the reverse lookup prefers: for a code with several
// entries the first one is the key as pressed without Shift. Qt reports a shifted digit or
// punctuation key by the symbol it types (Shift+1 is Key_Exclam), so the shifted symbols come
// after the plain ones and map to the same code.
constexpr TKeyEntry KeyTable[] = {
    // The numeric keypad with Num Lock on; with it off the keypad sends the navigation keys below.
    {Qt::Key_0, true, VK_NUMPAD0},
    {Qt::Key_1, true, VK_NUMPAD1},
    {Qt::Key_2, true, VK_NUMPAD2},
    {Qt::Key_3, true, VK_NUMPAD3},
    {Qt::Key_4, true, VK_NUMPAD4},
    {Qt::Key_5, true, VK_NUMPAD5},
    {Qt::Key_6, true, VK_NUMPAD6},
    {Qt::Key_7, true, VK_NUMPAD7},
    {Qt::Key_8, true, VK_NUMPAD8},
    {Qt::Key_9, true, VK_NUMPAD9},
    {Qt::Key_Asterisk, true, VK_MULTIPLY},
    {Qt::Key_Plus, true, VK_ADD},
    {Qt::Key_Minus, true, VK_SUBTRACT},
    {Qt::Key_Period, true, VK_DECIMAL},
    {Qt::Key_Comma, true, VK_DECIMAL},
    {Qt::Key_Slash, true, VK_DIVIDE},

    {Qt::Key_Backspace, false, VK_BACK},
    {Qt::Key_Tab, false, VK_TAB},
    {Qt::Key_Backtab, false, VK_TAB},
    {Qt::Key_Clear, false, VK_CLEAR},
    {Qt::Key_Return, false, VK_RETURN},
    {Qt::Key_Enter, false, VK_RETURN},
    {Qt::Key_Shift, false, VK_SHIFT},
    {Qt::Key_Control, false, VK_CONTROL},
    {Qt::Key_Alt, false, VK_MENU},
    {Qt::Key_Pause, false, VK_PAUSE},
    {Qt::Key_CapsLock, false, VK_CAPITAL},
    {Qt::Key_Escape, false, VK_ESCAPE},
    {Qt::Key_Space, false, VK_SPACE},
    {Qt::Key_PageUp, false, VK_PRIOR},
    {Qt::Key_PageDown, false, VK_NEXT},
    {Qt::Key_End, false, VK_END},
    {Qt::Key_Home, false, VK_HOME},
    {Qt::Key_Left, false, VK_LEFT},
    {Qt::Key_Up, false, VK_UP},
    {Qt::Key_Right, false, VK_RIGHT},
    {Qt::Key_Down, false, VK_DOWN},
    {Qt::Key_Select, false, VK_SELECT},
    {Qt::Key_Printer, false, VK_PRINT},
    {Qt::Key_Execute, false, VK_EXECUTE},
    {Qt::Key_Print, false, VK_SNAPSHOT},
    {Qt::Key_Insert, false, VK_INSERT},
    {Qt::Key_Delete, false, VK_DELETE},
    {Qt::Key_Help, false, VK_HELP},
    {Qt::Key_Cancel, false, VK_CANCEL},

    {Qt::Key_0, false, VK_0},
    {Qt::Key_1, false, VK_1},
    {Qt::Key_2, false, VK_2},
    {Qt::Key_3, false, VK_3},
    {Qt::Key_4, false, VK_4},
    {Qt::Key_5, false, VK_5},
    {Qt::Key_6, false, VK_6},
    {Qt::Key_7, false, VK_7},
    {Qt::Key_8, false, VK_8},
    {Qt::Key_9, false, VK_9},
    {Qt::Key_ParenRight, false, VK_0},
    {Qt::Key_Exclam, false, VK_1},
    {Qt::Key_At, false, VK_2},
    {Qt::Key_NumberSign, false, VK_3},
    {Qt::Key_Dollar, false, VK_4},
    {Qt::Key_Percent, false, VK_5},
    {Qt::Key_AsciiCircum, false, VK_6},
    {Qt::Key_Ampersand, false, VK_7},
    {Qt::Key_Asterisk, false, VK_8},
    {Qt::Key_ParenLeft, false, VK_9},

    {Qt::Key_Meta, false, VK_LWIN},
    {Qt::Key_Super_L, false, VK_LWIN},
    {Qt::Key_Super_R, false, VK_RWIN},
    {Qt::Key_Menu, false, VK_APPS},

    {Qt::Key_F1, false, VK_F1},
    {Qt::Key_F2, false, VK_F2},
    {Qt::Key_F3, false, VK_F3},
    {Qt::Key_F4, false, VK_F4},
    {Qt::Key_F5, false, VK_F5},
    {Qt::Key_F6, false, VK_F6},
    {Qt::Key_F7, false, VK_F7},
    {Qt::Key_F8, false, VK_F8},
    {Qt::Key_F9, false, VK_F9},
    {Qt::Key_F10, false, VK_F10},
    {Qt::Key_F11, false, VK_F11},
    {Qt::Key_F12, false, VK_F12},
    {Qt::Key_F13, false, VK_F13},
    {Qt::Key_F14, false, VK_F14},
    {Qt::Key_F15, false, VK_F15},
    {Qt::Key_F16, false, VK_F16},
    {Qt::Key_F17, false, VK_F17},
    {Qt::Key_F18, false, VK_F18},
    {Qt::Key_F19, false, VK_F19},
    {Qt::Key_F20, false, VK_F20},
    {Qt::Key_F21, false, VK_F21},
    {Qt::Key_F22, false, VK_F22},
    {Qt::Key_F23, false, VK_F23},
    {Qt::Key_F24, false, VK_F24},
    {Qt::Key_NumLock, false, VK_NUMLOCK},
    {Qt::Key_ScrollLock, false, VK_SCROLL},

    {Qt::Key_Semicolon, false, VK_OEM_1},
    {Qt::Key_Equal, false, VK_OEM_PLUS},
    {Qt::Key_Comma, false, VK_OEM_COMMA},
    {Qt::Key_Minus, false, VK_OEM_MINUS},
    {Qt::Key_Period, false, VK_OEM_PERIOD},
    {Qt::Key_Slash, false, VK_OEM_2},
    {Qt::Key_QuoteLeft, false, VK_OEM_3},
    {Qt::Key_BracketLeft, false, VK_OEM_4},
    {Qt::Key_Backslash, false, VK_OEM_5},
    {Qt::Key_BracketRight, false, VK_OEM_6},
    {Qt::Key_Apostrophe, false, VK_OEM_7},
    {Qt::Key_Colon, false, VK_OEM_1},
    {Qt::Key_Plus, false, VK_OEM_PLUS},
    {Qt::Key_Less, false, VK_OEM_COMMA},
    {Qt::Key_Underscore, false, VK_OEM_MINUS},
    {Qt::Key_Greater, false, VK_OEM_PERIOD},
    {Qt::Key_Question, false, VK_OEM_2},
    {Qt::Key_AsciiTilde, false, VK_OEM_3},
    {Qt::Key_BraceLeft, false, VK_OEM_4},
    {Qt::Key_Bar, false, VK_OEM_5},
    {Qt::Key_BraceRight, false, VK_OEM_6},
    {Qt::Key_QuoteDbl, false, VK_OEM_7},
};

}  // namespace

uint16_t QtKeyToVirtualKey(int QtKey, Qt::KeyboardModifiers Modifiers)
{
    // Letters are their own codes whatever the case Qt reports them in.
    if (QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z)
        return static_cast<uint16_t>(QtKey - Qt::Key_A + 'A');
    // Ctrl+Pause is the Break key, the one that cancels a macro.
    if (QtKey == Qt::Key_Pause && Modifiers.testFlag(Qt::ControlModifier))
        return VK_CANCEL;
    const bool keypad = Modifiers.testFlag(Qt::KeypadModifier);
    for (const TKeyEntry& e : KeyTable)
        if (e.QtKey == QtKey && (!e.Keypad || keypad))
            return e.Key;
    return 0;
}

int VirtualKeyToQtKey(uint16_t Key, bool* Keypad)
{
    if (Keypad)
        *Keypad = false;
    if (Key >= 'A' && Key <= 'Z')
        return Qt::Key_A + (Key - 'A');
    for (const TKeyEntry& e : KeyTable)
        if (e.Key == Key) {
            if (Keypad)
                *Keypad = e.Keypad;
            return e.QtKey;
        }
    return Qt::Key_unknown;
}

TShiftState QtShiftState(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons)
{
    TShiftState s = 0;
    if (Modifiers.testFlag(Qt::ShiftModifier))
        s |= ssShift;
    if (Modifiers.testFlag(Qt::AltModifier))
        s |= ssAlt;
    if (Modifiers.testFlag(Qt::ControlModifier))
        s |= ssCtrl;
    if (Buttons.testFlag(Qt::LeftButton))
        s |= ssLeft;
    if (Buttons.testFlag(Qt::RightButton))
        s |= ssRight;
    if (Buttons.testFlag(Qt::MiddleButton))
        s |= ssMiddle;
    return s;
}

Qt::KeyboardModifiers ShiftStateToQtModifiers(TShiftState Shift)
{
    Qt::KeyboardModifiers m;
    if (Shift & ssShift)
        m |= Qt::ShiftModifier;
    if (Shift & ssAlt)
        m |= Qt::AltModifier;
    if (Shift & ssCtrl)
        m |= Qt::ControlModifier;
    return m;
}

uint16_t QtKeyEventToVirtualKey(const QKeyEvent& Event)
{
    // X servers send Break (Ctrl+Pause on a PC keyboard, or a Break key of its own) as a key
    // symbol Qt has no key for: it arrives as key 0, with the symbol as the native key.
    constexpr quint32 XKeySymBreak = 0xFF6B;
    if ((Event.key() == 0 || Event.key() == Qt::Key_unknown) && Event.nativeVirtualKey() == XKeySymBreak)
        return VK_CANCEL;
    return QtKeyToVirtualKey(Event.key(), Event.modifiers());
}

TQtKey QtKeyEventToKey(const QKeyEvent& Event)
{
    TQtKey k;
    k.Shift = QtShiftState(Event.modifiers());
    k.Key = QtKeyEventToVirtualKey(Event);
    if (k.Key != 0) {
        k.Char = KeyToChar(k.Key, k.Shift);
    } else if (!(k.Shift & (ssCtrl | ssAlt))) {
        // A key a US keyboard does not have (a letter of another layout) still types the
        // character it shows, when the code page has it.
        const QString text = Event.text();
        if (text.size() == 1) {
            const int b = UnicodeToByte(text.at(0).unicode());
            if (b >= 32)
                k.Char = b;
        }
    }
    return k;
}
