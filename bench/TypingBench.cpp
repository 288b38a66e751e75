// Typing one character at the end of a 10 MB page in the real editor widget, from the key event to
// the end of the repaint it causes, on Qt's offscreen platform: what a user waits for after every
// keystroke in a large document. The page is highlighted by the page highlighter, as a document is.
// Each typed character is taken back with Backspace outside the measured time, so that every
// iteration types into the same line.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <string>

#include "PageText.h"
#include "editor/EditorCommands.h"
#include "editor/qt/CodeEditWidget.h"
#include "highlighters/PageHighlighter.h"
#include "platform/StringList.h"

namespace {

// Counts the paints of a widget, so that the benchmark knows each keystroke was painted.
class PaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint)
            ++Paints;
        return QObject::eventFilter(Watched, Event);
    }
};

void BM_TypeAtEndOfPage(benchmark::State& State)
{
    TPageHighlighter highlighter;
    CodeEditWidget widget;
    TCustomCodeEdit& edit = widget.Editor();
    edit.Gutter().SetShowLineNumbers(true);
    edit.SetHighlighter(&highlighter);
    TStringList lines;
    lines.SetText(GeneratedPage(10'000'000));
    const double bytes = static_cast<double>(lines.Text().size());
    edit.SetLines(lines);
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.resize(1000, 800);
    widget.show();
    widget.setFocus();
    QApplication::processEvents();
    edit.CommandProcessor(ecEditorBottom, '\0', nullptr);
    edit.CommandProcessor(ecLineEnd, '\0', nullptr);
    QApplication::processEvents();

    PaintCounter counter;
    widget.viewport()->installEventFilter(&counter);
    const std::string last(edit.Lines()[edit.Lines().Count() - 1]);
    for (auto _ : State) {
        QTest::keyClick(&widget, Qt::Key_X);
        QApplication::processEvents();
        State.PauseTiming();
        QTest::keyClick(&widget, Qt::Key_Backspace);
        QApplication::processEvents();
        State.ResumeTiming();
    }
    if (edit.Lines()[edit.Lines().Count() - 1] != last)
        State.SkipWithError("the keys did not type into the last line");
    // Two paints per iteration: the typed character and the backspace.
    State.counters["paints_per_key"] = static_cast<double>(counter.Paints) / (2.0 * static_cast<double>(State.iterations()));
    State.counters["MB"] = bytes / 1e6;
    State.counters["lines"] = edit.Lines().Count();
    edit.SetHighlighter(nullptr);
}
BENCHMARK(BM_TypeAtEndOfPage)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
