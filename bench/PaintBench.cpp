// Painting one full editor window (60 lines of 120 columns of a highlighted page) through the real
// widget onto an offscreen image: the cost of every full repaint the user waits for.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>
#include <string>

#include "TokDump.h"
#include "editor/qt/CodeEditWidget.h"
#include "platform/StringList.h"

namespace {

// Lines of a page as people write them: nested tags with attributes, text and entities, each
// filled to Columns characters.
std::string Page(int Lines, int Columns)
{
    const char* pieces[] = {
        "<td class=\"cell\" align=\"right\">",
        "Some text &amp; more words ",
        "<a href=\"http://example.org/path?x=1&y=2\">link</a> ",
        "<!-- a comment --> ",
        "<img src=\"pic.gif\" width=\"10\" height=\"20\" alt=\"x\">",
        "</td>",
    };
    std::string text;
    for (int i = 0; i < Lines; ++i) {
        std::string line(static_cast<size_t>(i % 4) * 2, ' ');
        for (int p = i; static_cast<int>(line.size()) < Columns; ++p)
            line += pieces[p % 6];
        line.resize(static_cast<size_t>(Columns));
        text += line + "\r\n";
    }
    return text;
}

void BM_PaintFullWindow(benchmark::State& State)
{
    constexpr int Rows = 60, Columns = 120;
    auto highlighter = CreateTokDumpHighlighter(TTokDumpLang::Html);
    CodeEditWidget widget;
    TCustomCodeEdit& edit = widget.Editor();
    edit.Gutter().SetShowLineNumbers(true);
    edit.SetHighlighter(highlighter.get());
    TStringList lines;
    lines.SetText(Page(Rows + 20, Columns + 20));
    edit.SetLines(lines);
    // Larger than the offscreen platform's screen: the window is never put on it.
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    QApplication::processEvents();
    // The client area holds exactly the rows and columns, beside the gutter.
    const QSize chrome = widget.size() - widget.viewport()->size();
    widget.resize(QSize(edit.PaintedGutterWidth() + 2 + Columns * edit.CellWidth(), Rows * edit.LineHeight()) + chrome);
    QApplication::processEvents();
    if (edit.VisibleLines() != Rows || edit.VisibleColumns() != Columns) {
        State.SkipWithError("the window does not hold 60 x 120 cells");
        return;
    }
    edit.SetBlockBegin({10, 20});
    edit.SetBlockEnd({40, 24});
    QImage image(widget.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : State) {
        widget.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    edit.SetHighlighter(nullptr);
}
// The time per iteration is the time of one paint.
BENCHMARK(BM_PaintFullWindow)->Unit(benchmark::kMillisecond);

}  // namespace
