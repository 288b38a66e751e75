// Opening a page in the program's main window (offscreen), from the file to the first paint of
// the coloured text: reading, the per-line pass (tabs, tag case, the META GENERATOR line),
// Pretty HTML, the editor taking the lines and its highlighter scanning them, and the paint. For
// each case the time and the memory the process took for it (the peak and what stays resident
// while the page is open), with Pretty HTML on (the default) and off.
//
// The pages: a generated one whose paragraphs, list items, options and table cells leave out
// their end tags, as most real pages do (tags in capitals, indented with tabs, so that every tag
// is converted and every line re-indented), and Debian's HTML manuals under /usr/share/doc put
// together into one page. Each at about 10 and 80 MB: the time per MB must not grow with the size.
//
// Every case runs in a process of its own, so that one case's memory does not count for another.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchSandbox.h"
#include "PageText.h"
#include "app/qt/MainForm.h"
#include "editor/qt/CodeEditWidget.h"
#include "editor/qt/QtFontBackend.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"

namespace {

constexpr const char* Usage =
    "usage: orvane_bench_open_page [--mb N,N...] [--pages generated,docs] [--pretty on,off]\n"
    "       orvane_bench_open_page --one FILE on|off   (one case, in this process)";

// A figure of /proc/self/status in kB.
long StatusKB(const char* Name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(Name) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + key.size());
    return 0;
}

// Debian's HTML manuals put together into one page of at least Size bytes: the content of each
// page's body, in the order of their paths, as often as it takes.
std::string DocsPage(size_t Size)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/doc", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".html")
            files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    std::vector<std::string> bodies;
    for (const std::string& name : files) {
        const std::string page = ReadFileBytes(name);
        const std::string upper = UpperCase(page);
        size_t from = upper.find("<BODY");
        from = from == std::string::npos ? 0 : upper.find('>', from);
        from = from == std::string::npos ? 0 : from + 1;
        const size_t to = std::min(upper.rfind("</BODY"), page.size());
        if (to > from)
            bodies.push_back(page.substr(from, to - from) + "\n");
    }
    if (bodies.empty())
        return {};
    std::string text = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Debian manuals</title>\n"
                       "</head>\n<body>\n";
    for (size_t k = 0; text.size() < Size; k = (k + 1) % bodies.size())
        text += bodies[k];
    return text + "</body>\n</html>\n";
}

// Counts the paints of the editors' text areas.
class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject* Object, QEvent* E) override
    {
        if (E->type() == QEvent::Paint && Object->parent() && qobject_cast<CodeEditWidget*>(Object->parent()))
            ++Paints;
        return false;
    }
};

// One case: the main window started with Pretty HTML on or off, then the file opened.
int RunOne(int argc, char** argv, const std::string& File, bool Pretty)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TSandbox sandbox;
    WriteFileAtomically(sandbox.Folder + "app/orvane.ini",
                        std::string("[Options]\r\nPrettyHTML=") + (Pretty ? "1" : "0") + "\r\n");
    QApplication app(argc, argv);
    QuietDialogs dialogs;
    IDialogs* previousDialogs = SetDialogsBackend(&dialogs);
    QtFontBackend::Install();
    {
        // The file associations exist, so that the start asks nothing.
        Registry reg(RegistryRoot::ClassesRoot);
        reg.OpenKey("\\htmlfile\\shell\\Brisel", true);
        reg.WriteString("", "Edit with &Orvane");
    }
    auto window = std::make_unique<TfrmEditor>();
    window->resize(1200, 800);
    window->show();
    QApplication::processEvents();
    TPaintCounter counter;
    app.installEventFilter(&counter);

    const long before = StatusKB("VmRSS");
    // The peak from here on (writing 5 resets it).
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
    const int paints = counter.Paints;
    QElapsedTimer timer;
    timer.start();
    window->OpenFileByName(File);
    while (counter.Paints == paints && timer.elapsed() < 600'000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    const long peak = StatusKB("VmHWM");
    const long resident = StatusKB("VmRSS");
    const TCustomCodeEdit* editor = window->CurrentEditor();
    std::printf("%.3f %.1f %.1f %d\n", seconds, static_cast<double>(peak - before) / 1024.0,
                static_cast<double>(resident - before) / 1024.0, editor ? editor->Lines().Count() : 0);
    app.removeEventFilter(&counter);
    window.reset();
    SetDialogsBackend(previousDialogs);
    return 0;
}

std::vector<std::string> SplitList(const std::string& S)
{
    std::vector<std::string> parts;
    size_t from = 0;
    while (from <= S.size()) {
        const size_t comma = std::min(S.find(',', from), S.size());
        if (comma > from)
            parts.push_back(S.substr(from, comma - from));
        from = comma + 1;
    }
    return parts;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> sizes = {"10", "80"};
    std::vector<std::string> pages = {"generated", "docs"};
    std::vector<std::string> prettyModes = {"on", "off"};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::printf("%s\n", Usage);
            return 0;
        }
        if (a == "--one" && i + 2 < argc)
            return RunOne(argc, argv, argv[i + 1], std::string(argv[i + 2]) == "on");
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s\n", Usage);
            return 2;
        }
        const std::string v = argv[++i];
        if (a == "--mb")
            sizes = SplitList(v);
        else if (a == "--pages")
            pages = SplitList(v);
        else if (a == "--pretty")
            prettyModes = SplitList(v);
        else {
            std::fprintf(stderr, "%s\n", Usage);
            return 2;
        }
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orvane-openpage-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::printf("%-10s %8s %7s %9s %8s %10s %12s %10s %9s\n", "page", "MB", "pretty", "open s", "ms/MB", "peak MB",
                "resident MB", "peak B/B", "lines");
    for (const std::string& page : pages)
        for (const std::string& mb : sizes) {
            const size_t size = static_cast<size_t>(std::atof(mb.c_str()) * 1e6);
            const std::string file = (folder / (page + "-" + mb + ".html")).string();
            const std::string text = page == "docs" ? DocsPage(size) : GeneratedPage(size, TEndTags::LeftOut);
            if (text.empty()) {
                std::printf("%-10s: no pages found\n", page.c_str());
                continue;
            }
            WriteFileAtomically(file, text);
            const double fileMB = static_cast<double>(text.size()) / 1e6;
            for (const std::string& pretty : prettyModes) {
                const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() +
                                            "' --one '" + file + "' " + pretty;
                double seconds = 0, peak = 0, resident = 0;
                int lines = 0;
                if (std::FILE* child = ::popen(command.c_str(), "r")) {
                    if (std::fscanf(child, "%lf %lf %lf %d", &seconds, &peak, &resident, &lines) != 4)
                        seconds = -1;
                    ::pclose(child);
                }
                std::printf("%-10s %8.1f %7s %9.3f %8.1f %10.1f %12.1f %10.2f %9d\n", page.c_str(), fileMB,
                            pretty.c_str(), seconds, seconds * 1000 / fileMB, peak, resident, peak / fileMB, lines);
                std::fflush(stdout);
            }
            std::filesystem::remove(file);
        }
    std::filesystem::remove_all(folder);
    return 0;
}
