#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gmMarker.h"

// The markers of lines searched before, which a new line of a multi-language highlighter takes
// over instead of searching: a short line searched lately has the same markers again (a page
// repeats the lines that open and close its blocks again and again), and a long line changed
// further on (a key typed in it) keeps those of its matches that end before the change.
class TMarkerCache {
public:
    // The shortest line whose markers are taken over from the line before: a shorter one is
    // searched again in less time than comparing it takes.
    static constexpr size_t MinReuseLength = 1024;
    static constexpr size_t MaxKeptLineLength = 256;

    // A short line searched lately and the markers found in it.
    struct TKeptLine {
        bool Set = false;
        std::string Text;
        std::vector<TgmMarker> Markers;  // each unused, their texts not pointed at

        bool Holds(std::string_view Line) const { return Set && Text == Line; }
        void Keep(std::string_view Line, const std::vector<TgmMarker>& Found);
    };
    // What a new line takes over from the line it may be a change of.
    struct TTakeOver {
        size_t Kept = 0;          // how many characters from its start are the same (0: nothing taken)
        bool SpareTaken = false;  // the markers are those of the long line put aside
    };

    // Forgets the short lines: their markers were found with expressions now changed.
    void ClearKeptLines();
    // The place of a short line's markers, which may hold another line's; null for a long line.
    TKeptLine* KeptLine(std::string_view Line)
    {
        if (Line.size() > MaxKeptLineLength)
            return nullptr;
        return &FKeptLines[std::hash<std::string_view>{}(Line) % KeptLineSlots];
    }

    // Before NewValue is searched, whose markers are to replace Markers, those of Line: a long
    // new line takes over the markers of the current line when that is long and LineKnown (its
    // markers found with the expressions compiled now, at Version), else those of the long line
    // put aside, into Before. A short new line puts a long current line and its markers aside, so
    // that a long line whose next change comes after the lines below it are painted is still
    // read on from its markers.
    // (Called for every line: most are short and come after short ones.)
    TTakeOver TakeOver(std::string_view NewValue, std::string& Line, std::vector<TgmMarker>& Markers, bool LineKnown,
                       uint64_t Version)
    {
        FBefore.clear();
        const bool longLineKnown = LineKnown && Line.size() >= MinReuseLength;
        if (NewValue.size() >= MinReuseLength)
            return TakeOverLong(NewValue, longLineKnown, Line, Markers, Version);
        if (longLineKnown)
            PutAside(Line, Markers, Version);
        return {};
    }
    // The markers taken over, as found in the line before (their texts point into it).
    const std::vector<TgmMarker>& Before() const { return FBefore; }
    // The line that took over the markers of the line put aside is stored: that one goes.
    void DropSpare();

private:
    static constexpr size_t KeptLineSlots = 256;

    TTakeOver TakeOverLong(std::string_view NewValue, bool LongLineKnown, std::string_view Line,
                           std::vector<TgmMarker>& Markers, uint64_t Version);
    void PutAside(std::string& Line, std::vector<TgmMarker>& Markers, uint64_t Version);

    std::vector<TgmMarker> FBefore;
    // A long line and its markers, put aside when shorter lines came after it; found with the
    // expressions as compiled at FSpareVersion (UINT64_MAX: none).
    std::string FSpareLine;
    std::vector<TgmMarker> FSpareMarkers;
    uint64_t FSpareVersion = UINT64_MAX;
    // Each short line with markers in the slot its text hashes to.
    std::vector<TKeptLine> FKeptLines;
};
