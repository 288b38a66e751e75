#include "CssHighlighter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t KeywordCount = 26;
constexpr std::array<std::string_view, KeywordCount> KeywordList = {
    "align", "background", "bottom", "color", "em", "face", "family", "font", "height", "horizontal",
    "left", "line", "margin", "overflow", "padding", "position", "pt", "px", "right", "shape", "size",
    "text", "top", "vertical", "weight", "width",
};

enum TProc : uint8_t {
    prHexNumber = prBlank + 1, prString, prParen, prSlash, prNumber, prWord, prBrace, prUnknown,
};
constexpr auto ProcTable = BuildProcTable(prUnknown, {
    {"#$", prHexNumber}, {"'", prString}, {"()", prParen}, {"/", prSlash}, {DigitChars, prNumber},
    {WordStartChars, prWord}, {"{}", prBrace},
});

// The keywords by length and first letter: at most two share both (more fail the build), so a
// word is compared with at most two keywords, found with one look-up. Each keyword is also kept
// padded to sixteen bytes with zeros, to be compared with a word sixteen characters at a time.
constexpr size_t MaxKeywordLength = 15;
constexpr uint8_t NoKeyword = 0xFF;
struct TKeywordIndex {
    std::array<std::array<uint8_t, 2>, (MaxKeywordLength + 1) * 32> Cells{};
    std::array<std::array<char, 16>, KeywordCount> Padded{};
};
// The cell of a word's first character: letters in either case 0-25, "_" 30.
constexpr size_t FirstCharCell(unsigned char C) { return static_cast<size_t>(((C | 0x20) - 'a') & 31); }

consteval TKeywordIndex BuildKeywordIndex()
{
    TKeywordIndex index{};
    for (auto& cell : index.Cells)
        cell = {NoKeyword, NoKeyword};
    for (size_t i = 0; i < KeywordCount; ++i) {
        const std::string_view w = KeywordList[i];
        if (w.empty() || w.size() > MaxKeywordLength)
            throw "a keyword is too long for the index";
        for (const char c : w)
            if (c < 'a' || c > 'z')
                throw "a keyword holds a character other than a lower-case letter";
        auto& cell = index.Cells[w.size() * 32 + FirstCharCell(static_cast<unsigned char>(w[0]))];
        if (cell[0] == NoKeyword)
            cell[0] = static_cast<uint8_t>(i);
        else if (cell[1] == NoKeyword)
            cell[1] = static_cast<uint8_t>(i);
        else
            throw "more than two keywords share a length and a first letter";
        for (size_t k = 0; k < w.size(); ++k)
            index.Padded[i][k] = w[k];
    }
    return index;
}
constexpr TKeywordIndex KeywordIndex = BuildKeywordIndex();

// A word character ("_", a digit or a letter) in either case matches a keyword's lower-case
// letter exactly when setting its 0x20 bit gives that letter: digits and "_" never do.
bool MatchesKeyword(const unsigned char* Word, size_t Length, uint8_t Keyword)
{
    if (Keyword == NoKeyword || KeywordList[Keyword].size() != Length)
        return false;
    const std::array<char, 16>& kw = KeywordIndex.Padded[Keyword];
    for (size_t k = 0; k < Length; ++k)
        if ((Word[k] | 0x20) != static_cast<unsigned char>(kw[k]))
            return false;
    return true;
}

bool IsKeyword(const unsigned char* Word, size_t Length)
{
    if (Length > MaxKeywordLength)
        return false;
    const auto& cell = KeywordIndex.Cells[Length * 32 + FirstCharCell(Word[0])];
    return MatchesKeyword(Word, Length, cell[0]) || MatchesKeyword(Word, Length, cell[1]);
}

#if defined(__SSE2__)
// The word characters among the sixteen characters V, one bit each.
unsigned WordCharBits(__m128i V)
{
    const __m128i digit = _mm_sub_epi8(V, _mm_set1_epi8('0'));
    const __m128i letter = _mm_sub_epi8(_mm_or_si128(V, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    __m128i hit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(25)), letter));
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(V, _mm_set1_epi8('_')));
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
}

