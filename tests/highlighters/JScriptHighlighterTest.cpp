/*
 * Runs single lines through the JavaScript highlighter and compares what comes out with fixed
 * expectations. The token checks go through the shared helpers, which set a start range, hand over
 * the line and step to its end, collecting text and attribute names. A second route through the
 * same highlighter skips straight to the end of the line and has to arrive at the same range. That
 * range is the state handed from one line to the next, so it is set before the line in both
 * routes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HighlighterTestSupport.h"
#include "ScannerContract.h"
#include "highlighters/JScriptHighlighter.h"

namespace {

constexpr TRange Normal = 0, InComment = 1;

// Compared as exact text with the name of each token's attribute, so renaming an attribute in the
// highlighter breaks the token tests.
const std::string Com = "Comment", Id = "Identifier", Key = "Reserved word", Num = "Number", Spc = "Space",
                  Str = "String", Sym = "Symbol";

// Words splits this only at spaces and line feeds, so the indentation and the leading line break
// give no empty words, while a tab would stay part of a word. The list is not everything that is
// coloured as reserved: the token table also expects that for "LN7".
const char* const Keywords = R"(
    abs acos action alert alinkColor Anchor anchors appCodeName Applet applets appName appVersion Area
    arguments Array asin atan atan2 back bgColor big blink blur bold Boolean border break Button caller
    ceil charAt Checkbox checked clearTimeout click close closed comment complete confirm constructor
    continue cookie cos current Date defaultChecked defaultSelected defaultStatus defaultValue
    description document domain E elements else embeds enabledPlugin encoding escape eval exp fgColor
    filename FileUpload fixed floor focus fontcolor fontsize for Form forms forward Frame frames
    Function getDate getDay getHours getMinutes getMonth getSeconds getTime getTimezoneOffset getYear
    go hash height Hidden history host hostname href hspace if Image images in index indexOf isNaN
    italics javaEnabled join lastIndexOf lastModified length Link linkColor links LN10 LN2 location log
    LOG10E LOG2E loop lowsrc Math max MAX_VALUE method MimeType mimeTypes min MIN_VALUE name NaN
    navigator NEGATIVE_INFINITY new next Number object onAbort onBlur onChange onClick onError onFocus
    onLoad onMouseOut onMouseOver onReset onSelect onSubmit onUnload open opener Option options parent
    parse parseFloat parseInt Password pathname PI Plugin plugins port POSITIVE_INFINITY pow previous
    prompt property protocol prototype Radio random referrer refresh reload replace reset return
    reverse round scroll search Select selected selectedIndex self setDate setHours setMinutes setMonth
    setSeconds setTime setTimeout setYear sin small sort split sqrt SQRT1_2 SQRT2 src status strike
    String sub submit substring suffixes sup taint taintEnabled tan target Text Textarea this title
    toGMTString toLocaleString toLowerCase top toString toUpperCase type unescape untaint URL userAgent
    UTC value valueOf var vlinkColor vspace while width window with write writeln)";

}  // namespace

TEST(JScriptHighlighter, TokenTable)
{
    TJScriptHighlighter hl;
    CheckTokenCases(hl, {
        // words
        {Normal, "if iff IF", {{"if", Key}, {" ", Spc}, {"iff", Id}, {" ", Spc}, {"IF", Key}}, Normal},
        {Normal, "MATH LN2 LN7 ln10 LN", {{"MATH", Key}, {" ", Spc}, {"LN2", Key}, {" ", Spc}, {"LN7", Key}, {" ", Spc},
                                          {"ln10", Key}, {" ", Spc}, {"LN", Id}}, Normal},
        {Normal, "document.write", {{"document", Key}, {".", Sym}, {"write", Key}}, Normal},
        {Normal, "a_b.c", {{"a_b", Id}, {".", Sym}, {"c", Id}}, Normal},
        // numbers
        {Normal, "1..5", {{"1", Num}, {".", Sym}, {".", Sym}, {"5", Num}}, Normal},
        {Normal, "12.5e10", {{"12.5e10", Num}}, Normal},
        {Normal, "0x1F", {{"0", Num}, {"x1F", Id}}, Normal},
        {Normal, "$ffz", {{"$ff", Num}, {"z", Id}}, Normal},
        {Normal, "#12a", {{"#12", Str}, {"a", Id}}, Normal},
        // symbols
        {Normal, "a/=b", {{"a", Id}, {"/=", Sym}, {"b", Id}}, Normal},
        {Normal, "%= *= % *", {{"%=", Sym}, {" ", Spc}, {"*=", Sym}, {" ", Spc}, {"%", Sym}, {" ", Spc}, {"*", Sym}},
         Normal},
        {Normal, "a==b", {{"a", Id}, {"=", Sym}, {"=", Sym}, {"b", Id}}, Normal},
        {Normal, "++ += && &= || |= -- -= ->", {{"++", Sym}, {" ", Spc}, {"+=", Sym}, {" ", Spc}, {"&&", Sym},
                                                {" ", Spc}, {"&=", Sym}, {" ", Spc}, {"||", Sym}, {" ", Spc},
                                                {"|=", Sym}, {" ", Spc}, {"--", Sym}, {" ", Spc}, {"-=", Sym},
                                                {" ", Spc}, {"->", Sym}}, Normal},
        {Normal, "--->", {{"--", Sym}, {"->", Sym}}, Normal},
        {Normal, "...x", {{"...", Sym}, {"x", Id}}, Normal},
        {Normal, "(a[1]){};:,!~<>", {{"(", Sym}, {"a", Id}, {"[", Sym}, {"1", Num}, {"]", Sym}, {")", Sym},
                                     {"{", Sym}, {"}", Sym}, {";", Sym}, {":", Sym}, {",", Sym}, {"!", Sym},
                                     {"~", Sym}, {"<", Sym}, {">", Sym}}, Normal},
        {Normal, "a?b^c@\\`\xe9", {{"a", Id}, {"?", Str}, {"b", Id}, {"^", Str}, {"c", Id}, {"@", Str}, {"\\", Str},
                                   {"`", Str}, {"\xe9", Str}}, Normal},
        {Normal, "/", {{"/", Sym}}, Normal},
        // strings
        {Normal, "'a''b'", {{"'a'", Str}, {"'b'", Str}}, Normal},
        {Normal, "\"it's\" 'say \"hi\"'", {{"\"it's\"", Str}, {" ", Spc}, {"'say \"hi\"'", Str}}, Normal},
        {Normal, "\"a\\\"b\"", {{"\"a\\\"", Str}, {"b", Id}, {"\"", Str}}, Normal},  // no escapes
        {Normal, "'open", {{"'open", Str}}, Normal},
        {Normal, "''", {{"''", Str}}, Normal},
        {Normal, "'''x'", {{"'''x'", Str}}, Normal},
        // comments
        {Normal, "x /* abc", {{"x", Id}, {" ", Spc}, {"/* abc", Com}}, InComment},
        {InComment, "abc */ x", {{"abc */", Com}, {" ", Spc}, {"x", Id}}, Normal},
        {InComment, "*/x", {{"*/", Com}, {"x", Id}}, Normal},
        {InComment, "still", {{"still", Com}}, InComment},
        {InComment, "", {}, InComment},
        {Normal, "/*/ x", {{"/*/ x", Com}}, InComment},
        {Normal, "/**/x", {{"/**/", Com}, {"x", Id}}, Normal},
        {Normal, "/* a */ b", {{"/* a */", Com}, {" ", Spc}, {"b", Id}}, Normal},
        {Normal, "a // b /* c", {{"a", Id}, {" ", Spc}, {"// b /* c", Com}}, Normal},
        // blanks and line ends
        {Normal, "\t  \x01x", {{"\t  \x01", Spc}, {"x", Id}}, Normal},
        {Normal, "a\r\n\nb", {{"a", Id}, {"\r\n", Spc}, {"\n", Spc}, {"b", Id}}, Normal},
        {Normal, "", {}, Normal},
    });
}

