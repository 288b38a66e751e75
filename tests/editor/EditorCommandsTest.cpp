/*
 * Checks the table that pairs editor command identifiers with numbers, and the two lookups that
 * search it in opposite directions. The first two tests feed each lookup fixed pairs and failing
 * input; the last two walk the table itself, so a new entry is checked without a new case here.
 * Both lookups must leave the output argument alone when nothing matches.
 */
#include <gtest/gtest.h>

#include <set>

#include "editor/EditorCommands.h"

TEST(EditorCommands, IdentToEditorCommand)
{
    struct Case {
        const char* ident;
        bool found;
        TCodeEditorCommand want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"ecNone", true, 0},
             {"ecGotoXY", true, 17},
             {"ecSelGotoXY", true, 117},
             {"ecSelectAll", true, 199},
             {"ecCopy", true, 201},
             {"ecMatchBracket", true, 250},
             {"ecGotoMarker0", true, 301},
             {"ecGotoMarker9", true, 310},
             {"ecSetMarker0", true, 351},
             {"ecSetMarker9", true, 360},
             {"ecDeleteLastChar", true, 501},
             {"ecChar", true, 511},
             {"ecImeStr", true, 550},
             {"ecShiftTab", true, 613},
             {"ecAutoCompletion", true, 650},
             {"ecUserFirst", true, 1001},
             {"ECLINEBREAK", true, 509}, // case is ignored
             {"eclinebreak", true, 509},
             {"ecLineBreak ", false, 0},
             {"ecGotoMarker10", false, 0},
             {"", false, 0},
         }) {
        // A marker that no case expects as a number, so a lookup that writes its output on failure
        // is caught.
        TCodeEditorCommand got = 0xBEEF;
        EXPECT_EQ(IdentToEditorCommand(c.ident, got), c.found) << c.ident;
        if (c.found)
            EXPECT_EQ(got, c.want) << c.ident;
        else
            EXPECT_EQ(got, 0xBEEF) << c.ident << ": untouched when not found";
    }
}

TEST(EditorCommands, EditorCommandToIdent)
{
    struct Case {
        // An int, so that -1 and 65537 reach the lookup whole; cut to 16 bits, 65537 would become
        // 1.
        int number;
        bool found;
        const char* want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0, true, "ecNone"},
             {201, true, "ecCopy"},
             {223, true, "ecToggleMode"},
             {305, true, "ecGotoMarker4"},
             {1001, true, "ecUserFirst"},
             {18, false, ""},
             {1002, false, ""},
             {-1, false, ""},
             {65536 + 1, false, ""}, // not taken modulo 16 bits
         }) {
        std::string got = "untouched";
        EXPECT_EQ(EditorCommandToIdent(c.number, got), c.found) << c.number;
        EXPECT_EQ(got, c.found ? c.want : "untouched") << c.number;
    }
}

TEST(EditorCommands, TableIsConsistent)
{
    // Registration order: the table starts and ends as given, every identifier and every number
    // is unique, and each entry round-trips through both lookups.
    EXPECT_STREQ(EditorCommandStrs.front().Name, "ecNone");
    // The table is not sorted by number: ecUserFirst (1001) at 69 stands before ecGotoMarker0
    // (301) at 70.
    EXPECT_STREQ(EditorCommandStrs[51].Name, "ecCopy");
    EXPECT_STREQ(EditorCommandStrs[69].Name, "ecUserFirst");
    EXPECT_STREQ(EditorCommandStrs[70].Name, "ecGotoMarker0");
    EXPECT_STREQ(EditorCommandStrs.back().Name, "ecSetMarker9");
    std::set<std::string> names;
    std::set<int> numbers;
    for (const TEditorCommandIdent& e : EditorCommandStrs) {
        // second is false for a value already in the set. Names differing only in case get past
        // this, but the lookup ignores case, so the round trip below then fails for one of them.
        EXPECT_TRUE(names.insert(e.Name).second) << e.Name;
        EXPECT_TRUE(numbers.insert(e.Value).second) << e.Name;
        TCodeEditorCommand n = 0;
        std::string ident;
        EXPECT_TRUE(IdentToEditorCommand(e.Name, n));
        EXPECT_EQ(n, e.Value);
        EXPECT_TRUE(EditorCommandToIdent(e.Value, ident));
        EXPECT_EQ(ident, e.Name);
    }
}

TEST(EditorCommands, SelectingTwinIsHundredHigher)
{
    for (const TEditorCommandIdent& e : EditorCommandStrs) {
        // Filters by number, so ecSelectAll (199) is passed over and ecGotoXY (17) is the highest
        // one checked.
        if (e.Value < ecLeft || e.Value > ecGotoXY)
            continue;
        std::string twin;
        ASSERT_TRUE(EditorCommandToIdent(e.Value + 100, twin)) << e.Name;
        // substr(2) drops the "ec", so ecGotoXY at 17 must have ecSelGotoXY at 117.
        EXPECT_EQ(twin, "ecSel" + std::string(e.Name).substr(2)) << e.Name;
    }
}
