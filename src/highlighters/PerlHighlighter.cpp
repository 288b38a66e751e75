#include "PerlHighlighter.h"

#include <array>
#include <string_view>

namespace {

// ---- words --------------------------------------------------------------------------------------

// A word here may begin with the sigils of variables, so "$ERRNO" and "@ARGV" are measured whole.
constexpr TCharFlags PerlWordChars = CharFlagsOf("$%0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");

// Every word character hashes to its own code: the hash is the sum of the codes, and comparing the
// hash values of two word characters compares the characters themselves (letter case included).
constexpr TCharHashes BuildPerlHashTable()
{
    TCharHashes t{};
    for (size_t c = 0; c < 256; ++c)
        if (PerlWordChars[c])
            t[c] = static_cast<uint32_t>(c);
    return t;
}
constexpr TCharHashes PerlHashTable = BuildPerlHashTable();

template <typename Char>
constexpr TWordHash PerlWordHash(const Char* P, size_t Limit)
{
    return SumWordHash(P, Limit, PerlWordChars, PerlHashTable);
}

// The words in four groups, each kind's words together, so a word's place in the list gives its kind.
constexpr size_t KeyCount = 208, OperatorCount = 11, PragmaCount = 9, VariableCount = 54;
constexpr size_t KeywordCount = KeyCount + OperatorCount + PragmaCount + VariableCount;
constexpr std::array<std::string_view, KeywordCount> KeywordList = {
    // key (208)
    "abs", "accept", "alarm", "atan2", "bind", "binmode", "bless", "caller", "chdir", "chmod", "chomp", "chop",
    "chown", "chr", "chroot", "close", "closedir", "connect", "cos", "crypt", "dbmclose", "dbmopen", "defined",
    "delete", "die", "do", "dump", "each", "else", "elsif", "endgrent", "endhostent", "endnetent",
    "endprotoent", "endpwent", "endservent", "eof", "eval", "exec", "exists", "exit", "exp", "fcntl", "fileno",
    "flock", "for", "foreach", "fork", "format", "formline", "getc", "getgrent", "getgrgid", "getgrnam",
    "gethostbyaddr", "gethostbyname", "gethostent", "getlogin", "getnetbyaddr", "getnetbyname", "getnetent",
    "getpeername", "getpgrp", "getppid", "getpriority", "getprotobyname", "getprotobynumber", "getprotoent",
    "getpwent", "getpwnam", "getpwuid", "getservbyname", "getservbyport", "getservent", "getsockname",
    "getsockopt", "glob", "gmtime", "goto", "grep", "hex", "if", "import", "index", "int", "ioctl", "join",
    "keys", "kill", "last", "lc", "lcfirst", "length", "link", "listen", "local", "localtime", "log", "lstat",
    "m", "map", "mkdir", "msgctl", "msgget", "msgrcv", "msgsnd", "my", "next", "no", "oct", "open", "opendir",
    "ord", "pack", "package", "pipe", "pop", "pos", "print", "push", "q", "qq", "quotemeta", "qw", "qx", "rand",
    "read", "readdir", "readlink", "recv", "redo", "ref", "rename", "require", "reset", "return", "reverse",
    "rewinddir", "rindex", "rmdir", "scalar", "seek", "seekdir", "select", "semctl", "semget", "semop", "send",
    "setgrent", "sethostent", "setnetent", "setpgrp", "setpriority", "setprotoent", "setpwent", "setservent",
    "setsockopt", "shift", "shmctl", "shmget", "shmread", "shmwrite", "shutdown", "sin", "sleep", "socket",
    "socketpair", "sort", "splice", "split", "sprintf", "sqrt", "srand", "stat", "study", "sub", "substr",
    "symlink", "syscall", "sysread", "system", "syswrite", "tell", "telldir", "tie", "time", "times", "tr",
    "truncate", "uc", "ucfirst", "umask", "undef", "unless", "unlink", "unpack", "unshift", "untie", "use",
    "utime", "values", "vec", "wait", "waitpid", "wantarray", "warn", "while", "write",
    // operator word (11)
    "and", "cmp", "eq", "ge", "gt", "le", "lt", "ne", "not", "or", "xor",
    // pragma (9)
    "constant", "diagnostics", "integer", "less", "locale", "sigtrap", "strict", "subs", "vars",
    // variable (54)
    "$ACCUMULATOR", "$ARG", "$ARGV", "$BASETIME", "$CHILD_ERROR", "$DEBUGGING", "$EFFECTIVE_GROUP_ID",
    "$EFFECTIVE_USER_ID", "$EGID", "$ENV", "$ERRNO", "$EUID", "$EVAL_ERROR", "$EXECUTABLE_NAME",
    "$FORMAT_FORMFEED", "$FORMAT_LINES_LEFT", "$FORMAT_LINES_PER_PAGE", "$FORMAT_LINE_BREAK_CHARACTERS",
    "$FORMAT_NAME", "$FORMAT_PAGE_NUMBER", "$FORMAT_TOP_NAME", "$GID", "$INPLACE_EDIT", "$INPUT_LINE_NUMBER",
    "$INPUT_RECORD_SEPARATOR", "$LAST_PAREN_MATCH", "$LIST_SEPARATOR", "$MATCH", "$MULTILINE_MATCHING", "$NR",
    "$OFMT", "$ORS", "$OS_ERROR", "$OUTPUT_AUTOFLUSH", "$OUTPUT_FIELD_SEPARATOR", "$PERLDB", "$PERL_VERSION",
    "$PID", "$POSTMATCH", "$PREMATCH", "$PROCESS_ID", "$PROGRAM_NAME", "$REAL_GROUP_ID", "$REAL_USER_ID", "$RS",
    "$SIG", "$SUBSCRIPT_SEPARATOR", "$SUBSEP", "$SYSTEM_FD_MAX", "$UID", "$WARNING", "%INC", "@ARGV", "@INC",
};
constexpr auto Keywords = BuildKeywordTable<2168>(
    KeywordList, [](std::string_view W) { return PerlWordHash(W.data(), W.size()); }, 7);

constexpr uint8_t KindOfListIndex(int Index)
{
    if (Index < 0)
        return TPerlHighlighter::tkIdentifier;
    const auto i = static_cast<size_t>(Index);
    if (i < KeyCount)
        return TPerlHighlighter::tkKey;
    if (i < KeyCount + OperatorCount)
        return TPerlHighlighter::tkOperator;
    if (i < KeyCount + OperatorCount + PragmaCount)
        return TPerlHighlighter::tkPragma;
    return TPerlHighlighter::tkVariable;
}

// ---- character procedures -----------------------------------------------------------------------

enum TProc : uint8_t {
    prComment = prBlank + 1, prDoubleQuote, prSingleQuote, prSymbol, prBang, prDoubled, prPlus, prMinus,
    prSlash, prColon, prLower, prEqual, prGreater, prCaret, prPoint, prNumber, prDollar, prPercentOrX, prWord,
    prUnknown,
};
constexpr auto ProcTable = BuildProcTable(prUnknown, {
    {"#", prComment}, {"\"", prDoubleQuote}, {"'", prSingleQuote}, {"(),;?[\\]{}~", prSymbol}, {"!", prBang},
    {"&*|", prDoubled}, {"+", prPlus}, {"-", prMinus}, {"/", prSlash}, {":", prColon}, {"<", prLower},
    {"=", prEqual}, {">", prGreater}, {"^", prCaret}, {".", prPoint}, {DigitChars, prNumber},
    {"@", prWord}, {WordStartChars, prWord}, {"$", prDollar}, {"%x", prPercentOrX},
});

// What a number goes on over; "-" and "." only under the conditions of NumberProc.
constexpr TCharFlags NumberChars = CharFlagsOf("0123456789ABCDEFX_abcdefx");

// The characters after "$" that make a punctuation variable of two characters: "!" to "+", "-"
// to the at sign (the digits among them), "[", "\\", "]", "_", the back quote, "|" and "~".
constexpr TCharFlags BuildPunctuationVariables()
{
    TCharFlags t{};
    for (size_t c = 33; c <= 43; ++c)
        t[c] = true;
    for (size_t c = 45; c <= 64; ++c)
        t[c] = true;
    for (const char c : std::string_view("[\\]_`|~"))
        t[static_cast<unsigned char>(c)] = true;
    return t;
}
constexpr TCharFlags PunctuationVariables = BuildPunctuationVariables();

// The letters after "$^" that make a control variable of three characters ("$^W").
constexpr TCharFlags ControlVariableLetters = CharFlagsOf("ADFILPTWX");

}  // namespace

