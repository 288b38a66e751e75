#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Canvas.h"
#include "platform/Colors.h"
#include "platform/Exception.h"
#include "platform/Font.h"

// The editor draws text in fixed character cells: every character, in every style, advances by
// the same cell width, so that columns line up whatever a highlighter makes bold or italic.

class EheFontStockException : public Exception {
public:
    using Exception::Exception;
};

class EheTextDrawerException : public Exception {
public:
    using Exception::Exception;
};

// What makes two base fonts draw the same glyphs: everything the font handles are made from, with
// italic, underline and strike-out left out (they are chosen per style entry anyway). Bold stays
// in: it is the weight of the base font.
struct TFontKey {
    std::string Name;
    int Height = 0;
    TFontPitch Pitch = TFontPitch::fpDefault;
    uint8_t Charset = 0;
    bool Bold = false;

    static TFontKey FromFont(const TFont& Font);
    // The base font the style variants are created from (plain style; bold comes with the style).
    TFont ToFont() const;
    friend bool operator==(const TFontKey&, const TFontKey&) = default;
};

// One style variant of a shared base font: its handle (0 until first selected) and its metrics.
struct TFontStyleEntry {
    TFontStyles Style = 0;
    TFontHandle Handle = 0;
    int CharAdvance = 0;
    int DoubleByteAdvance = 0;
    int CharHeight = 0;
};

// The handles and metrics of one base font, shared by every font stock of that font.
struct TSharedFontsInfo {
    int RefCount = 0;   // font stocks using the record
    int LockCount = 0;  // font stocks that keep its handles (activations)
    TFont BaseFont;
    TFontKey BaseKey;
    bool IsDBCSFont = false;
    std::array<TFontStyleEntry, 16> FontsData{};
};

// One per process: shares the font handles and metrics of equal base fonts among all editors.
class TFontsInfoManager {
public:
    TFontsInfoManager() = default;
    ~TFontsInfoManager();
    TFontsInfoManager(const TFontsInfoManager&) = delete;
    TFontsInfoManager& operator=(const TFontsInfoManager&) = delete;

    // The record of BaseFont's key, created when there is none; its reference count goes up.
    TSharedFontsInfo* AcquireFontsInfo(const TFont& BaseFont);
    // Lowers the reference count; the last user frees the record. The caller must have
    // deactivated it first when it kept its handles.
    void ReturnFontsInfo(TSharedFontsInfo* Info);
    void ActivateFontsInfo(TSharedFontsInfo* Info);
    // The last deactivation deletes every handle of the record.
    void DeactivateFontsInfo(TSharedFontsInfo* Info);

    int Count() const { return static_cast<int>(FFontsInfo.size()); }

private:
    std::unique_ptr<TSharedFontsInfo> NewFontsInfo(const TFont& BaseFont, const TFontKey& Key);

    std::vector<std::unique_ptr<TSharedFontsInfo>> FFontsInfo;
};

// The process-wide manager, created on first use.
TFontsInfoManager& FontsInfoManager();

// The style variants of one base font, as one user (a text drawer) sees them: the shared record
// and the currently selected style.
class TFontStock {
public:
    // BaseFont must be given.
    explicit TFontStock(const TFont* BaseFont);
    virtual ~TFontStock();
    TFontStock(const TFontStock&) = delete;
    TFontStock& operator=(const TFontStock&) = delete;

    void SetBaseFont(const TFont* Value);
    // Makes Style's entry current, creating and measuring its font on first use.
    void SelectStyle(TFontStyles Style);
    // Stops keeping the shared handles (the last user's release deletes them).
    void DropFontHandles();

    TFontHandle FontHandle() const { return FCurrentFont; }
    int CharAdvance() const { return FCurrentEntry ? FCurrentEntry->CharAdvance : 0; }
    int CharHeight() const { return FCurrentEntry ? FCurrentEntry->CharHeight : 0; }
    int DoubleByteAdvance() const { return FCurrentEntry ? FCurrentEntry->DoubleByteAdvance : 0; }
    const TFontStyleEntry& StyleEntry(int Index) const;
    TSharedFontsInfo* FontsInfo() const { return FFontsInfo; }

protected:
    virtual TFontHandle CreateStyledFont(TFontStyles Style);
    // The cell advance of the base font in Style; also its height and, when asked for, the width
    // of a double-byte character (2147483647 when the font has no double-byte cell).
    virtual int MeasureFont(TFontStyles Style, int& CharHeight, int* DoubleByteAdvance);

private:
    void ReleaseFontsInfo();

    TSharedFontsInfo* FFontsInfo = nullptr;
    bool FUsingFontHandles = false;
    TFontHandle FCurrentFont = 0;
    TFontStyleEntry* FCurrentEntry = nullptr;
    TFontKey FBaseKey;
};

// What the editor paints text through: selects fonts and colours into a canvas and draws strings
// with an explicit advance (the cell width) for every character.
class TTextDrawer {
public:
    // The cell is measured with MeasureStyle; every style is drawn in it.
    TTextDrawer(TFontStyles MeasureStyle, const TFont& BaseFont);
    virtual ~TTextDrawer();
    TTextDrawer(const TTextDrawer&) = delete;
    TTextDrawer& operator=(const TTextDrawer&) = delete;

    int CellWidth() const { return FCellWidth + FCharSpacing; }
    int CellHeight() const { return FCellHeight; }

    // Drawing happens between these two; nested calls for the same canvas only count. Outside
    // them colour and font changes are stored and applied by the next StartDrawing. The canvas's
    // own state is saved by the first StartDrawing and restored by the last StopDrawing.
    void StartDrawing(TCanvas* Canvas);
    void StopDrawing();
    TCanvas* Canvas() const { return FCanvas; }

    void PlainTextOut(int X, int Y, std::string_view Text);
    // Text in cells: every character advances by CellWidth.
    void CellTextOut(int X, int Y, unsigned Options, const TRect* Rect, std::string_view Text);

    // Value must be given.
    void SetBaseFont(const TFont* Value);
    TFontStyles MeasureStyle() const { return FMeasureStyle; }
    void SetMeasureStyle(TFontStyles Style);
    // Changes the font, not the cell.
    void SetDrawStyle(TFontStyles Style);
    TColor Foreground() const { return FForeground; }
    void SetForeground(TColor Value);
    TColor Background() const { return FBackground; }
    void SetBackground(TColor Value);
    int CharSpacing() const { return FCharSpacing; }
    void SetCharSpacing(int Value);
    void ReleaseFontResources();

    TFontStock& FontStock() { return *FFontStock; }
    // Entries of the reused advance array.
    int AdvanceArrayLength() const { return static_cast<int>(FAdvances.size()); }

private:
    void DropAdvanceArray() { FAdvances.clear(); FAdvances.shrink_to_fit(); }
    void ReselectFont();
    void ApplyCharExtra(int Value);
    void MeasureCell();

    TCanvas* FCanvas = nullptr;
    std::unique_ptr<TFontStock> FFontStock;
    TFontStyles FMeasureStyle;
    int FCellWidth = 0;
    int FCellHeight = 0;
    TFontHandle FCurrentFont = 0;
    std::vector<int> FAdvances;
    TColor FForeground = clWindowText;
    TColor FBackground = clWindow;
    int FCharSpacing = 0;
    int FDrawingCount = 0;
};
