/*
 * Checks the helpers behind the search and replace dialogs: stored state turned into search flags,
 * the not-found message, and the history list with its text form. The flag and history tests run
 * tables of cases, each on a fresh state or list, so rows do not depend on one another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SearchReplaceState.h"

TEST(SearchReplaceState, OptionsFollowTheStoredState)
{
    struct Case {
        bool Replace, Backwards, CaseSensitive, FromCaret, SelectedOnly, WholeWords;
        TSearchFlags Want;
    };
    // Without FromCaret the whole text is searched, hence sfEntireScope in the first row. Replace
    // brings three flags at once: sfReplace, sfReplaceAll and sfPrompt.
    for (const Case& c : std::initializer_list<Case>{
             {false, false, false, false, false, false, sfEntireScope},
             {false, false, false, true, false, false, 0},
             {true, false, false, true, false, false, sfReplace | sfReplaceAll | sfPrompt},
             {false, true, true, true, false, false, sfBackwards | sfCaseSensitive},
             {false, false, false, true, true, true, sfSelectedOnly | sfWholeWords},
             {true, true, true, false, true, true,
              sfReplace | sfReplaceAll | sfPrompt | sfBackwards | sfCaseSensitive | sfEntireScope | sfSelectedOnly |
                  sfWholeWords},
         }) {
        TSearchReplaceState s;
        s.LastSearchCaseSensitive = c.CaseSensitive;
        s.FindFromCaret = c.FromCaret;
        s.LastSearchSelectedOnly = c.SelectedOnly;
        s.LastSearchWholeWords = c.WholeWords;
        // The dialog's own direction and "from caret" boxes act only through the arguments and
        // FindFromCaret.
        s.LastSearchBackwards = !c.Backwards;
        // Holding the opposite of the row's value, these two fields would make a row fail if the
        // function read them.
        s.LastSearchFromCaret = !c.FromCaret;
        EXPECT_EQ(SearchReplaceOptions(s, c.Replace, c.Backwards), c.Want)
            << c.Replace << c.Backwards << c.CaseSensitive << c.FromCaret << c.SelectedOnly << c.WholeWords;
    }
}

// The comparison is exact, spelling included, so a change to the message must be made here too.
TEST(SearchReplaceState, NotFoundMessageKeepsItsWording)
{
    EXPECT_EQ(NoMoreOccurrencesMessage("<td>"), "No more occurences of \"<td>\" found.");
    EXPECT_EQ(NoMoreOccurrencesMessage(""), "No more occurences of \"\" found.");
}

// The history is free of duplicates, newest first, and stores ten items.
TEST(SearchReplaceState, HistoryMovesTheTextToTheTop)
{
    using Items = std::vector<std::string>;
    struct Case {
        Items Before;
        const char* Text;
        Items After;
    };
    // Text already in the list moves rather than repeats: "a" in b, a, c gives a, b, c. Empty text
    // leaves the list unchanged.
    for (const Case& c : std::initializer_list<Case>{
             {{}, "a", {"a"}},
             {{"b", "c"}, "a", {"a", "b", "c"}},
             {{"b", "a", "c"}, "a", {"a", "b", "c"}},
             {{"a", "b"}, "a", {"a", "b"}},
             {{"a", "b"}, "", {"a", "b"}},
             {{"A"}, "a", {"a", "A"}},  // the search may be case-sensitive: both are kept
         }) {
        Items items = c.Before;
        MoveToHistoryTop(items, c.Text);
        EXPECT_EQ(items, c.After) << c.Text;
    }

    Items eleven;
    // Adds t0 to t10; the eleventh pushes out t0, the oldest.
    for (int i = 0; i < 11; ++i)
        MoveToHistoryTop(eleven, "t" + std::to_string(i));
    EXPECT_EQ(JoinHistory(eleven), "t10\r\nt9\r\nt8\r\nt7\r\nt6\r\nt5\r\nt4\r\nt3\r\nt2\r\nt1");
    EXPECT_EQ(JoinHistory({}), "");
    // CR LF, a lone LF and a lone CR each end an item, and the final CR adds no empty one.
    EXPECT_EQ(HistoryItems("x\r\ny\nz\r"), (Items{"x", "y", "z"}));
    EXPECT_EQ(HistoryItems(""), Items{});
    // An empty item between others survives the round trip.
    EXPECT_EQ(HistoryItems(JoinHistory({"a b", "", "c"})), (Items{"a b", "", "c"}));
}
