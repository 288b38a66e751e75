#include <gtest/gtest.h>

#include <sys/time.h>

#include <clocale>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/TestSandbox.h"
#include "app/KivUtils.h"
#include "platform/Exception.h"

namespace {

// The replacement as it reads: the leftmost occurrence, again and again from the start. Empty when
// it has not ended after many steps.
std::optional<std::string> NaiveReplaceAll(std::string text, const std::string& old, const std::string& with)
{
    if (old.empty())
        return text;
    for (int step = 0; step < 500; ++step) {
        const size_t at = text.find(old);
        if (at == std::string::npos)
            return text;
        text.replace(at, old.size(), with);
    }
    return std::nullopt;
}

// Every text over the letters of alphabet up to maxLength characters, the empty one included.
std::vector<std::string> Words(const std::string& alphabet, size_t maxLength)
{
    std::vector<std::string> words{""};
    for (size_t begin = 0; begin < words.size(); ++begin) {
        if (words[begin].size() == maxLength)
            continue;
        for (char c : alphabet)
            words.push_back(words[begin] + c);
    }
    return words;
}

void SetModified(const std::string& path, int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const timeval times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

}  // namespace

TEST(KivUtils, CalcPercent)
{
    EXPECT_EQ(CalcPercent(2, 3), 66);
    EXPECT_EQ(CalcPercent(0, 5), 0);
    EXPECT_EQ(CalcPercent(5, 0), 0);

    struct Case {
        double part, total;
        int want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {29, 100, 29},  // 29 / 100 * 100 would give 28.999...
             {57, 100, 57},
             {1, 3, 33},
             {3, 3, 100},
             {150, 100, 150},
             {2.5, 10, 25},
             {-1, 5, 0},
             {5, -1, 0},
             {0, 0, 0},
         }) {
        EXPECT_EQ(CalcPercent(c.part, c.total), c.want) << c.part << " of " << c.total;
    }
}

TEST(KivUtils, AddTrailingBackslashAddsThePathSeparator)
{
    EXPECT_EQ(AddTrailingBackslash(""), "/");
    EXPECT_EQ(AddTrailingBackslash("/"), "/");
    EXPECT_EQ(AddTrailingBackslash("/home/site"), "/home/site/");
    EXPECT_EQ(AddTrailingBackslash("/home/site/"), "/home/site/");
    EXPECT_EQ(AddTrailingBackslash("site"), "site/");
}

TEST(KivUtils, StrToNewPCharCopiesWithATerminator)
{
    const std::string text("a\0bc", 4);
    const auto copy = StrToNewPChar(text);
    EXPECT_EQ(std::string(copy.get(), 4), text);
    EXPECT_EQ(copy[4], '\0');
    EXPECT_EQ(StrToNewPChar("")[0], '\0');
}

