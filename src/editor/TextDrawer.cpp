/*
 * Keeps the editor's fonts, measures the character cell and paints text into a canvas. The drawer
 * asks its stock for a style; the stock finds or creates that entry in a record the manager shares
 * among stocks with an equal key. A record lives by its reference count, its font handles by a
 * separate lock count, so handles can go while the record stays. Colours, font and spacing set
 * outside a drawing are stored, and the outermost StartDrawing applies them.
 */
#include "TextDrawer.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdlib>

#include "FontBackend.h"

namespace {
const char* const BaseFontMissing = "SetBaseFont: 'Value' must be specified.";

// The letter whose width is the cell, and the two double-byte samples of a Shift-JIS font.
constexpr unsigned MeasureChar = 77;  // 'M'
constexpr unsigned DoubleByteSample1 = 0x8201;
constexpr unsigned DoubleByteSample2 = 0x82A0;
constexpr int ShiftJisCharset = 128;
}  // namespace

// ---- font key --------------------------------------------------------------------------------

TFontKey TFontKey::FromFont(const TFont& Font)
{
    TFontKey key;
    key.Name = Font.Name();
    key.Height = Font.Height();
    key.Pitch = Font.Pitch();
    key.Charset = Font.Charset();
    // Of the style only bold enters the key, so an italic and a plain font that otherwise match
    // share one record.
    key.Bold = (Font.Style() & fsBold) != 0;
    return key;
}

TFont TFontKey::ToFont() const
{
    TFont font;
    font.SetName(Name);
    font.SetHeight(Height);
    font.SetPitch(Pitch);
    font.SetCharset(Charset);
    font.SetStyle(Bold ? fsBold : 0);
    return font;
}

// ---- manager ---------------------------------------------------------------------------------

TFontsInfoManager& FontsInfoManager()
{
    // A static stock calls this in its constructor, so the manager is complete before that stock
    // and is destroyed after it.
    static TFontsInfoManager manager;
    return manager;
}

TFontsInfoManager::~TFontsInfoManager()
{
    // Every user has returned its record by now; whatever is left is freed without touching the
    // font backend, which may already be gone at program end.
    FFontsInfo.clear();
}

// Both counts start at 0; AcquireFontsInfo raises the reference count for its caller.
std::unique_ptr<TSharedFontsInfo> TFontsInfoManager::NewFontsInfo(const TFont& BaseFont, const TFontKey& Key)
{
    auto info = std::make_unique<TSharedFontsInfo>();
    info->BaseFont = BaseFont;
    info->BaseKey = Key;
    info->IsDBCSFont = FontBackend().IsDoubleByteFont(BaseFont);
    return info;
}

TSharedFontsInfo* TFontsInfoManager::AcquireFontsInfo(const TFont& BaseFont)
{
    const TFontKey key = TFontKey::FromFont(BaseFont);
    auto it = std::find_if(FFontsInfo.begin(), FFontsInfo.end(),
                           [&key](const std::unique_ptr<TSharedFontsInfo>& info) { return info->BaseKey == key; });
    TSharedFontsInfo* info;
    if (it != FFontsInfo.end()) {
        info = it->get();
    } else {
        // The vector owns records through pointers, so the raw pointers held by stocks stay valid
        // when it grows.
        FFontsInfo.push_back(NewFontsInfo(BaseFont, key));
        info = FFontsInfo.back().get();
    }
    ++info->RefCount;
    return info;
}

void TFontsInfoManager::ReturnFontsInfo(TSharedFontsInfo* Info)
{
    assert(Info->LockCount < Info->RefCount && "Call DeactivateFontsInfo before calling this.");
    // The last reference erases the record instead of lowering the count, and Info dangles from
    // then on.
    if (Info->RefCount < 2) {
        auto it = std::find_if(FFontsInfo.begin(), FFontsInfo.end(),
                               [Info](const std::unique_ptr<TSharedFontsInfo>& info) { return info.get() == Info; });
        if (it != FFontsInfo.end())
            FFontsInfo.erase(it);
    } else {
        --Info->RefCount;
    }
}

void TFontsInfoManager::ActivateFontsInfo(TSharedFontsInfo* Info) { ++Info->LockCount; }

void TFontsInfoManager::DeactivateFontsInfo(TSharedFontsInfo* Info)
{
    --Info->LockCount;
    // With two stocks active the count goes from 2 to 1 and the handles stay, as the other stock
    // may still draw with them; at 0 they are deleted.
    if (Info->LockCount > 0)
        return;
    for (TFontStyleEntry& entry : Info->FontsData) {
        if (entry.Handle != 0) {
            FontBackend().DeleteFont(entry.Handle);
            // Zero marks the entry as not created, which makes SelectStyle build the font again.
            entry.Handle = 0;
        }
    }
}

// ---- font stock ------------------------------------------------------------------------------

TFontStock::TFontStock(const TFont* BaseFont) { SetBaseFont(BaseFont); }

TFontStock::~TFontStock() { ReleaseFontsInfo(); }

