#include "MultiHighlighter.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

void TgmScheme::SetHighlighter(TCustomHighlighter* Value) { FHighlighter = Value; }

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
}

void TgmSchemes::Clear()
{
    FItems.clear();
    Changed();
}

void TgmSchemes::Assign(const TgmSchemes& Source)
{
    if (&Source == this)
        return;
    FItems.clear();
    for (const auto& item : Source.FItems)
        Add()->Assign(*item);
    Changed();
}

// ---- TMultiHighlighter --------------------------------------------------------------------------

TMultiHighlighter::TMultiHighlighter() : FSchemes(std::make_unique<TgmSchemes>(this)) {}

TMultiHighlighter::~TMultiHighlighter() = default;

void TMultiHighlighter::SetDefaultHighlighter(TCustomHighlighter* Value)
{
    FDefaultHighlighter = Value;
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

TCustomHighlighter* TMultiHighlighter::Active() const
{
    const int scheme = CurrentScheme();
    return scheme >= 0 ? SchemeHighlighter(scheme) : FDefaultHighlighter;
}

bool TMultiHighlighter::EndOfLine() const
{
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
    if (FTokenPos >= line.size())
        return {};
    return line.substr(FTokenPos, FTokenLen);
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
    }
    FCompiledVersion = FSchemes->Version();

    // A set of many bytes (the operand of "[^>]+") rules out hardly any line: only the small
    // ones are looked for.
    const auto small = [](const TRegexEngine::TByteSet& Set) {
        int n = 0;
        for (const uint64_t w : Set)
            n += std::popcount(w);
        return n <= 8;
    };
    TRegexEngine::TByteSet needed{};
    for (const std::vector<TCompiled>* list : {&FStartExprs, &FEndExprs})
        for (const TCompiled& c : *list)
            for (const TRegexEngine::TByteSet& set : c.Engine->RequiredByteSets())
                if (small(set))
                    for (size_t w = 0; w < needed.size(); ++w)
                        needed[w] |= set[w];
    // Calls F with each byte of Set.
    const auto forEachByte = [](const TRegexEngine::TByteSet& Set, auto F) {
        for (size_t w = 0; w < Set.size(); ++w)
            for (uint64_t rest = Set[w]; rest != 0; rest &= rest - 1)
                F(w * 64 + static_cast<size_t>(std::countr_zero(rest)));
    };
    int bits = 0;
    FByteBit.fill(0);
    forEachByte(needed, [&](size_t B) {
        if (bits < 64)
            FByteBit[B] = uint64_t(1) << bits;
        ++bits;
    });
    FByteFilter = bits > 0 && bits <= 64;
    if (!FByteFilter)
        return;
    for (std::vector<TCompiled>* list : {&FStartExprs, &FEndExprs})
        for (TCompiled& c : *list)
            for (const TRegexEngine::TByteSet& set : c.Engine->RequiredByteSets()) {
                if (!small(set))
                    continue;
                uint64_t mask = 0;
                forEachByte(set, [&](size_t B) { mask |= FByteBit[B]; });
                c.Required.push_back(mask);
            }
}

// Every match of one expression in the line, left to right. The search resumes one character
// after the end of a match, so two matches with nothing between them make one marker, and an
// empty match still moves on. Each search sees the rest of the line up to its first NUL.
void TMultiHighlighter::FindMarkers(std::string_view Line, size_t Nul, const TCompiled& Expr, int Scheme, bool Open)
{
    if (!Expr.Error.empty())
        throw Exception(Expr.Error);
    const size_t size = Line.size();
    size_t nul = Nul;
    size_t offset = 0;
    while (offset < size) {
        if (nul < offset)
            nul = Line.find('\0', offset);
        const size_t stop = nul == std::string_view::npos ? size : nul;
        if (!Expr.Engine->ExecNulFree(Line.substr(offset, stop - offset)))
            break;
        const int p = Expr.Engine->MatchPosition(0);
        const int len = Expr.Engine->MatchLength(0);
        FMarkers.push_back({Scheme, Scheme, static_cast<int>(offset) + p, len, Open,
                            std::string(Line.substr(offset + static_cast<size_t>(p) - 1, static_cast<size_t>(len)))});
        offset += static_cast<size_t>(p + len);
    }
}

