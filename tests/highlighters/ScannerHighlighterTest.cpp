// The contract every language highlighter keeps, checked for all of them on generated input:
// tokens are contiguous and make up the line, a NUL ends the line, the same start range and text
// always give the same tokens, and scanning from stored ranges equals scanning in one pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <vector>

#include "HighlighterTestSupport.h"
#include "ScannerContract.h"
#include "highlighterbase/HighlighterList.h"
#include "highlighters/CssHighlighter.h"
#include "highlighters/HTMLHighlighter.h"
#include "highlighters/HighlighterClasses.h"
#include "highlighters/JScriptHighlighter.h"
#include "highlighters/VBScriptHighlighter.h"

namespace {

struct Language {
    const char* Name;
    scanner_contract::MakeFn Make;
    std::vector<std::string> Fragments;  // pieces that reach every token rule of the language
};

const std::vector<Language>& Languages()
{
    static const std::vector<Language> langs = {
        {"html", [] { return std::make_unique<THTMLHighlighter>(); },
         {"<", ">", "=", "\"", "&", "&amp;", "&AMP;", "&#9;", "&divide", ";", "<!--", "-->", "--", "-", "<%", "%>",
          "%", "a", "br", "/td", "!DOCTYPE", "h1", "H7", " ", "\t", "x y", "'", "/", "!", "\r", "\n", "\x01"}},
        {"js", [] { return std::make_unique<TJScriptHighlighter>(); },
         {"/*", "*/", "//", "/", "*", "'", "\"", "...", ".", "1", "1.5e3", "if", "Math", "LN2", "ln7", "$ff",
          "#12", "+=", "++", "-", "->", "|", "||", "&", "%", " ", "\t", "a_b", "?", "\r", "\n", "\x01"}},
        {"css", [] { return std::make_unique<TCssHighlighter>(); },
         {"/*", "*/", "/", "*", "'", "\"", "{", "}", "{12", "#fff", "$0a", "font", "-", "family", ":", ";",
          "12px", "1.5em", "..", "(", ")", " ", "\t", "x_y", "\r", "\n", "\x01"}},
        {"vbs", [] { return std::make_unique<TVBScriptHighlighter>(); },
         {"\"", "\"\"", "#", "#1/1/2000#", "'", "Dim", "dim", "<", ">", "=", "1..2", "1e5", "Rem", " ", "\t",
          "_x", "$", "&", "\r", "\n", "\x01"}},
    };
    return langs;
}

}  // namespace

TEST(ScannerHighlighter, EmptyLineIsTheEndAtOnceAndTheEndStays)
{
    for (const Language& l : Languages()) {
        SCOPED_TRACE(l.Name);
        auto hl = l.Make();
        hl->ResetRange();
        hl->SetLine("", 0);
        EXPECT_TRUE(hl->EndOfLine());
        EXPECT_EQ(hl->GetTokenPos(), 0);
        hl->SetLine("x", 0);
        hl->NextToEndOfLine();
        for (int i = 0; i < 3; ++i) {
            hl->Next();
            EXPECT_TRUE(hl->EndOfLine());
            EXPECT_EQ(hl->GetTokenPos(), 1) << "the scan must not move past the terminator";
        }
    }
}

TEST(ScannerHighlighter, GeneratedLinesAreCoveredDeterministicallyAndEndAtNulFromEveryStartRange)
{
    for (const Language& l : Languages()) {
        SCOPED_TRACE(l.Name);
        // Every range up to 259: the ones a language never stores included, as SetRange accepts any
        // value.
        scanner_contract::CheckCoverageDeterminismAndNul(l.Make, l.Fragments, 1234, [](int I, std::mt19937&) {
            return static_cast<TRange>(I % 260);
        });
    }
}

TEST(ScannerHighlighter, StoredRangesGiveTheTokensOfOnePass)
{
    for (const Language& l : Languages()) {
        SCOPED_TRACE(l.Name);
        scanner_contract::CheckStoredRangesEqualOnePass(l.Make, l.Fragments, 7);
    }
}

TEST(ScannerHighlighter, AnyBytesAndMegabyteLines)
{
    for (const Language& l : Languages()) {
        SCOPED_TRACE(l.Name);
        // The ranges include every language's start range (HTML's is 5, the others' 0).
        scanner_contract::CheckAnyBytesAndMegabyteLines(l.Make, l.Fragments, {0, 1, 2, 3, 5, 7}, 11);
    }
}

