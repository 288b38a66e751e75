#pragma once

// The checks every highlighter fuzz target runs on its input. The input is a text (lines split at
// LF; every other byte, NUL included, stays in its line); its first byte picks a start range for
// the extra scans. A failed check traps, so libFuzzer reports it with the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "highlighterbase/CustomHighlighter.h"

namespace fuzz {

inline void Fail(int Line)
{
    std::fprintf(stderr, "highlighter check failed at FuzzHighlighter.h:%d\n", Line);
    std::abort();
}

#define Check(ok) ((ok) ? (void)0 : ::fuzz::Fail(__LINE__))

struct Token {
    int Pos;
    std::string Text;
    const THighlighterAttributes* Attr;
    int Kind;
};

// Tokens of two instances: the attributes are the instances' own, so they compare by name.
inline bool SameTokens(const std::vector<Token>& A, const std::vector<Token>& B)
{
    if (A.size() != B.size())
        return false;
    for (size_t j = 0; j < A.size(); ++j) {
        if (A[j].Pos != B[j].Pos || A[j].Text != B[j].Text || A[j].Kind != B[j].Kind)
            return false;
        if ((A[j].Attr == nullptr) != (B[j].Attr == nullptr))
            return false;
        if (A[j].Attr && A[j].Attr->Name() != B[j].Attr->Name())
            return false;
    }
    return true;
}

// Walks the current line to its end, checking that tokens are contiguous, lie inside the line
// and stop at its first NUL, and that the walk ends.
inline std::vector<Token> Walk(TCustomHighlighter& Hl, std::string_view Line)
{
    std::vector<Token> tokens;
    const size_t nul = Line.find('\0');
    const size_t end = nul == std::string_view::npos ? Line.size() : nul;
    size_t at = 0;
    // Empty tokens exist, but never two in a row more than a few times: a bound on the count
    // catches a scan that stops moving.
    const size_t limit = 4 * Line.size() + 8;
    while (!Hl.EndOfLine()) {
        const std::string_view t = Hl.GetToken();
        Check(Hl.GetTokenPos() >= 0 && static_cast<size_t>(Hl.GetTokenPos()) == at);
        Check(at + t.size() <= end);
        Check(t == Line.substr(at, t.size()));
        tokens.push_back({Hl.GetTokenPos(), std::string(t), Hl.GetTokenAttribute(), Hl.GetTokenKind()});
        at += t.size();
        Check(tokens.size() <= limit);
        Hl.Next();
    }
    Check(at == end);
    Check(Hl.GetToken().empty() && Hl.GetTokenAttribute() == nullptr);
    // The end stays the end.
    Hl.Next();
    Check(Hl.EndOfLine() && static_cast<size_t>(Hl.GetTokenPos()) == at);
    return tokens;
}

template <typename THighlighter>
int FuzzHighlighter(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    const TRange extraRange = Data[0];
    const std::string_view text(reinterpret_cast<const char*>(Data) + 1, Size - 1);
    std::vector<std::string_view> lines;
    for (size_t start = 0;;) {
        const size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }

    // The editor's range scan, in one pass.
    THighlighter a;
    a.ResetRange();
    std::vector<TRange> starts;
    std::vector<std::vector<Token>> tokens;
    for (size_t i = 0; i < lines.size(); ++i) {
        starts.push_back(a.GetRange());
        a.SetLine(lines[i], static_cast<int>(i));
        tokens.push_back(Walk(a, lines[i]));
    }
    const TRange last = a.GetRange();

    // Painting: each line from its stored range on another instance, last line first, gives the
    // same tokens and end range.
    THighlighter b;
    for (size_t k = lines.size(); k-- > 0;) {
        b.SetRange(starts[k]);
        b.SetLine(lines[k], static_cast<int>(k));
        Check(SameTokens(Walk(b, lines[k]), tokens[k]));
        Check(b.GetRange() == (k + 1 < lines.size() ? starts[k + 1] : last));
    }

    // The range scan reads a line's tokens in one call and ends in the state the token walk ends
    // in; skipping to a position stops at the token the walk finds there; a line read where it
    // stands (with the NUL after it) gives the tokens of a kept copy.
    for (size_t k = 0; k < lines.size(); ++k) {
        const TRange end = k + 1 < lines.size() ? starts[k + 1] : last;
        b.SetRange(starts[k]);
        b.SetLine(lines[k], static_cast<int>(k));
        b.NextToEndOfLine();
        Check(b.EndOfLine() && b.GetRange() == end);
        // Skipping to a position stops at the token a walk finds there.
        const int skipTo = static_cast<int>(lines[k].size() / 2);
        b.SetRange(starts[k]);
        b.SetLine(lines[k], static_cast<int>(k));
        b.NextToPosition(skipTo);
        size_t n = 0;
        while (n < tokens[k].size() && tokens[k][n].Pos + static_cast<int>(tokens[k][n].Text.size()) <= skipTo)
            ++n;
        Check(b.EndOfLine() == (n == tokens[k].size()));
        Check(b.EndOfLine() || b.GetTokenPos() == tokens[k][n].Pos);
        const std::string kept(lines[k]);
        b.SetRange(starts[k]);
        b.SetLineInPlace(kept, static_cast<int>(k));
        Check(SameTokens(Walk(b, kept), tokens[k]));
        Check(b.GetRange() == end);
    }

    // Going on from a state saved at a token's end gives the rest of the walk's tokens.
    for (size_t k = 0; k < lines.size(); ++k) {
        const TRange end = k + 1 < lines.size() ? starts[k + 1] : last;
        std::vector<std::pair<size_t, THighlighterCheckpoint>> points;
        b.SetRange(starts[k]);
        b.SetLine(lines[k], static_cast<int>(k));
        for (size_t n = 0; !b.EndOfLine() && points.size() < 32; ++n) {
            THighlighterCheckpoint p;
            if (b.SaveCheckpoint(p)) {
                Check(p.Pos == b.GetTokenPos() + static_cast<int>(b.GetToken().size()));
                points.emplace_back(n + 1, p);
            }
            b.Next();
        }
        for (const auto& [next, p] : points) {
            b.SetRange(starts[k]);
            b.SetLine(lines[k], static_cast<int>(k));
            Check(b.RestoreCheckpoint(p));
            Check(b.GetTokenPos() == p.Pos && b.GetToken().empty() && !b.EndOfLine());
            b.Next();
            std::vector<Token> rest;
            int at = p.Pos;
            while (!b.EndOfLine()) {
                Check(b.GetTokenPos() == at);
                rest.push_back({b.GetTokenPos(), std::string(b.GetToken()), b.GetTokenAttribute(), b.GetTokenKind()});
                at += static_cast<int>(b.GetToken().size());
                Check(rest.size() <= 4 * lines[k].size() + 8);
                b.Next();
            }
            Check(SameTokens(rest, std::vector<Token>(tokens[k].begin() + static_cast<long>(next), tokens[k].end())));
            Check(b.GetRange() == end);
        }
    }

    // Any start range, as SetRange may be handed one; twice, for the same answer.
    for (const std::string_view line : lines) {
        a.SetRange(extraRange);
        a.SetLine(line, 0);
        const std::vector<Token> first = Walk(a, line);
        const TRange firstEnd = a.GetRange();
        b.SetRange(extraRange);
        b.SetLine(line, 0);
        Check(SameTokens(Walk(b, line), first));
        Check(b.GetRange() == firstEnd);
    }

    // The way a page highlighter drives a language inside a block: after each token the rest of
    // the line is handed over again with SetLine alone, the state left by that token carried on.
    for (const std::string_view line : lines) {
        a.SetRange(extraRange);
        a.SetLine(line, 0);
        size_t run = 0;
        size_t steps = 0;
        const size_t nul = line.find('\0');
        const size_t end = nul == std::string_view::npos ? line.size() : nul;
        while (!a.EndOfLine()) {
            const size_t len = a.GetToken().size();
            Check(static_cast<size_t>(a.GetTokenPos()) == 0 && run + len <= end);
            run += len;
            Check(++steps <= 4 * line.size() + 8);
            a.SetLine(line.substr(run), 0);
        }
    }
    return 0;
}

}  // namespace fuzz
