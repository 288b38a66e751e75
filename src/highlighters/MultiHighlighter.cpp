#include "MultiHighlighter.h"

#include <algorithm>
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
    return FTokenAttri;
}

int TMultiHighlighter::GetTokenKind() const
{
    if (!FDefaultHighlighter)
        return 0;
    if (FCurrentMarker >= 0)
        return -1;
    return FTokenKind;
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
}

// Every match of one expression in the line, left to right. The search resumes one character
// after the end of a match, so two matches with nothing between them make one marker, and an
// empty match still moves on. Each search sees the rest of the line up to its first NUL.
void TMultiHighlighter::FindMarkers(std::string_view Line, const TCompiled& Expr, int Scheme, bool Open)
{
    if (!Expr.Error.empty())
        throw Exception(Expr.Error);
    const size_t size = Line.size();
    size_t nul = Line.find('\0');
    size_t offset = 0;
    while (offset < size) {
        if (nul != std::string_view::npos && nul < offset)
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
    try {
        Compile();
        for (size_t i = 0; i < FStartExprs.size(); ++i)
            FindMarkers(NewValue, FStartExprs[i], static_cast<int>(i), true);
        for (size_t i = 0; i < FEndExprs.size(); ++i)
            FindMarkers(NewValue, FEndExprs[i], static_cast<int>(i), false);
    } catch (...) {
        std::stable_sort(FMarkers.begin(), FMarkers.end(), byPosition);
        throw;
    }
    // Markers at one position keep the order they were found in: the open markers in scheme
    // order, then the close markers.
    std::stable_sort(FMarkers.begin(), FMarkers.end(), byPosition);

    FLine.assign(NewValue);
    const size_t nul = FLine.find('\0');
    FLineEnd = nul == std::string::npos ? FLine.size() : nul;
    FLineNumber = LineNumber;
    FRun = 0;
    FTokenPos = 0;
    FTokenLen = 0;
    DropSession();
    Next();
}

// The unused marker at Position that applies in the given state: outside every scheme, an open
// marker of a scheme that has a highlighter; inside scheme s, a marker of s, a close marker before
// an open one (an open marker is ignored there). -1 when none applies.
int TMultiHighlighter::FindMarker(int Position, int Scheme) const
{
    const auto first = std::lower_bound(FMarkers.begin(), FMarkers.end(), Position,
                                        [](const TgmMarker& M, int P) { return M.Position < P; });
    int open = -1;
    for (auto it = first; it != FMarkers.end() && it->Position == Position; ++it) {
        if (it->Used)
            continue;
        const int index = static_cast<int>(it - FMarkers.begin());
        if (Scheme < 0) {
            if (it->Open && SchemeHighlighter(it->OwningScheme))
                return index;
        } else if (it->Scheme == Scheme) {
            if (!it->Open)
                return index;
            if (open < 0)
                open = index;
        }
    }
    return open;
}

// Where the stretch handed to the active highlighter ends (0-based, exclusive): just before the
// next close marker of the current scheme, unless an open marker comes first; else the end of
// the line's text.
size_t TMultiHighlighter::StretchEnd(int Position, int Scheme) const
{
    size_t end = FLineEnd;
    const auto first = std::lower_bound(FMarkers.begin(), FMarkers.end(), Position,
                                        [](const TgmMarker& M, int P) { return M.Position < P; });
    for (auto it = first; it != FMarkers.end(); ++it) {
        if (it->Used)
            continue;
        if (it->Open)
            break;
        if (Scheme >= 0 && it->Scheme == Scheme) {
            end = std::min(end, static_cast<size_t>(it->Position - 1));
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
    const int scheme = CurrentScheme();

    // A marker at the run: a close marker leaves the scheme, an open one outside every scheme
    // enters its scheme, each time in the initial state of the highlighter that takes over.
    const int at = FindMarker(static_cast<int>(FRun + 1), scheme);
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
    TCustomHighlighter* hl = Active();
    const size_t end = StretchEnd(static_cast<int>(FRun + 1), CurrentScheme());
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
    FTokenAttri = hl->GetTokenAttribute();
    FTokenKind = hl->GetTokenKind();
    FTokenEnd = hl->EndOfLine();

    // A marker that applies at a later character of the token ends the token before it; it is
    // then the next token. The first marker met decides: inside a scheme an open marker is
    // ignored and ends the search.
    if (len > 0) {
        const int last = static_cast<int>(FRun + len);
        auto it = std::lower_bound(FMarkers.begin(), FMarkers.end(), static_cast<int>(FRun + 1),
                                   [](const TgmMarker& M, int P) { return M.Position < P; });
        while (it != FMarkers.end() && it->Position <= last) {
            const int position = it->Position;
            const int found = FindMarker(position, scheme);
            if (found >= 0) {
                const TgmMarker& m = FMarkers[static_cast<size_t>(found)];
                if (!(scheme >= 0 && m.Open) && position > static_cast<int>(FRun + 1)) {
                    len = static_cast<size_t>(position - 1) - FRun;
                    DropSession();
                }
                break;
            }
            while (it != FMarkers.end() && it->Position == position)
                ++it;
        }
    }
    FTokenLen = len;
    FRun += len;
}
