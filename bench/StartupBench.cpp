// The start of the main window (its creation, showing it and the first events) with a large user
// palette or a large last project to reload. Both grow the start in proportion to their size
// (targets: 4,000 palette pages, and 100,000 project pages that exist, each start under 2 s).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchSandbox.h"
#include "app/qt/MainForm.h"
#include "editor/qt/QtFontBackend.h"
#include "platform/FileSystem.h"

namespace {

TSandbox* gSandbox = nullptr;

std::string AppFile(const char* Name) { return gSandbox->Folder + "app/" + Name; }

// Pages Pages of three buttons each, whose icon files do not exist (each button is looked for).
void WritePalette(int Pages)
{
    std::string text;
    for (int p = 1; p <= Pages; ++p) {
        text += "[Page " + std::to_string(p) + "]\r\n";
        for (int b = 1; b <= 3; ++b) {
            const std::string n = std::to_string(b);
            text += "Button" + n + "=Button " + n + " of page " + std::to_string(p) + "\r\n";
            text += "Code" + n + "=<span class=\"b" + n + "\">|</span>#13#10\r\n";
            text += "Icon" + n + "=" + gSandbox->Folder + "icons/b" + n + ".ico,0\r\n";
        }
    }
    WriteFileAtomically(AppFile("orvane.vcl"), text);
}

// The folder of the project's pages, holding at least Pages small pages with a title each.
std::string PageFolder(int Pages)
{
    static int made = 0;
    const std::string folder = gSandbox->Folder + "pages/";
    std::filesystem::create_directories(folder);
    for (; made < Pages; ++made) {
        const std::string n = std::to_string(made + 1);
        // Plain writes: a save's flushes would make the setting up take minutes.
        std::ofstream(folder + "page" + n + ".html", std::ios::binary)
            << "<html>\r\n<head>\r\n<title>Page " << n
            << "</title>\r\n</head>\r\n<body>\r\n<p>Text</p>\r\n</body>\r\n</html>\r\n";
    }
    return folder;
}

// A project of Pages existing pages, and settings that reload it at start.
void WriteProject(int Pages)
{
    const std::string folder = PageFolder(Pages);
    std::string text = "[ProjectFiles]\r\n";
    for (int p = 1; p <= Pages; ++p)
        text += "File" + std::to_string(p) + "=" + folder + "page" + std::to_string(p) + ".html\r\n";
    text += "[BaggageFiles]\r\n[Project]\r\nSorted=1\r\n";
    const std::string project = gSandbox->Folder + "big.bsj";
    WriteFileAtomically(project, text);
    WriteFileAtomically(AppFile("orvane.ini"),
                        "[Options]\r\nReloadProject=1\r\n[LastUsedProject]\r\nFileName=" + project + "\r\n");
}

void Clear()
{
    std::filesystem::remove(AppFile("orvane.vcl"));
    std::filesystem::remove(AppFile("orvane.ini"));
}

// One start per iteration; the window is destroyed outside the timing.
void TimeStarts(benchmark::State& State)
{
    QuietDialogs dialogs;
    IDialogs* previous = SetDialogsBackend(&dialogs);
    for (auto _ : State) {
        auto window = std::make_unique<TfrmEditor>();
        window->show();
        QApplication::processEvents();
        State.PauseTiming();
        window.reset();
        QApplication::processEvents();
        State.ResumeTiming();
    }
    SetDialogsBackend(previous);
}

void BM_StartWithPalette(benchmark::State& State)
{
    Clear();
    WritePalette(static_cast<int>(State.range(0)));
    TimeStarts(State);
    State.counters["pages"] = static_cast<double>(State.range(0));
    Clear();
}

void BM_StartWithProject(benchmark::State& State)
{
    Clear();
    WriteProject(static_cast<int>(State.range(0)));
    TimeStarts(State);
    State.counters["pages"] = static_cast<double>(State.range(0));
    Clear();
}

}  // namespace

BENCHMARK(BM_StartWithPalette)->Arg(0)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StartWithProject)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TSandbox sandbox;
    gSandbox = &sandbox;
    QApplication app(argc, argv);
    QtFontBackend::Install();
    PretendAssociations();
    benchmark::RunSpecifiedBenchmarks();
    gSandbox = nullptr;
    benchmark::Shutdown();
    return 0;
}
