#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

// Runs a compiled regular-expression program (see TRegexEngine) over one text at a time: a
// backtracking search in which alternatives are tried in order and repeats take as many
// characters as they can and give them back one at a time.
//
// The search keeps its choice points on a stack of its own, so how deep it goes is bounded by
// memory, never by the thread's stack. And since a program has no back-references, whether a node
// can finish a match from a given position never depends on how the search got there: once a
// search has done much more work than the text is long, it remembers every (choice point,
// position) that failed, and for each repeat the stretches of text it already gave back in vain.
// Nested greedy repeats such as "<[^>]*x[^>]+y" over a long line without ">" then cost time in
// proportion to the line instead of a power of it.
class TRegexMatcher {
public:
    static constexpr int SlotCount = 10;
    using TCharSet = std::array<uint64_t, 4>;  // bit C of word C / 64 for each byte C
    struct TSlots {
        std::array<int, SlotCount> Start;  // -1 = unset
        std::array<int, SlotCount> End;
    };
    enum class TOutcome { NoMatch, Match, Corrupt, StepLimit };

    // Reads the nodes of a program (magic byte at offset 0). A malformed program is not refused
    // here: matching reports it when it gets to the bad node.
    explicit TRegexMatcher(const std::vector<uint8_t>& Program);

    // Starts on a text that holds no NUL (the end of the text stands where the NUL would be) and
    // forgets what earlier texts taught. MemoAfter is the work after which failures are
    // remembered (by default a multiple of the text's length, so short texts never pay for it);
    // StepLimit stops the search with StepLimit (for tests that compare against a plain search).
    void Begin(std::string_view Text, size_t MemoAfter = SIZE_MAX, size_t StepLimit = SIZE_MAX);

    // One try at Pos (0-based). On a match MatchEnd is where it ends and Slots hold the groups
    // (slot 0 is the caller's); a group is set by the last pass through its parenthesis on the
    // successful path.
    TOutcome TryAt(int Pos, TSlots& Slots, int& MatchEnd);
    // The last position from which a match could start at all, -1 when none could: the text
    // given to Begin must hold, in order, a character for each node that every match passes
    // through and that takes one character (the letters of a literal, a class, the operand of a
    // "+" repeat). One pass from the end of the text; tries after it cannot succeed.
    int LastPossibleStart() const;
    // Whether the text at Pos holds, one after the other, the characters every match begins with
    // (the literals and classes in front of the first repeat or alternative): a try anywhere else
    // fails on one of them.
    bool CanStartAt(int Pos) const;
    // The length of every match when the program is a plain run of characters, each taken once
    // in order with no group to mark (a literal, "</[sS][cC]>"): a match is then exactly a
    // position where CanStartAt holds. -1 for any other program.
    int FixedLength() const { return FFixedLength; }
    // For programs whose matches end at the first of a byte from their start on (see
    // FindTerminator): 1 when a try at Pos may succeed, 0 when the text up to that byte lacks
    // characters every match needs, -1 when the byte does not follow, so that no try from Pos on
    // can succeed. Always 1 for other programs. Positions must be asked for in ascending order.
    int WindowAllows(int Pos);
    // After WindowAllows answered 1: where a match from that position would end (the byte's
    // position); -1 for programs without such a byte.
    int WindowEnd() const { return FTerminator >= 0 && FWindowEnd < FLen ? FWindowEnd : -1; }
    // The byte every match ends at (see FindTerminator), when nothing else a match depends on
    // lies after it (no "$"); -1 otherwise.
    int Terminator() const;
    // Sets of bytes of which every match holds one each (each set once; none when nothing is
    // known): a text that lacks all the bytes of one of them holds no match.
    const std::vector<TCharSet>& RequiredSets() const { return FRequiredOnce; }
    // The sets that every match takes its first characters from, one for each (those CanStartAt
    // checks); none when nothing is known.
    const std::vector<TCharSet>& PrefixSets() const { return FPrefix; }
    // What was wrong with the program, after Corrupt.
    const char* CorruptMessage() const { return FCorruptMessage; }
    // Work done since Begin (nodes walked and characters looked at), for tests of the bounds.
    size_t Steps() const { return FSteps; }

private:
    enum class TPrune : uint8_t { None, Set, AtEnd };
    struct TNode {
        uint8_t Op = 0;
        TPrune Prune = TPrune::None;  // what a character must be for this node to start matching there
        int32_t Next = -1;            // node index; -1 = none
        int32_t Operand = -1;         // opBranch, opStar, opPlus: the node after this one's header
        uint32_t Lit = 0;             // opExactly, opAnyOf, opAnyBut: offset and length of the operand
        uint32_t LitLen = 0;
        int32_t Accept = -1;          // the characters the node takes (opExactly: its first one)
        int32_t Memo = -1;            // an opBranch with alternatives: its row of remembered failures
        int32_t Star = -1;            // opStar, opPlus: its index
        int32_t Loop = -1;            // a node an opBack leads to: its loop index
    };
    // A stretch of text whose characters a repeat's operand takes, from Start up to End (the first
    // character it does not take); the repeat tried at FailFrom (and so at every later start in the
    // stretch) is known to fail.
    struct TRun {
        int End;
        int FailFrom;
    };
    enum : uint8_t { fBranch, fStar, fSlot, fMemo, fLoop };
    struct TFrame {
        uint8_t Kind;
        int32_t Node;
        int32_t Pos;
        int32_t A;
        int32_t B;
    };

