// Replace all of a three-letter word that occurs once per line: the cost must grow linearly with
// the number of matches.
#include <benchmark/benchmark.h>

#include <string>

#include "NullEditHost.h"
#include "editor/CodeEdit.h"

namespace {

void BM_ReplaceAll(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    TStringList document;
    for (int i = 0; i < lines; ++i)
        document.Add("<td class=\"c" + std::to_string(i % 97) + "\">the row " + std::to_string(i) + " and foo</td>");
    NullEditHost host;
    for (auto _ : state) {
        state.PauseTiming();
        TCodeEdit edit(&host);
        edit.SetLines(document);
        state.ResumeTiming();
        const int found = edit.SearchReplace("foo", "barbaz", sfReplaceAll | sfEntireScope);
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(lines);
}
BENCHMARK(BM_ReplaceAll)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
