// Search and replace over the editor's text: the scope, the match walk in both directions, the
// replace prompt and its answers, and undo of what was replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEditor.h"
#include "editor/CodeEdit.h"
#include "platform/Exception.h"
#include "support/RecordingEditHost.h"

namespace {

using Editor = TTestEditor<TCodeEdit>;

// Answers the prompts in turn (the last answer repeats) and remembers where they were asked.
struct TPrompter : TObject {
    // Left empty, it makes the handler answer rpCancel to whatever it is asked.
    std::vector<TReplaceAction> Answers;
    // One entry per call, for example "ab>X 4,1": the search text, the replacement, then the
    // column before the line.
    std::vector<std::string> Asked;
    // When set, the handler throws instead of answering, so the exception has to pass out through
    // SearchReplace.
    bool Fail = false;
    void Answer(TObject*, const std::string& search, const std::string& replace, int line, int column,
                TReplaceAction& action)
    {
        // Recorded before the throw and before the index below is taken, because that index relies
        // on Asked already counting this call.
        Asked.push_back(search + ">" + replace + " " + std::to_string(column) + "," + std::to_string(line));
        if (Fail)
            throw Exception("no answer");
        // The first call sees Asked.size() as 1 and takes index 0. With three answers a fifth call
        // would take min(5, 3) - 1 = 2, the last one. The empty check has to come first: 0 - 1
        // wraps around in an unsigned size.
        action = Answers.empty() ? rpCancel : Answers[std::min(Asked.size(), Answers.size()) - 1];
    }
};

}  // namespace

// Each case runs one search in a fresh editor and reads the result from the selection: the match
// becomes the block, with the caret at its end when searching forwards and at its start when
// searching backwards.
TEST(SearchReplace, FindsTheNextMatchInScope)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        TPoint caret;
        TSelectionMode mode;
        TPoint selFrom, selTo;  // a selection when selFrom.X > 0 (the caret then stands at selTo)
        std::string search;
        TSearchFlags flags;
        int found;
        // End columns are exclusive: cat at column 5 ends at column 8. Where nothing is found,
        // these hold the selection or caret as it stood before the search.
        TPoint wantBegin, wantEnd, wantCaret;
    };
    const std::vector<std::string> kText{"cat cat", "Cat concat cat_x cat"};
    // Two of the selections, traced: from (6, 1) to (3, 2) cuts into both the match at column 5
    // and the one ending at (4, 2), so neither counts. The column block set from (12, 2) to (4, 1)
    // covers columns 4 to 11 whichever corner comes first, which leaves out the match at (1, 1)
    // and takes the one at (5, 1).
    for (const Case& c : std::initializer_list<Case>{
             {"from the caret, matches before it on its line are passed over", kText, {2, 1}, smNormal, {0, 0}, {0, 0},
              "cat", 0, 1, {5, 1}, {8, 1}, {8, 1}},
             {"the whole scope ignores the caret", kText, {2, 1}, smNormal, {0, 0}, {0, 0}, "cat", sfEntireScope, 1,
              {1, 1}, {4, 1}, {4, 1}},
             {"backwards the caret goes to the match start", kText, {6, 2}, smNormal, {0, 0}, {0, 0}, "cat",
              sfBackwards, 1, {1, 2}, {4, 2}, {1, 2}},
             {"backwards from the caret, matches ending after it are passed over", kText, {7, 1}, smNormal, {0, 0},
              {0, 0}, "cat", sfBackwards, 1, {1, 1}, {4, 1}, {1, 1}},
             {"case-sensitive", kText, {8, 1}, smNormal, {0, 0}, {0, 0}, "Cat", sfCaseSensitive, 1, {1, 2}, {4, 2},
              {4, 2}},
             {"whole words: not inside concat, but before an underscore", kText, {4, 2}, smNormal, {0, 0}, {0, 0},
              "cat", sfWholeWords, 1, {12, 2}, {15, 2}, {15, 2}},
             {"not found: nothing moves", kText, {1, 1}, smNormal, {0, 0}, {0, 0}, "dog", sfEntireScope, 0, {1, 1},
              {1, 1}, {1, 1}},
             {"an empty pattern finds nothing", kText, {1, 1}, smNormal, {0, 0}, {0, 0}, "", sfEntireScope, 0, {1, 1},
              {1, 1}, {1, 1}},
             {"selected only: a match crossing the selection's end is not counted", kText, {1, 1}, smNormal, {6, 1},
              {3, 2}, "cat", sfSelectedOnly, 0, {6, 1}, {3, 2}, {3, 2}},
             {"selected only: the first match inside the selection", kText, {1, 1}, smNormal, {6, 1}, {8, 2}, "cat",
              sfSelectedOnly, 1, {1, 2}, {4, 2}, {4, 2}},
             {"selected only in column mode: only matches between the columns", kText, {1, 1}, smColumn, {12, 2},
              {4, 1}, "cat", sfSelectedOnly, 1, {5, 1}, {8, 1}, {8, 1}},
             {"selected only in line mode: the selected lines whole", kText, {1, 1}, smLine, {9, 2}, {10, 2}, "cat",
              sfSelectedOnly, 1, {1, 2}, {4, 2}, {4, 2}},
             {"selected only without a selection: the scope the other flags give", kText, {6, 1}, smNormal, {0, 0},
              {0, 0}, "cat", sfSelectedOnly, 1, {1, 2}, {4, 2}, {4, 2}},
             // Find next in line or column mode moves on past the caret instead of finding the same
             // match again.
             {"find next in line mode", kText, {1, 1}, smLine, {1, 1}, {4, 1}, "cat", 0, 1, {5, 1}, {8, 1}, {8, 1}},
             {"find next in column mode", kText, {1, 1}, smColumn, {1, 1}, {4, 1}, "cat", 0, 1, {5, 1}, {8, 1},
              {8, 1}},
         }) {
        Editor e(c.lines);
        e.Edit.SetCaretXY(c.caret);
        // Columns count from 1, so an X of 0 can't be a real position and serves as the mark for
        // "no selection".
        if (c.selFrom.X > 0)
            e.Select(c.selFrom, c.selTo, c.mode);
        else
            e.Edit.SetSelectionMode(c.mode);
        // None of these cases passes a replace flag, so the empty replacement goes unused, and the
        // text and undo checks below hold whether or not a match is found.
        EXPECT_EQ(e.Edit.SearchReplace(c.search, "", c.flags), c.found) << c.name;
        EXPECT_EQ(e.Edit.BlockBegin(), c.wantBegin) << c.name;
        EXPECT_EQ(e.Edit.BlockEnd(), c.wantEnd) << c.name;
        EXPECT_EQ(e.Edit.CaretXY(), c.wantCaret) << c.name;
        EXPECT_EQ(e.Text(), c.lines) << c.name;
        EXPECT_FALSE(e.Edit.CanUndo()) << c.name;
    }
}

