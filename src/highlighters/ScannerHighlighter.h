#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "highlighterbase/CustomHighlighter.h"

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

inline constexpr std::string_view DigitChars = "0123456789";
inline constexpr std::string_view HexDigitChars = "0123456789ABCDEFabcdef";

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

// A set of characters as a table indexed by the character code.
consteval TCharFlags CharFlagsOf(std::string_view Chars)
{
    TCharFlags t{};
    for (const char c : Chars)
        t[static_cast<unsigned char>(c)] = true;
    return t;
}

inline constexpr TCharFlags IdentifierTable = BuildIdentifierTable();
inline constexpr TCharFlags DigitTable = CharFlagsOf(DigitChars);
inline constexpr TCharFlags HexDigitTable = CharFlagsOf(HexDigitChars);
// What a decimal number with a fraction and an exponent goes on over.
inline constexpr TCharFlags DecimalNumberTable = CharFlagsOf("0123456789.Ee");
inline constexpr TCharHashes LetterHashTable = BuildLetterHashTable();

// LetterHashTable and IdentifierTable in one: 0 for a character that is no word character, else its
// hash value plus one, so that a word is measured and hashed with one look-up per character.
constexpr std::array<uint8_t, 256> BuildLetterWordTable()
{
    std::array<uint8_t, 256> t{};
    for (size_t c = 0; c < 256; ++c)
        if (IdentifierTable[c])
            t[c] = static_cast<uint8_t>(LetterHashTable[c] + 1);
    return t;
}
inline constexpr std::array<uint8_t, 256> LetterWordTable = BuildLetterWordTable();

// The identifier-character table as the highlighter interface hands it out.
TCharSet CharSetOf(const TCharFlags& Flags);

// ---- keyword tables -----------------------------------------------------------------------------

// A word's hash and how many characters the hash took in.
struct TWordHash {
    uint32_t Hash = 0;
    size_t Length = 0;
};

// The sum of the hash values of the run of word characters at P, at most Limit characters. Used on
// keyword lists at compile time and on line text at run time (where the NUL after the line ends
// the run, as no language counts it a word character).
template <typename Char>
constexpr TWordHash SumWordHash(const Char* P, size_t Limit, const TCharFlags& WordChars, const TCharHashes& CharHash)
{
    TWordHash h;
    while (h.Length < Limit) {
        const auto c = static_cast<unsigned char>(P[h.Length]);
        if (!WordChars[c])
            break;
        h.Hash += CharHash[c];
        ++h.Length;
    }
    return h;
}

// The word hash of the JavaScript family (JavaScript, style sheets, VBScript, PHP): letters in
// either case, "_" and digits, hashed by LetterHashTable.
template <typename Char>
constexpr TWordHash LetterWordHash(const Char* P, size_t Limit)
{
    return SumWordHash(P, Limit, IdentifierTable, LetterHashTable);
}

// The keywords of one language grouped by hash value: bucket H holds Words[First[H] .. First[H+1]),
// in the order of the language's list; ListIndex gives each word's place in that list.
template <size_t N, size_t Count>
struct TKeywordTable {
    std::array<uint16_t, N + 1> First{};
    std::array<std::string_view, Count> Words{};
    std::array<uint16_t, Count> ListIndex{};
    size_t LargestBucket = 0;

    // The place in the language's list of the word Text[0 .. Length) (whose hash is Hash), or -1
    // when it is no keyword. Two characters match when their hash values are equal, so where
    // letters hash alike in either case a letter matches its other case (and, where digits hash
    // to 0, any digit matches any digit); where every word character hashes to its own code the
    // compare is byte for byte.
    int Find(const unsigned char* Text, size_t Length, uint32_t Hash, const TCharHashes& CharHash) const
    {
        if (Hash >= N)
            return -1;
        for (size_t i = First[Hash]; i < First[Hash + 1]; ++i) {
            const std::string_view kw = Words[i];
            if (kw.size() != Length)
                continue;
            size_t k = 0;
            while (k < Length && CharHash[Text[k]] == CharHash[static_cast<unsigned char>(kw[k])])
                ++k;
            if (k == Length)
                return ListIndex[i];
        }
        return -1;
    }

