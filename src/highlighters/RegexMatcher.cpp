#include "RegexMatcher.h"

#include <algorithm>
#include <cstring>

#include "RegexEngine.h"

namespace {

using TEngine = TRegexEngine;

constexpr const char* CorruptedPointers = "MatchPrim: Corrupted pointers";
constexpr const char* MemoryCorruption = "MatchPrim: Memory corruption";
constexpr const char* InternalFoulup = "Internal foulup";

// Remembered failures cost a bit per (choice point, position); beyond this many bits a text is
// searched without them.
constexpr size_t MaxMemoBits = size_t(1) << 32;

bool IsDigit(int C) { return C >= '0' && C <= '9'; }
bool IsWord(int C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_'; }

bool IsStringOp(uint8_t Op) { return Op == TEngine::opAnyOf || Op == TEngine::opAnyBut || Op == TEngine::opExactly; }

// Opcodes that never occur in a program: 16-20, 30, and everything above 39.
bool IsValidOp(uint8_t Op) { return Op <= TEngine::opNonWordChar || (Op > 20 && Op < 40 && Op != 30); }

}  // namespace

TRegexMatcher::TRegexMatcher(const std::vector<uint8_t>& Program) : FProgram(Program)
{
    const size_t size = FProgram.size();
    std::vector<int32_t> indexOf(size + 1, -1);
    std::vector<size_t> offsets;

    // The nodes reachable from the first one, through next offsets and operands (a literal or a
    // class that holds a NUL leaves bytes after its terminator that belong to no node). The
    // first node gets index 0.
    std::vector<size_t> work{1};
    while (!work.empty()) {
        const size_t p = work.back();
        work.pop_back();
        if (p + 3 > size || indexOf[p] >= 0)
            continue;
        TNode n;
        n.Op = FProgram[p];
        if (IsStringOp(n.Op)) {
            const size_t q = p + 3;
            const void* nul = q < size ? std::memchr(&FProgram[q], 0, size - q) : nullptr;
            if (nul) {
                n.Lit = static_cast<uint32_t>(q);
                n.LitLen = static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - &FProgram[q]);
            } else {
                n.Op = UINT8_MAX;  // an operand without its NUL: the walk reports the node
            }
        }
        indexOf[p] = static_cast<int32_t>(FNodes.size());
        offsets.push_back(p);
        FNodes.push_back(n);
        const unsigned offset = (unsigned(FProgram[p + 1]) << 8) | FProgram[p + 2];
        if (offset != 0) {
            if (FProgram[p] != TEngine::opBack)
                work.push_back(p + offset);
            else if (offset <= p)
                work.push_back(p - offset);
        }
        if (n.Op == TEngine::opBranch || n.Op == TEngine::opStar || n.Op == TEngine::opPlus)
            work.push_back(p + 3);
    }

    TCharSet all{}, digits{}, words{};
    for (int c = 1; c < 256; ++c) {
        all[c >> 6] |= uint64_t(1) << (c & 63);
        if (IsDigit(c))
            digits[c >> 6] |= uint64_t(1) << (c & 63);
        if (IsWord(c))
            words[c >> 6] |= uint64_t(1) << (c & 63);
    }
    auto complement = [&](const TCharSet& S) {
        TCharSet r{};
        for (size_t i = 0; i < 4; ++i)
            r[i] = all[i] & ~S[i];
        return r;
    };

