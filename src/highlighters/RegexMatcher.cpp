#include "RegexMatcher.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "RegexEngine.h"

namespace {

using TEngine = TRegexEngine;

constexpr const char* CorruptedPointers = "MatchPrim: Corrupted pointers";
constexpr const char* MemoryCorruption = "MatchPrim: Memory corruption";
constexpr const char* InternalFoulup = "Internal foulup";

// Remembered failures cost a bit per (choice point, position); beyond this many bits a text is
// searched without them.
constexpr size_t MaxMemoBits = size_t(1) << 32;

constexpr bool IsDigit(int C) { return C >= '0' && C <= '9'; }
constexpr bool IsWord(int C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_'; }
constexpr bool IsAny(int /*C*/) { return true; }

bool IsStringOp(uint8_t Op) { return Op == TEngine::opAnyOf || Op == TEngine::opAnyBut || Op == TEngine::opExactly; }

// Opcodes that never occur in a program: 16-20, 30, and everything above 39.
bool IsValidOp(uint8_t Op) { return Op <= TEngine::opNonWordChar || (Op > 20 && Op < 40 && Op != 30); }

// opOpen + n and opClose + n for a group n of 1 to 9.
bool IsGroupMark(uint8_t Op)
{
    return (Op > TEngine::opOpen && Op < TEngine::opOpen + TRegexMatcher::SlotCount) ||
           (Op > TEngine::opClose && Op < TEngine::opClose + TRegexMatcher::SlotCount);
}

// Branches, stars and pluses: their operand is the node after their header.
bool HasOperandNode(uint8_t Op) { return Op == TEngine::opBranch || Op == TEngine::opStar || Op == TEngine::opPlus; }

using TCharSet = TRegexMatcher::TCharSet;

void AddChar(TCharSet& Set, uint8_t C) { Set[C >> 6] |= uint64_t(1) << (C & 63); }

// The characters 1 to 255 for which In holds (the end of the text is no character).
constexpr TCharSet CharSetWhere(bool (*In)(int))
{
    TCharSet set{};
    for (int c = 1; c < 256; ++c)
        if (In(c))
            set[static_cast<size_t>(c >> 6)] |= uint64_t(1) << (c & 63);
    return set;
}

constexpr TCharSet AnyChars = CharSetWhere(IsAny);
constexpr TCharSet DigitChars = CharSetWhere(IsDigit);
constexpr TCharSet WordChars = CharSetWhere(IsWord);

TCharSet Complement(const TCharSet& Set)
{
    TCharSet r{};
    for (size_t i = 0; i < 4; ++i)
        r[i] = AnyChars[i] & ~Set[i];
    return r;
}

}  // namespace

TRegexMatcher::TRegexMatcher(const std::vector<uint8_t>& Program) : FProgram(Program)
{
    std::vector<int32_t> indexOf(FProgram.size() + 1, -1);  // the node at each offset of the program
    const std::vector<size_t> offsets = ReadNodes(indexOf);
    LinkNodes(indexOf, offsets);
    SetAcceptSets();
    NumberChoicePoints();
    FLoopPos.assign(static_cast<size_t>(FLoops), -1);
    FLoopFrame.assign(static_cast<size_t>(FLoops), -1);
    FindRequired();
}

// The nodes reachable from the first one, through next offsets and operands (a literal or a class
// that holds a NUL leaves bytes after its terminator that belong to no node). The first node gets
// index 0. Sets IndexOf for each node's offset, and returns the offset of each node.
std::vector<size_t> TRegexMatcher::ReadNodes(std::vector<int32_t>& IndexOf)
{
    std::vector<size_t> offsets;
    std::vector<size_t> work{1};
    while (!work.empty()) {
        const size_t p = work.back();
        work.pop_back();
        if (p + 3 > FProgram.size() || IndexOf[p] >= 0)
            continue;
        IndexOf[p] = static_cast<int32_t>(FNodes.size());
        offsets.push_back(p);
        FNodes.push_back(ReadNode(p));
        const unsigned offset = NextOffset(p);
        if (offset != 0 && FProgram[p] != TEngine::opBack)
            work.push_back(p + offset);
        else if (offset != 0 && offset <= p)
            work.push_back(p - offset);
        if (HasOperandNode(FProgram[p]))
            work.push_back(p + 3);
    }
    return offsets;
}

// The node at offset P, with its operand's place when it has a string.
TRegexMatcher::TNode TRegexMatcher::ReadNode(size_t P) const
{
    TNode n;
    n.Op = FProgram[P];
    if (!IsStringOp(n.Op))
        return n;
    const size_t q = P + 3;
    const void* nul = q < FProgram.size() ? std::memchr(&FProgram[q], 0, FProgram.size() - q) : nullptr;
    if (!nul) {
        n.Op = UINT8_MAX;  // an operand without its NUL: the walk reports the node
        return n;
    }
    n.Lit = static_cast<uint32_t>(q);
    n.LitLen = static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - &FProgram[q]);
    return n;
}

