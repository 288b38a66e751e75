// The multi-language highlighter, mostly as the application configures it for pages: markers,
// the blocks between them, and the range that carries a block from line to line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "HighlighterTestSupport.h"
#include "TokDump.h"
#include "highlighters/CssHighlighter.h"
#include "highlighters/HTMLHighlighter.h"
#include "highlighters/JScriptHighlighter.h"
#include "highlighters/MultiHighlighter.h"
#include "highlighters/PageHighlighter.h"
#include "highlighters/RegexEngine.h"
#include "highlighters/VBScriptHighlighter.h"
#include "platform/Colors.h"
#include "platform/Exception.h"
#include "platform/Font.h"
#include "platform/StringList.h"

namespace {

// Ranges: HTML's text state outside every block, and each block in its highlighter's initial state.
constexpr TRange Html = 5, HtmlComment = 2, Js = 0x10000, Vbs = 0x20000, Css = 0x30000;

const std::string Mark = "Marker", Sym = "Symbol", Key = "Reserved word", Id = "Identifier", Num = "Number",
                  Spc = "Space", Txt = "Text", Str = "String", Com = "Comment";

std::vector<Tok> Concat(std::vector<Tok> A, const std::vector<Tok>& B)
{
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

}  // namespace

TEST(MultiHighlighter, MarkersOpenAndCloseSchemes)
{
    TPageHighlighter hl;
    const std::string jsTag = "<script language=\"javascript\">";
    CheckTokenCases(hl, {
        // A start tag alone: one marker, and the next line starts in the script block.
        {Html, jsTag, {{jsTag, Mark}}, Js},
        {Html, "<script language=\"JScript\">x=1;</script>",
         {{"<script language=\"JScript\">", Mark}, {"x", Id}, {"=", Sym}, {"1", Num}, {";", Sym},
          {"</script>", Mark}},
         Html},
        // Markers in the middle of a line; the line goes on outside the block after the end tag.
        {Html, "a <SCRIPT LANGUAGE=VBScript>Dim x</script> b",
         {{"a ", Txt}, {"<SCRIPT LANGUAGE=VBScript>", Mark}, {"Dim", Key}, {" ", Spc}, {"x", Id},
          {"</script>", Mark}, {" b", Txt}},
         Html},
        {Html, "<style type='text/css'>p", {{"<style type='text/css'>", Mark}, {"p", Id}}, Css},
        // A SCRIPT tag without LANGUAGE and a STYLE tag without TYPE start no block.
        {Html, "<SCRIPT>", {{"<", Sym}, {"SCRIPT", Key}, {">", Sym}}, Html},
        {Html, "<style>", {{"<", Sym}, {"style", Key}, {">", Sym}}, Html},
        // Outside every block an end tag is HTML.
        {Html, "</script>", {{"<", Sym}, {"/script", Key}, {">", Sym}}, Html},
        // "</script>" closes either script block.
        {Js, "x</script>", {{"x", Id}, {"</script>", Mark}}, Html},
        {Vbs, "x</script>", {{"x", Id}, {"</script>", Mark}}, Html},
        // A start tag inside a token of the outer highlighter (here a comment that began on an
        // earlier line) cuts the token: the text before it stays a comment, the block starts at
        // the tag.
        {HtmlComment, "x " + jsTag + " y", {{"x ", Com}, {jsTag, Mark}, {" ", Spc}, {"y", Id}}, Js},
        // Inside a block a start tag is ignored, and it ends the search for markers within the
        // token it falls in: the end tag inside the same string does not close the block.
        {Js, "a=\"<script language='javascript'></script>\";",
         {{"a", Id}, {"=", Sym}, {"\"<script language='javascript'></script>\"", Str}, {";", Sym}}, Js},
        // A block opened and closed twice on one line.
        {Html, "<style type=text/css>a</style><style type=text/css>b",
         {{"<style type=text/css>", Mark}, {"a", Id}, {"</style>", Mark}, {"<style type=text/css>", Mark},
          {"b", Id}},
         Css},
    });

    // Inside the style block "</script>" is style-sheet text.
    TCssHighlighter css;
    EXPECT_EQ(ScanLine(hl, Css, "a</script>").Tokens, ScanLine(css, 0, "a</script>").Tokens);

    // "</script>" makes two close markers at one position, one per script scheme.
    ScanLine(hl, Js, "</script>");
    ASSERT_EQ(hl.Markers().size(), 2u);
    EXPECT_EQ(hl.Markers()[0].Position, 1);
    EXPECT_EQ(hl.Markers()[1].Position, 1);
    EXPECT_NE(hl.Markers()[0].Scheme, hl.Markers()[1].Scheme);
    // Two end tags with nothing between them make one marker: the search resumes one character
    // after a match.
    const LineScan twice = ScanLine(hl, Css, "</style></style>");
    EXPECT_EQ(hl.Markers().size(), 1u);
    EXPECT_EQ(twice.Tokens, (std::vector<Tok>{{"</style>", Mark}, {"<", Sym}, {"/style", Key}, {">", Sym}}));
    EXPECT_EQ(hl.Markers().size(), 1u);
    // With one character between them both are found.
    ScanLine(hl, Css, "</style> </style>");
    EXPECT_EQ(hl.Markers().size(), 2u);
}

TEST(MultiHighlighter, MarkerLooksAndKinds)
{
    TPageHighlighter hl;
    ASSERT_EQ(hl.Schemes().Count(), 3);
    const char* const names[] = {"Javascript", "VBScript", "Stylesheets"};
    for (int i = 0; i < 3; ++i) {
        const TgmScheme* s = hl.Schemes().Items(i);
        EXPECT_EQ(s->SchemeName(), names[i]);
        EXPECT_EQ(s->MarkerAttri()->Name(), "Marker");
        EXPECT_EQ(s->MarkerAttri()->Background(), clYellow);
        EXPECT_EQ(s->MarkerAttri()->Foreground(), clBlack);
        EXPECT_EQ(s->MarkerAttri()->Style(), fsBold);
    }
    // A new scheme's marker: bold on yellow in the editor's text colour.
    TMultiHighlighter bare;
    const TgmScheme* s = bare.Schemes().Add();
    EXPECT_EQ(s->MarkerAttri()->Background(), clYellow);
    EXPECT_EQ(s->MarkerAttri()->Foreground(), clNone);
    EXPECT_EQ(s->MarkerAttri()->Style(), fsBold);
    EXPECT_EQ(bare.LanguageName(), "General Multi-Highlighter");
    EXPECT_EQ(bare.AttrCount(), 0);
    EXPECT_EQ(bare.DefaultAttribute(0), nullptr);

    // The marker is shown with its scheme's attribute; tokens of a block keep their own kinds.
    const LineScan scan = ScanLine(hl, Html, "<style type=text/css>p");
    ASSERT_EQ(scan.Tokens.size(), 2u);
    EXPECT_EQ(scan.Kinds[0], -1);
    EXPECT_EQ(scan.Kinds[1], TCssHighlighter::tkIdentifier);
    hl.SetRange(Html);
    hl.SetLine("<style type=text/css>p", 0);
    EXPECT_EQ(hl.GetTokenAttribute(), hl.Schemes().Items(TPageHighlighter::StylesheetsScheme)->MarkerAttri());
}

// Between its markers a block is coloured exactly as its own highlighter colours the block's text
// alone, and the text around it exactly as HTML colours that text alone.
TEST(MultiHighlighter, BlockTokensEqualTheStandaloneHighlighter)
{
    THTMLHighlighter html;
    TJScriptHighlighter js;
    TVBScriptHighlighter vbs;
    TCssHighlighter css;
    struct Block {
        const char* Start;
        const char* End;
        TCustomHighlighter* Own;
        TRange Range;
        std::vector<std::string> Fragments;
    };
    const std::vector<Block> blocks = {
        {"<script language=\"javascript\">", "</script>", &js, Js,
         {"var", " ", "x", "=", "1.5e3", "\"s\"", "'t'", "/*", "*/", "//", "if", "(", ")", ";", "\t", "&&", ">", "/",
          "document", ".", "$f", "#1"}},
        {"<SCRIPT LANGUAGE='JavaScript'>", "</SCRIPT>", &js, Js, {"x", " ", "/*", "*/", "\"a", "'", "+=", ">"}},
        {"<script language=vbscript>", "</script>", &vbs, Vbs,
         {"Dim", " ", "x", "=", "\"s\"\"\"", "'", "#1/1/99#", "rem", "&H1F", "If", "Then", ">", ":"}},
        {"<style type=\"text/css\">", "</style>", &css, Css,
         {"p", " ", "{", "}", "color", ":", "#fff", "/*", "*/", "1.5em", "'a'", "\"b\"", ";", ">", "-"}},
    };
    const std::vector<std::string> around = {"", "text ", "<p>", "<b>x</b> ", "&amp; ", "<a href=\"y\">z</a>"};
    const auto noTag = [](std::string Line) {
        for (char& c : Line)
            if (c == '<')
                c = '(';
        return Line;
    };

    TPageHighlighter page;
    std::mt19937 rng(99);
    for (int i = 0; i < 400; ++i) {
        const Block& b = blocks[static_cast<size_t>(i) % blocks.size()];
        const std::string before = around[rng() % around.size()], after = around[rng() % around.size()];
        const std::string text = noTag(RandomLine(rng, b.Fragments, 12));
        SCOPED_TRACE("block text \"" + text + "\"");

        // A block opened and closed on one line: it starts in its highlighter's initial state,
        // and the text after it in HTML's.
        std::vector<Tok> want = ScanLine(html, Html, before).Tokens;
        want.push_back({b.Start, Mark});
        want = Concat(want, ScanLine(*b.Own, 0, text).Tokens);
        want.push_back({b.End, Mark});
        want = Concat(want, ScanLine(html, Html, after).Tokens);
        const LineScan line = ScanLine(page, Html, before + b.Start + text + b.End + after);
        EXPECT_EQ(line.Tokens, want);
        EXPECT_EQ(line.EndRange, ScanLine(html, Html, after).EndRange);

        // A line inside a block, from every state the block's highlighter may leave.
        for (const TRange r : {0u, 1u}) {
            const LineScan own = ScanLine(*b.Own, r, text);
            const LineScan inside = ScanLine(page, b.Range | r, text);
            EXPECT_EQ(inside.Tokens, own.Tokens);
            EXPECT_EQ(inside.Kinds, own.Kinds);
            EXPECT_EQ(inside.EndRange, b.Range | (own.EndRange & 0xFFFF));
        }
    }
}

TEST(MultiHighlighter, RangeCarriesBlocksAcrossLines)
{
    TPageHighlighter hl;
    hl.ResetRange();
    EXPECT_EQ(hl.GetRange(), Html);  // HTML's initial range

    struct Line {
        std::string Text;
        TRange End;
    };
    const std::vector<Line> lines = {
        {"<p><script language=\"javascript\">", Js},
        {"var a; /* open", Js | TJScriptHighlighter::rsANSI},
        {"", Js | TJScriptHighlighter::rsANSI},
        {"still */ b", Js},
        {"</script><style type=\"text/css\">", Css},
        {"p { color: red } /* c", Css | TCssHighlighter::rsCStyle},
        {"*/ </style><script language=vbscript>", Vbs},
        {"Dim a", Vbs},
        {"</script><a", THTMLHighlighter::rsParam},
        {"href=x>", Html},
    };
    // The editor's range scan: each line from the range the previous one ended in.
    std::vector<TRange> starts;
    std::vector<LineScan> scans;
    TRange range = Html;
    for (const Line& l : lines) {
        starts.push_back(range);
        scans.push_back(ScanLine(hl, range, l.Text));
        EXPECT_EQ(scans.back().EndRange, l.End) << l.Text;
        range = scans.back().EndRange;
    }
    // Painting in another order gives the same tokens: a line depends only on its start range.
    for (size_t k = lines.size(); k-- > 0;) {
        const LineScan again = ScanLine(hl, starts[k], lines[k].Text);
        EXPECT_EQ(again.Tokens, scans[k].Tokens) << lines[k].Text;
        EXPECT_EQ(again.EndRange, scans[k].EndRange) << lines[k].Text;
    }
}

// A stored range that names a scheme the highlighter does not have, or a scheme without a
// highlighter, starts the line outside every block in HTML's initial state.
TEST(MultiHighlighter, RangesThatNameNoUsableScheme)
{
    THTMLHighlighter html;
    TPageHighlighter page;
    const std::string line = "a <b>c</b> d=\"e\"";
    const LineScan want = ScanLine(html, Html, line);
    for (const TRange r : {0x40000u, 0x40005u, 0xFFFF0003u, 0x10000u * 200}) {
        const LineScan got = ScanLine(page, r, line);
        EXPECT_EQ(got.Tokens, want.Tokens) << std::hex << r;
        EXPECT_EQ(got.EndRange, want.EndRange) << std::hex << r;
    }

    // A scheme without a highlighter is never entered.
    TJScriptHighlighter js;
    TMultiHighlighter multi;
    multi.SetDefaultHighlighter(&html);
    TgmScheme* s = multi.Schemes().Add();
    s->SetStartExpr("<x>");
    s->SetEndExpr("</x>");
    const LineScan plain = ScanLine(multi, Html, "<x>y</x>");
    EXPECT_EQ(plain.Tokens, ScanLine(html, Html, "<x>y</x>").Tokens);
    EXPECT_EQ(plain.EndRange, Html);
    EXPECT_EQ(ScanLine(multi, 0x10000, "y").Tokens, ScanLine(html, Html, "y").Tokens);
    // Once it has one, it is.
    s->SetHighlighter(&js);
    EXPECT_EQ(ScanLine(multi, Html, "<x>y").Tokens, (std::vector<Tok>{{"<x>", "Marker"}, {"y", Id}}));
    EXPECT_EQ(multi.GetRange(), 0x10000u);
}

TEST(MultiHighlighter, WithoutDefaultHighlighter)
{
    TMultiHighlighter multi;
    TgmScheme* s = multi.Schemes().Add();
    s->SetStartExpr("<s>");
    s->SetEndExpr("</s>");
    multi.SetRange(0x10000);
    multi.SetLine("a<s>b", 0);
    EXPECT_TRUE(multi.EndOfLine());
    EXPECT_EQ(multi.GetToken(), "a<s>b");
    EXPECT_EQ(multi.GetTokenPos(), 0);
    EXPECT_EQ(multi.GetTokenAttribute(), nullptr);
    EXPECT_EQ(multi.GetRange(), 0u);
}

// Expressions are compiled once for as long as the schemes do not change, yet every line still
// raises what the expression raises, after the markers found before it.
TEST(MultiHighlighter, ExpressionErrors)
{
    THTMLHighlighter html;
    TJScriptHighlighter js;
    TMultiHighlighter multi;
    multi.SetDefaultHighlighter(&html);
    TgmScheme* good = multi.Schemes().Add();
    good->SetStartExpr("a");
    good->SetEndExpr("b");
    good->SetHighlighter(&js);
    TgmScheme* bad = multi.Schemes().Add();
    bad->SetStartExpr("(");
    bad->SetHighlighter(&js);
    const auto error = [&](const std::string& Line) {
        try {
            multi.SetLine(Line, 0);
        } catch (const Exception& e) {
            return e.Message();
        }
        return std::string();
    };
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(error("xaya"), "unmatched ()");
        ASSERT_EQ(multi.Markers().size(), 2u);  // the first scheme's open markers
        EXPECT_EQ(multi.Markers()[1].Position, 4);
        // Their text stays readable, though the line handed over is gone.
        EXPECT_EQ(multi.Markers()[1].Text, "a");
    }
    EXPECT_EQ(error(""), "unmatched ()");
    // An empty expression fails only where there is text to search.
    bad->SetStartExpr("");
    EXPECT_EQ(error(""), "");
    bad->SetEndExpr("c");
    EXPECT_EQ(error("x"), "Not assigned expression property");
    bad->SetStartExpr("d");
    EXPECT_EQ(error("xd"), "");
    EXPECT_EQ(ScanLine(multi, Html, "xdy").Tokens, (std::vector<Tok>{{"x", Txt}, {"d", "Marker"}, {"y", Id}}));
}

