#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "highlighterbase/CustomHighlighter.h"

class TgmSchemes;
class TMultiHighlighter;
class TRegexEngine;

// One embedded language: the expressions that open and close its blocks, the highlighter for the
// text between them, and the attribute of the markers (the texts the expressions match). The
// highlighter is not owned.
class TgmScheme {
public:
    explicit TgmScheme(TgmSchemes* Collection);
    ~TgmScheme();
    TgmScheme(const TgmScheme&) = delete;
    TgmScheme& operator=(const TgmScheme&) = delete;

    void Assign(const TgmScheme& Source);

    const std::string& StartExpr() const { return FStartExpr; }
    void SetStartExpr(const std::string& Value);
    const std::string& EndExpr() const { return FEndExpr; }
    void SetEndExpr(const std::string& Value);
    TCustomHighlighter* Highlighter() const { return FHighlighter; }
    void SetHighlighter(TCustomHighlighter* Value);
    // Not in any highlighter's attribute list: neither stored in the registry nor part of any
    // attribute-change chain.
    THighlighterAttributes* MarkerAttri() const { return FMarkerAttri.get(); }
    // Copies the attribute's values.
    void SetMarkerAttri(const THighlighterAttributes& Value) { FMarkerAttri->Assign(Value); }
    const std::string& SchemeName() const { return FSchemeName; }
    void SetSchemeName(const std::string& Value) { FSchemeName = Value; }
    TgmSchemes* Collection() const { return FCollection; }

private:
    // Drops the highlighter when it is destroyed.
    friend class TMultiHighlighter;

    TgmSchemes* FCollection;
    std::string FEndExpr;
    std::string FStartExpr;
    TCustomHighlighter* FHighlighter = nullptr;
    std::unique_ptr<THighlighterAttributes> FMarkerAttri;
    std::string FSchemeName;
};

// The schemes of a multi-language highlighter, in order: a scheme's index is its identity in
// markers and range values.
class TgmSchemes {
public:
    explicit TgmSchemes(TMultiHighlighter* Owner) : FOwner(Owner) {}
    TgmSchemes(const TgmSchemes&) = delete;
    TgmSchemes& operator=(const TgmSchemes&) = delete;

    TgmScheme* Add();
    int Count() const { return static_cast<int>(FItems.size()); }
    // Null outside 0 .. Count - 1.
    TgmScheme* Items(int Index) const;
    void Delete(int Index);
    void Clear();
    // Copies every scheme of Source (the highlighters are referred to, not copied).
    void Assign(const TgmSchemes& Source);
    TMultiHighlighter* Owner() const { return FOwner; }

    // Counts every change of the expressions or the list, so that compiled expressions are
    // known to be stale.
    uint64_t Version() const { return FVersion; }
    void Changed() { ++FVersion; }
    // The owner follows the attribute changes of the highlighters the schemes name.
    void HighlightersChanged();

private:
    TMultiHighlighter* FOwner;
    std::vector<std::unique_ptr<TgmScheme>> FItems;
    uint64_t FVersion = 0;
};

// A match of a scheme's start expression (an open marker) or end expression (a close marker) in
// the current line.
struct TgmMarker {
    int Scheme;         // the scheme whose expression matched
    int OwningScheme;   // the scheme the marker's attribute and entered block are taken from
    int Position;       // 1-based start in the line
    int Length;
    bool Open;
    // The matched text, where the highlighter keeps the line (valid until the next SetLine).
    std::string_view Text;
    bool Used = false;  // already a token of this line: a marker is met once
};

// Colours a text that mixes languages, such as an HTML page with script and style blocks. It has
// no scanner of its own: a default highlighter colours everything outside the embedded blocks,
// and each scheme's highlighter the text between its start and end markers, which are tokens of
// their own shown with the scheme's marker attribute.
//
// Range: inside scheme s, (s + 1) << 16 | the scheme highlighter's range & 0xFFFF; outside every
// scheme, the default highlighter's own range (which must stay below 65536); 0 without a default
// highlighter.
class TMultiHighlighter : public TCustomHighlighter {
public:
    TMultiHighlighter();
    ~TMultiHighlighter() override;

    TgmSchemes& Schemes() { return *FSchemes; }
    const TgmSchemes& Schemes() const { return *FSchemes; }
    void SetSchemes(const TgmSchemes& Value) { FSchemes->Assign(Value); }
    TCustomHighlighter* DefaultHighlighter() const { return FDefaultHighlighter; }
    void SetDefaultHighlighter(TCustomHighlighter* Value);
    // The tokens it hands out carry the attributes of the default and the scheme highlighters, so
    // a change of any of their attributes is a change of this highlighter's colours: it is passed
    // on to this highlighter's own subscribers (the editors that paint with it). Called whenever
    // the highlighters it refers to change. A highlighter it refers to that is destroyed is no
    // longer referred to.
    void WatchHighlighters();