void TFontStock::ReleaseFontsInfo()
{
    if (!FFontsInfo)
        return;
    // Deactivate before returning: the return may free the record, and its assertion expects this
    // stock's activation to be gone.
    if (FUsingFontHandles) {
        FontsInfoManager().DeactivateFontsInfo(FFontsInfo);
        FUsingFontHandles = false;
    }
    FontsInfoManager().ReturnFontsInfo(FFontsInfo);
    FFontsInfo = nullptr;
    // The entry belonged to the record just returned; a later record may even reuse its address.
    FCurrentEntry = nullptr;
    FCurrentFont = 0;
}

void TFontStock::SetBaseFont(const TFont* Value)
{
    if (!Value)
        throw EheFontStockException(BaseFontMissing);
    // The new record is acquired before the old one is released. With an equal key the count goes
    // from 1 to 2 and back to 1, so the record and its handles survive; the selected style is then
    // left as it was.
    TSharedFontsInfo* info = FontsInfoManager().AcquireFontsInfo(*Value);
    if (info == FFontsInfo) {
        FontsInfoManager().ReturnFontsInfo(info);
        return;
    }
    ReleaseFontsInfo();
    FFontsInfo = info;
    FBaseKey = info->BaseKey;
    SelectStyle(Value->Style());
}

void TFontStock::SelectStyle(TFontStyles Style)
{
    // A stock activates its record once, however many styles it selects; the flag pairs that with
    // one deactivation.
    if (!FUsingFontHandles) {
        FontsInfoManager().ActivateFontsInfo(FFontsInfo);
        FUsingFontHandles = true;
    }
    // The low four bits index the 16 entries, so a style value of 3 uses entry 3.
    const int index = Style & 15;
    TFontStyleEntry* entry = &FFontsInfo->FontsData[static_cast<size_t>(index)];
    if (entry == FCurrentEntry)
        return;
    FCurrentEntry = entry;
    if (entry->Handle == 0) {
        const TFontHandle handle = CreateStyledFont(static_cast<TFontStyles>(index));
        entry->Style = static_cast<TFontStyles>(index);
        // For a font that is not double-byte no pointer is passed, and the entry's
        // DoubleByteAdvance keeps its initial 0.
        entry->CharAdvance = MeasureFont(entry->Style, entry->CharHeight,
                                         FFontsInfo->IsDBCSFont ? &entry->DoubleByteAdvance : nullptr);
        entry->Handle = handle;
    }
    FCurrentFont = entry->Handle;
}

void TFontStock::DropFontHandles()
{
    // The reference to the record is kept, so SelectStyle can activate it again later without a
    // new SetBaseFont.
    if (!FUsingFontHandles)
        return;
    FontsInfoManager().DeactivateFontsInfo(FFontsInfo);
    FUsingFontHandles = false;
    // The handles may be gone now: the next selection creates them again rather than handing out
    // a deleted one.
    FCurrentEntry = nullptr;
    FCurrentFont = 0;
}

const TFontStyleEntry& TFontStock::StyleEntry(int Index) const
{
    return FFontsInfo->FontsData[static_cast<size_t>(Index & 15)];
}

TFontHandle TFontStock::CreateStyledFont(TFontStyles Style) { return FontBackend().CreateFont(FBaseKey.ToFont(), Style); }

int TFontStock::MeasureFont(TFontStyles Style, int& CharHeight, int* DoubleByteAdvance)
{
    IFontBackend& backend = FontBackend();
    const TFont font = FBaseKey.ToFont();
    const TTextMetrics tm = backend.GetTextMetrics(font, Style);
    int a, b, c;
    const bool haveM = backend.GetCharABCWidths(font, Style, MeasureChar, a, b, c);
    if (!haveM) {
        a = 0;
        b = tm.AveCharWidth;
        c = 0;
    }
    // The three widths add up to the full step of the letter: 1 + 6 + 1 with an overhang of 0
    // gives 8.
    const int advance = a + b + c + tm.Overhang;
    CharHeight = std::abs(tm.Height);
    if (DoubleByteAdvance) {
        *DoubleByteAdvance = INT_MAX;
        int a1, b1, c1, a2, b2, c2;
        if (FFontsInfo->IsDBCSFont && tm.CharSet == ShiftJisCharset && haveM &&
            backend.GetCharABCWidths(font, Style, DoubleByteSample1, a1, b1, c1) &&
            backend.GetCharABCWidths(font, Style, DoubleByteSample2, a2, b2, c2)) {
            const int w = a1 + b1 + c1;
            // Both samples must have the same width, at least one and a half times the single
            // advance. With an advance of 8, a width of 16 passes (32 >= 24) and 11 does not (22 <
            // 24).
            if (2 * w >= 3 * advance && a2 + b2 + c2 == w)
                *DoubleByteAdvance = w;
        }
    }
    return advance;
}

// ---- text drawer -----------------------------------------------------------------------------

TTextDrawer::TTextDrawer(TFontStyles MeasureStyle, const TFont& BaseFont)
    : FFontStock(std::make_unique<TFontStock>(&BaseFont)), FMeasureStyle(MeasureStyle)
{
    // The stock already holds this font from its own constructor, so this call finds the same
    // record; it is needed to measure the cell and select the drawing style.
    SetBaseFont(&BaseFont);
    FForeground = clWindowText;
    FBackground = clWindow;
}

