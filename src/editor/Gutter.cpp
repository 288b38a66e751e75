/*
 * Keeps the gutter's settings, formats line numbers and computes the width to paint. The automatic
 * digit count links these: FitDigitCount derives it from the number of lines, and both
 * LineNumberText and PaintedWidth use it, so text and width agree.
 */
#include "Gutter.h"

#include <algorithm>

template <typename T>
void TGutter::Change(T& Field, T Value)
{
    // An unchanged value fires nothing, so a handler may set the same value again without looping.
    if (Field == Value)
        return;
    Field = Value;
    OnChange(this);
}

void TGutter::Assign(const TGutter& Source)
{
    FColor = Source.FColor;
    FVisible = Source.FVisible;
    FWidth = Source.FWidth;
    FShowLineNumbers = Source.FShowLineNumbers;
    FLeadingZeros = Source.FLeadingZeros;
    FZeroStart = Source.FZeroStart;
    FLeftOffset = Source.FLeftOffset;
    FDigitCount = Source.FDigitCount;
    FRightOffset = Source.FRightOffset;
    FAutoSize = Source.FAutoSize;
    FAutoDigitCount = Source.FAutoDigitCount;
    // Fired after the last field is copied, so the handler never sees a mix of old and new
    // settings.
    OnChange(this);
}

std::string TGutter::LineNumberText(int Line) const
{
    if (FZeroStart)
        --Line;
    std::string result = std::to_string(Line);
    if (static_cast<int>(result.size()) < FAutoDigitCount)
        result.insert(0, static_cast<size_t>(FAutoDigitCount) - result.size(), ' ');
    // Stops before the last character and at the first digit: 42 in a field of four goes from "
    // 42" to "0042".
    if (FLeadingZeros)
        for (int i = 0; i < FAutoDigitCount - 1 && result[static_cast<size_t>(i)] == ' '; ++i)
            result[static_cast<size_t>(i)] = '0';
    return result;
}

void TGutter::FitDigitCount(int LineCount)
{
    if (FVisible && FAutoSize && FShowLineNumbers) {
        // The highest number shown is one lower: 1000 lines end at 999 and need three digits, not
        // four.
        if (FZeroStart)
            --LineCount;
        const int n = std::max(static_cast<int>(std::to_string(LineCount).size()), FDigitCount);
        if (n != FAutoDigitCount) {
            // Stored before the event, so a handler that calls back with the same line count finds
            // nothing to change.
            FAutoDigitCount = n;
            OnChange(this);
        }
    } else {
        FAutoDigitCount = FDigitCount;
    }
}

int TGutter::PaintedWidth(int CellWidth) const
{
    if (!FVisible)
        return 0;
    // Width is ignored while numbers are shown: the defaults with 8-pixel cells give 16 + 2 + 4 *
    // 8 + 2 = 52.
    if (FShowLineNumbers)
        return FLeftOffset + FRightOffset + FAutoDigitCount * CellWidth + 2;
    return FWidth;
}

void TGutter::SetColor(TColor Value) { Change(FColor, Value); }
void TGutter::SetWidth(int Value) { Change(FWidth, std::max(Value, 0)); }
void TGutter::SetShowLineNumbers(bool Value) { Change(FShowLineNumbers, Value); }

void TGutter::SetDigitCount(int Value)
{
    Value = std::clamp(Value, 2, 12);
    if (FDigitCount == Value)
        return;
    // Both counts are set before the event, which is why Change is not used here.
    FDigitCount = Value;
    FAutoDigitCount = Value;
    OnChange(this);
}

void TGutter::SetLeadingZeros(bool Value) { Change(FLeadingZeros, Value); }
void TGutter::SetZeroStart(bool Value) { Change(FZeroStart, Value); }
void TGutter::SetLeftOffset(int Value) { Change(FLeftOffset, std::max(Value, 0)); }
void TGutter::SetRightOffset(int Value) { Change(FRightOffset, std::max(Value, 0)); }
void TGutter::SetVisible(bool Value) { Change(FVisible, Value); }
void TGutter::SetUseFontStyle(bool Value) { Change(FUseFontStyle, Value); }
void TGutter::SetAutoSize(bool Value) { Change(FAutoSize, Value); }
