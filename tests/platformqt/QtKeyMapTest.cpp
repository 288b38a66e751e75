#include <gtest/gtest.h>

#include <QKeyEvent>

#include "platform/qt/QtKeyMap.h"

namespace {

TQtKey Press(int QtKey, Qt::KeyboardModifiers Modifiers, const QString& Text = {})
{
    const QKeyEvent e(QEvent::KeyPress, QtKey, Modifiers, Text);
    return QtKeyEventToKey(e);
}

}  // namespace

// What a key press becomes: its virtual-key code, shift state and typed character.
TEST(QtKeyMap, KeyPressesBecomeCodesAndCharacters)
{
    const auto none = Qt::NoModifier;
    const auto shift = Qt::ShiftModifier;
    const auto ctrl = Qt::ControlModifier;
    const auto alt = Qt::AltModifier;
    const auto keypad = Qt::KeypadModifier;
    struct Case {
        int QtKey;
        Qt::KeyboardModifiers Modifiers;
        uint16_t Key;
        TShiftState Shift;
        int Char;
    };
    for (const Case& c : std::initializer_list<Case>{
             {Qt::Key_A, none, 'A', 0, 'a'},
             {Qt::Key_A, shift, 'A', ssShift, 'A'},
             {Qt::Key_A, ctrl, 'A', ssCtrl, 1},
             {Qt::Key_Z, ctrl | shift, 'Z', ssCtrl | ssShift, 26},
             {Qt::Key_A, alt, 'A', ssAlt, -1},
             {Qt::Key_Return, none, VK_RETURN, 0, 13},
             {Qt::Key_Enter, keypad, VK_RETURN, 0, 13},
             {Qt::Key_Return, ctrl, VK_RETURN, ssCtrl, 13},
             {Qt::Key_Backspace, none, VK_BACK, 0, 8},
             {Qt::Key_Backspace, alt, VK_BACK, ssAlt, -1},
             {Qt::Key_Tab, none, VK_TAB, 0, 9},
             {Qt::Key_Backtab, shift, VK_TAB, ssShift, 9},
             {Qt::Key_Escape, none, VK_ESCAPE, 0, 27},
             {Qt::Key_Space, none, VK_SPACE, 0, ' '},
             // Qt names a shifted digit or punctuation key by its symbol; the code is the key's.
             {Qt::Key_1, none, '1', 0, '1'},
             {Qt::Key_Exclam, shift, '1', ssShift, '!'},
             {Qt::Key_Asterisk, shift, '8', ssShift, '*'},
             {Qt::Key_QuoteDbl, shift, VK_OEM_7, ssShift, '"'},
             {Qt::Key_Apostrophe, none, VK_OEM_7, 0, '\''},
             {Qt::Key_Less, shift, VK_OEM_COMMA, ssShift, '<'},
             {Qt::Key_BraceRight, shift, VK_OEM_6, ssShift, '}'},
             // The keypad has codes of its own; with Num Lock off it sends the navigation keys.
             {Qt::Key_5, keypad, VK_NUMPAD5, 0, '5'},
             {Qt::Key_Asterisk, keypad, VK_MULTIPLY, 0, '*'},
             {Qt::Key_Minus, keypad, VK_SUBTRACT, 0, '-'},
             {Qt::Key_Home, keypad, VK_HOME, 0, -1},
             {Qt::Key_Left, shift, VK_LEFT, ssShift, -1},
             {Qt::Key_PageDown, none, VK_NEXT, 0, -1},
             {Qt::Key_Delete, none, VK_DELETE, 0, -1},
             {Qt::Key_F5, ctrl, VK_F5, ssCtrl, -1},
             // Ctrl+Pause is the Break key (it cancels a macro); Pause alone stays Pause.
             {Qt::Key_Pause, none, VK_PAUSE, 0, -1},
             {Qt::Key_Pause, ctrl, VK_CANCEL, ssCtrl, -1},
             {Qt::Key_Pause, ctrl | shift, VK_CANCEL, ssCtrl | ssShift, -1},
             // Qt reports a modifier key with the state after the press: Shift is held.
             {Qt::Key_Shift, none, VK_SHIFT, ssShift, -1},
         }) {
        const TQtKey k = Press(c.QtKey, c.Modifiers);
        EXPECT_EQ(k.Key, c.Key) << std::hex << c.QtKey;
        EXPECT_EQ(k.Shift, c.Shift) << std::hex << c.QtKey;
        EXPECT_EQ(k.Char, c.Char) << std::hex << c.QtKey;
    }
}

