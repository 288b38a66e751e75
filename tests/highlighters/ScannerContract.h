#pragma once

// The contract of a language highlighter, checked on generated input: tokens are contiguous and
// make up the line from any start range, a NUL ends the line, the same start range and text give
// the same tokens whatever the instance did before (read in one call for the range, skipped to a
// position, or read where the text stands), scanning from stored ranges equals one pass,
// and any bytes and lines of a megabyte are read to their end. Also a check of the attribute list.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "HighlighterTestSupport.h"

namespace scanner_contract {

using MakeFn = std::function<std::unique_ptr<TCustomHighlighter>()>;

inline std::string Joined(const LineScan& S)
{
    std::string s;
    for (const Tok& t : S.Tokens)
        s += t.Text;
    return s;
}

// The length that contiguous tokens cover, or npos when one does not start where the one before
// it ended; keeps no tokens, for big lines.
inline size_t CoveredLength(TCustomHighlighter& Hl, TRange Start, std::string_view Line)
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

// The start range of the I-th generated line.
using StartFn = std::function<TRange(int I, std::mt19937& Rng)>;

// Ranges 0 to 3, and every fifth line any value: ranges the language never stores included, as
// SetRange accepts any value.
inline TRange SmallOrAnyStart(int I, std::mt19937& Rng)
{
    return I % 5 == 4 ? static_cast<TRange>(Rng()) : static_cast<TRange>(I % 5);
}

inline void CheckCoverageDeterminismAndNul(const MakeFn& Make, const std::vector<std::string>& Fragments,
                                           uint32_t Seed, const StartFn& StartOf = SmallOrAnyStart)
{
    std::mt19937 rng(Seed);
    auto hl = Make();
    for (int i = 0; i < 400; ++i) {
        const std::string line = RandomLine(rng, Fragments);
        const TRange start = StartOf(i, rng);
        const LineScan first = ScanLine(*hl, start, line);
        ASSERT_EQ(Joined(first), line) << "from range " << start;
        // The range scan reads the line in one call and ends where the token walk ends.
        hl->SetRange(start);
        hl->SetLine(line, 0);
        hl->NextToEndOfLine();
        ASSERT_TRUE(hl->EndOfLine());
        ASSERT_EQ(hl->GetRange(), first.EndRange) << line;
        // A line read where it stands gives the tokens of a kept copy.
        hl->SetRange(start);
        hl->SetLineInPlace(line, 0);
        std::vector<Tok> inPlace;
        for (; !hl->EndOfLine(); hl->Next()) {
            const THighlighterAttributes* a = hl->GetTokenAttribute();
            inPlace.push_back({std::string(hl->GetToken()), a ? a->Name() : "-"});
        }
        ASSERT_EQ(inPlace, first.Tokens) << line;
        ASSERT_EQ(hl->GetRange(), first.EndRange) << line;
        // Skipping to a position stops at the token a walk would find there.
        const int skipTo = static_cast<int>(rng() % (line.size() + 2)) - 1;
        size_t k = 0;
        while (k < first.Tokens.size() &&
               first.Positions[k] + static_cast<int>(first.Tokens[k].Text.size()) <= skipTo)
            ++k;
        hl->SetRange(start);
        hl->SetLine(line, 0);
        hl->NextToPosition(skipTo);
        ASSERT_EQ(hl->EndOfLine(), k == first.Tokens.size()) << "to " << skipTo << " in " << line;
        if (k < first.Tokens.size()) {
            ASSERT_EQ(hl->GetTokenPos(), first.Positions[k]) << "to " << skipTo << " in " << line;
        }

        // Leave the instance in another state: another line, abandoned half way.
        hl->SetRange(static_cast<TRange>(rng() % 8));
        hl->SetLine(RandomLine(rng, Fragments), 7);
        for (int k = static_cast<int>(rng() % 4); k > 0 && !hl->EndOfLine(); --k)
            hl->Next();
        const LineScan again = ScanLine(*hl, start, line);
        ASSERT_EQ(again.Tokens, first.Tokens) << line;
        ASSERT_EQ(again.Kinds, first.Kinds) << line;
        ASSERT_EQ(again.EndRange, first.EndRange) << line;
        ASSERT_EQ(ScanLine(*Make(), start, line).Tokens, first.Tokens) << "a fresh instance: " << line;

        // Whatever follows a NUL is not the line's text.
        const LineScan withTail = ScanLine(*hl, start, line + std::string(1, '\0') + RandomLine(rng, Fragments));
        ASSERT_EQ(withTail.Tokens, first.Tokens) << line;
        ASSERT_EQ(withTail.EndRange, first.EndRange) << line;
    }
}

inline void CheckStoredRangesEqualOnePass(const MakeFn& Make, const std::vector<std::string>& Fragments,
                                          uint32_t Seed)
{
    std::mt19937 rng(Seed);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> text;
        for (int i = 0; i < 60; ++i)
            text.push_back(RandomLine(rng, Fragments));

        // One pass: the state runs on from line to line inside the instance.
        auto onePass = Make();
        onePass->ResetRange();
        std::vector<TRange> starts;
        std::vector<std::vector<Tok>> tokens;
        for (size_t i = 0; i < text.size(); ++i) {
            starts.push_back(onePass->GetRange());
            onePass->SetLine(text[i], static_cast<int>(i));
            std::vector<Tok> line;
            for (; !onePass->EndOfLine(); onePass->Next()) {
                const THighlighterAttributes* a = onePass->GetTokenAttribute();
                line.push_back({std::string(onePass->GetToken()), a ? a->Name() : "-"});
            }
            tokens.push_back(line);
        }
        starts.push_back(onePass->GetRange());

        // Line by line from the stored ranges, in any order, on another instance.
        auto lineByLine = Make();
        std::vector<size_t> order(text.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::shuffle(order.begin(), order.end(), rng);
        for (const size_t i : order) {
            const LineScan s = ScanLine(*lineByLine, starts[i], text[i]);
            ASSERT_EQ(s.Tokens, tokens[i]) << "line " << i << ": " << text[i];
            ASSERT_EQ(s.EndRange, starts[i + 1]) << "line " << i << ": " << text[i];
        }
    }
}

inline void CheckAnyBytesAndMegabyteLines(const MakeFn& Make, const std::vector<std::string>& Fragments,
                                          const std::vector<TRange>& Starts, uint32_t Seed)
{
    std::mt19937 rng(Seed);
    std::string random(1 << 20, ' ');
    for (char& c : random)
        c = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng));
    std::string mixed;
    while (mixed.size() < (1u << 20))
        mixed += RandomLine(rng, Fragments);
    auto hl = Make();
    for (const std::string& line : {random, mixed})
        for (const TRange start : Starts)
            ASSERT_EQ(CoveredLength(*hl, start, line), line.size()) << "from range " << start;
    // A megabyte of one fragment: a word, a comment, a string that never ends.
    for (const std::string& fragment : Fragments) {
        std::string big;
        while (big.size() < (1u << 20))
            big += fragment;
        for (const TRange start : Starts)
            ASSERT_EQ(CoveredLength(*hl, start, big), big.size()) << fragment << " from range " << start;
    }
}

