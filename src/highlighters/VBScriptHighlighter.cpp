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
constexpr size_t HashTableSize = 134;
constexpr auto Keywords = BuildKeywordTable<HashTableSize>(
    KeywordList, [](std::string_view W) { return LetterWordHash(W.data(), W.size()); }, 7);

enum TProc : uint8_t {
    prNull, prSpace, prLineFeed, prReturn, prString, prDate, prSymbol, prComment, prNumber, prLower, prGreater,
    prWord, prUnknown,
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
        else if (c == '"')
            p = prString;
        else if (c == '#')
            p = prDate;
        else if (std::string_view("&()*+,-./:;=^{}").find(static_cast<char>(c)) != std::string_view::npos)
            p = prSymbol;
        else if (c == '\'')
            p = prComment;
        else if (IsDigitChar(u))
            p = prNumber;
        else if (c == '<')
            p = prLower;
        else if (c == '>')
            p = prGreater;
        else if (IsLetterChar(u) || c == '_')
            p = prWord;
        t[static_cast<size_t>(c)] = p;
    }
    return t;
}
constexpr std::array<uint8_t, 256> ProcTable = BuildProcTable();

constexpr bool IsLineEnd(unsigned char C) { return C == 0 || C == 10 || C == 13; }
constexpr bool IsRunSpace(unsigned char C) { return C >= 1 && C <= 32 && C != 10 && C != 13; }

}  // namespace

TVBScriptHighlighter::TVBScriptHighlighter() : TScannerHighlighter(tkNull)
{
    FCommentAttri = MakeAttribute("Comment", fsItalic);
    FIdentifierAttri = MakeAttribute("Identifier");
    FKeyAttri = MakeAttribute("Reserved word", fsBold);
    FNumberAttri = MakeAttribute("Number");
    FSpaceAttri = MakeAttribute("Space");
    FStringAttri = MakeAttribute("String");
    FSymbolAttri = MakeAttribute("Symbol");
    SetAttributesOnChange(TNotifyEvent::Bind<&TVBScriptHighlighter::AttributeChanged>(this));

    SetKindAttribute(tkComment, FCommentAttri);
    SetKindAttribute(tkIdentifier, FIdentifierAttri);
    SetKindAttribute(tkKey, FKeyAttri);
    SetKindAttribute(tkNumber, FNumberAttri);
    SetKindAttribute(tkSpace, FSpaceAttri);
    SetKindAttribute(tkString, FStringAttri);
    SetKindAttribute(tkSymbol, FSymbolAttri);

    SetDefaultFilter("VBScript files (*.vbs)|*.vbs");
}

THighlighterAttributes* TVBScriptHighlighter::DefaultAttribute(int Index) const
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

TCharSet TVBScriptHighlighter::IdentifierChars() const
{
    static const TCharSet set = CharSetOf(IdentifierTable);
    return set;
}

void TVBScriptHighlighter::Next()
{
    FTokenPos = FRun;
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
    case prString:
        StringProc();
        break;
    case prDate:
        DateProc();
        break;
    case prSymbol:
        FTokenID = tkSymbol;
        ++FRun;
        break;
    case prComment:
        FTokenID = tkComment;
        while (!IsLineEnd(FLine[FRun]))
            ++FRun;
        break;
    case prNumber:
        FTokenID = tkNumber;
        ++FRun;
        for (;;) {
            const unsigned char c = FLine[FRun];
            if (c != '.' && !IsDigitChar(c) && c != 'E' && c != 'e')
                break;
            ++FRun;
        }
        break;
    case prLower:
        FTokenID = tkSymbol;
        ++FRun;
        if (FLine[FRun] == '=' || FLine[FRun] == '>')
            ++FRun;
        break;
    case prGreater:
        FTokenID = tkSymbol;
        ++FRun;
        if (FLine[FRun] == '=')
            ++FRun;
        break;
    case prWord:
        WordProc();
        break;
    default:
        FTokenID = tkIdentifier;
        ++FRun;
        break;
    }
}

void TVBScriptHighlighter::StringProc()
{
    FTokenID = tkString;
    if (FLine[FRun + 1] == '"' && FLine[FRun + 2] == '"')
        FRun += 2;
    for (;;) {
        if (IsLineEnd(FLine[FRun]))
            break;
        ++FRun;
        if (FLine[FRun] == '"')
            break;
    }
    if (FLine[FRun] != 0)
        ++FRun;
}

void TVBScriptHighlighter::DateProc()
{
    FTokenID = tkString;
    for (;;) {
        if (IsLineEnd(FLine[FRun]))
            break;
        ++FRun;
        if (FLine[FRun] == '#')
            break;
    }
    if (FLine[FRun] != 0)
        ++FRun;
}

void TVBScriptHighlighter::WordProc()
{
    const TWordHash h = LetterWordHash(FLine + FRun, FLineLength - FRun);
    FTokenID = Keywords.Contains(FLine + FRun, h.Length, h.Hash, LetterHashTable) ? tkKey : tkIdentifier;
    FRun += h.Length;
    while (IdentifierTable[FLine[FRun]])
        ++FRun;
}
