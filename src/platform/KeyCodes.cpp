/*
 * Translates key codes three ways: to and from a shortcut value, to the text a menu shows, and to
 * the character a key types. A shortcut keeps the key in its low byte and the modifiers as flags
 * beside it, which ShortCut packs and ShortCutToKey unpacks. The names and characters come from
 * fixed tables for a US layout, so the user's actual keyboard layout plays no part.
 */
#include "KeyCodes.h"

namespace {

// The name of a key as a menu writes it after the modifiers; empty when the key has none.
std::string KeyName(uint8_t Key)
{
    // Digit and letter keys have their ASCII character as key code, so the code itself is the
    // name.
    if (Key >= '0' && Key <= '9')
        return std::string(1, static_cast<char>(Key));
    if (Key >= 'A' && Key <= 'Z')
        return std::string(1, static_cast<char>(Key));
    // The keypad's digits are named like the digit keys.
    if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9)
        return std::string(1, static_cast<char>('0' + (Key - VK_NUMPAD0)));
    // The function keys are numbered consecutively: VK_F1 + 11 gives "F12".
    if (Key >= VK_F1 && Key <= VK_F24)
        return "F" + std::to_string(Key - VK_F1 + 1);
    switch (Key) {
    case VK_BACK: return "BkSp";
    case VK_TAB: return "Tab";
    case VK_RETURN: return "Enter";
    case VK_ESCAPE: return "Esc";
    case VK_SPACE: return "Space";
    case VK_PRIOR: return "PgUp";
    case VK_NEXT: return "PgDn";
    case VK_END: return "End";
    case VK_HOME: return "Home";
    case VK_LEFT: return "Left";
    case VK_UP: return "Up";
    case VK_RIGHT: return "Right";
    case VK_DOWN: return "Down";
    case VK_INSERT: return "Ins";
    case VK_DELETE: return "Del";
    case VK_CANCEL: return "Break";
    case VK_CLEAR: return "Clear";
    // The left and right variants share one name with the general key.
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT: return "Shift";
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL: return "Ctrl";
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU: return "Alt";
    case VK_PAUSE: return "Pause";
    case VK_CAPITAL: return "Caps Lock";
    case VK_SNAPSHOT: return "Prnt Scrn";
    case VK_HELP: return "Help";
    case VK_LWIN: return "Left Win";
    case VK_RWIN: return "Right Win";
    case VK_APPS: return "Application";
    case VK_MULTIPLY: return "Num *";
    case VK_ADD: return "Num +";
    case VK_SUBTRACT: return "Num -";
    case VK_DECIMAL: return "Num .";
    case VK_DIVIDE: return "Num /";
    case VK_NUMLOCK: return "Num Lock";
    case VK_SCROLL: return "Scroll Lock";
    case VK_OEM_1: return ";";
    case VK_OEM_PLUS: return "=";
    case VK_OEM_COMMA: return ",";
    case VK_OEM_MINUS: return "-";
    case VK_OEM_PERIOD: return ".";
    case VK_OEM_2: return "/";
    case VK_OEM_3: return "`";
    case VK_OEM_4: return "[";
    case VK_OEM_5: return "\\";
    case VK_OEM_6: return "]";
    case VK_OEM_7: return "'";
    case VK_OEM_102: return "\\";
    default: return {};
    }
}

// US layout: the unshifted and the shifted character of a digit or punctuation key; 0 when the
// key is neither.
struct TCharPair {
    char Plain;
    char Shifted;
};

