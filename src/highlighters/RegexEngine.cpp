#include "RegexEngine.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "RegexMatcher.h"
#include "platform/Exception.h"
#include "platform/SysUtils.h"

namespace {

using TEngine = TRegexEngine;

// Flags handed up from each construct.
enum : int {
    pfHasWidth = 1,      // never matches the empty string
    pfSimple = 2,        // matches exactly one character: a repeat of it can count
    pfStartsRepeat = 4,  // begins with a "*" or "?" piece
};

constexpr size_t NoNode = SIZE_MAX;
constexpr size_t MaxProgramSize = 65536;

// The bytes that stand for a digit and a non-digit, and the bounds of the alphabet ranges.
constexpr uint8_t DigitByte = 148;
constexpr uint8_t NonDigitByte = 153;
constexpr uint8_t AlphabetAFirst = 133, AlphabetALast = 152, AlphabetBFirst = 192, AlphabetBLast = 225;

const uint8_t AlphabetA[33] = {0x85, 0xA0, 0x83, 0xE3, 0x84, 0x86, 0xB8, 0x91, 0x87, 0x8A, 0x82,
                               0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B, 0xF0, 0xA4, 0x95, 0xA2, 0x93,
                               0xF5, 0x94, 0xF6, 0xB0, 0x97, 0xA3, 0x96, 0x81, 0xB2, 0xFE, 0x98};
const uint8_t AlphabetB[33] = {0xC0, 0xC1, 0xC2, 0xC3, 0x8E, 0x8F, 0xBF, 0x92, 0x80, 0xC8, 0x90,
                               0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xA5, 0xD2, 0xD3, 0xD4,
                               0xD5, 0x99, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0x9A, 0xDD, 0xDE, 0xE1};

// Characters that end a literal run.
bool IsMeta(uint8_t C)
{
    switch (C) {
    case '^': case '$': case '.': case '[': case '(': case ')': case '|': case '?': case '+': case '*':
    case '\\': case DigitByte: case NonDigitByte:
        return true;
    default:
        return false;
    }
}

bool IsRepeat(uint8_t C) { return C == '*' || C == '+' || C == '?'; }

[[noreturn]] void Fail(const std::string& Message) { throw Exception(Message); }

// The character a backslash and C stand for, besides the classes and "\x": "\n", "\r", "\t" and
// "\e" name control characters, and any other character stands for itself.
uint8_t ControlEscape(uint8_t C)
{
    switch (C) {
    case 'n':
        return 10;
    case 'r':
        return 13;
    case 't':
        return 9;
    case 'e':
        return 27;
    default:
        return C;
    }
}

// The recursive-descent compiler. It runs twice over the text: the first pass only counts the
// bytes the program will take, the second writes them.
class TCompiler {
public:
    TCompiler(const uint8_t* Text, std::vector<uint8_t>* Out) : FParse(Text), FOut(Out) {}

    int Compile()
    {
        EmitByte(TEngine::ProgramMagic);
        int flags = 0;
        ParseAlternation(false, flags);
        return flags;
    }
    size_t Size() const { return FOut ? FOut->size() : FSize; }

private:
    bool Sizing() const { return FOut == nullptr; }

    size_t EmitNode(uint8_t Op)
    {
        if (Sizing()) {
            FSize += 3;
            return 0;
        }
        const size_t at = FOut->size();
        FOut->push_back(Op);
        FOut->push_back(0);
        FOut->push_back(0);
        return at;
    }
    void EmitByte(uint8_t B)
    {
        if (Sizing())
            ++FSize;
        else
            FOut->push_back(B);
    }
    // Moves the nodes from At on three bytes up and puts a node of Op before them.
    void InsertNode(uint8_t Op, size_t At)
    {
        if (Sizing()) {
            FSize += 3;
            return;
        }
        const uint8_t node[3] = {Op, 0, 0};
        FOut->insert(FOut->begin() + static_cast<std::ptrdiff_t>(At), node, node + 3);
    }
    size_t NextOf(size_t Node) const
    {
        const std::vector<uint8_t>& p = *FOut;
        const size_t offset = (size_t(p[Node + 1]) << 8) | p[Node + 2];
        if (offset == 0)
            return NoNode;
        return p[Node] == TEngine::opBack ? Node - offset : Node + offset;
    }
    // Links the last node of Node's chain to Target.
    void SetTail(size_t Node, size_t Target)
    {
        if (Sizing())
            return;
        size_t scan = Node;
        for (size_t next = NextOf(scan); next != NoNode; next = NextOf(scan))
            scan = next;
        std::vector<uint8_t>& p = *FOut;
        const size_t offset = p[scan] == TEngine::opBack ? scan - Target : Target - scan;
        p[scan + 1] = static_cast<uint8_t>(offset >> 8);
        p[scan + 2] = static_cast<uint8_t>(offset & 0xFF);
    }
    // SetTail for the chain inside a branch's operand; nothing for other nodes.
    void SetOperandTail(size_t Node, size_t Target)
    {
        if (Sizing() || Node == NoNode || (*FOut)[Node] != TEngine::opBranch)
            return;
        SetTail(Node + 3, Target);
    }

