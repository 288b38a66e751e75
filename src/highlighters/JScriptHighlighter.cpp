/*
 * Splits JavaScript text into coloured tokens one at a time, and can also run to the end of a line
 * without producing them. Next sorts the current character into a class through ProcTable and
 * hands over to a scanning procedure, which takes the token from there. NextToEndOfLine looks at
 * comments and strings alone. Both work on FRun and FRange and must agree on where comments and
 * strings start and end, or the range passed to the next line would depend on which one was
 * called.
 */
#include "JScriptHighlighter.h"

#include <array>
#include <string_view>

namespace {

// Must equal the number of words below: a smaller count does not compile, and a larger one
// silently fills the array's end with empty words.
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
constexpr auto Keywords = BuildLetterKeywordTable<253>(KeywordList);

// Numbering starts one above prBlank, so these classes cannot collide with that shared one in the
// same table.
enum TProc : uint8_t {
    prSymbol = prBlank + 1, prString, prHash, prDollar, prPercent, prAnd, prStar, prPlus, prMinus, prPoint, prSlash,
    prNumber, prWord, prBar, prUnknown,
};
// The quotes and "/" have classes of their own, and NextToEndOfLine depends on it: if another
// token could swallow one of them, its shortcut would give a different range.
constexpr auto ProcTable = BuildProcTable(prUnknown, {
    {"!(),:;<=>[]{}~", prSymbol}, {"\"'", prString}, {"#", prHash}, {"$", prDollar}, {"%", prPercent},
    {"&", prAnd}, {"*", prStar}, {"+", prPlus}, {"-", prMinus}, {".", prPoint}, {"/", prSlash},
    {DigitChars, prNumber}, {WordStartChars, prWord}, {"|", prBar},
});

}  // namespace

TJScriptHighlighter::TJScriptHighlighter() : TScannerHighlighter(tkNull, IdentifierTable, KeepsRange, rsUnknown)
{
    FCommentAttri = MakeAttribute("Comment", fsItalic, {tkComment});
    FIdentifierAttri = MakeAttribute("Identifier", 0, {tkIdentifier});
    FKeyAttri = MakeAttribute("Reserved word", fsBold, {tkKey});
    FNumberAttri = MakeAttribute("Number", 0, {tkNumber});
    FSpaceAttri = MakeAttribute("Space", 0, {tkSpace});
    // Characters without a class of their own take the string style too.
    FStringAttri = MakeAttribute("String", 0, {tkString, tkUnknown});
    FSymbolAttri = MakeAttribute("Symbol", 0, {tkSymbol});
    SetDefaultAttributes(FCommentAttri, FIdentifierAttri, FKeyAttri, FStringAttri, FSpaceAttri);
    SetDefaultFilter("Javascript files (*.js)|*.js");
}


// The range scan. Only a "/*" comment carries a range, and a "/" or a quote that is not inside a
// string or a comment always starts a token of its own (no other token takes either character):
// the range at the end of the line follows from those characters alone, so the tokens between
// them are stepped over, not read. It ends as the last Next would: at the line's terminator, with
// the range that the comments and strings before it leave.
void TJScriptHighlighter::NextToEndOfLine()
{
    if (EndOfLine())
        return;
    const unsigned char* line = FLine;
    size_t run = FRun;
    for (;;) {
        // Tested at the top of each round, because a comment may be carried over from the line
        // before or opened further down in this loop. If it does not close, the break leaves
        // FRange at rsANSI for the next line.
        if (FRange == rsANSI) {
            // The comment's body runs across line feeds and carriage returns.
            if (!SkipCommentBody(line, run, FLineLength))
                break;
            FRange = rsUnknown;
        }
        run = FindNulOrAny<'"', '\'', '/'>(line, run, FLineLength);
        const unsigned char c = line[run];
        if (c == 0)
            break;
        if (c != '/') {
            SkipQuoted(line, run, FLineLength);
        } else if (line[run + 1] == '*') {
            // "/*": the comment's body starts after the "*", so "/*/" is not closed.
            FRange = rsANSI;
            run += 2;
        } else if (line[run + 1] == '/') {
            // "//": a comment up to the line feed, carriage return or terminator.
            run = FindNulOrAny<10, 13>(line, run, FLineLength);
        } else {
            // A lone "/" is a symbol and leaves the range alone; stepping past it keeps the search
            // from finding it again.
            ++run;
        }
    }
    // Start and scan position meet at the terminator, which makes the end token empty.
    FTokenPos = FRun = run;
    FTokenID = tkNull;
}

void TJScriptHighlighter::Next()
{
    FTokenPos = FRun;
    // Comes before the table lookup, since inside a comment a quote or a letter must not start a
    // token.
    if (FRange == rsANSI) {
        CommentContinuationProc(tkComment, rsUnknown);
        return;
    }
    switch (ProcTable[FLine[FRun]]) {
    case prBlank:
        BlankProc(tkSpace);
        break;
    case prSymbol:
        OneCharProc(tkSymbol);
        break;
    case prString:
        // The opening character is passed on as the closing one, so an apostrophe does not end a
        // double-quoted string.
        QuotedProc(tkString, FLine[FRun], true);
        break;
    case prHash:
        RunProc(tkString, DigitTable);
        break;
    case prDollar:
        RunProc(tkNumber, HexDigitTable);
        break;
    case prPercent:
    case prStar:
        FollowerProc(tkSymbol, "=");
        break;
    case prAnd:
        FollowerProc(tkSymbol, "&=");
        break;
    case prPlus:
        FollowerProc(tkSymbol, "+=");
        break;
    case prMinus:
        // The text is a set of possible second characters, not a sequence: "-=", "--" and "->"
        // each become one symbol.
        FollowerProc(tkSymbol, "-=>");
        break;
    case prPoint:
        FTokenID = tkSymbol;
        ++FRun;
        // Three dots make one symbol, while ".." gives two. The second look ahead happens only
        // when the first found a dot, so it cannot pass the terminator.
        if (FLine[FRun] == '.' && FLine[FRun + 1] == '.')
            FRun += 2;
        break;
    case prSlash:
        CSlashProc(tkComment, tkSymbol, rsANSI, rsUnknown);
        break;
    case prNumber:
        // A number has to begin with a digit: ".5" comes out as the symbol "." followed by the
        // number "5".
        RunProc(tkNumber, DecimalNumberTable, true);
        break;
    case prWord:
        LetterWordProc(Keywords, tkKey, tkIdentifier);
        break;
    case prBar:
        FollowerProc(tkSymbol, "=|");
        break;
    default:
        OneCharProc(tkUnknown);
        break;
    }
}
