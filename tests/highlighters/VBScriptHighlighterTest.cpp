/*
 * Pins what the VBScript scanner makes of single lines: where tokens begin and end, which
 * attribute they get and which range is left at the end. Hand-written lines are compared token by
 * token, then a keyword list is tried in different letter cases, and finally the attributes,
 * descriptive strings and range are checked. The end range is 0 throughout, because this language
 * carries no state from one line to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HighlighterTestSupport.h"
#include "ScannerContract.h"
#include "highlighters/VBScriptHighlighter.h"

namespace {

const std::string Com = "Comment", Id = "Identifier", Key = "Reserved word", Num = "Number", Spc = "Space",
                  Str = "String", Sym = "Symbol";

const char* const Keywords = R"(
    And Call Case Class Const Dim Do Each Else End Eqv Erase Error Exit Explicit For Function Get If
    Imp Is Let Loop Mod Next Not On Option Or Private property Public Randomize ReDim Rem Select Set
    Sub Then Wend While Xor)";

}  // namespace

TEST(VBScriptHighlighter, TokenTable)
{
    TVBScriptHighlighter hl;
    // Each case holds a start range, the line, its tokens and the end range. Operators pair up
    // only in the listed order, so "=>" is two symbols while ">=" is one. A quote after text
    // closes the string, so "a""b" gives two tokens, yet a doubled quote right after the opening
    // one stays inside. Rem is a plain keyword: the text after it is scanned as code, not as a
    // comment.
    CheckTokenCases(hl, {
        {0, "Dim DIM dim Dimension", {{"Dim", Key}, {" ", Spc}, {"DIM", Key}, {" ", Spc}, {"dim", Key}, {" ", Spc},
                                      {"Dimension", Id}}, 0},
        {0, "a<>b<=c>=d=>e", {{"a", Id}, {"<>", Sym}, {"b", Id}, {"<=", Sym}, {"c", Id}, {">=", Sym}, {"d", Id},
                              {"=", Sym}, {">", Sym}, {"e", Id}}, 0},
        {0, "<<", {{"<", Sym}, {"<", Sym}}, 0},
        {0, "d = #1/1/2000# + 1", {{"d", Id}, {" ", Spc}, {"=", Sym}, {" ", Spc}, {"#1/1/2000#", Str}, {" ", Spc},
                                   {"+", Sym}, {" ", Spc}, {"1", Num}}, 0},
        {0, "x #open", {{"x", Id}, {" ", Spc}, {"#open", Str}}, 0},
        {0, "##", {{"##", Str}}, 0},
        {0, "1..2 3.5E2x", {{"1..2", Num}, {" ", Spc}, {"3.5E2", Num}, {"x", Id}}, 0},
        {0, "x = 1 ' note \"q\"", {{"x", Id}, {" ", Spc}, {"=", Sym}, {" ", Spc}, {"1", Num}, {" ", Spc},
                                   {"' note \"q\"", Com}}, 0},
        {0, "Rem text", {{"Rem", Key}, {" ", Spc}, {"text", Id}}, 0},
        {0, "a$", {{"a", Id}, {"$", Id}}, 0},
        {0, "\"a\"\"b\"", {{"\"a\"", Str}, {"\"b\"", Str}}, 0},
        {0, "\"\"\"x\"", {{"\"\"\"x\"", Str}}, 0},
        {0, "\"open", {{"\"open", Str}}, 0},
        {0, "&()*+,-./:;=^{}", {{"&", Sym}, {"(", Sym}, {")", Sym}, {"*", Sym}, {"+", Sym}, {",", Sym}, {"-", Sym},
                                {".", Sym}, {"/", Sym}, {":", Sym}, {";", Sym}, {"=", Sym}, {"^", Sym}, {"{", Sym},
                                {"}", Sym}}, 0},
        {0, "!%?@[\\]`|~\xe9", {{"!", Id}, {"%", Id}, {"?", Id}, {"@", Id}, {"[", Id}, {"\\", Id}, {"]", Id},
                                {"`", Id}, {"|", Id}, {"~", Id}, {"\xe9", Id}}, 0},
        {0, "\t \x01x\r\ny", {{"\t \x01", Spc}, {"x", Id}, {"\r\n", Spc}, {"y", Id}}, 0},
        {0, "", {}, 0},
        // no range: a start range that any other language would keep is ignored
        {1, "x ' c", {{"x", Id}, {" ", Spc}, {"' c", Com}}, 0},
        {7, "Sub", {{"Sub", Key}}, 0},
    });
}

TEST(VBScriptHighlighter, EveryKeywordIsAKeywordInAnyLetterCase)
{
    TVBScriptHighlighter hl;
    const std::vector<std::string> words = Words(Keywords);
    // Guards the list itself: a word lost from it would otherwise just go untested.
    EXPECT_EQ(words.size(), 42u);
    ExpectKeywordsInAnyCase(hl, 0, words, Key);
}

TEST(VBScriptHighlighter, AttributesAndDescription)
{
    TVBScriptHighlighter hl;
    // Colours not given here are expected to be clNone. The second list is in role order, not name
    // order, and its length matters: role 5 must give nullptr.
    scanner_contract::ExpectAttributes(
        hl,
        {{"Comment", fsItalic}, {"Identifier", 0}, {"Number", 0}, {"Reserved word", fsBold}, {"Space", 0},
         {"String", 0}, {"Symbol", 0}},
        {"Comment", "Identifier", "Reserved word", "String", "Space"});
    EXPECT_EQ(hl.LanguageName(), "MS VBScript");
    EXPECT_EQ(hl.DefaultFilter(), "VBScript files (*.vbs)|*.vbs");
    EXPECT_EQ(hl.IdentifierChars().count(), 63u);
    // A range set from outside must not stick, or equal lines could get different stored ranges.
    hl.SetRange(1);
    EXPECT_EQ(hl.GetRange(), 0u);
}