// Each node's next node and operand as node indexes (-1: none, or outside the program).
void TRegexMatcher::LinkNodes(const std::vector<int32_t>& IndexOf, const std::vector<size_t>& Offsets)
{
    const size_t size = FProgram.size();
    for (size_t i = 0; i < FNodes.size(); ++i) {
        TNode& n = FNodes[i];
        const size_t at = Offsets[i];
        if (const unsigned offset = NextOffset(at); offset != 0) {
            const size_t back = offset <= at ? at - offset : size;
            const size_t target = n.Op == TEngine::opBack ? back : at + offset;
            n.Next = target < size ? IndexOf[target] : -1;
        }
        if (HasOperandNode(n.Op))
            n.Operand = IndexOf[at + 3];
    }
}

// The characters each node that takes one character accepts, and what that tells a repeat
// before it.
void TRegexMatcher::SetAcceptSets()
{
    for (TNode& n : FNodes) {
        const std::optional<TCharSet> set = OneCharSet(n);
        if (!set)
            continue;
        n.Accept = AddSet(*set);
        n.Prune = (n.Op == TEngine::opExactly && n.LitLen == 0) ? TPrune::AtEnd : TPrune::Set;
    }
}

// The set of a node that takes one character; none for the other nodes.
std::optional<TRegexMatcher::TCharSet> TRegexMatcher::OneCharSet(const TNode& Node) const
{
    switch (Node.Op) {
    case TEngine::opAnyChar:
        return AnyChars;
    case TEngine::opAnyOf:
        return OperandSet(Node);
    case TEngine::opAnyBut:
        return Complement(OperandSet(Node));
    case TEngine::opExactly:
        return LiteralStartSet(Node);
    case TEngine::opDigit:
        return DigitChars;
    case TEngine::opNonDigit:
        return Complement(DigitChars);
    case TEngine::opWordChar:
        return WordChars;
    case TEngine::opNonWordChar:
        return Complement(WordChars);
    default:
        return std::nullopt;
    }
}

// A literal compares in full; its first character is what a repeat of it counts and what a repeat
// before it looks ahead for. An empty literal (the NUL) equals only the end of the text: no
// character.
TRegexMatcher::TCharSet TRegexMatcher::LiteralStartSet(const TNode& Node) const
{
    TCharSet set{};
    if (Node.LitLen > 0)
        AddChar(set, FProgram[Node.Lit]);
    return set;
}

// The members of a class node's operand.
TRegexMatcher::TCharSet TRegexMatcher::OperandSet(const TNode& Node) const
{
    TCharSet set{};
    for (uint32_t k = 0; k < Node.LitLen; ++k)
        AddChar(set, FProgram[Node.Lit + k]);
    return set;
}

// The branches with alternatives get rows of remembered failures, the repeats their indexes, and
// the nodes an opBack leads to their loop indexes.
void TRegexMatcher::NumberChoicePoints()
{
    for (TNode& n : FNodes) {
        if (n.Op == TEngine::opBranch && HasAlternative(n))
            n.Memo = FMemoRows++;
        if (n.Op == TEngine::opStar || n.Op == TEngine::opPlus)
            n.Star = FStars++;
    }
    for (const TNode& n : FNodes) {
        if (n.Op != TEngine::opBack || n.Next < 0)
            continue;
        TNode& head = FNodes[static_cast<size_t>(n.Next)];
        if (head.Loop < 0)
            head.Loop = FLoops++;
    }
}

