// Full scans of generated files of about 10, 20 and 40 MB, one language at a time, the way
// orvane-tokdump --count scans a file: the editor's range scan of every line, then every line
// token by token as painting reads it. Throughput must stay flat from 1x to 4x (linear cost).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "ScanTexts.h"
#include "TokDump.h"
#include "platform/StringList.h"

namespace {

constexpr size_t BaseSize = 10'000'000;

const TTokDumpLang Langs[] = {TTokDumpLang::Html, TTokDumpLang::Css,  TTokDumpLang::Js,
                              TTokDumpLang::Vbs,  TTokDumpLang::Perl, TTokDumpLang::Php};
constexpr int LangCount = ScanTexts::LangCount;

// A file of about Size bytes with the line ends a file has, split into lines as loading does.
const TStringList& Lines(int Lang, int Scale)
{
    static std::unique_ptr<TStringList> cache[LangCount][5];
    std::unique_ptr<TStringList>& slot = cache[Lang][Scale];
    if (!slot) {
        slot = std::make_unique<TStringList>();
        slot->SetText(ScanTexts::LangText(Lang, BaseSize * static_cast<size_t>(Scale)));
    }
    return *slot;
}

void BM_FullScan(benchmark::State& State)
{
    const int lang = static_cast<int>(State.range(0));
    const int scale = static_cast<int>(State.range(1));
    const TStringList& lines = Lines(lang, scale);
    std::unique_ptr<TCustomHighlighter> hl = CreateTokDumpHighlighter(Langs[lang]);
    TTokDumpTotals totals;
    for (auto _ : State) {
        totals = TokDump(*hl, lines, -1, nullptr);
        benchmark::DoNotOptimize(totals);
    }
    State.SetLabel(std::string(ScanTexts::LangNames[lang]) + " " + std::to_string(scale) + "x");
    State.counters["MB/s"] = benchmark::Counter(static_cast<double>(totals.Bytes) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    State.counters["MB"] = static_cast<double>(totals.Bytes) / 1e6;
    State.counters["tokens"] = static_cast<double>(totals.Tokens);
}

}  // namespace

BENCHMARK(BM_FullScan)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1, 2, 4}})
    ->ArgNames({"lang", "x"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

BENCHMARK_MAIN();
