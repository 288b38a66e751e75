#include <gtest/gtest.h>

#include <string>

#include "highlighterbase/TextUtils.h"

TEST(TextUtils, ClampInt)
{
    struct Case {
        int x, lo, hi, want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {5, 10, 3, 10},   // Lo is tested first: below Lo gives Lo even when Lo > Hi
             {12, 10, 3, 3},   // ... and Lo > Hi gives Hi for any X >= Lo
             {-1, 0, 256, 0},
             {256, 0, 256, 256},
             {7, 0, 256, 7},
         }) {
        EXPECT_EQ(ClampInt(c.x, c.lo, c.hi), c.want) << c.x << " in " << c.lo << ".." << c.hi;
    }
}

TEST(TextUtils, MinMaxAndSwap)
{
    EXPECT_EQ(MaxOf(-3, 2), 2);
    EXPECT_EQ(MaxOf(2, -3), 2);
    EXPECT_EQ(MinOf(-3, 2), -3);
    EXPECT_EQ(MinOf(2, -3), -3);
    int a = 1, b = -7;
    SwapInts(a, b);
    EXPECT_EQ(a, -7);
    EXPECT_EQ(b, 1);
}

TEST(TextUtils, PointsCompareLineFirstThenColumn)
{
    struct Case {
        TPoint p1, p2, max, min;
    };
    for (const Case& c : std::initializer_list<Case>{
             {{7, 2}, {1, 3}, {1, 3}, {7, 2}},  // a later line wins over a larger column
             {{1, 3}, {7, 2}, {1, 3}, {7, 2}},
             {{4, 5}, {9, 5}, {9, 5}, {4, 5}},  // same line: the column decides
             {{9, 5}, {4, 5}, {9, 5}, {4, 5}},
             {{4, 5}, {4, 5}, {4, 5}, {4, 5}},
         }) {
        EXPECT_EQ(MaxPoint(c.p1, c.p2), c.max) << c.p1.X << "," << c.p1.Y << " vs " << c.p2.X << "," << c.p2.Y;
        EXPECT_EQ(MinPoint(c.p1, c.p2), c.min) << c.p1.X << "," << c.p1.Y << " vs " << c.p2.X << "," << c.p2.Y;
    }
}

TEST(TextUtils, CountCharsBeforeTab)
{
    struct Case {
        std::string_view text;
        bool found;
        int count;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", false, 0},
             {"abc", false, 3},
             {"\tabc", true, 0},
             {"ab\tc\t", true, 2},
         }) {
        const TCharsBeforeTab r = CountCharsBeforeTab(c.text);
        EXPECT_EQ(r.Found, c.found) << c.text;
        EXPECT_EQ(r.Count, c.count) << c.text;
    }
}

TEST(TextUtils, IsPowerOfTwoAndExpanderChoice)
{
    struct Case {
        int n;
        bool pow2;
        TExpandTabsProc expander;
    };
    for (const Case& c : std::initializer_list<Case>{
             {-2, false, &ExpandTabsOneSpace},
             {0, false, &ExpandTabsOneSpace},
             {1, false, &ExpandTabsOneSpace},
             {2, true, &ExpandTabsPow2},
             {3, false, &ExpandTabsAny},
             {6, false, &ExpandTabsAny},
             {8, true, &ExpandTabsPow2},
             {65536, true, &ExpandTabsPow2},
             {131072, false, &ExpandTabsAny},
         }) {
        EXPECT_EQ(IsPowerOfTwo(c.n), c.pow2) << c.n;
        EXPECT_EQ(SelectTabExpander(c.n), c.expander) << c.n;
    }
}

TEST(TextUtils, TabExpansion)
{
    struct Case {
        std::string_view text;
        int tabWidth;
        std::string_view want;
    };
    const std::string wide(65536, ' ');
    for (const Case& c : std::initializer_list<Case>{
             {"a\tb", 4, "a   b"},
             {"\t\tx", 3, "      x"},
             {"abc\tx", 3, "abc   x"},  // a tab on a tab stop takes a whole tab
             {"ab\t", 8, "ab      "},   // a tab at the end
             {"\t", 65536, wide},
             {"a\t\tb", 1, "a  b"},
             {"a\t\tb", 0, "a  b"},   // never a division by zero
             {"a\t\tb", -3, "a  b"},
             {"", 4, ""},
         }) {
        EXPECT_EQ(ExpandTabs(c.text, c.tabWidth), c.want) << c.text << " / " << c.tabWidth;
        // Each expander gives the same result for any width it may be asked for (the painter
        // chooses once per paint; a width below 2 is one blank in all of them).
        if (c.tabWidth < 2 || IsPowerOfTwo(c.tabWidth)) {
            std::string buffer;
            EXPECT_EQ(ExpandTabsPow2(c.text, c.tabWidth, buffer), c.want) << c.text << " / " << c.tabWidth;
        }
        std::string buffer;
        EXPECT_EQ(ExpandTabsAny(c.text, c.tabWidth, buffer), c.want) << c.text << " / " << c.tabWidth;
    }
}

