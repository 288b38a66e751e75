#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Object.h"

class TRegexMatcher;

// A small backtracking regular-expression engine. An expression is compiled into a compact byte
// program, which Exec runs over an 8-bit text, leftmost match first. Bytes compare as unsigned
// values; there is no case folding (expressions spell case with classes such as "[Ss]").
//
// The program: byte 0 is the magic value 156, then nodes, each an opcode byte, a 16-bit big-endian
// offset from the node to the next node (0 = none; counted backwards for opBack) and the operand,
// if the opcode has one. A program of 65536 bytes or more is refused, so every offset fits.
//
// Syntax: alternatives "|", groups "(...)" numbered 1 to 9 by their opening parenthesis, "*" "+"
// "?" (as many as possible, given back one at a time), "^" and "$" (start and end of the text
// given to Exec), ".", classes "[...]" and "[^...]", "\d" "\D" "\w" (a-z, A-Z, "_") "\W", "\n"
// "\r" "\t" "\e", "\xHH", a backslash before any other character for that character, and the bytes
// 148 and 153 for a digit and a non-digit.
//
// Failures (compilation and matching) raise Exception with the engine's own messages.
class TRegexEngine : public TObject {
public:
    // Opcodes.
    enum : uint8_t {
        opEnd = 0,         // success
        opTextStart = 1,   // empty, at the start of the text only
        opTextEnd = 2,     // empty, at the end of the text only
        opAnyChar = 3,
        opAnyOf = 4,       // operand: NUL-terminated members
        opAnyBut = 5,      // operand: NUL-terminated members
        opBranch = 6,      // operand: the node chain of one alternative
        opBack = 7,        // empty; its next offset points backwards
        opExactly = 8,     // operand: NUL-terminated literal
        opNothing = 9,
        opStar = 10,       // operand: one simple node, 0 or more times
        opPlus = 11,       // operand: one simple node, 1 or more times
        opDigit = 12,
        opNonDigit = 13,
        opWordChar = 14,
        opNonWordChar = 15,
        opOpen = 20,       // opOpen + n (21..29): start of group n
        opClose = 30,      // opClose + n (31..39): end of group n
    };
    static constexpr uint8_t ProgramMagic = 156;
    static constexpr int SlotCount = 10;  // slot 0 = the whole match, 1..9 = the groups

    TRegexEngine();
    ~TRegexEngine() override;
    TRegexEngine(const TRegexEngine&) = delete;
    TRegexEngine& operator=(const TRegexEngine&) = delete;

    // Compiles Value at once (up to its first NUL); the text already assigned compiles nothing.
    // An empty text drops the program, so that Exec reports "Not assigned expression property".
    // A compilation error propagates, and leaves no program.
    void SetExpression(std::string_view Value);

    // True when the expression matches somewhere in Text (up to its first NUL); the slots then
    // describe the leftmost match.
    bool Exec(std::string_view Text);
    // Exec for a text that the caller has already cut at its first NUL: a caller searching one
    // line again and again saves the look for the NUL.
    bool ExecNulFree(std::string_view Text);

    // Slots counted from 0 whose start and end are both set, stopping at the first that is not.
    int MatchCount() const;
    // 1-based start of slot Index in the text; -1 for an index outside 0..9 or an unset slot.
    int MatchPosition(int Index) const;
    int MatchLength(int Index) const;

    // Sets of bytes (bit C of word C / 64 for byte C) of which every match holds one each; none
    // when nothing is known or there is no program. Exec finds nothing in a text that lacks all
    // the bytes of one of them: a caller searching one text with several expressions can look at
    // the text's bytes once and leave out the expressions that cannot match.
    using TByteSet = std::array<uint64_t, 4>;
    std::vector<TByteSet> RequiredByteSets() const;
    // The sets of bytes that every match begins with, one for each of its first characters in
    // order (none when nothing is known or there is no program): no match starts where the text
    // does not hold them.
    std::vector<TByteSet> PrefixByteSets() const;

    // Raises the common exception with Message; every matcher failure goes through it.
    virtual void Error(const std::string& Message);

    // What the compiler made, for developers (orvane-regex --dump) and tests.
    bool HasProgram() const { return FHaveProgram; }
    const std::vector<uint8_t>& Program() const { return FProgram; }
    uint8_t FirstChar() const { return FFirstChar; }
    bool Anchored() const { return FAnchored; }
    // The byte every match ends at, when there is one: a try at a position then reads nothing
    // past the first such byte from there, so a search that finds a match depends on no text
    // after the match. -1 when there is none (or no program).
    int Terminator() const;
    // Offset of the longest literal every match must contain, -1 when none was worked out.
    int MustOffset() const { return FMustOffset; }
    int MustLength() const { return FMustLength; }
    // The program, one node a line: offset, opcode, offset of the next node (0 = none), operand.
    std::string Dump() const;
    // The work the last Exec did (nodes walked, characters looked at), for tests of its bounds.
    size_t MatchSteps() const;

private:
    void CompileProgram(const char* Text);
    bool ProgramReady();
    bool HoldsMust(std::string_view Text) const;
    bool SearchFirstChars(std::string_view Text, int Last);
    bool SearchEveryPlace(std::string_view Text, int Last);
    bool StartsWithFirstLiteral(std::string_view Text, int At) const;
    enum class TPlace : uint8_t { GoOn, Match, NoMatch };
    TPlace TryPlace(std::string_view Text, int At);
    bool TryAt(int Pos, bool& Failed);
    bool TryKept(std::string_view Text, int Pos, bool& Failed);
    // A try at a position where the matcher's CanStartAt holds.
    bool TryFrom(std::string_view Text, int Pos, bool& Failed);

    std::array<int, SlotCount> FStartPos{};  // -1 = unset
    std::array<int, SlotCount> FEndPos{};
    uint8_t FFirstChar = 0;
    bool FAnchored = false;
    int FMustOffset = -1;
    int FMustLength = 0;
    int FFirstLitOffset = -1;  // the literal every match begins with, when FirstChar is known
    int FFirstLitLength = 0;
    bool FHaveInput = false;  // an Exec got as far as the text
    bool FHaveProgram = false;
    std::vector<uint8_t> FProgram;
    bool FHaveExpression = false;
    std::string FExpressionText;
    std::unique_ptr<TRegexMatcher> FMatcher;

    // A try of a program whose matches end at the first of a known byte depends on nothing but
    // the text from its position to that byte (and on whether it stands at the start of the
    // text): its outcome is kept under that text, since a page repeats its tags again and again.
    // Slots are kept relative to the try's position.
    struct TKeptTry {
        bool Match = false;
        std::array<int, SlotCount> Start{};
        std::array<int, SlotCount> End{};
    };
    struct TKeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view Key) const { return std::hash<std::string_view>{}(Key); }
    };
    std::unordered_map<std::string, TKeptTry, TKeyHash, std::equal_to<>> FKeptTries;
    std::string FTryKey;
};
