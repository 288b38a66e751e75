// The folder views on a large folder: the list showing a folder of 20,000 files (read, details,
// sorted by name, the visible rows painted), and the tree expanding a node with 5,000 sub-folders.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/ShellFolder.h"
#include "platform/ShellNamespace.h"
#include "platform/qt/QtShellTypeInfo.h"
#include "shellviews/SystemListView.h"
#include "shellviews/SystemTreeView.h"

namespace {

constexpr int FileCount = 20000;
constexpr int FolderCount = 5000;
// Set by MakeFolders and read by both benchmarks, so the folders must be made before the
// benchmarks run.
std::string gRoot;

void MakeFolders()
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/orvane-bench-views-XXXXXX";
    if (!::mkdtemp(pattern))
        std::abort();
    gRoot = pattern;
    const char* const extensions[] = {".html", ".css", ".js", ".txt", ".png", ".bcn", ".HTM", ""};
    std::filesystem::create_directories(gRoot + "/files");
    // Each of the eight extensions falls to 2,500 files, from file0.html to file7 with none. The
    // unnamed stream closes its file before the next one opens.
    for (int i = 0; i < FileCount; ++i)
        std::ofstream(gRoot + "/files/file" + std::to_string(i) + extensions[i % 8]) << "x";
    for (int i = 0; i < FolderCount; ++i)
        std::filesystem::create_directories(gRoot + "/folders/sub" + std::to_string(i) + (i % 10 == 0 ? "/inner" : ""));
}

void ListShowsFolder(benchmark::State& State)
{
    TpyxSystemListView list;
    list.resize(800, 600);
    list.show();
    const auto ns = ShellNamespace();
    const TPidlPtr pidl = ns->ParsePath(gRoot + "/files");
    for (auto _ : State) {
        list.ShowFolder(ns->DesktopFolder(), pidl.get(), true);
        // repaint draws at once, inside the measured time; update would wait for an event loop,
        // which is not run here.
        list.viewport()->repaint();
        benchmark::DoNotOptimize(list.topLevelItemCount());
    }
    State.counters["items"] = list.topLevelItemCount();
}
BENCHMARK(ListShowsFolder)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void TreeExpandsNode(benchmark::State& State)
{
    TpyxSystemTreeView tree;
    tree.resize(400, 600);
    tree.SetReadDelay(0);
    tree.SetRootFolder(rfCustom);
    tree.SetCustomDir(gRoot);
    tree.show();
    int children = 0;
    for (auto _ : State) {
        // Rebuilding the tree and finding the node again stay out of the measured time, which
        // covers the expansion and the painting.
        State.PauseTiming();
        tree.Rebuild();
        QTreeWidgetItem* folders = nullptr;
        // The text must match the folder name that MakeFolders creates, since the expansion below
        // needs a node.
        for (int i = 0; i < tree.topLevelItem(0)->childCount(); ++i)
            if (tree.topLevelItem(0)->child(i)->text(0) == "folders")
                folders = tree.topLevelItem(0)->child(i);
        State.ResumeTiming();
        tree.ExpandNode(folders);
        tree.viewport()->repaint();
        children = folders->childCount();
    }
    State.counters["children"] = children;
}
BENCHMARK(TreeExpandsNode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the QApplication is made, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QtShellTypeInfo types;
    SetShellTypeInfoBackend(&types);
    MakeFolders();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The backend pointer refers to the local types object, so it is cleared before that object
    // goes out of scope.
    SetShellTypeInfoBackend(nullptr);
    std::filesystem::remove_all(gRoot);
    return 0;
}
