#include "HTMLHighlighter.h"

#include <array>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/SysUtils.h"

namespace {

// ---- words --------------------------------------------------------------------------------------

// "!" and "/" hash high so that the declaration and the closing forms land apart from the opening
// forms; letters hash 1-26 in either case; digits are 0 in the table (so in a compare any digit
// matches any digit) but add their value while the hash is taken.
constexpr TCharHashes BuildHtmlHashTable()
{
    TCharHashes t = BuildLetterHashTable();
    t['_'] = 0;
    t['!'] = 123;
    t['/'] = 122;
    return t;
}
constexpr TCharHashes HtmlHashTable = BuildHtmlHashTable();

constexpr bool IsHtmlWordChar(unsigned char C) { return C == '!' || C == '/' || IsLetterChar(C); }

// A run of "!", "/" and letters, then a run of digits.
template <typename Char>
constexpr TWordHash HtmlWordHash(const Char* P, size_t Limit)
{
    TWordHash h;
    while (h.Length < Limit && IsHtmlWordChar(static_cast<unsigned char>(P[h.Length]))) {
        h.Hash += HtmlHashTable[static_cast<unsigned char>(P[h.Length])];
        ++h.Length;
    }
    while (h.Length < Limit && IsDigitChar(static_cast<unsigned char>(P[h.Length]))) {
        h.Hash += static_cast<unsigned char>(P[h.Length]) - '0';
        ++h.Length;
    }
    return h;
}

constexpr size_t KeywordCount = 108 + 89 + 1;
constexpr std::array<std::string_view, KeywordCount> KeywordList = {
    // tag names
    "A", "ABBR", "ACRONYM", "ADDRESS", "APPLET", "AREA", "B", "BASE", "BASEFONT", "BGSOUND", "BIG", "BLINK",
    "BLOCKQUOTE", "BODY", "BR", "BUTTON", "CAPTION", "CENTER", "CITE", "CODE", "COL", "COLGROUP",
    "COMMENT", "DD", "DEL", "DFN", "DIR", "DIV", "DL", "DT", "EM", "EMBED", "FIELDSET", "FONT", "FORM",
    "FRAME", "FRAMESET", "H1", "H2", "H3", "H4", "H5", "H6", "HEAD", "HR", "HTML", "I", "IFRAME", "ILAYER",
    "IMG", "INPUT", "INS", "ISINDEX", "KBD", "KEYGEN", "LABEL", "LAYER", "LEGEND", "LI", "LINK", "LISTING",
    "MAP", "MARQUEE", "MENU", "META", "MULTICOL", "NEXTID", "NOBR", "NOEMBED", "NOFRAMES", "NOLAYER",
    "NOSCRIPT", "OBJECT", "OL", "OPTION", "P", "PARAM", "PLAINTEXT", "PRE", "Q", "S", "SAMP", "SCRIPT",
    "SELECT", "SERVER", "SMALL", "SPACER", "SPAN", "STRIKE", "STRONG", "STYLE", "SUB", "SUP", "TABLE",
    "TBODY", "TD", "TEXTAREA", "TFOOT", "TH", "THEAD", "TITLE", "TR", "TT", "U", "UL", "VAR", "WBR", "XMP",
    // closing forms
    "/A", "/ABBR", "/ACRONYM", "/ADDRESS", "/APPLET", "/B", "/BIG", "/BLINK", "/BLOCKQUOTE", "/BODY",
    "/BUTTON", "/CAPTION", "/CENTER", "/CITE", "/CODE", "/COLGROUP", "/COMMENT", "/DD", "/DEL", "/DFN",
    "/DIR", "/DIV", "/DL", "/DT", "/EM", "/EMBED", "/FIELDSET", "/FONT", "/FORM", "/FRAMESET", "/H1",
    "/H2", "/H3", "/H4", "/H5", "/H6", "/HEAD", "/HTML", "/I", "/IFRAME", "/ILAYER", "/INS", "/KBD",
    "/LABEL", "/LAYER", "/LEGEND", "/LI", "/LISTING", "/MAP", "/MARQUEE", "/MENU", "/MULTICOL", "/NOBR",
    "/NOEMBED", "/NOFRAMES", "/NOLAYER", "/NOSCRIPT", "/OBJECT", "/OL", "/OPTION", "/P", "/PRE", "/Q",
    "/S", "/SAMP", "/SCRIPT", "/SELECT", "/SERVER", "/SMALL", "/SPAN", "/STRIKE", "/STRONG", "/STYLE",
    "/SUB", "/SUP", "/TABLE", "/TBODY", "/TD", "/TEXTAREA", "/TFOOT", "/TH", "/THEAD", "/TITLE", "/TR",
    "/TT", "/U", "/UL", "/VAR", "/XMP",
    // the declaration
    "!DOCTYPE",
};
constexpr size_t HashTableSize = 244;
constexpr auto Keywords = BuildKeywordTable<HashTableSize>(
    KeywordList, [](std::string_view W) { return HtmlWordHash(W.data(), W.size()); }, 7);

// ---- entities -----------------------------------------------------------------------------------

// Searched in this order; the first entry that the text starts with (ASCII letters compared
// without regard to case) is the entity.
constexpr size_t EntityCount = 151;
constexpr std::array<std::string_view, EntityCount> Entities = {
    "&amp;", "&lt;", "&gt;", "&quot;", "&trade;", "&nbsp;", "&copy;", "&reg;", "&Agrave;", "&Aacute;",
    "&Acirc;", "&Atilde;", "&Auml;", "&Aring;", "&AElig;", "&Ccedil;", "&Egrave;", "&Eacute;", "&Ecirc;",
    "&Euml;", "&Igrave;", "&Iacute;", "&Icirc;", "&Iuml;", "&ETH;", "&Ntilde;", "&Ograve;", "&Oacute;",
    "&Ocirc;", "&Otilde;", "&Ouml;", "&Oslash;", "&Ugrave;", "&Uacute;", "&Ucirc;", "&Uuml;", "&Yacute;",
    "&THORN;", "&szlig;", "&agrave;", "&aacute;", "&acirc;", "&atilde;", "&auml;", "&aring;", "&aelig;",
    "&ccedil;", "&egrave;", "&eacute;", "&ecirc;", "&euml;", "&igrave;", "&iacute;", "&icirc;", "&iuml;",
    "&eth;", "&ntilde;", "&ograve;", "&oacute;", "&ocirc;", "&otilde;", "&ouml;", "&oslash;", "&ugrave;",
    "&uacute;", "&ucirc;", "&uuml;", "&yacute;", "&thorn;", "&yuml;", "&iexcl;", "&cent;", "&pound;",
    "&curren;", "&yen;", "&brvbar;", "&sect;", "&uml;", "&ordf;", "&laquo;", "&shy;", "&macr;", "&deg;",
    "&plusmn;", "&sup2;", "&sup3;", "&acute;", "&micro;", "&middot;", "&cedil;", "&sup1;", "&ordm;",
    "&raquo;", "&frac14;", "&frac12;", "&frac34;", "&iquest;", "&times;", "&divide;", "&euro;", "&#9;",
    "&#127;", "&#128;", "&#129;", "&#130;", "&#131;", "&#132;", "&#133;", "&#134;", "&#135;", "&#136;",
    "&#137;", "&#138;", "&#139;", "&#140;", "&#141;", "&#142;", "&#143;", "&#144;", "&#152;", "&#153;",
    "&#154;", "&#155;", "&#156;", "&#157;", "&#158;", "&#159;", "&#161;", "&#162;", "&#163;", "&#164;",
    "&#165;", "&#166;", "&#167;", "&#168;", "&#170;", "&#175;", "&#176;", "&#177;", "&#178;", "&#180;",
    "&#181;", "&#183;", "&#184;", "&#185;", "&#186;", "&#188;", "&#189;", "&#190;", "&#191;", "&#215;",
};

constexpr unsigned char FoldCase(unsigned char C) { return static_cast<unsigned char>(AsciiLower(static_cast<char>(C))); }

// The entities grouped by their second character (case folded), each group in table order, so an
// "&" is compared only with the entries that can match it.
struct TEntityIndex {
    std::array<uint8_t, EntityCount> Order{};
    std::array<uint16_t, 257> First{};
};
consteval TEntityIndex BuildEntityIndex()
{
    TEntityIndex ix{};
    std::array<uint16_t, 256> sizes{};
    for (std::string_view e : Entities) {
        if (e.size() < 3 || e.front() != '&' || e.back() != ';')
            throw "an entity must begin with & and end with ;";
        ++sizes[FoldCase(static_cast<unsigned char>(e[1]))];
    }
    uint16_t at = 0;
    for (size_t c = 0; c < 256; ++c) {
        ix.First[c] = at;
        at = static_cast<uint16_t>(at + sizes[c]);
    }
    ix.First[256] = at;
    std::array<uint16_t, 256> fill{};
    for (size_t i = 0; i < EntityCount; ++i) {
        const unsigned char c = FoldCase(static_cast<unsigned char>(Entities[i][1]));
        ix.Order[ix.First[c] + fill[c]] = static_cast<uint8_t>(i);
        ++fill[c];
    }
    return ix;
}
constexpr TEntityIndex EntityIndex = BuildEntityIndex();

// ---- character procedures -----------------------------------------------------------------------

// A blank run here stops at a tab (every tab is a token of its own); line feeds and carriage
// returns are read as every language reads them.
enum TProc : uint8_t { prSpace = prBlank + 1, prTagOpen, prTagClose, prEquals, prString, prAmpersand, prWord };
constexpr auto ProcTable = BuildProcTable(prWord, {
    {RunSpaceChars, prSpace}, {"<", prTagOpen}, {">", prTagClose}, {"=", prEquals}, {"\"", prString},
    {"&", prAmpersand},
});

constexpr TCharFlags BuildHtmlIdentifierChars()
{
    TCharFlags t{};
    for (int c = 0; c < 256; ++c) {
        const auto u = static_cast<unsigned char>(c);
        t[static_cast<size_t>(c)] = IsDigitChar(u) || IsLetterChar(u);
    }
    return t;
}

}  // namespace