TPerlHighlighter::TPerlHighlighter() : TScannerHighlighter(tkNull, PerlWordChars, NoRange)
{
    FCommentAttri = MakeAttribute("Comment", fsItalic, {tkComment});
    FIdentifierAttri = MakeAttribute("Identifier", 0, {tkIdentifier});
    FInvalidAttri = MakeAttribute("Illegal char", 0, {tkUnknown});
    FKeyAttri = MakeAttribute("Reserved word", fsBold, {tkKey});
    FNumberAttri = MakeAttribute("Number", 0, {tkNumber});
    FOperatorAttri = MakeAttribute("Operator", 0, {tkOperator});
    FPragmaAttri = MakeAttribute("Pragma", fsBold, {tkPragma});
    // Blanks have no text to show; their text colour is the window's.
    FSpaceAttri = MakeAttribute("Space", 0, {tkSpace}, clWindow);
    FStringAttri = MakeAttribute("String", 0, {tkString});
    FSymbolAttri = MakeAttribute("Symbol", 0, {tkSymbol});
    FVariableAttri = MakeAttribute("Variable", fsBold, {tkVariable});
    SetDefaultAttributes(FCommentAttri, FIdentifierAttri, FKeyAttri, FStringAttri, FSpaceAttri);
    SetDefaultFilter("Perl files (*.pl,*.pm,*.cgi)|*.pl;*.pm;*.cgi");
}