    size_t ParseAlternation(bool Group, int& Flags)
    {
        Flags = pfHasWidth;
        size_t ret = NoNode;
        int group = 0;
        if (Group) {
            if (FGroupCount >= TEngine::SlotCount)
                Fail("too many ()");
            group = FGroupCount++;
            ret = EmitNode(static_cast<uint8_t>(TEngine::opOpen + group));
        }

        int f = 0;
        size_t br = ParseSequence(f);
        if (ret != NoNode)
            SetTail(ret, br);
        else
            ret = br;
        if (!(f & pfHasWidth))
            Flags &= ~pfHasWidth;
        Flags |= f & pfStartsRepeat;
        while (*FParse == '|') {
            ++FParse;
            br = ParseSequence(f);
            SetTail(ret, br);
            if (!(f & pfHasWidth))
                Flags &= ~pfHasWidth;
            Flags |= f & pfStartsRepeat;
        }

        const size_t ender = EmitNode(Group ? static_cast<uint8_t>(TEngine::opClose + group) : static_cast<uint8_t>(TEngine::opEnd));
        SetTail(ret, ender);
        if (!Sizing())
            for (size_t b = ret; b != NoNode; b = NextOf(b))
                SetOperandTail(b, ender);

        if (Group) {
            if (*FParse != ')')
                Fail("unmatched ()");
            ++FParse;
        } else if (*FParse != 0) {
            Fail(*FParse == ')' ? "unmatched ()" : "junk on end");
        }
        return ret;
    }

    size_t ParseSequence(int& Flags)
    {
        Flags = 0;
        const size_t ret = EmitNode(TEngine::opBranch);
        size_t chain = NoNode;
        while (*FParse != 0 && *FParse != '|' && *FParse != ')') {
            int f = 0;
            const size_t latest = ParseQuantified(f);
            Flags |= f & pfHasWidth;
            if (chain == NoNode)
                Flags |= f & pfStartsRepeat;
            else
                SetTail(chain, latest);
            chain = latest;
        }
        if (chain == NoNode)
            EmitNode(TEngine::opNothing);
        return ret;
    }

    size_t ParseQuantified(int& Flags)
    {
        int f = 0;
        const size_t ret = ParseAtom(f);
        const uint8_t op = *FParse;
        if (!IsRepeat(op)) {
            Flags = f;
            return ret;
        }
        if (!(f & pfHasWidth) && op != '?')
            Fail("*+ operand could be empty");
        Flags = op != '+' ? pfStartsRepeat : pfHasWidth;

        if (op == '*' && (f & pfSimple)) {
            InsertNode(TEngine::opStar, ret);
        } else if (op == '*') {
            // x* as (x&|): a loop through a branch back to the start, or nothing.
            InsertNode(TEngine::opBranch, ret);
            SetOperandTail(ret, EmitNode(TEngine::opBack));
            SetOperandTail(ret, ret);
            SetTail(ret, EmitNode(TEngine::opBranch));
            SetTail(ret, EmitNode(TEngine::opNothing));
        } else if (op == '+' && (f & pfSimple)) {
            InsertNode(TEngine::opPlus, ret);
        } else if (op == '+') {
            // x+ as x(&|): x, then a branch back to it, or nothing.
            const size_t next = EmitNode(TEngine::opBranch);
            SetTail(ret, next);
            SetTail(EmitNode(TEngine::opBack), ret);
            SetTail(next, EmitNode(TEngine::opBranch));
            SetTail(ret, EmitNode(TEngine::opNothing));
        } else {
            // x? as (x|): x or nothing, both going on at the nothing.
            InsertNode(TEngine::opBranch, ret);
            SetTail(ret, EmitNode(TEngine::opBranch));
            const size_t next = EmitNode(TEngine::opNothing);
            SetTail(ret, next);
            SetOperandTail(ret, next);
        }
        ++FParse;
        if (IsRepeat(*FParse))
            Fail("nested *?+");
        return ret;
    }

