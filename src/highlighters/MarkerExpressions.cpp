#include "MarkerExpressions.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "MultiHighlighter.h"
#include "RegexEngine.h"
#include "platform/Exception.h"

namespace {

using TByteSet = TRegexEngine::TByteSet;

TMarkerExpression CompileExpression(const std::string& Text)
{
    TMarkerExpression c;
    c.Engine = std::make_unique<TRegexEngine>();
    try {
        c.Engine->SetExpression(Text);
    } catch (const Exception& e) {
        c.Error = e.Message();
    }
    c.Terminator = c.Error.empty() ? c.Engine->Terminator() : -1;
    return c;
}

// The first scheme before Index whose expression (Text names which) reads the same; -1 for none.
int FirstSameBefore(const TgmSchemes& Schemes, int Index, const std::string& (TgmScheme::*Text)() const)
{
    for (int j = 0; j < Index; ++j)
        if ((Schemes.Items(j)->*Text)() == (Schemes.Items(Index)->*Text)())
            return j;
    return -1;
}

// A set of many bytes (the operand of "[^>]+") rules out hardly any line: only the small ones
// are looked for.
bool IsSmall(const TByteSet& Set)
{
    int n = 0;
    for (const uint64_t w : Set)
        n += std::popcount(w);
    return n <= 8;
}

// Calls Fn with each byte of Set.
template <typename F>
void ForEachByte(const TByteSet& Set, F Fn)
{
    for (size_t w = 0; w < Set.size(); ++w)
        for (uint64_t rest = Set[w]; rest != 0; rest &= rest - 1)
            Fn(w * 64 + static_cast<size_t>(std::countr_zero(rest)));
}

// Whether every match of the expression begins with one byte it names (it compiled, and is not
// anchored).
bool HasFirstByte(const TMarkerExpression& Expr)
{
    return Expr.Error.empty() && Expr.Engine->HasProgram() && Expr.Engine->FirstChar() != 0 &&
           !Expr.Engine->Anchored();
}

}  // namespace

TMarkerExpressions::TMarkerExpressions() = default;

TMarkerExpressions::~TMarkerExpressions() = default;

void TMarkerExpressions::Compile(const TgmSchemes& Schemes)
{
    CompileExpressions(Schemes);
    FVersion = Schemes.Version();
    BuildByteClasses();
    FindFirstBytes();
    BuildPrefixes();
    BuildNeeds();
}

void TMarkerExpressions::CompileExpressions(const TgmSchemes& Schemes)
{
    FStarts.clear();
    FEnds.clear();
    for (int i = 0; i < Schemes.Count(); ++i) {
        FStarts.push_back(CompileExpression(Schemes.Items(i)->StartExpr()));
        FStarts.back().SameAs = FirstSameBefore(Schemes, i, &TgmScheme::StartExpr);
        FEnds.push_back(CompileExpression(Schemes.Items(i)->EndExpr()));
        FEnds.back().SameAs = FirstSameBefore(Schemes, i, &TgmScheme::EndExpr);
    }
}

// The byte classes of the small required sets, when there are at most 64 of them.
void TMarkerExpressions::BuildByteClasses()
{
    FByteBit.fill(0);
    FByteFilter = false;
    FNulBit = 0;
    FCommonNeed = 0;
    const std::vector<TByteSet> sets = SmallRequiredSets();
    if (sets.empty() || sets.size() > 64)
        return;
    const size_t classes = AssignByteClasses(sets);
    FByteFilter = classes <= 64;
    // A spare bit tells of a NUL, so that one pass over a line gathers its bytes and finds out
    // whether its text ends before its end.
    if (classes < 64) {
        FNulBit = uint64_t(1) << 63;
        FByteBit[0] |= FNulBit;
    }
}

// The small required sets of every expression, each once.
std::vector<TByteSet> TMarkerExpressions::SmallRequiredSets() const
{
    std::vector<TByteSet> sets;
    ForEachExpr([&](const TMarkerExpression& c) {
        for (const TByteSet& set : c.Engine->RequiredByteSets())
            if (IsSmall(set) && std::find(sets.begin(), sets.end(), set) == sets.end())
                sets.push_back(set);
    });
    return sets;
}