// Checks the text after replacing and then walks the undo list back to the start, so a case fails
// if a replacement lands in the wrong place or can't be taken back.
TEST(SearchReplace, ReplacesOnceOrAllInBothDirections)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        TPoint caret;
        std::string search, replace;
        TSearchFlags flags;
        int found;
        std::vector<std::string> want;
    };
    // In the longer case each replacement adds two characters, so the match first at column 5 is
    // at 7 when its turn comes, and the one at 9 is at 13. Positions computed before the first
    // replacement would hit the wrong text.
    for (const Case& c : std::initializer_list<Case>{
             {"replace without replace all: the first match only", {"ab ab", "ab"}, {1, 1}, "ab", "x", sfReplace, 1,
              {"x ab", "ab"}},
             {"a longer replacement moves the later matches of its line", {"abc-abc-abc", "abc"}, {1, 1}, "abc",
              "12345", sfReplaceAll, 4, {"12345-12345-12345", "12345"}},
             {"a shorter one too", {"abc-abc-abc"}, {1, 1}, "abc", "", sfReplaceAll, 3, {"--"}},
             {"a replacement holding the pattern is not searched again", {"aa aa"}, {1, 1}, "a", "aa", sfReplaceAll, 4,
              {"aaaa aaaa"}},
             {"backwards from the caret", {"ab ab", "ab ab"}, {3, 2}, "ab", "X", sfReplaceAll | sfBackwards, 3,
              {"X X", "X ab"}},
             {"from the caret forwards", {"ab ab", "ab ab"}, {3, 1}, "ab", "X", sfReplaceAll, 3, {"ab X", "X X"}},
             {"whole words only", {"ab abc ab"}, {1, 1}, "ab", "X", sfReplaceAll | sfWholeWords, 2, {"X abc X"}},
             {"no handler: prompting replaces every match", {"ab ab"}, {1, 1}, "ab", "X",
              sfReplaceAll | sfPrompt, 2, {"X X"}},
         }) {
        Editor e(c.lines);
        e.Edit.SetCaretXY(c.caret);
        EXPECT_EQ(e.Edit.SearchReplace(c.search, c.replace, c.flags), c.found) << c.name;
        EXPECT_EQ(e.Text(), c.want) << c.name;
        EXPECT_EQ(e.Edit.PaintLock(), 0) << c.name;
        // Every replacement is undone on its own, the text comes back whole.
        for (int i = 0; i < c.found && e.Edit.CanUndo(); ++i)
            e.Edit.Undo();
        // An undo step still left after found undos would mean that the replacements recorded more
        // steps than there were matches.
        EXPECT_FALSE(e.Edit.CanUndo()) << c.name;
        EXPECT_EQ(e.Text(), c.lines) << c.name;
    }
}

