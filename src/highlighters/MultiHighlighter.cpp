#include "MultiHighlighter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "RegexEngine.h"
#include "platform/Colors.h"
#include "platform/Exception.h"
#include "platform/Font.h"

// ---- TgmScheme ----------------------------------------------------------------------------------

TgmScheme::TgmScheme(TgmSchemes* Collection)
    : FCollection(Collection), FMarkerAttri(std::make_unique<THighlighterAttributes>("Marker"))
{
    FMarkerAttri->SetBackground(clYellow);
    FMarkerAttri->SetStyle(fsBold);
}

TgmScheme::~TgmScheme() = default;

void TgmScheme::Assign(const TgmScheme& Source)
{
    if (&Source == this)
        return;
    SetStartExpr(Source.FStartExpr);
    SetEndExpr(Source.FEndExpr);
    SetHighlighter(Source.FHighlighter);
    FMarkerAttri->Assign(*Source.FMarkerAttri);
    FSchemeName = Source.FSchemeName;
}

void TgmScheme::SetStartExpr(const std::string& Value)
{
    if (Value == FStartExpr)
        return;
    FStartExpr = Value;
    if (FCollection)
        FCollection->Changed();
}

void TgmScheme::SetEndExpr(const std::string& Value)
{
    if (Value == FEndExpr)
        return;
    FEndExpr = Value;
    if (FCollection)
        FCollection->Changed();
}

void TgmScheme::SetHighlighter(TCustomHighlighter* Value)
{
    if (Value == FHighlighter)
        return;
    FHighlighter = Value;
    if (FCollection)
        FCollection->HighlightersChanged();
}

// ---- TgmSchemes ---------------------------------------------------------------------------------

TgmScheme* TgmSchemes::Add()
{
    FItems.push_back(std::make_unique<TgmScheme>(this));
    Changed();
    return FItems.back().get();
}

TgmScheme* TgmSchemes::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FItems[static_cast<size_t>(Index)].get();
}

void TgmSchemes::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    FItems.erase(FItems.begin() + Index);
    Changed();
    HighlightersChanged();
}

void TgmSchemes::Clear()
{
    FItems.clear();
    Changed();
    HighlightersChanged();
}

void TgmSchemes::Assign(const TgmSchemes& Source)
{
    if (&Source == this)
        return;
    FItems.clear();
    for (const auto& item : Source.FItems)
        Add()->Assign(*item);
    Changed();
    HighlightersChanged();
}

void TgmSchemes::HighlightersChanged()
{
    if (FOwner)
        FOwner->WatchHighlighters();
}

// ---- TMultiHighlighter --------------------------------------------------------------------------

TMultiHighlighter::TMultiHighlighter() : FSchemes(std::make_unique<TgmSchemes>(this)) {}

TMultiHighlighter::~TMultiHighlighter()
{
    while (!FWatched.empty())
        Unwatch(FWatched.back());
}

void TMultiHighlighter::SetDefaultHighlighter(TCustomHighlighter* Value)
{
    FDefaultHighlighter = Value;
    DropSession();
    WatchHighlighters();
}

void TMultiHighlighter::WatchHighlighters()
{
    std::vector<TCustomHighlighter*> wanted;
    const auto want = [&](TCustomHighlighter* H) {
        if (H && H != this && std::find(wanted.begin(), wanted.end(), H) == wanted.end())
            wanted.push_back(H);
    };
    want(FDefaultHighlighter);
    for (int i = 0; i < FSchemes->Count(); ++i)
        want(FSchemes->Items(i)->Highlighter());
    for (size_t i = FWatched.size(); i-- > 0;)
        if (std::find(wanted.begin(), wanted.end(), FWatched[i]) == wanted.end())
            Unwatch(FWatched[i]);
    for (TCustomHighlighter* h : wanted) {
        if (std::find(FWatched.begin(), FWatched.end(), h) != FWatched.end())
            continue;
        h->HookAttributeChange(TNotifyEvent::Bind<&TMultiHighlighter::SubHighlighterChanged>(this));
        h->AddFreeNotification(TNotifyEvent::Bind<&TMultiHighlighter::SubHighlighterDestroying>(this));
        FWatched.push_back(h);
    }
}

void TMultiHighlighter::Unwatch(TCustomHighlighter* H)
{
    H->UnhookAttributeChange(TNotifyEvent::Bind<&TMultiHighlighter::SubHighlighterChanged>(this));
    H->RemoveFreeNotification(TNotifyEvent::Bind<&TMultiHighlighter::SubHighlighterDestroying>(this));
    FWatched.erase(std::find(FWatched.begin(), FWatched.end(), H));
}

void TMultiHighlighter::SubHighlighterChanged(TObject*) { AttributeChanged(this); }

void TMultiHighlighter::SubHighlighterDestroying(TObject* Sender)
{
    auto* gone = dynamic_cast<TCustomHighlighter*>(Sender);
    if (!gone || std::find(FWatched.begin(), FWatched.end(), gone) == FWatched.end())
        return;
    Unwatch(gone);
    // Nothing may go on handing text to a highlighter that is gone. The references are dropped
    // directly: each of them is known not to be watched any more.
    if (FDefaultHighlighter == gone)
        FDefaultHighlighter = nullptr;
    for (int i = 0; i < FSchemes->Count(); ++i) {
        TgmScheme* scheme = FSchemes->Items(i);
        if (scheme->Highlighter() == gone)
            scheme->FHighlighter = nullptr;
    }
    DropSession();
}

TCustomHighlighter* TMultiHighlighter::SchemeHighlighter(int Scheme) const
{
    const TgmScheme* s = FSchemes->Items(Scheme);
    return s ? s->Highlighter() : nullptr;
}