void TMultiHighlighter::SetLine(std::string_view NewValue, int LineNumber)
{
    FMarkers.clear();
    FCurrentMarker = -1;
    const auto byPosition = [](const TgmMarker& A, const TgmMarker& B) { return A.Position < B.Position; };
    const size_t nul = NewValue.find('\0');
    Compile();
    uint64_t bytes = 0;
    if (FByteFilter) {
        // (Stopping once every byte looked for was seen also keeps the loop a plain one.)
        for (const char c : NewValue) {
            bytes |= FByteBit[static_cast<uint8_t>(c)];
            if (bytes == ~uint64_t(0))
                break;
        }
    }
    // An expression that needs bytes the line lacks finds nothing in any part of it. (One
    // without a program is still searched, so that it raises its error.)
    const auto mayMatch = [&](TCompiled& Expr) {
        if (!FByteFilter || !Expr.Error.empty() || !Expr.Engine->HasProgram())
            return true;
        for (size_t i = 0; i < Expr.Required.size(); ++i)
            if (!(Expr.Required[i] & bytes)) {
                if (i > 0)
                    std::swap(Expr.Required[0], Expr.Required[i]);
                return false;
            }
        return true;
    };
    try {
        for (size_t i = 0; i < FStartExprs.size(); ++i)
            if (mayMatch(FStartExprs[i]))
                FindMarkers(NewValue, nul, FStartExprs[i], static_cast<int>(i), true);
        for (size_t i = 0; i < FEndExprs.size(); ++i)
            if (mayMatch(FEndExprs[i]))
                FindMarkers(NewValue, nul, FEndExprs[i], static_cast<int>(i), false);
    } catch (...) {
        std::stable_sort(FMarkers.begin(), FMarkers.end(), byPosition);
        FNextMarker = FMarkers.size();  // the markers belong to a line that was not taken
        throw;
    }
    // Markers at one position keep the order they were found in: the open markers in scheme
    // order, then the close markers.
    std::stable_sort(FMarkers.begin(), FMarkers.end(), byPosition);

    FLine.assign(NewValue);
    FLineEnd = nul == std::string_view::npos ? FLine.size() : nul;
    FLineNumber = LineNumber;
    FRun = 0;
    FNextMarker = 0;
    FTokenPos = 0;
    FTokenLen = 0;
    DropSession();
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
size_t TMultiHighlighter::StretchEnd(int Scheme) const
{
    size_t end = FLineEnd;
    for (size_t i = FNextMarker; i < FMarkers.size(); ++i) {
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

void TMultiHighlighter::Next()
{
    if (!FDefaultHighlighter)
        return;
    FCurrentMarker = -1;
    const int run1 = static_cast<int>(FRun + 1);  // the run as a 1-based marker position
    while (FNextMarker < FMarkers.size() && FMarkers[FNextMarker].Position < run1)
        ++FNextMarker;
    // No marker ahead and the highlighter already going over the rest of the line: its next
    // token is the next token.
    if (FNextMarker == FMarkers.size() && FSession && FSessionEnd == FLineEnd && FSession == FTokenSource) {
        FSession->Next();
        size_t len = FSession->GetToken().size();
        if (FRun + len > FLineEnd) {
            len = FLineEnd - FRun;
            DropSession();
        }
        FTokenPos = FRun;
        FTokenEnd = FTokenSource->EndOfLine();
        FTokenLen = len;
        FRun += len;
        return;
    }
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
        hl->SetLine(stretch, FLineNumber);
        FSession = hl;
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
