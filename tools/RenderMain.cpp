// orvane-render [--size WxH] [--lang LANG|--ext] [--caret X,Y] [--select X1,Y1,X2,Y2] [--top N]
// [--line-numbers] [--mark LINE,IMAGE]... FILE OUT.png: the editor widget as it paints itself,
// written to a PNG file.
#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Render.h"
#include "ToolText.h"
#include "editor/qt/QtFontBackend.h"

namespace {

constexpr const char* Help =
    "Paints FILE in the editor widget, with a document's look, on the offscreen platform and\n"
    "writes the picture to OUT.png.\n"
    "  --size WxH          the widget's size in pixels (800x600)\n"
    "  --lang LANG         a highlighter, as orvane-tokdump names them\n"
    "  --ext               the highlighter a document gets by FILE's extension\n"
    "  --caret X,Y         the caret (1-based)\n"
    "  --select X1,Y1,X2,Y2  a selection\n"
    "  --top N             the first line shown\n"
    "  --line-numbers      show line numbers in the gutter\n"
    "  --mark LINE,IMAGE   a gutter mark with a bookmark image (repeatable)\n";

// Standard error carries the tool's own message only: the platform's notes about what the
// offscreen platform cannot do are no failure of the run.
void QuietMessages(QtMsgType Type, const QMessageLogContext&, const QString& Message)
{
    if (Type == QtCriticalMsg || Type == QtFatalMsg)
        std::fprintf(stderr, "orvane-render: %s\n", Message.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help")
            return PrintHelp(RenderUsage, Help);
    TRenderOptions options;
    std::string error;
    if (!ParseRenderArgs(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "orvane-render: %s\n", error.c_str());
        return 2;
    }
    // No display is needed, and the picture does not depend on one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    int status;
    {
        auto app = std::make_unique<QApplication>(argc, argv);
        // The desktop's fonts, installed once as the program installs them.
        QtFontBackend::Install();
        status = RunRender(options, error);
    }
    if (status != 0)
        std::fprintf(stderr, "orvane-render: %s\n", error.c_str());
    return status;
}
