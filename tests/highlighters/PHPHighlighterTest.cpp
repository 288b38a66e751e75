/*
 * Checks how the PHP highlighter cuts a line into tokens, which attribute each token gets and
 * which range is handed on to the next line. The token table does most of this: a row holds the
 * start range, the line, the expected tokens and the expected end range, so a string or block
 * comment left open shows as a nonzero end range. The other tests go through the keyword list, the
 * attribute styles, the description and range accessors, and input generated from awkward
 * fragments. No highlighter object is shared between tests, so no scanning state passes from one
 * to another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HighlighterTestSupport.h"
#include "ScannerContract.h"
#include "highlighters/PHPHighlighter.h"

namespace {

// The numbers matter as well as the names: one table row starts from 0x103 and a later check sets
// 0x102, and both rely on the low byte being 3 for a block comment and 2 for a double-quoted
// string. Comments begun with # or // need no value, since they end with their line.
constexpr TRange Normal = 0, InSingle = 1, InDouble = 2, InComment = 3;

// Tokens are compared by attribute name, so these strings must match the highlighter's own names
// letter for letter.
const std::string Com = "Comment", Id = "Identifier", Bad = "Invalid symbol", Key = "Reserved word", Num = "Number",
                  Spc = "Space", Str = "String", Sym = "Symbol", Var = "Variable";

// The line breaks and indents are part of the raw string, so the list is usable only after Words
// has split it at the blanks.
const char* const Keywords = R"(
    __FILE__ __LINE__ and array break case cfunction class const continue default die do double echo
    else elseif empty endfor endif endswitch endwhile eval exit extends false float for function global
    highlight_file highlight_string if include int integer isset list new object old_function or print
    real require return show_source static string switch true unset var while xor)";

}  // namespace

TEST(PHPHighlighter, TokenTable)
{
    // One object serves the whole table, so a row must start from its own range and not from what
    // the row before left: "open ends in InDouble, yet the next row starts in Normal.
    TPHPHighlighter hl;
    CheckTokenCases(hl, {
        // words: keywords in any letter case
        {Normal, "echo ECHO Echo Echo2", {{"echo", Key}, {" ", Spc}, {"ECHO", Key}, {" ", Spc}, {"Echo", Key},
                                          {" ", Spc}, {"Echo2", Id}}, Normal},
        {Normal, "__FILE__ highlight_string _x", {{"__FILE__", Key}, {" ", Spc}, {"highlight_string", Key},
                                                  {" ", Spc}, {"_x", Id}}, Normal},
        {Normal, "<?php", {{"<", Sym}, {"?", Sym}, {"php", Id}}, Normal},
        // variables and the at sign
        {Normal, "$name $ $1a $a_b2.", {{"$name", Var}, {" ", Spc}, {"$", Var}, {" ", Spc}, {"$1a", Var}, {" ", Spc},
                                        {"$a_b2", Var}, {".", Sym}}, Normal},
        {Normal, "$$x", {{"$", Var}, {"$x", Var}}, Normal},
        {Normal, "@fopen($f)", {{"@", Bad}, {"fopen", Id}, {"(", Sym}, {"$f", Var}, {")", Sym}}, Normal},
        // numbers
        {Normal, "5-3", {{"5-3", Num}}, Normal},
        {Normal, "1..5", {{"1", Num}, {".", Sym}, {".", Sym}, {"5", Num}}, Normal},
        {Normal, "1.5e3 0x1FL 12abc 3g", {{"1.5e3", Num}, {" ", Spc}, {"0x1FL", Num}, {" ", Spc}, {"12abc", Num},
                                          {" ", Spc}, {"3", Num}, {"g", Id}}, Normal},
        {Normal, ".5", {{".", Sym}, {"5", Num}}, Normal},
        // symbols
        {Normal, "<<= << <= < >= >> > == => = != ! %= % *= * ^= ^",
         {{"<<=", Sym}, {" ", Spc}, {"<<", Sym}, {" ", Spc}, {"<=", Sym}, {" ", Spc}, {"<", Sym}, {" ", Spc},
          {">=", Sym}, {" ", Spc}, {">>", Sym}, {" ", Spc}, {">", Sym}, {" ", Spc}, {"==", Sym}, {" ", Spc},
          {"=>", Sym}, {" ", Spc}, {"=", Sym}, {" ", Spc}, {"!=", Sym}, {" ", Spc}, {"!", Sym}, {" ", Spc},
          {"%=", Sym}, {" ", Spc}, {"%", Sym}, {" ", Spc}, {"*=", Sym}, {" ", Spc}, {"*", Sym}, {" ", Spc},
          {"^=", Sym}, {" ", Spc}, {"^", Sym}}, Normal},
        {Normal, "&= && & += ++ + -= -- -> - |= || | /= /",
         {{"&=", Sym}, {" ", Spc}, {"&&", Sym}, {" ", Spc}, {"&", Sym}, {" ", Spc}, {"+=", Sym}, {" ", Spc},
          {"++", Sym}, {" ", Spc}, {"+", Sym}, {" ", Spc}, {"-=", Sym}, {" ", Spc}, {"--", Sym}, {" ", Spc},
          {"->", Sym}, {" ", Spc}, {"-", Sym}, {" ", Spc}, {"|=", Sym}, {" ", Spc}, {"||", Sym}, {" ", Spc},
          {"|", Sym}, {" ", Spc}, {"/=", Sym}, {" ", Spc}, {"/", Sym}}, Normal},
        {Normal, ">>= ===", {{">>", Sym}, {"=", Sym}, {" ", Spc}, {"==", Sym}, {"=", Sym}}, Normal},
        {Normal, "(),.:;?[]{}~", {{"(", Sym}, {")", Sym}, {",", Sym}, {".", Sym}, {":", Sym}, {";", Sym}, {"?", Sym},
                                  {"[", Sym}, {"]", Sym}, {"{", Sym}, {"}", Sym}, {"~", Sym}}, Normal},
        // any other character is shown as an identifier
        {Normal, "\\`\x7f\xe9", {{"\\", Id}, {"`", Id}, {"\x7f", Id}, {"\xe9", Id}}, Normal},
        // strings: a backslash keeps a double quote in; an unclosed string goes on in the next line
        {Normal, "\"a\\\"b\" x", {{"\"a\\\"b\"", Str}, {" ", Spc}, {"x", Id}}, Normal},
        {Normal, "'a\\'b'", {{"'a\\'", Str}, {"b", Id}, {"'", Str}}, InSingle},
        {Normal, "'a''b'", {{"'a'", Str}, {"'b'", Str}}, Normal},
        {Normal, "'it\"s' \"it's\"", {{"'it\"s'", Str}, {" ", Spc}, {"\"it's\"", Str}}, Normal},
        {Normal, "x = 'open", {{"x", Id}, {" ", Spc}, {"=", Sym}, {" ", Spc}, {"'open", Str}}, InSingle},
        {Normal, "\"open", {{"\"open", Str}}, InDouble},
        {Normal, "\"a\\\"", {{"\"a\\\"", Str}}, InDouble},
        {Normal, "'", {{"'", Str}}, InSingle},
        {InSingle, "still open", {{"still open", Str}}, InSingle},
        {InSingle, "closed' x", {{"closed'", Str}, {" ", Spc}, {"x", Id}}, Normal},
        {InSingle, "' x", {{"'", Str}, {" ", Spc}, {"x", Id}}, Normal},
        {InSingle, "a\"b", {{"a\"b", Str}}, InSingle},
        {InSingle, "", {}, InSingle},
        {InDouble, "a\\\"b\" c", {{"a\\\"b\"", Str}, {" ", Spc}, {"c", Id}}, Normal},
        {InDouble, "it's", {{"it's", Str}}, InDouble},
        // a line end inside the line is a blank, and the string goes on after it
        {InSingle, "\rx' y", {{"\r", Spc}, {"x'", Str}, {" ", Spc}, {"y", Id}}, Normal},
        {Normal, "'a\nb' c", {{"'a", Str}, {"\n", Spc}, {"b'", Str}, {" ", Spc}, {"c", Id}}, Normal},
        // comments
        {Normal, "/* a */ b", {{"/* a */", Com}, {" ", Spc}, {"b", Id}}, Normal},
        {Normal, "x /* a", {{"x", Id}, {" ", Spc}, {"/* a", Com}}, InComment},
        {Normal, "/*", {{"/*", Com}}, InComment},
        {Normal, "/**/x", {{"/**/", Com}, {"x", Id}}, Normal},
        {Normal, "/*/ x", {{"/*/ x", Com}}, InComment},
        {InComment, "more */ y", {{"more */", Com}, {" ", Spc}, {"y", Id}}, Normal},
        {InComment, "*/", {{"*/", Com}}, Normal},
        {InComment, "/ * still", {{"/ * still", Com}}, InComment},
        {InComment, "", {}, InComment},
        {InComment, "\r*/", {{"\r", Spc}, {"*/", Com}}, Normal},
        {Normal, "# note 'x", {{"# note 'x", Com}}, Normal},
        {Normal, "a // b /* c", {{"a", Id}, {" ", Spc}, {"// b /* c", Com}}, Normal},
        {Normal, "//", {{"//", Com}}, Normal},
        {Normal, "a/b", {{"a", Id}, {"/", Sym}, {"b", Id}}, Normal},
        // blanks and line ends
        {Normal, "\t  \x01\x1fx", {{"\t  \x01\x1f", Spc}, {"x", Id}}, Normal},
        {Normal, "a\r\n\nb", {{"a", Id}, {"\r\n", Spc}, {"\n", Spc}, {"b", Id}}, Normal},
        {Normal, "", {}, Normal},
        // a range the language never stores reads as the ordinary state
        {7, "x", {{"x", Id}}, Normal},
        {0x103, "x */", {{"x */", Com}}, Normal},  // only the low byte counts
    });
}

