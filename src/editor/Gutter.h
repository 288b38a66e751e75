#pragma once

#include <string>

#include "platform/Colors.h"
#include "platform/Events.h"
#include "platform/ScreenCursor.h"

// The gutter's settings: colour, width, line numbers and their layout. Every setter that changes
// a value fires OnChange, on which the editor recomputes its gutter width and repaints.
class TGutter : public TObject {
public:
    TGutter() = default;
    ~TGutter() override = default;

    // Copies everything but UseFontStyle and Cursor, the automatic digit count included, and
    // fires OnChange once.
    void Assign(const TGutter& Source);

    // The number shown for Line (1-based; Line - 1 with ZeroStart), right-aligned in a field of
    // AutoDigitCount characters; a longer number is not cut.
    std::string LineNumberText(int Line) const;
    // Widens the automatic digit count to what LineCount lines need when line numbers are shown
    // and sized automatically (firing OnChange when it changes); otherwise resets it to DigitCount
    // without an event.
    void FitDigitCount(int LineCount);
    // The gutter's width in pixels for a character cell CellWidth wide.
    int PaintedWidth(int CellWidth) const;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value); // 0 or more
    bool ShowLineNumbers() const { return FShowLineNumbers; }
    void SetShowLineNumbers(bool Value);
    int DigitCount() const { return FDigitCount; }
    void SetDigitCount(int Value); // 2..12; the automatic digit count follows
    bool LeadingZeros() const { return FLeadingZeros; }
    void SetLeadingZeros(bool Value);
    bool ZeroStart() const { return FZeroStart; }
    void SetZeroStart(bool Value);
    int LeftOffset() const { return FLeftOffset; }
    void SetLeftOffset(int Value); // 0 or more
    int RightOffset() const { return FRightOffset; }
    void SetRightOffset(int Value); // 0 or more
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool UseFontStyle() const { return FUseFontStyle; }
    void SetUseFontStyle(bool Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    // The digit count line numbers are written with: DigitCount, or more when FitDigitCount
    // needed more.
    int AutoDigitCount() const { return FAutoDigitCount; }

    TNotifyEvent OnChange;
    TCursor Cursor = TCursor::crDefault; // the mouse cursor over the gutter; no event

private:
    template <typename T>
    void Change(T& Field, T Value);

    TColor FColor = clBtnFace;
    int FWidth = 30;
    bool FShowLineNumbers = false;
    int FDigitCount = 4;
    bool FLeadingZeros = false;
    bool FZeroStart = false;
    int FLeftOffset = 16;
    int FRightOffset = 2;
    bool FVisible = true;
    bool FUseFontStyle = false;
    bool FAutoSize = false;
    int FAutoDigitCount = 4;
};
