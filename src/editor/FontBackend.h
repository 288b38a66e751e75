#pragma once

#include "Canvas.h"
#include "platform/Font.h"

// What the editor needs to know about a font to lay text out in cells.
struct TTextMetrics {
    int Height = 0;        // cell height in pixels
    int AveCharWidth = 0;
    int MaxCharWidth = 0;
    int Overhang = 0;      // extra width of synthesised styles
    int CharSet = 0;
};

// Measures fonts for the editor's character cell. The window backend installs the desktop's fonts;
// without one, every font measures as 8 x 16 pixel cells of fixed pitch (tools and tests).
class IFontBackend {
public:
    virtual ~IFontBackend() = default;
    virtual TTextMetrics GetTextMetrics(const TFont& Font, TFontStyles Style) = 0;
    // The three widths of a character code (lead space, glyph, trail space); false when unknown.
    virtual bool GetCharABCWidths(const TFont& Font, TFontStyles Style, unsigned Code, int& A, int& B, int& C) = 0;
    // The font's language information reports double-byte characters.
    virtual bool IsDoubleByteFont(const TFont& Font) = 0;
    // A handle a canvas draws with: the base font in a style. Deleted when no longer used.
    virtual TFontHandle CreateFont(const TFont& Font, TFontStyles Style) = 0;
    virtual void DeleteFont(TFontHandle Font) = 0;
};

IFontBackend& FontBackend();
// nullptr goes back to the fixed 8 x 16 backend. Returns the backend it replaces (nullptr for the
// fixed one).
IFontBackend* SetFontBackend(IFontBackend* Backend);

// The fixed backend.
class TFixedCellFontBackend : public IFontBackend {
public:
    TFixedCellFontBackend(int CellWidth = 8, int CellHeight = 16) : FWidth(CellWidth), FHeight(CellHeight) {}
    TTextMetrics GetTextMetrics(const TFont&, TFontStyles) override;
    bool GetCharABCWidths(const TFont&, TFontStyles, unsigned, int& A, int& B, int& C) override;
    bool IsDoubleByteFont(const TFont&) override { return false; }
    TFontHandle CreateFont(const TFont&, TFontStyles) override { return ++FLastHandle; }
    void DeleteFont(TFontHandle) override {}

private:
    int FWidth, FHeight;
    TFontHandle FLastHandle = 0;
};