// Expressions that match the empty string make markers of no length; each is met once, so a
// line always comes to its end.
TEST(MultiHighlighter, EmptyMarkersEnd)
{
    THTMLHighlighter html;
    TJScriptHighlighter js;
    TMultiHighlighter multi;
    multi.SetDefaultHighlighter(&html);
    TgmScheme* s = multi.Schemes().Add();
    s->SetStartExpr("b*");
    s->SetEndExpr("c*");
    s->SetHighlighter(&js);
    for (const std::string& line : {std::string("abcabc"), std::string(), std::string("bbb"), std::string("c"),
                                   std::string("x\0b", 3)}) {
        const LineScan scan = ScanLine(multi, Html, line, 1000);
        std::string joined;
        for (const Tok& t : scan.Tokens)
            joined += t.Text;
        EXPECT_EQ(joined, line.substr(0, line.find('\0'))) << line;
    }
}

// orvane-tokdump --lang page: the page highlighter as the application configures it, each line
// from the range the scan stored for it.
TEST(MultiHighlighter, TokDumpOfAPage)
{
    std::unique_ptr<TCustomHighlighter> hl = CreateTokDumpHighlighter(TokDumpLangFromName("page"));
    ASSERT_TRUE(hl);
    TStringList lines;
    lines.SetText("<p><script language=\"javascript\">\r\nvar a; /* c\r\n</script>x\r\n");
    char* buf = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buf, &size);
    ASSERT_TRUE(out);
    TokDump(*hl, lines, -1, out);
    std::fclose(out);
    const std::string text(buf, size);
    std::free(buf);
    EXPECT_EQ(text,
              "#1 00000005\n"
              "0\tSymbol\t<\n"
              "1\tReserved word\tp\n"
              "2\tSymbol\t>\n"
              "3\tMarker\t<script language=\"javascript\">\n"
              "#2 00010000\n"
              "0\tReserved word\tvar\n"
              "3\tSpace\t \n"
              "4\tIdentifier\ta\n"
              "5\tSymbol\t;\n"
              "6\tSpace\t \n"
              "7\tComment\t/* c\n"
              "#3 00010001\n"
              "0\tMarker\t</script>\n"
              "9\tText\tx\n");
}

