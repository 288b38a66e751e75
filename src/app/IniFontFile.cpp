/*
 * Turns a font into one comma-separated text and back, so that it fits in a single settings value.
 * WriteFont goes through FontToText and ReadFont through TextToFont, so these two must agree on
 * the order of the fields and on the letters; a change to one needs its match in the other.
 * Reading fills a temporary font and hands it over only after the last check.
 */
#include "IniFontFile.h"

#include "platform/Colors.h"
#include "platform/SysUtils.h"

std::string TINIFontFile::FontToText(const TFont& Font)
{
    std::string text = Font.Name() + "," + ColorToString(Font.Color()) + "," + std::to_string(Font.Size()) + ",";
    switch (Font.Pitch()) {
    case TFontPitch::fpDefault:
        text += 'd';
        break;
    case TFontPitch::fpVariable:
        text += 'v';
        break;
    case TFontPitch::fpFixed:
        text += 'f';
        break;
    }
    // Written even when no style letter follows: TextToFont needs this fourth comma to end the
    // pitch, as in "Arial,clBlack,10,d,".
    text += ',';
    if (Font.Style() & fsBold)
        text += 'b';
    if (Font.Style() & fsItalic)
        text += 'i';
    if (Font.Style() & fsUnderline)
        text += 'u';
    if (Font.Style() & fsStrikeOut)
        text += 's';
    return text;
}

bool TINIFontFile::TextToFont(std::string_view Text, TFont& Font)
{
    std::string_view s = Text;
    // Takes the text before the next comma; false when no comma remains.
    auto field = [&s](std::string_view& out) {
        const size_t comma = s.find(',');
        if (comma == std::string_view::npos)
            return false;
        out = s.substr(0, comma);
        s.remove_prefix(comma + 1);
        return true;
    };
    TFont f;  // the platform's default font properties
    std::string_view name, color, size, pitch;
    if (!field(name))
        return false;
    f.SetName(std::string(name));
    TColor c;
    if (!field(color) || !TryStringToColor(color, c))
        return false;
    f.SetColor(c);
    int32_t points;
    if (!field(size) || !TryStrToInt(size, points) || points < MinFontPoints || points > MaxFontPoints)
        return false;
    f.SetSize(points);
    if (!field(pitch))
        return false;
    // Any other pitch text is no error: f keeps the pitch it was constructed with.
    if (pitch == "d")
        f.SetPitch(TFontPitch::fpDefault);
    else if (pitch == "v")
        f.SetPitch(TFontPitch::fpVariable);
    else if (pitch == "f")
        f.SetPitch(TFontPitch::fpFixed);
    TFontStyles style = 0;
    // s now holds what follows the fourth comma; it may be empty, and unknown letters are skipped.
    for (char ch : s) {
        if (ch == 'b')
            style |= fsBold;
        else if (ch == 'i')
            style |= fsItalic;
        else if (ch == 'u')
            style |= fsUnderline;
        else if (ch == 's')
            style |= fsStrikeOut;
    }
    f.SetStyle(style);
    Font.Assign(f);
    return true;
}

void TINIFontFile::WriteFont(std::string_view Section, std::string_view Ident, const TFont& Font)
{
    WriteString(Section, Ident, FontToText(Font));
}

TFont& TINIFontFile::ReadFont(std::string_view Section, std::string_view Ident, TFont& Font) const
{
    // The result can be ignored: after a failure Font still holds the caller's value, which so
    // serves as the default.
    TextToFont(ReadString(Section, Ident, ""), Font);
    return Font;
}
