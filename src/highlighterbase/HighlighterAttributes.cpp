#include "HighlighterAttributes.h"

#include <vector>

#include "platform/Registry.h"
#include "platform/CodePage.h"
#include "platform/SysUtils.h"

THighlighterAttributes::THighlighterAttributes(const std::string& AName)
{
    SetBackground(clNone);
    SetForeground(clNone);
    FName = AName;
}

void THighlighterAttributes::Assign(const THighlighterAttributes& Source)
{
    if (&Source == this)
        return;
    const bool changed = FBackground != Source.FBackground || FForeground != Source.FForeground ||
                         FStyle != Source.FStyle;
    FName = Source.FName;
    FBackground = Source.FBackground;
    FForeground = Source.FForeground;
    FStyle = Source.FStyle;
    if (changed)
        Changed();
}

void THighlighterAttributes::Changed() { OnChange(this); }

void THighlighterAttributes::SetBackground(TColor Value)
{
    if (FBackground == Value)
        return;
    FBackground = Value;
    Changed();
}

void THighlighterAttributes::SetForeground(TColor Value)
{
    if (FForeground == Value)
        return;
    FForeground = Value;
    Changed();
}

void THighlighterAttributes::SetStyle(TFontStyles Value)
{
    Value &= 15;
    if (FStyle == Value)
        return;
    FStyle = Value;
    Changed();
}

bool THighlighterAttributes::LoadFromRegistry(Registry& Reg)
{
    const std::string key = Reg.CurrentPath();
    if (!Reg.OpenKeyReadOnly(FName))
        return false;
    if (Reg.ValueExists("Background"))
        SetBackground(Reg.ReadInteger("Background"));
    if (Reg.ValueExists("Foreground"))
        SetForeground(Reg.ReadInteger("Foreground"));
    if (Reg.ValueExists("Style")) {
        // Applied step by step through the setter, as each style bit is read.
        const int style = Reg.ReadInteger("Style");
        SetStyle((style & fsBold) ? fsBold : 0);
        if (style & fsItalic)
            SetStyle(FStyle | fsItalic);
        if (style & fsUnderline)
            SetStyle(FStyle | fsUnderline);
        if (style & fsStrikeOut)
            SetStyle(FStyle | fsStrikeOut);
    }
    Reg.OpenKeyReadOnly("\\" + key);
    return true;
}

bool THighlighterAttributes::SaveToRegistry(Registry& Reg)
{
    const std::string key = Reg.CurrentPath();
    if (!Reg.OpenKey(FName, true))
        return false;
    Reg.WriteInteger("Background", FBackground);
    Reg.WriteInteger("Foreground", FForeground);
    Reg.WriteInteger("Style", FStyle);
    Reg.OpenKey("\\" + key, false);
    return true;
}

namespace {

constexpr TColor kColorTable[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// A flag string counts as true unless it is "FALSE" (any case) or "0"; so the empty text is true.
bool FlagTrue(const std::string& s) { return !(SameText(s, "FALSE") || s == "0"); }

bool TableColor(int index, TColor& color)
{
    if (index < 0 || index > 15)
        return false;
    color = kColorTable[index];
    return true;
}

// What one attribute's colour settings hold, read in full before any of it is applied.
struct TColorSettings {
    TColor Background = clNone;
    TColor Foreground = clNone;
    TFontStyles Style = 0;
};

// A colour is either the system's default one or a table index; an index outside the table fails.
bool SettingsColor(bool useDefault, TColor defaultColor, int index, TColor& color)
{
    if (useDefault) {
        color = defaultColor;
        return true;
    }
    return TableColor(index, color);
}

// The newer layout: a key per attribute with one value per setting; all of them must be there.
bool ReadNewLayout(Registry& reg, const std::string& key, TColorSettings& settings)
{
    if (!reg.OpenKeyReadOnly(key))
        return false;
    for (const char* name : {"Foreground Color", "Background Color", "Bold", "Italic", "Underline",
                             "Default Foreground", "Default Background"})
        if (!reg.ValueExists(name))
            return false;
    const int fgIndex = reg.ReadInteger("Foreground Color");
    const int bgIndex = reg.ReadInteger("Background Color");
    const bool bold = FlagTrue(reg.ReadString("Bold"));
    const bool italic = FlagTrue(reg.ReadString("Italic"));
    const bool underline = FlagTrue(reg.ReadString("Underline"));
    const bool defaultFg = FlagTrue(reg.ReadString("Default Foreground"));
    const bool defaultBg = FlagTrue(reg.ReadString("Default Background"));
    if (!SettingsColor(defaultBg, clWindow, bgIndex, settings.Background) ||
        !SettingsColor(defaultFg, clWindowText, fgIndex, settings.Foreground))
        return false;
    settings.Style = (bold ? fsBold : 0) | (italic ? fsItalic : 0) | (underline ? fsUnderline : 0);
    return true;
}

// The first `count` fields of a comma-separated value; missing ones are empty.
std::vector<std::string> CommaFields(const std::string& value, size_t count)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = value.find(',', start);
        fields.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    fields.resize(count);
    return fields;
}

TFontStyles OldLayoutStyle(const std::string& letters)
{
    TFontStyles style = 0;
    for (char c : letters) {
        if (c == 'B')
            style |= fsBold;
        else if (c == 'I')
            style |= fsItalic;
        else if (c == 'U')
            style |= fsUnderline;
    }
    return style;
}

// A colour field of the older layout; its index is read only when the default flag is not "1",
// so a default colour never fails on the index beside it.
bool OldLayoutColor(const std::string& defaultFlag, TColor defaultColor, const std::string& index, TColor& color)
{
    const bool useDefault = defaultFlag == "1";
    return SettingsColor(useDefault, defaultColor, useDefault ? 0 : StrToInt(index), color);
}

// The older layout: one comma-separated value per attribute under the scheme's key.
bool ReadOldLayout(Registry& reg, const std::string& key, const std::string& attrName, TColorSettings& settings)
{
    if (!reg.OpenKeyReadOnly(key) || !reg.ValueExists(attrName))
        return false;
    const std::vector<std::string> fields = CommaFields(reg.ReadString(attrName), 7);
    settings.Style = OldLayoutStyle(fields[2]);
    return OldLayoutColor(fields[4], clWindow, fields[6], settings.Background) &&
           OldLayoutColor(fields[3], clWindowText, fields[5], settings.Foreground);
}

}  // namespace

bool THighlighterAttributes::LoadFromColorSettings(RegistryRoot RootKey, const std::string& Key,
                                                   const std::string& AttrName, bool OldStyle)
{
    try {
        Registry reg(RootKey);
        TColorSettings settings;
        const bool read = OldStyle ? ReadOldLayout(reg, Key, AttrName, settings)
                                   : ReadNewLayout(reg, Key + "\\" + AttrName, settings);
        if (!read)
            return false;
        SetBackground(settings.Background);
        SetForeground(settings.Foreground);
        SetStyle(settings.Style);
        return true;
    } catch (const Exception&) {
        return false;
    }
}
