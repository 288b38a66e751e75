#pragma once

#include <cstdint>
#include <string>

// Virtual-key codes, the shift-state byte and shortcut values: the vocabulary in which the editor,
// its key bindings, the application and the macro recorder speak about keys. The window backend
// maps its own key events onto these codes; nothing here knows about a toolkit.

// ---- Virtual-key codes ----------------------------------------------------------------------

inline constexpr uint16_t VK_LBUTTON = 0x01;
inline constexpr uint16_t VK_RBUTTON = 0x02;
inline constexpr uint16_t VK_CANCEL = 0x03;
inline constexpr uint16_t VK_MBUTTON = 0x04;
inline constexpr uint16_t VK_BACK = 0x08;
inline constexpr uint16_t VK_TAB = 0x09;
inline constexpr uint16_t VK_CLEAR = 0x0C;
inline constexpr uint16_t VK_RETURN = 0x0D;
inline constexpr uint16_t VK_SHIFT = 0x10;
inline constexpr uint16_t VK_CONTROL = 0x11;
inline constexpr uint16_t VK_MENU = 0x12; // the Alt key
inline constexpr uint16_t VK_PAUSE = 0x13;
inline constexpr uint16_t VK_CAPITAL = 0x14; // Caps Lock
inline constexpr uint16_t VK_ESCAPE = 0x1B;
inline constexpr uint16_t VK_SPACE = 0x20;
inline constexpr uint16_t VK_PRIOR = 0x21; // Page Up
inline constexpr uint16_t VK_NEXT = 0x22;  // Page Down
inline constexpr uint16_t VK_END = 0x23;
inline constexpr uint16_t VK_HOME = 0x24;
inline constexpr uint16_t VK_LEFT = 0x25;
inline constexpr uint16_t VK_UP = 0x26;
inline constexpr uint16_t VK_RIGHT = 0x27;
inline constexpr uint16_t VK_DOWN = 0x28;
inline constexpr uint16_t VK_SELECT = 0x29;
inline constexpr uint16_t VK_PRINT = 0x2A;
inline constexpr uint16_t VK_EXECUTE = 0x2B;
inline constexpr uint16_t VK_SNAPSHOT = 0x2C; // Print Screen
inline constexpr uint16_t VK_INSERT = 0x2D;
inline constexpr uint16_t VK_DELETE = 0x2E;
inline constexpr uint16_t VK_HELP = 0x2F;

// The digit and letter keys are their upper-case ASCII characters.
inline constexpr uint16_t VK_0 = '0';
inline constexpr uint16_t VK_1 = '1';
inline constexpr uint16_t VK_2 = '2';
inline constexpr uint16_t VK_3 = '3';
inline constexpr uint16_t VK_4 = '4';
inline constexpr uint16_t VK_5 = '5';
inline constexpr uint16_t VK_6 = '6';
inline constexpr uint16_t VK_7 = '7';
inline constexpr uint16_t VK_8 = '8';
inline constexpr uint16_t VK_9 = '9';
inline constexpr uint16_t VK_A = 'A';
inline constexpr uint16_t VK_B = 'B';
inline constexpr uint16_t VK_C = 'C';
inline constexpr uint16_t VK_D = 'D';
inline constexpr uint16_t VK_E = 'E';
inline constexpr uint16_t VK_F = 'F';
inline constexpr uint16_t VK_G = 'G';
inline constexpr uint16_t VK_H = 'H';
inline constexpr uint16_t VK_I = 'I';
inline constexpr uint16_t VK_J = 'J';
inline constexpr uint16_t VK_K = 'K';
inline constexpr uint16_t VK_L = 'L';
inline constexpr uint16_t VK_M = 'M';
inline constexpr uint16_t VK_N = 'N';
inline constexpr uint16_t VK_O = 'O';
inline constexpr uint16_t VK_P = 'P';
inline constexpr uint16_t VK_Q = 'Q';
inline constexpr uint16_t VK_R = 'R';
inline constexpr uint16_t VK_S = 'S';
inline constexpr uint16_t VK_T = 'T';
inline constexpr uint16_t VK_U = 'U';
inline constexpr uint16_t VK_V = 'V';
inline constexpr uint16_t VK_W = 'W';
inline constexpr uint16_t VK_X = 'X';
inline constexpr uint16_t VK_Y = 'Y';
inline constexpr uint16_t VK_Z = 'Z';

inline constexpr uint16_t VK_LWIN = 0x5B;
inline constexpr uint16_t VK_RWIN = 0x5C;
inline constexpr uint16_t VK_APPS = 0x5D; // the context-menu key

// Numeric keypad (with Num Lock on; with it off the keypad sends the navigation keys).
inline constexpr uint16_t VK_NUMPAD0 = 0x60;
inline constexpr uint16_t VK_NUMPAD1 = 0x61;
inline constexpr uint16_t VK_NUMPAD2 = 0x62;
inline constexpr uint16_t VK_NUMPAD3 = 0x63;
inline constexpr uint16_t VK_NUMPAD4 = 0x64;
inline constexpr uint16_t VK_NUMPAD5 = 0x65;
inline constexpr uint16_t VK_NUMPAD6 = 0x66;
inline constexpr uint16_t VK_NUMPAD7 = 0x67;
inline constexpr uint16_t VK_NUMPAD8 = 0x68;
inline constexpr uint16_t VK_NUMPAD9 = 0x69;
inline constexpr uint16_t VK_MULTIPLY = 0x6A;
inline constexpr uint16_t VK_ADD = 0x6B;
inline constexpr uint16_t VK_SEPARATOR = 0x6C;
inline constexpr uint16_t VK_SUBTRACT = 0x6D;
inline constexpr uint16_t VK_DECIMAL = 0x6E;
inline constexpr uint16_t VK_DIVIDE = 0x6F;

