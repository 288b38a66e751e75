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
constexpr size_t HashTableSize = 139;
constexpr auto Keywords = BuildKeywordTable<HashTableSize>(
    KeywordList, [](std::string_view W) { return LetterWordHash(W.data(), W.size()); }, 7);

enum TProc : uint8_t {
    prNull, prSpace, prLineFeed, prReturn, prHexNumber, prString, prParen, prSlash, prNumber, prWord, prBrace,
    prUnknown,
};

consteval std::array<uint8_t, 256> BuildProcTable()
{
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const auto u = static_cast<unsigned char>(c);
        uint8_t p = prUnknown;
        if (c == 0)
            p = prNull;
        else if (c == 10)
            p = prLineFeed;
        else if (c == 13)
            p = prReturn;
        else if (c <= 32)
            p = prSpace;
        else if (c == '#' || c == '$')
            p = prHexNumber;
        else if (c == '\'')
            p = prString;
        else if (c == '(' || c == ')')
            p = prParen;
        else if (c == '/')
            p = prSlash;
        else if (IsDigitChar(u))
            p = prNumber;
        else if (IsLetterChar(u) || c == '_')
            p = prWord;
        else if (c == '{' || c == '}')
            p = prBrace;
        t[static_cast<size_t>(c)] = p;
    }
    return t;
}
constexpr std::array<uint8_t, 256> ProcTable = BuildProcTable();

constexpr bool IsLineEnd(unsigned char C) { return C == 0 || C == 10 || C == 13; }
constexpr bool IsRunSpace(unsigned char C) { return C >= 1 && C <= 32 && C != 10 && C != 13; }

}  // namespace

TCssHighlighter::TCssHighlighter() : TScannerHighlighter(tkNull)
{
    FCommentAttri = MakeAttribute("Comment", fsItalic);
    FIdentifierAttri = MakeAttribute("Identifier");
    FKeyAttri = MakeAttribute("Key", fsBold);
    FNumberAttri = MakeAttribute("Number");
    FSpaceAttri = MakeAttribute("Space");
    FStringAttri = MakeAttribute("String");
    FSymbolAttri = MakeAttribute("Symbol");
    SetAttributesOnChange(TNotifyEvent::Bind<&TCssHighlighter::AttributeChanged>(this));

    SetKindAttribute(tkComment, FCommentAttri);
    SetKindAttribute(tkIdentifier, FIdentifierAttri);
    SetKindAttribute(tkKey, FKeyAttri);
    SetKindAttribute(tkNumber, FNumberAttri);
    SetKindAttribute(tkSpace, FSpaceAttri);
    SetKindAttribute(tkString, FStringAttri);
    SetKindAttribute(tkSymbol, FSymbolAttri);
    SetKindAttribute(tkUnknown, FIdentifierAttri);

    SetDefaultFilter("Cascading Stylesheets (*.css)|*.css");
    FRange = rsUnknown;
}

THighlighterAttributes* TCssHighlighter::DefaultAttribute(int Index) const
{
    switch (Index) {
    case HL_ATTR_DEFAULT_COMMENT:
        return FCommentAttri;
    case HL_ATTR_DEFAULT_IDENTIFIER:
        return FIdentifierAttri;
    case HL_ATTR_DEFAULT_KEYWORD:
        return FKeyAttri;
    case HL_ATTR_DEFAULT_STRING:
        return FStringAttri;
    case HL_ATTR_DEFAULT_WHITESPACE:
        return FSpaceAttri;
    default:
        return nullptr;
    }
}

TCharSet TCssHighlighter::IdentifierChars() const
{
    static const TCharSet set = CharSetOf(IdentifierTable);
    return set;
}

void TCssHighlighter::Next()
{
    FTokenPos = FRun;
    if (FRange == rsCStyle) {
        CommentContinuation();
        return;
    }
    switch (ProcTable[FLine[FRun]]) {
    case prNull:
        FTokenID = tkNull;
        break;
    case prSpace:
        FTokenID = tkSpace;
        ++FRun;
        while (IsRunSpace(FLine[FRun]))
            ++FRun;
        break;
    case prLineFeed:
        FTokenID = tkSpace;
        ++FRun;
        break;
    case prReturn:
        FTokenID = tkSpace;
        ++FRun;
        if (FLine[FRun] == 10)
            ++FRun;
        break;
    case prHexNumber:
        FTokenID = tkNumber;
        ++FRun;
        while (IsHexDigitChar(FLine[FRun]))
            ++FRun;
        break;
    case prString:
        StringProc();
        break;
    case prParen:
        FTokenID = tkSymbol;
        ++FRun;
        break;
    case prSlash:
        SlashProc();
        break;
    case prNumber:
        NumberProc();
        break;
    case prWord:
        WordProc();
        break;
    case prBrace:
        FTokenID = tkString;
        ++FRun;
        while (IsDigitChar(FLine[FRun]))
            ++FRun;
        break;
    default:
        FTokenID = tkUnknown;
        ++FRun;
        break;
    }
}

void TCssHighlighter::CommentContinuation()
{
    if (FLine[FRun] == 0) {
        FTokenID = tkNull;
        return;
    }
    FTokenID = tkComment;
    CommentBody();
}

// From the character at the scan position (not the terminator): to the end of a "*/", or to the
// end of the line with the comment left open.
void TCssHighlighter::CommentBody()
{
    for (;;) {
        if (FLine[FRun] == '*' && FLine[FRun + 1] == '/') {
            FRange = rsUnknown;
            FRun += 2;
            return;
        }
        ++FRun;
        if (IsLineEnd(FLine[FRun]))
            return;
    }
}

void TCssHighlighter::SlashProc()
{
    ++FRun;
    if (FLine[FRun] != '*') {
        FTokenID = tkSymbol;
        return;
    }
    // The search for "*/" starts after the opening "*": "/**/" is a whole comment, "/*/" is not.
    FTokenID = tkComment;
    FRange = rsCStyle;
    ++FRun;
    if (!IsLineEnd(FLine[FRun]))
        CommentBody();
}

void TCssHighlighter::StringProc()
{
    FTokenID = tkString;
    if (FLine[FRun + 1] == '\'' && FLine[FRun + 2] == '\'')
        FRun += 2;
    for (;;) {
        if (IsLineEnd(FLine[FRun]))
            break;
        ++FRun;
        if (FLine[FRun] == '\'')
            break;
    }
    if (FLine[FRun] != 0)
        ++FRun;
}

void TCssHighlighter::NumberProc()
{
    FTokenID = tkNumber;
    ++FRun;
    for (;;) {
        const unsigned char c = FLine[FRun];
        if (c == '.') {
            if (FLine[FRun + 1] == '.')
                break;
        } else if (!IsDigitChar(c) && c != 'E' && c != 'e') {
            break;
        }
        ++FRun;
    }
}

void TCssHighlighter::WordProc()
{
    const TWordHash h = LetterWordHash(FLine + FRun, FLineLength - FRun);
    FTokenID = Keywords.Contains(FLine + FRun, h.Length, h.Hash, LetterHashTable) ? tkKey : tkIdentifier;
    FRun += h.Length;
    while (IdentifierTable[FLine[FRun]])
        ++FRun;
}
