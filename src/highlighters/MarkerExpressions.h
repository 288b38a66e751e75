#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TgmSchemes;
class TRegexEngine;

// A scheme's start or end expression, compiled once for as long as the schemes do not change,
// with what the prefilters know of it and what they found out about the current line.
struct TMarkerExpression {
    std::unique_ptr<TRegexEngine> Engine;
    std::string Error;  // the compilation's message; empty when it compiled
    // Its small required byte sets in the byte-class bits: those of one class each together, the
    // others one by one (the one that last ruled a line out first).
    uint64_t Need = 0;
    std::vector<uint64_t> Required;
    int Terminator = -1;    // the engine's, kept since working it out walks the program
    bool Filtered = false;  // ruled out by a line's bytes where they lack Need or Required
    bool MayMatch = false;  // the current line holds the bytes it needs
    // Narrowed by its first bytes and searched in the current line: the first and the last place
    // in the line's text where its first bytes stand (only these can start a match).
    size_t First = 0;
    size_t Last = 0;
    uint64_t Bit = 0;  // with the prefix filter, its bit in the candidate sets
    // An earlier expression of the same list with the same text (-1 for none): a line's matches
    // of both are the same, and are found once.
    int SameAs = -1;
    size_t Found = 0;  // where its markers of the current line begin in the line's markers
    size_t FoundEnd = 0;
};

// What the prefilters made of a line: where its text ends, and whether and from where it is
// searched (the expressions that may match there have MayMatch set).
struct TLineScreen {
    size_t Nul = std::string_view::npos;  // the line's first NUL, when one was looked for and found
    size_t TextEnd = 0;  // the line's text for the highlighters ends at its first NUL
    size_t From = 0;     // no match begins before it
    bool Search = false;
};

// The start and end expressions of a multi-language highlighter's schemes, compiled, and the
// prefilters that spare most lines every search: a page's lines mostly lack the bytes the
// expressions need, and where they hold them, the few bytes after an expression's first one rule
// out most places ("</" and a letter of "script").
class TMarkerExpressions {
public:
    TMarkerExpressions();
    ~TMarkerExpressions();
    TMarkerExpressions(const TMarkerExpressions&) = delete;
    TMarkerExpressions& operator=(const TMarkerExpressions&) = delete;

    // Compiles the schemes' expressions; one that does not compile keeps its message in Error.
    void Compile(const TgmSchemes& Schemes);
    // The schemes' version compiled (UINT64_MAX before the first Compile).
    uint64_t Version() const { return FVersion; }
    // One for each scheme, in scheme order.
    std::vector<TMarkerExpression>& Starts() { return FStarts; }
    std::vector<TMarkerExpression>& Ends() { return FEnds; }
    // Whether the expression's search is bounded by its First and Last places in the line.
    bool Narrowed(const TMarkerExpression& Expr) const { return (Expr.Bit & FNarrow) != 0; }

    // Looks over the line's bytes: where its text ends, whether any expression may match in it,
    // and from where; sets each expression's MayMatch (and First and Last) when it is searched.
    TLineScreen Screen(std::string_view Line);

private:
    // Each expression's first few bytes are looked at wherever a line holds one of the first
    // bytes: the bit of expression e (see Expr) is set in FPrefixBit[d][b] when its match may
    // have b at d after its start, and in FPrefixShort[d] when its first bytes number at most d.
    static constexpr size_t PrefixDepth = 4;

    // Calls Fn with every expression, the start expressions first.
    template <typename F>
    void ForEachExpr(F&& Fn)
    {
        for (TMarkerExpression& e : FStarts)
            Fn(e);
        for (TMarkerExpression& e : FEnds)
            Fn(e);
    }
    template <typename F>
    void ForEachExpr(F&& Fn) const
    {
        for (const TMarkerExpression& e : FStarts)
            Fn(e);
        for (const TMarkerExpression& e : FEnds)
            Fn(e);
    }
    // The expression with candidate bit number E.
    TMarkerExpression& Expr(size_t E) { return E < FStarts.size() ? FStarts[E] : FEnds[E - FStarts.size()]; }

    // Compiling: each step sets up one prefilter from the expressions compiled.
    using TByteSet = std::array<uint64_t, 4>;
    void CompileExpressions(const TgmSchemes& Schemes);
    void BuildByteClasses();
    std::vector<TByteSet> SmallRequiredSets() const;
    size_t AssignByteClasses(const std::vector<TByteSet>& Sets);
    void FindFirstBytes();
    void BuildPrefixes();
    void AddPrefix(TMarkerExpression& Expr, uint64_t Bit);
    void BuildNeeds();
    void AddNeeds(TMarkerExpression& Expr) const;

    // The steps of Screen, which runs for every line: they are part of it.
    [[gnu::always_inline]] inline uint64_t TextBytes(std::string_view Line, size_t First, TLineScreen& Screen) const;
    [[gnu::always_inline]] inline bool MarkMayMatch(uint64_t Bytes, uint64_t& Narrow);
    [[gnu::always_inline]] static inline bool MayMatch(TMarkerExpression& Expr, uint64_t Bytes);
    [[gnu::always_inline]] inline size_t SearchStart(std::string_view Line, size_t First, size_t End) const;
    [[gnu::always_inline]] inline void RuleOutByPrefixes(std::string_view Line, size_t From, size_t End, uint64_t Narrow);
    size_t FirstCandidate(std::string_view Line, size_t End) const;
    static size_t FirstByteOrNul(std::string_view Line, uint8_t Byte);
    // The expressions of FNarrow (their Bit) whose first bytes stand somewhere in Line[From,
    // End), setting their First and Last.
    uint64_t FindCandidates(std::string_view Line, size_t From, size_t End);
    uint64_t PrefixFit(const uint8_t* Text, size_t At, size_t End) const;
    void NoteCandidate(size_t At, uint64_t Fit, uint64_t& Seen);
    template <typename F>
    void ForEachFirstByte(const uint8_t* Text, size_t From, size_t End, F&& Found) const;
    // (Kept out of line: its loop is the tightest where it is compiled alone.)
    [[gnu::noinline]] uint64_t LineBytes(std::string_view Line, size_t From, size_t End) const;

    std::vector<TMarkerExpression> FStarts;
    std::vector<TMarkerExpression> FEnds;
    uint64_t FVersion = UINT64_MAX;
    // The bytes the expressions need, one bit for each class of them (when there are at most 64
    // classes): a line's bytes are gathered once, and an expression that needs bytes the line
    // lacks is not run.
    bool FByteFilter = false;
    std::array<uint64_t, 256> FByteBit{};
    uint64_t FNulBit = 0;      // the bit of a NUL in FByteBit, when one is spare
    uint64_t FCommonNeed = 0;  // the bits every expression needs (none when one is not filtered)
    // The bytes every match of some expression begins with, when each expression names one: a
    // line is searched from the first of them on, and a line without any holds no marker.
    std::string FFirstBytes;
    bool FPrefixFilter = false;
    // The expressions whose first bytes after the first one rule places out: only they are
    // looked for that way (the others' places are every one of FFirstBytes).
    uint64_t FNarrow = 0;
    std::array<std::array<uint64_t, 256>, PrefixDepth> FPrefixBit{};
    std::array<uint64_t, PrefixDepth> FPrefixShort{};
};
