// The main of the benchmarks that run editor widgets: an application on the offscreen platform
// with the desktop's fonts, as the program installs them at its start.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "editor/qt/QtFontBackend.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QtFontBackend::Install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
