#pragma once

#include <cstdint>

#include "ScannerHighlighter.h"

// Colours VBScript blocks inside pages. It keeps no range: every line is scanned from the same
// state, so it reports range 0 and ignores a range it is given.
class TVBScriptHighlighter final : public TScannerHighlighter {
public:
    // Token kinds.
    enum : uint8_t {
        tkComment = 0,
        tkIdentifier = 1,  // also every character no other rule takes
        tkKey = 2,
        tkNull = 3,  // the end of the line
        tkNumber = 4,
        tkSpace = 5,
        tkString = 6,  // also date literals
        tkSymbol = 7,
    };

    TVBScriptHighlighter();

    std::string LanguageName() const override { return "MS VBScript"; }
    void Next() override;
    void NextToEndOfLine() override;

    THighlighterAttributes* CommentAttri() const { return FCommentAttri; }
    THighlighterAttributes* IdentifierAttri() const { return FIdentifierAttri; }
    THighlighterAttributes* KeyAttri() const { return FKeyAttri; }
    THighlighterAttributes* NumberAttri() const { return FNumberAttri; }
    THighlighterAttributes* SpaceAttri() const { return FSpaceAttri; }
    THighlighterAttributes* StringAttri() const { return FStringAttri; }
    THighlighterAttributes* SymbolAttri() const { return FSymbolAttri; }

private:
    THighlighterAttributes* FCommentAttri;
    THighlighterAttributes* FIdentifierAttri;
    THighlighterAttributes* FKeyAttri;
    THighlighterAttributes* FNumberAttri;
    THighlighterAttributes* FSpaceAttri;
    THighlighterAttributes* FStringAttri;
    THighlighterAttributes* FSymbolAttri;
};