    // The two hexadecimal digits after "\x"; the cursor is on the first.
    uint8_t ParseHex()
    {
        if (FParse[0] == 0 || FParse[1] == 0)
            Fail("No hex code after \\x");
        int value = 0;
        for (int i = 0; i < 2; ++i) {
            const int h = HexDigitValue(static_cast<char>(FParse[i]));
            if (h < 0)
                Fail(std::string("Bad hex digit \"") + static_cast<char>(FParse[i]) + "\"");
            value = value * 16 + h;
        }
        FParse += 2;
        return static_cast<uint8_t>(value);
    }

    void EmitRange(char First, char Last)
    {
        for (char c = First; c <= Last; ++c)
            EmitByte(static_cast<uint8_t>(c));
    }

    // The members of a class up to its "]"; the cursor is after the "[" or "[^". A "]" or "-"
    // first is a member.
    void ParseClass()
    {
        if (*FParse == ']' || *FParse == '-')
            EmitByte(*FParse++);
        while (*FParse != 0 && *FParse != ']') {
            const uint8_t c = *FParse++;
            if (c == '-')
                ParseClassRange();
            else if (c == '\\')
                ParseClassEscape();
            else if (c == DigitByte)
                EmitRange('0', '9');
            else
                EmitByte(c);
        }
        if (*FParse != ']')
            Fail("Unmatched []");
        ++FParse;
        EmitByte(0);
    }

    // A hyphen in a class, the cursor after it: a range from the character written before it
    // (already a member) to the one after, or a hyphen of its own before the class's end.
    void ParseClassRange()
    {
        if (*FParse == ']' || *FParse == 0) {
            EmitByte('-');
            return;
        }
        const int first = FParse[-2];
        const int last = *FParse++;
        if (first > last)
            Fail("Invalid [] range");
        EmitRangeAfter(first, last);
    }

    // The members after First up to Last; the ranges of the two alphabets, and the one across
    // both, stand for their letters.
    void EmitRangeAfter(int First, int Last)
    {
        if (First == AlphabetAFirst && Last == AlphabetALast) {
            EmitBytes(AlphabetA);
        } else if (First == AlphabetBFirst && Last == AlphabetBLast) {
            EmitBytes(AlphabetB);
        } else if (First == AlphabetAFirst && Last == AlphabetBLast) {
            EmitBytes(AlphabetA);
            EmitBytes(AlphabetB);
        } else {
            for (int m = First + 1; m <= Last; ++m)  // an int, so that a range up to 255 ends
                EmitByte(static_cast<uint8_t>(m));
        }
    }

    template <size_t N>
    void EmitBytes(const uint8_t (&Bytes)[N])
    {
        for (const uint8_t b : Bytes)
            EmitByte(b);
    }

    // A backslash in a class, the cursor after it: the member or members it stands for.
    void ParseClassEscape()
    {
        const uint8_t e = *FParse;
        if (e == 0)
            Fail("Unmatched []");  // the backslash ends the expression inside the class
        ++FParse;
        switch (e) {
        case 'd':
            EmitRange('0', '9');
            break;
        case 'w':
            EmitRange('a', 'z');
            EmitRange('A', 'Z');
            EmitByte('_');
            break;
        case 'x':
            EmitByte(ParseHex());
            break;
        default:
            EmitByte(ControlEscape(e));
        }
    }

    size_t EmitChar(uint8_t C)
    {
        const size_t ret = EmitNode(TEngine::opExactly);
        EmitByte(C);
        EmitByte(0);
        return ret;
    }