// IsKeyword for a word of Length (at most fifteen) characters whose sixteen characters from its
// start are V.
bool IsKeyword16(__m128i V, const unsigned char* Word, size_t Length)
{
    if (Length > MaxKeywordLength)
        return false;
    const auto& cell = KeywordIndex.Cells[Length * 32 + FirstCharCell(Word[0])];
    const __m128i folded = _mm_or_si128(V, _mm_set1_epi8(0x20));
    const unsigned want = (1u << Length) - 1;
    for (const uint8_t k : cell) {
        if (k == NoKeyword)
            return false;
        if (KeywordList[k].size() != Length)
            continue;
        const __m128i kw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(KeywordIndex.Padded[k].data()));
        if ((static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, kw))) & want) == want)
            return true;
    }
    return false;
}
#endif

// A token read with the line in locals: where it ends and its kind.
struct TCssToken {
    size_t End;
    uint8_t Kind;
};

// The end of the run of characters of Table from Run on.
inline size_t RunEnd(const TCharFlags& Table, const unsigned char* Line, size_t Run)
{
    while (Table[Line[Run]])
        ++Run;
    return Run;
}

// The end of a number whose digits go on at Run: a "." directly followed by another one ends it.
inline size_t NumberEnd(const unsigned char* Line, size_t Run)
{
    for (unsigned char d; DecimalNumberTable[d = Line[Run]] && !(d == '.' && Line[Run + 1] == '.');)
        ++Run;
    return Run;
}

// The word at Run, a keyword or an identifier. It ends at the first character that is no word
// character, at the latest at the terminator (at LineLength). Sixteen characters are classified at
// a time where all sixteen lie within the line, its terminator included, so nothing past the
// terminator is ever read.
inline TCssToken WordToken(const unsigned char* Line, size_t Run, size_t LineLength)
{
    const unsigned char* const word = Line + Run;
    size_t length = 0;
#if defined(__SSE2__)
    if (Run + 15 <= LineLength) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(word));
        const unsigned other = ~WordCharBits(v) & 0xFFFFu;
        if (other != 0) {
            length = static_cast<size_t>(__builtin_ctz(other));
            const bool key = IsKeyword16(v, word, length);
            return {Run + length, key ? TCssHighlighter::tkKey : TCssHighlighter::tkIdentifier};
        }
        length = 16;
    }
#else
    (void)LineLength;
#endif
    while (IdentifierTable[word[length]])
        ++length;
    return {Run + length, IsKeyword(word, length) ? TCssHighlighter::tkKey : TCssHighlighter::tkIdentifier};
}

}  // namespace

TCssHighlighter::TCssHighlighter() : TScannerHighlighter(tkNull, IdentifierTable, KeepsRange, rsUnknown)
{
    FCommentAttri = MakeAttribute("Comment", fsItalic, {tkComment});
    FIdentifierAttri = MakeAttribute("Identifier", 0, {tkIdentifier, tkUnknown});
    FKeyAttri = MakeAttribute("Key", fsBold, {tkKey});
    FNumberAttri = MakeAttribute("Number", 0, {tkNumber});
    FSpaceAttri = MakeAttribute("Space", 0, {tkSpace});
    FStringAttri = MakeAttribute("String", 0, {tkString});
    FSymbolAttri = MakeAttribute("Symbol", 0, {tkSymbol});
    SetDefaultAttributes(FCommentAttri, FIdentifierAttri, FKeyAttri, FStringAttri, FSpaceAttri);
    SetDefaultFilter("Cascading Stylesheets (*.css)|*.css");
}

