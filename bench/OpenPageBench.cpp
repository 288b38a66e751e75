// Opening a page the way a document is opened: reading the file, the per-line pass (tabs and tag
// case outside script blocks, the META GENERATOR line), Pretty HTML, and the assignment to an
// editor whose page highlighter rescans every line. The generated pages, of about 10, 20, 40 and
// 80 MB, are written in capitals with tabs, so that every tag is converted and every line
// re-indented; with upper-case fixing Pretty HTML also breaks lines. Throughput must stay flat
// from 1x to 8x (linear cost).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "NullEditHost.h"
#include "PageText.h"
#include "app/LoadPipeline.h"
#include "editor/CodeEdit.h"
#include "highlighters/PageHighlighter.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"

namespace {

constexpr size_t BaseSize = 10'000'000;

// The page file of a scale, written once and removed when the run ends.
class TPageFiles {
public:
    ~TPageFiles()
    {
        for (const auto& [scale, name] : FNames)
            std::filesystem::remove(name);
    }
    const std::string& Name(int Scale)
    {
        std::string& name = FNames[Scale];
        if (name.empty()) {
            name = (std::filesystem::temp_directory_path() /
                    ("orvane-openpage-" + std::to_string(::getpid()) + "-" + std::to_string(Scale) + ".html"))
                       .string();
            WriteFileAtomically(name, GeneratedPage(BaseSize * static_cast<size_t>(Scale)));
        }
        return name;
    }

private:
    std::map<int, std::string> FNames;
};

TPageFiles PageFiles;

void BM_OpenPage(benchmark::State& State)
{
    const int mode = static_cast<int>(State.range(0));
    const int scale = static_cast<int>(State.range(1));
    const std::string& file = PageFiles.Name(scale);
    const double bytes = static_cast<double>(std::filesystem::file_size(file));
    TLoadOptions options;
    options.TagCaseMode = mode;
    options.Version = "1.0";
    TPageHighlighter highlighter;
    NullEditHost host;
    int lines = 0;
    int progress = 0;
    // The time of each phase, summed over the iterations: reading and splitting, the per-line
    // pass with Pretty HTML, and the editor taking the lines and scanning their ranges.
    using Clock = std::chrono::steady_clock;
    Clock::duration read{}, pass{}, editor{};
    for (auto _ : State) {
        auto edit = std::make_unique<TCodeEdit>(&host);
        edit->SetHighlighter(&highlighter);
        const Clock::time_point start = Clock::now();
        TStringList list;
        list.LoadFromFile(file);
        const Clock::time_point loaded = Clock::now();
        ProcessLoadedLines(list, file, options, [&](int) { ++progress; });
        const Clock::time_point processed = Clock::now();
        edit->Lines().Assign(std::move(list));
        lines = edit->Lines().Count();
        benchmark::DoNotOptimize(edit->Lines().Ranges(lines - 1));
        const Clock::time_point assigned = Clock::now();
        read += loaded - start;
        pass += processed - loaded;
        editor += assigned - processed;
        State.PauseTiming();
        edit.reset();
        State.ResumeTiming();
    }
    State.SetLabel(std::string(mode == TagCaseLower ? "lower" : "upper") + " " + std::to_string(scale) + "x");
    State.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    State.counters["MB"] = bytes / 1e6;
    State.counters["lines"] = lines;
    const auto perIteration = [&State](Clock::duration Phase) {
        return std::chrono::duration<double, std::milli>(Phase).count() / static_cast<double>(State.iterations());
    };
    State.counters["read_ms"] = perIteration(read);
    State.counters["pass_ms"] = perIteration(pass);
    State.counters["editor_ms"] = perIteration(editor);
}

}  // namespace

BENCHMARK(BM_OpenPage)
    ->Args({TagCaseLower, 1})
    ->Args({TagCaseLower, 2})
    ->Args({TagCaseLower, 4})
    ->Args({TagCaseLower, 8})
    ->Args({TagCaseUpper, 1})
    ->Args({TagCaseUpper, 8})
    ->ArgNames({"case", "x"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

BENCHMARK_MAIN();
