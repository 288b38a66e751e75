#pragma once

#include <string_view>

#include "platform/Font.h"
#include "platform/ProfileFile.h"

inline constexpr int MinFontPoints = 1;
inline constexpr int MaxFontPoints = 400;

// A settings file that also stores fonts, as one text value:
// name "," colour "," size "," pitch letter "," style letters, e.g. "Courier New,clBlack,10,f,bi".
class TINIFontFile : public ProfileFile {
public:
    using ProfileFile::ProfileFile;

    void WriteFont(std::string_view Section, std::string_view Ident, const TFont& Font);
    // Assigns the font the value describes to Font when the value is complete and valid; an
    // incomplete or malformed value leaves Font as it was. Returns Font in every case.
    TFont& ReadFont(std::string_view Section, std::string_view Ident, TFont& Font) const;

    static std::string FontToText(const TFont& Font);
    // False (and Font untouched) for an incomplete or malformed text; a size outside
    // MinFontPoints..MaxFontPoints counts as malformed: no screen font draws it.
    static bool TextToFont(std::string_view Text, TFont& Font);
};
