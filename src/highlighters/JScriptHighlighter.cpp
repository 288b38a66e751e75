#include "JScriptHighlighter.h"

#include <array>
#include <string_view>

namespace {

constexpr size_t KeywordCount = 240;
constexpr std::array<std::string_view, KeywordCount> KeywordList = {
    "abs", "acos", "action", "alert", "alinkColor", "Anchor", "anchors", "appCodeName", "Applet",
    "applets", "appName", "appVersion", "Area", "arguments", "Array", "asin", "atan", "atan2", "back",
    "bgColor", "big", "blink", "blur", "bold", "Boolean", "border", "break", "Button", "caller", "ceil",
    "charAt", "Checkbox", "checked", "clearTimeout", "click", "close", "closed", "comment", "complete",
    "confirm", "constructor", "continue", "cookie", "cos", "current", "Date", "defaultChecked",
    "defaultSelected", "defaultStatus", "defaultValue", "description", "document", "domain", "E",
    "elements", "else", "embeds", "enabledPlugin", "encoding", "escape", "eval", "exp", "fgColor",
    "filename", "FileUpload", "fixed", "floor", "focus", "fontcolor", "fontsize", "for", "Form", "forms",
    "forward", "Frame", "frames", "Function", "getDate", "getDay", "getHours", "getMinutes", "getMonth",
    "getSeconds", "getTime", "getTimezoneOffset", "getYear", "go", "hash", "height", "Hidden", "history",
    "host", "hostname", "href", "hspace", "if", "Image", "images", "in", "index", "indexOf", "isNaN",
    "italics", "javaEnabled", "join", "lastIndexOf", "lastModified", "length", "Link", "linkColor",
    "links", "LN10", "LN2", "location", "log", "LOG10E", "LOG2E", "loop", "lowsrc", "Math", "max",
    "MAX_VALUE", "method", "MimeType", "mimeTypes", "min", "MIN_VALUE", "name", "NaN", "navigator",
    "NEGATIVE_INFINITY", "new", "next", "Number", "object", "onAbort", "onBlur", "onChange", "onClick",
    "onError", "onFocus", "onLoad", "onMouseOut", "onMouseOver", "onReset", "onSelect", "onSubmit",
    "onUnload", "open", "opener", "Option", "options", "parent", "parse", "parseFloat", "parseInt",
    "Password", "pathname", "PI", "Plugin", "plugins", "port", "POSITIVE_INFINITY", "pow", "previous",
    "prompt", "property", "protocol", "prototype", "Radio", "random", "referrer", "refresh", "reload",
    "replace", "reset", "return", "reverse", "round", "scroll", "search", "Select", "selected",
    "selectedIndex", "self", "setDate", "setHours", "setMinutes", "setMonth", "setSeconds", "setTime",
    "setTimeout", "setYear", "sin", "small", "sort", "split", "sqrt", "SQRT1_2", "SQRT2", "src", "status",
    "strike", "String", "sub", "submit", "substring", "suffixes", "sup", "taint", "taintEnabled", "tan",
    "target", "Text", "Textarea", "this", "title", "toGMTString", "toLocaleString", "toLowerCase", "top",
    "toString", "toUpperCase", "type", "unescape", "untaint", "URL", "userAgent", "UTC", "value",
    "valueOf", "var", "vlinkColor", "vspace", "while", "width", "window", "with", "write", "writeln",
};
constexpr size_t HashTableSize = 253;
constexpr auto Keywords = BuildKeywordTable<HashTableSize>(
    KeywordList, [](std::string_view W) { return LetterWordHash(W.data(), W.size()); }, 7);

enum TProc : uint8_t {
    prNull, prSpace, prLineFeed, prReturn, prSymbol, prString, prHash, prDollar, prPercent, prAnd, prStar,
    prPlus, prMinus, prPoint, prSlash, prNumber, prWord, prBar, prUnknown,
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
        else if (std::string_view("!(),:;<=>[]{}~").find(static_cast<char>(c)) != std::string_view::npos)
            p = prSymbol;
        else if (c == '"' || c == '\'')
            p = prString;
        else if (c == '#')
            p = prHash;
        else if (c == '$')
            p = prDollar;
        else if (c == '%')
            p = prPercent;
        else if (c == '&')
            p = prAnd;
        else if (c == '*')
            p = prStar;
        else if (c == '+')
            p = prPlus;
        else if (c == '-')
            p = prMinus;
        else if (c == '.')
            p = prPoint;
        else if (c == '/')
            p = prSlash;
        else if (IsDigitChar(u))
            p = prNumber;
        else if (IsLetterChar(u) || c == '_')
            p = prWord;
        else if (c == '|')
            p = prBar;
        t[static_cast<size_t>(c)] = p;
    }
    return t;
}
constexpr std::array<uint8_t, 256> ProcTable = BuildProcTable();

constexpr bool IsLineEnd(unsigned char C) { return C == 0 || C == 10 || C == 13; }
// The blanks a space run goes on over: every control character but NUL, LF and CR, and the blank.
constexpr bool IsRunSpace(unsigned char C) { return C >= 1 && C <= 32 && C != 10 && C != 13; }

}  // namespace