    bool Accepts(int32_t Set, uint8_t C) const
    {
        const TCharSet& s = FSets[static_cast<size_t>(Set)];
        return (s[C >> 6] >> (C & 63)) & 1;
    }
    int AddSet(const TCharSet& Set);

    // Reading the program.
    unsigned NextOffset(size_t At) const { return (unsigned(FProgram[At + 1]) << 8) | FProgram[At + 2]; }
    std::vector<size_t> ReadNodes(std::vector<int32_t>& IndexOf);
    TNode ReadNode(size_t P) const;
    void LinkNodes(const std::vector<int32_t>& IndexOf, const std::vector<size_t>& Offsets);
    void SetAcceptSets();
    std::optional<TCharSet> OneCharSet(const TNode& Node) const;
    TCharSet OperandSet(const TNode& Node) const;
    TCharSet LiteralStartSet(const TNode& Node) const;
    void NumberChoicePoints();
    // A branch followed by another one: a choice between alternatives.
    bool HasAlternative(const TNode& Branch) const;

    // What every match takes, along the path it must follow.
    struct TRequiredPath {
        bool Prefix = true;   // the required characters so far stand at fixed places after the start
        bool Groups = false;  // a group mark on the path: a match sets slots besides its own
    };
    void FindRequired();
    int PastBranch(int Node, TRequiredPath& Path) const;
    bool RequireNode(const TNode& Node, TRequiredPath& Path);
    void Require(const TRequiredPath& Path, const TCharSet& Set);
    void SettleRequired(const TRequiredPath& Path, int Last);
    // The byte every match ends at, or -1.
    int FindTerminator(int Last) const;
    int ScanRun(int Set, int Pos, int Limit);
    TRun& RunAt(int Star, int Set, int Pos);
    int NextCandidate(const TNode& Repeat, int Start, int N, int Min);

    // Where the walk of a try goes on after a node: its next node, its operand, back to the latest
    // choice point; or nowhere, the program being damaged (CorruptMessage says how).
    enum class TStep : uint8_t { Next, Operand, Fail, Corrupt };
    void StartTry(TSlots& Slots);
    void EnterLoop(int Loop, int Pos);
    TStep MatchEmpty(const TNode& Node, int Pos) const;
    TStep MatchChar(const TNode& Node, int& Pos) const;
    TStep MatchLiteral(const TNode& Node, int& Pos) const;
    TStep LoopBack(const TNode& Node, int Pos);
    TStep EnterBranch(int Node, const TNode& Branch, int Pos);
    TStep EnterRepeat(int Node, const TNode& Repeat, int& Pos);
    TStep MarkGroup(const TNode& Node, int Pos, TSlots& Slots);
    TStep CorruptStep(const char* Message)
    {
        FCorruptMessage = Message;
        return TStep::Corrupt;
    }

    bool Backtrack(int& Node, int& Pos, TSlots& Slots);
    void UndoGroupMark(const TFrame& Frame, TSlots& Slots);
    void UndoLoopEntry(const TFrame& Frame, int Index);
    void RememberBranchFailed(const TFrame& Frame, int Index);
    void ResumeBranch(TFrame& Frame, int& Node, int& Pos);
    bool ResumeRepeat(TFrame& Frame, int& Node, int& Pos);
    void RememberRepeatFailed(const TFrame& Frame, int Index);
    void EnableMemo();
    size_t MemoBit(int Row, int Pos) const
    {
        return static_cast<size_t>(Row) * (static_cast<size_t>(FLen) + 1) + static_cast<size_t>(Pos);
    }
    TOutcome Corrupt(const char* Message)
    {
        FCorruptMessage = Message;
        return TOutcome::Corrupt;
    }

    std::vector<uint8_t> FProgram;
    std::vector<TNode> FNodes;
    std::vector<TCharSet> FSets;
    std::vector<TCharSet> FRequired;  // the sets every match takes a character of, in order
    std::vector<TCharSet> FRequiredOnce;  // the same, each set once
    std::vector<TCharSet> FPrefix;        // those that every match takes first, one after another
    bool FScanRequired = false;           // whether looking for them over a text pays
    int FFixedLength = -1;                // see FixedLength
    int FTerminator = -1;                 // the byte every match ends at, when windows pay
    int FEndByte = -1;                    // the byte every match ends at, in any program
    int FMemoRows = 0;
    int FStars = 0;
    int FLoops = 0;
    const char* FCorruptMessage = "";

    // Per text.
    const uint8_t* FText = nullptr;
    int FLen = 0;
    size_t FSteps = 0;
    size_t FMemoAfter = SIZE_MAX;
    size_t FStepLimit = SIZE_MAX;
    bool FMemoOn = false;
    int FWindowEnd = -1;   // the terminator of the last window looked over (FLen: none follows)
    int FWindowLast = -1;  // the latest start in it from which a try may succeed; -1 for none
    std::vector<uint64_t> FMemoBits;
    std::vector<std::map<int, TRun>> FRuns;  // per repeat, keyed by the stretch's start

    // Per try.
    std::vector<TFrame> FStack;
    std::vector<int> FLoopPos;    // per loop: where its head was last entered on the current path
    std::vector<int> FLoopFrame;  // and the stack index of that entry
    // A loop iteration that matched nothing was refused against the entry at this stack index:
    // failures found above it depend on the path and are not remembered.
    int FTaintFrom = INT_MAX;
};
