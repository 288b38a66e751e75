/*
 * Checks the option objects of the editor: the gutter, the selection colours and the bookmark
 * settings. They share one contract: a setter raises OnChange once when the stored value changes,
 * stays silent when it does not, and passes the object itself as sender. The tests hook a counter
 * to OnChange after the setup whose events should not count, then compare values and counts. The
 * gutter tests also cover how the automatic digit count follows the number of lines, and how that
 * count feeds the number text and the painted width.
 */
#include <gtest/gtest.h>

#include <functional>

#include "editor/BookMarkOpt.h"
#include "editor/Gutter.h"
#include "editor/SelectedColor.h"

namespace {

// Counts notifications and keeps the sender of the latest one. Sender stays null until the first
// event, so a null there means nothing fired.
struct ChangeCounter : TObject {
    int Count = 0;
    TObject* Sender = nullptr;
    void Changed(TObject* S)
    {
        ++Count;
        Sender = S;
    }
    // The event is bound to this object, so the counter has to stay alive and in place for as long
    // as the hooked object may fire.
    TNotifyEvent Event() { return TNotifyEvent::Bind<&ChangeCounter::Changed>(this); }
};

// The bookmark test only compares the address of this list.
struct FakeImages : IBookmarkImages {
    int Count() const override { return 10; }
};

} // namespace

TEST(Gutter, Defaults)
{
    // Later tests build on these values: the "same" cases set them again, and the width sums use
    // the offsets 16 and 2 and the 4 digits.
    TGutter g;
    EXPECT_EQ(g.Color(), clBtnFace);
    EXPECT_EQ(g.Width(), 30);
    EXPECT_FALSE(g.ShowLineNumbers());
    EXPECT_EQ(g.DigitCount(), 4);
    EXPECT_EQ(g.AutoDigitCount(), 4);
    EXPECT_FALSE(g.LeadingZeros());
    EXPECT_FALSE(g.ZeroStart());
    EXPECT_EQ(g.LeftOffset(), 16);
    EXPECT_EQ(g.RightOffset(), 2);
    EXPECT_EQ(g.Cursor, TCursor::crDefault);
    EXPECT_TRUE(g.Visible());
    EXPECT_FALSE(g.UseFontStyle());
    EXPECT_FALSE(g.AutoSize());
}

TEST(Gutter, SettersClampAndFireOnlyOnChange)
{
    struct Case {
        const char* what;
        std::function<void(TGutter&)> set;
        // Returns int for every property, so colours and flags share one table with the numbers.
        std::function<int(const TGutter&)> get;
        int want;
        int events;
    };
    // Out-of-range input is clamped before it is stored: 20 digits become 12, 1 becomes 2, and a
    // negative width or offset becomes 0. Each of these differs from the default, hence one event.
    const std::vector<Case> cases = {
        {"DigitCount 20", [](TGutter& g) { g.SetDigitCount(20); }, [](const TGutter& g) { return g.DigitCount(); }, 12, 1},
        {"DigitCount 1", [](TGutter& g) { g.SetDigitCount(1); }, [](const TGutter& g) { return g.DigitCount(); }, 2, 1},
        {"DigitCount 4 (same)", [](TGutter& g) { g.SetDigitCount(4); }, [](const TGutter& g) { return g.DigitCount(); }, 4, 0},
        {"Width -5", [](TGutter& g) { g.SetWidth(-5); }, [](const TGutter& g) { return g.Width(); }, 0, 1},
        {"Width 30 (same)", [](TGutter& g) { g.SetWidth(30); }, [](const TGutter& g) { return g.Width(); }, 30, 0},
        {"LeftOffset -1", [](TGutter& g) { g.SetLeftOffset(-1); }, [](const TGutter& g) { return g.LeftOffset(); }, 0, 1},
        {"RightOffset -3", [](TGutter& g) { g.SetRightOffset(-3); }, [](const TGutter& g) { return g.RightOffset(); }, 0, 1},
        {"RightOffset 2 (same)", [](TGutter& g) { g.SetRightOffset(2); }, [](const TGutter& g) { return g.RightOffset(); }, 2, 0},
        {"Color same", [](TGutter& g) { g.SetColor(clBtnFace); }, [](const TGutter& g) { return int(g.Color()); }, clBtnFace, 0},
        {"Color red", [](TGutter& g) { g.SetColor(clRed); }, [](const TGutter& g) { return int(g.Color()); }, clRed, 1},
        {"Visible same", [](TGutter& g) { g.SetVisible(true); }, [](const TGutter& g) { return int(g.Visible()); }, 1, 0},
        {"Visible off", [](TGutter& g) { g.SetVisible(false); }, [](const TGutter& g) { return int(g.Visible()); }, 0, 1},
        {"ShowLineNumbers same", [](TGutter& g) { g.SetShowLineNumbers(false); }, [](const TGutter& g) { return int(g.ShowLineNumbers()); }, 0, 0},
        {"ShowLineNumbers on", [](TGutter& g) { g.SetShowLineNumbers(true); }, [](const TGutter& g) { return int(g.ShowLineNumbers()); }, 1, 1},
        {"LeadingZeros same", [](TGutter& g) { g.SetLeadingZeros(false); }, [](const TGutter& g) { return int(g.LeadingZeros()); }, 0, 0},
        {"ZeroStart on", [](TGutter& g) { g.SetZeroStart(true); }, [](const TGutter& g) { return int(g.ZeroStart()); }, 1, 1},
        {"UseFontStyle on", [](TGutter& g) { g.SetUseFontStyle(true); }, [](const TGutter& g) { return int(g.UseFontStyle()); }, 1, 1},
        {"AutoSize same", [](TGutter& g) { g.SetAutoSize(false); }, [](const TGutter& g) { return int(g.AutoSize()); }, 0, 0},
        {"AutoSize on", [](TGutter& g) { g.SetAutoSize(true); }, [](const TGutter& g) { return int(g.AutoSize()); }, 1, 1},
    };
    for (const Case& c : cases) {
        // A fresh gutter for each case, since the "same" cases hold only against the defaults.
        TGutter g;
        ChangeCounter counter;
        g.OnChange = counter.Event();
        c.set(g);
        EXPECT_EQ(c.get(g), c.want) << c.what;
        EXPECT_EQ(counter.Count, c.events) << c.what;
        if (c.events) {
            EXPECT_EQ(counter.Sender, &g) << c.what;
        }
    }
}

