// What an idle window costs with the Inspector's Files page showing a folder: the processor time
// of the whole program (every thread) per 10 s, first with nothing changing, then while another
// process changes the folder 100 times a second. Targets: under 0.1% of a core at rest, under 5%
// with the changes. Also counts how often the file list read the folder meanwhile.
#include <signal.h>
#include <sys/prctl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTabWidget>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/qt/MainForm.h"
#include "editor/qt/QtFontBackend.h"
#include "platform/AppPaths.h"
#include "platform/Clipboard.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"
#include "platform/ScreenCursor.h"
#include "platform/ShellNamespace.h"
#include "platform/WindowThread.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtScreenCursor.h"
#include "platform/qt/QtShellTypeInfo.h"
#include "platform/qt/QtWindowThread.h"
#include "shellviews/SystemListView.h"
#include "shellviews/SystemTreeView.h"

namespace {

constexpr const char* Usage = "usage: orvane_bench_idle_views [--seconds N] [--files N] [--rate CHANGES_PER_SECOND]";
constexpr int FilesPage = 2;

double CpuSeconds()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Runs an event loop for a while, as an idle window does. (The application's own quit would close
// the window.)
void Idle(double Seconds)
{
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(Seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

// A process of its own that creates and deletes files in Folder at Rate changes a second once a
// byte comes through Go, so that its work is not counted with the window's. It is made before the
// program has threads: a child of a process with threads may only call what is safe after fork.
pid_t StartChanger(const std::string& Folder, int Rate, int& Go)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child != 0) {
        ::close(fds[0]);
        Go = fds[1];
        return child;
    }
    ::close(fds[1]);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // it goes with the benchmark, however that ends
    char byte;
    if (::read(fds[0], &byte, 1) != 1)
        ::_exit(0);
    const auto period = std::chrono::nanoseconds(1'000'000'000 / Rate);
    auto next = std::chrono::steady_clock::now();
    for (long i = 0;; ++i) {
        const std::string file = Folder + "/changing" + std::to_string(i % 8) + ".tmp";
        if ((i / 8) % 2 == 0)
            std::ofstream(file) << i;
        else
            ::unlink(file.c_str());
        next += period;
        std::this_thread::sleep_until(next);
    }
}

struct TFigures {
    double Cpu = 0;  // percent of one core
    int Reads = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    double seconds = 10;
    int files = 100;
    int rate = 100;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seconds")
            seconds = std::max(1.0, std::atof(argv[i + 1]));
        else if (a == "--files")
            files = std::max(0, std::atoi(argv[i + 1]));
        else if (a == "--rate")
            rate = std::max(1, std::atoi(argv[i + 1]));
        else {
            std::fprintf(stderr, "%s\n", Usage);
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Everything the program writes goes to a folder of the run's own.
    char pattern[] = "/tmp/orvane-bench-idle-XXXXXX";
    if (!::mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string root = pattern;
    for (const char* name : {"config", "data", "cache", "runtime", "home/site", "app"})
        std::filesystem::create_directories(root + "/" + name);
    ::chmod((root + "/runtime").c_str(), 0700);
    for (const auto& [variable, folder] : {std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_DATA_HOME", "data"},
                                           std::pair{"XDG_CACHE_HOME", "cache"}, std::pair{"XDG_RUNTIME_DIR", "runtime"},
                                           std::pair{"HOME", "home"}})
        ::setenv(variable, (root + "/" + folder).c_str(), 1);
    AppPaths::SetExeName(root + "/app/orvane");
    RegistryStore::UseMemoryStores(true);
    const std::string site = root + "/home/site";
    for (int i = 0; i < files; ++i)
        std::ofstream(site + "/page" + std::to_string(i) + ".html") << "<p>" << i << "</p>\n";

    int go = -1;
    const pid_t changer = StartChanger(site, rate, go);
    if (changer < 0) {
        std::perror("fork");
        return 1;
    }

    QApplication app(argc, argv);
    // The services the program's views use as they run in the program: the watchers report through
    // the event loop, the lists look up icons and type names.
    QtClipboard clipboard;
    QtScreenCursor cursor;
    QtWindowThread windowThread;
    QtShellTypeInfo shellTypes;
    SetClipboardBackend(&clipboard);
    SetScreenCursorBackend(&cursor);
    SetWindowThreadBackend(&windowThread);
    SetShellTypeInfoBackend(&shellTypes);
    QtFontBackend::Install();
    int reads = 0;
    TFigures rest;
    TFigures busy;
    long changes = 0;
    {
        // The file associations exist, so that the start asks nothing.
        Registry reg(RegistryRoot::ClassesRoot);
        reg.OpenKey("\\htmlfile\\shell\\Brisel", true);
        reg.WriteString("", "Edit with &Orvane");
        TfrmEditor window;
        window.show();
        QApplication::processEvents();
        window.findChild<QTabWidget*>(QStringLiteral("pgctlInspector"))->setCurrentIndex(FilesPage);
        QApplication::processEvents();
        if (!window.SystemTreeView() || !window.SystemListView()) {
            std::fprintf(stderr, "the Files page has no views\n");
            return 1;
        }
        window.SystemListView()->OnPopulated = [&] { ++reads; };
        window.SystemTreeView()->SetDirectory(site);
        Idle(3);  // past the read delay, the first reads and the update timer's quiet ticks

        double cpu = CpuSeconds();
        int before = reads;
        QElapsedTimer wall;
        wall.start();
        Idle(seconds);
        rest.Cpu = 100.0 * (CpuSeconds() - cpu) / (static_cast<double>(wall.nsecsElapsed()) / 1e9);
        rest.Reads = reads - before;

        [[maybe_unused]] const ssize_t started = ::write(go, "g", 1);
        cpu = CpuSeconds();
        before = reads;
        wall.start();
        Idle(seconds);
        const double elapsed = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        busy.Cpu = 100.0 * (CpuSeconds() - cpu) / elapsed;
        busy.Reads = reads - before;
        changes = static_cast<long>(elapsed * rate);
        window.SystemListView()->OnPopulated = nullptr;
    }
    SetShellTypeInfoBackend(nullptr);
    SetWindowThreadBackend(nullptr);
    SetScreenCursorBackend(nullptr);
    SetClipboardBackend(nullptr);
    ::kill(changer, SIGKILL);
    ::waitpid(changer, nullptr, 0);
    std::filesystem::remove_all(root);

    std::printf("idle window, Files page on a folder of %d files, %.0f s each\n", files, seconds);
    std::printf("%-28s %12s %12s\n", "", "CPU (core)", "list reads");
    std::printf("%-28s %10.3f %% %12d\n", "nothing changing", rest.Cpu, rest.Reads);
    std::printf("%-28s %10.3f %% %12d   (about %ld changes)\n",
                (std::to_string(rate) + " changes a second").c_str(), busy.Cpu, busy.Reads, changes);
    std::printf("targets: under 0.1 %% at rest, under 5 %% with 100 changes a second\n");
    return 0;
}
