/*
 * Turns drawing calls into lines of text in FCalls and puts nothing on a screen. The font, colour
 * and spacing setters also keep the current state, which SaveDC and RestoreDC push and pop as a
 * stack. ExtTextOut copies the font and colours into a TextCall, so a test can check a text both
 * as a line and field by field.
 */
#include "RecordingCanvas.h"

#include <algorithm>
#include <cstdio>

namespace {
std::string Pair(int a, int b, char sep) { return std::to_string(a) + sep + std::to_string(b); }
// Origin and size, not corners: left 32, top 0, width 608 and height 16 give "32,0 608x16".
std::string RectText(const TRect& r) { return Pair(r.Left, r.Top, ',') + " " + Pair(r.Width(), r.Height(), 'x'); }
}  // namespace

std::string RecordingCanvas::Hex(int32_t RGB)
{
    char buf[16];
    // The mask keeps the low 24 bits, so the result has six digits: 0xFF gives "0000FF" and -1
    // gives "FFFFFF".
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(RGB) & 0xFFFFFFu);
    return buf;
}

std::vector<std::string> RecordingCanvas::Calls(const std::string& Prefix) const
{
    std::vector<std::string> result;
    // rfind at position 0 can match only at the start. The prefix "text" also finds the "textout"
    // lines; "text " with the space does not.
    for (const std::string& c : FCalls)
        if (c.rfind(Prefix, 0) == 0)
            result.push_back(c);
    return result;
}

void RecordingCanvas::Clear()
{
    // The current font, colours, spacing and saved states stay as they are.
    FCalls.clear();
    FTexts.clear();
}

void RecordingCanvas::SaveDC()
{
    FSaved.push_back({FFont, FFg, FBg, FExtra});
    Record("save");
}

void RecordingCanvas::RestoreDC()
{
    // Recorded before the check, so a restore without a save still shows in the calls but changes
    // no state.
    Record("restore");
    if (FSaved.empty())
        return;
    FFont = FSaved.back().Font;
    FFg = FSaved.back().Fg;
    FBg = FSaved.back().Bg;
    FExtra = FSaved.back().Extra;
    FSaved.pop_back();
}

void RecordingCanvas::SelectFont(TFontHandle Font)
{
    FFont = Font;
    Record("font " + std::to_string(Font));
}

void RecordingCanvas::SetTextColor(int32_t RGB)
{
    FFg = RGB;
    Record("fg " + Hex(RGB));
}

void RecordingCanvas::SetBkColor(int32_t RGB)
{
    FBg = RGB;
    Record("bg " + Hex(RGB));
}

void RecordingCanvas::SetTextCharacterExtra(int Extra)
{
    FExtra = Extra;
    Record("extra " + std::to_string(Extra));
}

void RecordingCanvas::ExtTextOut(int X, int Y, unsigned Options, const TRect* Rect, std::string_view Text,
                                 const int* Advances)
{
    TextCall call;
    call.X = X;
    call.Y = Y;
    call.Options = Options;
    call.HasRect = Rect != nullptr;
    if (Rect)
        call.Rect = *Rect;
    call.Text = std::string(Text);
    // Reads one advance per byte of Text, so the caller's array must be at least that long.
    if (Advances)
        call.Advances.assign(Advances, Advances + Text.size());
    call.Font = FFont;
    call.Fg = FFg;
    call.Bg = FBg;

    std::string options;
    if (Options & ETO_OPAQUE)
        options = "opaque";
    if (Options & ETO_CLIPPED)
        options += options.empty() ? "clipped" : "+clipped";
    if (options.empty())
        options = "-";
    std::string line = "text " + Pair(X, Y, ',') + " " + options + " " + (Rect ? RectText(*Rect) : "-") + " \"" +
                       call.Text + "\"";
    // An empty text gets no suffix, which also keeps front() off an empty vector.
    if (!Text.empty()) {
        // Equal advances are shortened: 8,8,8 reads "cells 8", while 8,9,8 is written out in full.
        if (!Advances) {
            line += " own";
        } else if (std::all_of(call.Advances.begin(), call.Advances.end(),
                               [&](int a) { return a == call.Advances.front(); })) {
            line += " cells " + std::to_string(call.Advances.front());
        } else {
            line += " cells";
            for (size_t i = 0; i < call.Advances.size(); ++i)
                line += (i ? "," : " ") + std::to_string(call.Advances[i]);
        }
    }
    Record(line);
    // The move comes last because the line above is built from call's text and advances.
    FTexts.push_back(std::move(call));
}

void RecordingCanvas::TextOut(int X, int Y, std::string_view Text)
{
    Record("textout " + Pair(X, Y, ',') + " \"" + std::string(Text) + "\"");
}

void RecordingCanvas::FillRect(const TRect& Rect, int32_t RGB) { Record("fill " + RectText(Rect) + " " + Hex(RGB)); }

void RecordingCanvas::Line(int X1, int Y1, int X2, int Y2, int32_t RGB, int Width)
{
    Record("line " + Pair(X1, Y1, ',') + " " + Pair(X2, Y2, ',') + " " + Hex(RGB) + " w" + std::to_string(Width));
}

void RecordingCanvas::DrawInternalGlyph(int Number, const TRect& Dest, int SrcTop)
{
    Record("glyph " + std::to_string(Number) + " " + RectText(Dest) + " src " + std::to_string(SrcTop));
}

void RecordingCanvas::DrawBookmarkImage(int Index, int X, int Y)
{
    Record("image " + std::to_string(Index) + " " + Pair(X, Y, ','));
}