// The scans step over stretches sixteen characters at a time, and read the last piece of a line in
// one load that may begin before the scan position: each character a scan stops at must be found at
// every offset, in lines of every length around those pieces. The range scan must end where the
// token walk ends, in the same range, and a run of HTML text must end right before its stop.
TEST(ScannerHighlighter, StopsAreFoundAtEveryOffsetOfTheLine)
{
    struct Case {
        const char* Name;
        scanner_contract::MakeFn Make;
        std::vector<TRange> Starts;
        std::vector<std::string> Stops;  // each placed after a run of filler and before another
    };
    const std::vector<Case> cases = {
        {"css", [] { return std::make_unique<TCssHighlighter>(); }, {0, 1},
         {"/*", "*/", "'", "'x'", "/", "*", std::string(1, '\0'), "\r", "\n"}},
        {"js", [] { return std::make_unique<TJScriptHighlighter>(); }, {0, 1},
         {"/*", "*/", "'", "\"", "//", "/", "*", std::string(1, '\0'), "\r", "\n"}},
        {"html", [] { return std::make_unique<THTMLHighlighter>(); }, {0, 1, 2, 3, 4, 5, 7},
         {"<", ">", "-->", "%>", "&amp;", "&", "=", "\"", "<!--", "<%", std::string(1, '\0'), "\r", "\t", "\x01"}},
        {"vbs", [] { return std::make_unique<TVBScriptHighlighter>(); }, {0},
         {"\"", "'", std::string(1, '\0'), "\r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto hl = c.Make();
        for (const std::string& stop : c.Stops)
            for (size_t before = 0; before <= 40; ++before)
                for (const size_t after : {0, 1, 14, 15, 16, 17, 33}) {
                    const std::string line = std::string(before, 'a') + stop + std::string(after, 'b');
                    for (const TRange start : c.Starts) {
                        const LineScan walked = ScanLine(*hl, start, line);
                        hl->SetRange(start);
                        hl->SetLine(line, 0);
                        hl->NextToEndOfLine();
                        const size_t end = std::min(line.find('\0'), line.size());
                        ASSERT_TRUE(hl->EndOfLine());
                        ASSERT_EQ(static_cast<size_t>(hl->GetTokenPos()), end) << before << "+" << after << " " << stop;
                        ASSERT_EQ(hl->GetRange(), walked.EndRange) << before << "+" << after << " " << stop;
                        const bool endsText =
                            stop[0] == '<' || stop == "&amp;" || static_cast<unsigned char>(stop[0]) < 32;
                        if (c.Name == std::string("html") && start == THTMLHighlighter::rsText && before > 0 &&
                            endsText) {
                            ASSERT_EQ(walked.Tokens.front().Text, std::string(before, 'a')) << stop;
                        }
                    }
                }
    }
}

TEST(ScannerHighlighter, InstancesKeepTheirOwnRange)
{
    THTMLHighlighter a, b;
    a.SetRange(THTMLHighlighter::rsComment);
    b.ResetRange();
    EXPECT_EQ(a.GetRange(), 2u);
    EXPECT_EQ(b.GetRange(), 5u);
    TJScriptHighlighter c, d;
    c.SetRange(TJScriptHighlighter::rsANSI);
    d.ResetRange();
    EXPECT_EQ(c.GetRange(), 1u);
    EXPECT_EQ(d.GetRange(), 0u);
}

TEST(ScannerHighlighter, RegisterHighlighterClassesEntersEachClassOnce)
{
    RegisterHighlighterClasses();
    RegisterHighlighterClasses();
    for (const std::type_index t : {std::type_index(typeid(THTMLHighlighter)), std::type_index(typeid(TJScriptHighlighter)),
                                    std::type_index(typeid(TCssHighlighter)),
                                    std::type_index(typeid(TVBScriptHighlighter))}) {
        int n = 0;
        for (int i = 0; i < HighlighterList().Count(); ++i)
            n += HighlighterList().Items(i) == t ? 1 : 0;
        EXPECT_EQ(n, 1) << t.name();
    }
}
