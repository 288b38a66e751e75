#pragma once

#include <cstdint>

#include "ScannerHighlighter.h"

// Colours HTML pages: tag names (known ones as keywords, others in a warning style), attribute
// names and values, quoted strings, the text between tags, character entities in that text,
// comments and server blocks ("<%" ... "%>"). The range carries the tag, comment, server-block
// and text states from one line into the next.
class THTMLHighlighter final : public TScannerHighlighter {
public:
    // Token kinds.
    enum : uint8_t {
        tkAmpersand = 0,   // a character entity in the text
        tkASP = 1,         // a server block
        tkComment = 2,
        tkIdentifier = 3,  // an attribute name
        tkKey = 4,         // a tag name of the table
        tkNull = 5,        // the end of the line
        tkSpace = 6,
        tkString = 7,      // quoted text outside a value position
        tkSymbol = 8,
        tkText = 9,
        tkUndefKey = 10,   // a tag name not in the table
        tkValue = 11,      // an attribute value
    };
    // Ranges: the scanner state between tokens and lines.
    enum : uint8_t {
        rsAmpersand = 0,  // the text procedure found an entity; it is the next token
        rsASP = 1,
        rsComment = 2,
        rsKey = 3,        // just after "<": the next word is the tag name
        rsParam = 4,      // inside a tag
        rsText = 5,
        rsValue = 7,      // after "=" inside a tag
    };

    THTMLHighlighter();

    std::string LanguageName() const override { return "HTML Document"; }
    void Next() override;
    void NextToEndOfLine() override;
    // The entity found ahead is forgotten with the state it belonged to.
    void SetRange(TRange Value) override;
    void ResetRange() override;

    THighlighterAttributes* ASPAttri() const { return FASPAttri; }
    THighlighterAttributes* CommentAttri() const { return FCommentAttri; }
    THighlighterAttributes* IdentifierAttri() const { return FIdentifierAttri; }
    THighlighterAttributes* KeyAttri() const { return FKeyAttri; }
    THighlighterAttributes* SpaceAttri() const { return FSpaceAttri; }
    THighlighterAttributes* SymbolAttri() const { return FSymbolAttri; }
    THighlighterAttributes* TextAttri() const { return FTextAttri; }
    THighlighterAttributes* UndefKeyAttri() const { return FUndefKeyAttri; }
    THighlighterAttributes* ValueAttri() const { return FValueAttri; }
    THighlighterAttributes* AndAttri() const { return FAndAttri; }

protected:
    // The entity found ahead of the scan goes with it.
    uint64_t TokenState() const override { return static_cast<uint64_t>(FEntity + 1); }
    void SetTokenState(uint64_t Value) override;

private:
    void CharProc();
    void ASPProc();
    void CommentProc();
    void TextProc();
    void TagOpenProc();
    void WordProc();
    void StringProc();
    void AmpersandProc();
    void SpaceProc();
    size_t SkipTagTokens(size_t Run);
    // The index of the first entity that the text at Pos starts with, or -1.
    int MatchEntity(size_t Pos) const;
    bool EntityAt(int Index, size_t Pos) const;

    int FEntity = -1;  // the entity the text procedure found at the scan position, or -1

    THighlighterAttributes* FASPAttri;
    THighlighterAttributes* FCommentAttri;
    THighlighterAttributes* FIdentifierAttri;
    THighlighterAttributes* FKeyAttri;
    THighlighterAttributes* FSpaceAttri;
    THighlighterAttributes* FSymbolAttri;
    THighlighterAttributes* FTextAttri;
    THighlighterAttributes* FUndefKeyAttri;
    THighlighterAttributes* FValueAttri;
    THighlighterAttributes* FAndAttri;
};
