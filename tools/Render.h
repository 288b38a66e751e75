#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"

// The core of orvane-render: the real editor widget, set up as a document editor, painted into
// a PNG file.

struct TRenderOptions {
    int Width = 800;
    int Height = 600;
    std::string Lang;  // a language of orvane-tokdump, or empty
    bool ByExtension = false;
    bool HaveCaret = false;
    TPoint Caret;
    bool HaveSelection = false;
    TPoint SelBegin, SelEnd;
    bool HaveTop = false;
    int Top = 1;
    bool LineNumbers = false;
    // Plain marks to show in the gutter, as the application places them: (line, image), each on
    // column 1, visible, drawn from the bookmark images a document gets.
    std::vector<TPoint> Marks;
    std::string File;
    std::string Out;
};

// Reads the command line (without the program name); false with a one-line message on bad usage.
inline constexpr const char* RenderUsage =
    "usage: orvane-render [--size WxH] [--lang LANG|--ext] [--caret X,Y] [--select X1,Y1,X2,Y2] [--top N] "
    "[--line-numbers] [--mark LINE,IMAGE]... FILE OUT.png";

bool ParseRenderArgs(const std::vector<std::string>& Args, TRenderOptions& Options, std::string& Error);

// Paints the editor as Options asks and writes the PNG. Needs the application object. Returns the
// exit status: 0, or 2 with a one-line message in Error.
int RunRender(const TRenderOptions& Options, std::string& Error);
