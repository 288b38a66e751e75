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

}  // namespace

bool THighlighterAttributes::LoadFromColorSettings(RegistryRoot RootKey, const std::string& Key,
                                                   const std::string& AttrName, bool OldStyle)
{
    try {
        Registry reg(RootKey);
        TColor background, foreground;
        TFontStyles style = 0;
        if (!OldStyle) {
            if (!reg.OpenKeyReadOnly(Key + "\\" + AttrName))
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
            if (defaultBg)
                background = clWindow;
            else if (!TableColor(bgIndex, background))
                return false;
            if (defaultFg)
                foreground = clWindowText;
            else if (!TableColor(fgIndex, foreground))
                return false;
            style = (bold ? fsBold : 0) | (italic ? fsItalic : 0) | (underline ? fsUnderline : 0);
        } else {
            if (!reg.OpenKeyReadOnly(Key) || !reg.ValueExists(AttrName))
                return false;
            const std::string value = reg.ReadString(AttrName);
            std::vector<std::string> fields;
            size_t start = 0;
            for (;;) {
                const size_t comma = value.find(',', start);
                fields.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
            fields.resize(7);
            for (char c : fields[2]) {
                if (c == 'B')
                    style |= fsBold;
                else if (c == 'I')
                    style |= fsItalic;
                else if (c == 'U')
                    style |= fsUnderline;
            }
            if (fields[4] == "1")
                background = clWindow;
            else if (!TableColor(StrToInt(fields[6]), background))
                return false;
            if (fields[3] == "1")
                foreground = clWindowText;
            else if (!TableColor(StrToInt(fields[5]), foreground))
                return false;
        }
        SetBackground(background);
        SetForeground(foreground);
        SetStyle(style);
        return true;
    } catch (const Exception&) {
        return false;
    }
}