bool TRegexMatcher::HasAlternative(const TNode& Branch) const
{
    return Branch.Next >= 0 && FNodes[static_cast<size_t>(Branch.Next)].Op == TEngine::opBranch;
}

// Walks the path every match takes: into the operand of a branch that has no alternative, over
// the alternatives of one that has (to where they meet again), past repeats that may take
// nothing.
void TRegexMatcher::FindRequired()
{
    TRequiredPath path;
    int node = FNodes.empty() ? -1 : 0;
    int last = -1;  // the node before the current one on the path, when it is known
    for (size_t guard = 0; guard <= FNodes.size() && node >= 0; ++guard) {
        const TNode& n = FNodes[static_cast<size_t>(node)];
        if (n.Op == TEngine::opEnd) {
            SettleRequired(path, last);
            return;
        }
        if (n.Op == TEngine::opBranch) {
            last = -1;
            node = PastBranch(node, path);
            continue;
        }
        if (!RequireNode(n, path))
            break;
        last = node;
        node = n.Next;
    }
    // A malformed program (matching reports it, nothing is skipped), or a walk that went round:
    // nothing is taken for granted.
    FRequired.clear();
    FPrefix.clear();
}

// The node where the path goes on after the branch Node.
int TRegexMatcher::PastBranch(int Node, TRequiredPath& Path) const
{
    const TNode& branch = FNodes[static_cast<size_t>(Node)];
    if (!HasAlternative(branch))
        return branch.Operand;
    Path.Prefix = false;
    int node = Node;
    while (node >= 0 && FNodes[static_cast<size_t>(node)].Op == TEngine::opBranch)
        node = FNodes[static_cast<size_t>(node)].Next;
    return node;
}

// Requires what the node takes of every match that passes through it; false when the program
// is damaged there.
bool TRegexMatcher::RequireNode(const TNode& Node, TRequiredPath& Path)
{
    switch (Node.Op) {
    case TEngine::opExactly:
        if (Node.LitLen == 0)
            Path.Prefix = false;
        for (uint32_t k = 0; k < Node.LitLen; ++k) {
            TCharSet one{};
            AddChar(one, FProgram[Node.Lit + k]);
            Require(Path, one);
        }
        return true;
    case TEngine::opPlus:
        if (Node.Operand < 0 || FNodes[static_cast<size_t>(Node.Operand)].Accept < 0)
            return false;
        Require(Path, FSets[static_cast<size_t>(FNodes[static_cast<size_t>(Node.Operand)].Accept)]);
        Path.Prefix = false;
        return true;
    default:
        if (Node.Accept >= 0)
            Require(Path, FSets[static_cast<size_t>(Node.Accept)]);
        else if (IsGroupMark(Node.Op))
            Path.Groups = true;
        else
            Path.Prefix = false;
        return true;
    }
}

void TRegexMatcher::Require(const TRequiredPath& Path, const TCharSet& Set)
{
    FRequired.push_back(Set);
    if (Path.Prefix)
        FPrefix.push_back(Set);
}

// The path reached the end: what the sets found tell the search, with Last the node before it.
void TRegexMatcher::SettleRequired(const TRequiredPath& Path, int Last)
{
    for (const TCharSet& r : FRequired)
        if (std::find(FRequiredOnce.begin(), FRequiredOnce.end(), r) == FRequiredOnce.end())
            FRequiredOnce.push_back(r);
    // Without repeats or alternatives a try fails within the literal it starts with: looking
    // over the whole text first would cost more than it saves.
    FScanRequired = FStars > 0 || FMemoRows > 0;
    // (Such a program's tries are cheap enough as they are.)
    FEndByte = FindTerminator(Last);
    if (FScanRequired)
        FTerminator = FEndByte;
    if (Path.Prefix && !Path.Groups && !FPrefix.empty())
        FFixedLength = static_cast<int>(FPrefix.size());
}