// Every character lands at the column the tab stops give it, whatever the expander.
TEST(TextUtils, TabExpansionMatchesTabStopsOnGeneratedLines)
{
    unsigned seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    std::string buffer;
    for (int round = 0; round < 2000; ++round) {
        std::string line;
        for (unsigned n = next() % 20; n > 0; --n)
            line += (next() % 3 == 0) ? '\t' : static_cast<char>('a' + next() % 26);
        const int tabWidth = static_cast<int>(next() % 18);

        std::string want;
        for (char ch : line) {
            if (ch != '\t')
                want += ch;
            else if (tabWidth < 2)
                want += ' ';
            else
                want.append(static_cast<size_t>(tabWidth) - want.size() % static_cast<size_t>(tabWidth), ' ');
        }
        ASSERT_EQ(SelectTabExpander(tabWidth)(line, tabWidth, buffer), want) << line << " / " << tabWidth;
        ASSERT_EQ(ExpandTabsAny(line, tabWidth, buffer), want) << line << " / " << tabWidth;
    }
}

TEST(TextUtils, ExpandersReturnATabFreeTextItselfAndReuseTheBuffer)
{
    const std::string line = "no tab here";
    std::string buffer = "untouched";
    for (TExpandTabsProc expand : {&ExpandTabsOneSpace, &ExpandTabsPow2, &ExpandTabsAny}) {
        const std::string_view r = expand(line, 4, buffer);
        EXPECT_EQ(r.data(), line.data());
        EXPECT_EQ(r.size(), line.size());
        EXPECT_EQ(buffer, "untouched");
    }

    // With room enough, expanding into the buffer does not move it.
    buffer.reserve(64);
    const char* storage = buffer.data();
    const std::string_view r = ExpandTabsAny("x\ty", 5, buffer);
    EXPECT_EQ(r, "x    y");
    EXPECT_EQ(r.data(), storage);
}

TEST(TextUtils, ScanForwardAndBackward)
{
    const std::string_view line = "ab cd";
    TCharSet blanks;
    blanks.set(' ');
    TCharSet ends;
    ends.set('a');
    ends.set('d');
    struct Case {
        const TCharSet& chars;
        int start, forward, backward;
    };
    for (const Case& c : std::initializer_list<Case>{
             {blanks, 3, 3, 3},
             {blanks, 2, 3, 0},
             {blanks, 4, 0, 3},
             {ends, 1, 1, 1},
             {ends, 5, 5, 5},   // the last position is inside the line
             {ends, 0, 0, 0},   // before the line
             {ends, -1, 0, 0},
             {ends, 6, 0, 0},   // past the end
         }) {
        EXPECT_EQ(ScanForward(line, c.start, c.chars), c.forward) << c.start;
        EXPECT_EQ(ScanBackward(line, c.start, c.chars), c.backward) << c.start;
    }
    EXPECT_EQ(ScanForward("", 1, blanks), 0);
    EXPECT_EQ(ScanBackward("", 1, blanks), 0);
    TCharSet high;
    high.set(0xE9);  // an 8-bit character is a member like any other
    EXPECT_EQ(ScanForward("caf\xE9", 1, high), 4);
}

TEST(TextUtils, FindLineEnd)
{
    struct Case {
        const char* text;
        int end;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", 0},
             {"abc", 3},
             {"ab\r\ncd", 2},
             {"ab\ncd", 2},
             {"\rab", 0},
             {"a\tb\xFF\n", 4},  // tabs and 8-bit characters are text
         }) {
        EXPECT_EQ(FindLineEnd(c.text), c.text + c.end) << c.text;
    }
    EXPECT_EQ(FindLineEnd(nullptr), nullptr);
}

// The common start is found across the block boundaries the comparison steps over.
TEST(TextUtils, CommonPrefixLength)
{
    const std::string base(10000, 'x');
    for (const size_t at : {size_t(0), size_t(1), size_t(4095), size_t(4096), size_t(4097), size_t(9999)}) {
        std::string other = base;
        other[at] = 'y';
        EXPECT_EQ(CommonPrefixLength(base, other), at) << at;
    }
    EXPECT_EQ(CommonPrefixLength(base, base.substr(0, 8193)), 8193u) << "one is the start of the other";
    EXPECT_EQ(CommonPrefixLength(base, ""), 0u);
    EXPECT_EQ(CommonPrefixLength(base, base), base.size());
}
