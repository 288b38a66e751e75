#pragma once

#include <random>
#include <string>
#include <string_view>

#include "highlighters/RegexEngine.h"

// What the regular-expression tests share: the slots of a match written as orvane-regex prints
// them, and random expressions from the syntax this engine shares with common backtracking
// engines.

// "-" when Exec finds nothing, else POS:LEN of every slot MatchCount reports.
inline std::string MatchSlots(TRegexEngine& Engine, std::string_view Text)
{
    if (!Engine.Exec(Text))
        return "-";
    std::string out;
    for (int i = 0; i < Engine.MatchCount(); ++i) {
        if (i > 0)
            out += ' ';
        out += std::to_string(Engine.MatchPosition(i)) + ":" + std::to_string(Engine.MatchLength(i));
    }
    return out;
}

// A random expression written twice: in this engine's syntax, and in the syntax of an engine
// whose "\w" includes digits and whose "." and "$" need options to mean any character and the
// very end (the caller sets them). Only expressions this engine accepts are made: a "*" or "+"
// never applies to something that can match the empty string.
struct TRandomRegex {
    std::string Ours;
    std::string Other;
};

class TRegexGenerator {
public:
    explicit TRegexGenerator(uint32_t Seed) : FRng(Seed) {}

    TRandomRegex Next()
    {
        FGroups = 0;
        TRandomRegex r;
        bool width = false;
        Alternation(r, 0, width);
        return r;
    }

    // A text over the characters the expressions name, with a few others.
    std::string Text(int MaxLength)
    {
        static const char chars[] = "aabbc1_-A";
        std::string t;
        const int n = Pick(MaxLength + 1);
        for (int i = 0; i < n; ++i)
            t += chars[Pick(sizeof chars - 1)];
        return t;
    }

private:
    int Pick(int N) { return std::uniform_int_distribution<int>(0, N - 1)(FRng); }

    void Add(TRandomRegex& R, const std::string& Ours, const std::string& Other)
    {
        R.Ours += Ours;
        R.Other += Other;
    }

    // Width: whether the construct never matches the empty string, by the compiler's own rules.
    void Alternation(TRandomRegex& R, int Depth, bool& Width)
    {
        const int alternatives = Pick(4) == 0 ? 2 + Pick(2) : 1;
        Width = true;
        for (int i = 0; i < alternatives; ++i) {
            if (i > 0)
                Add(R, "|", "|");
            bool w = false;
            Sequence(R, Depth, w);
            Width = Width && w;
        }
    }

    void Sequence(TRandomRegex& R, int Depth, bool& Width)
    {
        const int pieces = Pick(Depth == 0 ? 5 : 4);
        Width = false;
        for (int i = 0; i < pieces; ++i) {
            bool w = false;
            Piece(R, Depth, w);
            Width = Width || w;
        }
    }

    void Piece(TRandomRegex& R, int Depth, bool& Width)
    {
        TRandomRegex atom;
        bool w = false;
        Atom(atom, Depth, w);
        Add(R, atom.Ours, atom.Other);
        Width = w;
        // A repeat of "^" or "$" alone means nothing to most engines.
        const int q = atom.Ours == "^" || atom.Ours == "$" ? 5 : Pick(6);
        if (q == 0 || (q == 1 && w) || (q == 2 && w)) {
            const char* op = q == 0 ? "?" : q == 1 ? "*" : "+";
            Add(R, op, op);
            Width = q == 2;
        }
    }

    void Atom(TRandomRegex& R, int Depth, bool& Width)
    {
        Width = true;
        switch (Pick(FGroups >= 9 ? 9 : Depth < 3 ? 12 : 10)) {  // 9 and up: groups
        case 0:
        case 1:
        case 2: {
            static const char* const lits[] = {"a", "b", "c", "1", "_", "-", "A"};
            const char* l = lits[Pick(7)];
            Add(R, l, l);
            return;
        }
        case 3:
            Add(R, ".", ".");
            return;
        case 4: {
            static const char* const escapes[][2] = {{"\\d", "[0-9]"}, {"\\D", "[^0-9]"}, {"\\w", "[A-Za-z_]"},
                                                     {"\\W", "[^A-Za-z_]"}, {"\\x61", "\\x61"}, {"\\.", "\\."},
                                                     {"\\-", "\\-"}};
            const auto& e = escapes[Pick(7)];
            Add(R, e[0], e[1]);
            return;
        }
        case 5:
        case 6: {
            static const char* const classes[][2] = {{"[ab]", "[ab]"}, {"[^ab]", "[^ab]"}, {"[a-c]", "[a-c]"},
                                                     {"[^a-c1]", "[^a-c1]"}, {"[\\d_]", "[0-9_]"},
                                                     {"[\\w]", "[a-zA-Z_]"}, {"[^\\w-]", "[^a-zA-Z_\\-]"},
                                                     {"[-b]", "[\\-b]"}, {"[A-]", "[A\\-]"}};
            const auto& c = classes[Pick(9)];
            Add(R, c[0], c[1]);
            return;
        }
        case 7:
            Add(R, "^", "^");
            Width = false;
            return;
        case 8:
            Add(R, "$", "$");
            Width = false;
            return;
        case 9: {
            const char* l = Pick(2) ? "ab" : "a1";
            Add(R, std::string("(") + l + ")", std::string("(") + l + ")");
            ++FGroups;
            return;
        }
        default:
            ++FGroups;
            Add(R, "(", "(");
            Alternation(R, Depth + 1, Width);
            Add(R, ")", ")");
            return;
        }
    }

    std::mt19937 FRng;
    int FGroups = 0;
};
