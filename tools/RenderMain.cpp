// orvane-render [--size WxH] [--lang LANG|--ext] [--caret X,Y] [--select X1,Y1,X2,Y2] [--top N]
// [--line-numbers] [--mark LINE,IMAGE]... FILE OUT.png: the editor widget as it paints itself,
// written to a PNG file.
#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Render.h"

namespace {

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
        status = RunRender(options, error);
    }
    if (status != 0)
        std::fprintf(stderr, "orvane-render: %s\n", error.c_str());
    return status;
}
