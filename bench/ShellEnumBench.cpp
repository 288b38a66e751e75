// Listing a folder of 20,000 files the way the folder views read it: every entry with its
// attributes, display name, type name and find data (size, date).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/ShellFolder.h"
#include "platform/ShellNamespace.h"
#include "platform/qt/QtShellTypeInfo.h"

namespace {

constexpr int FileCount = 20000;
std::string gFolder;

void MakeFolder()
{
    char pattern[] = "/tmp/orvane-bench-shell-XXXXXX";
    if (!::mkdtemp(pattern))
        std::abort();
    gFolder = pattern;
    const char* const extensions[] = {".html", ".css", ".js", ".txt", ".png", ".bcn", ".HTM", ""};
    for (int i = 0; i < FileCount; ++i) {
        const std::string name = gFolder + "/file" + std::to_string(i) + extensions[i % 8];
        std::ofstream(name) << "x";
    }
    for (int i = 0; i < 20; ++i)
        std::filesystem::create_directories(gFolder + "/folder" + std::to_string(i) + "/inner");
}

// One full read of the folder; the number of entries read.
std::size_t ReadFolder(const TShellNamespace& Ns, const TShellFolder& Folder)
{
    const auto items = Folder.EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);
    std::size_t count = 0;
    for (const TPidlPtr& item : *items) {
        const std::uint32_t attributes = Folder.GetAttributesOf(item.get(), SFGAO_VIEWMASK);
        const std::string name = GetPidlDisplayName(Folder, item.get(), TPidlNameKind::Normal);
        const TPidlPtr absolute = Folder.Absolute(item.get());
        const std::string type = Ns.TypeName(absolute.get());
        const auto data = Ns.FindData(absolute.get());
        benchmark::DoNotOptimize(attributes);
        benchmark::DoNotOptimize(name.size() + type.size() + (data ? data->Size : 0));
        ++count;
    }
    return count;
}

// The program's case: one type database for its whole life, so the types are known after the
// first folder.
void BM_ReadFolder20000(benchmark::State& state)
{
    QtShellTypeInfo types;
    SetShellTypeInfoBackend(&types);
    const auto ns = std::make_shared<TShellNamespace>(TShellEnvironment{ReadMountTable(), ReadUserFolders()});
    const auto folder = ns->BindToFolder(ns->ParsePath(gFolder).get());
    ReadFolder(*ns, *folder);
    for (auto _ : state)
        state.counters["entries"] = static_cast<double>(ReadFolder(*ns, *folder));
    SetShellTypeInfoBackend(nullptr);
}
BENCHMARK(BM_ReadFolder20000)->Unit(benchmark::kMillisecond);

// The first folder the program shows: the type database is asked for each extension once.
void BM_ReadFolder20000FirstTime(benchmark::State& state)
{
    const auto ns = std::make_shared<TShellNamespace>(TShellEnvironment{ReadMountTable(), ReadUserFolders()});
    const auto folder = ns->BindToFolder(ns->ParsePath(gFolder).get());
    for (auto _ : state) {
        QtShellTypeInfo types;
        SetShellTypeInfoBackend(&types);
        state.counters["entries"] = static_cast<double>(ReadFolder(*ns, *folder));
        SetShellTypeInfoBackend(nullptr);
    }
}
BENCHMARK(BM_ReadFolder20000FirstTime)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);  // the icon provider needs one
    benchmark::Initialize(&argc, argv);
    MakeFolder();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(gFolder, ec);
    return 0;
}