    bool Contains(const unsigned char* Text, size_t Length, uint32_t Hash, const TCharHashes& CharHash) const
    {
        return Find(Text, Length, Hash, CharHash) >= 0;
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
        table.ListIndex[table.First[b] + fill[b]] = static_cast<uint16_t>(i);
        ++fill[b];
    }
    return table;
}

// The keyword table of the JavaScript family, with every keyword also as the LetterWordTable
// values of its characters, padded with zeros: a word folded the same way while it is hashed is
// compared with a keyword in a few 8-byte pieces, not character by character. Two characters
// match when their values are equal, as they do in Find.
template <size_t N, size_t Count>
struct TLetterKeywordTable : TKeywordTable<N, Count> {
    static constexpr size_t FoldedSize = 32;
    using TFolded = std::array<uint8_t, FoldedSize>;
    std::array<TFolded, Count> Folded{};  // in the order of Words

    // Whether the word of Length characters, folded into Word (zeros past its end) with hash Hash,
    // is a keyword.
    bool ContainsFolded(const TFolded& Word, size_t Length, uint32_t Hash) const
    {
        if (Hash >= N)
            return false;
        for (size_t i = this->First[Hash]; i < this->First[Hash + 1]; ++i) {
            if (this->Words[i].size() != Length)
                continue;
            uint64_t differ = 0;
            for (size_t k = 0; k < FoldedSize; k += 8) {
                uint64_t a, b;
                std::memcpy(&a, Word.data() + k, 8);
                std::memcpy(&b, Folded[i].data() + k, 8);
                differ |= a ^ b;
            }
            if (differ == 0)
                return true;
        }
        return false;
    }
};

// Builds it: LetterWordHash, at most seven words a bucket, no keyword as long as FoldedSize.
template <size_t N, size_t Count>
consteval TLetterKeywordTable<N, Count> BuildLetterKeywordTable(const std::array<std::string_view, Count>& Words)
{
    TLetterKeywordTable<N, Count> table{};
    static_cast<TKeywordTable<N, Count>&>(table) =
        BuildKeywordTable<N>(Words, [](std::string_view W) { return LetterWordHash(W.data(), W.size()); }, 7);
    for (size_t i = 0; i < Count; ++i) {
        const std::string_view w = table.Words[i];
        if (w.size() >= table.FoldedSize)
            throw "a keyword is too long for the folded compare";
        for (size_t k = 0; k < w.size(); ++k)
            table.Folded[i][k] = LetterWordTable[static_cast<unsigned char>(w[k])];
    }
    return table;
}

// ---- character-procedure tables -----------------------------------------------------------------

// Every language numbers its character procedures from this one on: the terminator, the line ends
// and the blanks, which all languages read alike (BlankProc; HTML reads its blank runs its own way).
enum : uint8_t { prBlank = 0 };

// The characters a set of a procedure table names.
inline constexpr std::string_view WordStartChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
// The blanks of a run: every control character but NUL, LF and CR, and the blank itself.
inline constexpr std::string_view RunSpaceChars =
    "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0B\x0C\x0E\x0F\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C"
    "\x1D\x1E\x1F ";
inline constexpr TCharFlags RunSpaceTable = CharFlagsOf(RunSpaceChars);

// One line of a procedure table: every character of Chars gets Proc.
struct TProcSet {
    std::string_view Chars;
    uint8_t Proc;
};

// A character-procedure table: the control characters (NUL among them) and the blank get prBlank,
// every other code Other; then each set, in order, gives its characters its procedure (a later set
// wins over an earlier one).
template <size_t K>
consteval std::array<uint8_t, 256> BuildProcTable(uint8_t Other, const TProcSet (&Sets)[K])
{
    std::array<uint8_t, 256> t{};
    t.fill(Other);
    for (size_t c = 0; c <= 32; ++c)
        t[c] = prBlank;
    for (const TProcSet& set : Sets)
        for (const char c : set.Chars)
            t[static_cast<unsigned char>(c)] = set.Proc;
    return t;
}