// When the path ends with a literal whose last character no other character of any match can
// be (not an earlier letter of it, no class, no repeat), every match ends at the first such
// character from its start on: "<[^>]*>" ends at the first ">" after its "<".
int TRegexMatcher::FindTerminator(int Last) const
{
    if (Last < 0)
        return -1;
    const TNode& end = FNodes[static_cast<size_t>(Last)];
    if (end.Op != TEngine::opExactly || end.LitLen == 0)
        return -1;
    const uint8_t c = FProgram[end.Lit + end.LitLen - 1];
    for (size_t i = 0; i < FNodes.size(); ++i) {
        const TNode& n = FNodes[i];
        switch (n.Op) {
        case TEngine::opExactly: {
            const uint32_t letters = static_cast<int>(i) == Last ? n.LitLen - 1 : n.LitLen;
            for (uint32_t k = 0; k < letters; ++k)
                if (FProgram[n.Lit + k] == c)
                    return -1;
            break;
        }
        case TEngine::opAnyChar:
        case TEngine::opAnyOf:
        case TEngine::opAnyBut:
        case TEngine::opDigit:
        case TEngine::opNonDigit:
        case TEngine::opWordChar:
        case TEngine::opNonWordChar:
            if (n.Accept < 0 || Accepts(n.Accept, c))
                return -1;
            break;
        case TEngine::opEnd:
        case TEngine::opTextStart:
        case TEngine::opTextEnd:
        case TEngine::opBranch:
        case TEngine::opBack:
        case TEngine::opNothing:
        case TEngine::opStar:
        case TEngine::opPlus:
            break;
        default:
            if (!IsGroupMark(n.Op))
                return -1;  // a node this walk does not know
        }
    }
    return c;
}

int TRegexMatcher::Terminator() const
{
    for (const TNode& n : FNodes)
        if (n.Op == TEngine::opTextEnd)
            return -1;
    return FEndByte;
}

int TRegexMatcher::WindowAllows(int Pos)
{
    if (FTerminator < 0)
        return 1;
    if (Pos > FWindowEnd) {
        const void* hit = std::memchr(FText + Pos, FTerminator, static_cast<size_t>(FLen - Pos));
        if (!hit) {
            FWindowEnd = FLen;
            FWindowLast = -1;
            return -1;
        }
        // The latest start in Pos .. q from which the characters every match needs stand in
        // order up to q. Each window is looked over once: the next one begins after it.
        const int q = static_cast<int>(static_cast<const uint8_t*>(hit) - FText);
        int at = q;
        bool found = true;
        for (size_t k = FRequired.size(); k-- > 0;) {
            const TCharSet& set = FRequired[k];
            while (at >= Pos && !((set[FText[at] >> 6] >> (FText[at] & 63)) & 1))
                --at;
            if (at < Pos) {
                found = false;
                break;
            }
            --at;
        }
        FWindowEnd = q;
        FWindowLast = found ? at + 1 : -1;
    }
    if (FWindowEnd == FLen)
        return -1;
    return Pos <= FWindowLast ? 1 : 0;
}

bool TRegexMatcher::CanStartAt(int Pos) const
{
    if (FPrefix.size() > static_cast<size_t>(FLen - Pos))
        return false;
    const uint8_t* text = FText + Pos;
    for (size_t k = 0; k < FPrefix.size(); ++k) {
        const TCharSet& set = FPrefix[k];
        if (!((set[text[k] >> 6] >> (text[k] & 63)) & 1))
            return false;
    }
    return true;
}

int TRegexMatcher::LastPossibleStart() const
{
    // With a terminator, each try's own stretch is looked over instead (WindowAllows).
    if (!FScanRequired || FRequired.empty() || FTerminator >= 0)
        return FLen;
    const uint8_t* text = FText;
    int pos = FLen - 1;
    for (size_t k = FRequired.size(); k-- > 0;) {
        const TCharSet set = FRequired[k];  // a copy: the text's bytes may alias nothing of it
        while (pos >= 0 && !((set[text[pos] >> 6] >> (text[pos] & 63)) & 1))
            --pos;
        if (pos < 0)
            return -1;
        --pos;
    }
    return pos + 1;
}