TEST(KivUtils, ReplaceAllOccurrences)
{
    struct Case {
        std::string text, old, with;
        const char* want;  // nullptr: stopped ("Cannot perform ...")
    };
    for (const Case& c : std::initializer_list<Case>{
             {"a\tb\t\t", "\t", "     ", "a     b          "},
             {"a\r\nb\r\n", "\r\n", " ", "a b "},
             {"x#13#10y#13#10", "#13#10", "\r\n", "x\r\ny\r\n"},
             {"<p>\r\n</HEAD>", "</HEAD", "!**HD**!", "<p>\r\n!**HD**!>"},
             {"aaa", "aa", "b", "ba"},          // leftmost first
             {"aabb", "ab", "a", "aa"},         // a replacement completes the next one: aabb, aab, aa
             {"aaaa", "aa", "a", "a"},
             {"abab", "ab", "", ""},
             {"aaa", "aa", "ba", "bba"},        // re-created with the text before it: it ends
             {"abb", "ab", "xa", "xxa"},        // ... or with the text after it
             {"abc", "", "x", "abc"},           // an empty old text is never found
             {"", "", "", ""},
             {"", "a", "b", ""},
             {"ab", "abc", "x", "ab"},
             {"no match", "xyz", "q", "no match"},
             {"aXbXc", "X", "YY", "aYYbYYc"},
             {"abc", "b", "b", "cyclic"},       // the new text contains the old one, and so the text
             {"xyz", "b", "abc", "xyz"},        // always will once it does; this one never does
             {"abb", "ab", "bbaa", nullptr},    // abb, bbaab, bbabbaa, ... would never end
             {"ab", "ab", "", ""},
             // Longer replacements that end: aabb, abab, baab, baba, bbaa.
             {"aabb", "ab", "ba", "bbaa"},
             {"abab", "ab", "bba", "bbbbbbaa"},  // each a passing a b doubles the b's
             {"aab", "ab", "bb", "bbb"},
         }) {
        const std::string label = "\"" + c.text + "\" \"" + c.old + "\" -> \"" + c.with + "\"";
        std::string got;
        try {
            got = ReplaceAllOccurrences(c.text, c.old, c.with);
        } catch (const Exception& e) {
            got = "raised: " + e.Message();
        }
        if (!c.want)
            EXPECT_EQ(got.rfind("raised: Cannot perform", 0), 0u) << label << ": " << got;
        else if (std::string(c.want) == "cyclic")
            EXPECT_EQ(got, "raised: Cannot perform a cyclic replace.") << label;
        else
            EXPECT_EQ(got, c.want) << label;
    }
}

// Against the plain loop over every small case: the same text whenever the plain loop ends, and
// the cyclic raise exactly when it does not.
TEST(KivUtils, ReplaceAllOccurrencesMatchesThePlainLoop)
{
    const std::vector<std::string> texts = Words("ab", 6);
    int endless = 0;
    for (const std::string& old : Words("ab", 2)) {
        for (const std::string& with : Words("abx", 3)) {
            for (const std::string& text : texts) {
                const std::optional<std::string> want = NaiveReplaceAll(text, old, with);
                const std::string label = "\"" + text + "\" \"" + old + "\" -> \"" + with + "\"";
                std::optional<std::string> got;
                try {
                    got = ReplaceAllOccurrences(text, old, with);
                } catch (const Exception& e) {
                    EXPECT_FALSE(want) << label << " raised " << e.Message() << " but ends with " << *want;
                    EXPECT_EQ(e.Message().rfind("Cannot perform", 0), 0u) << label << ": " << e.Message();
                }
                if (!want) {
                    ++endless;
                    EXPECT_FALSE(got) << label << " would never end";
                } else if (got) {
                    EXPECT_EQ(*got, *want) << label;
                }
            }
        }
    }
    EXPECT_GT(endless, 0);  // the cases do reach endless replaces
}

// Large inputs run in time linear in their size: a search from the start after each replacement
// would take minutes here.
TEST(KivUtils, ReplaceAllOccurrencesOnLargeTexts)
{
    const size_t n = 200000;
    std::string tabs;
    for (size_t i = 0; i < n; ++i)
        tabs += "x\t";
    const std::string spaced = ReplaceAllOccurrences(tabs, "\t", "  ");
    EXPECT_EQ(spaced.size(), 3 * n);
    EXPECT_EQ(spaced.substr(0, 6), "x  x  ");

    // Each replacement completes the next occurrence: 200,000 nested ones.
    const std::string nested = std::string(n, 'a') + std::string(n, 'b');
    EXPECT_EQ(ReplaceAllOccurrences(nested, "ab", ""), "");
    EXPECT_EQ(ReplaceAllOccurrences(nested, "ab", "a"), std::string(n, 'a'));
    EXPECT_EQ(ReplaceAllOccurrences(std::string(n, 'a'), "aa", "ba"), std::string(n - 1, 'b') + "a");
}