// A line of hundreds of blocks, as a page squeezed onto one line comes: each block starts in its
// highlighter's initial state and the text after it in HTML's, just as blocks on lines of their
// own do; and the range scan, which reads the line's tokens in one call, ends in the state the
// token walk ends in, also from inside a block.
TEST(MultiHighlighter, ALineOfManyBlocks)
{
    THTMLHighlighter html;
    TJScriptHighlighter js;
    TVBScriptHighlighter vbs;
    TCssHighlighter css;
    struct Block {
        const char* Start;
        const char* End;
        TCustomHighlighter* Own;
        std::vector<std::string> Fragments;
    };
    const std::vector<Block> blocks = {
        {"<script language=\"javascript\">", "</script>", &js, {"var", " ", "x", "=", "1.5", "\"s\"", "'t'", ";", "/"}},
        {"<SCRIPT LANGUAGE=VBScript>", "</SCRIPT>", &vbs, {"Dim", " ", "x", "=", "\"s\"", "'", "If", ":"}},
        {"<style type=\"text/css\">", "</style>", &css, {"p", " ", "{", "}", "color", ":", "#fff", ";", "1em"}},
    };
    const std::vector<std::string> around = {"", "text ", "<p>", "<b>x</b> ", "&amp; ", "<a href=\"y\">z</a>", "<!-- c -->"};
    std::mt19937 rng(7);
    std::string line;
    std::vector<Tok> want;
    for (int i = 0; i < 300; ++i) {
        const Block& b = blocks[rng() % blocks.size()];
        const std::string before = around[rng() % around.size()];
        std::string text = RandomLine(rng, b.Fragments, 8);
        line += before + b.Start + text + b.End;
        want = Concat(want, ScanLine(html, Html, before).Tokens);
        want.push_back({b.Start, Mark});
        want = Concat(want, ScanLine(*b.Own, 0, text).Tokens);
        want.push_back({b.End, Mark});
    }
    line += "tail";
    want = Concat(want, ScanLine(html, Html, "tail").Tokens);

    TPageHighlighter page;
    const LineScan scan = ScanLine(page, Html, line);
    EXPECT_EQ(scan.Tokens, want);

    // From each start range, on its own and with the line cut inside a block.
    for (const std::string& text : {line, line.substr(0, line.rfind("</")), std::string("x = 1; ") + line}) {
        for (const TRange start : {Html, HtmlComment, Js, Vbs | 1, Css}) {
            const LineScan walked = ScanLine(page, start, text);
            page.SetRange(start);
            page.SetLine(text, 0);
            page.NextToEndOfLine();
            EXPECT_TRUE(page.EndOfLine());
            EXPECT_EQ(page.GetRange(), walked.EndRange) << "from " << start;
            // Skipping to a position, as painting from a column does, stops where the walk is there.
            for (const size_t k : {size_t(0), walked.Positions.size() / 3, walked.Positions.size() - 1}) {
                const int to = walked.Positions[k] + static_cast<int>(walked.Tokens[k].Text.size()) - 1;
                page.SetRange(start);
                page.SetLine(text, 0);
                page.NextToPosition(to);
                EXPECT_EQ(page.GetTokenPos(), walked.Positions[k]) << "to " << to;
                EXPECT_EQ(page.GetToken(), walked.Tokens[k].Text) << "to " << to;
            }
        }
    }
}

