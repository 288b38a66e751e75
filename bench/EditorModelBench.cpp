// The editor model on a large document: assignment cost, the cost of typing one character in the
// middle (the range rescan must stop early), and the heap the text takes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "NullEditHost.h"
#include "editor/CodeEdit.h"

// ---- heap accounting -------------------------------------------------------------------------
static std::atomic<long long> gHeapBytes{0};

void* operator new(std::size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    gHeapBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
static void ReleaseCounted(void* p) noexcept
{
    if (p)
        gHeapBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p) noexcept { ReleaseCounted(p); }
void operator delete(void* p, std::size_t) noexcept { ReleaseCounted(p); }

namespace {

// A highlighter whose state crosses lines: inside a "/*" comment until "*/".
class CommentHighlighter : public TCustomHighlighter {
public:
    CommentHighlighter()
    {
        FComment = AddAttribute(std::make_unique<THighlighterAttributes>("Comment"));
        FText = AddAttribute(std::make_unique<THighlighterAttributes>("Text"));
    }
    THighlighterAttributes* DefaultAttribute(int) const override { return nullptr; }
    bool EndOfLine() const override { return FDone; }
    TRange GetRange() const override { return FInComment; }
    std::string_view GetToken() const override { return FLine; }
    THighlighterAttributes* GetTokenAttribute() const override { return FInComment ? FComment : FText; }
    int GetTokenKind() const override { return 0; }
    int GetTokenPos() const override { return 0; }
    void Next() override { FDone = true; }
    void SetLine(std::string_view NewValue, int) override
    {
        FLine.assign(NewValue);
        for (size_t i = 0; i + 1 < FLine.size(); ++i) {
            if (!FInComment && FLine[i] == '/' && FLine[i + 1] == '*')
                FInComment = 1;
            else if (FInComment && FLine[i] == '*' && FLine[i + 1] == '/')
                FInComment = 0;
        }
        FDone = FLine.empty();
    }
    void SetRange(TRange Value) override { FInComment = Value; }
    void ResetRange() override { FInComment = 0; }

private:
    THighlighterAttributes* FComment;
    THighlighterAttributes* FText;
    std::string FLine;
    TRange FInComment = 0;
    bool FDone = true;
};

// About 6 MB: 100,000 lines of about 60 characters, with a comment opened and closed now and then.
TStringList MakeDocument(int lines, size_t& bytes)
{
    TStringList list;
    bytes = 0;
    for (int i = 0; i < lines; ++i) {
        std::string line = "    <p class=\"x" + std::to_string(i) + "\">some text of the page, line</p>";
        if (i % 500 == 0)
            line += " /* opened";
        if (i % 500 == 20)
            line += " closed */";
        bytes += line.size();
        list.Add(line);
    }
    return list;
}

void BM_AssignDocument(benchmark::State& state)
{
    size_t bytes;
    const TStringList document = MakeDocument(static_cast<int>(state.range(0)), bytes);
    CommentHighlighter highlighter;
    NullEditHost host;
    for (auto _ : state) {
        TCodeEdit edit(&host);
        edit.SetHighlighter(&highlighter);
        const long long before = gHeapBytes.load();
        edit.SetLines(document);
        state.counters["heap_per_text_byte"] =
            static_cast<double>(gHeapBytes.load() - before) / static_cast<double>(bytes);
        benchmark::DoNotOptimize(edit.Lines().Count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_AssignDocument)->Arg(100000)->Unit(benchmark::kMillisecond);

// One character typed in the middle of the document (the character command with its undo item
// and the range rescan), spread over the lines around line 50,000 so that no line grows long.
void BM_TypeInMiddle(benchmark::State& state)
{
    size_t bytes;
    const TStringList document = MakeDocument(100000, bytes);
    CommentHighlighter highlighter;
    NullEditHost host;
    TCodeEdit edit(&host);
    edit.SetHighlighter(&highlighter);
    edit.SetLines(document);
    int i = 0;
    for (auto _ : state) {
        edit.SetCaretXY({10, 45000 + i++ % 10000});
        edit.CommandProcessor(ecChar, 'x', nullptr);
    }
}
BENCHMARK(BM_TypeInMiddle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
