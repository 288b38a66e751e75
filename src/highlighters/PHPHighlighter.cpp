/*
 * Splits a line of PHP into tokens, one for each call of Next, which notes the start in FTokenPos,
 * leaves the kind in FTokenID and moves FRun past the token. ProcTable turns the character at FRun
 * into a case of the switch. FRange is the state that outlives a token: while it names an open
 * string or comment, Next skips the switch and hands the text to ContinuationProc.
 */
#include "PHPHighlighter.h"

#include <array>
#include <string_view>

namespace {

// Must equal the number of words listed: a larger value would pad the array with empty words, a
// smaller one does not compile.
constexpr size_t KeywordCount = 55;
constexpr std::array<std::string_view, KeywordCount> KeywordList = {
    "__FILE__", "__LINE__", "and", "array", "break", "case", "cfunction", "class", "const", "continue", "default",
    "die", "do", "double", "echo", "else", "elseif", "empty", "endfor", "endif", "endswitch", "endwhile", "eval",
    "exit", "extends", "false", "float", "for", "function", "global", "highlight_file", "highlight_string", "if",
    "include", "int", "integer", "isset", "list", "new", "object", "old_function", "or", "print", "real",
    "require", "return", "show_source", "static", "string", "switch", "true", "unset", "var", "while", "xor",
};
constexpr auto Keywords = BuildLetterKeywordTable<207>(KeywordList);

// Numbering starts just past prBlank, so these values cannot collide with it in the switch of
// Next.
enum TProc : uint8_t {
    prComment = prBlank + 1, prSlash, prDoubleQuote, prSingleQuote, prDollar, prAt, prSymbol, prAssignable, prAnd,
    prPlus, prMinus, prLower, prEqual, prGreater, prBar, prNumber, prWord, prUnknown,
};
constexpr auto ProcTable = BuildProcTable(prUnknown, {
    {"#", prComment}, {"/", prSlash}, {"\"", prDoubleQuote}, {"'", prSingleQuote}, {"$", prDollar}, {"@", prAt},
    {"(),.:;?[]{}~", prSymbol}, {"!%*^", prAssignable}, {"&", prAnd}, {"+", prPlus}, {"-", prMinus},
    {"<", prLower}, {"=", prEqual}, {">", prGreater}, {"|", prBar}, {DigitChars, prNumber},
    {WordStartChars, prWord},
});

// A number takes in hexadecimal digits, "x", the long suffix and "-" (so "5-3" is one number).
constexpr TCharFlags NumberChars = CharFlagsOf("-.0123456789ABCDEFLXabcdeflx");

}  // namespace

TPHPHighlighter::TPHPHighlighter() : TScannerHighlighter(tkNull, IdentifierTable, KeepsRange, rsUnknown)
{
    // The braces list the token kinds drawn with an attribute. tkNull is in none of the lists,
    // since it marks the line end and has no text.
    FCommentAttri = MakeAttribute("Comment", fsItalic, {tkComment});
    FIdentifierAttri = MakeAttribute("Identifier", 0, {tkIdentifier, tkUnknown});
    FInvalidSymbolAttri = MakeAttribute("Invalid symbol", 0, {tkInvalidSymbol});
    FKeyAttri = MakeAttribute("Reserved word", fsBold, {tkKey});
    FNumberAttri = MakeAttribute("Number", 0, {tkNumber});
    FSpaceAttri = MakeAttribute("Space", 0, {tkSpace});
    FStringAttri = MakeAttribute("String", 0, {tkString});
    FSymbolAttri = MakeAttribute("Symbol", 0, {tkSymbol});
    FVariableAttri = MakeAttribute("Variable", 0, {tkVariable});
    // Has to follow the MakeAttribute calls: the attribute fields have no initial value until
    // those calls assign them.
    SetDefaultAttributes(FCommentAttri, FIdentifierAttri, FKeyAttri, FStringAttri, FSpaceAttri);
    SetDefaultFilter("PHP files (*.php,*.php3,*.phtml,*.inc)|*.php;*.php3;*.phtml;*.inc");
}


// The range scan calls Next directly: the class is final, so the loop pays no call through the
// table for each token.
void TPHPHighlighter::NextToEndOfLine()
{
    while (!EndOfLine())
        TPHPHighlighter::Next();
}

void TPHPHighlighter::Next()
{
    FTokenPos = FRun;
    // Tested before the switch, or a "#" or "$" inside an open string would be read as code.
    if (FRange == rsSingleQuoted || FRange == rsDoubleQuoted || FRange == rsComment) {
        ContinuationProc();
        return;
    }
    FRange = rsUnknown;
    switch (ProcTable[FLine[FRun]]) {
    case prBlank:
        BlankProc(tkSpace);
        break;
    case prComment:
        LineCommentProc(tkComment);
        break;
    case prSlash:
        CSlashProc(tkComment, tkSymbol, rsComment, rsUnknown);
        break;
    case prDoubleQuote:
    case prSingleQuote:
        // The range is set first because StringBody picks the closing quote from it. The opening
        // quote is then stepped over, or the scan would take it for the closing one.
        FRange = FLine[FRun] == '"' ? rsDoubleQuoted : rsSingleQuoted;
        FTokenID = tkString;
        ++FRun;
        StringBody();
        break;
    case prDollar:
        RunProc(tkVariable, IdentifierTable);
        break;
    case prAt:
        OneCharProc(tkInvalidSymbol);
        break;
    case prSymbol:
        OneCharProc(tkSymbol);
        break;
    case prAssignable:
        FollowerProc(tkSymbol, "=");
        break;
    case prAnd:
        FollowerProc(tkSymbol, "&=");
        break;
    case prPlus:
        FollowerProc(tkSymbol, "+=");
        break;
    case prMinus:
        FollowerProc(tkSymbol, "-=>");
        break;
    case prLower:
        DoubledOperatorProc(tkSymbol);  // "<<=", "<<", "<="
        break;
    case prEqual:
    case prGreater:
        FollowerProc(tkSymbol, "=>");
        break;
    case prBar:
        FollowerProc(tkSymbol, "=|");
        break;
    case prNumber:
        RunProc(tkNumber, NumberChars, true);
        break;
    case prWord:
        LetterWordProc(Keywords, tkKey, tkIdentifier);
        break;
    default:
        OneCharProc(tkUnknown);
        break;
    }
}

// A line that starts inside a string or comment. A line end there is read as it always is, and the
// construct goes on after it; anything else continues the construct.
void TPHPHighlighter::ContinuationProc()
{
    const unsigned char c = FLine[FRun];
    // The terminating zero moves neither FRun nor FRange, so an empty line inside a comment passes
    // the open range on.
    if (c == 0) {
        FTokenID = tkNull;
    } else if (IsLineEnd(c)) {
        BlankProc(tkSpace);
    } else if (FRange == rsComment) {
        FTokenID = tkComment;
        if (CommentBody())
            FRange = rsUnknown;
    } else {
        FTokenID = tkString;
        StringBody();
    }
}

void TPHPHighlighter::StringBody()
{
    // Any range but rsDoubleQuoted is scanned for a single quote, so FRange must already hold a
    // string range here.
    const bool closed = FRange == rsDoubleQuoted ? ScanToQuote<true>('"') : ScanToQuote<false>('\'');
    // The scan stops on the closing quote, and the step takes it into the token: for 'a' at
    // position 0, the body starts at 1, the quote is at 2 and FRun ends at 3.
    if (closed) {
        ++FRun;
        FRange = rsUnknown;
    }
}
