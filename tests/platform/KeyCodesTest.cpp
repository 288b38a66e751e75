/*
 * Checks how a key and its modifiers are packed into one TShortCut, unpacked and shown as text,
 * and which character a key press types. The first test fixes the packed values as numbers; the
 * next two then build their input with ShortCut and pass it to ShortCutToKey and ShortCutToText.
 * KeyToChar takes the key and shift state directly, with no packed value between.
 */
#include <gtest/gtest.h>

#include "platform/KeyCodes.h"

TEST(KeyCodes, ShortCutPacksKeyAndModifiers)
{
    struct Case {
        uint16_t key;
        TShiftState shift;
        TShortCut want;
    };
    // The key fills the low byte and the modifiers are high bits: Shift 0x2000, Ctrl 0x4000, Alt
    // 0x8000. Alt with VK_BACK (8) is 32768 + 8 = 32776, and Shift+Ctrl+Z is 0x6000 + 0x5A =
    // 24666.
    for (const Case& c : std::initializer_list<Case>{
             {VK_BACK, ssAlt, 32776},
             {'Z', ssShift | ssCtrl, 24666},
             {VK_F5, 0, 0x74},
             {'A', ssShift | ssCtrl | ssAlt, 0xE041},
             {'A', ssCtrl | ssLeft | ssDouble, 0x4041}, // mouse bits are no part of a shortcut
             {0x141, ssCtrl, 0},                        // a key beyond the low byte has no shortcut
         }) {
        EXPECT_EQ(ShortCut(c.key, c.shift), c.want) << c.key << " " << int(c.shift);
    }
}

TEST(KeyCodes, ShortCutToKeyIsTheReverse)
{
    // 0 to 7 covers every combination of the three modifier bits, and key 0 shows that modifiers
    // survive without a key. The casts give the braced list a single element type, which the
    // range-for needs to deduce it.
    for (TShiftState shift = 0; shift < 8; ++shift)
        for (uint16_t key : {uint16_t(0), VK_BACK, VK_F24, uint16_t('Q'), VK_OEM_102}) {
            // Both start at values that no pass expects, so an output left unwritten by
            // ShortCutToKey would fail the test.
            uint16_t k = 0xFFFF;
            TShiftState s = 0xFF;
            ShortCutToKey(ShortCut(key, shift), k, s);
            EXPECT_EQ(k, key);
            EXPECT_EQ(s, shift);
        }
}

TEST(KeyCodes, ShortCutToText)
{
    struct Case {
        TShortCut sc;
        const char* want;
    };
    // Modifiers come out in the fixed order Shift, Ctrl, Alt. A numeric pad digit reads as the
    // bare digit, while the pad's plus key gets a "Num " prefix.
    for (const Case& c : std::initializer_list<Case>{
             {ShortCut('Z', ssCtrl), "Ctrl+Z"},
             {ShortCut('Z', ssShift | ssCtrl), "Shift+Ctrl+Z"},
             {ShortCut('A', ssShift | ssCtrl | ssAlt), "Shift+Ctrl+Alt+A"},
             {ShortCut(VK_BACK, ssAlt), "Alt+BkSp"},
             {ShortCut(VK_BACK, ssShift | ssAlt), "Shift+Alt+BkSp"},
             {ShortCut(VK_INSERT, ssShift), "Shift+Ins"},
             {ShortCut(VK_DELETE, 0), "Del"},
             {ShortCut(VK_NEXT, ssCtrl), "Ctrl+PgDn"},
             {ShortCut(VK_PRIOR, 0), "PgUp"},
             {ShortCut(VK_HOME, ssCtrl), "Ctrl+Home"},
             {ShortCut(VK_END, 0), "End"},
             {ShortCut(VK_LEFT, 0), "Left"},
             {ShortCut(VK_UP, 0), "Up"},
             {ShortCut(VK_RIGHT, ssShift), "Shift+Right"},
             {ShortCut(VK_DOWN, 0), "Down"},
             {ShortCut(VK_F5, 0), "F5"},
             {ShortCut(VK_F1, ssCtrl), "Ctrl+F1"},
             {ShortCut(VK_F24, 0), "F24"},
             {ShortCut(VK_ESCAPE, 0), "Esc"},
             {ShortCut(VK_RETURN, ssAlt), "Alt+Enter"},
             {ShortCut(VK_TAB, ssShift), "Shift+Tab"},
             {ShortCut(VK_SPACE, ssCtrl), "Ctrl+Space"},
             {ShortCut('0', ssCtrl), "Ctrl+0"},
             {ShortCut(VK_NUMPAD7, 0), "7"},
             {ShortCut(VK_OEM_4, ssCtrl), "Ctrl+["},
             {ShortCut(VK_ADD, 0), "Num +"},
             {0, ""},
             {ShortCut(0xFF, ssCtrl), ""}, // a key without a name gives no text, modifiers included
         }) {
        EXPECT_EQ(ShortCutToText(c.sc), c.want) << c.sc;
    }
}

