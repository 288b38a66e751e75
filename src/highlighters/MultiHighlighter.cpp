#include "MultiHighlighter.h"

#include <algorithm>

#include "MarkerSearch.h"
#include "platform/Colors.h"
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
    if (FExpressions.Version() == FSchemes->Version())
        return;
    FExpressions.Compile(*FSchemes);
    FCache.ClearKeptLines();
}

void TMultiHighlighter::SetLine(std::string_view NewValue, int LineNumber)
{
    FCurrentMarker = -1;
    Compile();
    // The line the markers were found in, again (an editor scans a line it changed for its range
    // and then paints it): the same markers, each to be met once more.
    if (MarkersKnown() && NewValue == std::string_view(FLine)) {
        for (TgmMarker& m : FMarkers)
            m.Used = false;
        StartLine(LineNumber);
        return;
    }
    const TMarkerCache::TTakeOver before =
        FCache.TakeOver(NewValue, FLine, FMarkers, MarkersKnown(), FExpressions.Version());
    FMarkersOfLine = false;
    FMarkers.clear();
    const TLineScreen screen = FExpressions.Screen(NewValue);
    if (screen.Search)
        FindLineMarkers(NewValue, screen, before.Kept);
    TakeLine(NewValue, screen.TextEnd);
    // The line put aside is now the current one: its copy goes.
    if (before.SpareTaken)
        FCache.DropSpare();
    StartLine(LineNumber);
}

// The markers of a short line searched lately again, else those the search finds.
void TMultiHighlighter::FindLineMarkers(std::string_view NewValue, const TLineScreen& Screen, size_t Kept)
{
    // (Markers taken over from the line before come only on long lines.)
    TMarkerCache::TKeptLine* slot = Kept == 0 ? FCache.KeptLine(NewValue) : nullptr;
    if (slot && slot->Holds(NewValue)) {
        FMarkers = slot->Markers;
        return;
    }
    SearchMarkers(NewValue, Screen, Kept);
    // (Only a line with markers: most lines searched hold none, and are seldom met again.)
    if (slot && !FMarkers.empty())
        slot->Keep(NewValue, FMarkers);
}

// Markers at one position keep the order they were found in: the open markers in scheme order,
// then the close markers. When an expression fails, the markers found before it are kept with a
// line of their own and none is met.
void TMultiHighlighter::SearchMarkers(std::string_view NewValue, const TLineScreen& Screen, size_t Kept)
{
    try {
        TMarkerSearch(FExpressions, NewValue, Screen, FCache.Before(), Kept, FMarkers).Run();
    } catch (...) {
        FFailedLine.assign(NewValue);
        PointMarkers(FFailedLine);
        SortMarkers(FMarkers);
        FNextMarker = FMarkers.size();  // the markers belong to a line that was not taken
        throw;
    }
    SortMarkers(FMarkers);
}

void TMultiHighlighter::TakeLine(std::string_view NewValue, size_t TextEnd)
{
    FLine.assign(NewValue);
    PointMarkers(FLine);
    FLineEnd = TextEnd;
    FMarkersOfLine = true;
    FMarkersVersion = FExpressions.Version();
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
    uint64_t h = 0xcbf29ce484222325ull ^ FExpressions.Version();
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