TTextDrawer::~TTextDrawer() = default;

void TTextDrawer::MeasureCell()
{
    // This leaves the measuring style current in the stock, so a caller that goes on drawing has
    // to select its style again.
    FFontStock->SelectStyle(FMeasureStyle);
    FCellWidth = FFontStock->CharAdvance();
    FCellHeight = FFontStock->CharHeight();
}

void TTextDrawer::SetBaseFont(const TFont* Value)
{
    if (!Value)
        throw EheTextDrawerException(BaseFontMissing);
    // The advances hold the old cell width; emptied here, they are refilled by the next
    // CellTextOut.
    DropAdvanceArray();
    FFontStock->SetBaseFont(Value);
    MeasureCell();
    // The stock's handle may have changed with the font even when the style did not.
    FCurrentFont = 0;
    SetDrawStyle(Value->Style());
}

void TTextDrawer::SetMeasureStyle(TFontStyles Style)
{
    if (Style == FMeasureStyle)
        return;
    FMeasureStyle = Style;
    DropAdvanceArray();
    MeasureCell();
}

void TTextDrawer::SetDrawStyle(TFontStyles Style)
{
    FFontStock->SelectStyle(Style);
    const TFontHandle font = FFontStock->FontHandle();
    // Handles are compared rather than styles, because a style gets a new handle after a font
    // change or release.
    if (font == FCurrentFont)
        return;
    FCurrentFont = font;
    ReselectFont();
}

void TTextDrawer::ReselectFont()
{
    // The handle is 0 after ReleaseFontResources until a style is selected; the canvas then keeps
    // its own font.
    if (FCanvas && FCurrentFont != 0)
        FCanvas->SelectFont(FCurrentFont);
}

void TTextDrawer::ApplyCharExtra(int Value)
{
    if (FCanvas)
        FCanvas->SetTextCharacterExtra(Value);
}

void TTextDrawer::StartDrawing(TCanvas* Canvas)
{
    assert(Canvas);
    if (FCanvas && FCanvas == Canvas) {
        ++FDrawingCount;
        return;
    }
    // Drawings on two canvases cannot overlap: the first must be stopped before another starts.
    assert(!FCanvas && FDrawingCount == 0);
    FCanvas = Canvas;
    // The canvas is the window's for the whole paint: what the drawer selects into it is taken
    // back when the drawing ends.
    FCanvas->SaveDC();
    ReselectFont();
    FCanvas->SetTextColor(ColorToRGB(FForeground));
    FCanvas->SetBkColor(ColorToRGB(FBackground));
    ApplyCharExtra(FCharSpacing);
    ++FDrawingCount;
}

void TTextDrawer::StopDrawing()
{
    assert(FDrawingCount >= 1);
    if (FDrawingCount < 1)
        return;
    // Only the outermost stop restores the canvas; after two starts, the first stop just lowers
    // the count to 1.
    if (--FDrawingCount == 0) {
        FCanvas->RestoreDC();
        FCanvas = nullptr;
    }
}

void TTextDrawer::PlainTextOut(int X, int Y, std::string_view Text)
{
    assert(FCanvas);
    if (FCanvas)
        FCanvas->TextOut(X, Y, Text);
}

void TTextDrawer::CellTextOut(int X, int Y, unsigned Options, const TRect* Rect, std::string_view Text)
{
    assert(FCanvas);
    if (!FCanvas)
        return;
    const int length = static_cast<int>(Text.size());
    // The array grows in steps of 64 and always past the length: 10 characters give 64 entries, 64
    // give 128. Later strings that fit reuse it.
    if (static_cast<int>(FAdvances.size()) < length)
        FAdvances.resize(static_cast<size_t>((length & ~63) + 64), CellWidth());
    // The array is still empty when the first text drawn is empty, and then no advances are
    // passed.
    FCanvas->ExtTextOut(X, Y, Options, Rect, Text, FAdvances.empty() ? nullptr : FAdvances.data());
}

void TTextDrawer::SetForeground(TColor Value)
{
    if (Value == FForeground)
        return;
    FForeground = Value;
    // Outside a drawing the value is just stored, and StartDrawing sets it.
    if (FCanvas)
        FCanvas->SetTextColor(ColorToRGB(Value));
}

void TTextDrawer::SetBackground(TColor Value)
{
    if (Value == FBackground)
        return;
    FBackground = Value;
    if (FCanvas)
        FCanvas->SetBkColor(ColorToRGB(Value));
}

void TTextDrawer::SetCharSpacing(int Value)
{
    if (Value == FCharSpacing)
        return;
    FCharSpacing = Value;
    ApplyCharExtra(Value);
}

void TTextDrawer::ReleaseFontResources()
{
    // The measured cell size is held by the drawer itself and stays valid without the handles.
    FFontStock->DropFontHandles();
    // The handle may have been deleted with the shared record's last activation.
    FCurrentFont = 0;
}
