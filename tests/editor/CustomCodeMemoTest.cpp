#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/CustomCodeMemo.h"
#include "support/RecordingEditHost.h"

namespace {

struct Memo {
    RecordingEditHost Host;
    TCodeMemo Edit{&Host};

    explicit Memo(const std::vector<std::string>& lines)
    {
        TStringList s;
        for (const std::string& l : lines)
            s.Add(l);
        Edit.SetLines(s);
    }
};

}  // namespace

TEST(CustomCodeMemo, OffsetsCountLineBreaksAsTwoCharacters)
{
    Memo m({"ab", "cd", ""});
    // Offsets read count the first character as 1, offsets written as 0.
    struct Case {
        TPoint pos;
        int offset;
    };
    for (const Case& c : std::initializer_list<Case>{
             {{1, 1}, 1}, {{3, 1}, 3}, {{1, 2}, 5}, {{3, 2}, 7}, {{1, 3}, 9},
             {{1, 9}, 9},  // a line past the text counts as the last line
         }) {
        EXPECT_EQ(m.Edit.PositionToOffset(c.pos), c.offset) << c.pos.X << "," << c.pos.Y;
    }
    struct Back {
        int offset;
        TPoint pos;
    };
    for (const Back& c : std::initializer_list<Back>{
             {0, {1, 1}}, {2, {3, 1}}, {3, {4, 1}},  // the LF of the first line break
             {4, {1, 2}}, {8, {1, 3}}, {9, {2, 3}},
             {10, {1, 4}},  // past the text: the line after the last
         }) {
        EXPECT_EQ(m.Edit.OffsetToPosition(c.offset), c.pos) << c.offset;
    }
}

TEST(CustomCodeMemo, SelStartAndSelEnd)
{
    struct Case {
        int selStart;
        TPoint caret;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0, {1, 1}}, {4, {1, 2}}, {2, {3, 1}},
             {100, {1, 2}},  // past the text: the start of the last line
         }) {
        Memo m({"ab", "cd"});
        m.Edit.SetSelStart(c.selStart);
        EXPECT_EQ(m.Edit.CaretXY(), c.caret) << c.selStart;
        EXPECT_FALSE(m.Edit.SelAvail()) << c.selStart;
        EXPECT_EQ(m.Edit.BlockBegin(), c.caret) << c.selStart;
    }

    Memo m({"ab", "cd"});
    m.Edit.SetCaretXY({1, 2});
    m.Edit.SetBlockBegin({1, 2});
    EXPECT_EQ(m.Edit.SelStart(), 5);
    EXPECT_EQ(m.Edit.SelEnd(), 5);

    // Writing what was read moves one character on; SelEnd extends from the anchor without moving
    // the caret, and SelStart - 1 collapses the selection at its start.
    m.Edit.SetSelStart(0);
    m.Edit.SetSelEnd(5);
    EXPECT_EQ(m.Edit.BlockBegin(), (TPoint{1, 1}));
    EXPECT_EQ(m.Edit.BlockEnd(), (TPoint{2, 2}));
    EXPECT_EQ(m.Edit.SelText(), "ab\r\nc");
    EXPECT_EQ(m.Edit.CaretXY(), (TPoint{1, 1}));
    EXPECT_EQ(m.Edit.SelStart(), 1);
    EXPECT_EQ(m.Edit.SelEnd(), 6);
    m.Edit.SetSelEnd(m.Edit.SelStart() - 1);
    EXPECT_FALSE(m.Edit.SelAvail());
    EXPECT_EQ(m.Edit.BlockBegin(), (TPoint{1, 1}));
}
