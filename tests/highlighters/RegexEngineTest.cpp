// Compiling regular expressions: the messages, the program's bytes and what is worked out about
// where a match may start.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "highlighters/PageHighlighter.h"
#include "highlighters/RegexEngine.h"
#include "platform/Exception.h"

namespace {

// The message SetExpression raises, or "" when it compiles.
std::string CompileError(TRegexEngine& Engine, const std::string& Expr)
{
    try {
        Engine.SetExpression(Expr);
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}

std::string ExecError(TRegexEngine& Engine, const std::string& Text)
{
    try {
        Engine.Exec(Text);
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}

}  // namespace

// Every message an expression can trigger. ("NULL argument", "junk on end", "Internal urp" and
// "Internal disaster" guard states no expression text reaches.)
TEST(RegexEngine, CompileMessages)
{
    struct Case {
        std::string Expr;
        std::string Message;
    };
    const std::string tooBig(65525, 'a');  // magic, branch, literal node and NUL, end: 65536 bytes
    for (const Case& c : std::initializer_list<Case>{
             {"(", "unmatched ()"},
             {"(a", "unmatched ()"},
             {"a)", "unmatched ()"},
             {"(a))", "unmatched ()"},
             {"((((((((((a))))))))))", "too many ()"},  // the tenth "("
             {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "too many ()"},
             {"^*", "*+ operand could be empty"},
             {"$+", "*+ operand could be empty"},
             {"(a?)*", "*+ operand could be empty"},
             {"(a|)+", "*+ operand could be empty"},
             {"()*", "*+ operand could be empty"},
             {"a?*", "nested *?+"},
             {"a**", "nested *?+"},
             {"(ab)+?", "nested *?+"},
             {"[a-c]*+", "nested *?+"},
             {"\\xG1", "Bad hex digit \"G\""},
             {"\\x1g", "Bad hex digit \"g\""},
             {"[\\xZ0]", "Bad hex digit \"Z\""},
             {"[\\x4]", "Bad hex digit \"]\""},
             {"[z-a]", "Invalid [] range"},
             {"[\\x41-+]", "Invalid [] range"},  // from the "1" written before the hyphen
             {"a\\", "Trailing \\"},
             {"\\", "Trailing \\"},
             {"\\x4", "No hex code after \\x"},
             {"\\x", "No hex code after \\x"},
             {"[\\x4", "No hex code after \\x"},
             {"[a", "Unmatched []"},
             {"[", "Unmatched []"},
             {"[]", "Unmatched []"},      // the "]" right after "[" is a member
             {"[^]", "Unmatched []"},
             {"[a-", "Unmatched []"},
             {"[a\\", "Unmatched []"},    // a backslash that ends the expression inside a class
             {"*a", "?+* follows nothing"},
             {"a|+b", "?+* follows nothing"},
             {"(?:a)", "?+* follows nothing"},
             {tooBig, "regexp too big"},
         }) {
        TRegexEngine engine;
        EXPECT_EQ(CompileError(engine, c.Expr), c.Message) << c.Expr.substr(0, 40);
        EXPECT_FALSE(engine.HasProgram()) << c.Expr.substr(0, 40);
        EXPECT_EQ(ExecError(engine, "abc"), "Not assigned expression property") << c.Expr.substr(0, 40);
    }
    // The limits themselves are accepted.
    for (const std::string& ok : {std::string(65524, 'a'), std::string("(a)(b)(c)(d)(e)(f)(g)(h)(i)"),
                                 std::string("(((((((((a)))))))))"), std::string("a|b|"), std::string("[a-]"),
                                 std::string("[]a]"), std::string("[-a]"), std::string("a?"), std::string("^?")}) {
        TRegexEngine engine;
        EXPECT_EQ(CompileError(engine, ok), "") << ok.substr(0, 40);
        EXPECT_TRUE(engine.HasProgram());
    }
}

// The listing shows each node: offset, opcode, offset of the next node, operand.
TEST(RegexEngine, ProgramLayout)
{
    struct Case {
        std::string Expr;
        std::string Dump;
    };
    for (const Case& c : std::initializer_list<Case>{
             // A literal run leaves its last character to a repeat after it.
             {"abc*", "1 Branch 18\n4 Exactly 10 \"ab\"\n10 Star 18\n13 Exactly 0 \"c\"\n18 End 0\n"
                      "first \"a\"\nanchored no\nmust none\n"},
             // A group under "*": a branch around the group, a back link, and a way out through
             // a second branch and nothing.
             {"(a)*", "1 Branch 30\n4 Branch 24\n7 Open1 10\n10 Branch 18\n13 Exactly 18 \"a\"\n18 Close1 21\n"
                      "21 Back 4\n24 Branch 27\n27 Nothing 30\n30 End 0\nfirst none\nanchored no\nmust none\n"},
             // Under "+": the group, then a branch back to it or on.
             {"(a)+", "1 Branch 30\n4 Open1 7\n7 Branch 15\n10 Exactly 15 \"a\"\n15 Close1 18\n18 Branch 24\n"
                      "21 Back 4\n24 Branch 27\n27 Nothing 30\n30 End 0\nfirst none\nanchored no\nmust none\n"},
             {"a|b|", "1 Branch 9\n4 Exactly 23 \"a\"\n9 Branch 17\n12 Exactly 23 \"b\"\n17 Branch 23\n"
                      "20 Nothing 23\n23 End 0\nfirst none\nanchored no\nmust none\n"},
             {"x?\\d+$", "1 Branch 27\n4 Branch 12\n7 Exactly 15 \"x\"\n12 Branch 15\n15 Nothing 18\n"
                         "18 Plus 24\n21 Digit 0\n24 TextEnd 27\n27 End 0\nfirst none\nanchored no\nmust none\n"},
             // Anchored at the start; the longest literal every match needs (the later of two of
             // one length) when the expression begins with a repeat.
             {"^a.", "1 Branch 15\n4 TextStart 7\n7 Exactly 12 \"a\"\n12 AnyChar 15\n15 End 0\n"
                     "first none\nanchored yes\nmust none\n"},
             {"a*bc.de", "1 Branch 27\n4 Star 12\n7 Exactly 0 \"a\"\n12 Exactly 18 \"bc\"\n18 AnyChar 21\n"
                         "21 Exactly 27 \"de\"\n27 End 0\nfirst none\nanchored no\nmust \"de\"\n"},
         }) {
        TRegexEngine engine;
        engine.SetExpression(c.Expr);
        EXPECT_EQ(engine.Dump(), c.Dump) << c.Expr;
    }

    // The bytes: the magic value, then opcode and big-endian next offset (counted backwards for
    // the back link) before each operand.
    TRegexEngine engine;
    engine.SetExpression("a*");
    EXPECT_EQ(engine.Program(), (std::vector<uint8_t>{156, 6, 0, 11, 10, 0, 8, 8, 0, 0, 'a', 0, 0, 0, 0}));
    engine.SetExpression("(a)*");
    const std::vector<uint8_t>& p = engine.Program();
    ASSERT_EQ(p.size(), 33u);
    EXPECT_EQ(std::vector<uint8_t>(p.begin() + 21, p.begin() + 24), (std::vector<uint8_t>{7, 0, 17}));
    // Offsets reach past 255 in two bytes.
    engine.SetExpression(std::string(300, 'a') + "b*");
    EXPECT_EQ(std::vector<uint8_t>(engine.Program().begin() + 1, engine.Program().begin() + 4),
              (std::vector<uint8_t>{6, 0x01, 0x3B}));
}

// Class members in the order added, duplicates kept; the special ranges and bytes.
TEST(RegexEngine, ClassMembers)
{
    const auto members = [](const std::string& Expr) {
        TRegexEngine engine;
        engine.SetExpression(Expr);
        const std::string dump = engine.Dump();
        const size_t line = dump.find('\n') + 1;
        return dump.substr(line, dump.find('\n', line) - line);
    };
    struct Case {
        std::string Expr;
        std::string Node;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"[]a]", "4 AnyOf 10 \"]a\""},
             {"[-a]", "4 AnyOf 10 \"-a\""},
             {"[a-]", "4 AnyOf 10 \"a-\""},
             {"[^]-]", "4 AnyBut 10 \"]-\""},
             {"[a-d]", "4 AnyOf 12 \"abcd\""},
             {"[a-aa]", "4 AnyOf 10 \"aa\""},
             {"[\\x41-D]", "4 AnyOf 28 \"A23456789:;<=>?@ABCD\""},  // the range starts at "1"
             {"[\\d\\w]", "4 AnyOf 71 \"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_\""},
             {"[\\n\\r\\t\\e\\x7e]", "4 AnyOf 13 \"\\x0A\\x0D\\x09\\x1B~\""},
             {"[\\D\\W\\]\\\\\\'\\\"]", "4 AnyOf 14 \"DW]\\\\'\\\"\""},
             {"[\x94]", "4 AnyOf 18 \"0123456789\""},     // byte 148: the digits
             {"[\x99]", "4 AnyOf 9 \"\\x99\""},             // byte 153: itself
             {"[\xFB-\xFF]", "4 AnyOf 13 \"\\xFB\\xFC\\xFD\\xFE\\xFF\""},  // a range up to 255 ends there
             {"[\x85-\x98]", "4 AnyOf 42 \"\\x85\\x85\\xA0\\x83\\xE3\\x84\\x86\\xB8\\x91\\x87\\x8A\\x82\\x88\\x89"
                             "\\x8D\\xA1\\x8C\\x8B\\xF0\\xA4\\x95\\xA2\\x93\\xF5\\x94\\xF6\\xB0\\x97\\xA3\\x96"
                             "\\x81\\xB2\\xFE\\x98\""},
             {"[\xC0-\xE1]", "4 AnyOf 42 \"\\xC0\\xC0\\xC1\\xC2\\xC3\\x8E\\x8F\\xBF\\x92\\x80\\xC8\\x90\\xCA\\xCB"
                             "\\xCC\\xCD\\xCE\\xCF\\xD0\\xA5\\xD2\\xD3\\xD4\\xD5\\x99\\xD7\\xD8\\xD9\\xDA\\xDB"
                             "\\x9A\\xDD\\xDE\\xE1\""},
         }) {
        EXPECT_EQ(members(c.Expr), c.Node) << c.Expr;
    }
    // 133 to 225: alphabet A and then alphabet B, after the first member.
    TRegexEngine engine;
    engine.SetExpression("[\x85-\xE1]");
    const std::vector<uint8_t>& p = engine.Program();
    EXPECT_EQ(p.size(), 1u + 3 + 3 + 1 + 66 + 1 + 3);
    EXPECT_EQ(p[7], 0x85);
    EXPECT_EQ(p[8], 0x85);
    EXPECT_EQ(p[8 + 32], 0x98);
    EXPECT_EQ(p[8 + 33], 0xC0);

