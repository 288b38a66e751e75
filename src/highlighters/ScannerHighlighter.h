#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "editor/CustomHighlighter.h"

// The frame every language highlighter is built on: a single-pass scanner driven by tables
// indexed by the 8-bit character code, with words classified by one hash and a compare against
// the few keywords that share the hash value.
//
// All tables are built at compile time and shared by every instance; a keyword list that cannot
// work (a word outside the hash range, a word that the hash would not measure whole, a wrong
// number of words, a crowded bucket) fails the build rather than a test.

// ---- character tables ---------------------------------------------------------------------------

using TCharFlags = std::array<bool, 256>;
using TCharHashes = std::array<uint32_t, 256>;

constexpr bool IsDigitChar(unsigned char C) { return C >= '0' && C <= '9'; }
constexpr bool IsUpperChar(unsigned char C) { return C >= 'A' && C <= 'Z'; }
constexpr bool IsLowerChar(unsigned char C) { return C >= 'a' && C <= 'z'; }
constexpr bool IsLetterChar(unsigned char C) { return IsUpperChar(C) || IsLowerChar(C); }
constexpr bool IsHexDigitChar(unsigned char C)
{
    return IsDigitChar(C) || (C >= 'A' && C <= 'F') || (C >= 'a' && C <= 'f');
}

// 0-9, A-Z, "_" and a-z: the word characters of every language but HTML.
constexpr TCharFlags BuildIdentifierTable()
{
    TCharFlags t{};
    for (int c = 0; c < 256; ++c) {
        const auto u = static_cast<unsigned char>(c);
        t[static_cast<size_t>(c)] = IsDigitChar(u) || IsLetterChar(u) || u == '_';
    }
    return t;
}

// Letters 1-26 in either case, "_" 31 (its code minus 64, as it has no upper case), all else 0.
constexpr TCharHashes BuildLetterHashTable()
{
    TCharHashes t{};
    for (int c = 0; c < 256; ++c) {
        const auto u = static_cast<unsigned char>(c);
        if (IsUpperChar(u))
            t[static_cast<size_t>(c)] = u - 64u;
        else if (IsLowerChar(u))
            t[static_cast<size_t>(c)] = u - 96u;
        else if (u == '_')
            t[static_cast<size_t>(c)] = 31;
    }
    return t;
}

inline constexpr TCharFlags IdentifierTable = BuildIdentifierTable();
inline constexpr TCharHashes LetterHashTable = BuildLetterHashTable();

// The identifier-character table as the highlighter interface hands it out.
TCharSet CharSetOf(const TCharFlags& Flags);

// ---- keyword tables -----------------------------------------------------------------------------

// A word's hash and how many characters the hash took in.
struct TWordHash {
    uint32_t Hash = 0;
    size_t Length = 0;
};

// The word hash of the JavaScript family (JavaScript, style sheets, VBScript): the sum of the
// hash values of the run of identifier characters at P, at most Limit characters. Used on keyword
// lists at compile time and on line text at run time (where the NUL after the line ends the run).
template <typename Char>
constexpr TWordHash LetterWordHash(const Char* P, size_t Limit)
{
    TWordHash h;
    while (h.Length < Limit) {
        const auto c = static_cast<unsigned char>(P[h.Length]);
        if (!IdentifierTable[c])
            break;
        h.Hash += LetterHashTable[c];
        ++h.Length;
    }
    return h;
}

// The keywords of one language grouped by hash value: bucket H holds Words[First[H] .. First[H+1]),
// in the order of the language's list.
template <size_t N, size_t Count>
struct TKeywordTable {
    std::array<uint16_t, N + 1> First{};
    std::array<std::string_view, Count> Words{};
    size_t LargestBucket = 0;

    // Whether the word Text[0 .. Length) (whose hash is Hash) is a keyword. Two characters match
    // when their hash values are equal, so a letter matches its other case (and, where digits
    // hash to 0, any digit matches any digit).
    bool Contains(const unsigned char* Text, size_t Length, uint32_t Hash, const TCharHashes& CharHash) const
    {
        if (Hash >= N)
            return false;
        for (size_t i = First[Hash]; i < First[Hash + 1]; ++i) {
            const std::string_view kw = Words[i];
            if (kw.size() != Length)
                continue;
            size_t k = 0;
            while (k < Length && CharHash[Text[k]] == CharHash[static_cast<unsigned char>(kw[k])])
                ++k;
            if (k == Length)
                return true;
        }
        return false;
    }
};