// ---- the scanner base ---------------------------------------------------------------------------

// The line, scan position, current token, range and attribute lookup that every language shares,
// with the token procedures more than one language reads alike. A language derives from it, fills
// Next and sets the token kind; the base answers the token queries.
class TScannerHighlighter : public TCustomHighlighter {
public:
    static constexpr size_t MaxTokenKinds = 16;

    // The language's attribute of each default role; none where it has none.
    THighlighterAttributes* DefaultAttribute(int Index) const override;
    TCharSet IdentifierChars() const override { return FIdentifierChars; }
    bool EndOfLine() const override { return FTokenID == FNullKind; }
    // A language that keeps no range reports 0 and ignores a range it is given.
    TRange GetRange() const override { return FKeepsRange ? FRange : 0; }
    void SetRange(TRange Value) override
    {
        if (FKeepsRange)
            FRange = static_cast<uint8_t>(Value & 0xFF);
    }
    void ResetRange() override { FRange = FInitialRange; }
    std::string_view GetToken() const override;
    // The attribute of the current token's kind; none for the end of the line.
    THighlighterAttributes* GetTokenAttribute() const override { return FKindAttributes[FTokenID]; }
    int GetTokenKind() const override { return FTokenID; }
    int GetTokenPos() const override { return static_cast<int>(FTokenPos); }
    // Keeps a copy of the line (the caller's text is only valid during the call), so the scanner
    // always finds the NUL after the last character, and reads the first token.
    void SetLine(std::string_view NewValue, int LineNumber) override;
    // Reads the text where it stands: the NUL after it is the one the scanner stops at.
    void SetLineInPlace(std::string_view NewValue, int LineNumber) override;
    void NextToEndOfLine() override
    {
        while (FTokenID != FNullKind)
            Next();
    }
    void NextToPosition(int Pos) override
    {
        while (FTokenID != FNullKind && static_cast<int64_t>(FRun) <= Pos)
            Next();
    }
    // A token's kind and end, the range and the language's own token state are all a scan needs
    // to go on: State holds the range, the kind and TokenState.
    bool SaveCheckpoint(THighlighterCheckpoint& Checkpoint) const override;
    bool RestoreCheckpoint(const THighlighterCheckpoint& Checkpoint) override;

protected:
    // Whether a language carries a range from line to line (the constructor's Keeps).
    static constexpr bool NoRange = false, KeepsRange = true;

    // NullKind: the end-of-line kind; WordChars: the characters of a word for the editor
    // (IdentifierChars); InitialRange: the range after ResetRange.
    TScannerHighlighter(uint8_t NullKind, const TCharFlags& WordChars, bool Keeps, uint8_t InitialRange = 0);
    ~TScannerHighlighter() override;

    // Creates an attribute with its default look, hands it to the base's list, shows the given
    // token kinds with it and passes its changes on to the highlighter's subscribers.
    THighlighterAttributes* MakeAttribute(const char* Name, TFontStyles Style, std::initializer_list<uint8_t> Kinds,
                                          TColor Foreground = clNone, TColor Background = clNone);
    void SetDefaultAttributes(THighlighterAttributes* Comment, THighlighterAttributes* Identifier,
                              THighlighterAttributes* Key, THighlighterAttributes* String,
                              THighlighterAttributes* Space);

    // What a language carries from one token to the next besides the range; none by default.
    virtual uint64_t TokenState() const { return 0; }
    virtual void SetTokenState(uint64_t /*Value*/) {}

    static constexpr bool IsLineEnd(unsigned char C) { return C == 0 || C == 10 || C == 13; }

