#include <benchmark/benchmark.h>

#include <string>

#include "editor/CodeEditSearch.h"

// Searching a long line of prose-like text: the cost must not depend on the case setting, since
// both go through a case table, and a longer pattern must make the scan faster, not slower.
static void BM_FindMatches(benchmark::State& state)
{
    const bool caseSensitive = state.range(0) != 0;
    const bool wholeWords = state.range(1) != 0;
    std::string line;
    while (line.size() < 4000)
        line += "The quick brown Fox jumps over the lazy dog; fox_trot, Foxglove and foxes. ";
    TCodeEditSearch search;
    search.SetCaseSensitive(caseSensitive);
    search.SetWholeWords(wholeWords);
    search.SetPattern(state.range(2) != 0 ? "foxglove" : "fox");
    for (auto _ : state) {
        search.SetPattern(search.Pattern());  // keeps the match count small; the table stays
        benchmark::DoNotOptimize(search.FindMatches(line));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_FindMatches)->ArgsProduct({{0, 1}, {0, 1}, {0, 1}});
