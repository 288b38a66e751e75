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

int TCustomCodeEdit::SearchReplace(const std::string& ASearch, const std::string& AReplace, TSearchFlags Options)
{
    if (ASearch.empty())
        return 0;
    const bool backwards = Options & sfBackwards;
    bool prompt = Options & sfPrompt;
    const bool replace = Options & sfReplace;
    bool replaceAll = Options & sfReplaceAll;
    const int searchLength = static_cast<int>(ASearch.size());
    const int replaceLength = static_cast<int>(AReplace.size());
    const TSearchScope scope = SearchScope(*this, Options, searchLength);

    FSearchEngine->SetCaseSensitive(Options & sfCaseSensitive);
    FSearchEngine->SetWholeWords(Options & sfWholeWords);
    FSearchEngine->SetPattern(ASearch);

    int result = 0;
    // Replacing every match repaints once, at the end; so does the rest of a prompted replace
    // from the answer that replaces all on.
    std::optional<TPaintLockGuard> lock;
    if (replaceAll)
        lock.emplace(*this);
    for (int line = backwards ? scope.End.Y : scope.Start.Y; scope.HasLine(line); line += backwards ? -1 : 1) {
        if (line < 1 || line > FLines->Count())
            continue;
        FSearchEngine->FindMatches((*FLines)[line - 1]);
        const int n = FSearchEngine->MatchCount();
        // How far the replacements made so far on this line moved its later matches (only a
        // forward search has later matches on a line it already changed).
        int shift = 0;
        for (int k = 0; k < n; ++k) {
            const int m = FSearchEngine->MatchPosition(backwards ? n - 1 - k : k);
            if (!scope.Contains(line, m - shift))
                continue;
            ++result;
            const TPoint matchStart{m, line};
            const TPoint matchEnd{m + searchLength, line};
            SetCaretAndSelection(backwards ? matchStart : matchEnd, matchStart, matchEnd);
            if (!replace && !replaceAll)
                return result;
            TReplaceAction action = rpReplace;
            if (prompt && OnReplaceText)
                action = DoOnReplaceText(ASearch, AReplace, line, m);
            if (action == rpCancel)
                return result;
            if (action == rpReplaceAll) {
                replaceAll = true;
                prompt = false;
                if (!lock)
                    lock.emplace(*this);
            }
            if (action != rpSkip)
                ReplaceMatch(AReplace, matchStart, backwards);
            if (!backwards) {
                SetCaretX(m + replaceLength);
                if (searchLength != replaceLength && action != rpSkip) {
                    FSearchEngine->ShiftMatches(m, searchLength - replaceLength);
                    shift += replaceLength - searchLength;
                }
            }
            if (!replaceAll)
                return result;
        }
    }
    return result;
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