// The range scan. Only a comment carries a range, and a "/" or a quote that is not inside a string
// or a comment always starts a token of its own (no other token takes either character): the
// range at the end of the line follows from those characters alone, so the tokens between them
// are stepped over, not read. It ends as the last Next would: at the line's terminator, with the
// range that the comments and strings before it leave.
void TCssHighlighter::NextToEndOfLine()
{
    if (EndOfLine())
        return;
    const unsigned char* line = FLine;
    size_t run = FRun;
    for (;;) {
        if (FRange == rsCStyle) {
            // The comment's body runs across line feeds and carriage returns.
            if (!SkipCommentBody(line, run, FLineLength))
                break;
            FRange = rsUnknown;
        }
        run = FindNulOrAny<'\'', '/'>(line, run, FLineLength);
        if (line[run] == 0)
            break;
        if (line[run] == '\'') {
            SkipQuoted(line, run, FLineLength);
        } else if (line[++run] == '*') {
            // "/*": the comment's body starts after the "*", so "/*/" is not closed.
            FRange = rsCStyle;
            ++run;
        }
    }
    FTokenPos = FRun = run;
    FTokenID = tkNull;
}

// The tokens of a style sheet are short (a blank, a word, one punctuation character), so the
// common ones are read with the line and the scan position held in locals and stored once: the
// members would be read again after every store, as the line's bytes may alias them for all the
// compiler knows. The rarer strings use the shared procedure.
void TCssHighlighter::Next()
{
    const size_t start = FRun;
    FTokenPos = start;
    const unsigned char* const line = FLine;
    const unsigned char c = line[start];
    if (FRange == rsCStyle) {
        ContinueComment(line, start);
        return;
    }
    TCssToken token;
    switch (ProcTable[c]) {
    case prBlank:
        // The terminator ends the line and the scan stays there, so the end stays the end.
        if (c == 0) {
            FTokenID = tkNull;
            return;
        }
        token = {BlankEnd(line, start), tkSpace};
        break;
    case prHexNumber:
        token = {RunEnd(HexDigitTable, line, start + 1), tkNumber};
        break;
    case prString:
        QuotedProc(tkString, '\'', true);
        return;
    case prParen:
        token = {start + 1, tkSymbol};
        break;
    case prSlash:
        // A lone "/" is a symbol; "/*" opens a comment whose body starts after the "*", so that
        // "/**/" is a whole comment and "/*/" is not.
        token = line[start + 1] == '*' ? TCssToken{OpenComment(line, start + 2), tkComment}
                                       : TCssToken{start + 1, tkSymbol};
        break;
    case prNumber:
        token = {NumberEnd(line, start + 1), tkNumber};
        break;
    case prWord:
        token = WordToken(line, start, FLineLength);
        break;
    case prBrace:
        token = {RunEnd(DigitTable, line, start + 1), tkString};
        break;
    default:
        token = {start + 1, tkUnknown};
        break;
    }
    FRun = token.End;
    FTokenID = token.Kind;
}

// A line that starts inside a comment: at the terminator the end of the line, else a comment
// token up to its "*/" or to the end of the line.
void TCssHighlighter::ContinueComment(const unsigned char* Line, size_t Run)
{
    if (Line[Run] == 0) {
        FTokenID = tkNull;
        return;
    }
    const TCommentEnd end = ScanCommentBody(Line, Run, FLineLength);
    if (end.Closed)
        FRange = rsUnknown;
    FRun = end.Run;
    FTokenID = tkComment;
}

// The comment whose "/*" ends just before Run: past its "*/", or at the end of the line with the
// comment still open.
size_t TCssHighlighter::OpenComment(const unsigned char* Line, size_t Run)
{
    FRange = rsCStyle;
    if (IsLineEnd(Line[Run]))
        return Run;
    const TCommentEnd end = ScanCommentBody(Line, Run, FLineLength);
    if (end.Closed)
        FRange = rsUnknown;
    return end.Run;
}

TCssHighlighter::TCommentEnd TCssHighlighter::ScanCommentBody(const unsigned char* Line, size_t Run, size_t End)
{
    if (Line[Run] == '*' && Line[Run + 1] == '/')
        return {Run + 2, true};
    // Line[Run] is no terminator, so Run < End; a "*" found before the terminator is too.
    for (size_t at = Run;;) {
        at = FindBelowOrAny<1, '*', 10, 13>(Line, at + 1, End);
        if (Line[at] != '*')
            return {at, false};
        if (Line[at + 1] == '/')
            return {at + 2, true};
    }
}