int TMultiHighlighter::CurrentScheme() const
{
    return FCurrentScheme >= 0 && SchemeHighlighter(FCurrentScheme) ? FCurrentScheme : -1;
}

int TMultiHighlighter::FollowedTokenPosition() const { return static_cast<int>(FollowedTokenPos()); }

TCustomHighlighter* TMultiHighlighter::Active() const
{
    const int scheme = CurrentScheme();
    return scheme >= 0 ? SchemeHighlighter(scheme) : FDefaultHighlighter;
}

bool TMultiHighlighter::EndOfLine() const
{
    if (FFollow)
        return FSession->EndOfLine();
    if (!FDefaultHighlighter)
        return true;
    if (FCurrentMarker >= 0)
        return false;
    return FTokenEnd;
}

TRange TMultiHighlighter::GetRange() const
{
    if (!FDefaultHighlighter)
        return 0;
    const int scheme = CurrentScheme();
    if (scheme >= 0)
        return (static_cast<TRange>(scheme + 1) << 16) | (SchemeHighlighter(scheme)->GetRange() & 0xFFFF);
    return FDefaultHighlighter->GetRange();
}

std::string_view TMultiHighlighter::GetToken() const
{
    const std::string_view line(FLine);
    if (!FDefaultHighlighter)
        return line.substr(0, FLineEnd);
    if (FCurrentMarker >= 0)
        return FMarkers[static_cast<size_t>(FCurrentMarker)].Text;
    if (FFollow)
        return FollowedToken();
    if (FTokenPos >= line.size())
        return {};
    return line.substr(FTokenPos, FTokenLen);
}

std::string_view TMultiHighlighter::FollowedToken() const
{
    const size_t pos = FollowedTokenPos();
    if (pos >= FLineEnd)
        return {};
    return std::string_view(FLine).substr(pos, std::min(FSession->GetToken().size(), FLineEnd - pos));
}

THighlighterAttributes* TMultiHighlighter::GetTokenAttribute() const
{
    if (!FDefaultHighlighter)
        return nullptr;
    if (FCurrentMarker >= 0) {
        const TgmScheme* s = FSchemes->Items(FMarkers[static_cast<size_t>(FCurrentMarker)].OwningScheme);
        return s ? s->MarkerAttri() : nullptr;
    }
    return FTokenSource ? FTokenSource->GetTokenAttribute() : nullptr;
}

int TMultiHighlighter::GetTokenKind() const
{
    if (!FDefaultHighlighter)
        return 0;
    if (FCurrentMarker >= 0)
        return -1;
    return FTokenSource ? FTokenSource->GetTokenKind() : 0;
}

int TMultiHighlighter::GetTokenPos() const
{
    if (!FDefaultHighlighter)
        return 0;
    if (FCurrentMarker >= 0)
        return FMarkers[static_cast<size_t>(FCurrentMarker)].Position - 1;
    if (FFollow)
        return FollowedTokenPosition();
    return static_cast<int>(FTokenPos);
}

void TMultiHighlighter::SetRange(TRange Value)
{
    DropSession();
    FCurrentScheme = -1;
    if (!FDefaultHighlighter)
        return;
    const int scheme = static_cast<int>(Value >> 16) - 1;
    if (scheme < 0) {
        FDefaultHighlighter->SetRange(Value & 0xFFFF);
    } else if (TCustomHighlighter* hl = SchemeHighlighter(scheme)) {
        FCurrentScheme = scheme;
        hl->SetRange(Value & 0xFFFF);
    } else {
        // A range stored under other schemes: the line starts outside every block.
        FDefaultHighlighter->ResetRange();
    }
}

void TMultiHighlighter::ResetRange()
{
    DropSession();
    FCurrentScheme = -1;
    if (FDefaultHighlighter)
        FDefaultHighlighter->ResetRange();
}