// The attributes of a highlighter, in name order: name, style and colours.
struct AttrWant {
    std::string Name;
    TFontStyles Style;
    TColor Foreground = clNone;
    TColor Background = clNone;
};

inline void ExpectAttributes(const TCustomHighlighter& Hl, const std::vector<AttrWant>& Want,
                             const std::vector<std::string>& Defaults)
{
    ASSERT_EQ(Hl.AttrCount(), static_cast<int>(Want.size()));
    for (int i = 0; i < Hl.AttrCount(); ++i) {
        const AttrWant& w = Want[static_cast<size_t>(i)];
        EXPECT_EQ(Hl.Attribute(i)->Name(), w.Name);
        EXPECT_EQ(Hl.Attribute(i)->Style(), w.Style) << w.Name;
        EXPECT_EQ(Hl.Attribute(i)->Foreground(), w.Foreground) << w.Name;
        EXPECT_EQ(Hl.Attribute(i)->Background(), w.Background) << w.Name;
    }
    // The default roles: comment, identifier, keyword, string, whitespace; none past them.
    for (size_t i = 0; i < Defaults.size(); ++i)
        EXPECT_EQ(Hl.DefaultAttribute(static_cast<int>(i))->Name(), Defaults[i]);
    EXPECT_EQ(Hl.DefaultAttribute(-1), nullptr);
    EXPECT_EQ(Hl.DefaultAttribute(static_cast<int>(Defaults.size())), nullptr);
}

}  // namespace scanner_contract
