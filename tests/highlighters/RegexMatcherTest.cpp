// Matching: leftmost first, alternatives in order, repeats as long as possible; the slots; and
// the bounds on the work a search may do.
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "RegexTestSupport.h"
#include "highlighters/PageHighlighter.h"
#include "highlighters/RegexEngine.h"
#include "highlighters/RegexMatcher.h"

namespace {

std::string S(const char* Text, size_t Length) { return std::string(Text, Length); }

struct Found {
    bool Matched = false;
    TRegexMatcher::TSlots Slots{};
};

// The matcher alone, without the engine's shortcuts: a try at every start from the first
// character to the last (the empty text once). False when the step limit cut it short.
bool SearchAll(TRegexMatcher& M, const std::string& Text, Found& F, size_t MemoAfter = SIZE_MAX,
               size_t StepLimit = SIZE_MAX)
{
    M.Begin(Text, MemoAfter, StepLimit);
    const int len = static_cast<int>(Text.size());
    for (int at = 0; at < (len == 0 ? 1 : len); ++at) {
        TRegexMatcher::TSlots slots{};
        slots.Start.fill(-1);
        slots.End.fill(-1);
        int end = 0;
        const TRegexMatcher::TOutcome o = M.TryAt(at, slots, end);
        if (o == TRegexMatcher::TOutcome::StepLimit)
            return false;
        if (o == TRegexMatcher::TOutcome::Match) {
            F.Matched = true;
            F.Slots = slots;
            F.Slots.Start[0] = at;
            F.Slots.End[0] = end;
            return true;
        }
    }
    return true;
}

}  // namespace

TEST(RegexMatcher, Slots)
{
    struct Case {
        std::string Expr;
        std::string Text;
        std::string Want;  // POS:LEN of each slot MatchCount reports, "-" for no match
    };
    for (const Case& c : std::initializer_list<Case>{
             // leftmost, then alternatives in order, then repeats as long as possible
             {"b", "abc", "2:1"},
             {"ab|a", "abc", "1:2"},
             {"a|ab", "abc", "1:1"},
             {"(a|ab)c?", "abc", "1:1 1:1"},
             {"(a|ab)(c|bcd)(d*)", "abcd", "1:4 1:1 2:3 5:0"},
             {"a*ab", "aaab", "1:4"},
             {"[ab]*b[ab]", "abbab", "1:4"},
             {"x*", "abc", "1:0"},
             // a group in a repetition reports its last pass on the successful path
             {"(a)*", "aaa", "1:3 3:1"},
             {"(a|b)*b", "abab", "1:4 3:1"},
             {"((a)|b)+", "ab", "1:2 2:1 1:1"},
             {"(a)|b", "b", "1:1"},  // group 1 took no part: MatchCount stops before it
             {"(x)?(y)?z", "z", "1:1"},
             // anchors: "^" the start of the text, "$" its end; the end itself is tried only
             // for an empty text
             {"$", "abc", "-"},
             {"$", "", "1:0"},
             {"x*", "", "1:0"},
             {"^$", "a", "-"},
             {"c$", "abc", "3:1"},
             {"b*$", "ab", "2:1"},
             {"x*$", "ab", "-"},
             {"^b", "ab", "-"},
             {"a|^b", "cb", "-"},
             {"^a|b", "cb", "2:1"},
             {"a$|b", "ab", "2:1"},
             // classes and the special ranges
             {"[^>]*", "ab>c", "1:2"},
             {"[^>]*", "abc", "1:3"},
             {"[a-c]+", "xabcd", "2:3"},
             {"[]]", "a]", "2:1"},
             {"[-a]+", "b-a-", "2:3"},
             {"[^a-c]+", "abxyc", "3:2"},
             {"[\\x41-D]+", "1A2", "2:2"},  // the range starts after the "1" written before "-"
             {"\\w+", "1a_Z2", "2:3"},      // letters and "_", no digits
             {"[\\w]+", "1a_Z2", "2:3"},
             {"\\W+", "ab1.c", "3:2"},
             {"\\d+", "ab12c", "3:2"},
             {"[\\d]+", "ab12c", "3:2"},
             {"\\D+", "12ab3", "3:2"},
             {"\x94+", "ab12c", "3:2"},
             {"\x99+", "12ab3", "3:2"},
             {"[\x94]+", "x45", "2:2"},
             {"[\x85-\x98]+", "\x8E\xF0\x85", "2:2"},  // the alphabet, not the bytes between
             {"[\xFB-\xFF]+", "a\xFF\xFB", "2:2"},
             {".", "", "-"},
             {"a.c", "abc", "1:3"},
             // escapes
             {"\\n\\r\\t\\e", "x\n\r\t\x1b", "2:4"},
             {"\\x41\\x2a", "zA*", "2:2"},
             {"\\.\\\\\\[", "a.\\[", "2:3"},
             {"a\\*", "aa*", "2:2"},
             // a NUL ends the text
             {"c", S("ab\0c", 4), "-"},
             {".*", S("ab\0c", 4), "1:2"},
             {"b$", S("ab\0c", 4), "2:1"},
             // the literal NUL matches the end of the text, and a repetition of it ends
             {"\\x00", "ab", "-"},
             {"\\x00", "", "1:0"},
             {"a\\x00", "ba", "2:1"},
             {"\\x00*", "ab", "1:0"},
             {"[\\x00a]", "a", "-"},  // the NUL member ends the class's members
             {"(\\x00)*", "", "1:0"},
             {"(\\x00)+", "", "1:0 1:0"},
             {"(a|\\x00)*b", "aab", "1:3 2:1"},
             {"(a|\\x00)*$", "aa", "1:2 2:1"},
             {"(\\x00|a)+\\x00?$", "a", "1:1 2:0"},  // the empty pass counts, but does not come round
         }) {
        TRegexEngine engine;
        engine.SetExpression(c.Expr);
        EXPECT_EQ(MatchSlots(engine, c.Text), c.Want) << c.Expr << " against \"" << c.Text << "\"";
    }
}

