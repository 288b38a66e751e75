// Full scans of generated files of about 10, 20 and 40 MB, one language at a time, the way
// orvane-tokdump --count scans a file: the editor's range scan of every line, then every line
// token by token as painting reads it. Throughput must stay flat from 1x to 4x (linear cost).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TextGen.h"
#include "TokDump.h"
#include "platform/StringList.h"

namespace {

constexpr size_t BaseSize = 10'000'000;

const char* const Names[] = {"html", "css", "js", "vbs", "perl", "php"};
const TTokDumpLang Langs[] = {TTokDumpLang::Html, TTokDumpLang::Css,  TTokDumpLang::Js,
                              TTokDumpLang::Vbs,  TTokDumpLang::Perl, TTokDumpLang::Php};
constexpr int LangCount = 6;

class Gen : public TTextGen {
public:
    using TTextGen::TTextGen;
    std::string Word()
    {
        static const char* const words[] = {"value", "index", "title", "item", "count", "name", "total", "data",
                                            "result", "offset", "width", "colour", "page", "link", "node"};
        return Of(words);
    }
};

std::string HtmlLine(Gen& G)
{
    static const char* const tags[] = {"p", "td", "div", "span", "a", "li", "b", "font", "h2", "table", "tr"};
    switch (G.Pick(8)) {
    case 0:
        return "<!-- " + G.Word() + " " + G.Word() + " section " + G.Number() + " -->";
    case 1:
        return "<a href=\"" + G.Word() + "/" + G.Word() + ".html\" target=_blank>" + G.Word() + " " + G.Word() +
               "</a>";
    case 2:
        return "  <td align=center width=" + G.Number() + " bgcolor=\"#336699\">" + G.Word() + "</td>";
    case 3:
        return "<% Response.Write(" + G.Word() + ") %> &nbsp;" + G.Word();
    default: {
        const std::string tag = G.Of(tags);
        return "<" + tag + " class=\"" + G.Word() + "\">The " + G.Word() + " &amp; the " + G.Word() + " of " +
               G.Number() + " items &copy; " + G.Word() + "</" + tag + ">";
    }
    }
}

std::string CssLine(Gen& G)
{
    switch (G.Pick(6)) {
    case 0:
        return "/* " + G.Word() + " " + G.Word() + " rules */";
    case 1:
        return "." + G.Word() + " { font-family: Arial, sans-serif; font-size: " + G.Number() + "px; }";
    case 2:
        return "  margin: " + G.Number() + "px 1.5em; padding: 0 " + G.Number() + "pt;";
    case 3:
        return "  color: #3366" + std::string(G.Pick(2) ? "99" : "CC") + "; background: url('" + G.Word() + ".gif');";
    default:
        return "#" + G.Word() + " a:hover { text-decoration: none; line-height: " + G.Number() + "%; }";
    }
}

std::string JsLine(Gen& G)
{
    switch (G.Pick(7)) {
    case 0:
        return "// " + G.Word() + " " + G.Word() + " for the " + G.Word();
    case 1:
        return "  var " + G.Word() + " = document.forms[0]." + G.Word() + ".value;";
    case 2:
        return "  if (" + G.Word() + " >= " + G.Number() + " && " + G.Word() + " != 1.5e3) { " + G.Word() +
               " += 1; }";
    case 3:
        return "  window.status = \"" + G.Word() + " " + G.Word() + "\" + '" + G.Word() + "';";
    case 4:
        return "/* " + G.Word() + " */ function " + G.Word() + "(a, b) { return Math.max(a, b) * " + G.Number() +
               "; }";
    default:
        return "  for (i = 0; i < " + G.Word() + ".length; i++) " + G.Word() + "[i] = parseInt(" + G.Word() + ");";
    }
}

std::string VbsLine(Gen& G)
{
    switch (G.Pick(6)) {
    case 0:
        return "' " + G.Word() + " " + G.Word() + " for the " + G.Word();
    case 1:
        return "Dim " + G.Word() + ", " + G.Word() + ", " + G.Word();
    case 2:
        return "If " + G.Word() + " <> " + G.Number() + " Then " + G.Word() + " = #1/1/2000# ' note";
    case 3:
        return "  " + G.Word() + " = \"" + G.Word() + " \"\"" + G.Word() + "\"\"\" & " + G.Word() + " & 1.5E2";
    default:
        return "  Call " + G.Word() + "(" + G.Word() + ", " + G.Number() + ") : End If";
    }
}

std::string PerlLine(Gen& G)
{
    switch (G.Pick(7)) {
    case 0:
        return "# " + G.Word() + " " + G.Word() + " for the " + G.Word();
    case 1:
        return "my ($" + G.Word() + ", @" + G.Word() + ") = (" + G.Number() + ", 1.5e3, 0x1F);";
    case 2:
        return "  print \"" + G.Word() + " \\\"" + G.Word() + "\\\" \" . $" + G.Word() + " if $" + G.Word() +
               " eq '" + G.Word() + "';";
    case 3:
        return "  foreach my $" + G.Word() + " (keys %" + G.Word() + ") { $" + G.Word() + "{$_} .= $ARGV[0]; }";
    case 4:
        return "  $" + G.Word() + " =~ s/" + G.Word() + "/" + G.Word() + "/g; $count += 1..5; # note";
    case 5:
        return "use strict; use vars qw($" + G.Word() + ");";
    default:
        return "sub " + G.Word() + " { return $" + G.Word() + " <=> $" + G.Word() + " || $^W; }";
    }
}

std::string PhpLine(Gen& G)
{
    switch (G.Pick(7)) {
    case 0:
        return "// " + G.Word() + " " + G.Word() + " for the " + G.Word();
    case 1:
        return "  $" + G.Word() + " = array(" + G.Number() + ", '" + G.Word() + "', \"" + G.Word() + "\");";
    case 2:
        return "  if ($" + G.Word() + " >= " + G.Number() + " && $" + G.Word() + " != 1.5e3) { $" + G.Word() +
               " += 1; }";
    case 3:
        return "  echo \"<td>\" . $" + G.Word() + " . \" \\\"" + G.Word() + "\\\"</td>\"; # cell";
    case 4:
        return "/* " + G.Word() + " */ function " + G.Word() + "($a, $b) { return max($a, $b) * " + G.Number() +
               "; }";
    case 5:
        return "  $text = '" + G.Word() + " " + G.Word() + "' . @" + G.Word() + "($" + G.Word() + ");";
    default:
        return "  for ($i = 0; $i < count($" + G.Word() + "); $i++) $" + G.Word() + "[$i] = intval($" +
               G.Word() + ");";
    }
}

// A file of about Size bytes with the line ends a file has, split into lines as loading does.
const TStringList& Lines(int Lang, int Scale)
{
    static std::unique_ptr<TStringList> cache[LangCount][5];
    std::unique_ptr<TStringList>& slot = cache[Lang][Scale];
    if (!slot) {
        Gen g(42 + static_cast<uint32_t>(Lang));
        std::string text;
        const size_t size = BaseSize * static_cast<size_t>(Scale);
        text.reserve(size + 256);
        std::string (*const lineOf[LangCount])(Gen&) = {HtmlLine, CssLine, JsLine, VbsLine, PerlLine, PhpLine};
        std::string (*line)(Gen&) = lineOf[Lang];
        while (text.size() < size) {
            text += line(g);
            text += "\r\n";
        }
        slot = std::make_unique<TStringList>();
        slot->SetText(text);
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
    State.SetLabel(std::string(Names[lang]) + " " + std::to_string(scale) + "x");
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
