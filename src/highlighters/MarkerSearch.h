#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "MarkerExpressions.h"
#include "gmMarker.h"

// The search of one line for the markers of every expression that the prefilters left in
// (MayMatch), appending them to Markers: the open markers in scheme order, then the close
// markers. The markers of the line before (Before) whose matches end within the first Kept
// characters, which the line shares with it, are taken over instead of searched again.
class TMarkerSearch {
public:
    TMarkerSearch(TMarkerExpressions& Expressions, std::string_view Line, const TLineScreen& Screen,
                  const std::vector<TgmMarker>& Before, size_t Kept, std::vector<TgmMarker>& Markers)
        : FExpressions(Expressions), FLine(Line), FScreen(Screen), FBefore(Before), FKept(Kept), FMarkers(Markers)
    {
    }

    // An expression that does not compile raises its message; the markers found before it stay.
    void Run();

private:
    // Where the kept markers of one expression end.
    struct TKeptEnd {
        size_t At;    // where its search goes on: one character after the last kept match
        size_t Next;  // where its first match not kept began (SIZE_MAX: none)
    };

    void FindAll(std::vector<TMarkerExpression>& List, bool Open);
    void Find(std::vector<TMarkerExpression>& List, size_t Index, bool Open);
    void CopyMarkers(const TMarkerExpression& Same, int Scheme);
    size_t ResumeAt(const TMarkerExpression& Expr, int Scheme, bool Open);
    size_t ResumeKept(const TMarkerExpression& Expr, int Scheme, bool Open);
    TKeptEnd TakeKeptMarkers(int Scheme, bool Open);
    size_t SkipSettledTries(int Terminator, size_t At, size_t Next) const;
    void FindMatches(const TMarkerExpression& Expr, size_t From, int Scheme, bool Open);

    TMarkerExpressions& FExpressions;
    std::string_view FLine;
    const TLineScreen& FScreen;
    const std::vector<TgmMarker>& FBefore;
    size_t FKept;
    std::vector<TgmMarker>& FMarkers;
};

// Sorts the markers by position; markers at one position keep the order they were found in.
void SortMarkers(std::vector<TgmMarker>& Markers);
