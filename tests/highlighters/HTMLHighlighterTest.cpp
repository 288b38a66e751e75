/*
 * Feeds single lines to the HTML highlighter and checks the tokens it cuts, the attribute name of
 * each and the range it ends in. The range is the state carried from line to line, so a case sets
 * a start range, scans a line and compares the end range with the one a following line would start
 * from. Besides the range, the highlighter remembers an entity that a text token has found ahead,
 * and several tests check when that memory is kept and when it is dropped. The word lists drive
 * exhaustive checks of tag names and entities, and the last tests cover attributes and change
 * notification.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HighlighterTestSupport.h"
#include "highlighters/HTMLHighlighter.h"

namespace {

// Ranges.
constexpr TRange Entity = 0, Asp = 1, Comment = 2, TagStart = 3, InTag = 4, Text = 5, Value = 7;

// These are the attribute names that the highlighter reports, so they must match its Name() values
// letter for letter. The expected tokens pair a piece of text with one of them.
const std::string Sym = "Symbol", Key = "Reserved word", Undef = "Unknown word", Ident = "Identifier",
                  Val = "Value", Txt = "Text", Spc = "Space", Amp = "Escape ampersand", AspA = "Asp",
                  Com = "Comment";

// The 108 names that are keywords right after "<". A name added here needs either its closing form
// in ClosingForms or an entry in EmptyElements, and the total in the keyword test has to grow with
// it.
const char* const TagNames = R"(
    A ABBR ACRONYM ADDRESS APPLET AREA B BASE BASEFONT BGSOUND BIG BLINK BLOCKQUOTE BODY BR BUTTON
    CAPTION CENTER CITE CODE COL COLGROUP COMMENT DD DEL DFN DIR DIV DL DT EM EMBED FIELDSET FONT FORM
    FRAME FRAMESET H1 H2 H3 H4 H5 H6 HEAD HR HTML I IFRAME ILAYER IMG INPUT INS ISINDEX KBD KEYGEN
    LABEL LAYER LEGEND LI LINK LISTING MAP MARQUEE MENU META MULTICOL NEXTID NOBR NOEMBED NOFRAMES
    NOLAYER NOSCRIPT OBJECT OL OPTION P PARAM PLAINTEXT PRE Q S SAMP SCRIPT SELECT SERVER SMALL SPACER
    SPAN STRIKE STRONG STYLE SUB SUP TABLE TBODY TD TEXTAREA TFOOT TH THEAD TITLE TR TT U UL VAR WBR
    XMP)";

// The slash belongs to the word, because the highlighter reads "/TD" as one token and not as a
// symbol followed by a name. These 89 forms are the 108 tag names less the 19 empty elements.
const char* const ClosingForms = R"(
    /A /ABBR /ACRONYM /ADDRESS /APPLET /B /BIG /BLINK /BLOCKQUOTE /BODY /BUTTON /CAPTION /CENTER /CITE
    /CODE /COLGROUP /COMMENT /DD /DEL /DFN /DIR /DIV /DL /DT /EM /EMBED /FIELDSET /FONT /FORM /FRAMESET
    /H1 /H2 /H3 /H4 /H5 /H6 /HEAD /HTML /I /IFRAME /ILAYER /INS /KBD /LABEL /LAYER /LEGEND /LI /LISTING
    /MAP /MARQUEE /MENU /MULTICOL /NOBR /NOEMBED /NOFRAMES /NOLAYER /NOSCRIPT /OBJECT /OL /OPTION /P
    /PRE /Q /S /SAMP /SCRIPT /SELECT /SERVER /SMALL /SPAN /STRIKE /STRONG /STYLE /SUB /SUP /TABLE
    /TBODY /TD /TEXTAREA /TFOOT /TH /THEAD /TITLE /TR /TT /U /UL /VAR /XMP)";

// Every entity of the table but the one whose text is left to the implementation.
const char* const Entities = R"(
    &amp; &lt; &gt; &quot; &trade; &nbsp; &copy; &reg; &Agrave; &Aacute; &Acirc; &Atilde; &Auml;
    &Aring; &AElig; &Ccedil; &Egrave; &Eacute; &Ecirc; &Euml; &Igrave; &Iacute; &Icirc; &Iuml; &ETH;
    &Ntilde; &Ograve; &Oacute; &Ocirc; &Otilde; &Ouml; &Oslash; &Ugrave; &Uacute; &Ucirc; &Uuml;
    &Yacute; &THORN; &szlig; &agrave; &aacute; &acirc; &atilde; &auml; &aring; &aelig; &ccedil;
    &egrave; &eacute; &ecirc; &euml; &igrave; &iacute; &icirc; &iuml; &eth; &ntilde; &ograve; &oacute;
    &ocirc; &otilde; &ouml; &oslash; &ugrave; &uacute; &ucirc; &uuml; &yacute; &thorn; &yuml; &iexcl;
    &cent; &pound; &curren; &yen; &brvbar; &sect; &uml; &ordf; &laquo; &shy; &macr; &deg; &plusmn;
    &sup2; &sup3; &acute; &micro; &middot; &cedil; &sup1; &ordm; &raquo; &frac14; &frac12; &frac34;
    &iquest; &times; &divide; &euro; &#9; &#127; &#128; &#129; &#130; &#131; &#132; &#134; &#135;
    &#136; &#137; &#138; &#139; &#140; &#141; &#142; &#143; &#144; &#152; &#153; &#154; &#155; &#156;
    &#157; &#158; &#159; &#161; &#162; &#163; &#164; &#165; &#166; &#167; &#168; &#170; &#175; &#176;
    &#177; &#178; &#180; &#181; &#183; &#184; &#185; &#186; &#188; &#189; &#190; &#191; &#215;)";

// Each of these is also in TagNames but has no entry in ClosingForms, so "BR" is a keyword while
// "/BR" is an unknown word.
const char* const EmptyElements =
    "AREA BASE BASEFONT BGSOUND BR COL FRAME HR IMG INPUT ISINDEX KEYGEN LINK META NEXTID PARAM PLAINTEXT "
    "SPACER WBR";

}  // namespace

// Fixes the exact split of a line for each start range. Empty tokens are part of the expected
// result: a text token stops where an entity begins, so "&lt;" at the start of a line gives a text
// token of no length before the entity.
TEST(HTMLHighlighter, TokenTable)
{
    THTMLHighlighter hl;
    // A row holds the start range, the line, the expected tokens and the end range. Rows can be
    // read as consecutive lines: "text <" ends in TagStart, and from TagStart the word "td" is a
    // tag name, whereas from InTag the word "width" is an attribute name. An empty line gives no
    // token and hands its start range on unchanged.
    CheckTokenCases(hl, {
        // tags
        {Text, "<br>", {{"<", Sym}, {"br", Key}, {">", Sym}}, Text},
        {Text, "</TD>", {{"<", Sym}, {"/TD", Key}, {">", Sym}}, Text},
        {Text, "</foo>", {{"<", Sym}, {"/foo", Undef}, {">", Sym}}, Text},
        {Text, "<!DOCTYPE html>", {{"<", Sym}, {"!DOCTYPE", Key}, {" ", Spc}, {"html", Ident}, {">", Sym}}, Text},
        {Text, "<h1x>", {{"<", Sym}, {"h1", Key}, {"x", Ident}, {">", Sym}}, Text},
        {Text, "<h7>", {{"<", Sym}, {"h7", Undef}, {">", Sym}}, Text},
        {Text, "</blockquotes>", {{"<", Sym}, {"/blockquotes", Undef}, {">", Sym}}, Text},  // hash past the table
        {Text, "< br>", {{"<", Sym}, {" ", Spc}, {"br", Key}, {">", Sym}}, Text},
        {Text, "<#x>", {{"<", Sym}, {"", Undef}, {"#x", Ident}, {">", Sym}}, Text},
        {Text, "<a <b>", {{"<", Sym}, {"a", Key}, {" ", Spc}, {"<", Sym}, {"b", Key}, {">", Sym}}, Text},
        // a tag continued over lines
        {Text, "text <", {{"text ", Txt}, {"<", Sym}}, TagStart},
        {TagStart, "td align=center>x",
         {{"td", Key}, {" ", Spc}, {"align", Ident}, {"=", Sym}, {"center", Val}, {">", Sym}, {"x", Txt}}, Text},
        {TagStart, "", {}, TagStart},
        {InTag, "", {}, InTag},
        {InTag, "width=10", {{"width", Ident}, {"=", Sym}, {"10", Val}}, InTag},
        {Value, "\"x\" y", {{"\"x\"", Val}, {" ", Spc}, {"y", Ident}}, InTag},
        // attribute values and strings
        {Text, "<a href=\"x.html\">", {{"<", Sym}, {"a", Key}, {" ", Spc}, {"href", Ident}, {"=", Sym},
                                       {"\"x.html\"", Val}, {">", Sym}}, Text},
        {Text, "<a b = \"c\" \"d\">", {{"<", Sym}, {"a", Key}, {" ", Spc}, {"b", Ident}, {" ", Spc}, {"=", Sym},
                                        {" ", Spc}, {"\"c\"", Val}, {" ", Spc}, {"\"d\"", Val}, {">", Sym}}, Text},
        {Text, "<a title=\"open", {{"<", Sym}, {"a", Key}, {" ", Spc}, {"title", Ident}, {"=", Sym},
                                   {"\"open", Val}}, InTag},
        {Text, "<a href=x&y/\"z\">", {{"<", Sym}, {"a", Key}, {" ", Spc}, {"href", Ident}, {"=", Sym},
                                       {"x&y/\"z\"", Val}, {">", Sym}}, Text},
        {Text, "<a b=c d>", {{"<", Sym}, {"a", Key}, {" ", Spc}, {"b", Ident}, {"=", Sym}, {"c", Val}, {" ", Spc},
                             {"d", Ident}, {">", Sym}}, Text},
        // an "&" in a tag outside a value: an empty token, then the rest is text
        {Text, "<a &b c>", {{"<", Sym}, {"a", Key}, {" ", Spc}, {"", Txt}, {"&b c>", Txt}}, Text},
        {Text, "<a b=&c d>", {{"<", Sym}, {"a", Key}, {" ", Spc}, {"b", Ident}, {"=", Sym}, {"", Txt},
                              {"&c d>", Txt}}, Text},
        // text and entities
        {Text, "a=b \"c\" > d", {{"a=b \"c\" > d", Txt}}, Text},
        {Text, "x &AMP; y", {{"x ", Txt}, {"&AMP;", Amp}, {" y", Txt}}, Text},
        {Text, "x &AMP y", {{"x &AMP y", Txt}}, Text},
        {Text, "x&divide;y z", {{"x", Txt}, {"&divide;", Amp}, {"y z", Txt}}, Text},
        {Text, "&lt;", {{"", Txt}, {"&lt;", Amp}}, Text},
        {Text, "&lt;&gt;", {{"", Txt}, {"&lt;", Amp}, {"", Txt}, {"&gt;", Amp}}, Text},
        {Text, "&#999; &#215;", {{"&#999; ", Txt}, {"&#215;", Amp}}, Text},
        {Text, "a & b &", {{"a & b &", Txt}}, Text},
        {Text, "caf\xe9 \xa0x", {{"caf\xe9 \xa0x", Txt}}, Text},
        {Text, "a\x01" "b", {{"a", Txt}, {"\x01", Spc}, {"b", Txt}}, Text},
        {Text, "\t\t x", {{"\t", Spc}, {"\t ", Spc}, {"x", Txt}}, Text},
        {Text, "a\r\nb\nc", {{"a", Txt}, {"\r\n", Spc}, {"b", Txt}, {"\n", Spc}, {"c", Txt}}, Text},
        {Text, "", {}, Text},
        // server blocks
        {Text, "<% x = 1 %> y", {{"<%", AspA}, {" x = 1 %>", AspA}, {" y", Txt}}, Text},
        {Text, "<%>", {{"<%", AspA}, {">", AspA}}, Text},
        {Text, "<% if a < b", {{"<%", AspA}, {" if a < b", AspA}}, Asp},
        {Asp, "> still inside", {{"> still inside", AspA}}, Asp},
        {Asp, "a %> b", {{"a %>", AspA}, {" b", Txt}}, Text},
        {Asp, "%>", {{"%>", AspA}}, Text},
        {Asp, "a\nb", {{"a", AspA}, {"\n", Spc}, {"b", AspA}}, Asp},
        {Asp, "", {}, Asp},
        // comments
        {Text, "<!-- a <b> = c", {{"<!--", Com}, {" a <b> = c", Com}}, Comment},
        {Comment, "-> not yet", {{"-> not yet", Com}}, Comment},
        {Comment, "x --> y", {{"x -->", Com}, {" y", Txt}}, Text},
        {Comment, "-->", {{"-->", Com}}, Text},
        {Comment, "", {}, Comment},
        {Text, "<!-->x", {{"<!--", Com}, {">", Com}, {"x", Txt}}, Text},
        {Text, "<!-x>", {{"<", Sym}, {"!", Undef}, {"-x", Ident}, {">", Sym}}, Text},
    });
}

TEST(HTMLHighlighter, AmpersandInATagAtTheStartOfALineIsATokenNotTheEnd)
{
    THTMLHighlighter hl;
    // Before the line, leave the highlighter at the end of another line: a stale end-of-line kind
    // must not be taken over by the "&" token.
    hl.ResetRange();
    // The tag is left open, so the line ends in InTag, the range from which the next line is then
    // read.
    hl.SetLine("<a", 0);
    hl.NextToEndOfLine();
    ASSERT_EQ(hl.GetRange(), InTag);
    // The range has to be set before the line, because SetLine already reads the first token and
    // reads it according to the range.
    hl.SetRange(InTag);
    hl.SetLine("&nbsp;x>", 1);
    // The first token has no characters, so only its kind tells it from the end of the line. A
    // loop that runs until EndOfLine would otherwise stop here and skip the whole line.
    ASSERT_FALSE(hl.EndOfLine()) << "the line would be left uncoloured";
    EXPECT_EQ(hl.GetTokenKind(), THTMLHighlighter::tkText);
    // This has to be fatal, since the next check dereferences the pointer.
    ASSERT_NE(hl.GetTokenAttribute(), nullptr);
    EXPECT_EQ(hl.GetTokenAttribute()->Name(), Txt);

    // In the first row the first empty token leaves the tag for text, the second is the text token
    // that finds "&nbsp;" at its own start, and then the entity is read. The ">" after it is plain
    // text, as the tag has been left. Where no known entity follows, as in "&x", there is one
    // empty token and the rest is text.
    CheckTokenCases(hl, {
        {InTag, "&nbsp;x>", {{"", Txt}, {"", Txt}, {"&nbsp;", Amp}, {"x>", Txt}}, Text},
        {TagStart, "&x", {{"", Txt}, {"&x", Txt}}, Text},
        {Value, "&y z", {{"", Txt}, {"&y z", Txt}}, Text},
        {Entity, "&y", {{"", Txt}, {"&y", Txt}}, Text},
    });
}

// Compares a highlighter that was stopped just before an entity with a fresh one. Both must give
// the same tokens for the next line, so nothing found on the abandoned line may show up there.
TEST(HTMLHighlighter, SetRangeAndResetRangeForgetAnEntityFoundAhead)
{
    // The text procedure has found "&amp;" ahead and the line is abandoned there.
    auto abandon = [](THTMLHighlighter& Hl) {
        // A failed ASSERT leaves only this lambda, not the test that calls it, so the loop below
        // would go on. The macro also needs a function that returns void, which this lambda does.
        Hl.ResetRange();
        Hl.SetLine("x&amp;", 0);
        ASSERT_EQ(Hl.GetToken(), "x");
        // The range is already Entity while the current token is still "x": the text token sets it
        // when it stops before "&amp;", and the entity itself has not been read.
        ASSERT_EQ(Hl.GetRange(), Entity);
    };
    // From these four ranges a leading "&" gives an empty text token first. An entity remembered
    // from the abandoned line would show as a missing empty token.
    for (const TRange start : {Entity, TagStart, InTag, Value}) {
        SCOPED_TRACE(start);
        THTMLHighlighter fresh;
        const LineScan want = ScanLine(fresh, start, "&amp;");
        THTMLHighlighter used;
        abandon(used);
        EXPECT_EQ(ScanLine(used, start, "&amp;").Tokens, want.Tokens);
        // The entity found ahead is never read from a line where it is not.
        abandon(used);
        // The remembered entity has five characters and this line only three, so taking it over
        // would read past the end of the line. The highlighter has to be abandoned again first,
        // because the scan above has used up that state.
        EXPECT_EQ(ScanLine(used, start, "&am").Tokens, ScanLine(fresh, start, "&am").Tokens);
    }
    THTMLHighlighter hl;
    abandon(hl);
    // Here ResetRange alone has to bring the highlighter back from Entity to Text, with no line
    // set afterwards.
    hl.ResetRange();
    EXPECT_EQ(hl.GetRange(), Text);
}

// The counterpart of the test above: SetLine without SetRange must keep both the range and the
// entity found ahead. With "ab&lt;c" the token "ab" leaves the range at Entity, and the new
// stretch "&lt;c" then starts directly with the entity, without an empty text token before it.
TEST(HTMLHighlighter, AStretchScannedOnFromAnEntityReadsIt)
{
    // A page highlighter hands the rest of a line on with SetLine alone: the entity found at the
    // end of the text token is read from there.
    THTMLHighlighter hl;
    hl.SetRange(Text);
    hl.SetLine("ab&lt;c", 0);
    EXPECT_EQ(hl.GetToken(), "ab");
    hl.SetLine("&lt;c", 0);
    EXPECT_EQ(hl.GetToken(), "&lt;");
    ASSERT_NE(hl.GetTokenAttribute(), nullptr);
    EXPECT_EQ(hl.GetTokenAttribute()->Name(), Amp);
    // Reading the entity leads back to Text, so the "c" after it would be read as ordinary text.
    EXPECT_EQ(hl.GetRange(), Text);
    // A stretch that does not begin with that entity is not read as it.
    hl.SetRange(Text);
    hl.SetLine("ab&lt;c", 0);
    // The entity found ahead is "&lt;", but this stretch ends after "&l". It falls back to the
    // empty text token that an unrecognised "&" gives.
    hl.SetLine("&l", 0);
    EXPECT_EQ(hl.GetToken(), "");
    EXPECT_EQ(hl.GetTokenKind(), THTMLHighlighter::tkText);
}

// The range scan steps over text, comments and ASP blocks instead of reading their tokens: from
// every start range it ends where the token walk ends, in the same range, also where a comment or
// a block closes against the token that opened it, goes on over line feeds, or meets a NUL.
TEST(HTMLHighlighter, TheRangeScanEndsWhereTheTokenWalkEnds)
{
    // Strings with a NUL inside need their length spelled out, because the constructor that takes
    // only a literal stops at the first NUL.
    const std::vector<std::string> lines = {
        "<!--a->b", "<!-->", "<!--->x", "a <!-- b -- > c --> d", "<%>", "<% a % > b %> c", "<%", "<!--", "-->",
        "->", "%>", ">", "a\r<!--b-\r->c", "<!--a-\r-->", "<!--a--\n>", "x\n<", "text &amp;<b x=\"<!--\">y",
        "<a href=\"x>y\">z<!--", "&amp", "a<b", "<a x=y&z>", "<a x=&amp;>b", std::string("<!--a\0-->", 9),
        std::string("a\0<b", 4), "&amp;", "a&lt;<", "<a <!-- b>", "<x%>", "-- >", "a&amp;b<%c%>d<!--e-->f<g",
        // inside a tag: a tag name ends where its hash stops measuring, a name or value takes in
        // what would start a token elsewhere, "=" and quotes move between the tag's states
        "<a<b>", "<#x<y>", "<A1b2<c>", "<a b<c d=e&f>g", "<a b&c>", "<a b=c<d>", "<a b=\"c>d\"e>", "<a =\"x\" y>",
        "<a \"x\"=y>", "<a b= \"c\r\"d>", "<a b=\"c\nd\">", "<a b==c>", "<a\tb\r\nc=d <e", "<a b=c", "<a b=\""};
    THTMLHighlighter hl;
    for (const std::string& line : lines) {
        // A NUL ends the line for the highlighter. For "<!--a\0-->" the end is 5, not 9; without a
        // NUL, find returns npos, the largest value, and the minimum is the size of the line.
        const int end = static_cast<int>(std::min(line.find('\0'), line.size()));
        // The last two values are none of the ranges named at the top. Both scans must still agree
        // on what such a start leads to.
        for (const TRange start : {Entity, Asp, Comment, TagStart, InTag, Text, Value, TRange(6), TRange(200)}) {
            const LineScan walked = ScanLine(hl, start, line);
            // The token walk has just used the same highlighter, so range and line are set again
            // to start the second scan from the same point.
            hl.SetRange(start);
            hl.SetLine(line, 0);
            hl.NextToEndOfLine();
            EXPECT_TRUE(hl.EndOfLine());
            EXPECT_EQ(hl.GetTokenPos(), end);
            EXPECT_EQ(hl.GetRange(), walked.EndRange) << "\"" << line << "\" from " << start;
        }
    }
}

TEST(HTMLHighlighter, EveryTagNameIsAKeywordInAnyLetterCase)
{
    THTMLHighlighter hl;
    std::vector<std::string> all = Words(TagNames);
    for (const std::string& w : Words(ClosingForms))
        all.push_back(w);
    all.push_back("!DOCTYPE");
    // Guards the lists themselves: 108 tag names, 89 closing forms and "!DOCTYPE" make 198, so a
    // word lost while editing does not go unnoticed.
    EXPECT_EQ(all.size(), 198u);
    for (const std::string& w : all)
        for (const std::string& form : CaseForms(w)) {
            // Starting in TagStart makes the word a tag name without a "<" before it. The ">" ends
            // it, so exactly two tokens are expected, and a name that is cut short gives more.
            const LineScan s = ScanLine(hl, TagStart, form + ">");
            // Fatal, because the next line reads the first token and must not index an empty list.
            ASSERT_EQ(s.Tokens.size(), 2u) << form;
            EXPECT_EQ(s.Tokens[0], (Tok{form, Key}));
        }
    // The empty elements have no closing form.
    for (const std::string& w : Words(EmptyElements)) {
        // The bare name is a keyword, but with a slash the whole of "/BR" becomes a single unknown
        // word.
        EXPECT_EQ(ScanLine(hl, TagStart, w).Tokens, (std::vector<Tok>{{w, Key}}));
        EXPECT_EQ(ScanLine(hl, TagStart, "/" + w).Tokens, (std::vector<Tok>{{"/" + w, Undef}}));
    }
}

TEST(HTMLHighlighter, EveryEntityIsRecognisedInAnyLetterCase)
{
    THTMLHighlighter hl;
    const std::vector<std::string> entities = Words(Entities);
    // Keeps the loop below from passing on a shortened list.
    EXPECT_EQ(entities.size(), 150u);
    for (const std::string& e : entities) {
        // The "x" in front keeps the leading text token from being empty, and the "y" behind shows
        // that the entity ends exactly at its ";". Pairs such as "&Agrave;" and "&agrave;" share
        // their case forms, which does no harm as only the kind is compared.
        for (const std::string& form : CaseForms(e))
            EXPECT_EQ(ScanLine(hl, Text, "x" + form + "y").Tokens,
                      (std::vector<Tok>{{"x", Txt}, {form, Amp}, {"y", Txt}}));
        // Without its ";" an entity is text.
        const std::string open = e.substr(0, e.size() - 1);
        // For "&amp;" the line is "x&amp y", which has to stay one text token: without the
        // semicolon the text is not even split at the "&".
        EXPECT_EQ(ScanLine(hl, Text, "x" + open + " y").Tokens, (std::vector<Tok>{{"x" + open + " y", Txt}}));
    }
}

TEST(HTMLHighlighter, AttributesAndDescription)
{
    THTMLHighlighter hl;
    struct Want {
        const char* Name;
        TFontStyles Style;
        TColor Fore, Back;
    };
    const std::vector<Want> want = {
        // in name order, as the base lists them
        {"Asp", 0, 0x000000, 0x00FFFF},
        {"Comment", 0, clNone, clNone},
        {"Escape ampersand", fsBold, 0x00FF00, clNone},
        {"Identifier", fsBold, clNone, clNone},
        {"Reserved word", fsBold, 0xFF0080, clNone},
        {"Space", 0, clNone, clNone},
        {"Symbol", fsBold, clNone, clNone},
        {"Text", 0, clNone, clNone},
        {"Unknown word", fsBold, 0x0000FF, clNone},
        {"Value", 0, 0xFF8000, clNone},
    };
    // Fatal, because the loop uses the same index for the expected list and would run past its end
    // if the highlighter had more attributes.
    ASSERT_EQ(hl.AttrCount(), static_cast<int>(want.size()));
    for (int i = 0; i < hl.AttrCount(); ++i) {
        const THighlighterAttributes* a = hl.Attribute(i);
        EXPECT_EQ(a->Name(), want[i].Name);
        EXPECT_EQ(a->Style(), want[i].Style) << want[i].Name;
        EXPECT_EQ(a->Foreground(), want[i].Fore) << want[i].Name;
        EXPECT_EQ(a->Background(), want[i].Back) << want[i].Name;
    }
    // These indexes have their own order: 0 is "Comment" here, while Attribute(0) is "Asp". An
    // index without a matching attribute gives null, as 3 and 5 do, so a caller has to check the
    // result.
    EXPECT_EQ(hl.DefaultAttribute(0)->Name(), "Comment");
    EXPECT_EQ(hl.DefaultAttribute(1)->Name(), "Identifier");
    EXPECT_EQ(hl.DefaultAttribute(2)->Name(), "Reserved word");
    EXPECT_EQ(hl.DefaultAttribute(3), nullptr);
    EXPECT_EQ(hl.DefaultAttribute(4)->Name(), "Space");
    EXPECT_EQ(hl.DefaultAttribute(5), nullptr);
    EXPECT_EQ(hl.LanguageName(), "HTML Document");
    EXPECT_EQ(hl.DefaultFilter(), "HTML Document (*.htm,*.html)|*.htm;*.html");
    const TCharSet ident = hl.IdentifierChars();
    // 62 is 26 small letters, 26 capitals and 10 digits. The underscore is left out, unlike in
    // many other languages.
    EXPECT_EQ(ident.count(), 62u);
    EXPECT_TRUE(ident.test('a') && ident.test('Z') && ident.test('0'));
    EXPECT_FALSE(ident.test('_'));
    EXPECT_EQ(hl.GetRange(), Text);  // a new highlighter starts in the text
}

// Checks that a hooked handler is called when an attribute really changes and not on every call of
// a setter.
TEST(HTMLHighlighter, ChangingAnAttributeFiresTheChain)
{
    THTMLHighlighter hl;
    struct Counter : TObject {
        int N = 0;
        void Hit(TObject*) { ++N; }
    } counter;
    // The handler is bound to the address of the local counter, which therefore has to be alive
    // whenever an attribute changes.
    hl.HookAttributeChange(TNotifyEvent::Bind<&Counter::Hit>(&counter));
    hl.TextAttri()->SetForeground(0x123456);
    // The same colour again is no change, so the count stays at 1. The first call counted because
    // the text foreground starts as clNone.
    hl.TextAttri()->SetForeground(0x123456);
    EXPECT_EQ(counter.N, 1);
}