TEST(KeyCodes, KeyToChar)
{
    // The wanted value is an int because -1, outside the character codes, means that nothing is
    // typed.
    struct Case {
        uint16_t key;
        TShiftState shift;
        int want;
    };
    // Letter keys carry the upper-case code, so 'A' without Shift gives 'a'. Ctrl turns a letter
    // into its place in the alphabet: 'M' is 77 - 64 = 13, the same code as VK_RETURN. Alt wins
    // over Ctrl: with both held, 'A' gives -1 and not 1.
    for (const Case& c : std::initializer_list<Case>{
             {'A', 0, 'a'},
             {'A', ssShift, 'A'},
             {'Z', 0, 'z'},
             {'1', 0, '1'},
             {'1', ssShift, '!'},
             {'2', ssShift, '@'},
             {'0', ssShift, ')'},
             {'9', ssShift, '('},
             {VK_OEM_1, 0, ';'},
             {VK_OEM_1, ssShift, ':'},
             {VK_OEM_PLUS, ssShift, '+'},
             {VK_OEM_COMMA, ssShift, '<'},
             {VK_OEM_PERIOD, ssShift, '>'},
             {VK_OEM_2, ssShift, '?'},
             {VK_OEM_3, ssShift, '~'},
             {VK_OEM_4, 0, '['},
             {VK_OEM_5, 0, '\\'},
             {VK_OEM_5, ssShift, '|'},
             {VK_OEM_6, ssShift, '}'},
             {VK_OEM_7, 0, '\''},
             {VK_OEM_7, ssShift, '"'},
             {VK_OEM_MINUS, ssShift, '_'},
             {VK_NUMPAD0, 0, '0'},
             {VK_MULTIPLY, 0, '*'},
             {VK_DECIMAL, 0, '.'},
             {VK_SPACE, 0, 32},
             {VK_SPACE, ssShift, 32},
             {VK_RETURN, 0, 13},
             {VK_BACK, 0, 8},
             {VK_TAB, ssShift, 9},
             {VK_ESCAPE, 0, 27},
             // Ctrl: control characters for letters, whatever Shift says.
             {'A', ssCtrl, 1},
             {'Z', ssCtrl | ssShift, 26},
             {'M', ssCtrl, 13},
             {VK_RETURN, ssCtrl, 13},
             {'1', ssCtrl, -1},
             {VK_OEM_4, ssCtrl, -1},
             // Alt types nothing.
             {'A', ssAlt, -1},
             {'A', ssAlt | ssCtrl, -1},
             {VK_BACK, ssAlt, -1},
             {VK_SPACE, ssAlt, -1},
             // Keys that type nothing.
             {VK_LEFT, 0, -1},
             {VK_DELETE, 0, -1},
             {VK_F1, 0, -1},
             {VK_SHIFT, ssShift, -1},
             {VK_INSERT, ssShift, -1},
         }) {
        EXPECT_EQ(KeyToChar(c.key, c.shift), c.want) << c.key << " " << int(c.shift);
    }
}
