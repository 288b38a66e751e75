#include <gtest/gtest.h>

#include <string>

#include "platform/StringList.h"
#include "platform/TextFormat.h"

// A file's line ends are read as the kind it uses most (the first met on a tie), and a text
// whose ends are all of that kind is joined back byte for byte, with or without a last line end.
TEST(TextFormat, DetectAndJoinRoundTrip)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        const char* LineBreak;
        bool Final;
        int Other;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"empty: a new file's format", "", "\n", true, 0},
             {"one line without an end", "abc", "\n", false, 0},
             {"LF", "a\nb\n", "\n", true, 0},
             {"CR LF without a last end", "a\r\n\r\nb", "\r\n", false, 0},
             {"CR", "a\rb\r", "\r", true, 0},
             {"mostly LF", "a\nb\r\nc\n", "\n", true, 1},
             {"a tie goes to the first", "a\r\nb\nc", "\r\n", false, 1},
             {"a NUL is text", std::string("a\0b\n", 4), "\n", true, 0},
         }) {
        const TTextFormat format = DetectTextFormat(c.Bytes);
        EXPECT_EQ(format.LineBreak, c.LineBreak) << c.Name;
        EXPECT_EQ(format.FinalLineBreak, c.Final) << c.Name;
        EXPECT_EQ(format.OtherLineBreaks, c.Other) << c.Name;
        if (c.Other == 0) {
            TStringList lines;
            lines.SetText(c.Bytes);
            EXPECT_EQ(JoinLines(lines, format), c.Bytes) << c.Name;
        }
    }
}

TEST(TextFormat, JoinWritesTheOneKindOfLineEnd)
{
    TStringList lines;
    lines.SetText("a\nb\r\nc");
    EXPECT_EQ(JoinLines(lines, DetectTextFormat("a\nb\r\nc")), "a\nb\nc");
    EXPECT_EQ(LineBreakName("\r\n"), "CR LF");
    EXPECT_EQ(LineBreakName("\r"), "CR");
    EXPECT_EQ(LineBreakName("\n"), "LF");
}