TEST(RegexMatcher, SlotQueries)
{
    TRegexEngine engine;
    EXPECT_EQ(engine.MatchCount(), 0);  // before any Exec
    engine.SetExpression("(a)?(b)");
    ASSERT_TRUE(engine.Exec("b"));
    EXPECT_EQ(engine.MatchCount(), 1);
    EXPECT_EQ(engine.MatchPosition(1), -1);
    EXPECT_EQ(engine.MatchPosition(2), 1);
    EXPECT_EQ(engine.MatchLength(2), 1);
    for (const int bad : {-1, 10})
        EXPECT_TRUE(engine.MatchPosition(bad) == -1 && engine.MatchLength(bad) == -1) << bad;
    // A failed Exec unsets every slot.
    EXPECT_FALSE(engine.Exec("c"));
    EXPECT_EQ(engine.MatchCount(), 0);
    EXPECT_EQ(engine.MatchPosition(0), -1);
    EXPECT_EQ(engine.MatchLength(2), -1);
}

// The choice points live on a stack of the matcher's own: a repetition over a megabyte is no
// deeper for the thread than one over a byte.
TEST(RegexMatcher, LongRepetitionsUseNoThreadStack)
{
    std::string text;
    for (int i = 0; i < 500000; ++i)
        text += "ab";
    TRegexEngine engine;
    engine.SetExpression("(a|b)*c");
    EXPECT_FALSE(engine.Exec(text));
    engine.SetExpression("(ab)+$");
    ASSERT_TRUE(engine.Exec(text));
    EXPECT_EQ(engine.MatchLength(0), 1000000);
    EXPECT_EQ(engine.MatchPosition(1), 999999);
}

// Searches that would go back over the text again and again without remembered failures stay in
// proportion to the text's length: doubling the text at most doubles the work. (The matcher alone:
// Exec would see at once that some of these texts lack a character every match needs.)
TEST(RegexMatcher, NestedRepeatsStayLinear)
{
    struct Case {
        std::string Expr;
        std::string Piece;  // repeated to make the text
        std::string Tail;   // after the repetition
    };
    const std::string script(PageJavascriptStartExpr);
    for (const Case& c : std::initializer_list<Case>{
             {script, "<script language=\"javascript\" src=x.js ", ""},
             {script, "<script text <b script language x", ""},
             {std::string(PageStylesheetsStartExpr), "<style type=text/css <", ""},
             {"(a|aa)*b", "a", "cb"},
             {"(a+)+b", "a", "cab"},
             {"(x+x+)+y", "x", "zxxy"},
             {"(a|b|ab)*c", "ab", "c"},
         }) {
        size_t steps[2] = {0, 0};
        size_t lengths[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            std::string text;
            while (text.size() < static_cast<size_t>(40000 << k))
                text += c.Piece;
            text += c.Tail;
            TRegexEngine engine;
            engine.SetExpression(c.Expr);
            TRegexMatcher matcher(engine.Program());
            Found f;
            ASSERT_TRUE(SearchAll(matcher, text, f));
            EXPECT_EQ(f.Matched, !c.Tail.empty()) << c.Expr;
            EXPECT_EQ(engine.Exec(text), f.Matched) << c.Expr;
            steps[k] = matcher.Steps();
            lengths[k] = text.size();
        }
        EXPECT_LE(steps[0], 200 * lengths[0]) << c.Expr << " on " << c.Piece << ": " << steps[0];
        EXPECT_LE(static_cast<double>(steps[1]) / static_cast<double>(steps[0]),
                  2.2 * static_cast<double>(lengths[1]) / static_cast<double>(lengths[0]))
            << c.Expr << " on " << c.Piece << ": " << steps[0] << " then " << steps[1];
    }
}