void TMultiHighlighter::Compile()
{
    if (FCompiledVersion == FSchemes->Version())
        return;
    FStartExprs.clear();
    FEndExprs.clear();
    const auto compile = [](const std::string& Expr) {
        TCompiled c;
        c.Engine = std::make_unique<TRegexEngine>();
        try {
            c.Engine->SetExpression(Expr);
        } catch (const Exception& e) {
            c.Error = e.Message();
        }
        return c;
    };
    for (int i = 0; i < FSchemes->Count(); ++i) {
        FStartExprs.push_back(compile(FSchemes->Items(i)->StartExpr()));
        FEndExprs.push_back(compile(FSchemes->Items(i)->EndExpr()));
        for (int j = 0; j < i; ++j) {
            if (FStartExprs.back().SameAs < 0 && FSchemes->Items(j)->StartExpr() == FSchemes->Items(i)->StartExpr())
                FStartExprs.back().SameAs = j;
            if (FEndExprs.back().SameAs < 0 && FSchemes->Items(j)->EndExpr() == FSchemes->Items(i)->EndExpr())
                FEndExprs.back().SameAs = j;
        }
    }
    FCompiledVersion = FSchemes->Version();
    FKeptLines.clear();
    FKeptLines.resize(KeptLineSlots);
    for (std::vector<TCompiled>* list : {&FStartExprs, &FEndExprs})
        for (TCompiled& c : *list)
            c.Terminator = c.Error.empty() ? c.Engine->Terminator() : -1;

    // A set of many bytes (the operand of "[^>]+") rules out hardly any line: only the small
    // ones are looked for. Bytes that stand in exactly the same of them (both letters of "[Ss]")
    // make one class, and a class is one bit of a line's bytes: a set of one class is then ruled
    // in or out together with the other such sets of its expression, in one test.
    const auto small = [](const TRegexEngine::TByteSet& Set) {
        int n = 0;
        for (const uint64_t w : Set)
            n += std::popcount(w);
        return n <= 8;
    };
    // Calls F with each byte of Set.
    const auto forEachByte = [](const TRegexEngine::TByteSet& Set, auto F) {
        for (size_t w = 0; w < Set.size(); ++w)
            for (uint64_t rest = Set[w]; rest != 0; rest &= rest - 1)
                F(w * 64 + static_cast<size_t>(std::countr_zero(rest)));
    };
    std::vector<TRegexEngine::TByteSet> sets;
    for (const std::vector<TCompiled>* list : {&FStartExprs, &FEndExprs})
        for (const TCompiled& c : *list)
            for (const TRegexEngine::TByteSet& set : c.Engine->RequiredByteSets())
                if (small(set) && std::find(sets.begin(), sets.end(), set) == sets.end())
                    sets.push_back(set);
    FByteBit.fill(0);
    FByteFilter = false;
    FNulBit = 0;
    FCommonNeed = 0;
    if (!sets.empty() && sets.size() <= 64) {
        std::array<uint64_t, 256> signature{};
        for (size_t k = 0; k < sets.size(); ++k)
            forEachByte(sets[k], [&](size_t B) { signature[B] |= uint64_t(1) << k; });
        std::vector<uint64_t> classes;
        for (size_t b = 0; b < signature.size(); ++b) {
            if (!signature[b])
                continue;
            size_t k = static_cast<size_t>(std::find(classes.begin(), classes.end(), signature[b]) - classes.begin());
            if (k == classes.size())
                classes.push_back(signature[b]);
            if (k < 64)
                FByteBit[b] = uint64_t(1) << k;
        }
        FByteFilter = classes.size() <= 64;
        // A spare bit tells of a NUL, so that one pass over a line gathers its bytes and finds out
        // whether its text ends before its end.
        if (classes.size() < 64) {
            FNulBit = uint64_t(1) << 63;
            FByteBit[0] |= FNulBit;
        }
    }

    FFirstBytes.clear();
    bool everyFirst = true;
    for (const std::vector<TCompiled>* list : {&FStartExprs, &FEndExprs})
        for (const TCompiled& c : *list) {
            if (!c.Error.empty() || !c.Engine->HasProgram() || c.Engine->FirstChar() == 0 || c.Engine->Anchored()) {
                everyFirst = false;
                continue;
            }
            const char b = static_cast<char>(c.Engine->FirstChar());
            if (FFirstBytes.find(b) == std::string::npos)
                FFirstBytes += b;
        }
    // Each byte costs a scan of the line; past a few, the matcher's own scan is as good.
    if (!everyFirst || FFirstBytes.size() > 4)
        FFirstBytes.clear();

    // Where the line holds one of those bytes, the next few bytes rule most expressions out
    // ("</" and a letter of "script"): an expression is then searched from its first such place
    // only, and not at all in a line without one. (Every expression has a program here, whose
    // matches start with a character each: a search that starts later finds the same match.)
    FPrefixFilter = false;
    for (auto& row : FPrefixBit)
        row.fill(0);
    FPrefixShort.fill(0);
    FNarrow = 0;
    const size_t exprCount = FStartExprs.size() + FEndExprs.size();
    if (!FFirstBytes.empty() && exprCount <= 64) {
        FPrefixFilter = true;
        size_t e = 0;
        for (std::vector<TCompiled>* list : {&FStartExprs, &FEndExprs})
            for (TCompiled& c : *list) {
                const std::vector<TRegexEngine::TByteSet> prefix = c.Engine->PrefixByteSets();
                if (prefix.empty())
                    FPrefixFilter = false;
                const uint64_t bit = uint64_t(1) << e++;
                c.Bit = bit;
                if (prefix.size() > 1)
                    FNarrow |= bit;
                for (size_t d = 0; d < PrefixDepth; ++d) {
                    if (d >= prefix.size()) {
                        FPrefixShort[d] |= bit;
                        for (uint64_t& b : FPrefixBit[d])
                            b |= bit;
                    } else {
                        forEachByte(prefix[d], [&](size_t B) { FPrefixBit[d][B] |= bit; });
                    }
                }
            }
    }
    if (!FPrefixFilter)
        FNarrow = 0;

    if (!FByteFilter)
        return;
    for (std::vector<TCompiled>* list : {&FStartExprs, &FEndExprs})
        for (TCompiled& c : *list) {
            c.Filtered = c.Error.empty() && c.Engine->HasProgram();
            for (const TRegexEngine::TByteSet& set : c.Engine->RequiredByteSets()) {
                if (!small(set))
                    continue;
                uint64_t mask = 0;
                forEachByte(set, [&](size_t B) { mask |= FByteBit[B]; });
                if (std::has_single_bit(mask))
                    c.Need |= mask;
                else
                    c.Required.push_back(mask);
            }
        }
    FCommonNeed = UINT64_MAX;
    for (const std::vector<TCompiled>* list : {&FStartExprs, &FEndExprs})
        for (const TCompiled& c : *list)
            FCommonNeed &= c.Filtered ? c.Need : 0;
    if (FStartExprs.empty())
        FCommonNeed = 0;
}

// Where the first match of any expression could begin: the first of the bytes that every match
// begins with (End when the line holds none before End).
size_t TMultiHighlighter::FirstCandidate(std::string_view Line, size_t End) const
{
    size_t first = End;
    // (An empty view may have no data at all, which memchr must not be handed.)
    for (const char b : FFirstBytes)
        if (const void* hit = first > 0 ? std::memchr(Line.data(), b, first) : nullptr)
            first = static_cast<size_t>(static_cast<const char*>(hit) - Line.data());
    return first;
}

