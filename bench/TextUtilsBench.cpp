#include <benchmark/benchmark.h>

#include <string>

#include "highlighterbase/TextUtils.h"

// The expanders run for every painted line: a line without tabs must cost nothing but the scan.
static void BM_ExpandTabs(benchmark::State& state)
{
    const bool withTabs = state.range(0) != 0;
    std::string line;
    for (int i = 0; i < 20; ++i)
        line += withTabs ? "\tword" : "    word";
    std::string buffer;
    const TExpandTabsProc expand = SelectTabExpander(8);
    for (auto _ : state)
        benchmark::DoNotOptimize(expand(line, 8, buffer));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_ExpandTabs)->Arg(0)->Arg(1);