    size_t ParseAtom(int& Flags)
    {
        Flags = 0;
        const uint8_t c = *FParse;
        if (c == 0 || c == '|' || c == ')')
            Fail("Internal urp");
        ++FParse;
        size_t ret;
        switch (c) {
        case '^':
            return EmitNode(TEngine::opTextStart);
        case '$':
            return EmitNode(TEngine::opTextEnd);
        case '.':
            Flags |= pfHasWidth | pfSimple;
            return EmitNode(TEngine::opAnyChar);
        case '[':
            if (*FParse == '^') {
                ++FParse;
                ret = EmitNode(TEngine::opAnyBut);
            } else {
                ret = EmitNode(TEngine::opAnyOf);
            }
            ParseClass();
            Flags |= pfHasWidth | pfSimple;
            return ret;
        case '(': {
            int f = 0;
            ret = ParseAlternation(true, f);
            Flags |= f & (pfHasWidth | pfStartsRepeat);
            return ret;
        }
        case '?':
        case '+':
        case '*':
            Fail("?+* follows nothing");
        case DigitByte:
            Flags |= pfHasWidth | pfSimple;
            return EmitNode(TEngine::opDigit);
        case NonDigitByte:
            Flags |= pfHasWidth | pfSimple;
            return EmitNode(TEngine::opNonDigit);
        case '\\': {
            const uint8_t e = *FParse;
            if (e == 0)
                Fail("Trailing \\");
            ++FParse;
            Flags |= pfHasWidth | pfSimple;
            switch (e) {
            case 'd':
                return EmitNode(TEngine::opDigit);
            case 'D':
                return EmitNode(TEngine::opNonDigit);
            case 'w':
                return EmitNode(TEngine::opWordChar);
            case 'W':
                return EmitNode(TEngine::opNonWordChar);
            case 'x':
                return EmitChar(ParseHex());
            default:
                return EmitChar(ControlEscape(e));
            }
        }
        default: {
            // A literal run up to the next meta character; a repeat after it applies to its last
            // character alone.
            --FParse;
            size_t len = 0;
            while (FParse[len] != 0 && !IsMeta(FParse[len]))
                ++len;
            if (len == 0)
                Fail("Internal disaster");
            if (len > 1 && IsRepeat(FParse[len]))
                --len;
            Flags |= pfHasWidth;
            if (len == 1)
                Flags |= pfSimple;
            ret = EmitNode(TEngine::opExactly);
            for (size_t i = 0; i < len; ++i)
                EmitByte(FParse[i]);
            EmitByte(0);
            FParse += len;
            return ret;
        }
        }
    }

    const uint8_t* FParse;
    std::vector<uint8_t>* FOut;  // null in the counting pass
    size_t FSize = 0;
    int FGroupCount = 1;
};

}  // namespace

TRegexEngine::TRegexEngine()
{
    FStartPos.fill(-1);
    FEndPos.fill(-1);
}

TRegexEngine::~TRegexEngine() = default;

void TRegexEngine::Error(const std::string& Message) { throw Exception(Message); }

void TRegexEngine::SetExpression(std::string_view Value)
{
    if (FHaveExpression ? Value == FExpressionText : Value.empty())
        return;
    FHaveExpression = false;
    FExpressionText.clear();
    if (Value.empty()) {
        FProgram.clear();
        FHaveProgram = false;
        FMatcher.reset();
        FKeptTries.clear();
        return;
    }
    FExpressionText.assign(Value);
    FHaveExpression = true;
    CompileProgram(FExpressionText.c_str());  // c_str: the text ends at its first NUL
}