// The first place of Byte or of a NUL in Line, sixteen bytes at a time; the line's size when it
// holds neither.
size_t TMultiHighlighter::FirstByteOrNul(std::string_view Line, uint8_t Byte)
{
    const auto* p = reinterpret_cast<const uint8_t*>(Line.data());
    const size_t size = Line.size();
#if defined(__SSE2__)
    if (size >= 16) {
        const __m128i byte = _mm_set1_epi8(static_cast<char>(Byte));
        const __m128i zero = _mm_setzero_si128();
        for (size_t at = 0;; at += 16) {
            // The last block overlaps the one before, which held neither.
            const size_t from = std::min(at, size - 16);
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
            const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, byte), _mm_cmpeq_epi8(v, zero));
            if (const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(hit)))
                return from + static_cast<size_t>(std::countr_zero(hits));
            if (from + 16 >= size)
                return size;
        }
    }
#endif
    for (size_t at = 0; at < size; ++at)
        if (p[at] == Byte || p[at] == 0)
            return at;
    return size;
}

// One pass sixteen bytes at a time finds the places of FFirstBytes; at each, the next few bytes
// tell which of the expressions in FNarrow may start a match there.
uint64_t TMultiHighlighter::FindCandidates(std::string_view Line, size_t From, size_t End)
{
    const auto* p = reinterpret_cast<const uint8_t*>(Line.data());
    const size_t firstCount = FFirstBytes.size();
    uint64_t seen = 0;
    const auto candidate = [&](size_t At) {
        uint64_t fit;
        if (At + PrefixDepth <= End) {
            static_assert(PrefixDepth == 4);
            fit = FPrefixBit[0][p[At]] & FPrefixBit[1][p[At + 1]] & FPrefixBit[2][p[At + 2]] &
                  FPrefixBit[3][p[At + 3]];
        } else {
            // (The text ends at End, which no match goes past.)
            fit = FPrefixBit[0][p[At]];
            for (size_t d = 1; d < PrefixDepth; ++d)
                fit &= At + d < End ? FPrefixBit[d][p[At + d]] : FPrefixShort[d];
        }
        fit &= FNarrow;
        if (!fit)
            return;
        const size_t starts = FStartExprs.size();
        for (uint64_t fresh = fit & ~seen; fresh != 0; fresh &= fresh - 1) {
            const size_t e = static_cast<size_t>(std::countr_zero(fresh));
            (e < starts ? FStartExprs[e] : FEndExprs[e - starts]).First = At;
        }
        for (uint64_t rest = fit; rest != 0; rest &= rest - 1) {
            const size_t e = static_cast<size_t>(std::countr_zero(rest));
            (e < starts ? FStartExprs[e] : FEndExprs[e - starts]).Last = At;
        }
        seen |= fit;
    };
#if defined(__SSE2__)
    if (End - From >= 16) {
        __m128i firsts[4];
        for (size_t k = 0; k < firstCount; ++k)
            firsts[k] = _mm_set1_epi8(FFirstBytes[k]);
        for (size_t base = From; base < End; base += 16) {
            // The last block overlaps the one before: its bytes already looked at are left out.
            size_t at = base;
            unsigned skip = 0;
            if (End - base < 16) {
                at = End - 16;
                skip = static_cast<unsigned>(base - at);
            }
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
            __m128i hit = _mm_cmpeq_epi8(v, firsts[0]);
            for (size_t k = 1; k < firstCount; ++k)
                hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, firsts[k]));
            for (unsigned hits = (static_cast<unsigned>(_mm_movemask_epi8(hit)) >> skip) << skip; hits != 0;
                 hits &= hits - 1)
                candidate(at + static_cast<size_t>(std::countr_zero(hits)));
        }
        return seen;
    }
#endif
    for (size_t at = From; at < End; ++at)
        for (size_t k = 0; k < firstCount; ++k)
            if (p[at] == static_cast<uint8_t>(FFirstBytes[k]))
                candidate(at);
    return seen;
}

// The bits of the bytes looked for that occur in Line[From, End). (Four words gathered apart keep
// the loop from waiting on its own last result.)
uint64_t TMultiHighlighter::LineBytes(std::string_view Line, size_t From, size_t End) const
{
    const auto* p = reinterpret_cast<const uint8_t*>(Line.data());
    uint64_t a = 0, b = 0, c = 0, d = 0;
    size_t i = From;
    for (; i + 4 <= End; i += 4) {
        a |= FByteBit[p[i]];
        b |= FByteBit[p[i + 1]];
        c |= FByteBit[p[i + 2]];
        d |= FByteBit[p[i + 3]];
        // (An empty statement the compiler cannot see through: vectorised, the loop fetches the
        // table's entries lane by lane and runs slower than these plain loads.)
        asm("" : "+r"(a));
    }
    for (; i < End; ++i)
        a |= FByteBit[p[i]];
    return a | b | c | d;
}

// Every match of one expression in the line, left to right, searching from From (before which
// no match can begin). The search resumes one character after the end of a match, so two matches
// with nothing between them make one marker, and an empty match still moves on. Each search sees
// the rest of the line up to its first NUL.
void TMultiHighlighter::FindMarkers(std::string_view Line, size_t From, size_t Nul, const TCompiled& Expr, int Scheme,
                                    bool Open)
{
    if (!Expr.Error.empty())
        throw Exception(Expr.Error);
    const size_t size = Line.size();
    const size_t textEnd = std::min(Nul, size);
    size_t nul = Nul;
    size_t offset = From;
    while (offset < size) {
        // No match begins in the line's text after its last place with the expression's first
        // bytes. (Past the NUL that ends the text, the search goes on as the matcher decides.)
        if ((Expr.Bit & FNarrow) && offset > Expr.Last && offset <= textEnd)
            break;
        if (nul < offset)
            nul = Line.find('\0', offset);
        const size_t stop = nul == std::string_view::npos ? size : nul;
        if (!Expr.Engine->ExecNulFree(Line.substr(offset, stop - offset)))
            break;
        const int p = Expr.Engine->MatchPosition(0);
        const int len = Expr.Engine->MatchLength(0);
        // (The text is pointed at once the line is kept.)
        FMarkers.push_back({Scheme, Scheme, static_cast<int>(offset) + p, len, Open, {}});
        offset += static_cast<size_t>(p + len);
    }
}

