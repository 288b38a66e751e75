/*
 * Translates colours between their integer value and their text form, and resolves system colours
 * to plain RGB values. Both directions of the name lookup scan one identifier table from the top;
 * text that is no identifier is then tried as a number. System colours are read from a
 * process-wide palette that SetSystemColor can change at any time, so a resolved value holds only
 * until the next change.
 */
#include "Colors.h"

#include <array>
#include <atomic>

#include "CodePage.h"
#include "Exception.h"
#include "SysUtils.h"

namespace {

struct TIdent {
    TColor Value;
    const char* Name;
};

// Order matters where two names share a value: the first one is the name written.
constexpr TIdent kIdents[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
    // Accepted on reading only.
    {clLtGray, "clLtGray"},
    {clDkGray, "clDkGray"},
};

// A light desktop palette, indexed by system colour number.
std::array<std::atomic<int32_t>, 25> gSystemColors = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000,
    0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
    0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF,
};

}  // namespace

// Ident is left untouched when no name matches. 0xC0C0C0 yields clSilver, as the scan stops before
// it reaches clLtGray.
bool ColorToIdent(TColor Color, std::string& Ident)
{
    for (const TIdent& id : kIdents) {
        if (id.Value == Color) {
            Ident = id.Name;
            return true;
        }
    }
    return false;
}

bool IdentToColor(std::string_view Ident, TColor& Color)
{
    for (const TIdent& id : kIdents) {
        if (SameText(Ident, id.Name)) {
            Color = id.Value;
            return true;
        }
    }
    return false;
}

std::string ColorToString(TColor Color)
{
    std::string ident;
    if (ColorToIdent(Color, ident))
        return ident;
    // The digits follow the stored order, blue first: 0x123456 becomes "$00123456", with 0x56 as
    // red.
    return "$" + IntToHex(static_cast<uint32_t>(Color), 8);
}

bool TryStringToColor(std::string_view S, TColor& Color)
{
    if (IdentToColor(S, Color))
        return true;
    // Parsed into a local, so Color keeps its old value when the text is neither a name nor a
    // number.
    int32_t v;
    if (!TryStrToInt(S, v))
        return false;
    Color = v;
    return true;
}

TColor StringToColor(std::string_view S)
{
    TColor c;
    if (!TryStringToColor(S, c))
        throw EConvertError("'" + std::string(S) + "' is not a valid integer value");
    return c;
}

int32_t ColorToRGB(TColor Color)
{
    // The system colour flag is the sign bit of TColor, so a negative value means a palette index:
    // clWindow is 0x80000005 and reads entry 5. Other values, clNone and clDefault included, are
    // returned unchanged.
    if (Color < 0) {
        const int index = Color & 0xFF;
        // An index beyond the table gives black.
        return index < static_cast<int>(gSystemColors.size()) ? gSystemColors[static_cast<size_t>(index)].load() : 0;
    }
    return Color;
}

// An index outside the table is ignored. Each entry is atomic by itself, so a reader on another
// thread sees either the old or the new colour, but may see a palette that is only partly
// replaced.
void SetSystemColor(int Index, int32_t RGB)
{
    if (Index >= 0 && Index < static_cast<int>(gSystemColors.size()))
        gSystemColors[static_cast<size_t>(Index)] = RGB;
}
