#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "MarkerCache.h"
#include "MarkerExpressions.h"
#include "gmMarker.h"
#include "highlighterbase/CustomHighlighter.h"

class TgmSchemes;
class TMultiHighlighter;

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

    TCustomHighlighter* Active() const;
    TCustomHighlighter* SchemeHighlighter(int Scheme) const;
    // Compiles the expressions when the schemes changed, and forgets the markers found with the old.
    void Compile();
    // Whether the markers are all those of the line, found with the expressions as compiled now.
    bool MarkersKnown() const { return FMarkersOfLine && FMarkersVersion == FExpressions.Version(); }
    void FindLineMarkers(std::string_view NewValue, const TLineScreen& Screen, size_t Kept);
    void SearchMarkers(std::string_view NewValue, const TLineScreen& Screen, size_t Kept);
    // Keeps NewValue as the line whose markers were found, its text ending at TextEnd.
    void TakeLine(std::string_view NewValue, size_t TextEnd);
    void StartLine(int LineNumber);
    // Points the markers' texts into Line, the text they were found in.
    void PointMarkers(std::string_view Line);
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
    std::string FFailedLine;  // a line whose search failed, which the markers found in it show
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

    TMarkerExpressions FExpressions;
    TMarkerCache FCache;
};