inline constexpr uint16_t VK_F1 = 0x70;
inline constexpr uint16_t VK_F2 = 0x71;
inline constexpr uint16_t VK_F3 = 0x72;
inline constexpr uint16_t VK_F4 = 0x73;
inline constexpr uint16_t VK_F5 = 0x74;
inline constexpr uint16_t VK_F6 = 0x75;
inline constexpr uint16_t VK_F7 = 0x76;
inline constexpr uint16_t VK_F8 = 0x77;
inline constexpr uint16_t VK_F9 = 0x78;
inline constexpr uint16_t VK_F10 = 0x79;
inline constexpr uint16_t VK_F11 = 0x7A;
inline constexpr uint16_t VK_F12 = 0x7B;
inline constexpr uint16_t VK_F13 = 0x7C;
inline constexpr uint16_t VK_F14 = 0x7D;
inline constexpr uint16_t VK_F15 = 0x7E;
inline constexpr uint16_t VK_F16 = 0x7F;
inline constexpr uint16_t VK_F17 = 0x80;
inline constexpr uint16_t VK_F18 = 0x81;
inline constexpr uint16_t VK_F19 = 0x82;
inline constexpr uint16_t VK_F20 = 0x83;
inline constexpr uint16_t VK_F21 = 0x84;
inline constexpr uint16_t VK_F22 = 0x85;
inline constexpr uint16_t VK_F23 = 0x86;
inline constexpr uint16_t VK_F24 = 0x87;

inline constexpr uint16_t VK_NUMLOCK = 0x90;
inline constexpr uint16_t VK_SCROLL = 0x91; // Scroll Lock

// The left and right variants of the modifier keys.
inline constexpr uint16_t VK_LSHIFT = 0xA0;
inline constexpr uint16_t VK_RSHIFT = 0xA1;
inline constexpr uint16_t VK_LCONTROL = 0xA2;
inline constexpr uint16_t VK_RCONTROL = 0xA3;
inline constexpr uint16_t VK_LMENU = 0xA4;
inline constexpr uint16_t VK_RMENU = 0xA5;

// Punctuation keys, named by their place; the comment gives the US layout's unshifted and
// shifted characters.
inline constexpr uint16_t VK_OEM_1 = 0xBA;      // ; :
inline constexpr uint16_t VK_OEM_PLUS = 0xBB;   // = +
inline constexpr uint16_t VK_OEM_COMMA = 0xBC;  // , <
inline constexpr uint16_t VK_OEM_MINUS = 0xBD;  // - _
inline constexpr uint16_t VK_OEM_PERIOD = 0xBE; // . >
inline constexpr uint16_t VK_OEM_2 = 0xBF;      // / ?
inline constexpr uint16_t VK_OEM_3 = 0xC0;      // ` ~
inline constexpr uint16_t VK_OEM_4 = 0xDB;      // [ {
inline constexpr uint16_t VK_OEM_5 = 0xDC;      // \ |
inline constexpr uint16_t VK_OEM_6 = 0xDD;      // ] }
inline constexpr uint16_t VK_OEM_7 = 0xDE;      // ' "
inline constexpr uint16_t VK_OEM_102 = 0xE2;    // \ | (the extra key of 102-key keyboards)

// True for Shift, Ctrl and Alt in any of their variants: keys that only change other keys.
bool IsModifierKey(uint16_t Key);

// ---- Shift state ----------------------------------------------------------------------------

// The modifier keys and mouse buttons held while a key or mouse event happened, as one byte.
using TShiftState = uint8_t;

inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;
inline constexpr TShiftState ssLeft = 8;    // left mouse button held
inline constexpr TShiftState ssRight = 16;  // right mouse button held
inline constexpr TShiftState ssMiddle = 32; // middle mouse button held
inline constexpr TShiftState ssDouble = 64; // the mouse press is the second of a double click

// ---- Shortcuts ------------------------------------------------------------------------------

// A key with its modifiers in one 16-bit value: the key code in the low byte plus scShift,
// scCtrl and scAlt. 0 is no shortcut.
using TShortCut = uint16_t;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

// Key and the Shift, Ctrl and Alt bits of Shift (other bits are ignored); 0 for a key code that
// does not fit in the low byte, which a shortcut cannot hold.
TShortCut ShortCut(uint16_t Key, TShiftState Shift);
// The reverse of ShortCut: the key code from the low byte, the modifiers as shift-state bits.
void ShortCutToKey(TShortCut ShortCut, uint16_t& Key, TShiftState& Shift);
// The text a menu shows for a shortcut: modifiers in the order "Shift+", "Ctrl+", "Alt+", then
// the key's name ("Ctrl+Z", "Alt+BkSp", "Shift+Ins", "F5"). Empty for 0 and for a key that has
// no name.
std::string ShortCutToText(TShortCut ShortCut);

// ---- Characters -----------------------------------------------------------------------------

// The character a key would type on a US keyboard, or -1 when it types none:
// - Alt held (with or without other modifiers): none;
// - Ctrl held: a letter gives its control character (A 1 .. Z 26); Space 32; Enter 13,
//   Backspace 8, Tab 9 and Escape 27 as without Ctrl; any other key none;
// - otherwise letters (upper case with Shift), digits and punctuation (their shifted symbols
//   with Shift), the numeric keypad's digits and operators, Space 32, Enter 13, Backspace 8,
//   Tab 9, Escape 27.
int KeyToChar(uint16_t Key, TShiftState Shift);