int TRegexMatcher::AddSet(const TCharSet& Set)
{
    for (size_t i = 0; i < FSets.size(); ++i)
        if (FSets[i] == Set)
            return static_cast<int>(i);
    FSets.push_back(Set);
    return static_cast<int>(FSets.size() - 1);
}

void TRegexMatcher::Begin(std::string_view Text, size_t MemoAfter, size_t StepLimit)
{
    FText = reinterpret_cast<const uint8_t*>(Text.data());
    FLen = static_cast<int>(Text.size());
    FSteps = 0;
    // Work a few times the text's length is what a search without pathological backtracking
    // needs; past it, remembering failures pays for itself.
    FMemoAfter = MemoAfter != SIZE_MAX ? MemoAfter : 16 * (Text.size() + 1) + 1024;
    FStepLimit = StepLimit;
    FMemoOn = false;
    FWindowEnd = -1;
    FWindowLast = -1;
    FMemoBits.clear();
    FRuns.clear();
}

void TRegexMatcher::EnableMemo()
{
    const size_t bits = static_cast<size_t>(FMemoRows) * (static_cast<size_t>(FLen) + 1);
    if (bits > MaxMemoBits) {
        FMemoAfter = SIZE_MAX;
        return;
    }
    FMemoOn = true;
    FMemoBits.assign(bits / 64 + 1, 0);
    FRuns.assign(static_cast<size_t>(FStars), {});
}

int TRegexMatcher::ScanRun(int Set, int Pos, int Limit)
{
    int x = Pos;
    while (x < Limit && Accepts(Set, FText[x]))
        ++x;
    FSteps += static_cast<size_t>(x - Pos);
    return x;
}

TRegexMatcher::TRun& TRegexMatcher::RunAt(int Star, int Set, int Pos)
{
    std::map<int, TRun>& runs = FRuns[static_cast<size_t>(Star)];
    auto next = runs.upper_bound(Pos);
    if (next != runs.begin()) {
        auto prev = std::prev(next);
        if (Pos <= prev->second.End)
            return prev->second;
    }
    const int limit = next != runs.end() ? next->first : FLen;
    const int end = ScanRun(Set, Pos, limit);
    if (next != runs.end() && end == limit) {
        // The stretch runs on into one already measured: it ends where that one does, and what
        // was learnt about that one's starts still holds.
        const TRun known = next->second;
        runs.erase(next);
        return runs.emplace(Pos, known).first->second;
    }
    return runs.emplace(Pos, TRun{end, INT_MAX}).first->second;
}

// The largest count from N down to Min after which the node that follows the repeat can start:
// a node that needs a given character there, or the end, rules the other counts out at once.
int TRegexMatcher::NextCandidate(const TNode& Repeat, int Start, int N, int Min)
{
    if (N < Min)
        return -1;
    if (Repeat.Next < 0)
        return N;
    const TNode& next = FNodes[static_cast<size_t>(Repeat.Next)];
    switch (next.Prune) {
    case TPrune::Set: {
        const int from = N;
        for (; N >= Min; --N) {
            const int x = Start + N;
            if (x < FLen && Accepts(next.Accept, FText[x]))
                break;
        }
        FSteps += static_cast<size_t>(from - N);
        return N >= Min ? N : -1;
    }
    case TPrune::AtEnd:
        return Start + N == FLen ? N : -1;
    case TPrune::None:
        break;
    }
    return N;
}

// ---- one try ------------------------------------------------------------------------------------
//
// TryAt walks the program from its first node. Each node's opcode group has a step of its own
// below; a step tells the walk where it goes on (the node's next node or its operand) or that the
// path failed, and Backtrack then resumes the latest choice that has another way to go.

