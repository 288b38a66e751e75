#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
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

// Words are read sixteen characters at a time where the line goes on far enough, one at a time
// near its end: a word must read alike wherever it stands. Each word is scanned after a few blanks
// and before 0-20 one-character tokens (bytes that resemble word characters once a bit is set,
// or that lie next to the letters and digits), so every word meets the line's end at every
// distance.
TEST(CssHighlighter, AWordReadsAlikeAtAnyDistanceFromTheLineEnd)
{
    std::vector<std::pair<std::string, std::string>> cases;
    for (const std::string& w : Words(Keywords))
        for (const std::string& form : CaseForms(w))
            cases.emplace_back(form, Key);
    for (const char* w : {"fonts", "fon", "ont", "Arial", "_em", "em_", "e_m", "p1", "px2", "pT9", "horizontalx",
                          "backgroun", "backgrounz", "fonx", "lefT_", "a", "Z", "_", "text_", "widthwidth"})
        cases.emplace_back(w, Id);
    for (const size_t n : {15u, 16u, 17u, 31u, 32u, 33u})
        cases.emplace_back(std::string(n, 'x'), Id);
    cases.emplace_back("horizontal" + std::string(6, 'z'), Id);  // a keyword's start, sixteen long
    const std::string others[] = {";", "\xe9", "@", "[", "`", "~", "\x7f", "\xc1", "\xdf", ":"};

    TCssHighlighter hl;
    for (const auto& [word, kind] : cases) {
        for (const size_t before : {0u, 1u, 7u, 16u}) {
            for (size_t after = 0; after <= 20; ++after) {
                std::string line(before, ' ');
                std::vector<Tok> want;
                if (before > 0)
                    want.push_back({line, Spc});
                line += word;
                want.push_back({word, kind});
                for (size_t i = 0; i < after; ++i) {
                    const std::string& o = others[i % std::size(others)];
                    line += o;
                    want.push_back({o, Id});
                }
                ASSERT_EQ(ScanLine(hl, Normal, line).Tokens, want) << "\"" << line << "\"";
            }
        }
    }
}

// A comment's end is found sixteen characters at a time where the line goes on far enough: it
// must end alike wherever it stands. Each row is scanned after 0-33 characters (blanks outside a
// comment, comment text inside one) and before 0-17 ";" tokens.
TEST(CssHighlighter, ACommentEndsAlikeAnywhereInTheLine)
{
    const std::string longText(40, 'c');
    const std::vector<TokenCase> rows = {
        {Normal, "/**/", {{"/**/", Com}}, Normal},
        {Normal, "/*/", {{"/*/", Com}}, InComment},
        {Normal, "/*a*b**/", {{"/*a*b**/", Com}}, Normal},
        {Normal, "/*****/", {{"/*****/", Com}}, Normal},
        {Normal, "/*" + longText + "*/", {{"/*" + longText + "*/", Com}}, Normal},
        {Normal, "/**" + longText + "*/", {{"/**" + longText + "*/", Com}}, Normal},
        {Normal, "/*" + longText + "*", {{"/*" + longText + "*", Com}}, InComment},
        {Normal, "/*" + longText + "* /", {{"/*" + longText + "* /", Com}}, InComment},
        // A line feed or carriage return ends the comment's token, not the comment.
        {Normal, "/*ab\rc*/", {{"/*ab", Com}, {"\rc*/", Com}}, Normal},
        {Normal, "/*" + longText + "\n*/", {{"/*" + longText, Com}, {"\n*/", Com}}, Normal},
        {InComment, "*/", {{"*/", Com}}, Normal},
        {InComment, longText + "**/", {{longText + "**/", Com}}, Normal},
        {InComment, longText, {{longText, Com}}, InComment},
        {InComment, longText + "*\r/", {{longText + "*", Com}, {"\r/", Com}}, InComment},
    };
    TCssHighlighter hl;
    for (const TokenCase& row : rows) {
        for (size_t before = 0; before <= 33; ++before) {
            for (size_t after = 0; after <= 17; ++after) {
                const bool inside = row.Start == InComment;
                const std::string lead(before, inside ? 'x' : ' ');
                std::vector<Tok> want = row.Want;
                if (inside)
                    want.front().Text = lead + want.front().Text;
                else if (before > 0)
                    want.insert(want.begin(), Tok{lead, Spc});
                std::string line = lead + row.Line;
                if (row.End == Normal) {
                    line += std::string(after, ';');
                    want.insert(want.end(), after, Tok{";", Id});
                } else {
                    // The comment takes the rest of the line along.
                    line += std::string(after, ';');
                    want.back().Text += std::string(after, ';');
                }
                const LineScan s = ScanLine(hl, row.Start, line);
                ASSERT_EQ(s.Tokens, want) << "\"" << line << "\" from " << row.Start;
                ASSERT_EQ(s.EndRange, row.End) << "\"" << line << "\" from " << row.Start;
            }
        }
    }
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