TCharPair PunctuationChars(uint16_t Key)
{
    // Indexed by the digit, starting at 0: key '2' takes index 2, which is "@".
    static constexpr char DigitSymbols[] = ")!@#$%^&*(";
    if (Key >= '0' && Key <= '9')
        return {static_cast<char>(Key), DigitSymbols[Key - '0']};
    switch (Key) {
    case VK_OEM_1: return {';', ':'};
    case VK_OEM_PLUS: return {'=', '+'};
    case VK_OEM_COMMA: return {',', '<'};
    case VK_OEM_MINUS: return {'-', '_'};
    case VK_OEM_PERIOD: return {'.', '>'};
    case VK_OEM_2: return {'/', '?'};
    case VK_OEM_3: return {'`', '~'};
    case VK_OEM_4: return {'[', '{'};
    case VK_OEM_5:
    case VK_OEM_102: return {'\\', '|'};
    case VK_OEM_6: return {']', '}'};
    case VK_OEM_7: return {'\'', '"'};
    default: return {0, 0};
    }
}

} // namespace

bool IsModifierKey(uint16_t Key)
{
    switch (Key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU: return true;
    default: return false;
    }
}

TShortCut ShortCut(uint16_t Key, TShiftState Shift)
{
    // A larger code would spill out of the low byte into the bits beside it, so it gives 0 instead
    // of a different shortcut.
    if (Key > 0xFF)
        return 0;
    TShortCut result = Key;
    if (Shift & ssShift)
        result |= scShift;
    if (Shift & ssCtrl)
        result |= scCtrl;
    if (Shift & ssAlt)
        result |= scAlt;
    return result;
}

void ShortCutToKey(TShortCut ShortCut, uint16_t& Key, TShiftState& Shift)
{
    // Undoes ShortCut; both outputs are overwritten, whatever they held before.
    Key = ShortCut & 0xFF;
    Shift = 0;
    if (ShortCut & scShift)
        Shift |= ssShift;
    if (ShortCut & scCtrl)
        Shift |= ssCtrl;
    if (ShortCut & scAlt)
        Shift |= ssAlt;
}

std::string ShortCutToText(TShortCut ShortCut)
{
    const std::string name = KeyName(static_cast<uint8_t>(ShortCut & 0xFF));
    // Without a key name there is no text at all, not a dangling "Ctrl+".
    if (name.empty())
        return {};
    std::string result;
    // The order is fixed as Shift, Ctrl, Alt, so S with Ctrl and Shift reads "Shift+Ctrl+S".
    if (ShortCut & scShift)
        result += "Shift+";
    if (ShortCut & scCtrl)
        result += "Ctrl+";
    if (ShortCut & scAlt)
        result += "Alt+";
    return result + name;
}

// Returns the character code, or -1 when the key types none. The order of the tests matters: Alt
// rules out everything, then the keys with a fixed code, then Ctrl, and only then the printable
// characters.
int KeyToChar(uint16_t Key, TShiftState Shift)
{
    if (Shift & ssAlt)
        return -1;
    // Tested before Ctrl, so these five give the same code with Ctrl or Shift held: Ctrl+Enter is
    // still 13.
    switch (Key) {
    case VK_RETURN: return 13;
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_ESCAPE: return 27;
    case VK_SPACE: return 32;
    default: break;
    }
    const bool letter = Key >= 'A' && Key <= 'Z';
    // Ctrl with a letter gives the control characters 1 to 26 (Ctrl+C is 3), with or without
    // Shift; with other keys that get this far, nothing.
    if (Shift & ssCtrl)
        return letter ? Key - 'A' + 1 : -1;
    // Key codes are the capital letters, so the unshifted letter is moved to lower case: 65
    // becomes 97. Caps Lock is not considered.
    if (letter)
        return (Shift & ssShift) ? Key : Key - 'A' + 'a';
    // Keypad keys ignore Shift, so they are settled before the shifted pairs are looked up.
    if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9)
        return '0' + (Key - VK_NUMPAD0);
    switch (Key) {
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: break;
    }
    const TCharPair pair = PunctuationChars(Key);
    // A zero Plain marks a key outside the table, such as an arrow or function key.
    if (pair.Plain == 0)
        return -1;
    return static_cast<unsigned char>((Shift & ssShift) ? pair.Shifted : pair.Plain);
}
