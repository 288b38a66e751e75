#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MaskSearch.h"
#include "platform/StringList.h"

namespace {

std::vector<std::string> Parsed(const std::string& masks, bool* sorted = nullptr)
{
    TStringList list;
    list.Add("left over");
    ParseFileMasks(masks, list);
    if (sorted)
        *sorted = list.Sorted();
    std::vector<std::string> result;
    for (int i = 0; i < list.Count(); ++i)
        result.emplace_back(list.Get(i));
    return result;
}

}  // namespace

TEST(MaskSearch, ParseFileMasks)
{
    bool sorted = true;
    EXPECT_EQ(Parsed("", &sorted), std::vector<std::string>{"*"});
    EXPECT_FALSE(sorted);

    struct Case {
        const char* masks;
        std::vector<std::string> want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"*.HTM*;*.CSS;*.js;*.shtml", {"*.css", "*.htm*", "*.js", "*.shtml"}},
             {"*.bcn;", {"*.bcn"}},             // a trailing ";" adds nothing
             {"b;;a", {"", "a", "b"}},          // an empty piece is an empty mask
             {"*.JS;*.js", {"*.js", "*.js"}},   // the duplicate rule is set after the masks are in
             {"CAF\xC9.*", {"caf\xE9.*"}},      // the code page's lower case
         }) {
        EXPECT_EQ(Parsed(c.masks, &sorted), c.want) << c.masks;
        EXPECT_TRUE(sorted) << c.masks;
    }
}

TEST(MaskSearch, MatchWildcard)
{
    struct Case {
        const char* name;
        const char* mask;
        bool want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"anything", "*", true},
             {"a.b", "*.*", true},
             {"abc", "*.*", false},
             {"abc", "abc", true},  // no wildcard: the whole name
             {"abc", "abd", false},
             {"", "", false},       // the empty mask matches nothing
             {"x", "", false},
             // A literal after a star that ends the mask must end the name.
             {"page.htm", "*.htm", true},
             {"page.html", "*.htm", false},
             // Each "?" is exactly one character.
             {"ab", "??", true},
             {"ab", "?", false},
             {"ab", "???", false},
             // A literal between stars takes its first occurrence; the last star stays pending.
             {"a.htm.bak", "*.htm*", true},
             {"notes.htm2", "*.htm*", true},
             {"x.xhtml", "*.htm*", false},
             // A star before a final "?" stays pending: any name of one character or more.
             {"a", "*?", true},
             {"", "*?", false},
             // A mask starting with a literal: the name must start with it.
             {"index.html", "in*", true},
             {"main.html", "in*", false},
             // No backtracking: "ab" is taken at its first place, and "?d" then fails there, although
             // a later "ab" would have fitted.
             {"xabyabzd", "*ab?d", false},
             {"xabzd", "*ab?d", true},
         }) {
        EXPECT_EQ(MatchWildcard(c.name, c.mask), c.want) << c.name << " against " << c.mask;
    }
}

TEST(MaskSearch, MatchesFileMasks)
{
    TStringList html;
    ParseFileMasks("*.htm*;*.css;*.js;*.shtml", html);
    TStringList noExtension;
    ParseFileMasks("*.", noExtension);
    TStringList all;
    ParseFileMasks("*.*", all);
    TStringList withEmpty;
    ParseFileMasks("a.txt;;", withEmpty);

    struct Case {
        const char* name;
        const TStringList* list;
        bool want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"INDEX.HTML", &html, true},  // both sides lower-cased
             {"Style.CSS", &html, true},
             {"notes.txt", &html, false},
             {"CAF\xC9.SHTML", &html, true},
             {"README", &noExtension, true},  // "." appended to a name without one
             {"readme.txt", &noExtension, false},
             {"Makefile", &all, true},
             {"x", &withEmpty, false},
             {"A.TXT", &withEmpty, true},
             {"whatever", nullptr, true},
         }) {
        EXPECT_EQ(MatchesFileMasks(c.name, c.list), c.want) << c.name;
    }
    TStringList empty;
    EXPECT_TRUE(MatchesFileMasks("x.y", &empty));
}