namespace {

// Sorts the markers by position; markers at one position keep the order they were found in. A
// line holds few, which an insertion sort orders without a buffer.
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

}  // namespace

void TMultiHighlighter::SetLine(std::string_view NewValue, int LineNumber)
{
    FCurrentMarker = -1;
    Compile();
    // The line the markers were found in, again (an editor scans a line it changed for its range
    // and then paints it): the same markers, each to be met once more.
    if (FMarkersOfLine && FMarkersVersion == FCompiledVersion && NewValue == std::string_view(FLine)) {
        for (TgmMarker& m : FMarkers)
            m.Used = false;
        StartLine(LineNumber);
        return;
    }
    // The markers of the line before, when it is this one changed further on (a key typed on a
    // long line): the matches that end before the first changed character are found again as
    // they were, for an expression whose matches end at a byte of their own (a try reads no
    // further), and its search goes on after the last of them. A short line is searched again
    // in less time than comparing it takes.
    size_t kept = 0;
    FBefore.clear();
    const bool lineKnown = FMarkersOfLine && FMarkersVersion == FCompiledVersion;
    bool spareTaken = false;
    if (NewValue.size() >= MinReuseLength) {
        if (lineKnown && FLine.size() >= MinReuseLength) {
            kept = CommonPrefixLength(FLine, NewValue);
            FBefore.swap(FMarkers);
        } else if (FSpareVersion == FCompiledVersion) {
            kept = CommonPrefixLength(FSpareLine, NewValue);
            FBefore.swap(FSpareMarkers);
            FSpareVersion = UINT64_MAX;
            spareTaken = true;
        }
    } else if (lineKnown && FLine.size() >= MinReuseLength) {
        // The markers' texts point into the line's buffer, which moves with it. (A line put aside
        // before is dropped, and no long buffer stays behind for the short line.)
        FSpareLine = std::move(FLine);
        FLine = std::string();
        FSpareMarkers = std::move(FMarkers);
        FMarkers.clear();
        FSpareVersion = FMarkersVersion;
    }
    const std::vector<TgmMarker>& before = FBefore;
    FMarkersOfLine = false;
    FMarkers.clear();
    // The bytes of the line's text (before its first NUL, since every expression's first match
    // lies there), and where that text ends.
    size_t nul = std::string_view::npos;
    size_t textEnd = NewValue.size();
    uint64_t bytes = 0;
    // With a single byte that every match begins with: the bytes before its first place are not
    // gathered, and a line's text without it is not looked at further.
    size_t first = 0;
    bool lacksFirst = false;
    if (FFirstBytes.size() == 1) {
        first = FirstByteOrNul(NewValue, static_cast<uint8_t>(FFirstBytes[0]));
        lacksFirst = first == NewValue.size() || NewValue[first] == '\0';
        if (first < NewValue.size() && NewValue[first] == '\0')
            nul = textEnd = first;
    }
    if (lacksFirst) {
        // (No expression is searched.)
    } else if (FNulBit) {
        bytes = LineBytes(NewValue, first, NewValue.size());
        if (bytes & FNulBit) {
            nul = NewValue.find('\0', first);
            textEnd = nul;
            bytes = LineBytes(NewValue, first, textEnd);
        }
    } else {
        nul = NewValue.find('\0', first);
        textEnd = nul == std::string_view::npos ? NewValue.size() : nul;
        if (FByteFilter)
            bytes = LineBytes(NewValue, first, textEnd);
    }
    // An expression that needs bytes the line lacks finds nothing in any part of it. (One
    // without a program is still searched, so that it raises its error.)
    const auto mayMatch = [&](TCompiled& Expr) {
        if (!Expr.Filtered)
            return true;
        if ((bytes & Expr.Need) != Expr.Need)
            return false;
        for (size_t i = 0; i < Expr.Required.size(); ++i)
            if (!(Expr.Required[i] & bytes)) {
                if (i > 0)
                    std::swap(Expr.Required[0], Expr.Required[i]);
                return false;
            }
        return true;
    };
    // (Most lines lack a byte that every expression needs.)
    const bool none = (bytes & FCommonNeed) != FCommonNeed;
    bool search = false;
    uint64_t narrow = 0;  // the expressions that their first bytes may rule out yet
    if (!none && !lacksFirst) {
        for (std::vector<TCompiled>* list : {&FStartExprs, &FEndExprs})
            for (TCompiled& c : *list) {
                c.MayMatch = mayMatch(c);
                search = search || c.MayMatch;
                narrow |= c.MayMatch ? c.Bit & FNarrow : 0;
            }
    }
    // No match begins before the first byte a match can begin with.
    const size_t from = !search || FFirstBytes.empty() ? 0
                        : FFirstBytes.size() == 1 ? first
                                                  : FirstCandidate(NewValue, textEnd);
    if (from >= textEnd && !FFirstBytes.empty())
        search = false;
    // Nor where the bytes after it rule the expression out (most "</" begin no "</script>").
    if (search && narrow) {
        const uint64_t found = FindCandidates(NewValue, from, textEnd);
        for (std::vector<TCompiled>* list : {&FStartExprs, &FEndExprs})
            for (TCompiled& c : *list)
                if (c.Bit & narrow & ~found)
                    c.MayMatch = false;
    }
    // Where the search of one expression starts: after the markers of it that are known still.
    const auto resumeKept = [&](const TCompiled& Expr, int Scheme, bool Open) {
        if (from >= kept || Expr.Terminator < 0)
            return from;
        size_t at = from;
        size_t next = SIZE_MAX;  // where the first match not kept began
        for (const TgmMarker& m : before) {
            const size_t end = static_cast<size_t>(m.Position - 1 + m.Length);
            if (m.Scheme != Scheme || m.Open != Open)
                continue;
            if (end > kept) {
                next = static_cast<size_t>(m.Position - 1);
                break;
            }
            FMarkers.push_back(m);
            FMarkers.back().Used = false;
            at = end + 1;  // the search goes on one character after a match
        }
        // Every try between the last match kept and the next one failed before, and a try that
        // reads up to its terminator before the change fails again: none is made again. (Not
        // past a NUL, though: a search that finds nothing before one ends the expression's search.)
        const void* last = memrchr(NewValue.data(), Expr.Terminator, kept);
        if (last) {
            size_t settled = static_cast<size_t>(static_cast<const char*>(last) - NewValue.data()) + 1;
            settled = std::min(settled, next);
            if (settled > at) {
                if (const void* nulAt = std::memchr(NewValue.data() + at, 0, settled - at))
                    settled = static_cast<size_t>(static_cast<const char*>(nulAt) - NewValue.data());
                at = settled;
            }
        }
        return at;
    };
    // (No match begins before the expression's first place in the line.)
    const auto resume = [&](const TCompiled& Expr, int Scheme, bool Open) {
        const size_t at = resumeKept(Expr, Scheme, Open);
        return Expr.Bit & FNarrow ? std::max(at, Expr.First) : at;
    };
    // The markers of one expression, or a copy of those of the same expression found before
    // (unless some were taken over from the line before, which the search does not repeat).
    const auto find = [&](std::vector<TCompiled>& List, size_t I, bool Open) {
        TCompiled& c = List[I];
        c.Found = FMarkers.size();
        const int scheme = static_cast<int>(I);
        if (c.SameAs >= 0 && kept == 0 && List[static_cast<size_t>(c.SameAs)].MayMatch) {
            const TCompiled& same = List[static_cast<size_t>(c.SameAs)];
            for (size_t k = same.Found; k < same.FoundEnd; ++k) {
                TgmMarker m = FMarkers[k];
                m.Scheme = m.OwningScheme = scheme;
                FMarkers.push_back(m);
            }
        } else {
            FindMarkers(NewValue, resume(c, scheme, Open), nul, c, scheme, Open);
        }
        c.FoundEnd = FMarkers.size();
    };
    // A short line searched lately has the same markers again. (Markers taken over from the
    // line before come only on long lines.)
    const bool keep = search && kept == 0 && NewValue.size() <= MaxKeptLineLength;
    TKeptLine* slot = nullptr;
    if (keep) {
        slot = &FKeptLines[std::hash<std::string_view>{}(NewValue) % KeptLineSlots];
        if (slot->Set && slot->Text == NewValue) {
            FMarkers = slot->Markers;
            search = false;
        }
    }
    if (search) {
        try {
            for (size_t i = 0; i < FStartExprs.size(); ++i)
                if (FStartExprs[i].MayMatch)
                    find(FStartExprs, i, true);
            for (size_t i = 0; i < FEndExprs.size(); ++i)
                if (FEndExprs[i].MayMatch)
                    find(FEndExprs, i, false);
        } catch (...) {
            FFailedLine.assign(NewValue);
            PointMarkers(FFailedLine);
            SortMarkers(FMarkers);
            FNextMarker = FMarkers.size();  // the markers belong to a line that was not taken
            throw;
        }
        // Markers at one position keep the order they were found in: the open markers in scheme
        // order, then the close markers.
        SortMarkers(FMarkers);
        // (Only a line with markers: most lines searched hold none, and are seldom met again.)
        if (slot && !FMarkers.empty()) {
            slot->Set = true;
            slot->Text.assign(NewValue);
            slot->Markers = FMarkers;
        }
    }

    FLine.assign(NewValue);
    PointMarkers(FLine);
    // The line put aside is now the current one: its copy goes.
    if (spareTaken) {
        std::string().swap(FSpareLine);
        FBefore.clear();
    }
    FLineEnd = textEnd;
    FMarkersOfLine = true;
    FMarkersVersion = FCompiledVersion;
    StartLine(LineNumber);
}