// Bytes that stand in exactly the same of the sets (both letters of "[Ss]") make one class, and a
// class is one bit of a line's bytes: a set of one class is then ruled in or out together with
// the other such sets of its expression, in one test. Sets each byte's bit in FByteBit (the
// classes past the 64th get none) and returns the number of classes.
size_t TMarkerExpressions::AssignByteClasses(const std::vector<TByteSet>& Sets)
{
    std::array<uint64_t, 256> signature{};
    for (size_t k = 0; k < Sets.size(); ++k)
        ForEachByte(Sets[k], [&](size_t B) { signature[B] |= uint64_t(1) << k; });
    std::vector<uint64_t> classes;
    for (size_t b = 0; b < signature.size(); ++b) {
        if (!signature[b])
            continue;
        const size_t k = static_cast<size_t>(std::find(classes.begin(), classes.end(), signature[b]) - classes.begin());
        if (k == classes.size())
            classes.push_back(signature[b]);
        if (k < 64)
            FByteBit[b] = uint64_t(1) << k;
    }
    return classes.size();
}

// The bytes every match begins with, when each expression names one and there are few.
void TMarkerExpressions::FindFirstBytes()
{
    FFirstBytes.clear();
    bool everyFirst = true;
    ForEachExpr([&](const TMarkerExpression& c) {
        if (!HasFirstByte(c)) {
            everyFirst = false;
            return;
        }
        const char b = static_cast<char>(c.Engine->FirstChar());
        if (FFirstBytes.find(b) == std::string::npos)
            FFirstBytes += b;
    });
    // Each byte costs a scan of the line; past a few, the matcher's own scan is as good.
    if (!everyFirst || FFirstBytes.size() > 4)
        FFirstBytes.clear();
}

// Where the line holds one of the first bytes, the next few bytes rule most expressions out
// ("</" and a letter of "script"): an expression is then searched from its first such place
// only, and not at all in a line without one. (Every expression has a program here, whose
// matches start with a character each: a search that starts later finds the same match.)
void TMarkerExpressions::BuildPrefixes()
{
    FPrefixFilter = false;
    for (auto& row : FPrefixBit)
        row.fill(0);
    FPrefixShort.fill(0);
    FNarrow = 0;
    if (!FFirstBytes.empty() && FStarts.size() + FEnds.size() <= 64) {
        FPrefixFilter = true;
        size_t e = 0;
        ForEachExpr([&](TMarkerExpression& c) { AddPrefix(c, uint64_t(1) << e++); });
    }
    if (!FPrefixFilter)
        FNarrow = 0;
}

// Gives the expression its candidate bit and enters its first bytes in the prefix tables; an
// expression whose first bytes are unknown turns the prefix filter off.
void TMarkerExpressions::AddPrefix(TMarkerExpression& Expr, uint64_t Bit)
{
    const std::vector<TByteSet> prefix = Expr.Engine->PrefixByteSets();
    if (prefix.empty())
        FPrefixFilter = false;
    Expr.Bit = Bit;
    if (prefix.size() > 1)
        FNarrow |= Bit;
    for (size_t d = 0; d < PrefixDepth; ++d) {
        if (d < prefix.size()) {
            ForEachByte(prefix[d], [&](size_t B) { FPrefixBit[d][B] |= Bit; });
            continue;
        }
        FPrefixShort[d] |= Bit;
        for (uint64_t& b : FPrefixBit[d])
            b |= Bit;
    }
}

// Each expression's needs in byte-class bits, and the bits every expression needs.
void TMarkerExpressions::BuildNeeds()
{
    if (!FByteFilter)
        return;
    ForEachExpr([&](TMarkerExpression& c) { AddNeeds(c); });
    FCommonNeed = UINT64_MAX;
    ForEachExpr([&](const TMarkerExpression& c) { FCommonNeed &= c.Filtered ? c.Need : 0; });
    if (FStarts.empty())
        FCommonNeed = 0;
}

