#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Colors.h"
#include "platform/Types.h"

// A font handle: one base font in one style, created through the font backend and drawn with by
// a canvas. 0 is no font.
using TFontHandle = uintptr_t;

// ExtTextOut options.
enum : unsigned { ETO_OPAQUE = 2, ETO_CLIPPED = 4 };

// What the editor paints on: the device of one paint. Colours given to it are plain 0x00BBGGRR
// values (system colours are converted before). The window backend implements it on its painter;
// a recording canvas in the tests writes one line per call.
class TCanvas {
public:
    virtual ~TCanvas() = default;

    // The area this paint must cover, in client pixels.
    virtual TRect ClipRect() const = 0;

    // Saves the drawing state (font, colours, character extra) on a stack; RestoreDC takes back
    // the state saved last. Whoever changes the state for a while brackets the change with them,
    // so that the next user of the canvas finds it as it was.
    virtual void SaveDC() = 0;
    virtual void RestoreDC() = 0;

    virtual void SelectFont(TFontHandle Font) = 0;
    virtual void SetTextColor(int32_t RGB) = 0;
    virtual void SetBkColor(int32_t RGB) = 0;
    // Extra pixels after every character.
    virtual void SetTextCharacterExtra(int Extra) = 0;

    // Draws Text at (X, Y) (the top of the text cell) with the selected font and colours. With
    // ETO_OPAQUE the rectangle is first filled with the background colour; with ETO_CLIPPED the
    // text is clipped to it. Advances, when given, hold one advance per character (the character
    // cells); without them the font's own widths are used. An empty text with ETO_OPAQUE only fills.
    // A NUL byte has no glyph of its own: it shows as a small hollow box in its cell, so that it
    // can be seen and told apart from a blank.
    virtual void ExtTextOut(int X, int Y, unsigned Options, const TRect* Rect, std::string_view Text,
                            const int* Advances) = 0;
    // Draws Text at (X, Y) with the font's own widths, on the background colour.
    virtual void TextOut(int X, int Y, std::string_view Text) = 0;

    // Fills a rectangle with a colour (the brush).
    virtual void FillRect(const TRect& Rect, int32_t RGB) = 0;
    // A line of the given width and colour from (X1, Y1) up to but not including (X2, Y2).
    virtual void Line(int X1, int Y1, int X2, int Y2, int32_t RGB, int Width) = 0;

    // Copies rows SrcTop .. SrcTop + Dest.Height() of bookmark glyph Number (0-9, 11 x 14 pixels,
    // the editor's own drawing) into Dest.
    virtual void DrawInternalGlyph(int Number, const TRect& Dest, int SrcTop) = 0;
    // Draws image Index of the application's bookmark image list at (X, Y).
    virtual void DrawBookmarkImage(int Index, int X, int Y) = 0;
};