void TRegexEngine::CompileProgram(const char* Text)
{
    FProgram.clear();
    FHaveProgram = false;
    FMatcher.reset();
    FKeptTries.clear();
    FFirstChar = 0;
    FAnchored = false;
    FMustOffset = -1;
    FMustLength = 0;
    FFirstLitOffset = -1;
    FFirstLitLength = 0;
    if (!Text)
        Fail("NULL argument");
    const auto* text = reinterpret_cast<const uint8_t*>(Text);

    TCompiler sizing(text, nullptr);
    sizing.Compile();
    const size_t size = sizing.Size();
    if (size >= MaxProgramSize)
        Fail("regexp too big");

    std::vector<uint8_t> program;
    program.reserve(size);
    TCompiler writer(text, &program);
    const int flags = writer.Compile();

    // What every match must begin with or contain, worked out from a single top-level
    // alternative: the first branch's next node is then the end.
    const auto next = [&](size_t Node) -> size_t {
        const size_t offset = (size_t(program[Node + 1]) << 8) | program[Node + 2];
        if (offset == 0)
            return NoNode;
        return program[Node] == opBack ? Node - offset : Node + offset;
    };
    const size_t first = 1;
    const size_t afterFirst = next(first);
    if (afterFirst != NoNode && program[afterFirst] == opEnd) {
        size_t scan = first + 3;
        if (program[scan] == opExactly) {
            FFirstChar = program[scan + 3];
            FFirstLitOffset = static_cast<int>(scan + 3);
            FFirstLitLength = static_cast<int>(std::strlen(reinterpret_cast<const char*>(&program[scan + 3])));
        }
        else if (program[scan] == opTextStart)
            FAnchored = true;
        if (flags & pfStartsRepeat) {
            int longest = -1;
            size_t len = 0;
            for (; scan != NoNode; scan = next(scan)) {
                if (program[scan] != opExactly)
                    continue;
                const size_t l = std::strlen(reinterpret_cast<const char*>(&program[scan + 3]));
                if (l >= len) {
                    longest = static_cast<int>(scan + 3);
                    len = l;
                }
            }
            FMustOffset = longest;
            FMustLength = static_cast<int>(len);
        }
    }

    FProgram = std::move(program);
    FHaveProgram = true;
    FMatcher = std::make_unique<TRegexMatcher>(FProgram);
}

bool TRegexEngine::Exec(std::string_view Text)
{
    const void* nul = Text.empty() ? nullptr : std::memchr(Text.data(), 0, Text.size());
    if (nul)
        Text = Text.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - Text.data()));
    return ExecNulFree(Text);
}

bool TRegexEngine::ExecNulFree(std::string_view Text)
{
    FHaveInput = false;
    FStartPos.fill(-1);
    FEndPos.fill(-1);
    if (!ProgramReady())
        return false;
    // Positions are reported as integers: a text longer than that is searched in its first part.
    if (Text.size() > static_cast<size_t>(INT_MAX / 2))
        Text = Text.substr(0, static_cast<size_t>(INT_MAX / 2));
    FHaveInput = true;
    if (!HoldsMust(Text))
        return false;

    FMatcher->Begin(Text);
    // A try after this position cannot succeed, since the rest of the text lacks characters
    // every match needs.
    const int last = FMatcher->LastPossibleStart();
    bool failed = false;
    if (FAnchored)
        return last >= 0 && TryAt(0, failed);
    if (FFirstChar != 0)
        return SearchFirstChars(Text, last);
    // The end itself is a place to try only for an empty text.
    if (Text.empty())
        return last >= 0 && TryAt(0, failed);
    return SearchEveryPlace(Text, last);
}

// Raises the matcher's error when there is no program to run, or a damaged one.
bool TRegexEngine::ProgramReady()
{
    if (!FHaveProgram) {
        Error("Not assigned expression property");
        return false;
    }
    if (FProgram.empty() || FProgram[0] != ProgramMagic) {
        Error("Exec: Corrupted program");
        return false;
    }
    return true;
}

// Whether the text holds the literal every match must contain (true when none is known).
bool TRegexEngine::HoldsMust(std::string_view Text) const
{
    if (FMustOffset < 0 || FMustLength <= 0)
        return true;
    const std::string_view must(reinterpret_cast<const char*>(&FProgram[static_cast<size_t>(FMustOffset)]),
                                static_cast<size_t>(FMustLength));
    return Text.find(must) != std::string_view::npos;
}

// Tries the places up to Last that hold the character every match begins with.
bool TRegexEngine::SearchFirstChars(std::string_view Text, int Last)
{
    const int len = static_cast<int>(Text.size());
    for (int at = 0; at <= Last && at < len; ++at) {
        const void* hit = std::memchr(Text.data() + at, FFirstChar, static_cast<size_t>(len - at));
        if (!hit)
            return false;
        at = static_cast<int>(static_cast<const char*>(hit) - Text.data());
        if (at > Last)
            return false;
        // A try that would fail on the literal it begins with is not made.
        if (!StartsWithFirstLiteral(Text, at))
            continue;
        if (const TPlace place = TryPlace(Text, at); place != TPlace::GoOn)
            return place == TPlace::Match;
    }
    return false;
}

// Tries every place from the first character up to Last.
bool TRegexEngine::SearchEveryPlace(std::string_view Text, int Last)
{
    const int len = static_cast<int>(Text.size());
    for (int at = 0; at < len && at <= Last; ++at)
        if (const TPlace place = TryPlace(Text, at); place != TPlace::GoOn)
            return place == TPlace::Match;
    return false;
}