    // It has no attributes of its own.
    THighlighterAttributes* DefaultAttribute(int /*Index*/) const override { return nullptr; }
    std::string LanguageName() const override { return "General Multi-Highlighter"; }
    bool EndOfLine() const override;
    TRange GetRange() const override;
    std::string_view GetToken() const override;
    THighlighterAttributes* GetTokenAttribute() const override;
    // The active highlighter's kind for its tokens; -1 for a marker, which belongs to no language.
    int GetTokenKind() const override;
    int GetTokenPos() const override;
    void Next() override;
    // Once no marker is left ahead, the active highlighter reads the rest of the line on its own.
    void NextToEndOfLine() override;
    // Finds the markers of every scheme in the line, then reads the first token. An expression
    // that does not compile raises its message, and an empty one "Not assigned expression
    // property" on a line that is not empty; the markers found before it stay.
    void SetLine(std::string_view NewValue, int LineNumber) override;
    // A value that names no scheme, or a scheme without a highlighter, starts outside every
    // scheme in the default highlighter's initial state.
    void SetRange(TRange Value) override;
    void ResetRange() override;
    // Inside a stretch that the active highlighter is reading and that would go on after this
    // token: the scheme, the stretch, the active highlighter's own checkpoint
    // and the markers behind. A line whose markers behind differ is not resumed.
    bool SaveCheckpoint(THighlighterCheckpoint& Checkpoint) const override;
    bool RestoreCheckpoint(const THighlighterCheckpoint& Checkpoint) override;

    // The markers of the current line, sorted by position.
    const std::vector<TgmMarker>& Markers() const { return FMarkers; }
    // The scheme whose block the scan is in; -1 outside every scheme.
    int CurrentScheme() const;

private:
    void SubHighlighterChanged(TObject* Sender);
    void SubHighlighterDestroying(TObject* Sender);
    void Unwatch(TCustomHighlighter* H);

    // A scheme's expressions, compiled once for as long as the schemes do not change.
    struct TCompiled {
        std::unique_ptr<TRegexEngine> Engine;
        std::string Error;               // the compilation's message; empty when it compiled
        // Its small required byte sets in FByteBit's bits: those of one class each together, the
        // others one by one (the one that last ruled a line out first).
        uint64_t Need = 0;
        std::vector<uint64_t> Required;
        int Terminator = -1;  // the engine's, kept since working it out walks the program
        bool Filtered = false;  // ruled out by a line's bytes where they lack Need or Required
        bool MayMatch = false;  // the current line holds the bytes it needs
        // In FNarrow and searched in the current line: the first and the last place in the
        // line's text where its first bytes stand (only these can start a match).
        size_t First = 0;
        size_t Last = 0;
        uint64_t Bit = 0;  // with FPrefixFilter, its bit in FNarrow and FPrefixBit
        // An earlier expression of the same list with the same text (-1 for none): a line's
        // matches of both are the same, and are found once.
        int SameAs = -1;
        size_t Found = 0;  // where its markers of the current line begin in FMarkers
        size_t FoundEnd = 0;
    };
    // The shortest line whose markers are taken over from the line before (see SetLine).
    static constexpr size_t MinReuseLength = 1024;
    // The markers of short lines with markers searched lately, each in the place its text hashes
    // to: a page repeats the lines that open and close its blocks again and again.
    static constexpr size_t KeptLineSlots = 256;
    static constexpr size_t MaxKeptLineLength = 256;
    struct TKeptLine {
        bool Set = false;
        std::string Text;
        std::vector<TgmMarker> Markers;  // each unused, their texts not pointed at
    };

    TCustomHighlighter* Active() const;
    TCustomHighlighter* SchemeHighlighter(int Scheme) const;
    void Compile();
    void StartLine(int LineNumber);
    // Points the markers' texts into Line, the text they were found in.
    void PointMarkers(std::string_view Line);
    size_t FirstCandidate(std::string_view Line, size_t End) const;
    static size_t FirstByteOrNul(std::string_view Line, uint8_t Byte);
    // The expressions of FNarrow (their Bit) whose first bytes stand somewhere in Line[From,
    // End), setting their First and Last.
    uint64_t FindCandidates(std::string_view Line, size_t From, size_t End);
    // (Kept out of line: its loop is the tightest where it is compiled alone.)
    [[gnu::noinline]] uint64_t LineBytes(std::string_view Line, size_t From, size_t End) const;
    void FindMarkers(std::string_view Line, size_t From, size_t Nul, const TCompiled& Expr, int Scheme, bool Open);
    int FindMarker(size_t From, int Position, int Scheme) const;
    size_t StretchEnd(int Scheme) const;
    // The same, looking at the markers from the one at index From on.
    size_t StretchEnd(int Scheme, size_t From) const;
    // Next where a marker may be ahead or the active highlighter must be handed a new stretch.
    // (Apart, so that the common step stays a short function.)
    [[gnu::noinline]] void NextWithMarkers();
    void DropSession()
    {
        FSession = nullptr;
        FFollow = false;
    }
    // While following, the current token is the session's own: where it stands in the line.
    // (Apart, so that the token queries of the other states stay short functions.)
    size_t FollowedTokenPos() const { return FSessionStart + static_cast<size_t>(FSession->GetTokenPos()); }
    [[gnu::noinline]] int FollowedTokenPosition() const;
    [[gnu::noinline]] std::string_view FollowedToken() const;
    // How many markers begin before the 0-based offset Pos, and a digest of them.
    size_t MarkersBefore(size_t Pos) const;
    uint64_t MarkerDigest(size_t Count) const;
    // Whether every marker of the line lies behind the run (or belongs to a line not taken).
    bool NoMarkerAhead() const
    {
        return FNextMarker >= FMarkers.size() || FMarkers.back().Position <= static_cast<int>(FRun);
    }