TEST(PHPHighlighter, EveryKeywordIsAKeywordInAnyLetterCase)
{
    TPHPHighlighter hl;
    const std::vector<std::string> words = Words(Keywords);
    // Guards the list itself: a word lost, or run together with its neighbour, would otherwise
    // just go untested.
    EXPECT_EQ(words.size(), 55u);
    ExpectKeywordsInAnyCase(hl, Normal, words, Key);
    // One more letter must turn a keyword into an identifier, which shows that the whole word is
    // compared and not a prefix: else is reserved, elsex is not.
    for (const std::string& w : words)
        EXPECT_EQ(ScanLine(hl, Normal, w + "x").Tokens, (std::vector<Tok>{{w + "x", Id}}));
}

TEST(PHPHighlighter, AttributesAndDescription)
{
    TPHPHighlighter hl;
    scanner_contract::ExpectAttributes(hl,
                                       {{"Comment", fsItalic}, {"Identifier", 0}, {"Invalid symbol", 0}, {"Number", 0},
                                        {"Reserved word", fsBold}, {"Space", 0}, {"String", 0}, {"Symbol", 0},
                                        {"Variable", 0}},
                                       {"Comment", "Identifier", "Reserved word", "String", "Space"});
    EXPECT_EQ(hl.LanguageName(), "PHP");
    EXPECT_EQ(hl.DefaultFilter(), "PHP files (*.php,*.php3,*.phtml,*.inc)|*.php;*.php3;*.phtml;*.inc");
    const TCharSet ident = hl.IdentifierChars();
    // 26 capitals, 26 small letters, 10 digits and the underscore make 63.
    EXPECT_EQ(ident.count(), 63u);
    EXPECT_TRUE(ident.test('_') && ident.test('9') && ident.test('z'));
    // The dollar sign is no identifier character here, although the scanner returns $name as one
    // Variable token.
    EXPECT_FALSE(ident.test('$'));

    EXPECT_EQ(hl.GetRange(), Normal);
    // The low byte of 0x102 is 2, so the range reads back as InDouble and the higher bits are
    // dropped.
    hl.SetRange(0x102);
    EXPECT_EQ(hl.GetRange(), InDouble);
    hl.ResetRange();
    EXPECT_EQ(hl.GetRange(), Normal);
}

TEST(PHPHighlighter, GeneratedInputKeepsTheScannerContract)
{
    const scanner_contract::MakeFn make = [] { return std::make_unique<TPHPHighlighter>(); };
    // Openers, closers and lone halves are separate pieces, so joining them can leave a string or
    // comment open, or put a line end in the middle of one.
    const std::vector<std::string> fragments = {
        "/*", "*/", "//", "/", "*", "#", "'", "\"", "\\\"", "\\", "$", "$a1", "@", "echo", "ECHO", "__FILE__", "x_1",
        "5-3", "1..5", ".", "0x1FL", "<<=", "<", "=>", "||", "->", "!=", "`", "\xe9", " ", "\t", "\r", "\n", "?>",
    };
    scanner_contract::CheckCoverageDeterminismAndNul(make, fragments, 41);
    scanner_contract::CheckStoredRangesEqualOnePass(make, fragments, 42);
    // Passing all four named ranges brings in the states in which a line continues an open string
    // or comment.
    scanner_contract::CheckAnyBytesAndMegabyteLines(make, fragments, {Normal, InSingle, InDouble, InComment}, 43);
}