    // The first position at or after Run whose character code is below Below or is one of Chars,
    // in a line whose terminator stands at End (so the search ends there at the latest). The scans
    // step over long stretches that hold none of the few characters they care about; sixteen
    // characters are compared at a time where all sixteen lie within the line, so nothing past the
    // terminator is ever read.
    template <unsigned char Below, unsigned char... Chars>
    static size_t FindBelowOrAny(const unsigned char* Line, size_t Run, size_t End)
    {
        static_assert(Below >= 1, "the terminator must stop the search");
#if defined(__SSE2__)
        // Line[Run .. End] is the part still to read; the last sixteen characters up to the
        // terminator are read in one piece that starts before Run when the line is long enough, the
        // hits before Run masked off.
        const auto hits = [Line](size_t At) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Line + At));
            // v <= Below - 1 where the unsigned minimum leaves v as it is.
            __m128i hit = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(static_cast<char>(Below - 1))), v);
            ((hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(Chars))))), ...);
            return static_cast<unsigned>(_mm_movemask_epi8(hit));
        };
        while (Run + 16 <= End) {
            const unsigned bits = hits(Run);
            if (bits != 0)
                return Run + static_cast<size_t>(__builtin_ctz(bits));
            Run += 16;
        }
        if (End >= 15) {
            const size_t at = End - 15;
            // Run >= at here, and the terminator at End makes the masked bits non-zero (a caller
            // that broke that promise would see the scan go on a character at a time).
            const unsigned bits = hits(at) >> (Run - at);
            if (bits != 0)
                return Run + static_cast<size_t>(__builtin_ctz(bits));
        }
#else
        (void)End;