// Remembering failures is only a shortcut: on random expressions and texts, a search that
// remembers from its first step finds exactly what a plain search finds, slots included, and
// so does Exec.
TEST(RegexMatcher, RememberingFailuresChangesNoResult)
{
    TRegexGenerator gen(20240611);
    int compared = 0, matched = 0;
    for (int i = 0; i < 1500; ++i) {
        const TRandomRegex r = gen.Next();
        TRegexEngine engine;
        ASSERT_NO_THROW(engine.SetExpression(r.Ours)) << r.Ours;
        if (!engine.HasProgram())
            continue;
        TRegexMatcher matcher(engine.Program());
        for (int t = 0; t < 8; ++t) {
            const std::string text = gen.Text(t < 6 ? 10 : 60);
            Found plain, remembered;
            if (!SearchAll(matcher, text, plain, SIZE_MAX, 2000000))
                continue;
            ASSERT_TRUE(SearchAll(matcher, text, remembered, 0));
            SCOPED_TRACE(r.Ours + " against \"" + text + "\"");
            ASSERT_EQ(plain.Matched, remembered.Matched);
            ASSERT_EQ(engine.Exec(text), plain.Matched);
            ++compared;
            if (!plain.Matched)
                continue;
            ++matched;
            EXPECT_EQ(plain.Slots.Start, remembered.Slots.Start);
            EXPECT_EQ(plain.Slots.End, remembered.Slots.End);
            for (int s = 0; s < TRegexEngine::SlotCount; ++s) {
                const bool set = plain.Slots.Start[s] >= 0 && plain.Slots.End[s] >= 0;
                EXPECT_EQ(engine.MatchPosition(s), set ? plain.Slots.Start[s] + 1 : -1) << "slot " << s;
            }
        }
    }
    EXPECT_GT(compared, 10000);
    EXPECT_GT(matched, 3000);
}

// A damaged program is not refused when it is read: each try reports the fault where its walk
// meets the bad node, with the message for the kind of damage, and a try that never gets there
// matches as usual.
TEST(RegexMatcher, ADamagedProgramIsReportedWhereTheWalkMeetsIt)
{
    using E = TRegexEngine;
    constexpr uint8_t M = E::ProgramMagic;
    constexpr const char* Pointers = "MatchPrim: Corrupted pointers";
    constexpr const char* Memory = "MatchPrim: Memory corruption";
    struct Case {
        const char* What;
        std::vector<uint8_t> Program;
        const char* Message[3];  // for the texts "", "a" and "b"; nullptr: a match ending at 1
    };
    for (const Case& c : std::initializer_list<Case>{
             {"an opcode no program holds", {M, 17, 0, 0}, {Memory, Memory, Memory}},
             {"a literal without its NUL", {M, E::opExactly, 0, 0, 'a'}, {Memory, Memory, Memory}},
             {"a node whose next one is missing", {M, E::opNothing, 0, 0}, {Pointers, Pointers, Pointers}},
             {"a repeat without its operand", {M, E::opStar, 0, 0}, {Pointers, Pointers, Pointers}},
             {"a repeat of more than one character",
              {M, E::opStar, 0, 6, E::opNothing, 0, 0, E::opEnd, 0, 0},
              {"Internal foulup", "Internal foulup", "Internal foulup"}},
             // "a" or a bad node: only the texts that get to the second alternative meet it.
             {"a bad second alternative",
              {M, E::opBranch, 0, 8, E::opExactly, 0, 11, 'a', 0, E::opBranch, 0, 6, 50, 0, 0, E::opEnd, 0, 0},
              {Memory, nullptr, Memory}},
         }) {
        TRegexMatcher matcher(c.Program);
        const char* texts[] = {"", "a", "b"};
        for (size_t t = 0; t < 3; ++t) {
            SCOPED_TRACE(std::string(c.What) + " against \"" + texts[t] + "\"");
            matcher.Begin(texts[t]);
            TRegexMatcher::TSlots slots{};
            int end = -1;
            const TRegexMatcher::TOutcome o = matcher.TryAt(0, slots, end);
            if (c.Message[t]) {
                EXPECT_EQ(o, TRegexMatcher::TOutcome::Corrupt);
                EXPECT_STREQ(matcher.CorruptMessage(), c.Message[t]);
            } else {
                EXPECT_EQ(o, TRegexMatcher::TOutcome::Match);
                EXPECT_EQ(end, 1);
            }
        }
    }
}