// Schemes whose expressions begin with different bytes: the search for markers starts at the
// first of either, so a close marker in front of the first open one is found.
TEST(MultiHighlighter, MarkersBeginningWithDifferentBytes)
{
    THTMLHighlighter html;
    TJScriptHighlighter js;
    TMultiHighlighter multi;
    multi.SetDefaultHighlighter(&html);
    TgmScheme* s = multi.Schemes().Add();
    s->SetStartExpr("<%");
    s->SetEndExpr("%>");
    s->SetHighlighter(&js);
    const LineScan inside = ScanLine(multi, Js, "x %> y <% z");
    EXPECT_EQ(inside.Tokens, Concat(Concat(ScanLine(js, 0, "x ").Tokens, {{"%>", Mark}}),
                                    Concat(Concat(ScanLine(html, Html, " y ").Tokens, {{"<%", Mark}}),
                                           ScanLine(js, 0, " z").Tokens)));
    EXPECT_EQ(inside.EndRange, Js);
}

namespace {

std::string EscapeForTest(const std::string& Line)
{
    std::string out;
    for (const char c : Line)
        out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return out;
}

// Every match of each expression as the plain search finds them: from the start of the line, each
// search seeing the text up to the next NUL and going on one character after its match; the start
// expressions in scheme order, then the end ones, ordered by position.
std::vector<TgmMarker> PlainMarkers(const TMultiHighlighter& Multi, std::string_view Line)
{
    std::vector<TgmMarker> found;
    for (const bool open : {true, false})
        for (int s = 0; s < Multi.Schemes().Count(); ++s) {
            const TgmScheme* scheme = Multi.Schemes().Items(s);
            TRegexEngine engine;
            engine.SetExpression(open ? scheme->StartExpr() : scheme->EndExpr());
            size_t offset = 0;
            while (offset < Line.size()) {
                const size_t nul = Line.find('\0', offset);
                const size_t stop = nul == std::string_view::npos ? Line.size() : nul;
                if (!engine.Exec(Line.substr(offset, stop - offset)))
                    break;
                const int p = engine.MatchPosition(0);
                const int len = engine.MatchLength(0);
                found.push_back({s, s, static_cast<int>(offset) + p, len, open,
                                 Line.substr(offset + static_cast<size_t>(p) - 1, static_cast<size_t>(len))});
                offset += static_cast<size_t>(p + len);
            }
        }
    std::stable_sort(found.begin(), found.end(),
                     [](const TgmMarker& A, const TgmMarker& B) { return A.Position < B.Position; });
    return found;
}

void ExpectSameMarkers(const std::vector<TgmMarker>& Got, const std::vector<TgmMarker>& Want, const std::string& Line)
{
    ASSERT_EQ(Got.size(), Want.size()) << EscapeForTest(Line);
    for (size_t m = 0; m < Want.size(); ++m) {
        EXPECT_EQ(Got[m].Position, Want[m].Position) << EscapeForTest(Line);
        EXPECT_EQ(Got[m].Length, Want[m].Length) << EscapeForTest(Line);
        EXPECT_EQ(Got[m].Scheme, Want[m].Scheme) << EscapeForTest(Line);
        EXPECT_EQ(Got[m].OwningScheme, Want[m].OwningScheme) << EscapeForTest(Line);
        EXPECT_EQ(Got[m].Open, Want[m].Open) << EscapeForTest(Line);
        EXPECT_EQ(Got[m].Text, Want[m].Text) << EscapeForTest(Line);
    }
}

}  // namespace