// A replace that feeds on its own replacements is stopped, however much text comes before or
// after it, and one that would end only with an enormous text says so.
TEST(KivUtils, ReplaceAllOccurrencesStopsWhatCannotFinish)
{
    const std::string padding(200000, 'x');
    const std::string endless = "Cannot perform";
    struct Case {
        std::string text, old, with, message;
    };
    for (const Case& c : std::initializer_list<Case>{
             {padding + "abb", "ab", "bbaa", endless},
             {"abb" + padding, "ab", "bbaa", endless},
             {padding + "ab" + padding, "ab", "bab", endless},
             // a b^40 becomes b^40 a^(2^40): it would end, but not in this world.
             {"a" + std::string(40, 'b'), "ab", "baa", "Cannot perform the replace: the text would grow too large."},
         }) {
        const std::string label = c.old + " -> " + c.with + " in " + std::to_string(c.text.size()) + " bytes";
        try {
            ReplaceAllOccurrences(c.text, c.old, c.with);
            ADD_FAILURE() << label << ": no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message().rfind(c.message, 0), 0u) << label << ": " << e.Message();
        }
    }
}

TEST(KivUtils, GetFileSizeTextAndBytes)
{
    struct Case {
        size_t size;
        const char* text;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0, "0 bytes"},
             {1023, "1023 bytes"},
             {1024, "1 kb"},
             {1536, "2 kb"},
             {2560, "2 kb"},  // 2.5 goes to the even neighbour
             {3584, "4 kb"},
             {1024 * 1024 + 511, "1024 kb"},
         }) {
        const std::string path = TestSandbox::WriteFile("file.dat", std::string(c.size, 'x'));
        EXPECT_EQ(GetFileSizeText(path), c.text) << c.size;
        EXPECT_EQ(GetFileSizeBytes(path), c.size);
    }

    TestSandbox::WriteFile("sub/only.bin", std::string(3584, 'x'));
    EXPECT_EQ(GetFileSizeText(TestSandbox::Folder() + "sub/*.bin"), "4 kb");  // a mask takes its match
    EXPECT_EQ(GetFileSizeBytes(TestSandbox::Folder() + "sub/o?ly.bin"), 3584u);

    const std::string missing = TestSandbox::Folder() + "missing.dat";
    EXPECT_EQ(GetFileSizeText(missing), "");
    EXPECT_EQ(GetFileSizeBytes(missing), 0u);
    EXPECT_EQ(GetFileSizeText(TestSandbox::Folder() + "sub/*.htm"), "");

    // Beyond 4 GB (a sparse file) the byte count keeps its low 32 bits.
    const std::string huge = TestSandbox::WriteFile("huge.dat", "");
    std::error_code ec;
    std::filesystem::resize_file(huge, (uint64_t{1} << 32) + 5, ec);
    if (!ec) {
        EXPECT_EQ(GetFileSizeBytes(huge), 5u);
        EXPECT_EQ(GetFileSizeText(huge), "4194304 kb");
    }
}

TEST(KivUtils, GetFileDateTextIsTheLocalLastWriteTime)
{
    const std::string path = TestSandbox::WriteFile("page.htm", "x");
    SetModified(path, 2001, 2, 3, 4, 5, 6);
    const std::string saved = std::setlocale(LC_TIME, nullptr);
    std::setlocale(LC_TIME, "C");
    EXPECT_EQ(GetFileDateText(path), "02/03/01 04:05:06");
    EXPECT_EQ(GetFileDateText(TestSandbox::Folder() + "*.htm"), "02/03/01 04:05:06");
    std::setlocale(LC_TIME, saved.c_str());
    EXPECT_EQ(GetFileDateText(TestSandbox::Folder() + "missing.htm"), "");
}

// A file without version information (the executable's own is tested with the program's version).
TEST(KivUtils, GetFileVersionStringWithoutVersionInformation)
{
    const std::string text = TestSandbox::WriteFile("readme.txt", "ORVANE-VERSIONINFO\n\\VarFileInfo\\Translation=0409 04E4\n");
    for (int selector : {0, 1, 2, 3, 4, 5, 6, 7, 8, 255}) {
        EXPECT_EQ(GetFileVersionString(text, selector), "") << selector;
        EXPECT_EQ(GetFileVersionString(TestSandbox::Folder() + "missing", selector), "") << selector;
    }
}
