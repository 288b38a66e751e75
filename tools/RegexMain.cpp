// orvane-regex [--dump] EXPR: compiles EXPR with the regular-expression engine, then matches each
// line of standard input and prints the match slots.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "ToolText.h"
#include "highlighters/RegexEngine.h"

namespace {

constexpr const char* Usage = "usage: orvane-regex [--dump] EXPR";
constexpr const char* Help =
    "Compiles EXPR with the page highlighter's regular-expression engine, then prints for each\n"
    "line of standard input \"-\" (no match) or the match slots as POS:LEN (1-based).\n"
    "  --dump  print the compiled program first\n"
    "EXPR is taken byte for byte; \"--help\" alone prints this (match it with --dump --help).\n";

int Fail(const std::string& Message)
{
    std::fprintf(stderr, "orvane-regex: %s\n", Message.c_str());
    return 2;
}

// The engine's own message, alone on the first line of stderr.
void PrintError(const std::exception& E) { std::fprintf(stderr, "%s\n", E.what()); }

// One output line: "-" for no match, else POS:LEN of every slot MatchCount reports.
void AppendResult(std::string& Out, TRegexEngine& Engine, bool Matched)
{
    if (!Matched) {
        Out += "-\n";
        return;
    }
    const int count = Engine.MatchCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            Out += ' ';
        Out += std::to_string(Engine.MatchPosition(i));
        Out += ':';
        Out += std::to_string(Engine.MatchLength(i));
    }
    Out += '\n';
}

}  // namespace

int main(int argc, char** argv)
{
    // EXPR is taken byte for byte, whatever it looks like: only a leading "--dump" is an option, so
    // an expression may begin with "--" (or be "--" itself).
    if (argc == 2 && std::string_view(argv[1]) == "--help")
        return PrintHelp(Usage, Help);
    int first = 1;
    const bool dump = argc > 1 && std::string_view(argv[1]) == "--dump";
    if (dump)
        first = 2;
    if (argc - first < 1)
        return Fail(std::string("no expression given; ") + Usage);
    if (argc - first > 1)
        return Fail(std::string("more than one expression given; ") + Usage);
    const std::string expr = argv[first];

    TRegexEngine engine;
    try {
        engine.SetExpression(expr);
    } catch (const std::exception& e) {
        PrintError(e);
        return 1;
    }
    if (dump)
        std::fputs(engine.Dump().c_str(), stdout);

    // Lines split at LF only; a CR stays in its line, and a last line end adds no empty line.
    std::string input;
    char buf[1 << 16];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, stdin)) > 0)
        input.append(buf, got);
    if (std::ferror(stdin))
        return Fail("cannot read standard input");

    std::string out;
    int status = 0;
    for (size_t start = 0; start < input.size();) {
        size_t lf = input.find('\n', start);
        if (lf == std::string::npos)
            lf = input.size();
        const std::string_view line(input.data() + start, lf - start);
        start = lf + 1;
        try {
            AppendResult(out, engine, engine.Exec(line));
        } catch (const std::exception& e) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            std::fflush(stdout);
            PrintError(e);
            return 3;
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? status : 2;
}
