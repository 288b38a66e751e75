// The main window with a page of some megabytes, all of it selected: what the 250 ms update timer
// costs (microseconds, whatever the size of the selection), what building the selected text and
// copying it with Ctrl+C cost (proportional to the text), and Pretty HTML from the Tools menu as
// one undoable step with its undo and redo on 10 MB.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowRun.h"
#include "TextGen.h"
#include "app/qt/MainForm.h"
#include "editor/qt/CodeEditWidget.h"
#include "editor/qt/QtFontBackend.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "platform/qt/QtClipboard.h"

namespace {

constexpr size_t PageSize = 10'000'000;

using Gen = TWordGen;

// A page of about Size bytes in lower-case tags without indentation, which Pretty HTML indents.
TStringList PageLines(size_t Size)
{
    Gen g(11);
    TStringList lines;
    size_t bytes = 0;
    auto add = [&](const std::string& Line) {
        lines.Add(Line);
        bytes += Line.size() + 2;
    };
    add("<html>");
    add("<body>");
    while (bytes < Size) {
        add("<div class=\"" + g.Word() + "\">");
        add("<table width=\"100%\">");
        for (size_t n = 2 + g.Pick(6); n > 0; --n) {
            add("<tr>");
            add("<td>" + g.Word() + " " + g.Number() + "</td><td>" + g.Word() + "</td>");
            add("</tr>");
        }
        add("</table>");
        add("<p>The " + g.Word() + " of <a href=\"" + g.Word() + ".html\">" + g.Word() + "</a> is " + g.Number());
        add("</p>");
        add("<ul>");
        for (size_t n = 1 + g.Pick(4); n > 0; --n)
            add("<li>" + g.Word() + " " + g.Number() + "</li>");
        add("</ul>");
        add("</div>");
    }
    add("</body>");
    add("</html>");
    return lines;
}

double PageBytes(const TCustomCodeEdit& Editor)
{
    double bytes = 0;
    for (int i = 0; i < Editor.Lines().Count(); ++i)
        bytes += static_cast<double>(Editor.Lines()[i].size()) + 2;
    return bytes;
}

// The program's window on the system clipboard and fonts as the program has them, with one
// untitled document holding the page.
struct TWindow {
    QuietDialogs Dialogs;
    QtClipboard Clipboard;
    IDialogs* PreviousDialogs = nullptr;
    IClipboard* PreviousClipboard = nullptr;
    std::unique_ptr<TfrmEditor> Window;

    TWindow()
    {
        PreviousDialogs = SetDialogsBackend(&Dialogs);
        PreviousClipboard = SetClipboardBackend(&Clipboard);
        QtFontBackend::Install();
        PretendAssociations();

        Window = std::make_unique<TfrmEditor>();
        Window->show();
        QApplication::processEvents();
        Window->New1Click();
        Editor().SetLines(PageLines(PageSize));
    }
    ~TWindow()
    {
        Window.reset();
        SetClipboardBackend(PreviousClipboard);
        SetDialogsBackend(PreviousDialogs);
    }
    TCustomCodeEdit& Editor() { return *Window->CurrentEditor(); }
};

TWindow* gWindow = nullptr;

// The document holding a page of about MB megabytes, all of it selected.
TCustomCodeEdit& SelectedPage(int64_t MB)
{
    static int64_t loaded = 10;
    TCustomCodeEdit& editor = gWindow->Editor();
    if (MB != loaded) {
        editor.SetLines(PageLines(static_cast<size_t>(MB) * 1'000'000));
        loaded = MB;
    }
    editor.SelectAll();
    return editor;
}

// One tick of the update timer with the whole page selected: the same at every size.
void BM_UpdateTimerWholePageSelected(benchmark::State& State)
{
    TCustomCodeEdit& editor = SelectedPage(State.range(0));
    for (auto _ : State)
        gWindow->Window->tmrUpdateTimer();
    State.counters["MB"] = PageBytes(editor) / 1e6;
}

// Building the text of the whole page: what a tick cost when it asked for the selected text.
void BM_SelectedTextWholePage(benchmark::State& State)
{
    TCustomCodeEdit& editor = SelectedPage(State.range(0));
    for (auto _ : State)
        benchmark::DoNotOptimize(editor.SelText());
    State.counters["MB/s"] = benchmark::Counter(PageBytes(editor) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// Ctrl+C pressed in the editor with the whole page selected: proportional to the text.
void BM_CtrlCWholePage(benchmark::State& State)
{
    TCustomCodeEdit& editor = SelectedPage(State.range(0));
    CodeEditWidget* widget = gWindow->Window->CurrentEditorWidget();
    widget->setFocus();
    for (auto _ : State) {
        QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
        QApplication::processEvents();
    }
    State.counters["MB/s"] = benchmark::Counter(PageBytes(editor) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// Pretty HTML from the Tools menu on the page, then Undo and Redo, each one step; the time of each
// in its own counter.
void BM_PrettyHTMLUndoRedo(benchmark::State& State)
{
    using Clock = std::chrono::steady_clock;
    TCustomCodeEdit& editor = gWindow->Editor();
    const size_t size = static_cast<size_t>(State.range(0)) * 1'000'000;
    double pretty = 0, undo = 0, redo = 0;
    for (auto _ : State) {
        State.PauseTiming();
        editor.SetLines(PageLines(size));
        State.ResumeTiming();
        const auto t0 = Clock::now();
        gWindow->Window->mnuPrettyHTMLClick();
        const auto t1 = Clock::now();
        editor.Undo();
        const auto t2 = Clock::now();
        editor.Redo();
        const auto t3 = Clock::now();
        pretty += std::chrono::duration<double, std::milli>(t1 - t0).count();
        undo += std::chrono::duration<double, std::milli>(t2 - t1).count();
        redo += std::chrono::duration<double, std::milli>(t3 - t2).count();
    }
    const double n = static_cast<double>(State.iterations());
    State.counters["pretty_ms"] = pretty / n;
    State.counters["undo_ms"] = undo / n;
    State.counters["redo_ms"] = redo / n;
    State.counters["MB"] = PageBytes(editor) / 1e6;
}

}  // namespace

BENCHMARK(BM_UpdateTimerWholePageSelected)->Arg(1)->Arg(10)->ArgName("MB")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectedTextWholePage)->Arg(10)->ArgName("MB")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CtrlCWholePage)->Arg(5)->Arg(10)->Arg(20)->ArgName("MB")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrettyHTMLUndoRedo)->Arg(10)->ArgName("MB")->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Offscreen unless a platform is asked for (xcb under Xvfb measures the X11 clipboard).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TBenchSandbox sandbox;
    QApplication app(argc, argv);
    TWindow window;
    gWindow = &window;
    benchmark::RunSpecifiedBenchmarks();
    gWindow = nullptr;
    benchmark::Shutdown();
    return 0;
}