// The engine's search leaves out tries that cannot succeed: starts whose first characters are
// wrong, stretches up to the byte every match must end at that lack what a match needs, and tries
// it already made on the same stretch of text (for another text, at another place). None of it
// may change a result: texts that repeat their pieces at other places, at the start of the text
// and after it, give every slot that a try at every position gives.
TEST(RegexMatcher, TheEngineShortcutsChangeNoResult)
{
    // One engine, texts in turn: the same stretch at the start of one text and inside the next.
    struct Step {
        std::string Text;
        std::string Want;
    };
    for (const auto& [expr, steps] : std::initializer_list<std::pair<std::string, std::vector<Step>>>{
             {"(^|b)<[^>]*>", {{"<ab>", "1:4 1:0"}, {"x<ab>", "-"}, {"b<ab>", "1:5 1:1"}, {"<ab>", "1:4 1:0"}}},
             {"<([a-z]+)[^>]*>", {{"<abc x>", "1:7 2:3"}, {"zz<abc x>", "3:7 4:3"}, {"<A><abc x>", "4:7 5:3"}}},
             {"<[^>]*[Ss][^>]*>", {{"<a><as>", "4:4"}, {"<as><a>", "1:4"}, {"<a", "-"}, {"<a>s>", "-"}}},
         }) {
        TRegexEngine engine;
        engine.SetExpression(expr);
        for (const Step& s : steps)
            EXPECT_EQ(MatchSlots(engine, s.Text), s.Want) << expr << " against \"" << s.Text << "\"";
    }

    TRegexGenerator gen(77);
    // (Plain runs of characters, with and without a group, are matched without a try.)
    std::vector<std::string> exprs = {"<[^>]*a>", "x(a|b)*>", "a*b", "(a|b)+-", "<a", "b.[^a]>", "<(a)>", "(<b)",
                                      std::string(PageJavascriptStartExpr),
                                      std::string(PageVBScriptStartExpr), std::string(PageStylesheetsStartExpr),
                                      std::string(PageScriptEndExpr)};
    for (int i = 0; i < 800; ++i)
        exprs.push_back(gen.Next().Ours);
    const std::vector<std::string> pieces = {"<ab>", "<a x>", "b<a>", "<b", ">", "x", "a-", "bab",
                                             "<script language=\"javascript\">", "<SCRIPT LANGUAGE=VBScript>",
                                             "</script>", "<style type=text/css>"};
    std::mt19937 rng(5);
    int compared = 0, matched = 0;
    for (const std::string& expr : exprs) {
        TRegexEngine engine;
        ASSERT_NO_THROW(engine.SetExpression(expr)) << expr;
        if (!engine.HasProgram())
            continue;
        TRegexMatcher matcher(engine.Program());
        for (int t = 0; t < 30; ++t) {
            std::string text;
            for (int k = static_cast<int>(rng() % 5); k >= 0; --k)
                text += rng() % 3 == 0 ? gen.Text(6) : pieces[rng() % pieces.size()];
            Found plain;
            if (!SearchAll(matcher, text, plain, SIZE_MAX, 2000000))
                continue;
            SCOPED_TRACE(expr + " against \"" + text + "\"");
            ASSERT_EQ(engine.Exec(text), plain.Matched);
            ++compared;
            if (!plain.Matched)
                continue;
            ++matched;
            for (int s = 0; s < TRegexEngine::SlotCount; ++s) {
                const bool set = plain.Slots.Start[s] >= 0 && plain.Slots.End[s] >= 0;
                EXPECT_EQ(engine.MatchPosition(s), set ? plain.Slots.Start[s] + 1 : -1) << "slot " << s;
                if (set) {
                    EXPECT_EQ(engine.MatchLength(s), plain.Slots.End[s] - plain.Slots.Start[s]) << "slot " << s;
                }
            }
        }
    }
    EXPECT_GT(compared, 15000);
    EXPECT_GT(matched, compared / 10);
}
