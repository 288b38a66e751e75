// orvane-tokdump's output is read by scripts and tests: its format is pinned here by running the
// built tool on small files.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "support/TestSandbox.h"
#include "support/ToolRun.h"

namespace {

using RunResult = ToolRunResult;

RunResult RunTokDump(const std::string& Args) { return RunTool(ORVANE_TOKDUMP_PATH, Args); }

// The single quotes keep a path with spaces in it together as one argument. Nothing here escapes a
// quote, so S must not contain one.
std::string Quoted(const std::string& S) { return "'" + S + "'"; }

}  // namespace

TEST(TokDump, PrintsEveryLineWithItsStartRangeAndEveryToken)
{
    // Escapes, an empty line, an empty token, a byte above 127, and no empty line after the last
    // line end.
    const std::string file = TestSandbox::WriteFile("a.html", "<a href=\"x\\y\">\tz\x01\xe9\n\n<b &c\r\n");
    const RunResult r = RunTokDump("--lang html " + Quoted(file));
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Err, "");
    // A "#" line gives the line number and its start range in eight digits; a token line gives
    // offset, attribute name and text, separated by tabs. Offsets count bytes of the line, not of
    // the escaped output: the value at 8 is five bytes long, so ">" stands at 13 although its
    // backslash is printed twice. The empty token shows as two entries at offset 3, and the CR
    // before the last LF belongs to no token.
    EXPECT_EQ(r.Out,
              "#1 00000005\n"
              "0\tSymbol\t<\n"
              "1\tReserved word\ta\n"
              "2\tSpace\t \n"
              "3\tIdentifier\thref\n"
              "7\tSymbol\t=\n"
              "8\tValue\t\"x\\\\y\"\n"
              "13\tSymbol\t>\n"
              "14\tSpace\t\\t\n"
              "15\tText\tz\n"
              "16\tSpace\t\\x01\n"
              "17\tText\t\xe9\n"
              "#2 00000005\n"
              "#3 00000005\n"
              "0\tSymbol\t<\n"
              "1\tReserved word\tb\n"
              "2\tSpace\t \n"
              "3\tText\t\n"
              "3\tText\t&c\n");

    const RunResult count = RunTokDump("--count --lang html " + Quoted(file));
    EXPECT_EQ(count.Status, 0);
    // Line ends are left out of the bytes: 18 + 0 + 5 = 23. The empty token is counted: 11 + 0 + 5
    // = 16.
    EXPECT_EQ(count.Out, "lines 3 tokens 16 bytes 23\n");
}

TEST(TokDump, RangesComeFromTheLinesAboveAndTabsExpandOnlyWhenAsked)
{
    const std::string file = TestSandbox::WriteFile("a.js", "a\tb /* c\r\nd */\n");
    EXPECT_EQ(RunTokDump("--lang js " + Quoted(file)).Out,
              "#1 00000000\n"
              "0\tIdentifier\ta\n"
              "1\tSpace\t\\t\n"
              "2\tIdentifier\tb\n"
              "3\tSpace\t \n"
              "4\tComment\t/* c\n"
              "#2 00000001\n"
              "0\tComment\td */\n");
    // Painting scans the expanded text; the ranges still come from the text as stored.
    EXPECT_EQ(RunTokDump("--tabs 4 --lang js " + Quoted(file)).Out,
              "#1 00000000\n"
              "0\tIdentifier\ta\n"
              "1\tSpace\t   \n"
              "4\tIdentifier\tb\n"
              "5\tSpace\t \n"
              "6\tComment\t/* c\n"
              "#2 00000001\n"
              "0\tComment\td */\n");
    // A tab width of 0 gives the counts of the text as stored: 5 + 1 tokens and 8 + 4 bytes.
    // Options are also accepted in another order here, with --count after --tabs.
    EXPECT_EQ(RunTokDump("--lang js --tabs 0 --count " + Quoted(file)).Out, "lines 2 tokens 6 bytes 12\n");
}

TEST(TokDump, PerlAndPhp)
{
    // Perl keeps no range: the open string of line 1 does not reach line 2.
    const std::string pl = TestSandbox::WriteFile("a.pl", "$x='a\n$ARGV\n");
    EXPECT_EQ(RunTokDump("--lang perl " + Quoted(pl)).Out,
              "#1 00000000\n"
              "0\tIdentifier\t$x\n"
              "2\tSymbol\t=\n"
              "3\tString\t'a\n"
              "#2 00000000\n"
              "0\tVariable\t$ARGV\n");
    const std::string php = TestSandbox::WriteFile("a.php", "$x='a\nb';\n");
    EXPECT_EQ(RunTokDump("--lang php " + Quoted(php)).Out,
              "#1 00000000\n"
              "0\tVariable\t$x\n"
              "2\tSymbol\t=\n"
              "3\tString\t'a\n"
              "#2 00000001\n"
              "0\tString\tb'\n"
              "2\tSymbol\t;\n");
}

TEST(TokDump, EmptyFileHasNoLines)
{
    const std::string file = TestSandbox::WriteFile("empty.css", "");
    // Not even a "#1" line is printed, unlike for an empty line inside a file, which gets its
    // header.
    const RunResult r = RunTokDump("--lang css " + Quoted(file));
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(RunTokDump("--lang css --count " + Quoted(file)).Out, "lines 0 tokens 0 bytes 0\n");
}

TEST(TokDump, HelpPrintsTheUsage)
{
    // No file is named, which without --help is bad usage with status 2; --help must win and leave
    // stderr empty.
    const RunResult r = RunTokDump("--lang x --help");
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out.rfind("usage: orvane-tokdump --lang LANG", 0), 0u) << r.Out;
    EXPECT_NE(r.Out.find("--count"), std::string::npos);
    EXPECT_EQ(r.Err, "");
}

TEST(TokDump, BadUsageAndUnreadableInputExitWithTwoAndOneLine)
{
    const std::string file = TestSandbox::WriteFile("x.vbs", "x\n");
    // In turn: no arguments, no file, no language, an unknown language, a tab width that is no
    // number, one that is too large, an unknown option, two files, a missing file and a folder in
    // place of a file.
    for (const std::string& args : std::initializer_list<std::string>{"", "--lang vbs", Quoted(file), "--lang cobol " + Quoted(file),
                                    "--lang vbs --tabs x " + Quoted(file), "--lang vbs --tabs 257 " + Quoted(file),
                                    "--lang vbs --bogus " + Quoted(file), "--lang vbs a b",
                                    "--lang vbs " + Quoted(TestSandbox::Folder() + "missing.vbs"),
                                    "--lang vbs " + Quoted(TestSandbox::Folder())}) {
        SCOPED_TRACE(args);
        const RunResult r = RunTokDump(args);
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Out, "");
        // This has to stop the test first: on an empty string find gives npos and size() - 1 wraps
        // round to the same value, so the check below would pass with no message at all.
        ASSERT_FALSE(r.Err.empty());
        EXPECT_EQ(r.Err.find('\n'), r.Err.size() - 1) << "one line: " << r.Err;
    }
}
