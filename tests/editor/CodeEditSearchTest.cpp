#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "editor/CodeEditSearch.h"
#include "editor/CodeEditTypes.h"
#include "platform/CodePage.h"

namespace {

std::vector<int> Matches(const TCodeEditSearch& Search)
{
    std::vector<int> result;
    for (int i = 0; i < Search.MatchCount(); ++i)
        result.push_back(Search.MatchPosition(i));
    return result;
}

std::vector<int> Find(std::string_view pattern, std::string_view line, bool caseSensitive, bool wholeWords)
{
    TCodeEditSearch search;
    search.SetCaseSensitive(caseSensitive);
    search.SetWholeWords(wholeWords);
    search.SetPattern(std::string(pattern));
    search.FindMatches(line);
    return Matches(search);
}

// The obvious search: try every start column from the left, and after an accepted match go on
// right after it.
std::vector<int> NaiveFind(std::string_view pattern, std::string_view line, bool caseSensitive, bool wholeWords)
{
    auto same = [&](char a, char b) {
        const auto x = static_cast<unsigned char>(a), y = static_cast<unsigned char>(b);
        return caseSensitive ? x == y : CharLowerByte(x) == CharLowerByte(y);
    };
    auto wordChar = [&](std::size_t i) { return IsCharAlphaNumeric(static_cast<unsigned char>(line[i])); };
    std::vector<int> result;
    const std::size_t n = pattern.size();
    std::size_t i = 0;
    while (i + n <= line.size()) {
        bool match = true;
        for (std::size_t j = 0; j < n && match; ++j)
            match = same(line[i + j], pattern[j]);
        if (match && wholeWords)
            match = (i == 0 || !wordChar(i - 1)) && (i + n == line.size() || !wordChar(i + n));
        if (match) {
            result.push_back(static_cast<int>(i) + 1);
            i += n;
        } else {
            ++i;
        }
    }
    return result;
}

std::string Bytes(std::initializer_list<unsigned char> b) { return std::string(b.begin(), b.end()); }

}  // namespace

TEST(CodeEditSearch, EmptyPatternRaises)
{
    TCodeEditSearch search;
    try {
        search.FindMatches("abc");
        FAIL() << "a fresh engine has nothing to search for";
    } catch (const ECodeEditError& e) {
        EXPECT_EQ(e.Message(), "Pattern is empty");
    }

    // Clearing a pattern that was searched with must not leave the old shift table in use.
    search.SetPattern("b");
    EXPECT_EQ(search.FindMatches("abc"), 1);
    search.SetPattern("");
    EXPECT_THROW(search.FindMatches("abc"), ECodeEditError);
    EXPECT_EQ(search.MatchCount(), 0);
}

TEST(CodeEditSearch, MatchColumns)
{
    struct Case {
        std::string pattern, line;
        bool caseSensitive, wholeWords;
        std::vector<int> want;
    };
    const std::string wordLine = "cat, concat cat_x cat";
    ASSERT_EQ(wordLine.size(), 21u);
    for (const Case& c : std::initializer_list<Case>{
             {"aa", "aaaa", true, false, {1, 3}},  // matches do not overlap
             {"aba", "abababa", true, false, {1, 5}},
             {"Abc", "xaBCy", false, false, {2}},
             {"Abc", "xaBCy", true, false, {}},
             {"abc", "ab", false, false, {}},  // shorter than the pattern
             {"a", "", false, false, {}},
             {"abc", "abc", true, true, {1}},  // the whole line
             {"ab", "abxxab", true, false, {1, 5}},  // at both ends
             // Whole words: not inside concat; the underscore is a delimiter.
             {"cat", wordLine, true, true, {1, 13, 19}},
             {"cat", wordLine, true, false, {1, 9, 13, 19}},
             {"cat", "cat1 1cat cat", true, true, {11}},  // digits are word characters
             {"xyx", "xyxyx xyx", true, true, {7}},  // rejected candidates overlap the next ones
             {"aa", "aaa aa", true, true, {5}},
             // Code page letters: case pairs beyond ASCII, and letters count as word characters.
             {"\xC9t\xC9", "\xE9T\xE9 \xC9t\xC9", false, false, {1, 5}},
             {"\x8A", "\x9A\x8A", false, false, {1, 2}},
             {"\x8A", "\x9A\x8A", true, false, {2}},
             {"cat", "cat\xE9 cat", true, true, {6}},
             // NUL bytes are text like any other; the length ends the line.
             {Bytes({0, 'b'}), Bytes({'a', 0, 'b', 0, 'b'}), true, false, {2, 4}},
             {"a", Bytes({'a', 0, 'a', 'a'}), true, true, {1}},
         }) {
        EXPECT_EQ(Find(c.pattern, c.line, c.caseSensitive, c.wholeWords), c.want)
            << c.pattern << " in " << c.line << (c.caseSensitive ? " case" : " nocase")
            << (c.wholeWords ? " words" : "");
    }
}

TEST(CodeEditSearch, MatchPositionOutsideTheListIsZero)
{
    TCodeEditSearch search;
    search.SetPattern("ab");
    search.FindMatches("ab ab");
    ASSERT_EQ(search.MatchCount(), 2);
    EXPECT_EQ(search.MatchPosition(-1), 0);
    EXPECT_EQ(search.MatchPosition(2), 0);

    // The list describes only the last line searched.
    search.FindMatches("a");
    EXPECT_EQ(search.MatchCount(), 0);
    EXPECT_EQ(search.MatchPosition(0), 0);
}

