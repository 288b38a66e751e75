#pragma once

#include <string>
#include <vector>

#include "editor/CustomCodeEdit.h"

// What the main window keeps of its search and replace dialogs between uses (for the life of the
// process), and the search it runs from them on a document's editor.
struct TSearchReplaceState {
    bool LastSearchBackwards = false;
    bool LastSearchCaseSensitive = false;
    bool LastSearchFromCaret = false;
    bool LastSearchSelectedOnly = false;
    bool LastSearchWholeWords = false;
    std::string LastSearchText;
    std::string LastSearchTextHistory;  // items joined by CR LF, newest first
    std::string LastReplaceText;
    std::string LastReplaceTextHistory;
    // Whether the next search starts at the caret rather than covering the whole scope.
    bool FindFromCaret = false;
};

// The options a search hands to the editor's search and replace. A replace replaces every match
// in the scope: the editors have no prompt handler.
TSearchFlags SearchReplaceOptions(const TSearchReplaceState& State, bool Replace, bool Backwards);

// "No more occurences of "TEXT" found."
std::string NoMoreOccurrencesMessage(const std::string& SearchText);

// Runs the stored search (or replace) on Editor and returns the number of matches. When there is
// none, the selection collapses onto the end the search would go on from (its start searching
// backwards, else its end) and the caret goes there.
int SearchReplaceInEditor(TCustomCodeEdit& Editor, const TSearchReplaceState& State, bool Replace, bool Backwards);

// A combo box's history as stored: at most this many items.
inline constexpr size_t SearchHistoryLength = 10;
// The items of a stored history (its lines).
std::vector<std::string> HistoryItems(const std::string& History);
// The first SearchHistoryLength items joined by CR LF (none after the last).
std::string JoinHistory(const std::vector<std::string>& Items);
// Puts a non-empty Text first in Items, taking it out of the place it had: the history stays free
// of duplicates, newest first.
void MoveToHistoryTop(std::vector<std::string>& Items, const std::string& Text);
