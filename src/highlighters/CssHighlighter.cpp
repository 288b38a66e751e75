#include "CssHighlighter.h"

#include <array>
#include <string_view>

namespace {

constexpr size_t KeywordCount = 26;
constexpr std::array<std::string_view, KeywordCount> KeywordList = {
    "align", "background", "bottom", "color", "em", "face", "family", "font", "height", "horizontal",
    "left", "line", "margin", "overflow", "padding", "position", "pt", "px", "right", "shape", "size",
    "text", "top", "vertical", "weight", "width",
};
constexpr auto Keywords = BuildLetterKeywordTable<139>(KeywordList);

enum TProc : uint8_t {
    prHexNumber = prBlank + 1, prString, prParen, prSlash, prNumber, prWord, prBrace, prUnknown,
};
constexpr auto ProcTable = BuildProcTable(prUnknown, {
    {"#$", prHexNumber}, {"'", prString}, {"()", prParen}, {"/", prSlash}, {DigitChars, prNumber},
    {WordStartChars, prWord}, {"{}", prBrace},
});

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

void TCssHighlighter::Next()
{
    FTokenPos = FRun;
    if (FRange == rsCStyle) {
        CommentContinuationProc(tkComment, rsUnknown);
        return;
    }
    switch (ProcTable[FLine[FRun]]) {
    case prBlank:
        BlankProc(tkSpace);
        break;
    case prHexNumber:
        RunProc(tkNumber, HexDigitTable);
        break;
    case prString:
        QuotedProc(tkString, '\'', true);
        break;
    case prParen:
        OneCharProc(tkSymbol);
        break;
    case prSlash:
        SlashProc();
        break;
    case prNumber:
        RunProc(tkNumber, DecimalNumberTable, true);
        break;
    case prWord:
        LetterWordProc(Keywords, tkKey, tkIdentifier);
        break;
    case prBrace:
        RunProc(tkString, DigitTable);
        break;
    default:
        OneCharProc(tkUnknown);
        break;
    }
}

void TCssHighlighter::SlashProc()
{
    ++FRun;
    if (FLine[FRun] != '*') {
        FTokenID = tkSymbol;
        return;
    }
    CommentOpenProc(tkComment, rsCStyle, rsUnknown);
}
