#include "MarkerSearch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "RegexEngine.h"
#include "platform/Exception.h"

void TMarkerSearch::Run()
{
    FindAll(FExpressions.Starts(), true);
    FindAll(FExpressions.Ends(), false);
}

void TMarkerSearch::FindAll(std::vector<TMarkerExpression>& List, bool Open)
{
    for (size_t i = 0; i < List.size(); ++i)
        if (List[i].MayMatch)
            Find(List, i, Open);
}

// The markers of one expression, or a copy of those of the same expression found before (unless
// some were taken over from the line before, which the search does not repeat).
void TMarkerSearch::Find(std::vector<TMarkerExpression>& List, size_t Index, bool Open)
{
    TMarkerExpression& expr = List[Index];
    expr.Found = FMarkers.size();
    const int scheme = static_cast<int>(Index);
    if (expr.SameAs >= 0 && FKept == 0 && List[static_cast<size_t>(expr.SameAs)].MayMatch)
        CopyMarkers(List[static_cast<size_t>(expr.SameAs)], scheme);
    else
        FindMatches(expr, ResumeAt(expr, scheme, Open), scheme, Open);
    expr.FoundEnd = FMarkers.size();
}

void TMarkerSearch::CopyMarkers(const TMarkerExpression& Same, int Scheme)
{
    for (size_t k = Same.Found; k < Same.FoundEnd; ++k) {
        TgmMarker m = FMarkers[k];
        m.Scheme = m.OwningScheme = Scheme;
        FMarkers.push_back(m);
    }
}

// Where the search of one expression starts. (No match begins before the expression's first
// place in the line.)
size_t TMarkerSearch::ResumeAt(const TMarkerExpression& Expr, int Scheme, bool Open)
{
    const size_t at = ResumeKept(Expr, Scheme, Open);
    return FExpressions.Narrowed(Expr) ? std::max(at, Expr.First) : at;
}

// After the markers of the expression that are known still: those taken over from the line before
// for an expression whose matches end at a byte of their own (a try reads no further).
size_t TMarkerSearch::ResumeKept(const TMarkerExpression& Expr, int Scheme, bool Open)
{
    if (FScreen.From >= FKept || Expr.Terminator < 0)
        return FScreen.From;
    const TKeptEnd kept = TakeKeptMarkers(Scheme, Open);
    return SkipSettledTries(Expr.Terminator, kept.At, kept.Next);
}

// Appends the expression's markers of the line before that end within the kept characters.
TMarkerSearch::TKeptEnd TMarkerSearch::TakeKeptMarkers(int Scheme, bool Open)
{
    TKeptEnd kept{FScreen.From, SIZE_MAX};
    for (const TgmMarker& m : FBefore) {
        if (m.Scheme != Scheme || m.Open != Open)
            continue;
        const size_t end = static_cast<size_t>(m.Position - 1 + m.Length);
        if (end > FKept) {
            kept.Next = static_cast<size_t>(m.Position - 1);
            break;
        }
        FMarkers.push_back(m);
        FMarkers.back().Used = false;
        kept.At = end + 1;  // the search goes on one character after a match
    }
    return kept;
}

// Every try between the last match kept (At) and the next one (Next) failed before, and a try
// that reads up to its terminator before the change fails again: none is made again. (Not past a
// NUL, though: a search that finds nothing before one ends the expression's search.)
size_t TMarkerSearch::SkipSettledTries(int Terminator, size_t At, size_t Next) const
{
    const void* last = memrchr(FLine.data(), Terminator, FKept);
    if (!last)
        return At;
    const size_t settled =
        std::min(static_cast<size_t>(static_cast<const char*>(last) - FLine.data()) + 1, Next);
    if (settled <= At)
        return At;
    if (const void* nul = std::memchr(FLine.data() + At, 0, settled - At))
        return static_cast<size_t>(static_cast<const char*>(nul) - FLine.data());
    return settled;
}

// Every match of one expression in the line, left to right, searching from From (before which
// no match can begin). The search resumes one character after the end of a match, so two matches
// with nothing between them make one marker, and an empty match still moves on. Each search sees
// the rest of the line up to its first NUL.
void TMarkerSearch::FindMatches(const TMarkerExpression& Expr, size_t From, int Scheme, bool Open)
{
    if (!Expr.Error.empty())
        throw Exception(Expr.Error);
    const size_t size = FLine.size();
    const size_t textEnd = std::min(FScreen.Nul, size);
    const bool narrowed = FExpressions.Narrowed(Expr);
    size_t nul = FScreen.Nul;
    for (size_t offset = From; offset < size;) {
        // No match begins in the line's text after its last place with the expression's first
        // bytes. (Past the NUL that ends the text, the search goes on as the matcher decides.)
        if (narrowed && offset > Expr.Last && offset <= textEnd)
            break;
        if (nul < offset)
            nul = FLine.find('\0', offset);
        const size_t stop = nul == std::string_view::npos ? size : nul;
        if (!Expr.Engine->ExecNulFree(FLine.substr(offset, stop - offset)))
            break;
        const int p = Expr.Engine->MatchPosition(0);
        const int len = Expr.Engine->MatchLength(0);
        // (The text is pointed at once the line is kept.)
        FMarkers.push_back({Scheme, Scheme, static_cast<int>(offset) + p, len, Open, {}});
        offset += static_cast<size_t>(p + len);
    }
}

// A line holds few markers, which an insertion sort orders without a buffer.
void SortMarkers(std::vector<TgmMarker>& Markers)
{
    const auto byPosition = [](const TgmMarker& A, const TgmMarker& B) { return A.Position < B.Position; };
    if (Markers.size() > 16) {
        std::stable_sort(Markers.begin(), Markers.end(), byPosition);
        return;
    }
    for (size_t i = 1; i < Markers.size(); ++i)
        for (size_t j = i; j > 0 && byPosition(Markers[j], Markers[j - 1]); --j)
            std::swap(Markers[j], Markers[j - 1]);
}
