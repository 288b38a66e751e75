/*
 * Pins down how TFont converts between point size and pixel height, and when it reports a change.
 * The first test sets one measure and reads the other back. The second binds a Counter to OnChange
 * and puts one font through a chain of setters, each starting from the state the last one left,
 * then hands that font on by assignment and by copying.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/Font.h"

namespace {
// Keeps the sender as well as the count, so a test can also check which font raised the event.
struct Counter {
    int Count = 0;
    TObject* Sender = nullptr;
    void Changed(TObject* sender)
    {
        ++Count;
        Sender = sender;
    }
};
}  // namespace

TEST(Font, SizeAndHeightAt96Dpi)
{
    TFont font;
    EXPECT_EQ(font.Name(), "Sans Serif");
    EXPECT_EQ(font.Color(), clWindowText);
    EXPECT_EQ(font.Height(), -11);
    EXPECT_EQ(font.Size(), 8);
    EXPECT_EQ(font.Pitch(), TFontPitch::fpDefault);
    EXPECT_EQ(font.Style(), 0);

    struct Case {
        int size, height;
    };
    // Height is minus size * 96 / 72 in whole pixels, and Size rounds again on the way back: 8
    // points give 10.67, so -11, and 11 * 72 / 96 = 8.25 reads as 8.
    for (const Case& c : std::initializer_list<Case>{
             {8, -11},  // 10.67 rounds up
             {9, -12},
             {10, -13},  // 13.33 rounds down
             {12, -16},
             {72, -96},
             {0, 0},
         }) {
        font.SetSize(c.size);
        EXPECT_EQ(font.Height(), c.height) << c.size;
        EXPECT_EQ(font.Size(), c.size) << c.size;
    }
    // Whole pixels are off by at most a third of a pixel, a quarter of a point, so rounding back
    // restores each whole size.
    for (int size = 1; size <= 200; ++size) {
        font.SetSize(size);
        EXPECT_EQ(font.Size(), size);
    }
    // A positive height is a cell height; the size is then negative.
    font.SetHeight(16);
    EXPECT_EQ(font.Size(), -12);
    font.SetHeight(-15);  // 11.25 points
    EXPECT_EQ(font.Size(), 11);
}

TEST(Font, OnChangeFiresOnlyOnChange)
{
    TFont font;
    Counter counter;
    font.OnChange = TNotifyEvent::Bind<&Counter::Changed>(&counter);

    struct Case {
        const char* what;
        std::function<void(TFont&)> change;
        int fires;
    };
    // Row order matters: a "same" row expects 0 because an earlier row set that value. Size 10
    // already means height -13, so SetHeight(-13) changes nothing.
    for (const Case& c : std::initializer_list<Case>{
             {"name", [](TFont& f) { f.SetName("Courier New"); }, 1},
             {"same name", [](TFont& f) { f.SetName("Courier New"); }, 0},
             {"empty name is ignored", [](TFont& f) { f.SetName(""); }, 0},
             {"colour", [](TFont& f) { f.SetColor(clNavy); }, 1},
             {"same colour", [](TFont& f) { f.SetColor(clNavy); }, 0},
             {"size", [](TFont& f) { f.SetSize(10); }, 1},
             {"same size", [](TFont& f) { f.SetSize(10); }, 0},
             {"same size as height", [](TFont& f) { f.SetHeight(-13); }, 0},
             {"pitch", [](TFont& f) { f.SetPitch(TFontPitch::fpFixed); }, 1},
             {"same pitch", [](TFont& f) { f.SetPitch(TFontPitch::fpFixed); }, 0},
             {"style", [](TFont& f) { f.SetStyle(fsBold | fsItalic); }, 1},
             {"same style, unknown bits dropped", [](TFont& f) { f.SetStyle(fsBold | fsItalic | 0x30); }, 0},
             {"charset", [](TFont& f) { f.SetCharset(0); }, 1},
             {"same charset", [](TFont& f) { f.SetCharset(0); }, 0},
         }) {
        // Sender is not reset, so the check after the loop sees the font of the last event.
        counter.Count = 0;
        c.change(font);
        EXPECT_EQ(counter.Count, c.fires) << c.what;
    }
    EXPECT_EQ(counter.Sender, &font);
    EXPECT_EQ(font.Name(), "Courier New");
    EXPECT_EQ(font.Style(), fsBold | fsItalic);

    // Assigning takes every value and fires once; an equal font fires nothing. The target keeps its
    // own handler, and a copy gets none.
    TFont other;
    Counter otherCounter;
    other.OnChange = TNotifyEvent::Bind<&Counter::Changed>(&otherCounter);
    // Cleared so that the zero expected below shows neither assignment ran the source font's
    // handler.
    counter.Count = 0;
    other.Assign(font);
    EXPECT_EQ(otherCounter.Count, 1);
    EXPECT_TRUE(other.SameAs(font));
    EXPECT_EQ(other.Size(), 10);
    EXPECT_EQ(other.Pitch(), TFontPitch::fpFixed);
    EXPECT_EQ(other.Charset(), 0);
    other = font;
    EXPECT_EQ(otherCounter.Count, 1);
    EXPECT_EQ(counter.Count, 0);
    EXPECT_TRUE(other.OnChange == TNotifyEvent::Bind<&Counter::Changed>(&otherCounter));

    const TFont copy(font);
    EXPECT_TRUE(copy.SameAs(font));
    EXPECT_FALSE(copy.OnChange.Assigned());
}