// The range scan calls Next directly: the class is final, so the loop pays no call through the
// table for each token.
void TPerlHighlighter::NextToEndOfLine()
{
    while (!EndOfLine())
        TPerlHighlighter::Next();
}

void TPerlHighlighter::Next()
{
    FTokenPos = FRun;
    switch (ProcTable[FLine[FRun]]) {
    case prBlank:
        BlankProc(tkSpace);
        break;
    case prComment:
        LineCommentProc(tkComment);
        break;
    case prDoubleQuote:
        // A backslash keeps a double quote inside the string.
        QuotedProc<true>(tkString, '"', true);
        break;
    case prSingleQuote:
        QuotedProc(tkString, '\'', false);
        break;
    case prSymbol:
        OneCharProc(tkSymbol);
        break;
    case prBang:
        FollowerProc(tkSymbol, "=~");
        break;
    case prDoubled:
        DoubledOperatorProc(tkSymbol);  // "&&=", "**=", "||=" and their shorter forms
        break;
    case prPlus:
        FollowerProc(tkSymbol, "+=");
        break;
    case prMinus:
        FollowerProc(tkSymbol, "-=>");
        break;
    case prSlash:
    case prCaret:
        FollowerProc(tkSymbol, "=");
        break;
    case prColon:
        FollowerProc(tkSymbol, ":");
        break;
    case prLower:
        LowerProc();
        break;
    case prEqual:
        FollowerProc(tkSymbol, "=>~");
        break;
    case prGreater:
        DoubledOperatorProc(tkSymbol);  // ">>=", ">>", ">="
        break;
    case prPoint:
        PointProc();
        break;
    case prNumber:
        NumberProc();
        break;
    case prDollar:
        DollarProc();
        break;
    case prPercentOrX:
        PercentOrXProc();
        break;
    case prWord:
        WordProc();
        break;
    default:
        OneCharProc(tkUnknown);
        break;
    }
}

// "<<=" and "<=>" are three characters, "<<" and "<=" two.
void TPerlHighlighter::LowerProc()
{
    FTokenID = tkSymbol;
    ++FRun;
    if (FLine[FRun] == '<') {
        ++FRun;
        if (FLine[FRun] == '=')
            ++FRun;
    } else if (FLine[FRun] == '=') {
        ++FRun;
        if (FLine[FRun] == '>')
            ++FRun;
    }
}

// A point before a word is the concatenation (or method) symbol, ".." and "..." are the range
// operators and ".=" the concatenating assignment; any other point starts a number (".5").
void TPerlHighlighter::PointProc()
{
    const unsigned char next = FLine[FRun + 1];
    if (IsLetterChar(next) || next == '_') {
        OneCharProc(tkSymbol);
    } else if (next == '.') {
        FTokenID = tkSymbol;
        FRun += FLine[FRun + 2] == '.' ? 3 : 2;
    } else if (next == '=') {
        TwoCharProc(tkSymbol);
    } else {
        NumberProc();
    }
}

// Digits, hexadecimal digits, "x" and "_" in any order; a "-" only before an exponent letter, and a
// point only when another point does not follow it (so that in "1..5" the number ends at the dots).
void TPerlHighlighter::NumberProc()
{
    FTokenID = tkNumber;
    ++FRun;
    for (;;) {
        const unsigned char c = FLine[FRun];
        if (c == '-') {
            if (FLine[FRun + 1] != 'e' && FLine[FRun + 1] != 'E')
                return;
        } else if (c == '.') {
            if (FLine[FRun + 1] == '.')
                return;
        } else if (!NumberChars[c]) {
            return;
        }
        ++FRun;
    }
}

// "$" with a punctuation character is a variable of two characters ("$_", "$#", "$1"); "$^" with a
// control letter one of three ("$^W"), and "$^" at the end of the line one of two. Anything else
// is read as a word from the "$" on.
void TPerlHighlighter::DollarProc()
{
    const unsigned char next = FLine[FRun + 1];
    if (PunctuationVariables[next]) {
        FTokenID = tkVariable;
        FRun += 2;
        return;
    }
    if (next == '^') {
        const unsigned char third = FLine[FRun + 2];
        if (ControlVariableLetters[third]) {
            FTokenID = tkVariable;
            FRun += 3;
            return;
        }
        if (IsLineEnd(third)) {
            FTokenID = tkVariable;
            FRun += 2;
            return;
        }
    }
    WordProc();
}

// "%" and "x" are operators at the end of the line and before "=" ("%=", "x="); otherwise they
// start a word ("%INC", "xor", or the identifier "x").
void TPerlHighlighter::PercentOrXProc()
{
    const unsigned char next = FLine[FRun + 1];
    if (IsLineEnd(next)) {
        OneCharProc(tkSymbol);
    } else if (next == '=') {
        TwoCharProc(tkSymbol);
    } else {
        WordProc();
    }
}

void TPerlHighlighter::WordProc()
{
    const TWordHash h = PerlWordHash(FLine + FRun, FLineLength - FRun);
    WordOfKindProc(KindOfListIndex(Keywords.Find(FLine + FRun, h.Length, h.Hash, PerlHashTable)), h.Length);
}
