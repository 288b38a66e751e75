#pragma once

#include <cstdint>

#include "ScannerHighlighter.h"

// Colours JavaScript: script files, and script blocks inside pages. The range carries an open
// "/*" comment into the next line.
class TJScriptHighlighter final : public TScannerHighlighter {
public:
    // Token kinds.
    enum : uint8_t {
        tkComment = 0,
        tkIdentifier = 1,
        tkKey = 2,
        tkNull = 3,  // the end of the line
        tkNumber = 4,
        tkSpace = 5,
        tkString = 6,
        tkSymbol = 7,
        tkUnknown = 8,  // any other character
    };
    // Ranges.
    enum : uint8_t { rsUnknown = 0, rsANSI = 1 };  // rsANSI: inside a comment opened by "/*"

    TJScriptHighlighter();

    std::string LanguageName() const override { return "Javascript"; }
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