TEST(CodeEditSearch, CountRunsFromTheLastPatternChange)
{
    TCodeEditSearch search;
    search.SetPattern("x");
    EXPECT_EQ(search.FindMatches("xx"), 2);
    EXPECT_EQ(search.FindMatches("x"), 3);
    EXPECT_EQ(search.MatchCount(), 1);
    EXPECT_EQ(search.FindMatches(""), 3);

    search.SetPattern("x");  // the same text starts a new count too
    EXPECT_EQ(search.FindMatches("x"), 1);
    search.SetPattern("y");
    EXPECT_EQ(search.FindMatches("xyy"), 2);
}

TEST(CodeEditSearch, SettingsChangeTheNextSearch)
{
    // The shift table is built from the pattern through the case table; a search after either
    // changes must not use the old table.
    TCodeEditSearch search;
    search.SetCaseSensitive(true);
    search.SetPattern("ab");
    search.FindMatches("AB ab");
    EXPECT_EQ(Matches(search), (std::vector<int>{4}));

    search.SetCaseSensitive(false);
    search.FindMatches("AB ab");
    EXPECT_EQ(Matches(search), (std::vector<int>{1, 4}));

    search.SetPattern("Bz");
    search.FindMatches("abzbZ");
    EXPECT_EQ(Matches(search), (std::vector<int>{2, 4}));

    search.SetWholeWords(true);
    search.FindMatches("abzbZ bz");
    EXPECT_EQ(Matches(search), (std::vector<int>{7}));
}

TEST(CodeEditSearch, ShiftMatches)
{
    struct Case {
        int column, delta;
        std::vector<int> want;
    };
    // Matches of "cat" at 5, 9 and 13.
    for (const Case& c : std::initializer_list<Case>{
             {5, -2, {5, 11, 15}},  // replaced by 5 characters: the later matches move right
             {5, 2, {5, 7, 11}},    // replaced by 1 character: they move left
             {5, 0, {5, 9, 13}},
             {13, -2, {5, 9, 13}},  // nothing after the last match
             {1, 1, {4, 8, 12}},
         }) {
        TCodeEditSearch search;
        search.SetPattern("cat");
        search.FindMatches("....cat.cat.cat");
        search.ShiftMatches(c.column, c.delta);
        EXPECT_EQ(Matches(search), c.want) << c.column << " by " << c.delta;
    }
}

TEST(CodeEditSearch, TwoEnginesKeepTheirOwnCaseSetting)
{
    TCodeEditSearch withCase, withoutCase;
    withCase.SetCaseSensitive(true);
    withCase.SetPattern("Abc");
    withoutCase.SetCaseSensitive(false);
    withoutCase.SetPattern("Abc");
    for (int round = 0; round < 2; ++round) {
        withoutCase.FindMatches("abc Abc ABC");
        withCase.FindMatches("abc Abc ABC");
        EXPECT_EQ(Matches(withCase), (std::vector<int>{5})) << round;
        EXPECT_EQ(Matches(withoutCase), (std::vector<int>{1, 5, 9})) << round;
    }
}

// Over random lines and patterns from a small alphabet (so that partial matches, repeated
// characters, case pairs, word boundaries and NUL bytes are frequent), the engine finds exactly
// the columns of the obvious search. Each line lies in a heap block of exactly its length, so a
// read past its end is caught by the address sanitizer.
TEST(CodeEditSearch, AgreesWithNaiveSearchAndStaysInsideTheLine)
{
    const std::string alphabet = std::string("aAbB_ 1\xE9\xC9") + '\0';
    std::mt19937 rng(20240611);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    auto randomText = [&](std::size_t len, std::size_t letters) {
        std::string s;
        for (std::size_t i = 0; i < len; ++i)
            s += alphabet[pick(letters)];
        return s;
    };

    TCodeEditSearch search;
    for (int iteration = 0; iteration < 20000; ++iteration) {
        const std::size_t letters = 2 + pick(alphabet.size() - 1);
        const std::string text = randomText(pick(40), letters);
        std::string pattern;
        if (!text.empty() && pick(2) == 0) {
            const std::size_t start = pick(text.size());
            pattern = text.substr(start, 1 + pick(std::min<std::size_t>(6, text.size() - start)));
        } else {
            pattern = randomText(1 + pick(6), letters);
        }
        const bool caseSensitive = pick(2) == 0;
        const bool wholeWords = pick(2) == 0;

        std::unique_ptr<char[]> block(new char[text.size()]);
        std::copy(text.begin(), text.end(), block.get());
        const std::string_view line(block.get(), text.size());

        search.SetCaseSensitive(caseSensitive);
        search.SetWholeWords(wholeWords);
        search.SetPattern(pattern);
        const int count = search.FindMatches(line);
        const std::vector<int> want = NaiveFind(pattern, text, caseSensitive, wholeWords);
        ASSERT_EQ(Matches(search), want) << "pattern '" << pattern << "' line '" << text << "'"
                                         << (caseSensitive ? " case" : " nocase") << (wholeWords ? " words" : "");
        ASSERT_EQ(count, static_cast<int>(want.size()));
    }
}
