#include "VBScriptHighlighter.h"

#include <array>
#include <string_view>

namespace {

constexpr size_t KeywordCount = 42;
constexpr std::array<std::string_view, KeywordCount> KeywordList = {
    "And", "Call", "Case", "Class", "Const", "Dim", "Do", "Each", "Else", "End", "Eqv", "Erase", "Error",
    "Exit", "Explicit", "For", "Function", "Get", "If", "Imp", "Is", "Let", "Loop", "Mod", "Next", "Not",
    "On", "Option", "Or", "Private", "property", "Public", "Randomize", "ReDim", "Rem", "Select", "Set",
    "Sub", "Then", "Wend", "While", "Xor",
};
constexpr auto Keywords = BuildLetterKeywordTable<134>(KeywordList);

enum TProc : uint8_t {
    prString = prBlank + 1, prDate, prSymbol, prComment, prNumber, prLower, prGreater, prWord, prUnknown,
};
constexpr auto ProcTable = BuildProcTable(prUnknown, {
    {"\"", prString}, {"#", prDate}, {"&()*+,-./:;=^{}", prSymbol}, {"'", prComment}, {DigitChars, prNumber},
    {"<", prLower}, {">", prGreater}, {WordStartChars, prWord},
});

}  // namespace

TVBScriptHighlighter::TVBScriptHighlighter() : TScannerHighlighter(tkNull, IdentifierTable, NoRange)
{
    FCommentAttri = MakeAttribute("Comment", fsItalic, {tkComment});
    FIdentifierAttri = MakeAttribute("Identifier", 0, {tkIdentifier});
    FKeyAttri = MakeAttribute("Reserved word", fsBold, {tkKey});
    FNumberAttri = MakeAttribute("Number", 0, {tkNumber});
    FSpaceAttri = MakeAttribute("Space", 0, {tkSpace});
    FStringAttri = MakeAttribute("String", 0, {tkString});
    FSymbolAttri = MakeAttribute("Symbol", 0, {tkSymbol});
    SetDefaultAttributes(FCommentAttri, FIdentifierAttri, FKeyAttri, FStringAttri, FSpaceAttri);
    SetDefaultFilter("VBScript files (*.vbs)|*.vbs");
}


// The range scan. The language keeps no range, and no token takes in a NUL (each stops before
// one, as the terminator rule asks), so the scan ends as the last Next would: at the first NUL
// from the scan position on, with no token read on the way.
void TVBScriptHighlighter::NextToEndOfLine()
{
    if (EndOfLine())
        return;
    FTokenPos = FRun = FindNulOrAny<>(FLine, FRun, FLineLength);
    FTokenID = tkNull;
}

void TVBScriptHighlighter::Next()
{
    FTokenPos = FRun;
    switch (ProcTable[FLine[FRun]]) {
    case prBlank:
        BlankProc(tkSpace);
        break;
    case prString:
        QuotedProc(tkString, '"', true);
        break;
    case prDate:
        QuotedProc(tkString, '#', false);
        break;
    case prSymbol:
        OneCharProc(tkSymbol);
        break;
    case prComment:
        LineCommentProc(tkComment);
        break;
    case prNumber:
        // A number takes any points in: VBScript has no ".." operator to keep apart.
        RunProc(tkNumber, DecimalNumberTable);
        break;
    case prLower:
        FollowerProc(tkSymbol, "=>");
        break;
    case prGreater:
        FollowerProc(tkSymbol, "=");
        break;
    case prWord:
        LetterWordProc(Keywords, tkKey, tkIdentifier);
        break;
    default:
        OneCharProc(tkIdentifier);
        break;
    }
}
