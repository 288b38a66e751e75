// Opening a page the way a document is opened: reading the file, the per-line pass (tabs and tag
// case outside script blocks, the META GENERATOR line), Pretty HTML, and the assignment to an
// editor whose page highlighter rescans every line. The generated pages, of about 10, 20 and
// 40 MB, are written in capitals with tabs, so that every tag is converted and every line
// re-indented; with upper-case fixing Pretty HTML also breaks lines. Throughput must stay flat
// from 1x to 4x (linear cost).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "NullEditHost.h"
#include "TextGen.h"
#include "app/LoadPipeline.h"
#include "editor/CodeEdit.h"
#include "highlighters/PageHighlighter.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"

namespace {

constexpr size_t BaseSize = 10'000'000;

class Gen : public TTextGen {
public:
    using TTextGen::TTextGen;
    std::string Word()
    {
        static const char* const words[] = {"Value", "Index",  "Title",  "Item",  "Count",  "Name", "Total",
                                            "Data",  "Result", "Offset", "Width", "Colour", "Page", "Link"};
        return Of(words);
    }
};

// A page of about Size bytes: a head with another editor's META line, then sections of tables,
// paragraphs, lists and script blocks, indented with tabs.
std::string Page(size_t Size)
{
    Gen g(7);
    std::string text =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">\r\n<HTML>\r\n<HEAD>\r\n"
        "\t<META NAME=\"GENERATOR\" CONTENT=\"Other Editor 2.0\">\r\n"
        "\t<TITLE>Generated Page</TITLE>\r\n</HEAD>\r\n<BODY BGCOLOR=\"#FFFFFF\">\r\n";
    text.reserve(Size + 4096);
    while (text.size() < Size) {
        text += "<DIV CLASS=\"" + g.Word() + "\">\r\n\t<H2>" + g.Word() + " " + g.Number() + "</H2>\r\n";
        text += "\t<TABLE WIDTH=\"100%\" BORDER=0 CELLPADDING=" + g.Number() + ">\r\n";
        for (size_t n = 2 + g.Pick(6); n > 0; --n)
            text += "\t\t<TR><TD ALIGN=LEFT VALIGN=TOP>\t" + g.Word() + " " + g.Word() +
                    "</TD><TD WIDTH=" + g.Number() + ">" + g.Number() + "</TD></TR>\r\n";
        text += "\t</TABLE>\r\n";
        text += "\t<P CLASS=\"Text\">The " + g.Word() + " of <A HREF=\"" + g.Word() + ".html\">" + g.Word() +
                "</A> is " + g.Number() + ".<BR>\r\n\t" + g.Word() + " <B>" + g.Word() + "</B> " + g.Word() +
                "\r\n\t</P>\r\n";
        text += "\t<UL>\r\n";
        for (size_t n = 1 + g.Pick(4); n > 0; --n)
            text += "\t\t<LI><A HREF=\"#" + g.Word() + "\">" + g.Word() + " " + g.Number() + "</A></LI>\r\n";
        text += "\t</UL>\r\n";
        if (g.Pick(3) == 0) {
            text += "<SCRIPT LANGUAGE=\"JavaScript\">\r\n";
            for (size_t n = 2 + g.Pick(6); n > 0; --n)
                text += "\tvar " + g.Word() + " = document.forms[0]." + g.Word() + ".value + " + g.Number() + ";\r\n";
            text += "</SCRIPT>\r\n";
        }
        text += "</DIV>\r\n";
    }
    return text + "</BODY>\r\n</HTML>\r\n";
}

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
            WriteFileAtomically(name, Page(BaseSize * static_cast<size_t>(Scale)));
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
    for (auto _ : State) {
        auto edit = std::make_unique<TCodeEdit>(&host);
        edit->SetHighlighter(&highlighter);
        TStringList list;
        list.LoadFromFile(file);
        ProcessLoadedLines(list, file, options, [&](int) { ++progress; });
        edit->Lines().Assign(list);
        lines = edit->Lines().Count();
        benchmark::DoNotOptimize(edit->Lines().Ranges(lines - 1));
        State.PauseTiming();
        edit.reset();
        State.ResumeTiming();
    }
    State.SetLabel(std::string(mode == TagCaseLower ? "lower" : "upper") + " " + std::to_string(scale) + "x");
    State.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    State.counters["MB"] = bytes / 1e6;
    State.counters["lines"] = lines;
}

}  // namespace

BENCHMARK(BM_OpenPage)
    ->Args({TagCaseLower, 1})
    ->Args({TagCaseLower, 2})
    ->Args({TagCaseLower, 4})
    ->Args({TagCaseUpper, 1})
    ->Args({TagCaseUpper, 4})
    ->ArgNames({"case", "x"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

BENCHMARK_MAIN();