THTMLHighlighter::THTMLHighlighter() : TScannerHighlighter(tkNull, BuildHtmlIdentifierChars(), KeepsRange, rsText)
{
    FASPAttri = MakeAttribute("Asp", 0, {tkASP}, 0x000000, 0x00FFFF);
    FCommentAttri = MakeAttribute("Comment", 0, {tkComment});
    FIdentifierAttri = MakeAttribute("Identifier", fsBold, {tkIdentifier});
    FKeyAttri = MakeAttribute("Reserved word", fsBold, {tkKey}, 0xFF0080);
    FSpaceAttri = MakeAttribute("Space", 0, {tkSpace});
    FSymbolAttri = MakeAttribute("Symbol", fsBold, {tkSymbol});
    FTextAttri = MakeAttribute("Text", 0, {tkText});
    FUndefKeyAttri = MakeAttribute("Unknown word", fsBold, {tkUndefKey}, 0x0000FF);
    FValueAttri = MakeAttribute("Value", 0, {tkString, tkValue}, 0xFF8000);
    FAndAttri = MakeAttribute("Escape ampersand", fsBold, {tkAmpersand}, 0x00FF00);
    // No string attribute of its own.
    SetDefaultAttributes(FCommentAttri, FIdentifierAttri, FKeyAttri, nullptr, FSpaceAttri);
    SetDefaultFilter("HTML Document (*.htm,*.html)|*.htm;*.html");
}

