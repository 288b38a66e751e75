// Find in project over a project of 2,000 generated pages of about 20 KB each (40 MB), written into
// a temporary folder first and read from the page cache: the whole search as the dialog runs it,
// from reading the project file to the last page's count. Target: 100 MB/s or more.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PageText.h"
#include "app/FindInProject.h"
#include "app/Project.h"
#include "platform/FileSystem.h"

namespace {

constexpr int PageCount = 2000;
constexpr size_t PageSize = 20'000;
// What one step of the dialog's timer reads.
constexpr size_t StepBytes = 256 * 1024;

struct TProjectOnDisk {
    std::string Folder;
    std::string ProjectFile;
    int64_t Bytes = 0;

    TProjectOnDisk()
    {
        char name[] = "/tmp/orvane-find-bench-XXXXXX";
        if (!::mkdtemp(name))
            std::abort();
        Folder = std::string(name) + "/";
        const std::string page = GeneratedPage(PageSize);
        TProjectFileData data;
        for (int i = 0; i < PageCount; ++i) {
            const std::string file = Folder + "page" + std::to_string(i) + ".html";
            // Each page differs, so that no two files are one.
            const std::string text = page + "<!-- page " + std::to_string(i) + " -->\r\n";
            WriteFileAtomically(file, text);
            Bytes += static_cast<int64_t>(text.size());
            data.Pages.push_back(file);
        }
        ProjectFile = Folder + "site.bsj";
        WriteProjectFile(ProjectFile, data);
    }
    ~TProjectOnDisk() { std::filesystem::remove_all(Folder); }
};

const TProjectOnDisk& Project()
{
    static const TProjectOnDisk project;
    return project;
}

void Search(benchmark::State& State, const char* What, bool CaseSensitive)
{
    const TProjectOnDisk& project = Project();
    size_t found = 0;
    for (auto _ : State) {
        TProjectSearch search(ReadProjectPages(project.ProjectFile), What, CaseSensitive);
        while (search.Step(StepBytes)) {
        }
        found = search.Results().size();
        benchmark::DoNotOptimize(found);
    }
    State.counters["pages found"] = static_cast<double>(found);
    State.SetBytesProcessed(State.iterations() * project.Bytes);
}

// A word in every few lines, case ignored: every page folded to upper case first.
void BM_FindInProjectCommonWordIgnoringCase(benchmark::State& State) { Search(State, "width", false); }
// A text in no page, case-sensitive: the pages as they are.
void BM_FindInProjectAbsentTextCaseSensitive(benchmark::State& State) { Search(State, "zebra crossing", true); }

}  // namespace

BENCHMARK(BM_FindInProjectCommonWordIgnoringCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindInProjectAbsentTextCaseSensitive)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
