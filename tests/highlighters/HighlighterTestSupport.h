#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "highlighterbase/CustomHighlighter.h"

// What the tests of the highlighters share: scanning one line into (text, attribute name) pairs,
// a table-of-cases runner, and a generator of random lines.

struct Tok {
    std::string Text;
    std::string Attr;  // the attribute's Name, "-" for none
    friend bool operator==(const Tok&, const Tok&) = default;
};

inline void PrintTo(const Tok& T, std::ostream* Os)
{
    *Os << "{\"";
    for (const char c : T.Text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u >= 127) {
            static const char hex[] = "0123456789ABCDEF";
            *Os << "\\x" << hex[u >> 4] << hex[u & 15];
        } else {
            *Os << c;
        }
    }
    *Os << "\", " << T.Attr << "}";
}

struct LineScan {
    std::vector<Tok> Tokens;
    std::vector<int> Kinds;
    std::vector<int> Positions;
    TRange EndRange = 0;
};

// Paints the line the way the editor does: SetRange, SetLine, then token by token to the end.
// Positions must be contiguous from 0 (checked here, for every scan of every test).
inline LineScan ScanLine(TCustomHighlighter& Hl, TRange Start, std::string_view Line, int MaxTokens = 1 << 22)
{
    LineScan s;
    Hl.SetRange(Start);
    Hl.SetLine(Line, 0);
    size_t at = 0;
    while (!Hl.EndOfLine()) {
        const std::string_view text = Hl.GetToken();
        const THighlighterAttributes* attr = Hl.GetTokenAttribute();
        EXPECT_EQ(static_cast<size_t>(Hl.GetTokenPos()), at) << "tokens are not contiguous";
        s.Tokens.push_back({std::string(text), attr ? attr->Name() : std::string("-")});
        s.Kinds.push_back(Hl.GetTokenKind());
        s.Positions.push_back(Hl.GetTokenPos());
        at += text.size();
        Hl.Next();
        if (static_cast<int>(s.Tokens.size()) > MaxTokens) {
            ADD_FAILURE() << "the line never ends";
            break;
        }
    }
    EXPECT_EQ(Hl.GetToken(), "") << "the end-of-line token is empty";
    EXPECT_EQ(Hl.GetTokenAttribute(), nullptr) << "the end of the line has no attribute";
    s.EndRange = Hl.GetRange();
    return s;
}

// One row of a token table: a line scanned from a start range, the tokens it must give and the
// range it must end in.
struct TokenCase {
    TRange Start;
    std::string Line;
    std::vector<Tok> Want;
    TRange End;
};

inline void CheckTokenCases(TCustomHighlighter& Hl, const std::vector<TokenCase>& Cases)
{
    for (const TokenCase& c : Cases) {
        SCOPED_TRACE(testing::Message() << "line \"" << c.Line << "\" from range " << c.Start);
        const LineScan s = ScanLine(Hl, c.Start, c.Line);
        EXPECT_EQ(s.Tokens, c.Want);
        EXPECT_EQ(s.EndRange, c.End);
    }
}

// Every letter-case form a case-insensitive language accepts for a word: as written, lower, upper
// and alternating.
inline std::vector<std::string> CaseForms(std::string_view Word)
{
    std::string lower(Word), upper(Word), mixed(Word);
    for (size_t i = 0; i < Word.size(); ++i) {
        const char c = Word[i];
        const char lo = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        const char up = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        lower[i] = lo;
        upper[i] = up;
        mixed[i] = (i % 2) ? lo : up;
    }
    return {std::string(Word), lower, upper, mixed};
}

// Every letter-case form of each word is one token of the attribute named Key, from range Start.
inline void ExpectKeywordsInAnyCase(TCustomHighlighter& Hl, TRange Start, const std::vector<std::string>& List,
                                    const std::string& Key)
{
    for (const std::string& w : List)
        for (const std::string& form : CaseForms(w))
            EXPECT_EQ(ScanLine(Hl, Start, form).Tokens, (std::vector<Tok>{{form, Key}}));
}

// Splits a space-separated word list.
inline std::vector<std::string> Words(std::string_view List)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < List.size()) {
        while (i < List.size() && (List[i] == ' ' || List[i] == '\n'))
            ++i;
        const size_t start = i;
        while (i < List.size() && List[i] != ' ' && List[i] != '\n')
            ++i;
        if (i > start)
            out.emplace_back(List.substr(start, i - start));
    }
    return out;
}

// A random line built from the language's fragments and random bytes. Bytes 1-255 only: a NUL
// would end the line's text.
inline std::string RandomLine(std::mt19937& Rng, const std::vector<std::string>& Fragments, int MaxPieces = 24)
{
    std::string line;
    const int pieces = std::uniform_int_distribution<int>(0, MaxPieces)(Rng);
    for (int i = 0; i < pieces; ++i) {
        if (std::uniform_int_distribution<int>(0, 3)(Rng) == 0)
            line += static_cast<char>(std::uniform_int_distribution<int>(1, 255)(Rng));
        else
            line += Fragments[std::uniform_int_distribution<size_t>(0, Fragments.size() - 1)(Rng)];
    }
    return line;
}
