// Full scans of generated pages of about 10, 20 and 40 MB by the page highlighter, the way
// orvane-tokdump --count scans a file: the editor's range scan of every line, then every line
// token by token as painting reads it. The pages mix HTML with script and style blocks, both
// spanning lines and on one line. Throughput must stay flat from 1x to 4x (linear cost).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "TextGen.h"
#include "TokDump.h"
#include "platform/StringList.h"

namespace {

constexpr size_t BaseSize = 10'000'000;

using Gen = TWordGen;

std::string HtmlLine(Gen& G)
{
    switch (G.Pick(6)) {
    case 0:
        return "<!-- " + G.Word() + " " + G.Word() + " section " + G.Number() + " -->";
    case 1:
        return "<a href=\"" + G.Word() + "/" + G.Word() + ".html\" target=_blank>" + G.Word() + "</a> &amp; " +
               G.Word();
    case 2:
        return "  <td align=center width=" + G.Number() + " bgcolor=\"#336699\">" + G.Word() + "</td>";
    case 3:
        return "<p class=\"" + G.Word() + "\">The " + G.Word() + " of " + G.Number() + " items &copy; " + G.Word() +
               "</p>";
    case 4:
        return "<input type=button value=\"" + G.Word() + "\" onclick=\"" + G.Word() + "(" + G.Number() + ")\">";
    default:
        return "<img src=\"" + G.Word() + ".gif\" width=" + G.Number() + " alt=\"" + G.Word() + "\"><br>";
    }
}

std::string JsLine(Gen& G)
{
    switch (G.Pick(4)) {
    case 0:
        return "  var " + G.Word() + " = document.forms[0]." + G.Word() + ".value; // " + G.Word();
    case 1:
        return "  if (" + G.Word() + " >= " + G.Number() + ") { " + G.Word() + " += 1; }";
    case 2:
        return "  window.status = \"" + G.Word() + " " + G.Word() + "\" + '" + G.Word() + "';";
    default:
        return "  /* " + G.Word() + " */ return Math.max(a, b) * " + G.Number() + ";";
    }
}

std::string VbsLine(Gen& G)
{
    if (G.Pick(2))
        return "  Dim " + G.Word() + ", " + G.Word() + " ' " + G.Word();
    return "  If " + G.Word() + " <> " + G.Number() + " Then " + G.Word() + " = \"" + G.Word() + "\"";
}

std::string CssLine(Gen& G)
{
    if (G.Pick(2))
        return "  ." + G.Word() + " { font-family: Arial; font-size: " + G.Number() + "px; }";
    return "  #" + G.Word() + " a:hover { color: #3366CC; margin: 0 " + G.Number() + "pt; } /* " + G.Word() + " */";
}

// A page of about Size bytes: runs of HTML lines with blocks between them.
std::string Page(size_t Size)
{
    Gen g(42);
    std::string text;
    text.reserve(Size + 4096);
    while (text.size() < Size) {
        for (size_t n = 3 + g.Pick(8); n > 0; --n)
            text += HtmlLine(g) + "\r\n";
        switch (g.Pick(5)) {
        case 0:
            text += "<script language=\"JavaScript\">\r\n";
            for (size_t n = 2 + g.Pick(10); n > 0; --n)
                text += JsLine(g) + "\r\n";
            text += "</script>\r\n";
            break;
        case 1:
            text += "<SCRIPT LANGUAGE=VBScript>\r\n";
            for (size_t n = 2 + g.Pick(6); n > 0; --n)
                text += VbsLine(g) + "\r\n";
            text += "</SCRIPT>\r\n";
            break;
        case 2:
            text += "<style type=\"text/css\">\r\n";
            for (size_t n = 2 + g.Pick(6); n > 0; --n)
                text += CssLine(g) + "\r\n";
            text += "</style>\r\n";
            break;
        case 3:
            text += "<p>" + g.Word() + " <script language='jscript'>document.write(" + g.Number() +
                    ");</script> " + g.Word() + "</p>\r\n";
            break;
        default:
            text += "<span style=\"color: red\">" + g.Word() + "</span><style type=text/css>p { margin: 0 }</style>\r\n";
        }
    }
    return text;
}

const TStringList& Lines(int Scale)
{
    static std::unique_ptr<TStringList> cache[5];
    std::unique_ptr<TStringList>& slot = cache[Scale];
    if (!slot) {
        slot = std::make_unique<TStringList>();
        slot->SetText(Page(BaseSize * static_cast<size_t>(Scale)));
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