void TMultiHighlighter::PointMarkers(std::string_view Line)
{
    for (TgmMarker& m : FMarkers)
        m.Text = Line.substr(static_cast<size_t>(m.Position - 1), static_cast<size_t>(m.Length));
}

void TMultiHighlighter::StartLine(int LineNumber)
{
    FLineNumber = LineNumber;
    FRun = 0;
    FNextMarker = 0;
    FTokenPos = 0;
    FTokenLen = 0;
    DropSession();
    // A line without markers is the active highlighter's from its start to its end.
    if (FMarkers.empty() && FDefaultHighlighter) {
        TCustomHighlighter* hl = Active();
        hl->SetLineInPlace(FLineEnd > 0 ? std::string_view(FLine).substr(0, FLineEnd) : std::string_view(),
                           FLineNumber);
        FSession = hl;
        FSessionStart = 0;
        FSessionEnd = FLineEnd;
        FTokenSource = hl;
        FFollow = true;
        return;
    }
    Next();
}

// The unused marker at Position that applies in the given state, looking from the marker at
// index From on: outside every scheme, an open marker of a scheme that has a highlighter; inside
// scheme s, a marker of s, a close marker before an open one (an open marker is ignored there).
// -1 when none applies.
int TMultiHighlighter::FindMarker(size_t From, int Position, int Scheme) const
{
    int open = -1;
    for (size_t i = From; i < FMarkers.size() && FMarkers[i].Position <= Position; ++i) {
        const TgmMarker& m = FMarkers[i];
        if (m.Position < Position || m.Used)
            continue;
        if (Scheme < 0) {
            if (m.Open && SchemeHighlighter(m.OwningScheme))
                return static_cast<int>(i);
        } else if (m.Scheme == Scheme) {
            if (!m.Open)
                return static_cast<int>(i);
            if (open < 0)
                open = static_cast<int>(i);
        }
    }
    return open;
}