inline void TRegexMatcher::StartTry(TSlots& Slots)
{
    for (int i = 1; i < SlotCount; ++i) {
        Slots.Start[static_cast<size_t>(i)] = -1;
        Slots.End[static_cast<size_t>(i)] = -1;
    }
    FStack.clear();
    if (FLoops > 0) {
        std::fill(FLoopPos.begin(), FLoopPos.end(), -1);
        std::fill(FLoopFrame.begin(), FLoopFrame.end(), -1);
    }
    FTaintFrom = INT_MAX;
}

// The head of a loop remembers where the current path entered it, so that an iteration that
// takes nothing can be told from one that moves on; the frame puts the earlier entry back.
inline void TRegexMatcher::EnterLoop(int Loop, int Pos)
{
    const size_t l = static_cast<size_t>(Loop);
    FStack.push_back({fLoop, FLoopFrame[l], 0, Loop, FLoopPos[l]});
    FLoopPos[l] = Pos;
    FLoopFrame[l] = static_cast<int>(FStack.size() - 1);
}

// opTextStart, opTextEnd and opNothing: tests of the position that take no character.
inline TRegexMatcher::TStep TRegexMatcher::MatchEmpty(const TNode& Node, int Pos) const
{
    switch (Node.Op) {
    case TEngine::opTextStart:
        return Pos == 0 ? TStep::Next : TStep::Fail;
    case TEngine::opTextEnd:
        return Pos == FLen ? TStep::Next : TStep::Fail;
    default:
        return TStep::Next;
    }
}

// opAnyChar, opAnyOf, opAnyBut and the digit and word classes: one character of the node's set.
inline TRegexMatcher::TStep TRegexMatcher::MatchChar(const TNode& Node, int& Pos) const
{
    if (Pos >= FLen || !Accepts(Node.Accept, FText[Pos]))
        return TStep::Fail;
    ++Pos;
    return TStep::Next;
}

// opExactly: the literal in full; an empty one (the NUL) equals only the end of the text.
inline TRegexMatcher::TStep TRegexMatcher::MatchLiteral(const TNode& Node, int& Pos) const
{
    if (Node.LitLen == 0)
        return Pos == FLen ? TStep::Next : TStep::Fail;
    if (static_cast<uint32_t>(FLen - Pos) < Node.LitLen || std::memcmp(FText + Pos, &FProgram[Node.Lit], Node.LitLen) != 0)
        return TStep::Fail;
    Pos += static_cast<int>(Node.LitLen);
    return TStep::Next;
}

// opBack: round the loop again. An iteration that matched nothing would come round to the same
// place for ever; the failure it meets depends on the path, so none is remembered above the entry.
inline TRegexMatcher::TStep TRegexMatcher::LoopBack(const TNode& Node, int Pos)
{
    if (Node.Next >= 0) {
        const int loop = FNodes[static_cast<size_t>(Node.Next)].Loop;
        if (loop >= 0 && FLoopPos[static_cast<size_t>(loop)] == Pos) {
            FTaintFrom = std::min(FTaintFrom, FLoopFrame[static_cast<size_t>(loop)]);
            return TStep::Fail;
        }
    }
    return TStep::Next;
}

// opBranch: the first alternative, with a choice point for the next one. A branch that failed
// here before (once failures are remembered) fails at once.
inline TRegexMatcher::TStep TRegexMatcher::EnterBranch(int Node, const TNode& Branch, int Pos)
{
    if (Branch.Next < 0 || FNodes[static_cast<size_t>(Branch.Next)].Op != TEngine::opBranch)
        return TStep::Operand;  // a single alternative: no choice to remember
    if (FMemoOn) {
        const size_t bit = MemoBit(Branch.Memo, Pos);
        if ((FMemoBits[bit >> 6] >> (bit & 63)) & 1)
            return TStep::Fail;
        FStack.push_back({fMemo, Node, Pos, Branch.Memo, 0});
    }
    FStack.push_back({fBranch, Branch.Next, Pos, 0, 0});
    return TStep::Operand;
}

