#pragma once

#include <cstdint>
#include <string>

#include "Colors.h"
#include "Events.h"

// Font style set: bold 1, italic 2, underline 4, strike-out 8.
using TFontStyles = uint8_t;
enum : TFontStyles { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

enum class TFontPitch { fpDefault, fpVariable, fpFixed };

inline constexpr uint8_t DEFAULT_CHARSET = 1;

// A font description: face name, colour, height, pitch, style and character set. The size in
// points and the height in pixels are two views of one value at the screen's 96 pixels per inch.
// Every setter that changes a value fires OnChange.
class TFont : public TObject {
public:
    static constexpr int PixelsPerInch = 96;

    TFont();
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);  // takes the values, keeps its own OnChange; fires once
    void Assign(const TFont& Source) { *this = Source; }

    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // Negative: the character height in pixels; positive: the cell height.
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    int Size() const;
    void SetSize(int Value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    uint8_t Charset() const { return FCharset; }
    void SetCharset(uint8_t Value);

    bool SameAs(const TFont& other) const;

    TNotifyEvent OnChange;

private:
    void Changed() { OnChange(this); }

    std::string FName;
    TColor FColor;
    int FHeight;
    TFontPitch FPitch = TFontPitch::fpDefault;
    TFontStyles FStyle = 0;
    uint8_t FCharset = DEFAULT_CHARSET;
};
