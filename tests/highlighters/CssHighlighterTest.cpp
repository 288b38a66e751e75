#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HighlighterTestSupport.h"
#include "ScannerContract.h"
#include "highlighters/CssHighlighter.h"

namespace {

constexpr TRange Normal = 0, InComment = 1;

// "Other" characters are shown as identifiers.
const std::string Com = "Comment", Id = "Identifier", Key = "Key", Num = "Number", Spc = "Space", Str = "String",
                  Sym = "Symbol";

const char* const Keywords = R"(
    align background bottom color em face family font height horizontal left line margin overflow
    padding position pt px right shape size text top vertical weight width)";

}  // namespace

TEST(CssHighlighter, TokenTable)
{
    TCssHighlighter hl;
    CheckTokenCases(hl, {
        {Normal, "font-family: Arial;", {{"font", Key}, {"-", Id}, {"family", Key}, {":", Id}, {" ", Spc},
                                         {"Arial", Id}, {";", Id}}, Normal},
        {Normal, "color:#ff00CC", {{"color", Key}, {":", Id}, {"#ff00CC", Num}}, Normal},
        {Normal, "$ff00cc #fffg", {{"$ff00cc", Num}, {" ", Spc}, {"#fff", Num}, {"g", Id}}, Normal},
        {Normal, "12px", {{"12", Num}, {"px", Key}}, Normal},
        {Normal, "1.5em", {{"1.5e", Num}, {"m", Id}}, Normal},
        {Normal, "1..2", {{"1", Num}, {".", Id}, {".", Id}, {"2", Num}}, Normal},
        {Normal, "{12 }", {{"{12", Str}, {" ", Spc}, {"}", Str}}, Normal},
        {Normal, "url(x)", {{"url", Id}, {"(", Sym}, {"x", Id}, {")", Sym}}, Normal},
        {Normal, "'a b' \"c\"", {{"'a b'", Str}, {" ", Spc}, {"\"", Id}, {"c", Id}, {"\"", Id}}, Normal},
        {Normal, "'open", {{"'open", Str}}, Normal},
        {Normal, "!%&*+,.<=>?@[\\]^`|~\xe9", {{"!", Id}, {"%", Id}, {"&", Id}, {"*", Id}, {"+", Id}, {",", Id},
                                               {".", Id}, {"<", Id}, {"=", Id}, {">", Id}, {"?", Id}, {"@", Id},
                                               {"[", Id}, {"\\", Id}, {"]", Id}, {"^", Id}, {"`", Id}, {"|", Id},
                                               {"~", Id}, {"\xe9", Id}}, Normal},
        // comments; there is no line comment
        {Normal, "//", {{"/", Sym}, {"/", Sym}}, Normal},
        {Normal, "/**/x", {{"/**/", Com}, {"x", Id}}, Normal},
        {Normal, "a /* b */ c", {{"a", Id}, {" ", Spc}, {"/* b */", Com}, {" ", Spc}, {"c", Id}}, Normal},
        {Normal, "/*", {{"/*", Com}}, InComment},
        {Normal, "/*/ x", {{"/*/ x", Com}}, InComment},
        {InComment, "x */ y", {{"x */", Com}, {" ", Spc}, {"y", Id}}, Normal},
        {InComment, "*/", {{"*/", Com}}, Normal},
        {InComment, "still", {{"still", Com}}, InComment},
        {InComment, "", {}, InComment},
        {Normal, "\t \x01" "a\r\nb", {{"\t \x01", Spc}, {"a", Id}, {"\r\n", Spc}, {"b", Id}}, Normal},
        {Normal, "", {}, Normal},
    });
}

// The range scan looks only at quotes and "/" outside comments: from every start range it ends
// where the token walk ends, in the same range, also where a string stops at a line feed or a
// carriage return, a comment goes on over one, or a NUL ends the line.
TEST(CssHighlighter, TheRangeScanEndsWhereTheTokenWalkEnds)
{
    const std::vector<std::string> lines = {
        "/*", "/*/", "/**/", " /*/ */ a", "*/ b /* c", " '/*'", " 'a\r/*", " 'a\n/* */", " '''/*'", " ''/*",
        "a/b", " /*\r*/", " /*a*\r/", "url('x.gif') /* c", "{12 /* x", "#fff/* y */'z", "1.5e3/*", "/", "*",
        std::string(" /*a\0*/", 7), std::string(" 'a\0'/*", 7), "x: 'y' /* z */ /* w"};
    TCssHighlighter hl;
    for (const std::string& line : lines) {
        const int end = static_cast<int>(std::min(line.find('\0'), line.size()));
        for (const TRange start : {Normal, InComment, TRange(2), TRange(200)}) {
            const LineScan walked = ScanLine(hl, start, line);
            hl.SetRange(start);
            hl.SetLine(line, 0);
            hl.NextToEndOfLine();
            EXPECT_TRUE(hl.EndOfLine());
            EXPECT_EQ(hl.GetTokenPos(), end);
            EXPECT_EQ(hl.GetRange(), walked.EndRange) << "\"" << line << "\" from " << start;
        }
    }
}

TEST(CssHighlighter, EveryKeywordIsAKeywordInAnyLetterCase)
{
    TCssHighlighter hl;
    const std::vector<std::string> words = Words(Keywords);
    EXPECT_EQ(words.size(), 26u);
    ExpectKeywordsInAnyCase(hl, Normal, words, Key);
    // A hyphenated property name is read as its parts.
    EXPECT_EQ(ScanLine(hl, Normal, "line-height").Tokens,
              (std::vector<Tok>{{"line", Key}, {"-", Id}, {"height", Key}}));
    EXPECT_EQ(ScanLine(hl, Normal, "fonts").Tokens, (std::vector<Tok>{{"fonts", Id}}));
}

TEST(CssHighlighter, AttributesAndDescription)
{
    TCssHighlighter hl;
    scanner_contract::ExpectAttributes(
        hl,
        {{"Comment", fsItalic}, {"Identifier", 0}, {"Key", fsBold}, {"Number", 0}, {"Space", 0},
         {"String", 0}, {"Symbol", 0}},
        {"Comment", "Identifier", "Key", "String", "Space"});
    EXPECT_EQ(hl.LanguageName(), "Cascading Stylesheets");
    EXPECT_EQ(hl.DefaultFilter(), "Cascading Stylesheets (*.css)|*.css");
    EXPECT_EQ(hl.IdentifierChars().count(), 63u);
    EXPECT_EQ(hl.GetRange(), Normal);
}