// opStar and opPlus: the operand as often as it matches, then on to the next node, with a choice
// point that gives the characters back one count at a time.
inline TRegexMatcher::TStep TRegexMatcher::EnterRepeat(int Node, const TNode& Repeat, int& Pos)
{
    const int min = Repeat.Op == TEngine::opPlus ? 1 : 0;
    if (Repeat.Operand < 0)
        return CorruptStep(CorruptedPointers);
    const TNode& operand = FNodes[static_cast<size_t>(Repeat.Operand)];
    if (operand.Accept < 0)
        return CorruptStep(InternalFoulup);
    int n;
    if (FMemoOn) {
        TRun& run = RunAt(Repeat.Star, operand.Accept, Pos);
        if (run.FailFrom <= Pos)
            return TStep::Fail;
        // Counts that reach where a try from a later start already failed fail again.
        const int end = run.FailFrom == INT_MAX ? run.End : std::min(run.End, run.FailFrom + min - 1);
        n = NextCandidate(Repeat, Pos, end - Pos, min);
        if (n < 0) {
            run.FailFrom = Pos;
            return TStep::Fail;
        }
    } else {
        n = NextCandidate(Repeat, Pos, ScanRun(operand.Accept, Pos, FLen) - Pos, min);
        if (n < 0)
            return TStep::Fail;
    }
    FStack.push_back({fStar, Node, Pos, n, FMemoOn ? 1 : 0});
    Pos += n;
    return TStep::Next;
}

// opOpen + n and opClose + n: the start or end of group n, put back when the path is undone.
// Any other opcode means the program is damaged.
inline TRegexMatcher::TStep TRegexMatcher::MarkGroup(const TNode& Node, int Pos, TSlots& Slots)
{
    if (!IsValidOp(Node.Op))
        return CorruptStep(MemoryCorruption);
    if (Node.Op > TEngine::opClose) {
        const size_t n = Node.Op - TEngine::opClose;
        FStack.push_back({fSlot, 0, 0, static_cast<int32_t>(SlotCount + n), Slots.End[n]});
        Slots.End[n] = Pos;
    } else {
        const size_t n = Node.Op - TEngine::opOpen;
        FStack.push_back({fSlot, 0, 0, static_cast<int32_t>(n), Slots.Start[n]});
        Slots.Start[n] = Pos;
    }
    return TStep::Next;
}

TRegexMatcher::TOutcome TRegexMatcher::TryAt(int Pos, TSlots& Slots, int& MatchEnd)
{
    StartTry(Slots);
    int node = FNodes.empty() ? -1 : 0;
    int pos = Pos;
    for (;;) {
        if (node < 0)
            return Corrupt(CorruptedPointers);
        if (++FSteps > FMemoAfter && !FMemoOn)
            EnableMemo();
        if (FSteps > FStepLimit)
            return TOutcome::StepLimit;
        const TNode& nd = FNodes[static_cast<size_t>(node)];
        if (nd.Loop >= 0)
            EnterLoop(nd.Loop, pos);

        TStep step;
        switch (nd.Op) {
        case TEngine::opEnd:
            MatchEnd = pos;
            return TOutcome::Match;
        case TEngine::opTextStart:
        case TEngine::opTextEnd:
        case TEngine::opNothing:
            step = MatchEmpty(nd, pos);
            break;
        case TEngine::opAnyChar:
        case TEngine::opAnyOf:
        case TEngine::opAnyBut:
        case TEngine::opDigit:
        case TEngine::opNonDigit:
        case TEngine::opWordChar:
        case TEngine::opNonWordChar:
            step = MatchChar(nd, pos);
            break;
        case TEngine::opExactly:
            step = MatchLiteral(nd, pos);
            break;
        case TEngine::opBack:
            step = LoopBack(nd, pos);
            break;
        case TEngine::opBranch:
            step = EnterBranch(node, nd, pos);
            break;
        case TEngine::opStar:
        case TEngine::opPlus:
            step = EnterRepeat(node, nd, pos);
            break;
        default:
            step = MarkGroup(nd, pos, Slots);
            break;
        }

        switch (step) {
        case TStep::Next:
            node = nd.Next;
            break;
        case TStep::Operand:
            node = nd.Operand;
            break;
        case TStep::Fail:
            if (!Backtrack(node, pos, Slots))
                return FSteps > FStepLimit ? TOutcome::StepLimit : TOutcome::NoMatch;
            break;
        case TStep::Corrupt:
            return TOutcome::Corrupt;
        }
    }
}