void THTMLHighlighter::SetRange(TRange Value)
{
    TScannerHighlighter::SetRange(Value);
    FEntity = -1;
}

void THTMLHighlighter::SetTokenState(uint64_t Value)
{
    FEntity = Value >= 1 && Value <= EntityCount ? static_cast<int>(Value) - 1 : -1;
}

void THTMLHighlighter::ResetRange()
{
    TScannerHighlighter::ResetRange();
    FEntity = -1;
}


// The range scan. Text, a comment and an ASP block change the range only where they end: the text
// at a "<" (which always starts a token there: no text, entity or blank takes one), the comment at
// "-->" and the block at "%>", looked for as their procedures look (also back into the token that
// opened them). Their tokens are stepped over, and so are the tokens inside a tag that only move
// between its states (SkipTagTokens); the tokens that leave the tag are read by calling Next
// directly (the class is final, so the loop pays no call through the table for each token).
void THTMLHighlighter::NextToEndOfLine()
{
    const unsigned char* line = FLine;
    const size_t end = FLineLength;
    while (!EndOfLine()) {
        size_t run = FRun;
        switch (FRange) {
        case rsText:
            run = FindNulOrAny<'<'>(line, run, end);
            break;
        case rsComment:
        case rsASP: {
            const bool comment = FRange == rsComment;
            bool closed = false;
            while (!closed) {
                run = FindNulOrAny<'>'>(line, run, end);
                if (line[run] == 0)
                    break;
                closed = comment ? run >= 2 && line[run - 1] == '-' && line[run - 2] == '-'
                                 : run >= 1 && line[run - 1] == '%';
                ++run;
            }
            if (closed) {
                FRun = run;
                FRange = rsText;
                continue;
            }
            break;
        }
        case rsKey:
        case rsParam:
        case rsValue:
            run = SkipTagTokens(run);
            break;
        default:
            break;
        }
        FRun = run;
        THTMLHighlighter::Next();
    }
}

