/*
 * Turns the stored dialog choices into one editor search, and keeps the lists of earlier search
 * texts. The stored state is read and not changed here, so a caller updates it before running a
 * search. A history is split into items, the new text is moved to the top, and the items are
 * joined again for storage, which is also where the length limit is applied.
 */
#include "SearchReplaceState.h"

#include <algorithm>

#include "platform/StringList.h"

// Direction comes from the Backwards argument and the starting point from FindFromCaret;
// LastSearchBackwards and LastSearchFromCaret are not consulted. With a default state and Replace
// true the result is sfReplace, sfReplaceAll, sfPrompt and sfEntireScope.
TSearchFlags SearchReplaceOptions(const TSearchReplaceState& State, bool Replace, bool Backwards)
{
    TSearchFlags options = 0;
    if (Replace)
        options |= sfReplace | sfReplaceAll | sfPrompt;
    if (Backwards)
        options |= sfBackwards;
    if (State.LastSearchCaseSensitive)
        options |= sfCaseSensitive;
    if (!State.FindFromCaret)
        options |= sfEntireScope;
    if (State.LastSearchSelectedOnly)
        options |= sfSelectedOnly;
    if (State.LastSearchWholeWords)
        options |= sfWholeWords;
    return options;
}

std::string NoMoreOccurrencesMessage(const std::string& SearchText)
{
    return "No more occurences of \"" + SearchText + "\" found.";
}

int SearchReplaceInEditor(TCustomCodeEdit& Editor, const TSearchReplaceState& State, bool Replace, bool Backwards)
{
    const int found = Editor.SearchReplace(State.LastSearchText, State.LastReplaceText,
                                           SearchReplaceOptions(State, Replace, Backwards));
    if (found == 0) {
        // Setting the block's begin moves both of its points, so nothing stays selected whichever
        // way the selection was made (setting only the end would keep a selection made right to
        // left, whose end is its first point in the text).
        Editor.SetBlockBegin(Backwards ? Editor.BlockBegin() : Editor.BlockEnd());
        // BlockBegin is read again after the block was set, so the caret lands on the collapsed
        // point and not on the old start of the selection.
        Editor.SetCaretXY(Editor.BlockBegin());
    }
    return found;
}

std::vector<std::string> HistoryItems(const std::string& History)
{
    std::vector<std::string> items;
    for (const std::string_view line : TStrings::SplitLines(History))
        items.emplace_back(line);
    return items;
}

std::string JoinHistory(const std::vector<std::string>& Items)
{
    std::string joined;
    // The cut falls on the end of the list, so of twelve items the two oldest are dropped.
    const size_t n = std::min(Items.size(), SearchHistoryLength);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0)
            joined += "\r\n";
        joined += Items[i];
    }
    return joined;
}

// With "y", the items x, y, z become y, x, z. The comparison is exact, so texts that differ in
// case are separate items. Text must not refer to an element of Items, because the erase would
// shift or destroy it. The list may grow past SearchHistoryLength here; JoinHistory trims it.
void MoveToHistoryTop(std::vector<std::string>& Items, const std::string& Text)
{
    if (Text.empty())
        return;
    const auto it = std::find(Items.begin(), Items.end(), Text);
    if (it != Items.end())
        Items.erase(it);
    Items.insert(Items.begin(), Text);
}