// ---- backtracking -------------------------------------------------------------------------------

// Undoes the path up to the latest choice that has another way to go, and sets out on it.
bool TRegexMatcher::Backtrack(int& Node, int& Pos, TSlots& Slots)
{
    while (!FStack.empty()) {
        const int index = static_cast<int>(FStack.size() - 1);
        TFrame& f = FStack.back();
        switch (f.Kind) {
        case fSlot:
            UndoGroupMark(f, Slots);
            break;
        case fLoop:
            UndoLoopEntry(f, index);
            break;
        case fMemo:
            RememberBranchFailed(f, index);
            break;
        case fBranch:
            ResumeBranch(f, Node, Pos);
            return true;
        case fStar:
            if (ResumeRepeat(f, Node, Pos))
                return true;
            RememberRepeatFailed(f, index);
            break;
        }
        FStack.pop_back();
        if (FSteps > FStepLimit) {
            FStack.clear();
            return false;
        }
    }
    return false;
}

inline void TRegexMatcher::UndoGroupMark(const TFrame& Frame, TSlots& Slots)
{
    if (Frame.A >= SlotCount)
        Slots.End[static_cast<size_t>(Frame.A - SlotCount)] = Frame.B;
    else
        Slots.Start[static_cast<size_t>(Frame.A)] = Frame.B;
}

// The loop's earlier entry comes back; a path that no longer holds the entry an empty iteration
// was refused against is no longer tainted by it.
inline void TRegexMatcher::UndoLoopEntry(const TFrame& Frame, int Index)
{
    FLoopPos[static_cast<size_t>(Frame.A)] = Frame.B;
    FLoopFrame[static_cast<size_t>(Frame.A)] = Frame.Node;
    if (Index <= FTaintFrom)
        FTaintFrom = INT_MAX;
}

// Every alternative of the branch failed from this position.
inline void TRegexMatcher::RememberBranchFailed(const TFrame& Frame, int Index)
{
    if (Index < FTaintFrom) {
        const size_t bit = MemoBit(Frame.A, Frame.Pos);
        FMemoBits[bit >> 6] |= uint64_t(1) << (bit & 63);
    }
}

// The next alternative, from where the branch was entered; the frame stays while more follow.
inline void TRegexMatcher::ResumeBranch(TFrame& Frame, int& Node, int& Pos)
{
    const int branch = Frame.Node;
    Pos = Frame.Pos;
    const int next = FNodes[static_cast<size_t>(branch)].Next;
    if (next >= 0 && FNodes[static_cast<size_t>(next)].Op == TEngine::opBranch)
        Frame.Node = next;
    else
        FStack.pop_back();
    Node = FNodes[static_cast<size_t>(branch)].Operand;
}

// The repeat with the next smaller count after which its next node can start, if any.
inline bool TRegexMatcher::ResumeRepeat(TFrame& Frame, int& Node, int& Pos)
{
    const TNode& repeat = FNodes[static_cast<size_t>(Frame.Node)];
    const int min = repeat.Op == TEngine::opPlus ? 1 : 0;
    const int n = NextCandidate(repeat, Frame.Pos, Frame.A - 1, min);
    if (n < 0)
        return false;
    Frame.A = n;
    Pos = Frame.Pos + n;
    Node = repeat.Next;
    return true;
}

// Every count of a repeat entered while failures were remembered failed: so does every later
// start in the same stretch of text.
inline void TRegexMatcher::RememberRepeatFailed(const TFrame& Frame, int Index)
{
    if (Frame.B && Index < FTaintFrom) {
        const TNode& repeat = FNodes[static_cast<size_t>(Frame.Node)];
        TRun& run = RunAt(repeat.Star, FNodes[static_cast<size_t>(repeat.Operand)].Accept, Frame.Pos);
        run.FailFrom = std::min(run.FailFrom, Frame.Pos);
    }
}