#endif
        for (;;) {
            const unsigned char c = Line[Run];
            if (c < Below || ((c == Chars) || ...))
                return Run;
            ++Run;
        }
    }
    // The first position at or after Run whose character is NUL or one of Chars.
    template <unsigned char... Chars>
    static size_t FindNulOrAny(const unsigned char* Line, size_t Run, size_t End)
    {
        return FindBelowOrAny<1, Chars...>(Line, Run, End);
    }

    // Steps of the range scans over a terminated line (NextToEndOfLine) whose terminator stands at
    // End, each reading as the token it stands for would. The body of a C-style comment from Run:
    // true with Run past its "*/", false with Run at the terminator when the comment goes on over
    // the line end.
    static bool SkipCommentBody(const unsigned char* Line, size_t& Run, size_t End)
    {
        for (;;) {
            Run = FindNulOrAny<'*'>(Line, Run, End);
            if (Line[Run] == 0)
                return false;
            if (Line[Run + 1] == '/') {
                Run += 2;
                return true;
            }
            ++Run;
        }
    }
    // A string whose quote stands at Run, as QuotedProc reads it: Run past its closing quote, or
    // past the line feed or carriage return that ends it first, or at the terminator.
    static void SkipQuoted(const unsigned char* Line, size_t& Run, size_t End)
    {
        const unsigned char quote = Line[Run];
        if (Line[Run + 1] == quote && Line[Run + 2] == quote)
            Run += 2;
        ++Run;
        if (quote == '\'')
            Run = FindNulOrAny<'\'', 10, 13>(Line, Run, End);
        else if (quote == '"')
            Run = FindNulOrAny<'"', 10, 13>(Line, Run, End);
        else
            while (Line[Run] != quote && !IsLineEnd(Line[Run]))
                ++Run;
        if (Line[Run] != 0)
            ++Run;
    }
    static constexpr bool IsRunSpace(unsigned char C) { return RunSpaceTable[C]; }

    // At the terminator, the end of the line (the scan stays there, so the end stays the end); at
    // a line feed, a blank of one character; at a carriage return, it and a line feed after it; at
    // any other blank, the run of blanks (RunSpaceChars).
    void BlankProc(uint8_t Kind)
    {
        const unsigned char c = FLine[FRun];
        if (c == 0) {
            FTokenID = FNullKind;
            return;
        }
        FTokenID = Kind;
        ++FRun;
        if (c == 13) {
            if (FLine[FRun] == 10)
                ++FRun;
        } else if (c != 10) {
            while (IsRunSpace(FLine[FRun]))
                ++FRun;
        }
    }
    // The end of the blank token BlankProc reads at Run, for a scanner that keeps the line and the
    // scan position in locals.
    static size_t BlankEnd(const unsigned char* Line, size_t Run)
    {
        const unsigned char c = Line[Run++];
        if (c == 13)
            return Line[Run] == 10 ? Run + 1 : Run;
        if (c != 10)
            while (IsRunSpace(Line[Run]))
                ++Run;
        return Run;
    }

    // A token of one character.
    void OneCharProc(uint8_t Kind)
    {
        FTokenID = Kind;
        ++FRun;
    }

    // A token of two characters.
    void TwoCharProc(uint8_t Kind)
    {
        FTokenID = Kind;
        FRun += 2;
    }

    // A token of one character, or of two when the next character is one of Followers.
    void FollowerProc(uint8_t Kind, std::string_view Followers)
    {
        FTokenID = Kind;
        ++FRun;
        for (const char f : Followers)
            if (FLine[FRun] == static_cast<unsigned char>(f)) {
                ++FRun;
                return;
            }
    }

    // An operator of one character (C), two (CC or C=) or three (CC=).
    void DoubledOperatorProc(uint8_t Kind)
    {
        FTokenID = Kind;
        const unsigned char c = FLine[FRun++];
        if (FLine[FRun] == c) {
            ++FRun;
            if (FLine[FRun] == '=')
                ++FRun;
        } else if (FLine[FRun] == '=') {
            ++FRun;
        }
    }

    // On to the end of the line (a comment that runs to it).
    void SkipToLineEnd()
    {
        while (!IsLineEnd(FLine[FRun]))
            ++FRun;
    }

    // A comment from the scan position to the end of the line.
    void LineCommentProc(uint8_t Kind)
    {
        FTokenID = Kind;
        SkipToLineEnd();
    }

    // On to the next Quote at or after the scan position, stopping there (true) or at the end of the
    // line (false). With Escapes, a backslash directly followed by Quote is passed as a pair.
    template <bool Escapes>
    bool ScanToQuote(unsigned char Quote)
    {
        for (;;) {
            const unsigned char c = FLine[FRun];
            if (c == Quote)
                return true;
            if (IsLineEnd(c))
                return false;
            if (Escapes && c == '\\' && FLine[FRun + 1] == Quote)
                FRun += 2;
            else
                ++FRun;
        }
    }

    // A string that opens with the Quote at the scan position and does not go on to the next line.
    // A doubled quote directly after the opening one (when DoubledOpening) belongs to the opening;
    // the token ends past its closing quote, or past the line feed or carriage return that ends the
    // line first, or at the terminator.
    template <bool Escapes = false>
    void QuotedProc(uint8_t Kind, unsigned char Quote, bool DoubledOpening)
    {
        FTokenID = Kind;
        if (DoubledOpening && FLine[FRun + 1] == Quote && FLine[FRun + 2] == Quote)
            FRun += 2;
        ++FRun;
        ScanToQuote<Escapes>(Quote);
        if (FLine[FRun] != 0)
            ++FRun;
    }

    // The body of a "/*" comment from the character at the scan position, which must not be the
    // terminator: past the closing "*/" (true) or to the end of the line (false). The search starts
    // at the scan position, so a "*/" there closes at once.
    bool CommentBody()
    {
        for (;;) {
            if (FLine[FRun] == '*' && FLine[FRun + 1] == '/') {
                FRun += 2;
                return true;
            }
            ++FRun;
            if (IsLineEnd(FLine[FRun]))
                return false;
        }
    }

    // A line that starts inside a "/*" comment: at the terminator the end of the line, else a
    // comment token up to its "*/" (the range becoming Closed) or to the end of the line.
    void CommentContinuationProc(uint8_t Kind, uint8_t Closed)
    {
        if (FLine[FRun] == 0) {
            FTokenID = FNullKind;
            return;
        }
        FTokenID = Kind;
        if (CommentBody())
            FRange = Closed;
    }

    // A "/*" comment whose "*" is at the scan position: the range becomes Open, or Closed again
    // when the comment ends on this line. The search for "*/" starts after the opening "*", so
    // "/**/" is a whole comment and "/*/" is not.
    void CommentOpenProc(uint8_t Kind, uint8_t Open, uint8_t Closed)
    {
        FTokenID = Kind;
        FRange = Open;
        ++FRun;
        if (!IsLineEnd(FLine[FRun]) && CommentBody())
            FRange = Closed;
    }

    // A "/" of the C family at the scan position: a "/*" comment (as CommentOpenProc), a "//"
    // comment to the end of the line, "/=" or a lone "/" as a symbol.
    void CSlashProc(uint8_t Comment, uint8_t Symbol, uint8_t Open, uint8_t Closed)
    {
        switch (FLine[FRun + 1]) {
        case '*':
            ++FRun;
            CommentOpenProc(Comment, Open, Closed);
            break;
        case '/':
            LineCommentProc(Comment);
            break;
        case '=':
            TwoCharProc(Symbol);
            break;
        default:
            OneCharProc(Symbol);
            break;
        }
    }

    // A word whose kind is already known: the Measured characters the hash took in, then on over
    // any further word characters.
    void WordOfKindProc(uint8_t Kind, size_t Measured)
    {
        FTokenID = Kind;
        FRun += Measured;
        while (IdentifierTable[FLine[FRun]])
            ++FRun;
    }

    // A word of the JavaScript family, read whole: the keyword kind when it is one of Keywords,
    // else Identifier.
    template <size_t N, size_t Count>
    void LetterWordProc(const TLetterKeywordTable<N, Count>& Keywords, uint8_t Key, uint8_t Identifier)
    {
        // The word ends at the first character that is no word character, at the latest at the
        // terminator: LetterWordHash without its limit, with one look-up per character. A word
        // longer than any keyword wraps around in the folded copy; its length alone rules it out.
        const unsigned char* const word = FLine + FRun;
        typename TLetterKeywordTable<N, Count>::TFolded folded{};
        uint32_t sum = 0;
        size_t length = 0;
        for (uint8_t v; (v = LetterWordTable[word[length]]) != 0; ++length) {
            folded[length % folded.size()] = v;
            sum += v;
        }
        const uint32_t hash = sum - static_cast<uint32_t>(length);
        FTokenID = Keywords.ContainsFolded(folded, length, hash) ? Key : Identifier;
        FRun += length;
    }

    // A run: the character at the scan position, then every following one of Chars, except a "."
    // directly followed by another "." when StopBeforeRange (so that the number in "1..5" keeps
    // its dots apart).
    void RunProc(uint8_t Kind, const TCharFlags& Chars, bool StopBeforeRange = false)
    {
        FTokenID = Kind;
        ++FRun;
        for (;;) {
            const unsigned char c = FLine[FRun];
            if (!Chars[c] || (StopBeforeRange && c == '.' && FLine[FRun + 1] == '.'))
                return;
            ++FRun;
        }
    }

    // The line as kept (or where the caller keeps it, after SetLineInPlace): FLine[FLineLength]
    // is NUL, and a NUL inside the line ends it for the scanner just the same (the terminator
    // rule), so no procedure ever reads past the first NUL by more than the one-character
    // look-aheads that stop at it.
    const unsigned char* FLine = nullptr;
    size_t FLineLength = 0;
    size_t FRun = 0;       // scan position: the next character to read
    size_t FTokenPos = 0;  // where the current token begins
    uint8_t FTokenID;      // the current token's kind
    uint8_t FRange;        // the state carried into the next line (languages that keep one)
    int FLineNumber = 0;   // kept for the interface; no token rule reads it

private:
    // The copy of the line: grown when a line is longer than any before, never shrunk, so a scan
    // of many lines allocates only a few times. Under AddressSanitizer the part past the NUL is
    // poisoned, so a read beyond the line is reported even though the memory is ours.
    std::unique_ptr<unsigned char[]> FLineBuffer;
    size_t FLineCapacity = 0;
    const uint8_t FNullKind;
    const bool FKeepsRange;
    const uint8_t FInitialRange;
    const TCharSet FIdentifierChars;
    std::array<THighlighterAttributes*, MaxTokenKinds> FKindAttributes{};
    std::array<THighlighterAttributes*, 5> FDefaultAttributes{};
};