// Changing DigitCount drops the fitted count, here from 6 to 3, even though the lines still need 6
// digits. It takes another FitDigitCount to widen it again.
TEST(Gutter, DigitCountResetsTheAutomaticCount)
{
    TGutter g;
    g.SetShowLineNumbers(true);
    g.SetAutoSize(true);
    g.FitDigitCount(123456);
    ASSERT_EQ(g.AutoDigitCount(), 6);
    g.SetDigitCount(3);
    EXPECT_EQ(g.AutoDigitCount(), 3);
    g.FitDigitCount(123456);
    g.SetDigitCount(3); // unchanged: the automatic count stays
    EXPECT_EQ(g.AutoDigitCount(), 6);
}

// The wanted count is the larger of DigitCount and the digits of the last number shown, which is
// the line count, or one less with ZeroStart. So 10000 lines need 5 digits, but with ZeroStart the
// last number is 9999 and 4 are enough. The largest int has 10 digits and stays below a minimum of
// 12.
TEST(Gutter, FitDigitCount)
{
    struct Case {
        bool visible, autoSize, show, zeroStart;
        int digitCount, lineCount;
        int want, events;
    };
    for (const Case& c : std::initializer_list<Case>{
             {true, true, true, false, 4, 12345, 5, 1},
             {true, true, true, false, 4, 999, 4, 0},     // DigitCount is the minimum
             {true, true, true, false, 4, 10000, 5, 1},
             {true, true, true, true, 4, 10000, 4, 0},    // 9999 is the last number shown
             {true, true, true, true, 4, 10001, 5, 1},
             {true, true, true, false, 2, 0, 2, 0},
             {true, true, true, true, 2, 0, 2, 0},        // no lines with ZeroStart
             {true, true, true, false, 12, 2147483647, 12, 0},
             {false, true, true, false, 4, 12345, 4, 0},  // not shown: back to DigitCount
             {true, false, true, false, 4, 12345, 4, 0},
             {true, true, false, false, 4, 12345, 4, 0},
         }) {
        TGutter g;
        // This also sets the automatic count to the minimum. The cases that end at DigitCount
        // therefore change nothing and expect no event.
        g.SetDigitCount(c.digitCount);
        g.SetVisible(c.visible);
        g.SetAutoSize(c.autoSize);
        g.SetShowLineNumbers(c.show);
        g.SetZeroStart(c.zeroStart);
        ChangeCounter counter;
        // Hooked after the setters, so that only events from FitDigitCount are counted.
        g.OnChange = counter.Event();
        g.FitDigitCount(c.lineCount);
        EXPECT_EQ(g.AutoDigitCount(), c.want) << c.lineCount << " lines, zero start " << c.zeroStart;
        EXPECT_EQ(counter.Count, c.events) << c.lineCount << " lines, zero start " << c.zeroStart;
    }
}