    // Outside a class, bytes 148 and 153 are a digit and a non-digit.
    engine.SetExpression("\x94\x99");
    EXPECT_NE(engine.Dump().find("4 Digit 7\n7 NonDigit 10\n"), std::string::npos);
}

TEST(RegexEngine, AssigningTheExpression)
{
    TRegexEngine engine;
    // The same text again compiles nothing: a failure is not raised twice.
    EXPECT_EQ(CompileError(engine, "(a"), "unmatched ()");
    EXPECT_EQ(CompileError(engine, "(a"), "");
    EXPECT_EQ(ExecError(engine, "a"), "Not assigned expression property");
    EXPECT_EQ(CompileError(engine, "(a)"), "");
    EXPECT_TRUE(engine.Exec("xa"));
    // An empty text drops the program.
    engine.SetExpression("");
    EXPECT_FALSE(engine.HasProgram());
    EXPECT_EQ(ExecError(engine, "a"), "Not assigned expression property");
    EXPECT_EQ(engine.MatchCount(), 0);
    // The text ends at its first NUL.
    engine.SetExpression(std::string("b\0(", 3));
    EXPECT_TRUE(engine.Exec("abc"));
    EXPECT_EQ(engine.MatchPosition(0), 2);
}

// The application's expressions compile, each a single alternative beginning with "<".
TEST(RegexEngine, PageExpressions)
{
    for (const std::string_view expr : {PageJavascriptStartExpr, PageVBScriptStartExpr, PageStylesheetsStartExpr,
                                        PageScriptEndExpr, PageStyleEndExpr}) {
        TRegexEngine engine;
        EXPECT_EQ(CompileError(engine, std::string(expr)), "") << expr;
        EXPECT_EQ(engine.FirstChar(), '<') << expr;
        EXPECT_FALSE(engine.Anchored()) << expr;
        EXPECT_EQ(engine.MustOffset(), -1) << expr;
    }
}

