// Update code snippets over a project of 2,000 generated pages of about 20 KB each (40 MB), written
// into a temporary folder first. Every page holds three marker blocks: the site's navigation (in
// every page), its footer (in every page) and one of eight boxes (each in 250 pages). One snippet
// is changed before each run: the navigation (argument 0), so that every page is rewritten, or one
// box (argument 1), so that one page in eight is; the second argument 1 spreads the pages over 40
// folders of 50 instead of one folder of 2,000. Measured is the whole run as the window runs it,
// from reading the project file to the last page written through the atomic save (each page
// flushed to disk before the next). Target: 50 MB/s or more.
//
// BM_SnippetUpdateNothingChanged runs the same update once the pages are up to date (every page
// read and rewritten in memory, none written); BM_SnippetUpdateInMemory is the transform alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PageText.h"
#include "app/Project.h"
#include "app/SnippetUpdate.h"
#include "platform/FileSystem.h"

namespace {

constexpr int PageCount = 2000;
constexpr size_t PageSize = 20'000;
constexpr int OtherSnippets = 8;

std::string Block(const std::string& Name, const std::string& Body)
{
    return "<!--CS:START:" + Name + "-->\r\n" + Body + "<!--CS:END:" + Name + "-->\r\n";
}

std::string SnippetText(const std::string& Title, int Links)
{
    std::string text = "<!--Snippet:" + Title + "-->\r\n<DIV CLASS=\"" + Title + "\">\r\n";
    for (int i = 0; i < Links; ++i)
        text += "\t<A HREF=\"" + Title + std::to_string(i) + ".html\">" + Title + " " + std::to_string(i) + "</A>\r\n";
    return text + "</DIV>\r\n";
}

struct TSiteOnDisk {
    std::string Folder;
    std::string Snippets;
    std::string ProjectFile;
    std::vector<std::string> Pages;
    int64_t Bytes = 0;
    bool Changed[2] = {false, false};

    // The pages in one folder, or spread over Folders folders.
    explicit TSiteOnDisk(int Folders)
    {
        char name[] = "/tmp/orvane-snip-bench-XXXXXX";
        if (!::mkdtemp(name))
            std::abort();
        Folder = std::string(name) + "/";
        Snippets = Folder + "app/snippets/";
        ForceDirectories(Snippets + "parts");
        WriteFileAtomically(Snippets + "nav.bcn", SnippetText("nav", 12));
        WriteFileAtomically(Snippets + "parts/footer.bcn", SnippetText("footer", 4));
        for (int k = 0; k < OtherSnippets; ++k)
            WriteFileAtomically(Snippets + "parts/box" + std::to_string(k) + ".bcn",
                                SnippetText("box" + std::to_string(k), 6));
        const std::string body = GeneratedPage(PageSize);
        const size_t half = body.size() / 2;
        TProjectFileData data;
        for (int f = 0; f < Folders; ++f)
            ForceDirectories(Folder + "site/" + std::to_string(f));
        for (int i = 0; i < PageCount; ++i) {
            const std::string box = "parts/box" + std::to_string(i % OtherSnippets) + ".bcn";
            const std::string text = body.substr(0, half) + Block("nav.bcn", SnippetText("nav", 12)) +
                                     body.substr(half) + Block(box, SnippetText("old", 3)) +
                                     Block("parts/footer.bcn", SnippetText("footer", 4)) + "<!-- page " +
                                     std::to_string(i) + " -->\r\n";
            const std::string file =
                Folder + "site/" + std::to_string(i % Folders) + "/page" + std::to_string(i) + ".html";
            WriteFileAtomically(file, text);
            Bytes += static_cast<int64_t>(text.size());
            data.Pages.push_back(file);
            Pages.push_back(file);
        }
        ProjectFile = Folder + "site.bsj";
        WriteProjectFile(ProjectFile, data);
        // Bring every page up to date once, so that a run changes the navigation alone.
        Run();
    }
    ~TSiteOnDisk() { std::filesystem::remove_all(Folder); }

    // Changes the navigation (Which 0) or the first box (Which 1), back and forth.
    void ChangeSnippet(int Which)
    {
        Changed[Which] = !Changed[Which];
        if (Which == 0)
            WriteFileAtomically(Snippets + "nav.bcn", SnippetText(Changed[0] ? "menu" : "nav", 12));
        else
            WriteFileAtomically(Snippets + "parts/box0.bcn", SnippetText(Changed[1] ? "panel" : "box0", 6));
    }
    // The update as the window runs it; the number of blocks rewritten and pages written.
    std::pair<int, int> Run() const
    {
        TSnippetSource snippets(Snippets);
        int blocks = 0;
        int written = 0;
        for (const std::string& page : SnippetUpdateProjectPages(ProjectFile)) {
            if (!FileExists(page))
                continue;
            bool rewritten = false;
            blocks += UpdateSnippetsInFile(page, snippets, &rewritten);
            written += rewritten ? 1 : 0;
        }
        return {blocks, written};
    }
};

TSiteOnDisk& Site()
{
    static TSiteOnDisk site(1);
    return site;
}

// The same pages in 40 folders of 50.
TSiteOnDisk& SpreadSite()
{
    static TSiteOnDisk site(40);
    return site;
}

void BM_SnippetUpdateOneSnippetChanged(benchmark::State& State)
{
    TSiteOnDisk& site = State.range(1) ? SpreadSite() : Site();
    std::pair<int, int> counts;
    for (auto _ : State) {
        State.PauseTiming();
        site.ChangeSnippet(static_cast<int>(State.range(0)));
        State.ResumeTiming();
        counts = site.Run();
        benchmark::DoNotOptimize(counts);
    }
    State.counters["blocks"] = counts.first;
    State.counters["pages written"] = counts.second;
    State.SetBytesProcessed(State.iterations() * site.Bytes);
}

void BM_SnippetUpdateNothingChanged(benchmark::State& State)
{
    TSiteOnDisk& site = Site();
    std::pair<int, int> counts;
    for (auto _ : State) {
        counts = site.Run();
        benchmark::DoNotOptimize(counts);
    }
    State.counters["blocks"] = counts.first;
    State.counters["pages written"] = counts.second;
    State.SetBytesProcessed(State.iterations() * site.Bytes);
}

void BM_SnippetUpdateInMemory(benchmark::State& State)
{
    TSiteOnDisk& site = Site();
    std::vector<std::string> pages;
    for (const std::string& page : site.Pages)
        pages.push_back(ReadFileBytes(page));
    site.ChangeSnippet(0);
    TSnippetSource changed(site.Snippets);
    site.ChangeSnippet(0);
    int blocks = 0;
    for (auto _ : State) {
        blocks = 0;
        for (const std::string& page : pages)
            blocks += UpdateSnippetsInText(page, changed.Lookup()).Replaced;
        benchmark::DoNotOptimize(blocks);
    }
    State.counters["blocks"] = blocks;
    State.SetBytesProcessed(State.iterations() * site.Bytes);
}

}  // namespace

BENCHMARK(BM_SnippetUpdateOneSnippetChanged)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SnippetUpdateNothingChanged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SnippetUpdateInMemory)->Unit(benchmark::kMillisecond);