    for (size_t i = 0; i < FNodes.size(); ++i) {
        TNode& n = FNodes[i];
        const size_t at = offsets[i];
        const unsigned offset = (unsigned(FProgram[at + 1]) << 8) | FProgram[at + 2];
        if (offset != 0) {
            const size_t target = n.Op == TEngine::opBack ? (offset <= at ? at - offset : size) : at + offset;
            n.Next = target < size ? indexOf[target] : -1;
        }
        if (n.Op == TEngine::opBranch || n.Op == TEngine::opStar || n.Op == TEngine::opPlus)
            n.Operand = indexOf[at + 3];

        TCharSet set{};
        bool oneChar = true;
        switch (n.Op) {
        case TEngine::opAnyChar:
            set = all;
            break;
        case TEngine::opAnyOf:
        case TEngine::opAnyBut:
            for (uint32_t k = 0; k < n.LitLen; ++k) {
                const uint8_t c = FProgram[n.Lit + k];
                set[c >> 6] |= uint64_t(1) << (c & 63);
            }
            if (n.Op == TEngine::opAnyBut)
                set = complement(set);
            break;
        case TEngine::opExactly:
            // A literal compares in full; its first character is what a repeat of it counts and
            // what a repeat before it looks ahead for. An empty literal (the NUL) equals only the
            // end of the text.
            if (n.LitLen > 0) {
                const uint8_t c = FProgram[n.Lit];
                set[c >> 6] |= uint64_t(1) << (c & 63);
            }
            break;
        case TEngine::opDigit:
            set = digits;
            break;
        case TEngine::opNonDigit:
            set = complement(digits);
            break;
        case TEngine::opWordChar:
            set = words;
            break;
        case TEngine::opNonWordChar:
            set = complement(words);
            break;
        default:
            oneChar = false;
        }
        if (oneChar) {
            n.Accept = AddSet(set);
            n.Prune = (n.Op == TEngine::opExactly && n.LitLen == 0) ? TPrune::AtEnd : TPrune::Set;
        }
    }

    for (TNode& n : FNodes) {
        if (n.Op == TEngine::opBranch && n.Next >= 0 && FNodes[static_cast<size_t>(n.Next)].Op == TEngine::opBranch)
            n.Memo = FMemoRows++;
        if (n.Op == TEngine::opStar || n.Op == TEngine::opPlus)
            n.Star = FStars++;
    }
    for (const TNode& n : FNodes) {
        if (n.Op == TEngine::opBack && n.Next >= 0) {
            TNode& head = FNodes[static_cast<size_t>(n.Next)];
            if (head.Loop < 0)
                head.Loop = FLoops++;
        }
    }
    FLoopPos.assign(static_cast<size_t>(FLoops), -1);
    FLoopFrame.assign(static_cast<size_t>(FLoops), -1);
    FindRequired();
}

// Walks the path every match takes: into the operand of a branch that has no alternative, over
// the alternatives of one that has (to where they meet again), past repeats that may take
// nothing.
void TRegexMatcher::FindRequired()
{
    int node = FNodes.empty() ? -1 : 0;
    for (size_t guard = 0; guard <= FNodes.size(); ++guard) {
        if (node < 0) {
            FRequired.clear();  // a malformed program: matching reports it, nothing is skipped
            return;
        }
        const TNode& n = FNodes[static_cast<size_t>(node)];
        switch (n.Op) {
        case TEngine::opEnd:
            for (const TCharSet& r : FRequired)
                if (std::find(FRequiredOnce.begin(), FRequiredOnce.end(), r) == FRequiredOnce.end())
                    FRequiredOnce.push_back(r);
            // Without repeats or alternatives a try fails within the literal it starts with:
            // looking over the whole text first would cost more than it saves.
            FScanRequired = FStars > 0 || FMemoRows > 0;
            return;
        case TEngine::opBranch:
            if (n.Next < 0 || FNodes[static_cast<size_t>(n.Next)].Op != TEngine::opBranch) {
                node = n.Operand;
                continue;
            }
            while (node >= 0 && FNodes[static_cast<size_t>(node)].Op == TEngine::opBranch)
                node = FNodes[static_cast<size_t>(node)].Next;
            continue;
        case TEngine::opExactly:
            for (uint32_t k = 0; k < n.LitLen; ++k) {
                const uint8_t c = FProgram[n.Lit + k];
                TCharSet one{};
                one[c >> 6] |= uint64_t(1) << (c & 63);
                FRequired.push_back(one);
            }
            break;
        case TEngine::opPlus:
            if (n.Operand < 0 || FNodes[static_cast<size_t>(n.Operand)].Accept < 0) {
                FRequired.clear();
                return;
            }
            FRequired.push_back(FSets[static_cast<size_t>(FNodes[static_cast<size_t>(n.Operand)].Accept)]);
            break;
        default:
            if (n.Accept >= 0)
                FRequired.push_back(FSets[static_cast<size_t>(n.Accept)]);
        }
        node = n.Next;
    }
    FRequired.clear();  // the walk went round: take nothing for granted
}