void TMarkerExpressions::AddNeeds(TMarkerExpression& Expr) const
{
    Expr.Filtered = Expr.Error.empty() && Expr.Engine->HasProgram();
    for (const TByteSet& set : Expr.Engine->RequiredByteSets()) {
        if (!IsSmall(set))
            continue;
        uint64_t mask = 0;
        ForEachByte(set, [&](size_t B) { mask |= FByteBit[B]; });
        if (std::has_single_bit(mask))
            Expr.Need |= mask;
        else
            Expr.Required.push_back(mask);
    }
}

// ---- screening a line ---------------------------------------------------------------------------

TLineScreen TMarkerExpressions::Screen(std::string_view Line)
{
    TLineScreen screen;
    screen.TextEnd = Line.size();
    // With a single byte that every match begins with: the bytes before its first place are not
    // gathered, and a line's text without it is not looked at further.
    size_t first = 0;
    if (FFirstBytes.size() == 1) {
        first = FirstByteOrNul(Line, static_cast<uint8_t>(FFirstBytes[0]));
        if (first == Line.size())
            return screen;
        if (Line[first] == '\0') {
            screen.Nul = screen.TextEnd = first;
            return screen;
        }
    }
    const uint64_t bytes = TextBytes(Line, first, screen);
    // (Most lines lack a byte that every expression needs.)
    uint64_t narrow = 0;  // the expressions that their first bytes may rule out yet
    screen.Search = (bytes & FCommonNeed) == FCommonNeed && MarkMayMatch(bytes, narrow);
    if (!screen.Search)
        return screen;
    screen.From = SearchStart(Line, first, screen.TextEnd);
    if (screen.From >= screen.TextEnd && !FFirstBytes.empty()) {
        screen.Search = false;
        return screen;
    }
    // Nor where the bytes after it rule the expression out (most "</" begin no "</script>").
    if (narrow)
        RuleOutByPrefixes(Line, screen.From, screen.TextEnd, narrow);
    return screen;
}

// The bits of the bytes looked for in the line's text from First on (before its first NUL,
// since every expression's first match lies there); sets where that text ends.
uint64_t TMarkerExpressions::TextBytes(std::string_view Line, size_t First, TLineScreen& Screen) const
{
    if (FNulBit) {
        const uint64_t bytes = LineBytes(Line, First, Line.size());
        if (!(bytes & FNulBit))
            return bytes;
        Screen.Nul = Screen.TextEnd = Line.find('\0', First);
        return LineBytes(Line, First, Screen.TextEnd);
    }
    Screen.Nul = Line.find('\0', First);
    Screen.TextEnd = Screen.Nul == std::string_view::npos ? Line.size() : Screen.Nul;
    return FByteFilter ? LineBytes(Line, First, Screen.TextEnd) : 0;
}

// Sets each expression's MayMatch from the line's bytes; true when any may match. Narrow gets
// the bits of those that may match and that their first bytes may rule out yet.
bool TMarkerExpressions::MarkMayMatch(uint64_t Bytes, uint64_t& Narrow)
{
    bool search = false;
    ForEachExpr([&](TMarkerExpression& c) {
        c.MayMatch = MayMatch(c, Bytes);
        search = search || c.MayMatch;
        Narrow |= c.MayMatch ? c.Bit & FNarrow : 0;
    });
    return search;
}

// An expression that needs bytes the line lacks finds nothing in any part of it. (One without a
// program is still searched, so that it raises its error.)
bool TMarkerExpressions::MayMatch(TMarkerExpression& Expr, uint64_t Bytes)
{
    if (!Expr.Filtered)
        return true;
    if ((Bytes & Expr.Need) != Expr.Need)
        return false;
    for (size_t i = 0; i < Expr.Required.size(); ++i)
        if (!(Expr.Required[i] & Bytes)) {
            if (i > 0)
                std::swap(Expr.Required[0], Expr.Required[i]);
            return false;
        }
    return true;
}

// No match begins before the first byte a match can begin with (First, when there is one such
// byte).
size_t TMarkerExpressions::SearchStart(std::string_view Line, size_t First, size_t End) const
{
    if (FFirstBytes.empty())
        return 0;
    return FFirstBytes.size() == 1 ? First : FirstCandidate(Line, End);
}