// Where the stretch handed to the active highlighter ends (0-based, exclusive): just before the
// next close marker of the current scheme, unless an open marker comes first; else the end of
// the line's text.
size_t TMultiHighlighter::StretchEnd(int Scheme) const { return StretchEnd(Scheme, FNextMarker); }

size_t TMultiHighlighter::StretchEnd(int Scheme, size_t From) const
{
    size_t end = FLineEnd;
    for (size_t i = From; i < FMarkers.size(); ++i) {
        const TgmMarker& m = FMarkers[i];
        if (m.Used)
            continue;
        if (m.Open)
            break;
        if (Scheme >= 0 && m.Scheme == Scheme) {
            end = std::min(end, static_cast<size_t>(m.Position - 1));
            break;
        }
    }
    return std::max(end, FRun);
}

void TMultiHighlighter::NextToEndOfLine()
{
    while (!EndOfLine()) {
        // No marker ahead and the highlighter already going over the rest of the line: every
        // token left is its own.
        if (FFollow || (FCurrentMarker < 0 && FSession && FSession == FTokenSource && FSessionEnd == FLineEnd &&
                        NoMarkerAhead())) {
            FSession->NextToEndOfLine();
            FFollow = false;
            FTokenPos = FRun = FLineEnd;
            FTokenLen = 0;
            FTokenEnd = true;
            return;
        }
        Next();
    }
}

void TMultiHighlighter::Next()
{
    // No marker ahead and the highlighter already going over the rest of the line: its next
    // token is the next token, for the rest of the line. (A session is dropped whenever a marker
    // becomes the token, and there is none without a default highlighter.)
    if (!FFollow) {
        if (!(FSession && FSession == FTokenSource && FSessionEnd == FLineEnd && NoMarkerAhead())) {
            NextWithMarkers();
            return;
        }
        FFollow = true;
    }
    FSession->Next();
}

void TMultiHighlighter::NextWithMarkers()
{
    if (!FDefaultHighlighter)
        return;
    FCurrentMarker = -1;
    const int run1 = static_cast<int>(FRun + 1);  // the run as a 1-based marker position
    while (FNextMarker < FMarkers.size() && FMarkers[FNextMarker].Position < run1)
        ++FNextMarker;
    const int scheme = CurrentScheme();

    // A marker at the run: a close marker leaves the scheme, an open one outside every scheme
    // enters its scheme, each time in the initial state of the highlighter that takes over.
    const int at = FindMarker(FNextMarker, run1, scheme);
    if (at >= 0) {
        TgmMarker& m = FMarkers[static_cast<size_t>(at)];
        bool taken = true;
        if (!m.Open) {
            FCurrentScheme = -1;
            FDefaultHighlighter->ResetRange();
        } else if (scheme < 0) {
            FCurrentScheme = m.OwningScheme;
            SchemeHighlighter(m.OwningScheme)->ResetRange();
        } else {
            taken = false;
        }
        if (taken) {
            m.Used = true;
            FCurrentMarker = at;
            FRun += static_cast<size_t>(m.Length);
            DropSession();
            return;
        }
    }

    // The active highlighter's next token in the stretch up to the next close marker.
    const int active = CurrentScheme();
    TCustomHighlighter* hl = active >= 0 ? SchemeHighlighter(active) : FDefaultHighlighter;
    const size_t end = StretchEnd(active);
    if (FSession == hl && FSessionEnd == end) {
        hl->Next();
    } else {
        const std::string_view line(FLine);
        const std::string_view stretch = FRun < end ? line.substr(FRun, end - FRun) : std::string_view();
        // A stretch to the end of the line's text is followed by the NUL that ends it (or the
        // string's own): it is read where it stands, so that a long line with many blocks is
        // not copied again after every marker.
        if (end == FLineEnd)
            hl->SetLineInPlace(stretch, FLineNumber);
        else
            hl->SetLine(stretch, FLineNumber);
        FSession = hl;
        FSessionStart = FRun;
        FSessionEnd = end;
    }
    size_t len = hl->GetToken().size();
    if (FRun + len > end) {
        len = end - FRun;
        DropSession();
    }
    FTokenPos = FRun;
    FTokenSource = hl;  // its current token stays this one until the next Next
    FTokenEnd = hl->EndOfLine();

    // A marker that applies at a later character of the token ends the token before it; it is
    // then the next token. The first marker met decides: inside a scheme an open marker is
    // ignored and ends the search.
    const int last = static_cast<int>(FRun + len);
    for (size_t i = FNextMarker; len > 0 && i < FMarkers.size() && FMarkers[i].Position <= last;) {
        const int position = FMarkers[i].Position;
        const int found = FindMarker(i, position, scheme);
        if (found >= 0) {
            const TgmMarker& m = FMarkers[static_cast<size_t>(found)];
            if (!(scheme >= 0 && m.Open) && position > run1) {
                len = static_cast<size_t>(position - 1) - FRun;
                DropSession();
            }
            break;
        }
        while (i < FMarkers.size() && FMarkers[i].Position == position)
            ++i;
    }
    FTokenLen = len;
    FRun += len;
}

