// Search and replace, line by line with the editor's search engine; every replacement goes
// through the selected-text setter, so it can be undone.
#include <algorithm>

#include "CustomCodeEdit.h"

int TCustomCodeEdit::SearchReplace(const std::string& ASearch, const std::string& AReplace, TSearchFlags Options)
{
    if (ASearch.empty())
        return 0;
    const bool backwards = Options & sfBackwards;
    bool prompt = Options & sfPrompt;
    const bool replace = Options & sfReplace;
    bool replaceAll = Options & sfReplaceAll;
    bool selectedOnly = Options & sfSelectedOnly;
    if (!SelAvail())
        selectedOnly = false;

    TPoint start, end;
    if (selectedOnly) {
        start = BlockBegin();
        end = BlockEnd();
        if (FSelectionMode == smLine) {
            start.X = 1;
            end.X = static_cast<int>((*FLines)[end.Y - 1].size()) + 1;
        } else if (FSelectionMode == smColumn && start.X > end.X) {
            std::swap(start.X, end.X);
        }
    } else {
        const int count = FLines->Count();
        start = {1, 1};
        end = count > 0 ? TPoint{static_cast<int>((*FLines)[count - 1].size()) + 1, count} : TPoint{1, 1};
        if (!(Options & sfEntireScope)) {
            if (backwards)
                end = CaretXY();
            else
                start = CaretXY();
        }
    }

    FSearchEngine->SetCaseSensitive(Options & sfCaseSensitive);
    FSearchEngine->SetWholeWords(Options & sfWholeWords);
    FSearchEngine->SetPattern(ASearch);

    // Outside a selection search, the scope is a stretch of text whatever the selection mode, so a
    // find-next in line or column mode moves on past the caret instead of finding the same match.
    const TSelectionMode scopeMode = selectedOnly ? FSelectionMode : smNormal;
    const int searchLength = static_cast<int>(ASearch.size());
    const int replaceLength = static_cast<int>(AReplace.size());
    // Columns as the line stood before this search replaced anything on it: the scope was taken
    // from that text, and a replacement of another length moves the later matches of the line.
    auto inScope = [&](int line, int first) {
        const int after = first + searchLength;
        switch (scopeMode) {
        case smColumn:
            return first >= start.X && after <= end.X;
        case smLine:
            return true;
        case smNormal:
        default:
            return !((line == start.Y && first < start.X) || (line == end.Y && after > end.X));
        }
    };

    int result = 0;
    bool locked = false;
    auto lock = [&] {
        if (!locked) {
            IncPaintLock();
            locked = true;
        }
    };
    if (replaceAll)
        lock();
    try {
        for (int line = backwards ? end.Y : start.Y; line >= start.Y && line <= end.Y; line += backwards ? -1 : 1) {
            if (line < 1 || line > FLines->Count())
                continue;
            FSearchEngine->FindMatches((*FLines)[line - 1]);
            const int n = FSearchEngine->MatchCount();
            // How far the replacements made so far on this line moved its later matches (only a
            // forward search has later matches on a line it already changed).
            int shift = 0;
            for (int k = 0; k < n; ++k) {
                const int m = FSearchEngine->MatchPosition(backwards ? n - 1 - k : k);
                if (!inScope(line, m - shift))
                    continue;
                ++result;
                const TPoint matchStart{m, line};
                const TPoint matchEnd{m + searchLength, line};
                SetCaretAndSelection(backwards ? matchStart : matchEnd, matchStart, matchEnd);
                if (!replace && !replaceAll) {
                    if (locked)
                        DecPaintLock();
                    return result;
                }
                TReplaceAction action = rpReplace;
                if (prompt && OnReplaceText)
                    action = DoOnReplaceText(ASearch, AReplace, line, m);
                if (action == rpCancel) {
                    if (locked)
                        DecPaintLock();
                    return result;
                }
                if (action != rpSkip) {
                    if (action == rpReplaceAll) {
                        replaceAll = true;
                        lock();
                    }
                    // The matched characters are replaced, whatever the selection mode: in line or
                    // column mode the match's selection would stand for whole lines or a column.
                    const TSelectionMode mode = FSelectionMode;
                    FSelectionMode = smNormal;
                    try {
                        SetSelText(AReplace);
                        // Searching backwards goes on before the match: from the end of the
                        // replacement the next search would find what was just put in.
                        if (backwards) {
                            SetCaretXY(matchStart);
                            SetBlockBegin(matchStart);
                        }
                    } catch (...) {
                        FSelectionMode = mode;
                        throw;
                    }
                    FSelectionMode = mode;
                    if (action == rpReplaceAll)
                        prompt = false;
                }
                if (!backwards) {
                    SetCaretX(m + replaceLength);
                    if (searchLength != replaceLength && action != rpSkip) {
                        FSearchEngine->ShiftMatches(m, searchLength - replaceLength);
                        shift += replaceLength - searchLength;
                    }
                }
                if (!replaceAll) {
                    if (locked)
                        DecPaintLock();
                    return result;
                }
            }
        }
    } catch (...) {
        if (locked)
            DecPaintLock();
        throw;
    }
    if (locked)
        DecPaintLock();
    return result;
}