int TRegexMatcher::LastPossibleStart() const
{
    if (!FScanRequired || FRequired.empty())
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

TRegexMatcher::TOutcome TRegexMatcher::TryAt(int Pos, TSlots& Slots, int& MatchEnd)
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
        if (nd.Loop >= 0) {
            const size_t l = static_cast<size_t>(nd.Loop);
            FStack.push_back({fLoop, FLoopFrame[l], 0, nd.Loop, FLoopPos[l]});
            FLoopPos[l] = pos;
            FLoopFrame[l] = static_cast<int>(FStack.size() - 1);
        }

        bool fail = false;
        switch (nd.Op) {
        case TEngine::opEnd:
            MatchEnd = pos;
            return TOutcome::Match;
        case TEngine::opTextStart:
            fail = pos != 0;
            break;
        case TEngine::opTextEnd:
            fail = pos != FLen;
            break;
        case TEngine::opAnyChar:
        case TEngine::opAnyOf:
        case TEngine::opAnyBut:
        case TEngine::opDigit:
        case TEngine::opNonDigit:
        case TEngine::opWordChar:
        case TEngine::opNonWordChar:
            if (pos >= FLen || !Accepts(nd.Accept, FText[pos]))
                fail = true;
            else
                ++pos;
            break;
        case TEngine::opExactly:
            if (nd.LitLen == 0) {
                fail = pos != FLen;
            } else if (static_cast<uint32_t>(FLen - pos) < nd.LitLen ||
                       std::memcmp(FText + pos, &FProgram[nd.Lit], nd.LitLen) != 0) {
                fail = true;
            } else {
                pos += static_cast<int>(nd.LitLen);
            }
            break;
        case TEngine::opNothing:
            break;
        case TEngine::opBack:
            // An iteration that matched nothing would come round to the same place for ever.
            if (nd.Next >= 0) {
                const int loop = FNodes[static_cast<size_t>(nd.Next)].Loop;
                if (loop >= 0 && FLoopPos[static_cast<size_t>(loop)] == pos) {
                    FTaintFrom = std::min(FTaintFrom, FLoopFrame[static_cast<size_t>(loop)]);
                    fail = true;
                }
            }
            break;
        case TEngine::opBranch:
            if (nd.Next < 0 || FNodes[static_cast<size_t>(nd.Next)].Op != TEngine::opBranch) {
                node = nd.Operand;  // a single alternative: no choice to remember
                continue;
            }
            if (FMemoOn) {
                const size_t bit = MemoBit(nd.Memo, pos);
                if ((FMemoBits[bit >> 6] >> (bit & 63)) & 1) {
                    fail = true;
                    break;
                }
                FStack.push_back({fMemo, node, pos, nd.Memo, 0});
            }
            FStack.push_back({fBranch, nd.Next, pos, 0, 0});
            node = nd.Operand;
            continue;
        case TEngine::opStar:
        case TEngine::opPlus: {
            const int min = nd.Op == TEngine::opPlus ? 1 : 0;
            if (nd.Operand < 0)
                return Corrupt(CorruptedPointers);
            const TNode& operand = FNodes[static_cast<size_t>(nd.Operand)];
            if (operand.Accept < 0)
                return Corrupt(InternalFoulup);
            int n;
            if (FMemoOn) {
                TRun& run = RunAt(nd.Star, operand.Accept, pos);
                if (run.FailFrom <= pos) {
                    fail = true;
                    break;
                }
                // Counts that reach where a try from a later start already failed fail again.
                const int end = run.FailFrom == INT_MAX ? run.End : std::min(run.End, run.FailFrom + min - 1);
                n = NextCandidate(nd, pos, end - pos, min);
                if (n < 0) {
                    run.FailFrom = pos;
                    fail = true;
                    break;
                }
            } else {
                n = NextCandidate(nd, pos, ScanRun(operand.Accept, pos, FLen) - pos, min);
                if (n < 0) {
                    fail = true;
                    break;
                }
            }
            FStack.push_back({fStar, node, pos, n, FMemoOn ? 1 : 0});
            node = nd.Next;
            pos += n;
            continue;
        }
        default:
            if (!IsValidOp(nd.Op))
                return Corrupt(MemoryCorruption);
            if (nd.Op > TEngine::opClose) {
                const size_t n = nd.Op - TEngine::opClose;
                FStack.push_back({fSlot, 0, 0, static_cast<int32_t>(SlotCount + n), Slots.End[n]});
                Slots.End[n] = pos;
            } else {
                const size_t n = nd.Op - TEngine::opOpen;
                FStack.push_back({fSlot, 0, 0, static_cast<int32_t>(n), Slots.Start[n]});
                Slots.Start[n] = pos;
            }
            break;
        }
        if (fail) {
            if (!Backtrack(node, pos, Slots))
                return FSteps > FStepLimit ? TOutcome::StepLimit : TOutcome::NoMatch;
            continue;
        }
        node = nd.Next;
    }
}