// Where the first match of any expression could begin: the first of the bytes that every match
// begins with (End when the line holds none before End).
size_t TMarkerExpressions::FirstCandidate(std::string_view Line, size_t End) const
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
size_t TMarkerExpressions::FirstByteOrNul(std::string_view Line, uint8_t Byte)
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

// The expressions of Narrow whose first bytes stand nowhere in Line[From, End) may not match.
void TMarkerExpressions::RuleOutByPrefixes(std::string_view Line, size_t From, size_t End, uint64_t Narrow)
{
    const uint64_t found = FindCandidates(Line, From, End);
    ForEachExpr([&](TMarkerExpression& c) {
        if (c.Bit & Narrow & ~found)
            c.MayMatch = false;
    });
}

uint64_t TMarkerExpressions::FindCandidates(std::string_view Line, size_t From, size_t End)
{
    const auto* p = reinterpret_cast<const uint8_t*>(Line.data());
    uint64_t seen = 0;
    ForEachFirstByte(p, From, End, [&](size_t At) {
        if (const uint64_t fit = PrefixFit(p, At, End))
            NoteCandidate(At, fit, seen);
    });
    return seen;
}

// The expressions of FNarrow whose first bytes may stand at At, the text ending at End (which no
// match goes past).
inline uint64_t TMarkerExpressions::PrefixFit(const uint8_t* Text, size_t At, size_t End) const
{
    static_assert(PrefixDepth == 4);
    if (At + PrefixDepth <= End)
        return FPrefixBit[0][Text[At]] & FPrefixBit[1][Text[At + 1]] & FPrefixBit[2][Text[At + 2]] &
               FPrefixBit[3][Text[At + 3]] & FNarrow;
    uint64_t fit = FPrefixBit[0][Text[At]];
    for (size_t d = 1; d < PrefixDepth; ++d)
        fit &= At + d < End ? FPrefixBit[d][Text[At + d]] : FPrefixShort[d];
    return fit & FNarrow;
}

// At is a place where the expressions of Fit may start: the first for those not Seen before, the
// last for all of them.
inline void TMarkerExpressions::NoteCandidate(size_t At, uint64_t Fit, uint64_t& Seen)
{
    for (uint64_t fresh = Fit & ~Seen; fresh != 0; fresh &= fresh - 1)
        Expr(static_cast<size_t>(std::countr_zero(fresh))).First = At;
    for (uint64_t rest = Fit; rest != 0; rest &= rest - 1)
        Expr(static_cast<size_t>(std::countr_zero(rest))).Last = At;
    Seen |= Fit;
}

// Calls Found with each place of Text[From, End) that holds one of the first bytes, in order:
// one pass sixteen bytes at a time.
template <typename F>
inline void TMarkerExpressions::ForEachFirstByte(const uint8_t* Text, size_t From, size_t End, F&& Found) const
{
    const size_t firstCount = FFirstBytes.size();
#if defined(__SSE2__)
    if (End - From >= 16) {
        __m128i firsts[4];
        for (size_t k = 0; k < firstCount; ++k)
            firsts[k] = _mm_set1_epi8(FFirstBytes[k]);
        for (size_t base = From; base < End; base += 16) {
            // The last block overlaps the one before: its bytes already looked at are left out.
            const size_t at = End - base < 16 ? End - 16 : base;
            const unsigned skip = static_cast<unsigned>(base - at);
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Text + at));
            __m128i hit = _mm_cmpeq_epi8(v, firsts[0]);
            for (size_t k = 1; k < firstCount; ++k)
                hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, firsts[k]));
            for (unsigned hits = (static_cast<unsigned>(_mm_movemask_epi8(hit)) >> skip) << skip; hits != 0;
                 hits &= hits - 1)
                Found(at + static_cast<size_t>(std::countr_zero(hits)));
        }
        return;
    }
#endif
    for (size_t at = From; at < End; ++at)
        for (size_t k = 0; k < firstCount; ++k)
            if (Text[at] == static_cast<uint8_t>(FFirstBytes[k]))
                Found(at);
}

// The bits of the bytes looked for that occur in Line[From, End). (Four words gathered apart keep
// the loop from waiting on its own last result.)
uint64_t TMarkerExpressions::LineBytes(std::string_view Line, size_t From, size_t End) const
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