// The line is looked over before any expression runs (where its first bytes stand, which bytes it
// holds, expressions of the same text searched once): whatever it leaves out, the markers are
// those of the plain search, also around NULs, at the end of the line and for near misses such as
// "</scrip" or "<styl".
TEST(MultiHighlighter, MarkersEqualThePlainSearch)
{
    TPageHighlighter page;
    // Two schemes of one start and one end expression, and a third beginning with other bytes:
    // several first bytes, and expressions found once for two schemes.
    THTMLHighlighter html;
    TJScriptHighlighter js;
    TMultiHighlighter mixed;
    mixed.SetDefaultHighlighter(&html);
    for (const auto& [start, end] : {std::pair{"<%", "%>"}, std::pair{"<%", "%>"}, std::pair{"##x", "x#"}}) {
        TgmScheme* s = mixed.Schemes().Add();
        s->SetStartExpr(start);
        s->SetEndExpr(end);
        s->SetHighlighter(&js);
    }
    const std::vector<std::string> pieces = {
        "<", "</", "</s", "</scrip", "</script>", "</SCRIPT>", "</style>", "</StYlE>", "<styl", "<style type=text/css>",
        "<STYLE TYPE=\"TEXT/CSS\">", "<script language=\"JavaScript\">", "<SCRIPT LANGUAGE=vbscript>",
        "<script src=x language=jscript>", ">", "x", " ", "=", "\"", std::string(1, '\0'), "<%", "%>", "%", "##x", "x#",
        "#", "\t", "language", "text/css"};
    std::mt19937 rng(7);
    std::mt19937 replay;
    for (int round = 0; round < 5000; ++round) {
        // The last lines come again under other expressions, which find other markers in them.
        if (round == 2950)
            replay = rng;
        if (round == 3000) {
            mixed.Schemes().Items(0)->SetEndExpr("x#");
            mixed.Schemes().Items(2)->SetStartExpr("<%");
            page.Schemes().Items(2)->SetEndExpr("</script>");
            rng = replay;
        }
        std::string line;
        const size_t count = rng() % (round < 4000 ? 8 : 40);
        for (size_t k = 0; k < count; ++k)
            line += pieces[rng() % pieces.size()];
        for (TMultiHighlighter* multi : {static_cast<TMultiHighlighter*>(&page), &mixed}) {
            const std::vector<TgmMarker> want = PlainMarkers(*multi, line);
            multi->ResetRange();
            multi->SetLine(line, 0);
            ExpectSameMarkers(multi->Markers(), want, line);
            // The same line again takes its markers over; another copy of it is searched anew.
            multi->SetLine(line, 1);
            ExpectSameMarkers(multi->Markers(), want, line);
            const std::string copy = line + "";
            multi->SetLine("", 2);
            multi->SetLine(copy, 3);
            ExpectSameMarkers(multi->Markers(), want, line);
            if (HasFailure())
                return;
        }
    }
}