// Steps over the tokens from Run on that keep the scan inside the tag, as CharProc reads them: blanks,
// words, "=" and strings, which move only between the tag name, parameter and value states. Stops
// (without reading it) at the first character whose token may leave the tag or end the line: the
// terminator, "<", ">" or "&".
size_t THTMLHighlighter::SkipTagTokens(size_t Run)
{
    const unsigned char* line = FLine;
    for (;;) {
        const unsigned char c = line[Run];
        switch (ProcTable[c]) {
        case prBlank:
            if (c == 0)
                return Run;
            ++Run;
            break;
        case prSpace:
            ++Run;
            break;
        case prTagOpen:
        case prTagClose:
        case prAmpersand:
            return Run;
        case prEquals:
            FRange = rsValue;
            ++Run;
            break;
        case prString:
            if (FRange == rsValue)
                FRange = rsParam;
            ++Run;
            while (line[Run] != '"' && !IsLineEnd(line[Run]))
                ++Run;
            if (line[Run] == '"')
                ++Run;
            break;
        default:
            // A word, as WordProc reads it.
            if (FRange == rsKey) {
                Run += HtmlWordHash(line + Run, FLineLength - Run).Length;
            } else if (FRange == rsValue) {
                ++Run;
                while (line[Run] >= 33 && line[Run] != '>')
                    ++Run;
            } else {
                ++Run;
                for (;;) {
                    const unsigned char d = line[Run];
                    if (d < 33 || d == '"' || d == '=' || d == '>')
                        break;
                    ++Run;
                }
            }
            FRange = rsParam;
            break;
        }
    }
}

void THTMLHighlighter::Next()
{
    FTokenPos = FRun;
    switch (FRange) {
    case rsASP:
        ASPProc();
        break;
    case rsComment:
        CommentProc();
        break;
    case rsText:
        TextProc();
        break;
    default:
        CharProc();
        break;
    }
}

void THTMLHighlighter::CharProc()
{
    switch (ProcTable[FLine[FRun]]) {
    case prBlank:
        BlankProc(tkSpace);
        break;
    case prSpace:
        SpaceProc();
        break;
    case prTagOpen:
        TagOpenProc();
        break;
    case prTagClose:
        FRange = rsText;
        FTokenID = tkSymbol;
        ++FRun;
        break;
    case prEquals:
        FRange = rsValue;
        FTokenID = tkSymbol;
        ++FRun;
        break;
    case prString:
        StringProc();
        break;
    case prAmpersand:
        AmpersandProc();
        break;
    default:
        WordProc();
        break;
    }
}

void THTMLHighlighter::SpaceProc()
{
    FTokenID = tkSpace;
    ++FRun;
    for (;;) {
        const unsigned char c = FLine[FRun];
        if (c > 32 || c == 0 || c == 9 || c == 10 || c == 13)
            break;
        ++FRun;
    }
}

void THTMLHighlighter::TagOpenProc()
{
    ++FRun;
    // Each look-ahead stops at the first character that differs, so none reads past the NUL.
    if (FLine[FRun] == '!' && FLine[FRun + 1] == '-' && FLine[FRun + 2] == '-') {
        FRange = rsComment;
        FTokenID = tkComment;
        FRun += 3;
    } else if (FLine[FRun] == '%') {
        FRange = rsASP;
        FTokenID = tkASP;
        ++FRun;
    } else {
        FRange = rsKey;
        FTokenID = tkSymbol;
    }
}