inline bool TRegexEngine::StartsWithFirstLiteral(std::string_view Text, int At) const
{
    return FFirstLitLength <= 1 ||
           (static_cast<int>(Text.size()) - At >= FFirstLitLength &&
            std::memcmp(Text.data() + At, &FProgram[static_cast<size_t>(FFirstLitOffset)],
                        static_cast<size_t>(FFirstLitLength)) == 0);
}

// A try at At, unless the matcher rules that place out: the search goes on after it, or ends
// there with a match, or with none (when no try from there on can succeed, or the program proved
// damaged).
inline TRegexEngine::TPlace TRegexEngine::TryPlace(std::string_view Text, int At)
{
    if (!FMatcher->CanStartAt(At))
        return TPlace::GoOn;
    if (const int window = FMatcher->WindowAllows(At); window <= 0)
        return window < 0 ? TPlace::NoMatch : TPlace::GoOn;
    bool failed = false;
    if (TryFrom(Text, At, failed))
        return TPlace::Match;
    return failed ? TPlace::NoMatch : TPlace::GoOn;
}

bool TRegexEngine::TryFrom(std::string_view Text, int Pos, bool& Failed)
{
    // A plain run of characters matches wherever they stand, which the caller has seen.
    if (const int length = FMatcher->FixedLength(); length >= 0) {
        FStartPos[0] = Pos;
        FEndPos[0] = Pos + length;
        return true;
    }
    return TryKept(Text, Pos, Failed);
}

int TRegexEngine::Terminator() const { return FHaveProgram && FMatcher ? FMatcher->Terminator() : -1; }

bool TRegexEngine::TryAt(int Pos, bool& Failed)
{
    TRegexMatcher::TSlots slots;
    slots.Start = FStartPos;
    slots.End = FEndPos;
    int end = Pos;
    switch (FMatcher->TryAt(Pos, slots, end)) {
    case TRegexMatcher::TOutcome::Match:
        FStartPos = slots.Start;
        FEndPos = slots.End;
        FStartPos[0] = Pos;
        FEndPos[0] = end;
        return true;
    case TRegexMatcher::TOutcome::Corrupt:
        Failed = true;
        Error(FMatcher->CorruptMessage());
        return false;
    default:
        return false;
    }
}

bool TRegexEngine::TryKept(std::string_view Text, int Pos, bool& Failed)
{
    // Short stretches only, and not too many of them: tags, not whole lines.
    constexpr int MaxKeptLength = 256;
    constexpr size_t MaxKeptTries = 1024;
    const int end = FMatcher->WindowEnd();
    if (end < Pos || end - Pos >= MaxKeptLength)
        return TryAt(Pos, Failed);
    FTryKey.assign(1, Pos == 0 ? '\1' : '\0');
    FTryKey.append(Text.substr(static_cast<size_t>(Pos), static_cast<size_t>(end - Pos + 1)));
    if (const auto kept = FKeptTries.find(std::string_view(FTryKey)); kept != FKeptTries.end()) {
        if (!kept->second.Match)
            return false;
        for (size_t i = 0; i < SlotCount; ++i) {
            FStartPos[i] = kept->second.Start[i] < 0 ? -1 : Pos + kept->second.Start[i];
            FEndPos[i] = kept->second.End[i] < 0 ? -1 : Pos + kept->second.End[i];
        }
        return true;
    }
    const bool match = TryAt(Pos, Failed);
    if (Failed)
        return false;
    if (FKeptTries.size() >= MaxKeptTries)
        FKeptTries.clear();
    TKeptTry& kept = FKeptTries[FTryKey];
    kept.Match = match;
    for (size_t i = 0; i < SlotCount; ++i) {
        kept.Start[i] = match && FStartPos[i] >= 0 ? FStartPos[i] - Pos : -1;
        kept.End[i] = match && FEndPos[i] >= 0 ? FEndPos[i] - Pos : -1;
    }
    return match;
}

std::vector<TRegexEngine::TByteSet> TRegexEngine::RequiredByteSets() const
{
    if (!FMatcher)
        return {};
    return FMatcher->RequiredSets();
}