// The editors that paint with the multi-language highlighter subscribe to its attribute changes,
// and the attributes its tokens carry are those of the highlighters it hands text to: a change of
// any of theirs reaches its subscribers once, from the highlighters it refers to now only, and
// a highlighter destroyed before it is no longer referred to (nor unsubscribed from at its end).
TEST(MultiHighlighter, PassesOnTheAttributeChangesOfItsHighlighters)
{
    struct TCounter {
        int Count = 0;
        void Changed(TObject*) { ++Count; }
    };
    TCounter counter;
    const TNotifyEvent hook = TNotifyEvent::Bind<&TCounter::Changed>(&counter);
    THTMLHighlighter html, otherHtml;
    TJScriptHighlighter js;
    TCssHighlighter css;
    {
        TMultiHighlighter multi;
        multi.HookAttributeChange(hook);
        multi.SetDefaultHighlighter(&html);
        TgmScheme* script = multi.Schemes().Add();
        script->SetHighlighter(&js);
        multi.Schemes().Add()->SetHighlighter(&js);  // named twice, passed on once

        struct Case {
            const char* Change;
            THighlighterAttributes* Attribute;
            int Calls;
        };
        for (const Case& c : std::initializer_list<Case>{
                 {"default highlighter", html.KeyAttri(), 1},
                 {"scheme highlighter", js.KeyAttri(), 1},
                 {"a highlighter not referred to", css.KeyAttri(), 0},
             }) {
            counter.Count = 0;
            c.Attribute->SetForeground(c.Attribute->Foreground() == clRed ? clBlue : clRed);
            EXPECT_EQ(counter.Count, c.Calls) << c.Change;
        }
        // A marker's attribute is no highlighter's attribute.
        counter.Count = 0;
        script->MarkerAttri()->SetForeground(clRed);
        EXPECT_EQ(counter.Count, 0);

        // Replaced highlighters are followed no more; their successors are.
        multi.SetDefaultHighlighter(&otherHtml);
        multi.Schemes().Clear();
        multi.Schemes().Add()->SetHighlighter(&css);
        counter.Count = 0;
        html.KeyAttri()->SetForeground(clGreen);
        js.KeyAttri()->SetForeground(clGreen);
        EXPECT_EQ(counter.Count, 0);
        otherHtml.KeyAttri()->SetForeground(clGreen);
        css.KeyAttri()->SetForeground(clGreen);
        EXPECT_EQ(counter.Count, 2);

        // A copy of the schemes refers to the same highlighters and follows them.
        TMultiHighlighter copy;
        copy.HookAttributeChange(hook);
        copy.SetSchemes(multi.Schemes());
        counter.Count = 0;
        css.KeyAttri()->SetForeground(clNavy);
        EXPECT_EQ(counter.Count, 2);
    }
    // Gone: nothing is passed on any more.
    counter.Count = 0;
    otherHtml.KeyAttri()->SetForeground(clNavy);
    EXPECT_EQ(counter.Count, 0);

    // The page highlighter's own language highlighters go before it (they are its members).
    auto page = std::make_unique<TPageHighlighter>();
    page->HookAttributeChange(hook);
    counter.Count = 0;
    page->HTMLHighlighter().KeyAttri()->SetStyle(fsItalic);
    page->CssHighlighter().KeyAttri()->SetStyle(fsItalic);
    EXPECT_EQ(counter.Count, 2);
    page.reset();

    // A highlighter destroyed first is dropped from where it was named.
    auto shortLived = std::make_unique<TJScriptHighlighter>();
    TMultiHighlighter multi;
    multi.SetDefaultHighlighter(shortLived.get());
    multi.Schemes().Add()->SetHighlighter(shortLived.get());
    shortLived.reset();
    EXPECT_EQ(multi.DefaultHighlighter(), nullptr);
    EXPECT_EQ(multi.Schemes().Items(0)->Highlighter(), nullptr);
}