void THTMLHighlighter::WordProc()
{
    switch (FRange) {
    case rsKey: {
        // Only the measured word is the tag name; what follows it is read in the tag state.
        FRange = rsParam;
        const TWordHash h = HtmlWordHash(FLine + FRun, FLineLength - FRun);
        FTokenID = Keywords.Contains(FLine + FRun, h.Length, h.Hash, HtmlHashTable) ? tkKey : tkUndefKey;
        FRun += h.Length;
        break;
    }
    case rsValue:
        FRange = rsParam;
        FTokenID = tkValue;
        ++FRun;
        while (FLine[FRun] >= 33 && FLine[FRun] != '>')
            ++FRun;
        break;
    default:
        FTokenID = tkIdentifier;
        ++FRun;
        for (;;) {
            const unsigned char c = FLine[FRun];
            if (c < 33 || c == '"' || c == '=' || c == '>')
                break;
            ++FRun;
        }
        break;
    }
}

void THTMLHighlighter::StringProc()
{
    if (FRange == rsValue) {
        FRange = rsParam;
        FTokenID = tkValue;
    } else {
        FTokenID = tkString;
    }
    ++FRun;
    if (ScanToQuote<false>('"'))
        ++FRun;
}

void THTMLHighlighter::AmpersandProc()
{
    // The entity is read only when the text procedure found it at this very position of this
    // line; an entity remembered from another text (a sub-line, or a state set from outside)
    // would otherwise step by its length past the end of the line.
    if (FEntity >= 0 && EntityAt(FEntity, FRun)) {
        FTokenID = tkAmpersand;
        FRun += Entities[static_cast<size_t>(FEntity)].size();
    } else {
        // An "&" inside a tag: an empty token, after which the text state reads the "&". It gets
        // a kind of its own making, not the kind of whatever token came before it: at the start of
        // a line that would be the end-of-line kind, and the line would end there uncoloured.
        FTokenID = tkText;
    }
    FEntity = -1;
    FRange = rsText;
}

void THTMLHighlighter::ASPProc()
{
    const unsigned char first = FLine[FRun];
    if (IsLineEnd(first)) {
        CharProc();
        return;
    }
    FTokenID = tkASP;
    for (;;) {
        const unsigned char c = FLine[FRun];
        if (IsLineEnd(c))
            break;
        if (c == '>' && FRun >= 1 && FLine[FRun - 1] == '%') {
            FRange = rsText;
            ++FRun;
            break;
        }
        ++FRun;
    }
}

void THTMLHighlighter::CommentProc()
{
    const unsigned char first = FLine[FRun];
    if (IsLineEnd(first)) {
        CharProc();
        return;
    }
    FTokenID = tkComment;
    for (;;) {
        const unsigned char c = FLine[FRun];
        if (IsLineEnd(c))
            break;
        if (c == '>' && FRun >= 2 && FLine[FRun - 1] == '-' && FLine[FRun - 2] == '-') {
            FRange = rsText;
            ++FRun;
            break;
        }
        ++FRun;
    }
}

void THTMLHighlighter::TextProc()
{
    const unsigned char first = FLine[FRun];
    if (first < 32 || first == '<') {
        CharProc();
        return;
    }
    FTokenID = tkText;
    for (;;) {
        // A run of text ends at a control character (the terminator among them), at "<", and at
        // "&", where an entity may begin.
        FRun = FindBelowOrAny<32, '<', '&'>(FLine, FRun, FLineLength);
        if (FLine[FRun] != '&')
            break;  // "<" or a control character
        const int entity = MatchEntity(FRun);
        if (entity >= 0) {
            // The text ends before the entity, which is the next token.
            FEntity = entity;
            FRange = rsAmpersand;
            break;
        }
        ++FRun;
    }
}

bool THTMLHighlighter::EntityAt(int Index, size_t Pos) const
{
    const std::string_view rest(reinterpret_cast<const char*>(FLine) + Pos, FLineLength - Pos);
    return StartsText(Entities[static_cast<size_t>(Index)], rest);
}

int THTMLHighlighter::MatchEntity(size_t Pos) const
{
    // FLine[Pos] is the "&", so Pos + 1 is at most the terminator.
    const unsigned char second = FoldCase(FLine[Pos + 1]);
    for (size_t i = EntityIndex.First[second]; i < EntityIndex.First[second + 1]; ++i)
        if (EntityAt(EntityIndex.Order[i], Pos))
            return EntityIndex.Order[i];
    return -1;
}
