#pragma once

#include <cstdint>

#include "ScannerHighlighter.h"

// Colours style sheets: style-sheet files, and style blocks inside pages. The keywords are the
// parts of property names and units; the range carries an open "/*" comment into the next line.
class TCssHighlighter final : public TScannerHighlighter {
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
    enum : uint8_t { rsUnknown = 0, rsCStyle = 1 };  // rsCStyle: inside a comment opened by "/*"

    TCssHighlighter();

    std::string LanguageName() const override { return "Cascading Stylesheets"; }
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
    struct TCommentEnd {
        size_t Run;   // where the scan goes on
        bool Closed;  // the comment's "*/" was found
    };
    // The body of a "/*" comment from Run, whose character must be no terminator, with the line's
    // terminator at End: past its "*/", or at the end of the line (a line feed, carriage return or
    // the terminator), as the shared comment procedure reads it, with the characters that matter
    // found sixteen at a time. The end comes back in registers, so the scan position of the
    // caller need not live in memory.
    static TCommentEnd ScanCommentBody(const unsigned char* Line, size_t Run, size_t End);
    void ContinueComment(const unsigned char* Line, size_t Run);
    size_t OpenComment(const unsigned char* Line, size_t Run);

    THighlighterAttributes* FCommentAttri;
    THighlighterAttributes* FIdentifierAttri;
    THighlighterAttributes* FKeyAttri;
    THighlighterAttributes* FNumberAttri;
    THighlighterAttributes* FSpaceAttri;
    THighlighterAttributes* FStringAttri;
    THighlighterAttributes* FSymbolAttri;
};