TEST(Gutter, FitDigitCountShrinksAndResets)
{
    TGutter g;
    g.SetShowLineNumbers(true);
    g.SetAutoSize(true);
    g.FitDigitCount(100000);
    ASSERT_EQ(g.AutoDigitCount(), 6);
    ChangeCounter counter;
    g.OnChange = counter.Event();
    g.FitDigitCount(50); // fits in DigitCount again: shrinks, with an event
    EXPECT_EQ(g.AutoDigitCount(), 4);
    EXPECT_EQ(counter.Count, 1);
    g.FitDigitCount(100000);
    g.SetAutoSize(false);
    // Drops the events raised since the last check, among them the one for growing back from 4 to
    // 6.
    counter.Count = 0;
    g.FitDigitCount(100000);
    // With AutoSize off, the count is 4 again after the call, although the lines would need 6, and
    // the call itself raises no event.
    EXPECT_EQ(g.AutoDigitCount(), 4);
    EXPECT_EQ(counter.Count, 0);
}

TEST(Gutter, LineNumberText)
{
    struct Case {
        int digits;
        bool leadingZeros, zeroStart;
        int line;
        const char* want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {4, false, false, 7, "   7"},
             {4, true, false, 7, "0007"},
             {4, false, true, 7, "   6"},
             {4, true, true, 1, "0000"},  // the last digit is never replaced
             {4, true, false, 1234, "1234"},
             {2, true, false, 12345, "12345"}, // a longer number is not cut
             {2, false, false, 12345, "12345"},
             {12, true, false, 42, "000000000042"},
         }) {
        TGutter g;
        // AutoSize is off and nothing is fitted here, so this call alone decides the padding
        // width.
        g.SetDigitCount(c.digits);
        g.SetLeadingZeros(c.leadingZeros);
        g.SetZeroStart(c.zeroStart);
        EXPECT_EQ(g.LineNumberText(c.line), c.want) << c.line;
    }
}

TEST(Gutter, LineNumberTextUsesTheAutomaticCount)
{
    TGutter g;
    g.SetShowLineNumbers(true);
    g.SetAutoSize(true);
    g.FitDigitCount(123456);
    // Six places, not the 4 of DigitCount: five spaces and the 7.
    EXPECT_EQ(g.LineNumberText(7), "     7");
}

// With line numbers shown, the width is both offsets plus the digit count times the character
// width plus 2, and Width is ignored: 16 + 2 + 4 * 8 + 2 = 52, although Width is 0 by then.
TEST(Gutter, PaintedWidth)
{
    TGutter g;
    EXPECT_EQ(g.PaintedWidth(8), 30); // without line numbers: Width
    g.SetWidth(0);
    EXPECT_EQ(g.PaintedWidth(8), 0);
    g.SetShowLineNumbers(true);
    EXPECT_EQ(g.PaintedWidth(8), 16 + 2 + 4 * 8 + 2);
    g.SetAutoSize(true);
    g.FitDigitCount(100000);
    EXPECT_EQ(g.PaintedWidth(7), 16 + 2 + 6 * 7 + 2);
    g.SetLeftOffset(0);
    g.SetRightOffset(0);
    // Still six digits from the fit above: 6 * 10 + 2, with no offsets left.
    EXPECT_EQ(g.PaintedWidth(10), 62);
    g.SetVisible(false);
    // Being hidden wins over everything else, even with line numbers on.
    EXPECT_EQ(g.PaintedWidth(8), 0);
}