// Undoes the path up to the latest choice that has another way to go, and sets out on it.
bool TRegexMatcher::Backtrack(int& Node, int& Pos, TSlots& Slots)
{
    while (!FStack.empty()) {
        const int index = static_cast<int>(FStack.size() - 1);
        TFrame& f = FStack.back();
        switch (f.Kind) {
        case fSlot:
            if (f.A >= SlotCount)
                Slots.End[static_cast<size_t>(f.A - SlotCount)] = f.B;
            else
                Slots.Start[static_cast<size_t>(f.A)] = f.B;
            break;
        case fLoop:
            FLoopPos[static_cast<size_t>(f.A)] = f.B;
            FLoopFrame[static_cast<size_t>(f.A)] = f.Node;
            if (index <= FTaintFrom)
                FTaintFrom = INT_MAX;
            break;
        case fMemo:
            if (index < FTaintFrom) {
                const size_t bit = MemoBit(f.A, f.Pos);
                FMemoBits[bit >> 6] |= uint64_t(1) << (bit & 63);
            }
            break;
        case fBranch: {
            const int branch = f.Node;
            Pos = f.Pos;
            const int next = FNodes[static_cast<size_t>(branch)].Next;
            if (next >= 0 && FNodes[static_cast<size_t>(next)].Op == TEngine::opBranch)
                f.Node = next;
            else
                FStack.pop_back();
            Node = FNodes[static_cast<size_t>(branch)].Operand;
            return true;
        }
        case fStar: {
            const TNode& repeat = FNodes[static_cast<size_t>(f.Node)];
            const int min = repeat.Op == TEngine::opPlus ? 1 : 0;
            const int n = NextCandidate(repeat, f.Pos, f.A - 1, min);
            if (n >= 0) {
                f.A = n;
                Pos = f.Pos + n;
                Node = repeat.Next;
                return true;
            }
            if (f.B && index < FTaintFrom) {
                TRun& run = RunAt(repeat.Star, FNodes[static_cast<size_t>(repeat.Operand)].Accept, f.Pos);
                run.FailFrom = std::min(run.FailFrom, f.Pos);
            }
            break;
        }
        }
        FStack.pop_back();
        if (FSteps > FStepLimit) {
            FStack.clear();
            return false;
        }
    }
    return false;
}
