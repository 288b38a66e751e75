// A file of one long line in the real editor widget on the offscreen platform: typing at its end
// (from the key event to the end of the repaint it causes) and the processor time the editor
// takes while it sits idle with the caret blinking at the end of the line.
//
// The line is a generated page with its script and style blocks (the page scan benchmark's
// text) with every line end made a blank, as a page squeezed onto one line comes; it is shown
// with the page highlighter, the HTML highlighter and none. With --below N, N short lines follow
// it, whose start state each key at the end of the long line must bring up to date. With --text nul
// the line is NUL characters only, as a binary file opened by mistake shows. Last, End is pressed
// with the caret at the line's start: the time to the repaint at the line's end.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ScanTexts.h"
#include "TokDump.h"
#include "editor/qt/CodeEditWidget.h"
#include "editor/qt/QtFontBackend.h"
#include "platform/StringList.h"

namespace {

constexpr const char* Usage =
    "usage: orvane_bench_long_line [--mb N] [--keys N] [--idle SECONDS] [--lang LANG] [--below N] [--text page|nul]";

double CpuSeconds()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Counts the paints of the text area, so that a key is known to have been painted.
class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* E) override
    {
        if (E->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

struct TFigures {
    double KeyMedian = 0;
    double KeyMax = 0;
    double FirstKey = 0;
    double WorkMedian = 0;  // the key's own work, without the repaint it causes
    double IdleCpu = 0;  // percent of one core
    int IdlePaints = 0;
    double End = 0;  // End pressed at the line's start, to the repaint
};

TFigures Measure(const std::string& Line, const char* Lang, int Keys, double IdleSeconds, int Below)
{
    std::unique_ptr<TCustomHighlighter> highlighter;
    if (std::string(Lang) != "none")
        highlighter = CreateTokDumpHighlighter(TokDumpLangFromName(Lang));
    auto widget = std::make_unique<CodeEditWidget>();
    TCustomCodeEdit& edit = widget->Editor();
    edit.SetHighlighter(highlighter.get());
    TStringList lines;
    lines.Add(Line);
    for (int i = 0; i < Below; ++i)
        lines.Add("<p>a line below</p>");
    edit.SetLines(lines);
    widget->resize(800, 600);
    widget->show();
    widget->activateWindow();
    widget->setFocus();
    QApplication::processEvents();
    TPaintCounter counter;
    widget->viewport()->installEventFilter(&counter);

    // The caret at the end of the line, the view scrolled there.
    edit.SetCaretXY({static_cast<int>(Line.size()) + 1, 1});
    QApplication::processEvents();

    TFigures f;
    std::vector<double> times;
    std::vector<double> work;
    for (int i = 0; i < Keys; ++i) {
        const int paints = counter.Paints;
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(widget.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(widget.get(), &release);
        work.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (counter.Paints == paints)
            std::fprintf(stderr, "orvane_bench_long_line: key %d was not painted\n", i + 1);
    }
    f.FirstKey = times.front();
    std::sort(times.begin(), times.end());
    std::sort(work.begin(), work.end());
    f.WorkMedian = work[work.size() / 2];
    f.KeyMedian = times[times.size() / 2];
    f.KeyMax = times.back();

    // Home, then End timed.
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_End}) {
        const int paints = counter.Paints;
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(widget.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(widget.get(), &release);
        QApplication::processEvents();
        f.End = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (counter.Paints == paints)
            std::fprintf(stderr, "orvane_bench_long_line: the caret's move was not painted\n");
    }

    // Idle: the window shown, focused, the caret blinking at the end of the line.
    QApplication::processEvents();
    const int paints = counter.Paints;
    const double cpu = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(static_cast<int>(IdleSeconds * 1000), [] { QApplication::quit(); });
    QApplication::exec();
    f.IdleCpu = 100.0 * (CpuSeconds() - cpu) / (static_cast<double>(wall.nsecsElapsed()) / 1e9);
    f.IdlePaints = counter.Paints - paints;
    widget->viewport()->removeEventFilter(&counter);
    edit.SetHighlighter(nullptr);
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    double mb = 10;
    int keys = 20;
    double idle = 5;
    int below = 0;
    std::string fill = "page";
    std::vector<std::string> langs = {"page", "html", "none"};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::printf("%s\n", Usage);
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s\n", Usage);
            return 2;
        }
        const std::string v = argv[++i];
        if (a == "--mb")
            mb = std::max(0.01, std::atof(v.c_str()));
        else if (a == "--keys")
            keys = std::max(1, std::atoi(v.c_str()));
        else if (a == "--idle")
            idle = std::max(0.5, std::atof(v.c_str()));
        else if (a == "--lang")
            langs = {v};
        else if (a == "--below")
            below = std::max(0, std::atoi(v.c_str()));
        else if (a == "--text" && (v == "page" || v == "nul"))
            fill = v;
        else {
            std::fprintf(stderr, "%s\n", Usage);
            return 2;
        }
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QtFontBackend::Install();

    std::string line;
    if (fill == "nul") {
        line.assign(static_cast<size_t>(mb * 1e6), '\0');
    } else {
        line = ScanTexts::PageText(static_cast<size_t>(mb * 1e6));
        std::replace(line.begin(), line.end(), '\r', ' ');
        std::replace(line.begin(), line.end(), '\n', ' ');
    }
    std::printf("one line of %.2f MB and %d short lines below; %d keys typed at its end; idle for %.1f s with the "
                "caret blinking there\n",
                static_cast<double>(line.size()) / 1e6, below, keys, idle);
    std::printf("%-5s %12s %12s %12s %12s %12s %12s %12s\n", "lang", "key median", "key max", "first key",
                "key work", "idle CPU", "idle paints", "End");
    for (const std::string& lang : langs) {
        const TFigures f = Measure(line, lang.c_str(), keys, idle, below);
        std::printf("%-5s %9.2f ms %9.2f ms %9.2f ms %9.2f ms %10.2f %% %12d %9.1f ms\n", lang.c_str(), f.KeyMedian,
                    f.KeyMax, f.FirstKey, f.WorkMedian, f.IdleCpu, f.IdlePaints, f.End);
        std::fflush(stdout);
    }
    return 0;
}