// The handler decides match by match, and the positions it was asked about show how the walk goes
// on after each answer.
TEST(SearchReplace, PromptAnswers)
{
    struct Case {
        const char* name;
        TSearchFlags flags;
        std::vector<TReplaceAction> answers;
        // Counts the matches reached, not the replacements made: a skipped match counts, and so
        // does the one at which the user cancels.
        int found;
        std::string want;
        std::vector<std::string> asked;
    };
    const TSearchFlags kAll = sfReplaceAll | sfPrompt | sfEntireScope;
    // The matches start at columns 1, 4, 7, 10 and 13. In the first case the skip leaves column 4
    // in place, but replacing there shortens the line by one, so the next question comes at 6
    // instead of 7. The third answer replaces that match and the last two without another
    // question.
    for (const Case& c : std::initializer_list<Case>{
             {"skip, replace, then replace all without asking", kAll, {rpSkip, rpReplace, rpReplaceAll}, 5,
              "ab X X X X", {"ab>X 1,1", "ab>X 4,1", "ab>X 6,1"}},
             {"cancel stops at once", kAll, {rpReplace, rpCancel}, 2, "X ab ab ab ab", {"ab>X 1,1", "ab>X 3,1"}},
             {"skip everything", kAll, {rpSkip}, 5, "ab ab ab ab ab",
              {"ab>X 1,1", "ab>X 4,1", "ab>X 7,1", "ab>X 10,1", "ab>X 13,1"}},
             {"without replace all, a skip ends the operation", sfReplace | sfPrompt | sfEntireScope, {rpSkip}, 1,
              "ab ab ab ab ab", {"ab>X 1,1"}},
             {"without replace all, a replace ends it too", sfReplace | sfPrompt | sfEntireScope, {rpReplace}, 1,
              "X ab ab ab ab", {"ab>X 1,1"}},
             {"replace all answered to a single replace goes on", sfReplace | sfPrompt | sfEntireScope,
              {rpReplaceAll}, 5, "X X X X X", {"ab>X 1,1"}},
         }) {
        Editor e({"ab ab ab ab ab"});
        TPrompter prompter;
        prompter.Answers = c.answers;
        // The event is bound to the address of the local prompter, which therefore has to stay
        // alive while SearchReplace runs.
        e.Edit.OnReplaceText = TReplaceTextEvent::Bind<&TPrompter::Answer>(&prompter);
        EXPECT_EQ(e.Edit.SearchReplace("ab", "X", c.flags), c.found) << c.name;
        EXPECT_EQ(e.Text(), std::vector<std::string>{c.want}) << c.name;
        EXPECT_EQ(prompter.Asked, c.asked) << c.name;
        EXPECT_EQ(e.Edit.PaintLock(), 0) << c.name;
    }
}

TEST(SearchReplace, PaintLockIsReleasedWhenAReplacementFails)
{
    Editor e({"ab ab"});
    TPrompter prompter;
    prompter.Fail = true;
    e.Edit.OnReplaceText = TReplaceTextEvent::Bind<&TPrompter::Answer>(&prompter);
    // The very first match already prompts and throws, so the search is left in the middle of its
    // work, not at its normal end.
    EXPECT_THROW(e.Edit.SearchReplace("ab", "X", sfReplaceAll | sfPrompt | sfEntireScope), Exception);
    // The lock has to be given back on the exception path as well; a count above zero here would
    // mean it outlived the failed call.
    EXPECT_EQ(e.Edit.PaintLock(), 0);
}

// The end of the scope moves with the text that a longer or shorter replacement pushes along.
TEST(SearchReplace, ScopeEndFollowsTheReplacements)
{
    struct Case {
        const char* replace;
        int found;
        std::string want;
    };
    // With "xyz" the second match moves to columns 5 to 7, exclusive end, so the scope end must
    // grow from 6 to 7 to still take it in. With "" the end must shrink: after two removals the
    // third ab spans 3 to 5 and would fall inside an end left at 6.
    for (const Case& c : std::initializer_list<Case>{
             {"xyz", 2, "xyz xyz ab"},
             {"", 2, "  ab"},
         }) {
        Editor e({"ab ab ab"});
        e.Select({1, 1}, {6, 1});  // "ab ab ": the third ab lies outside
        EXPECT_EQ(e.Edit.SearchReplace("ab", c.replace, sfReplaceAll | sfSelectedOnly), c.found) << c.replace;
        EXPECT_EQ(e.Text(), std::vector<std::string>{c.want}) << c.replace;
    }
}