TJScriptHighlighter::TJScriptHighlighter() : TScannerHighlighter(tkNull)
{
    FCommentAttri = MakeAttribute("Comment", fsItalic);
    FIdentifierAttri = MakeAttribute("Identifier");
    FKeyAttri = MakeAttribute("Reserved word", fsBold);
    FNumberAttri = MakeAttribute("Number");
    FSpaceAttri = MakeAttribute("Space");
    FStringAttri = MakeAttribute("String");
    FSymbolAttri = MakeAttribute("Symbol");
    SetAttributesOnChange(TNotifyEvent::Bind<&TJScriptHighlighter::AttributeChanged>(this));

    SetKindAttribute(tkComment, FCommentAttri);
    SetKindAttribute(tkIdentifier, FIdentifierAttri);
    SetKindAttribute(tkKey, FKeyAttri);
    SetKindAttribute(tkNumber, FNumberAttri);
    SetKindAttribute(tkSpace, FSpaceAttri);
    SetKindAttribute(tkString, FStringAttri);
    SetKindAttribute(tkSymbol, FSymbolAttri);
    SetKindAttribute(tkUnknown, FStringAttri);

    SetDefaultFilter("Javascript files (*.js)|*.js");
    FRange = rsUnknown;
}

THighlighterAttributes* TJScriptHighlighter::DefaultAttribute(int Index) const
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

TCharSet TJScriptHighlighter::IdentifierChars() const
{
    static const TCharSet set = CharSetOf(IdentifierTable);
    return set;
}

void TJScriptHighlighter::Next()
{
    FTokenPos = FRun;
    if (FRange == rsANSI) {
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
    case prSymbol:
        FTokenID = tkSymbol;
        ++FRun;
        break;
    case prString:
        StringProc();
        break;
    case prHash:
        FTokenID = tkString;
        ++FRun;
        while (IsDigitChar(FLine[FRun]))
            ++FRun;
        break;
    case prDollar:
        FTokenID = tkNumber;
        ++FRun;
        while (IsHexDigitChar(FLine[FRun]))
            ++FRun;
        break;
    case prPercent:
    case prStar:
        FTokenID = tkSymbol;
        ++FRun;
        if (FLine[FRun] == '=')
            ++FRun;
        break;
    case prAnd:
        FTokenID = tkSymbol;
        ++FRun;
        if (FLine[FRun] == '&' || FLine[FRun] == '=')
            ++FRun;
        break;
    case prPlus:
        FTokenID = tkSymbol;
        ++FRun;
        if (FLine[FRun] == '+' || FLine[FRun] == '=')
            ++FRun;
        break;
    case prMinus:
        FTokenID = tkSymbol;
        ++FRun;
        if (FLine[FRun] == '-' || FLine[FRun] == '=' || FLine[FRun] == '>')
            ++FRun;
        break;
    case prPoint:
        FTokenID = tkSymbol;
        ++FRun;
        if (FLine[FRun] == '.' && FLine[FRun + 1] == '.')
            FRun += 2;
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
    case prBar:
        FTokenID = tkSymbol;
        ++FRun;
        if (FLine[FRun] == '=' || FLine[FRun] == '|')
            ++FRun;
        break;
    default:
        FTokenID = tkUnknown;
        ++FRun;
        break;
    }
}

void TJScriptHighlighter::CommentContinuation()
{
    if (FLine[FRun] == 0) {
        FTokenID = tkNull;
        return;
    }
    FTokenID = tkComment;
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

void TJScriptHighlighter::SlashProc()
{
    ++FRun;
    switch (FLine[FRun]) {
    case '*':
        // The search for "*/" starts after the opening "*", so "/*/" does not close.
        FTokenID = tkComment;
        FRange = rsANSI;
        for (;;) {
            ++FRun;
            const unsigned char c = FLine[FRun];
            if (IsLineEnd(c))
                return;
            if (c == '*' && FLine[FRun + 1] == '/') {
                FRange = rsUnknown;
                FRun += 2;
                return;
            }
        }
    case '/':
        FTokenID = tkComment;
        while (!IsLineEnd(FLine[FRun]))
            ++FRun;
        break;
    case '=':
        FTokenID = tkSymbol;
        ++FRun;
        break;
    default:
        FTokenID = tkSymbol;
        break;
    }
}

void TJScriptHighlighter::StringProc()
{
    FTokenID = tkString;
    const unsigned char quote = FLine[FRun];
    if (FLine[FRun + 1] == quote && FLine[FRun + 2] == quote)
        FRun += 2;
    for (;;) {
        if (IsLineEnd(FLine[FRun]))
            break;
        ++FRun;
        if (FLine[FRun] == quote)
            break;
    }
    if (FLine[FRun] != 0)
        ++FRun;
}

void TJScriptHighlighter::NumberProc()
{
    FTokenID = tkNumber;
    ++FRun;
    for (;;) {
        const unsigned char c = FLine[FRun];
        if (c == '.') {
            if (FLine[FRun + 1] == '.')
                break;  // "1..5": the points are symbols of their own
        } else if (!IsDigitChar(c) && c != 'E' && c != 'e') {
            break;
        }
        ++FRun;
    }
}

void TJScriptHighlighter::WordProc()
{
    const TWordHash h = LetterWordHash(FLine + FRun, FLineLength - FRun);
    FTokenID = Keywords.Contains(FLine + FRun, h.Length, h.Hash, LetterHashTable) ? tkKey : tkIdentifier;
    FRun += h.Length;
    while (IdentifierTable[FLine[FRun]])
        ++FRun;
}
