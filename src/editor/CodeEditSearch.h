#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The editor's plain-text matcher: finds every occurrence of Pattern in one line at a time and
// keeps their columns, so that search and replace can walk them in either direction and correct
// them after a replacement. Each editor owns one.
class TCodeEditSearch {
public:
    TCodeEditSearch();

    const std::string& Pattern() const { return FPattern; }
    // Always starts a new match count; a different text also forces a new shift table.
    void SetPattern(const std::string& Value);

    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);

    // A match must not be preceded or followed by a letter or digit.
    bool WholeWords() const { return FWholeWords; }
    void SetWholeWords(bool Value) { FWholeWords = Value; }

    // Collects the start columns (from 1) of every match of Pattern in Line, from left to right;
    // a match does not overlap the one before it. Line is 8-bit text that ends at its length,
    // NUL bytes included. Returns the number of matches found since Pattern was last set.
    // Raises ECodeEditError "Pattern is empty" when there is nothing to search for.
    int FindMatches(std::string_view Line);

    // The matches of the line given to the last FindMatches, in ascending order.
    int MatchCount() const { return static_cast<int>(FResults.size()); }
    // The start column of match Index (from 0), or 0 for an index outside the list.
    int MatchPosition(int Index) const;

    // Corrects the list after the match at Column was replaced by a text Delta characters shorter
    // (a negative Delta: longer): every later match moves left by Delta.
    void ShiftMatches(int Column, int Delta);

private:
    using TCaseTable = std::array<unsigned char, 256>;

    void InitShiftTable();
    // The start column of the next match after the scan position, or 0 when there is none.
    int Next();
    // The shift for the text character at 1-based position Pos; a position past the end of the
    // line counts as a character that does not occur in the pattern.
    std::size_t ShiftAt(std::size_t Pos) const;
    bool TestWholeWord(std::size_t First, std::size_t Last) const;
    unsigned char Text(std::size_t Pos) const { return static_cast<unsigned char>(FLine[Pos - 1]); }

    // Scan state of the line being searched; positions are 1-based and FRun is the text position
    // aligned with the pattern's last character.
    std::string_view FLine;
    std::size_t FRun = 0;

    std::string FPattern;
    int FCount = 0;
    std::size_t FLookAt = 0;
    std::size_t FPatLen = 0;
    std::size_t FPatLenPlus = 0;
    std::array<std::size_t, 256> FShift{};
    // One of two immutable tables shared by every engine; the engine's own setting picks it.
    const TCaseTable* FTrans;
    bool FCaseSensitive = false;
    bool FWholeWords = false;
    std::vector<int> FResults;
    bool FShiftInitialized = false;
};
