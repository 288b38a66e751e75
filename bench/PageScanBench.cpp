// Full scans of generated pages of about 10, 20 and 40 MB by the page highlighter, the way
// orvane-tokdump --count scans a file: the editor's range scan of every line, then every line
// token by token as painting reads it. The pages mix HTML with script and style blocks, both
// spanning lines and on one line. Throughput must stay flat from 1x to 4x (linear cost).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "ScanTexts.h"
#include "TokDump.h"
#include "platform/StringList.h"

namespace {

constexpr size_t BaseSize = 10'000'000;

const TStringList& Lines(int Scale)
{
    static std::unique_ptr<TStringList> cache[5];
    std::unique_ptr<TStringList>& slot = cache[Scale];
    if (!slot) {
        slot = std::make_unique<TStringList>();
        slot->SetText(ScanTexts::PageText(BaseSize * static_cast<size_t>(Scale)));
    }
    return *slot;
}

void BM_PageScan(benchmark::State& State)
{
    const int scale = static_cast<int>(State.range(0));
    const TStringList& lines = Lines(scale);
    std::unique_ptr<TCustomHighlighter> hl = CreateTokDumpHighlighter(TTokDumpLang::Page);
    TTokDumpTotals totals;
    for (auto _ : State) {
        totals = TokDump(*hl, lines, -1, nullptr);
        benchmark::DoNotOptimize(totals);
    }
    State.SetLabel("page " + std::to_string(scale) + "x");
    State.counters["MB/s"] = benchmark::Counter(static_cast<double>(totals.Bytes) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    State.counters["MB"] = static_cast<double>(totals.Bytes) / 1e6;
    State.counters["tokens"] = static_cast<double>(totals.Tokens);
}

}  // namespace

BENCHMARK(BM_PageScan)->Arg(1)->Arg(2)->Arg(4)->ArgName("x")->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