    std::unique_ptr<TgmSchemes> FSchemes;
    // The highlighters whose attribute changes and destruction it follows, each once.
    std::vector<TCustomHighlighter*> FWatched;
    int FCurrentScheme = -1;
    std::string FLine;
    size_t FLineEnd = 0;  // the line's text for the highlighters ends at its first NUL
    TCustomHighlighter* FDefaultHighlighter = nullptr;
    int FLineNumber = 0;
    size_t FRun = 0;  // offset of the next unread character
    std::vector<TgmMarker> FMarkers;
    std::vector<TgmMarker> FBefore;  // the markers of the line before, while a line is searched
    std::string FFailedLine;  // a line whose search failed, which the markers found in it show
    // A long line and its markers, put aside when shorter lines came after it (the lines below it
    // painted after a key typed in it), so that the next change of it is still read on from its
    // markers; found with the expressions as compiled at FSpareVersion (UINT64_MAX: none).
    std::string FSpareLine;
    std::vector<TgmMarker> FSpareMarkers;
    uint64_t FSpareVersion = UINT64_MAX;
    // Lines searched with the expressions as compiled now, and the markers found in them.
    std::vector<TKeptLine> FKeptLines;
    // Whether FMarkers are all the markers of FLine, found with the expressions as compiled at
    // FMarkersVersion.
    bool FMarkersOfLine = false;
    uint64_t FMarkersVersion = 0;
    size_t FNextMarker = 0;  // the first marker at or after the run
    int FCurrentMarker = -1;

    // The current token when it is not a marker.
    size_t FTokenPos = 0;
    size_t FTokenLen = 0;
    TCustomHighlighter* FTokenSource = nullptr;  // asked for the token's attribute and kind
    bool FTokenEnd = true;

    // The active highlighter goes on scanning the stretch it was given for as long as its tokens
    // follow one another there, rather than being handed the rest of the line for every token.
    TCustomHighlighter* FSession = nullptr;
    size_t FSessionStart = 0;
    size_t FSessionEnd = 0;
    // Once the session reads the rest of the line and no marker is ahead, every token left is the
    // session's: Next and the token queries are handed straight to it, and FRun, FTokenPos,
    // FTokenLen and FTokenEnd are not kept (the session's tokens follow one another from
    // FSessionStart).
    bool FFollow = false;

    std::vector<TCompiled> FStartExprs;
    std::vector<TCompiled> FEndExprs;
    uint64_t FCompiledVersion = UINT64_MAX;
    // The bytes the expressions need, one bit for each class of them (when there are at most 64
    // classes): a line's bytes are gathered once, and an expression that needs bytes the line
    // lacks is not run.
    bool FByteFilter = false;
    std::array<uint64_t, 256> FByteBit{};
    uint64_t FNulBit = 0;  // the bit of a NUL in FByteBit, when one is spare
    uint64_t FCommonNeed = 0;  // the bits every expression needs (none when one is not filtered)
    // The bytes every match of some expression begins with, when each expression names one: a
    // line is searched from the first of them on, and a line without any holds no marker.
    std::string FFirstBytes;
    // Each expression's first few bytes, looked at wherever a line holds one of FFirstBytes: the
    // bit of expression e (see FindCandidates) is set in FPrefixBit[d][b] when its match may
    // have b at d after its start, and in FPrefixShort[d] when its first bytes number at most d.
    static constexpr size_t PrefixDepth = 4;
    bool FPrefixFilter = false;
    // The expressions whose first bytes after the first one rule places out: only they are
    // looked for that way (the others' places are every one of FFirstBytes).
    uint64_t FNarrow = 0;
    std::array<std::array<uint64_t, 256>, PrefixDepth> FPrefixBit{};
    std::array<uint64_t, PrefixDepth> FPrefixShort{};
};
