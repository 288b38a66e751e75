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