// A key a US keyboard lacks has no code but still types its character when the code page has it.
TEST(QtKeyMap, KeysOutsideTheTableTypeTheirCharacter)
{
    EXPECT_EQ(Press(Qt::Key_Adiaeresis, Qt::NoModifier, QStringLiteral("\u00E4")).Char, 0xE4);
    EXPECT_EQ(Press(Qt::Key_Adiaeresis, Qt::NoModifier, QStringLiteral("\u00E4")).Key, 0);
    EXPECT_EQ(Press(Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u20AC")).Char, 0x80);
    EXPECT_EQ(Press(Qt::Key_Adiaeresis, Qt::ControlModifier, QStringLiteral("\u00E4")).Char, -1);
    EXPECT_EQ(Press(Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u4E00")).Char, -1);
    EXPECT_EQ(Press(Qt::Key_unknown, Qt::NoModifier).Char, -1);
}

// The cancel key as X servers send it: Break is a key symbol Qt has no key for, so it comes as
// key 0 with the symbol as the native key, with Ctrl (Ctrl+Pause) or without (a Break key).
TEST(QtKeyMap, BreakAsTheXServerSendsItIsTheCancelKey)
{
    struct Case {
        int QtKey;
        Qt::KeyboardModifiers Modifiers;
        quint32 KeySym;
        uint16_t Want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0, Qt::ControlModifier, 0xFF6B, VK_CANCEL},
             {0, Qt::NoModifier, 0xFF6B, VK_CANCEL},
             {Qt::Key_unknown, Qt::ControlModifier | Qt::ShiftModifier, 0xFF6B, VK_CANCEL},
             {Qt::Key_Cancel, Qt::NoModifier, 0xFF69, VK_CANCEL},
             // Pause alone is Pause; another symbol Qt lacks is no key.
             {Qt::Key_Pause, Qt::NoModifier, 0xFF13, VK_PAUSE},
             {0, Qt::ControlModifier, 0xFF6A, 0},
         }) {
        const QKeyEvent e(QEvent::KeyPress, c.QtKey, c.Modifiers, 127, c.KeySym, 0);
        EXPECT_EQ(QtKeyEventToVirtualKey(e), c.Want) << std::hex << c.KeySym;
        EXPECT_EQ(QtKeyEventToKey(e).Key, c.Want) << std::hex << c.KeySym;
    }
}

// The reverse lookup (playback posts Qt keys) lands on the same code for every key of the table.
TEST(QtKeyMap, EveryCodeRoundTrips)
{
    int mapped = 0;
    for (int vk = 1; vk < 256; ++vk) {
        bool keypad = false;
        const int qtKey = VirtualKeyToQtKey(static_cast<uint16_t>(vk), &keypad);
        if (qtKey == Qt::Key_unknown)
            continue;
        ++mapped;
        EXPECT_EQ(QtKeyToVirtualKey(qtKey, keypad ? Qt::KeypadModifier : Qt::NoModifier), vk) << vk;
    }
    EXPECT_GT(mapped, 110);
    EXPECT_EQ(VirtualKeyToQtKey(VK_OEM_2), Qt::Key_Slash);
}

TEST(QtKeyMap, ShiftStateHoldsModifiersAndButtons)
{
    EXPECT_EQ(QtShiftState(Qt::ShiftModifier | Qt::ControlModifier, Qt::LeftButton | Qt::MiddleButton),
              ssShift | ssCtrl | ssLeft | ssMiddle);
    EXPECT_EQ(QtShiftState(Qt::AltModifier | Qt::KeypadModifier, Qt::RightButton), ssAlt | ssRight);
    EXPECT_EQ(ShiftStateToQtModifiers(ssShift | ssAlt | ssLeft), Qt::ShiftModifier | Qt::AltModifier);
}
