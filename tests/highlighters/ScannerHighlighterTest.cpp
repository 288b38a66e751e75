// The contract every language highlighter keeps, checked for all of them on generated input:
// tokens are contiguous and make up the line, a NUL ends the line, the same start range and text
// always give the same tokens, and scanning from stored ranges equals scanning in one pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <vector>

#include "HighlighterTestSupport.h"
#include "editor/HighlighterList.h"
#include "highlighters/CssHighlighter.h"
#include "highlighters/HTMLHighlighter.h"
#include "highlighters/HighlighterClasses.h"
#include "highlighters/JScriptHighlighter.h"
#include "highlighters/VBScriptHighlighter.h"

namespace {

struct Language {
    const char* Name;
    std::function<std::unique_ptr<TCustomHighlighter>()> Make;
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

std::vector<std::string> RandomText(std::mt19937& Rng, const Language& L, int Lines)
{
    std::vector<std::string> text;
    for (int i = 0; i < Lines; ++i)
        text.push_back(RandomLine(Rng, L.Fragments));
    return text;
}

// Scans without keeping the tokens (for big lines); the length the contiguous tokens cover, or
// npos when a token does not start where the one before it ended.
size_t CoveredLength(TCustomHighlighter& Hl, TRange Start, std::string_view Line)
{
    Hl.SetRange(Start);
    Hl.SetLine(Line, 0);
    size_t at = 0;
    while (!Hl.EndOfLine()) {
        if (static_cast<size_t>(Hl.GetTokenPos()) != at)
            return std::string::npos;
        at += Hl.GetToken().size();
        Hl.Next();
    }
    return at;
}

std::string Joined(const LineScan& S)
{
    std::string s;
    for (const Tok& t : S.Tokens)
        s += t.Text;
    return s;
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

TEST(ScannerHighlighter, GeneratedLinesAreCoveredExactlyFromEveryStartRange)
{
    std::mt19937 rng(1234);
    for (const Language& l : Languages()) {
        SCOPED_TRACE(l.Name);
        auto hl = l.Make();
        for (int i = 0; i < 400; ++i) {
            const std::string line = RandomLine(rng, l.Fragments);
            // Ranges the language never stores included: SetRange accepts any value.
            const TRange start = static_cast<TRange>(i % 260);
            const LineScan s = ScanLine(*hl, start, line);
            ASSERT_EQ(Joined(s), line) << "from range " << start;
        }
    }
}

TEST(ScannerHighlighter, SameStartRangeAndTextGiveSameTokensWhateverCameBefore)
{
    std::mt19937 rng(99);
    for (const Language& l : Languages()) {
        SCOPED_TRACE(l.Name);
        auto hl = l.Make();
        for (int i = 0; i < 300; ++i) {
            const std::string line = RandomLine(rng, l.Fragments);
            const TRange start = static_cast<TRange>(i % 8);
            const LineScan first = ScanLine(*hl, start, line);
            // Leave the instance in some other state: another line, abandoned half way.
            hl->SetRange(static_cast<TRange>(rng() % 8));
            hl->SetLine(RandomLine(rng, l.Fragments), 7);
            for (int k = static_cast<int>(rng() % 4); k > 0 && !hl->EndOfLine(); --k)
                hl->Next();
            const LineScan again = ScanLine(*hl, start, line);
            ASSERT_EQ(again.Tokens, first.Tokens) << line;
            ASSERT_EQ(again.Kinds, first.Kinds) << line;
            ASSERT_EQ(again.EndRange, first.EndRange) << line;
            // A fresh instance agrees too.
            auto fresh = l.Make();
            ASSERT_EQ(ScanLine(*fresh, start, line).Tokens, first.Tokens) << line;
        }
    }
}

TEST(ScannerHighlighter, StoredRangesGiveTheTokensOfOnePass)
{
    std::mt19937 rng(7);
    for (const Language& l : Languages()) {
        SCOPED_TRACE(l.Name);
        for (int round = 0; round < 20; ++round) {
            const std::vector<std::string> text = RandomText(rng, l, 60);

            // One pass: the state runs on from line to line inside the instance.
            auto onePass = l.Make();
            onePass->ResetRange();
            std::vector<TRange> starts;
            std::vector<std::vector<Tok>> tokens;
            for (size_t i = 0; i < text.size(); ++i) {
                starts.push_back(onePass->GetRange());
                onePass->SetLine(text[i], static_cast<int>(i));
                std::vector<Tok> line;
                while (!onePass->EndOfLine()) {
                    const THighlighterAttributes* a = onePass->GetTokenAttribute();
                    line.push_back({std::string(onePass->GetToken()), a ? a->Name() : "-"});
                    onePass->Next();
                }
                tokens.push_back(line);
            }
            const TRange finalRange = onePass->GetRange();

            // Line by line from the stored ranges, in any order, on an instance that was used
            // for other text in between.
            auto lineByLine = l.Make();
            std::vector<size_t> order(text.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::shuffle(order.begin(), order.end(), rng);
            for (const size_t i : order) {
                const LineScan s = ScanLine(*lineByLine, starts[i], text[i]);
                ASSERT_EQ(s.Tokens, tokens[i]) << "line " << i << ": " << text[i];
                const TRange next = i + 1 < text.size() ? starts[i + 1] : finalRange;
                ASSERT_EQ(s.EndRange, next) << "line " << i << ": " << text[i];
            }
        }
    }
}

TEST(ScannerHighlighter, NulEndsTheLineText)
{
    std::mt19937 rng(5);
    for (const Language& l : Languages()) {
        SCOPED_TRACE(l.Name);
        auto hl = l.Make();
        for (int i = 0; i < 300; ++i) {
            const std::string head = RandomLine(rng, l.Fragments);
            std::string line = head + std::string(1, '\0') + RandomLine(rng, l.Fragments);
            const TRange start = static_cast<TRange>(i % 8);
            const LineScan withTail = ScanLine(*hl, start, line);
            const LineScan alone = ScanLine(*hl, start, head);
            ASSERT_EQ(withTail.Tokens, alone.Tokens) << head;
            ASSERT_EQ(withTail.EndRange, alone.EndRange) << head;
        }
    }
}

TEST(ScannerHighlighter, AnyBytesAndMegabyteLines)
{
    std::mt19937 rng(11);
    std::string random(1 << 20, ' ');
    for (char& c : random)
        c = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng));
    for (const Language& l : Languages()) {
        SCOPED_TRACE(l.Name);
        auto hl = l.Make();
        std::string mixed;
        while (mixed.size() < (1u << 20))
            mixed += RandomLine(rng, l.Fragments);
        for (const std::string& line : {random, mixed})
            for (const TRange start : {TRange(0), TRange(1), TRange(2), TRange(3), TRange(5), TRange(7)})
                ASSERT_EQ(CoveredLength(*hl, start, line), line.size()) << "from range " << start;
        // One megabyte of one fragment: a word, a comment, a string or a tag that never ends.
        for (size_t i = 0; i < l.Fragments.size(); i += 2) {
            std::string big;
            while (big.size() < (1u << 20))
                big += l.Fragments[i];
            hl->ResetRange();
            ASSERT_EQ(CoveredLength(*hl, hl->GetRange(), big), big.size()) << l.Fragments[i];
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
