// The page's Javascript start expression against one long line made of "<script" fragments and
// text with no ">": every "<" starts a try whose nested greedy classes could each run to the end
// of the line. The time must grow at most linearly with the line (250 KB, 500 KB, 1 MB).
//
// Exec sees at once that the line lacks the ">" every match ends with; the second benchmark runs
// the matcher alone, a try at every "<", to show that the search itself stays linear.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "highlighters/PageHighlighter.h"
#include "highlighters/RegexEngine.h"
#include "highlighters/RegexMatcher.h"

namespace {

std::string ScriptFragmentLine(size_t Size)
{
    static const char* const pieces[] = {"<script", " language", "=", "\"javascript\"", " src=a.js", " type=",
                                         "'text/javascript'", " some text ", "<b", " script ", "jscript", "<",
                                         "LANGUAGE=JavaScript", " more words and "};
    std::mt19937 rng(7);
    std::string line;
    line.reserve(Size + 64);
    while (line.size() < Size)
        line += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(rng)];
    line.resize(Size);
    return line;
}

void BM_ScriptStartExpr(benchmark::State& State)
{
    const std::string line = ScriptFragmentLine(static_cast<size_t>(State.range(0)) * 1000);
    TRegexEngine engine;
    engine.SetExpression(PageJavascriptStartExpr);
    bool found = true;
    for (auto _ : State) {
        found = engine.Exec(line);
        benchmark::DoNotOptimize(found);
    }
    if (found)
        State.SkipWithError("the line has no \">\", so nothing may match");
    State.SetLabel(std::to_string(State.range(0)) + " KB");
    State.counters["MB/s"] = benchmark::Counter(static_cast<double>(line.size()) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    State.counters["steps/byte"] = static_cast<double>(engine.MatchSteps()) / static_cast<double>(line.size());
}

void BM_ScriptStartExprMatcherOnly(benchmark::State& State)
{
    const std::string line = ScriptFragmentLine(static_cast<size_t>(State.range(0)) * 1000);
    TRegexEngine engine;
    engine.SetExpression(PageJavascriptStartExpr);
    TRegexMatcher matcher(engine.Program());
    bool found = false;
    for (auto _ : State) {
        matcher.Begin(line);
        for (size_t at = line.find('<'); at != std::string::npos && !found; at = line.find('<', at + 1)) {
            TRegexMatcher::TSlots slots{};
            int end = 0;
            found = matcher.TryAt(static_cast<int>(at), slots, end) == TRegexMatcher::TOutcome::Match;
        }
        benchmark::DoNotOptimize(found);
    }
    if (found)
        State.SkipWithError("the line has no \">\", so nothing may match");
    State.SetLabel(std::to_string(State.range(0)) + " KB, matcher alone");
    State.counters["MB/s"] = benchmark::Counter(static_cast<double>(line.size()) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    State.counters["steps/byte"] = static_cast<double>(matcher.Steps()) / static_cast<double>(line.size());
}

}  // namespace

BENCHMARK(BM_ScriptStartExpr)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ScriptStartExprMatcherOnly)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
