// Search and replace, line by line with the editor's search engine; every replacement goes
// through the selected-text setter, so it can be undone.
#include <algorithm>
#include <optional>

#include "CustomCodeEdit.h"

namespace {

// The stretch of text a search looks at.
struct TSearchScope {
    TPoint Start;
    TPoint End;
    TSelectionMode Mode = smNormal;
    int SearchLength = 0;

    bool HasLine(int Line) const { return Line >= Start.Y && Line <= End.Y; }

    // Columns as the line stood before this search replaced anything on it: the scope was taken
    // from that text, and a replacement of another length moves the later matches of the line.
    bool Contains(int Line, int First) const
    {
        const int after = First + SearchLength;
        switch (Mode) {
        case smColumn:
            return First >= Start.X && after <= End.X;
        case smLine:
            return true;
        case smNormal:
        default:
            return !((Line == Start.Y && First < Start.X) || (Line == End.Y && after > End.X));
        }
    }
};

// The selection searched on its own, or the text from the caret in the search's direction, or
// the entire text.
TSearchScope SearchScope(const TCustomCodeEdit& Edit, TSearchFlags Options, int SearchLength)
{
    const TCodeEditList& lines = Edit.Lines();
    const bool selectedOnly = (Options & sfSelectedOnly) && Edit.SelAvail();
    TSearchScope scope;
    scope.SearchLength = SearchLength;
    if (selectedOnly) {
        scope.Start = Edit.BlockBegin();
        scope.End = Edit.BlockEnd();
        if (Edit.SelectionMode() == smLine) {
            scope.Start.X = 1;
            scope.End.X = static_cast<int>(lines[scope.End.Y - 1].size()) + 1;
        } else if (Edit.SelectionMode() == smColumn && scope.Start.X > scope.End.X) {
            std::swap(scope.Start.X, scope.End.X);
        }
    } else {
        const int count = lines.Count();
        scope.Start = {1, 1};
        scope.End = count > 0 ? TPoint{static_cast<int>(lines[count - 1].size()) + 1, count} : TPoint{1, 1};
        if (!(Options & sfEntireScope)) {
            if (Options & sfBackwards)
                scope.End = Edit.CaretXY();
            else
                scope.Start = Edit.CaretXY();
        }
    }
    // Outside a selection search, the scope is a stretch of text whatever the selection mode, so a
    // find-next in line or column mode moves on past the caret instead of finding the same match.
    scope.Mode = selectedOnly ? Edit.SelectionMode() : smNormal;
    return scope;
}

// Gives a variable a value for a scope; the old value is back at its end, also on failure.
template <typename T>
class TScopedValue {
public:
    TScopedValue(T& Variable, T Value) : FVariable(Variable), FOld(Variable) { FVariable = Value; }
    ~TScopedValue() { FVariable = FOld; }
    TScopedValue(const TScopedValue&) = delete;
    TScopedValue& operator=(const TScopedValue&) = delete;

private:
    T& FVariable;
    T FOld;
};

}  // namespace

// One search, or one replace with its answers to the prompts, over its scope. A prompted replace
// turns into replacing every match from the answer that replaces all on.
class TCustomCodeEdit::TSearchReplaceRun {
public:
    TSearchReplaceRun(TCustomCodeEdit& Edit, const std::string& ASearch, const std::string& AReplace,
                      TSearchFlags Options)
        : FEdit(Edit), FSearch(ASearch), FReplace(AReplace), FBackwards(Options & sfBackwards),
          FPrompt(Options & sfPrompt), FReplaceOne(Options & sfReplace), FReplaceAll(Options & sfReplaceAll),
          FSearchLength(static_cast<int>(ASearch.size())), FReplaceLength(static_cast<int>(AReplace.size())),
          FScope(SearchScope(Edit, Options, FSearchLength))
    {
        TCodeEditSearch& engine = *FEdit.FSearchEngine;
        engine.SetCaseSensitive(Options & sfCaseSensitive);
        engine.SetWholeWords(Options & sfWholeWords);
        engine.SetPattern(ASearch);
        if (FReplaceAll)
            FLock.emplace(FEdit);
    }

