#pragma once

#include <cstdint>

#include "ScannerHighlighter.h"

// Colours PHP scripts; the whole file is read as script. Keywords are compared without regard to
// letter case. The range carries an unclosed string or "/*" comment into the next line.
class TPHPHighlighter final : public TScannerHighlighter {
public:
    // Token kinds.
    enum : uint8_t {
        tkComment = 0,
        tkIdentifier = 1,
        tkInvalidSymbol = 2,  // the at sign
        tkKey = 3,
        tkNull = 4,  // the end of the line
        tkNumber = 5,
        tkSpace = 6,
        tkString = 7,
        tkSymbol = 8,
        tkUnknown = 9,  // any other character, shown as an identifier
        tkVariable = 10,
    };
    // Ranges.
    enum : uint8_t {
        rsUnknown = 0,
        rsSingleQuoted = 1,  // inside a string opened by "'"
        rsDoubleQuoted = 2,  // inside a string opened by a double quote
        rsComment = 3,       // inside a comment opened by "/*"
    };

    TPHPHighlighter();

    std::string LanguageName() const override { return "PHP"; }
    void Next() override;
    void NextToEndOfLine() override;

    THighlighterAttributes* CommentAttri() const { return FCommentAttri; }
    THighlighterAttributes* IdentifierAttri() const { return FIdentifierAttri; }
    THighlighterAttributes* InvalidSymbolAttri() const { return FInvalidSymbolAttri; }
    THighlighterAttributes* KeyAttri() const { return FKeyAttri; }
    THighlighterAttributes* NumberAttri() const { return FNumberAttri; }
    THighlighterAttributes* SpaceAttri() const { return FSpaceAttri; }
    THighlighterAttributes* StringAttri() const { return FStringAttri; }
    THighlighterAttributes* SymbolAttri() const { return FSymbolAttri; }
    THighlighterAttributes* VariableAttri() const { return FVariableAttri; }

private:
    void ContinuationProc();
    // The body of a string from the scan position: past its closing quote, which ends the range,
    // or to the end of the line, which leaves the range open.
    void StringBody();

    THighlighterAttributes* FCommentAttri;
    THighlighterAttributes* FIdentifierAttri;
    THighlighterAttributes* FInvalidSymbolAttri;
    THighlighterAttributes* FKeyAttri;
    THighlighterAttributes* FNumberAttri;
    THighlighterAttributes* FSpaceAttri;
    THighlighterAttributes* FStringAttri;
    THighlighterAttributes* FSymbolAttri;
    THighlighterAttributes* FVariableAttri;
};