// The range scan looks only at quotes and "/" outside comments: from every start range it ends
// where the token walk ends, in the same range, also where a string or a "//" comment stops at a
// line feed or a carriage return, a "/*" comment goes on over one, or a NUL ends the line.
TEST(JScriptHighlighter, TheRangeScanEndsWhereTheTokenWalkEnds)
{
    // Lines holding a NUL are built with an explicit length of 7, because construction from a
    // plain literal would stop at the NUL and drop the text behind it, which is there to show that
    // it has no effect.
    const std::vector<std::string> lines = {
        "/*", "/*/", "/**/", " /*/ */ a", "*/ b /* c", " '/*'", " \"/*\"", " 'a\r/*", " \"a\n/* */", " '''/*'",
        " \"\"\"/*\"", " ''/*", " '\"/*'", "a/b", "a /= b /* c", " // x /* y", " // x\r/* y", " // x\n'/*'",
        " /*\r*/", " /*a*\r/", "x = 'it''s' /* c", "a--> /* b", std::string(" /*a\0*/", 7),
        std::string(" 'a\0'/*", 7), std::string(" //\0\r/*", 7), "s = \"a\" + 'b' /* z */ /* w"};
    TJScriptHighlighter hl;
    for (const std::string& line : lines) {
        const int end = static_cast<int>(std::min(line.find('\0'), line.size()));
        // 2 and 200 are neither of the named states. No particular result is demanded for them,
        // only that both routes agree.
        for (const TRange start : {Normal, InComment, TRange(2), TRange(200)}) {
            // The walk leaves the highlighter at the end of the line, so range and line are set
            // again before the skip. Otherwise the skip would start where the walk stopped and
            // prove nothing.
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

// Each word is scanned alone in four spellings and must come back whole as one token; "indexOf",
// for example, also as "indexof", "INDEXOF" and "InDeXoF".
TEST(JScriptHighlighter, EveryKeywordIsAKeywordInAnyLetterCase)
{
    TJScriptHighlighter hl;
    const std::vector<std::string> words = Words(Keywords);
    // Guards the list itself: a word lost, or two run together by a missing space, changes the
    // count. Adding a keyword means raising this number too.
    EXPECT_EQ(words.size(), 240u);
    ExpectKeywordsInAnyCase(hl, Normal, words, Key);
}

TEST(JScriptHighlighter, AttributesAndDescription)
{
    TJScriptHighlighter hl;
    scanner_contract::ExpectAttributes(
        hl,
        {{"Comment", fsItalic}, {"Identifier", 0}, {"Number", 0}, {"Reserved word", fsBold}, {"Space", 0},
         {"String", 0}, {"Symbol", 0}},
        {"Comment", "Identifier", "Reserved word", "String", "Space"});
    EXPECT_EQ(hl.LanguageName(), "Javascript");
    EXPECT_EQ(hl.DefaultFilter(), "Javascript files (*.js)|*.js");
    const TCharSet ident = hl.IdentifierChars();
    // 26 lower-case letters, 26 upper-case letters, ten digits and the underscore make 63.
    EXPECT_EQ(ident.count(), 63u);
    EXPECT_TRUE(ident.test('_') && ident.test('9') && ident.test('z'));
    EXPECT_EQ(hl.GetRange(), Normal);
    // 0x101 is 257, whose low byte is 1, hence the comment state below. Leaving the range at a
    // value other than 0 also gives the following reset something to undo.
    hl.SetRange(0x101);  // the low byte is kept
    EXPECT_EQ(hl.GetRange(), InComment);
    hl.ResetRange();
    EXPECT_EQ(hl.GetRange(), Normal);
}
