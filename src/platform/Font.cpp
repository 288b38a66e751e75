/*
 * Holds a font's values and tells the owner when one changes. Each setter compares first and
 * stores and notifies only on a real difference, so a handler that sets the same value again
 * causes no further call. Points are not stored but converted to and from the pixel height.
 */
#include "Font.h"

#include <cmath>

namespace {
// Rounds a * b / c to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c)
{
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}
}  // namespace

// The platform's default font properties.
TFont::TFont() : FName("Sans Serif"), FColor(clWindowText), FHeight(-MulDiv(8, PixelsPerInch, 72)) {}

// OnChange is left out, so a copy starts without the source's handler.
TFont::TFont(const TFont& other)
    : TObject(other),
      FName(other.FName),
      FColor(other.FColor),
      FHeight(other.FHeight),
      FPitch(other.FPitch),
      FStyle(other.FStyle),
      FCharset(other.FCharset)
{
}

TFont& TFont::operator=(const TFont& other)
{
    if (this == &other || SameAs(other))
        return *this;
    FName = other.FName;
    FColor = other.FColor;
    FHeight = other.FHeight;
    FPitch = other.FPitch;
    FStyle = other.FStyle;
    FCharset = other.FCharset;
    // Fires only after all six fields are stored, so the handler never sees a half-assigned font.
    Changed();
    return *this;
}

bool TFont::SameAs(const TFont& o) const
{
    return FName == o.FName && FColor == o.FColor && FHeight == o.FHeight && FPitch == o.FPitch &&
           FStyle == o.FStyle && FCharset == o.FCharset;
}

void TFont::SetName(const std::string& Value)
{
    if (Value.empty() || Value == FName)
        return;
    FName = Value;
    Changed();
}

void TFont::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    Changed();
}

void TFont::SetHeight(int Value)
{
    if (Value == FHeight)
        return;
    FHeight = Value;
    Changed();
}

// Rounded: the default height -11 gives 8.25, so 8 points. A positive height gives a negative
// size.
int TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch); }

void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, PixelsPerInch, 72)); }

void TFont::SetPitch(TFontPitch Value)
{
    if (Value == FPitch)
        return;
    FPitch = Value;
    Changed();
}

void TFont::SetStyle(TFontStyles Value)
{
    // Masked before comparing, so bits outside the four styles cannot count as a change.
    Value &= 15;
    if (Value == FStyle)
        return;
    FStyle = Value;
    Changed();
}

void TFont::SetCharset(uint8_t Value)
{
    if (Value == FCharset)
        return;
    FCharset = Value;
    Changed();
}