TEST(Gutter, Assign)
{
    TGutter src;
    src.SetColor(clRed);
    src.SetVisible(false);
    src.SetWidth(44);
    src.SetShowLineNumbers(true);
    src.SetLeadingZeros(true);
    src.SetZeroStart(true);
    src.SetLeftOffset(5);
    src.SetDigitCount(3);
    src.SetRightOffset(6);
    src.SetAutoSize(true);
    src.SetUseFontStyle(true);
    src.Cursor = TCursor::crArrow;
    // A hidden gutter is not fitted, so it has to be visible for the next call. Hiding it
    // afterwards leaves the count at 6.
    src.SetVisible(true);
    // ZeroStart is on, so the last number is 100000; with 100000 lines it would be 99999 and the
    // count only 5.
    src.FitDigitCount(100001); // automatic count 6
    src.SetVisible(false);

    TGutter dst;
    ChangeCounter counter;
    dst.OnChange = counter.Event();
    dst.Assign(src);
    // One event for the whole copy, not one for each property that changed.
    EXPECT_EQ(counter.Count, 1);
    EXPECT_EQ(dst.Color(), clRed);
    EXPECT_FALSE(dst.Visible());
    EXPECT_EQ(dst.Width(), 44);
    EXPECT_TRUE(dst.ShowLineNumbers());
    EXPECT_TRUE(dst.LeadingZeros());
    EXPECT_TRUE(dst.ZeroStart());
    EXPECT_EQ(dst.LeftOffset(), 5);
    EXPECT_EQ(dst.DigitCount(), 3);
    EXPECT_EQ(dst.RightOffset(), 6);
    EXPECT_TRUE(dst.AutoSize());
    // The fitted count is copied as well. A copy that only set DigitCount would end at 3.
    EXPECT_EQ(dst.AutoDigitCount(), 6);
    // Not copied.
    EXPECT_FALSE(dst.UseFontStyle());
    EXPECT_EQ(dst.Cursor, TCursor::crDefault);
    // Assign fires even when nothing differed.
    dst.Assign(dst);
    EXPECT_EQ(counter.Count, 2);
}

TEST(SelectedColor, DefaultsAndChanges)
{
    TSelectedColor s;
    EXPECT_EQ(s.Background(), clHighlight);
    EXPECT_EQ(s.Foreground(), clHighlightText);
    ChangeCounter counter;
    s.OnChange = counter.Event();
    s.SetBackground(clHighlight);
    s.SetForeground(clHighlightText);
    EXPECT_EQ(counter.Count, 0);
    s.SetBackground(clNavy);
    s.SetForeground(clWhite);
    // One event for each of the two changes; they are not merged.
    EXPECT_EQ(counter.Count, 2);
    EXPECT_EQ(counter.Sender, &s);
    EXPECT_EQ(s.Background(), clNavy);
    EXPECT_EQ(s.Foreground(), clWhite);
}

TEST(BookMarkOpt, DefaultsAndChanges)
{
    TObject editor;
    // The owner is only compared by address, so a bare TObject will do.
    TBookMarkOpt b(&editor);
    EXPECT_EQ(b.Owner(), &editor);
    EXPECT_EQ(b.BookmarkImages(), nullptr);
    EXPECT_TRUE(b.EnableKeys());
    EXPECT_TRUE(b.GlyphsVisible());
    EXPECT_EQ(b.LeftMargin(), 2);
    EXPECT_EQ(b.Xoffset(), 12);

    ChangeCounter counter;
    b.OnChange = counter.Event();
    // Five setters are given the values already held, so none may fire. The block below changes
    // the same five and expects exactly five events.
    b.SetBookmarkImages(nullptr);
    b.SetEnableKeys(true);
    b.SetGlyphsVisible(true);
    b.SetLeftMargin(2);
    b.SetXoffset(12);
    EXPECT_EQ(counter.Count, 0);

    // A local object, so the options only borrow it. It is declared after b and destroyed first,
    // and the last SetBookmarkImages(nullptr) takes the pointer out before that.
    FakeImages images;
    b.SetBookmarkImages(&images);
    b.SetEnableKeys(false);
    b.SetGlyphsVisible(false);
    b.SetLeftMargin(-4); // not clamped
    b.SetXoffset(0);
    EXPECT_EQ(counter.Count, 5);
    EXPECT_EQ(counter.Sender, &b);
    EXPECT_EQ(b.BookmarkImages(), &images);
    EXPECT_FALSE(b.EnableKeys());
    EXPECT_FALSE(b.GlyphsVisible());
    // Unlike the gutter offsets, which stop at 0, a negative margin is kept as given.
    EXPECT_EQ(b.LeftMargin(), -4);
    EXPECT_EQ(b.Xoffset(), 0);
    b.SetBookmarkImages(nullptr); // the list went away
    EXPECT_EQ(counter.Count, 6);
    EXPECT_EQ(b.BookmarkImages(), nullptr);
}
