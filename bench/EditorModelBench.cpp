// The editor model on a large document: assignment cost, the cost of typing one character in the
// middle (the range rescan must stop early), and the heap the text takes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <string>

#include "NullEditHost.h"
#include "editor/CodeEdit.h"

namespace {

// The bytes the process has taken from the heap and not given back, chunk headers included,
// whether through new or malloc (the line store's text blocks come from malloc).
long long HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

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

// About 6 MB: 100,000 lines of about 60 characters, with a comment opened and closed now and then;
// or, with Short, lines of about 12 characters as style sheets have them.
TStringList MakeDocument(int lines, size_t& bytes, bool Short = false)
{
    TStringList list;
    bytes = 0;
    for (int i = 0; i < lines; ++i) {
        std::string line = Short ? "  top: " + std::to_string(i % 1000) + "px;"
                                 : "    <p class=\"x" + std::to_string(i) + "\">some text of the page, line</p>";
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
    const bool shortLines = state.range(1) != 0;
    const TStringList document = MakeDocument(static_cast<int>(state.range(0)), bytes, shortLines);
    CommentHighlighter highlighter;
    NullEditHost host;
    for (auto _ : state) {
        TCodeEdit edit(&host);
        edit.SetHighlighter(&highlighter);
        const long long before = HeapInUse();
        edit.SetLines(document);
        state.counters["heap_per_text_byte"] = static_cast<double>(HeapInUse() - before) / static_cast<double>(bytes);
        benchmark::DoNotOptimize(edit.Lines().Count());
    }
    state.SetLabel(shortLines ? "short lines" : "page lines");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_AssignDocument)->Args({100000, 0})->Args({500000, 1})->Unit(benchmark::kMillisecond);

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

// A line inserted into the middle of the editor's list of 2 million short lines and deleted again
// (an Enter and a join there): what it costs must not grow with the lines after it.
void BM_InsertAndDeleteInMiddle(benchmark::State& state)
{
    size_t bytes;
    TCodeEditList lines;
    lines.Assign(MakeDocument(static_cast<int>(state.range(0)), bytes, true));
    const int middle = lines.Count() / 2;
    int i = 0;
    for (auto _ : state) {
        const int at = middle + i++ % 1000;
        lines.Insert(at, "  left: 10px;");
        lines.Delete(at);
    }
    state.counters["lines"] = lines.Count();
}
BENCHMARK(BM_InsertAndDeleteInMiddle)->Arg(2'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