std::vector<TRegexEngine::TByteSet> TRegexEngine::PrefixByteSets() const
{
    if (!FHaveProgram || !FMatcher)
        return {};
    return FMatcher->PrefixSets();
}

size_t TRegexEngine::MatchSteps() const { return FMatcher ? FMatcher->Steps() : 0; }

int TRegexEngine::MatchCount() const
{
    if (!FHaveInput)
        return 0;
    int n = 0;
    while (n < SlotCount && FStartPos[static_cast<size_t>(n)] >= 0 && FEndPos[static_cast<size_t>(n)] >= 0)
        ++n;
    return n;
}

int TRegexEngine::MatchPosition(int Index) const
{
    if (Index < 0 || Index >= SlotCount || !FHaveInput)
        return -1;
    const size_t i = static_cast<size_t>(Index);
    if (FStartPos[i] < 0 || FEndPos[i] < 0)
        return -1;
    return FStartPos[i] + 1;
}

int TRegexEngine::MatchLength(int Index) const
{
    if (Index < 0 || Index >= SlotCount || !FHaveInput)
        return -1;
    const size_t i = static_cast<size_t>(Index);
    if (FStartPos[i] < 0 || FEndPos[i] < 0)
        return -1;
    return FEndPos[i] - FStartPos[i];
}

namespace {

std::string OpName(uint8_t Op)
{
    static const char* const names[] = {"End",     "TextStart", "TextEnd", "AnyChar", "AnyOf", "AnyBut",
                                        "Branch",  "Back",      "Exactly", "Nothing", "Star",  "Plus",
                                        "Digit",   "NonDigit",  "WordChar", "NonWordChar"};
    if (Op < 16)
        return names[Op];
    if (Op > TEngine::opOpen && Op < TEngine::opClose)
        return "Open" + std::to_string(Op - TEngine::opOpen);
    if (Op > TEngine::opClose && Op < 40)
        return "Close" + std::to_string(Op - TEngine::opClose);
    return "?" + std::to_string(Op);
}

std::string Quote(const uint8_t* P, size_t Len)
{
    std::string out = "\"";
    for (size_t i = 0; i < Len; ++i) {
        const uint8_t c = P[i];
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c >= 127) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

std::string TRegexEngine::Dump() const
{
    if (!FHaveProgram)
        return "no program\n";
    const std::vector<uint8_t>& p = FProgram;
    // The nodes reachable from the first one, in program order (a literal or a class holding a
    // NUL leaves bytes after its terminator that belong to no node).
    std::vector<bool> seen(p.size(), false);
    std::vector<size_t> work{1}, nodes;
    while (!work.empty()) {
        const size_t at = work.back();
        work.pop_back();
        if (at + 3 > p.size() || seen[at])
            continue;
        seen[at] = true;
        nodes.push_back(at);
        const size_t offset = (size_t(p[at + 1]) << 8) | p[at + 2];
        if (offset != 0 && (p[at] != opBack || offset <= at))
            work.push_back(p[at] == opBack ? at - offset : at + offset);
        if (p[at] == opBranch || p[at] == opStar || p[at] == opPlus)
            work.push_back(at + 3);
    }
    std::sort(nodes.begin(), nodes.end());

    std::string out;
    char buf[64];
    for (const size_t at : nodes) {
        const uint8_t op = p[at];
        const size_t offset = (size_t(p[at + 1]) << 8) | p[at + 2];
        const size_t next = offset == 0 ? 0 : op == opBack ? at - offset : at + offset;
        std::snprintf(buf, sizeof buf, "%zu %s %zu", at, OpName(op).c_str(), next);
        out += buf;
        if (op == opAnyOf || op == opAnyBut || op == opExactly) {
            const size_t from = at + 3;
            const void* nul = from < p.size() ? std::memchr(&p[from], 0, p.size() - from) : nullptr;
            const size_t len = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - &p[from]) : 0;
            out += ' ';
            out += Quote(len ? &p[from] : nullptr, len);
        }
        out += '\n';
    }
    out += "first ";
    out += FFirstChar ? Quote(&FFirstChar, 1) : std::string("none");
    out += FAnchored ? "\nanchored yes\n" : "\nanchored no\n";
    out += "must ";
    out += FMustOffset >= 0 ? Quote(&p[static_cast<size_t>(FMustOffset)], static_cast<size_t>(FMustLength))
                            : std::string("none");
    out += '\n';
    return out;
}