size_t TMultiHighlighter::MarkersBefore(size_t Pos) const
{
    const auto after = std::partition_point(FMarkers.begin(), FMarkers.end(), [Pos](const TgmMarker& M) {
        return static_cast<size_t>(M.Position - 1) < Pos;
    });
    return static_cast<size_t>(after - FMarkers.begin());
}

uint64_t TMultiHighlighter::MarkerDigest(size_t Count) const
{
    uint64_t h = 0xcbf29ce484222325ull ^ FCompiledVersion;
    const auto mix = [&h](uint64_t V) { h = (h ^ V) * 0x100000001b3ull; };
    for (size_t i = 0; i < Count; ++i) {
        const TgmMarker& m = FMarkers[i];
        mix(static_cast<uint32_t>(m.Position));
        mix(static_cast<uint32_t>(m.Length));
        mix(static_cast<uint64_t>(static_cast<uint32_t>(m.Scheme)) << 32 | static_cast<uint32_t>(m.OwningScheme));
        mix(m.Open ? 1 : 0);
    }
    return h;
}

bool TMultiHighlighter::SaveCheckpoint(THighlighterCheckpoint& Checkpoint) const
{
    // A marker token, a token cut short (which ends its stretch) or the end of the line is no
    // place to go on from.
    if (!FDefaultHighlighter || FCurrentMarker >= 0 || !FSession || FSession != FTokenSource)
        return false;
    if (FFollow ? FSession->EndOfLine() : FTokenEnd)
        return false;
    // (FRun is not kept while following, and never ahead of the run.)
    const size_t run = FFollow ? FollowedTokenPos() + FSession->GetToken().size() : FRun;
    const size_t before = MarkersBefore(run);
    if (before < FMarkers.size() && FMarkers[before].Used)
        return false;
    // A marker passed inside the stretch (one that applies to no block here) may have moved its
    // end: the next token would then start a stretch of its own.
    if (std::max(StretchEnd(CurrentScheme(), before), run) != FSessionEnd)
        return false;
    THighlighterCheckpoint inner;
    if (!FSession->SaveCheckpoint(inner) || static_cast<size_t>(inner.Pos) != run - FSessionStart)
        return false;
    for (size_t i = 3; i < inner.State.size(); ++i)
        if (inner.State[i] != 0)
            return false;
    if (run > UINT32_MAX || FSessionEnd > UINT32_MAX)
        return false;
    Checkpoint = {};
    Checkpoint.Pos = static_cast<int>(run);
    Checkpoint.State[0] = inner.State[0];
    Checkpoint.State[1] = inner.State[1];
    Checkpoint.State[2] = inner.State[2];
    Checkpoint.State[3] = static_cast<uint64_t>(CurrentScheme() + 1);
    Checkpoint.State[4] = static_cast<uint64_t>(FSessionStart) | static_cast<uint64_t>(FSessionEnd) << 32;
    Checkpoint.State[5] = before;
    Checkpoint.State[6] = MarkerDigest(before);
    // The highlighter the state belongs to: another one put in its place does not take it.
    Checkpoint.State[7] = reinterpret_cast<uintptr_t>(FSession);
    return true;
}

bool TMultiHighlighter::RestoreCheckpoint(const THighlighterCheckpoint& Checkpoint)
{
    if (!FDefaultHighlighter || Checkpoint.Pos < 0 || static_cast<size_t>(Checkpoint.Pos) > FLineEnd)
        return false;
    const size_t pos = static_cast<size_t>(Checkpoint.Pos);
    const int scheme = static_cast<int>(Checkpoint.State[3]) - 1;
    TCustomHighlighter* hl = scheme >= 0 ? SchemeHighlighter(scheme) : FDefaultHighlighter;
    const size_t start = static_cast<size_t>(Checkpoint.State[4] & UINT32_MAX);
    const size_t savedEnd = static_cast<size_t>(Checkpoint.State[4] >> 32);
    if (!hl || reinterpret_cast<uintptr_t>(hl) != Checkpoint.State[7] || start > pos || savedEnd < pos)
        return false;
    const size_t before = MarkersBefore(pos);
    if (before != Checkpoint.State[5] || MarkerDigest(before) != Checkpoint.State[6])
        return false;

    // The state at the checkpoint: inside the scheme, the markers behind passed, none ahead met.
    FCurrentScheme = scheme;
    FCurrentMarker = -1;
    FRun = pos;
    FNextMarker = before;
    for (size_t i = before; i < FMarkers.size(); ++i)
        FMarkers[i].Used = false;
    const size_t end = StretchEnd(scheme);
    // The stretch may end elsewhere now, as long as neither end was near enough to be read.
    const size_t far = pos + static_cast<size_t>(CheckpointLookahead);
    if (end != savedEnd && (end < far || savedEnd < far)) {
        DropSession();
        return false;
    }
    const std::string_view stretch = std::string_view(FLine).substr(start, end - start);
    if (end == FLineEnd)
        hl->SetLineInPlace(stretch, FLineNumber);
    else
        hl->SetLine(stretch, FLineNumber);
    THighlighterCheckpoint inner;
    inner.Pos = static_cast<int>(pos - start);
    inner.State[0] = Checkpoint.State[0];
    inner.State[1] = Checkpoint.State[1];
    inner.State[2] = Checkpoint.State[2];
    if (!hl->RestoreCheckpoint(inner)) {
        DropSession();
        return false;
    }
    FSession = hl;
    FSessionStart = start;
    FSessionEnd = end;
    FFollow = false;
    FTokenSource = hl;
    FTokenPos = pos;
    FTokenLen = 0;
    FTokenEnd = false;
    return true;
}
