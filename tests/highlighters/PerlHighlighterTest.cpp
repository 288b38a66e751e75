/*
 * Checks how the Perl highlighter cuts a line into tokens and which attribute each token gets.
 * Unlike a language with multi-line states, nothing is carried over here: a row's start range is
 * ignored and its end range is 0, so an unclosed string stops at the end of its line. Words are
 * matched in their exact letter case against four lists, and a word outside them is an identifier
 * even when it begins with a sigil. The remaining tests check those lists word by word, then the
 * attributes, word characters and change notification, and last the behaviour on generated input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HighlighterTestSupport.h"
#include "ScannerContract.h"
#include "highlighters/PerlHighlighter.h"

namespace {

// Expected tokens name their attribute by these strings, so a renamed attribute in the highlighter
// fails nearly every row. Op is meant for word operators such as eq, while punctuation such as ==
// is expected as Sym.
const std::string Com = "Comment", Id = "Identifier", Bad = "Illegal char", Key = "Reserved word", Num = "Number",
                  Op = "Operator", Prag = "Pragma", Spc = "Space", Str = "String", Sym = "Symbol", Var = "Variable";

// Words are written as the scanner must find them, in small letters; the keyword test derives the
// other letter cases from them and expects plain identifiers. The count expected there has to
// change together with the list.
const char* const KeyWords = R"(
    abs accept alarm atan2 bind binmode bless caller chdir chmod chomp chop chown chr chroot close
    closedir connect cos crypt dbmclose dbmopen defined delete die do dump each else elsif endgrent
    endhostent endnetent endprotoent endpwent endservent eof eval exec exists exit exp fcntl fileno
    flock for foreach fork format formline getc getgrent getgrgid getgrnam gethostbyaddr gethostbyname
    gethostent getlogin getnetbyaddr getnetbyname getnetent getpeername getpgrp getppid getpriority
    getprotobyname getprotobynumber getprotoent getpwent getpwnam getpwuid getservbyname getservbyport
    getservent getsockname getsockopt glob gmtime goto grep hex if import index int ioctl join keys kill
    last lc lcfirst length link listen local localtime log lstat m map mkdir msgctl msgget msgrcv msgsnd
    my next no oct open opendir ord pack package pipe pop pos print push q qq quotemeta qw qx rand read
    readdir readlink recv redo ref rename require reset return reverse rewinddir rindex rmdir scalar
    seek seekdir select semctl semget semop send setgrent sethostent setnetent setpgrp setpriority
    setprotoent setpwent setservent setsockopt shift shmctl shmget shmread shmwrite shutdown sin sleep
    socket socketpair sort splice split sprintf sqrt srand stat study sub substr symlink syscall sysread
    system syswrite tell telldir tie time times tr truncate uc ucfirst umask undef unless unlink unpack
    unshift untie use utime values vec wait waitpid wantarray warn while write)";
// The repetition operator x is not listed, because its kind depends on what follows: the table
// expects a Symbol for x= and for an x that ends the line, but an Identifier in "a x b".
const char* const OperatorWords = R"(
    and cmp eq ge gt le lt ne not or xor)";
// These get their kind from the word alone, not from a use before it, so the keyword test can scan
// each one on a line of its own.
const char* const PragmaWords = R"(
    constant diagnostics integer less locale sigtrap strict subs vars)";
// The sigil is part of the listed word, so $ARGV and @ARGV are separate entries. Punctuation
// variables such as $_ or $1 are not in the list; the scanner finds them by the character after
// the dollar sign, which is why $_foo splits into the variable $_ and the identifier foo.
const char* const VariableWords = R"(
    $ACCUMULATOR $ARG $ARGV $BASETIME $CHILD_ERROR $DEBUGGING $EFFECTIVE_GROUP_ID $EFFECTIVE_USER_ID
    $EGID $ENV $ERRNO $EUID $EVAL_ERROR $EXECUTABLE_NAME $FORMAT_FORMFEED $FORMAT_LINES_LEFT
    $FORMAT_LINES_PER_PAGE $FORMAT_LINE_BREAK_CHARACTERS $FORMAT_NAME $FORMAT_PAGE_NUMBER
    $FORMAT_TOP_NAME $GID $INPLACE_EDIT $INPUT_LINE_NUMBER $INPUT_RECORD_SEPARATOR $LAST_PAREN_MATCH
    $LIST_SEPARATOR $MATCH $MULTILINE_MATCHING $NR $OFMT $ORS $OS_ERROR $OUTPUT_AUTOFLUSH
    $OUTPUT_FIELD_SEPARATOR $PERLDB $PERL_VERSION $PID $POSTMATCH $PREMATCH $PROCESS_ID $PROGRAM_NAME
    $REAL_GROUP_ID $REAL_USER_ID $RS $SIG $SUBSCRIPT_SEPARATOR $SUBSEP $SYSTEM_FD_MAX $UID $WARNING %INC
    @ARGV @INC)";
}  // namespace

// Perl keeps no range: every row starts and ends in 0.
TEST(PerlHighlighter, TokenTable)
{
    // The same object scans row after row. That also shows that an unclosed string in one row does
    // not colour the start of the next.
    TPerlHighlighter hl;
    // Rows worth tracing before a change: in 1e-5 the minus is a symbol between two numbers, but
    // in 5-e3 it stays in the number because an e follows. A point alone or before a blank is a
    // Number, yet before an underscore or a letter it is a Symbol. A percent sign at the end of
    // the line is a Symbol when it stands alone, but belongs to the word in b%. $^W is one
    // variable, while $^a falls apart into $, ^ and a, since the small letter does not fit. Three
    // double quotes in a row start one string, whereas three single quotes give an empty string
    // and then a new one.
    CheckTokenCases(hl, {
        // words: compared with their letter case
        {0, "print foreach Print PRINT", {{"print", Key}, {" ", Spc}, {"foreach", Key}, {" ", Spc}, {"Print", Id},
                                          {" ", Spc}, {"PRINT", Id}}, 0},
        {0, "use strict;", {{"use", Key}, {" ", Spc}, {"strict", Prag}, {";", Sym}}, 0},
        {0, "eq ne cmp xor Eq", {{"eq", Op}, {" ", Spc}, {"ne", Op}, {" ", Spc}, {"cmp", Op}, {" ", Spc}, {"xor", Op},
                                 {" ", Spc}, {"Eq", Id}}, 0},
        {0, "print2 _print sub_x", {{"print2", Id}, {" ", Spc}, {"_print", Id}, {" ", Spc}, {"sub_x", Id}}, 0},
        // a word takes the sigil characters in, wherever they stand
        {0, "foo$bar a@b", {{"foo$bar", Id}, {" ", Spc}, {"a@b", Id}}, 0},
        // variables: only the listed names and the punctuation variables
        {0, "$ERRNO @ARGV %INC $errno $foo @list %hash", {{"$ERRNO", Var}, {" ", Spc}, {"@ARGV", Var}, {" ", Spc},
                                                          {"%INC", Var}, {" ", Spc}, {"$errno", Id}, {" ", Spc},
                                                          {"$foo", Id}, {" ", Spc}, {"@list", Id}, {" ", Spc},
                                                          {"%hash", Id}}, 0},
        {0, "$_foo", {{"$_", Var}, {"foo", Id}}, 0},
        {0, "$#array", {{"$#", Var}, {"array", Id}}, 0},
        {0, "$1$$$@$~$`$|$\\$[$-", {{"$1", Var}, {"$$", Var}, {"$@", Var}, {"$~", Var}, {"$`", Var}, {"$|", Var},
                                    {"$\\", Var}, {"$[", Var}, {"$-", Var}}, 0},
        {0, "$,", {{"$", Id}, {",", Sym}}, 0},  // the comma is no punctuation variable
        {0, "$^W $^X", {{"$^W", Var}, {" ", Spc}, {"$^X", Var}}, 0},
        {0, "$^", {{"$^", Var}}, 0},
        {0, "$^a", {{"$", Id}, {"^", Sym}, {"a", Id}}, 0},
        {0, "$ @ % ", {{"$", Id}, {" ", Spc}, {"@", Id}, {" ", Spc}, {"%", Id}, {" ", Spc}}, 0},
        {0, "$", {{"$", Id}}, 0},
        // "%" and "x" as operators
        {0, "x=", {{"x=", Sym}}, 0},
        {0, "a x", {{"a", Id}, {" ", Spc}, {"x", Sym}}, 0},
        {0, "a x b", {{"a", Id}, {" ", Spc}, {"x", Id}, {" ", Spc}, {"b", Id}}, 0},
        {0, "a %= b %", {{"a", Id}, {" ", Spc}, {"%=", Sym}, {" ", Spc}, {"b", Id}, {" ", Spc}, {"%", Sym}}, 0},
        {0, "a%=b%", {{"a%", Id}, {"=", Sym}, {"b%", Id}}, 0},  // "%" is a word character after a letter
        // numbers and points
        {0, "1..5", {{"1", Num}, {"..", Sym}, {"5", Num}}, 0},
        {0, "1...5", {{"1", Num}, {"...", Sym}, {"5", Num}}, 0},
        {0, "1e-5", {{"1e", Num}, {"-", Sym}, {"5", Num}}, 0},
        {0, "5-e3 2-E", {{"5-e3", Num}, {" ", Spc}, {"2-E", Num}}, 0},
        {0, ".5 1.5 1.2.3", {{".5", Num}, {" ", Spc}, {"1.5", Num}, {" ", Spc}, {"1.2.3", Num}}, 0},
        {0, "0x1F_ffXz", {{"0x1F_ffX", Num}, {"z", Id}}, 0},
        {0, ". y", {{".", Num}, {" ", Spc}, {"y", Id}}, 0},
        {0, ".", {{".", Num}}, 0},
        {0, "$a.b .= ._", {{"$a", Id}, {".", Sym}, {"b", Id}, {" ", Spc}, {".=", Sym}, {" ", Spc}, {".", Sym},
                           {"_", Id}}, 0},
        // symbols
        {0, "<=> **= =~ ~=", {{"<=>", Sym}, {" ", Spc}, {"**=", Sym}, {" ", Spc}, {"=~", Sym}, {" ", Spc}, {"~", Sym},
                              {"=", Sym}}, 0},
        {0, "&&= && &= & **= ** *= * ||= || |= |",
         {{"&&=", Sym}, {" ", Spc}, {"&&", Sym}, {" ", Spc}, {"&=", Sym}, {" ", Spc}, {"&", Sym}, {" ", Spc},
          {"**=", Sym}, {" ", Spc}, {"**", Sym}, {" ", Spc}, {"*=", Sym}, {" ", Spc}, {"*", Sym}, {" ", Spc},
          {"||=", Sym}, {" ", Spc}, {"||", Sym}, {" ", Spc}, {"|=", Sym}, {" ", Spc}, {"|", Sym}}, 0},
        {0, "<<= <=> << <= < >>= >> >= >", {{"<<=", Sym}, {" ", Spc}, {"<=>", Sym}, {" ", Spc}, {"<<", Sym},
                                            {" ", Spc}, {"<=", Sym}, {" ", Spc}, {"<", Sym}, {" ", Spc}, {">>=", Sym},
                                            {" ", Spc}, {">>", Sym}, {" ", Spc}, {">=", Sym}, {" ", Spc}, {">", Sym}},
         0},
        {0, "!= !~ ! :: : ++ += + -- -= -> - /= / ^= ^ == => =~ =",
         {{"!=", Sym}, {" ", Spc}, {"!~", Sym}, {" ", Spc}, {"!", Sym}, {" ", Spc}, {"::", Sym}, {" ", Spc},
          {":", Sym}, {" ", Spc}, {"++", Sym}, {" ", Spc}, {"+=", Sym}, {" ", Spc}, {"+", Sym}, {" ", Spc},
          {"--", Sym}, {" ", Spc}, {"-=", Sym}, {" ", Spc}, {"->", Sym}, {" ", Spc}, {"-", Sym}, {" ", Spc},
          {"/=", Sym}, {" ", Spc}, {"/", Sym}, {" ", Spc}, {"^=", Sym}, {" ", Spc}, {"^", Sym}, {" ", Spc},
          {"==", Sym}, {" ", Spc}, {"=>", Sym}, {" ", Spc}, {"=~", Sym}, {" ", Spc}, {"=", Sym}}, 0},
        {0, "&&&", {{"&&", Sym}, {"&", Sym}}, 0},
        {0, "(),;?[\\]{}~", {{"(", Sym}, {")", Sym}, {",", Sym}, {";", Sym}, {"?", Sym}, {"[", Sym}, {"\\", Sym},
                             {"]", Sym}, {"{", Sym}, {"}", Sym}, {"~", Sym}}, 0},
        {0, "`a\x7f\xe9\xff", {{"`", Bad}, {"a", Id}, {"\x7f", Bad}, {"\xe9", Bad}, {"\xff", Bad}}, 0},
        // strings: a backslash keeps a double quote in, nothing keeps a single quote in, and an
        // unclosed string ends with its line
        {0, "\"a # b\" # c", {{"\"a # b\"", Str}, {" ", Spc}, {"# c", Com}}, 0},
        {0, "\"a\\\"b\" y", {{"\"a\\\"b\"", Str}, {" ", Spc}, {"y", Id}}, 0},
        {0, "\"a\\\\\" x", {{"\"a\\\\\" x", Str}}, 0},  // the second backslash still escapes the quote
        {0, "'a\\'b'", {{"'a\\'", Str}, {"b", Id}, {"'", Str}}, 0},
        {0, "\"open ended", {{"\"open ended", Str}}, 0},
        {0, "'open", {{"'open", Str}}, 0},
        {0, "\"\"y", {{"\"\"", Str}, {"y", Id}}, 0},
        {0, "\"\"\"x\"y", {{"\"\"\"x\"", Str}, {"y", Id}}, 0},
        {0, "'''x'", {{"''", Str}, {"'x'", Str}}, 0},
        {0, "'it\"s' \"it's\"", {{"'it\"s'", Str}, {" ", Spc}, {"\"it's\"", Str}}, 0},
        {0, "\"\\\"", {{"\"\\\"", Str}}, 0},
        // comments
        {0, "# all \"of\" it", {{"# all \"of\" it", Com}}, 0},
        {0, "$x = 1; # note", {{"$x", Id}, {" ", Spc}, {"=", Sym}, {" ", Spc}, {"1", Num}, {";", Sym}, {" ", Spc},
                               {"# note", Com}}, 0},
        // blanks and line ends
        {0, "\t  \x01\x1fy", {{"\t  \x01\x1f", Spc}, {"y", Id}}, 0},
        {0, "a\r\n\nb\rc", {{"a", Id}, {"\r\n", Spc}, {"\n", Spc}, {"b", Id}, {"\r", Spc}, {"c", Id}}, 0},
        {0, "#x\ry", {{"#x", Com}, {"\r", Spc}, {"y", Id}}, 0},
        {0, "", {}, 0},
        // a range handed in is ignored
        {5, "'x", {{"'x", Str}}, 0},
    });
}

TEST(PerlHighlighter, EveryKeywordHasItsKindAsWrittenOnly)
{
    TPerlHighlighter hl;
    // Ties a word list to the number of words it must hold and to the attribute they must get, so
    // one loop can check all four lists.
    struct Group {
        const char* List;
        size_t Count;
        // Refers to one of the strings at the top of the file, which outlive the loop, so no copy
        // is needed.
        const std::string& Attr;
    };
    size_t total = 0;
    for (const Group& g : {Group{KeyWords, 208, Key}, Group{OperatorWords, 11, Op}, Group{PragmaWords, 9, Prag},
                           Group{VariableWords, 54, Var}}) {
        const std::vector<std::string> words = Words(g.List);
        // The attribute name is added to the message because the same check runs for four lists,
        // and the numbers alone would not tell which one failed.
        EXPECT_EQ(words.size(), g.Count) << g.Attr;
        total += words.size();
        for (const std::string& w : words) {
            // The line holds nothing but the word, so exactly one token must come back; a variable
            // such as $ERRNO must not be split after its sigil.
            EXPECT_EQ(ScanLine(hl, 0, w).Tokens, (std::vector<Tok>{{w, g.Attr}}));
            // Any other letter case is an identifier, and so is the word with more characters.
            for (const std::string& form : CaseForms(w)) {
                // A form can come out equal to the word itself, as with the small-letter form of
                // print. That one has the group's own attribute and would wrongly fail the check
                // for Id.
                if (form != w) {
                    EXPECT_EQ(ScanLine(hl, 0, form).Tokens, (std::vector<Tok>{{form, Id}}));
                }
            }
            // A digit is a word character, so it joins the token instead of starting a number:
            // print1 is one identifier, not print followed by 1.
            EXPECT_EQ(ScanLine(hl, 0, w + "1").Tokens, (std::vector<Tok>{{w + "1", Id}}));
        }
    }
    EXPECT_EQ(total, 282u);
    // The word with the largest sum is a keyword; one character more hashes past the table.
    EXPECT_EQ(ScanLine(hl, 0, "$FORMAT_LINE_BREAK_CHARACTERS").Tokens,
              (std::vector<Tok>{{"$FORMAT_LINE_BREAK_CHARACTERS", Var}}));
    // The underscore is a word character, so it lengthens the same token. The lookup must reject a
    // sum beyond its table instead of reading there, and the word falls back to Identifier.
    EXPECT_EQ(ScanLine(hl, 0, "$FORMAT_LINE_BREAK_CHARACTERS_").Tokens,
              (std::vector<Tok>{{"$FORMAT_LINE_BREAK_CHARACTERS_", Id}}));
}

TEST(PerlHighlighter, AttributesAndDescription)
{
    TPerlHighlighter hl;
    scanner_contract::ExpectAttributes(
        hl,
        {{"Comment", fsItalic}, {"Identifier", 0}, {"Illegal char", 0}, {"Number", 0}, {"Operator", 0},
         {"Pragma", fsBold}, {"Reserved word", fsBold}, {"Space", 0, clWindow}, {"String", 0}, {"Symbol", 0},
         {"Variable", fsBold}},
        {"Comment", "Identifier", "Reserved word", "String", "Space"});
    EXPECT_EQ(hl.LanguageName(), "Perl");
    EXPECT_EQ(hl.DefaultFilter(), "Perl files (*.pl,*.pm,*.cgi)|*.pl;*.pm;*.cgi");

    // The editor's word characters take the sigils in.
    const TCharSet ident = hl.IdentifierChars();
    // The 63 letters, digits and underscore, plus the three sigils $, % and @, make 66.
    EXPECT_EQ(ident.count(), 66u);
    // Samples both ends of the digit, capital and small-letter ranges, where an off-by-one in
    // building the set would show.
    for (const char c : std::string("$%@_09AZaz"))
        EXPECT_TRUE(ident.test(static_cast<unsigned char>(c))) << c;
    // The caret is left out although $^W is a single token, so this set and the scanner's token
    // borders are not the same thing. 0xE9 agrees with the table, where that byte is an illegal
    // character.
    EXPECT_FALSE(ident.test('#') || ident.test('^') || ident.test(0xE9));

    hl.ResetRange();
    EXPECT_EQ(hl.GetRange(), 0u);
    // Setting a range must have no effect, since callers that store and restore ranges line by
    // line would otherwise bring in a state the scanner has no meaning for.
    hl.SetRange(3);
    EXPECT_EQ(hl.GetRange(), 0u);
    // An open string is the case most likely to leave a state behind, so the line is scanned to
    // its end before the range is read once more.
    hl.SetLine("\"open", 0);
    hl.NextToEndOfLine();
    EXPECT_EQ(hl.GetRange(), 0u);

    // A change of any attribute reaches the highlighter's subscribers, once per real change.
    struct Counter {
        int Fired = 0;
        void Changed(TObject*) { ++Fired; }
    } counter;
    // The event holds a pointer to counter, so counter has to stay alive for as long as it is
    // hooked.
    hl.HookAttributeChange(TNotifyEvent::Bind<&Counter::Changed>(&counter));
    hl.VariableAttri()->SetForeground(0x123456);
    // Sets the colour that is already there. This call must not notify, which is why the expected
    // count is 1 and not 2.
    hl.VariableAttri()->SetForeground(0x123456);
    EXPECT_EQ(counter.Fired, 1);
    // counter is declared after hl and is therefore destroyed first; unhooking keeps hl from
    // holding an event bound to an object that is gone.
    hl.UnhookAttributeChange(TNotifyEvent::Bind<&Counter::Changed>(&counter));
}

TEST(PerlHighlighter, GeneratedInputKeepsTheScannerContract)
{
    // Each call builds a new highlighter, so a check can compare separate objects that share no
    // scanning state.
    const scanner_contract::MakeFn make = [] { return std::make_unique<TPerlHighlighter>(); };
    // Many pieces are beginnings of longer ones, such as $, $^ and $^W or the runs of points.
    // Joined at random borders they test the lookahead, also where the line ends right after the
    // first character.
    const std::vector<std::string> fragments = {
        "print", "Print", "use", "strict", "eq", "$ERRNO", "@ARGV", "%INC", "$", "$_", "$^", "$^W", "$#", "%", "x",
        "x=", "@", "\"", "\\\"", "\\", "'", "#", " # c", ".", "..", "...", ".=", "1", "1e", "-", "e", "0x1F", "<=>",
        "**=", "&&", "||=", "<<", ">>=", "=~", "!", "::", "`", "\xe9", " ", "\t", "\r", "\n", "foo", "_a1",
    };
    scanner_contract::CheckCoverageDeterminismAndNul(make, fragments, 31);
    scanner_contract::CheckStoredRangesEqualOnePass(make, fragments, 32);
    // Perl ignores the range it is given, so 0, 1 and the largest 32-bit value serve as ordinary,
    // small and extreme inputs that must make no difference.
    scanner_contract::CheckAnyBytesAndMegabyteLines(make, fragments, {0, 1, 0xFFFFFFFF}, 33);
}
