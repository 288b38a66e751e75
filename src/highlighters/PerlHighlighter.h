#pragma once

#include <cstdint>

#include "ScannerHighlighter.h"

// Colours Perl scripts. It keeps no range: every line is scanned from the same state (a string
// left open ends with its line), so it reports range 0 and ignores a range it is given. Words are
// compared with their letter case: "print" is a keyword, "Print" is not.
class TPerlHighlighter final : public TScannerHighlighter {
public:
    // Token kinds.
    enum : uint8_t {
        tkComment = 0,
        tkIdentifier = 1,
        tkKey = 2,
        tkNull = 3,  // the end of the line
        tkNumber = 4,
        tkOperator = 5,  // an operator written as a word: "eq", "and", ...
        tkPragma = 6,
        tkSpace = 7,
        tkString = 8,
        tkSymbol = 9,
        tkUnknown = 10,  // a character Perl does not use: the back quote, 127-255
        tkVariable = 11,
    };

    TPerlHighlighter();

    std::string LanguageName() const override { return "Perl"; }
    void Next() override;
    void NextToEndOfLine() override;

    THighlighterAttributes* CommentAttri() const { return FCommentAttri; }
    THighlighterAttributes* IdentifierAttri() const { return FIdentifierAttri; }
    THighlighterAttributes* InvalidAttri() const { return FInvalidAttri; }
    THighlighterAttributes* KeyAttri() const { return FKeyAttri; }
    THighlighterAttributes* NumberAttri() const { return FNumberAttri; }
    THighlighterAttributes* OperatorAttri() const { return FOperatorAttri; }
    THighlighterAttributes* PragmaAttri() const { return FPragmaAttri; }
    THighlighterAttributes* SpaceAttri() const { return FSpaceAttri; }
    THighlighterAttributes* StringAttri() const { return FStringAttri; }
    THighlighterAttributes* SymbolAttri() const { return FSymbolAttri; }
    THighlighterAttributes* VariableAttri() const { return FVariableAttri; }

private:
    void PointProc();
    void NumberProc();
    void DollarProc();
    void PercentOrXProc();
    void WordProc();
    void LowerProc();

    THighlighterAttributes* FCommentAttri;
    THighlighterAttributes* FIdentifierAttri;
    THighlighterAttributes* FInvalidAttri;
    THighlighterAttributes* FKeyAttri;
    THighlighterAttributes* FNumberAttri;
    THighlighterAttributes* FOperatorAttri;
    THighlighterAttributes* FPragmaAttri;
    THighlighterAttributes* FSpaceAttri;
    THighlighterAttributes* FStringAttri;
    THighlighterAttributes* FSymbolAttri;
    THighlighterAttributes* FVariableAttri;
};
