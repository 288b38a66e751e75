/*
 * Selects the font backend in use and implements the measurements of the fixed-cell one.
 */
#include "FontBackend.h"

#include <utility>

namespace {
IFontBackend* gBackend = nullptr;
TFixedCellFontBackend& FixedBackend()
{
    // Built on first use, so it is ready even when called during static initialisation.
    static TFixedCellFontBackend backend;
    return backend;
}
}  // namespace

IFontBackend& FontBackend() { return gBackend ? *gBackend : FixedBackend(); }

// The pointer is not owned: an installed backend must outlive its use here.
IFontBackend* SetFontBackend(IFontBackend* Backend) { return std::exchange(gBackend, Backend); }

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
