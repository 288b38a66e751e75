#include "FontBackend.h"

#include <cstdlib>

namespace {
IFontBackend* gBackend = nullptr;
TFixedCellFontBackend& FixedBackend()
{
    static TFixedCellFontBackend backend;
    return backend;
}
}  // namespace

IFontBackend& FontBackend() { return gBackend ? *gBackend : FixedBackend(); }

void SetFontBackend(IFontBackend* Backend) { gBackend = Backend; }

TTextMetrics TFixedCellFontBackend::GetTextMetrics(const TFont&, TFontStyles)
{
    TTextMetrics m;
    m.Height = FHeight;
    m.AveCharWidth = FWidth;
    m.MaxCharWidth = FWidth;
    return m;
}

bool TFixedCellFontBackend::GetCharABCWidths(const TFont&, TFontStyles, unsigned, int& A, int& B, int& C)
{
    A = 0;
    B = FWidth;
    C = 0;
    return true;
}

void MeasureCell(const TFont& Font, TFontStyles Style, int& Advance, int& Height)
{
    IFontBackend& backend = FontBackend();
    const TTextMetrics m = backend.GetTextMetrics(Font, Style);
    int a, b, c;
    if (!backend.GetCharABCWidths(Font, Style, 'M', a, b, c)) {
        a = 0;
        b = m.AveCharWidth;
        c = 0;
    }
    Advance = a + b + c + m.Overhang;
    Height = std::abs(m.Height);
}
