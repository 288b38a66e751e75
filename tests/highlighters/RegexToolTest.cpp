// orvane-regex's output is read by scripts and tests: its format is pinned here by running the
// built tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "highlighters/RegexEngine.h"
#include "support/ToolRun.h"

namespace {

using RunResult = ToolRunResult;

RunResult RunRegex(const std::string& Args, const std::string& Input)
{
    return RunTool(ORVANE_REGEX_PATH, Args, Input);
}

}  // namespace

TEST(RegexTool, PrintsTheSlotsOfEachLine)
{
    // Lines split at LF only: the CR stays in its line; an empty line is an empty text; no line
    // after the last line end.
    const RunResult r = RunRegex("'(a)|b|\\r$'", "xb\nab\r\n\nzzz\r\n");
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out, "2:1\n1:1 1:1\n-\n4:1\n");

    const RunResult none = RunRegex("'a'", "");
    EXPECT_EQ(none.Status, 0);
    EXPECT_EQ(none.Out, "");
}

TEST(RegexTool, Errors)
{
    // A compile error: the engine's message alone on stderr, status 1.
    const RunResult compile = RunRegex("'[a-'", "a\n");
    EXPECT_EQ(compile.Status, 1);
    EXPECT_EQ(compile.Out, "");
    EXPECT_EQ(compile.Err, "Unmatched []\n");

    // An error while matching (an empty expression compiles to nothing): the lines before it are
    // printed, then the message, status 3.
    const RunResult match = RunRegex("''", "a\n");
    EXPECT_EQ(match.Status, 3);
    EXPECT_EQ(match.Out, "");
    EXPECT_EQ(match.Err, "Not assigned expression property\n");

    // Bad usage: status 2 and one line that says what is wrong. "--dump" alone is the option
    // without its expression; it is an option only in front.
    for (const std::string args : {"", "a b", "--frob a", "--dump", "a --dump", "--dump a b"}) {
        const RunResult usage = RunRegex(args, "");
        EXPECT_EQ(usage.Status, 2) << args;
        EXPECT_EQ(std::count(usage.Err.begin(), usage.Err.end(), '\n'), 1) << args;
    }
}

// "--help" alone prints the usage; after --dump it is an expression like any other.
TEST(RegexTool, Help)
{
    const RunResult help = RunRegex("--help", "");
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Out.rfind("usage: orvane-regex [--dump] EXPR\n", 0), 0u) << help.Out;
    EXPECT_EQ(help.Err, "");
}

TEST(RegexTool, DumpsTheProgramFirst)
{
    TRegexEngine engine;
    engine.SetExpression("ab*");
    const RunResult r = RunRegex("--dump 'ab*'", "xabb\n");
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out, engine.Dump() + "2:3\n");
    EXPECT_EQ(r.Out.substr(0, 12), "1 Branch 17\n");
}

// The expression is taken byte for byte: one that begins with "--", or is "--", is matched like
// any other; only a leading "--dump" is an option, and what follows it is the expression even
// when it is "--dump" again.
TEST(RegexTool, ExpressionsThatLookLikeOptions)
{
    struct Case {
        const char* Args;
        const char* Input;
        const char* Matches;
        const char* Expr;  // what was compiled, when --dump asks for the program
    };
    for (const Case& c : std::initializer_list<Case>{
             {"'--x'", "a--x\n--\n", "2:3\n-\n", nullptr},
             {"'--'", "x--\n-\n", "2:2\n-\n", nullptr},
             {"'--d.*p'", "--dump\n", "1:6\n", nullptr},
             {"--dump '--'", "--\n", "1:2\n", "--"},
             {"--dump --dump", "x--dump\n", "2:6\n", "--dump"},
             {"--dump --help", "x--help\n", "2:6\n", "--help"},
         }) {
        const RunResult r = RunRegex(c.Args, c.Input);
        EXPECT_EQ(r.Status, 0) << c.Args;
        EXPECT_EQ(r.Err, "") << c.Args;
        std::string want = c.Matches;
        if (c.Expr) {
            TRegexEngine engine;
            engine.SetExpression(c.Expr);
            want = engine.Dump() + want;
        }
        EXPECT_EQ(r.Out, want) << c.Args;
    }
}