// The bytes every match begins with, one set per character, up to the first repeat, alternative
// or anchor: a caller skips every place of a text where they do not stand.
TEST(RegexEngine, PrefixByteSets)
{
    const auto sets = [](const std::string& Expr) {
        TRegexEngine engine;
        engine.SetExpression(Expr);
        std::vector<std::string> out;
        for (const TRegexEngine::TByteSet& set : engine.PrefixByteSets()) {
            std::string members;
            for (int c = 0; c < 256; ++c)
                if ((set[static_cast<size_t>(c) / 64] >> (c % 64)) & 1)
                    members += static_cast<char>(c);
            out.push_back(members);
        }
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(sets(std::string(PageScriptEndExpr)), (V{"<", "/", "Ss", "Cc", "Rr", "Ii", "Pp", "Tt", ">"}));
    EXPECT_EQ(sets(std::string(PageStylesheetsStartExpr)).size(), 7u);  // "<style" and one of "[^>]+"
    EXPECT_EQ(sets(std::string(PageJavascriptStartExpr)), (V{"<"}));     // then "[^>]*"
    EXPECT_EQ(sets("(<%)x"), (V{"<", "%", "x"}));                       // groups take no character
    EXPECT_EQ(sets("a+b"), (V{"a"}));
    EXPECT_EQ(sets("ab|cd"), V{});
    EXPECT_EQ(sets("^ab"), V{});
    EXPECT_EQ(sets("x*y"), V{});
    TRegexEngine none;
    EXPECT_TRUE(none.PrefixByteSets().empty());
}