    // The lines of the scope in the search's direction, until a match ends the run; the number of
    // matches found.
    int Run()
    {
        const int step = FBackwards ? -1 : 1;
        for (int line = FBackwards ? FScope.End.Y : FScope.Start.Y; FScope.HasLine(line); line += step)
            if (!SearchLine(line))
                break;
        return FFound;
    }

private:
    // The matches of one line in the search's direction; false when the run ends on one of them.
    bool SearchLine(int Line)
    {
        if (Line < 1 || Line > FEdit.FLines->Count())
            return true;
        TCodeEditSearch& engine = *FEdit.FSearchEngine;
        engine.FindMatches((*FEdit.FLines)[Line - 1]);
        const int n = engine.MatchCount();
        // How far the replacements made so far on this line moved its later matches (only a
        // forward search has later matches on a line it already changed).
        int shift = 0;
        for (int k = 0; k < n; ++k) {
            const int m = engine.MatchPosition(FBackwards ? n - 1 - k : k);
            if (FScope.Contains(Line, m - shift) && !TakeMatch(Line, m, shift))
                return false;
        }
        return true;
    }

    // Selects the match at column M of the line and replaces it as the answer says; false when
    // the run ends here.
    bool TakeMatch(int Line, int M, int& Shift)
    {
        ++FFound;
        const TPoint matchStart{M, Line};
        const TPoint matchEnd{M + FSearchLength, Line};
        FEdit.SetCaretAndSelection(FBackwards ? matchStart : matchEnd, matchStart, matchEnd);
        if (!FReplaceOne && !FReplaceAll)
            return false;
        const TReplaceAction action = Answer(Line, M);
        if (action == rpCancel)
            return false;
        if (action == rpReplaceAll)
            ReplaceAllFromHere();
        if (action != rpSkip)
            FEdit.ReplaceMatch(FReplace, matchStart, FBackwards);
        if (!FBackwards)
            MovePastMatch(M, action != rpSkip, Shift);
        return FReplaceAll;
    }

    TReplaceAction Answer(int Line, int M)
    {
        if (FPrompt && FEdit.OnReplaceText)
            return FEdit.DoOnReplaceText(FSearch, FReplace, Line, M);
        return rpReplace;
    }

    void ReplaceAllFromHere()
    {
        FReplaceAll = true;
        FPrompt = false;
        if (!FLock)
            FLock.emplace(FEdit);
    }

    // A forward search goes on after the replacement (or the skipped match), with the line's later
    // matches moved by what the replacement added or took away.
    void MovePastMatch(int M, bool Replaced, int& Shift)
    {
        FEdit.SetCaretX(M + FReplaceLength);
        if (FSearchLength != FReplaceLength && Replaced) {
            FEdit.FSearchEngine->ShiftMatches(M, FSearchLength - FReplaceLength);
            Shift += FReplaceLength - FSearchLength;
        }
    }

    TCustomCodeEdit& FEdit;
    const std::string& FSearch;
    const std::string& FReplace;
    const bool FBackwards;
    bool FPrompt;
    const bool FReplaceOne;
    bool FReplaceAll;
    const int FSearchLength;
    const int FReplaceLength;
    const TSearchScope FScope;
    int FFound = 0;
    // Replacing every match repaints once, at the end; so does the rest of a prompted replace
    // from the answer that replaces all on.
    std::optional<TPaintLockGuard> FLock;
};

int TCustomCodeEdit::SearchReplace(const std::string& ASearch, const std::string& AReplace, TSearchFlags Options)
{
    if (ASearch.empty())
        return 0;
    return TSearchReplaceRun(*this, ASearch, AReplace, Options).Run();
}

void TCustomCodeEdit::ReplaceMatch(const std::string& AReplace, const TPoint& MatchStart, bool Backwards)
{
    // The matched characters are replaced, whatever the selection mode: in line or column mode
    // the match's selection would stand for whole lines or a column.
    const TScopedValue<TSelectionMode> normal(FSelectionMode, smNormal);
    SetSelText(AReplace);
    // Searching backwards goes on before the match: from the end of the replacement the next
    // search would find what was just put in.
    if (Backwards) {
        SetCaretXY(MatchStart);
        SetBlockBegin(MatchStart);
    }
}