// Builds the table at compile time. Hash measures a word at the start of its argument. Every
// keyword must be measured whole and hash below N, and no bucket may hold more than MaxBucket
// words: a violation is a compile error (a throw is not allowed in a constant expression).
template <size_t N, size_t Count, typename HashFn>
consteval TKeywordTable<N, Count> BuildKeywordTable(const std::array<std::string_view, Count>& Words,
                                                    HashFn Hash, size_t MaxBucket)
{
    static_assert(Count < 65536, "keyword indexes are 16-bit");
    TKeywordTable<N, Count> table{};
    std::array<uint32_t, Count> hashes{};
    std::array<size_t, N> sizes{};
    for (size_t i = 0; i < Count; ++i) {
        const TWordHash h = Hash(Words[i]);
        if (Words[i].empty() || h.Length != Words[i].size())
            throw "a keyword holds a character its hash does not measure";
        if (h.Hash >= N)
            throw "a keyword hashes outside the keyword table";
        hashes[i] = h.Hash;
        ++sizes[h.Hash];
    }
    size_t at = 0;
    for (size_t b = 0; b < N; ++b) {
        table.First[b] = static_cast<uint16_t>(at);
        if (sizes[b] > table.LargestBucket)
            table.LargestBucket = sizes[b];
        at += sizes[b];
    }
    table.First[N] = static_cast<uint16_t>(at);
    if (table.LargestBucket > MaxBucket)
        throw "a keyword bucket holds more words than a lookup should compare";
    std::array<size_t, N> fill{};
    for (size_t i = 0; i < Count; ++i) {
        const uint32_t b = hashes[i];
        table.Words[table.First[b] + fill[b]] = Words[i];
        ++fill[b];
    }
    return table;
}

// ---- the scanner base ---------------------------------------------------------------------------

// The line, scan position, current token and attribute lookup that every language shares. A
// language derives from it, fills Next and sets the token kind; the base answers the token
// queries.
class TScannerHighlighter : public TCustomHighlighter {
public:
    static constexpr size_t MaxTokenKinds = 16;

    bool EndOfLine() const override { return FTokenID == FNullKind; }
    std::string_view GetToken() const override;
    // The attribute of the current token's kind; none for the end of the line.
    THighlighterAttributes* GetTokenAttribute() const override { return FKindAttributes[FTokenID]; }
    int GetTokenKind() const override { return FTokenID; }
    int GetTokenPos() const override { return static_cast<int>(FTokenPos); }
    // Keeps a copy of the line (the caller's text is only valid during the call), so the scanner
    // always finds the NUL after the last character, and reads the first token.
    void SetLine(std::string_view NewValue, int LineNumber) override;

protected:
    explicit TScannerHighlighter(uint8_t NullKind);
    ~TScannerHighlighter() override;

    // Creates an attribute with its default look and hands it to the base's list.
    THighlighterAttributes* MakeAttribute(const char* Name, TFontStyles Style = 0, TColor Foreground = clNone,
                                          TColor Background = clNone);
    void SetKindAttribute(uint8_t Kind, THighlighterAttributes* Attr) { FKindAttributes[Kind] = Attr; }

    // The line as kept: FLine[FLineLength] is NUL, and a NUL inside the line ends it for the
    // scanner just the same (the terminator rule), so no procedure ever reads past the first NUL
    // by more than the one-character look-aheads that stop at it.
    const unsigned char* FLine = nullptr;
    size_t FLineLength = 0;
    size_t FRun = 0;       // scan position: the next character to read
    size_t FTokenPos = 0;  // where the current token begins
    uint8_t FTokenID;      // the current token's kind
    int FLineNumber = 0;   // kept for the interface; no token rule reads it

private:
    // The copy of the line: grown when a line is longer than any before, never shrunk, so a scan
    // of many lines allocates only a few times. Under AddressSanitizer the part past the NUL is
    // poisoned, so a read beyond the line is reported even though the memory is ours.
    std::unique_ptr<unsigned char[]> FLineBuffer;
    size_t FLineCapacity = 0;
    const uint8_t FNullKind;
    std::array<THighlighterAttributes*, MaxTokenKinds> FKindAttributes{};
};
