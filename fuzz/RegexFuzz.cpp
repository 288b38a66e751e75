// The regular-expression engine: compile any expression, match it against any text. The first
// byte of the input is the expression's length; the expression follows, then the text.
//
// Checks: compilation fails only with one of the engine's own messages; matching raises nothing
// for a compiled program; the slots lie inside the text (up to its first NUL); and the engine's
// answer equals a plain leftmost-first search that never remembers failures (when that search
// finishes within its step limit), so remembering failures changes no result; and searching tails
// of the text again with the same engine gives what a fresh engine gives.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "highlighters/RegexEngine.h"
#include "highlighters/RegexMatcher.h"
#include "platform/Exception.h"

namespace {

void Fail(const char* What)
{
    std::fprintf(stderr, "regex check failed: %s\n", What);
    std::abort();
}

#define Check(ok) ((ok) ? (void)0 : Fail(#ok))

bool KnownCompileMessage(const std::string& M)
{
    static const char* const known[] = {"regexp too big", "too many ()", "unmatched ()", "*+ operand could be empty",
                                        "nested *?+", "Invalid [] range", "Trailing \\", "No hex code after \\x",
                                        "Unmatched []", "?+* follows nothing"};
    for (const char* k : known)
        if (M == k)
            return true;
    return M.size() == 17 && M.compare(0, 15, "Bad hex digit \"") == 0 && M[16] == '"';
}

struct Result {
    bool Matched = false;
    TRegexMatcher::TSlots Slots{};
};

// Every start from the first character to the last (the empty text once), as a search without
// the engine's shortcuts. False when the step limit cut the search short.
bool Search(TRegexMatcher& M, std::string_view Text, size_t MemoAfter, size_t StepLimit, Result& R)
{
    M.Begin(Text, MemoAfter, StepLimit);
    const int len = static_cast<int>(Text.size());
    for (int at = 0; at < (len == 0 ? 1 : len); ++at) {
        TRegexMatcher::TSlots slots{};
        slots.Start.fill(-1);
        slots.End.fill(-1);
        int end = 0;
        switch (M.TryAt(at, slots, end)) {
        case TRegexMatcher::TOutcome::Match:
            R.Matched = true;
            R.Slots = slots;
            R.Slots.Start[0] = at;
            R.Slots.End[0] = end;
            return true;
        case TRegexMatcher::TOutcome::NoMatch:
            break;
        case TRegexMatcher::TOutcome::StepLimit:
            return false;
        case TRegexMatcher::TOutcome::Corrupt:
            Fail("a compiled program is corrupt");
        }
    }
    R.Matched = false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    const size_t exprLen = std::min<size_t>(Data[0], Size - 1);
    const std::string_view expr(reinterpret_cast<const char*>(Data) + 1, exprLen);
    std::string_view text(reinterpret_cast<const char*>(Data) + 1 + exprLen, Size - 1 - exprLen);

    TRegexEngine engine;
    try {
        engine.SetExpression(expr);
    } catch (const Exception& e) {
        Check(KnownCompileMessage(e.Message()));
        Check(!engine.HasProgram());
        return 0;
    }
    if (!engine.HasProgram())
        return 0;  // an empty expression (or one that begins with a NUL... compiles to nothing)

    bool matched = false;
    try {
        matched = engine.Exec(text);
    } catch (const Exception&) {
        Fail("matching raised");
    }
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    const int len = static_cast<int>(text.size());
    const int count = engine.MatchCount();
    Check(count >= 0 && count <= 10);
    Check(matched == (count > 0));
    for (int i = 0; i < 10; ++i) {
        const int p = engine.MatchPosition(i), l = engine.MatchLength(i);
        Check((p < 0) == (l < 0));
        if (p >= 0)
            Check(p >= 1 && l >= 0 && p - 1 + l <= len);
    }

    // Every match holds a byte of each set the engine says every match needs.
    if (matched) {
        const std::string_view match = text.substr(static_cast<size_t>(engine.MatchPosition(0) - 1),
                                                   static_cast<size_t>(engine.MatchLength(0)));
        for (const TRegexEngine::TByteSet& set : engine.RequiredByteSets()) {
            bool held = false;
            for (const char c : match)
                held = held || ((set[static_cast<uint8_t>(c) >> 6] >> (static_cast<uint8_t>(c) & 63)) & 1);
            Check(held);
        }
    }

    TRegexMatcher matcher(engine.Program());
    Result remembered, plain;
    Check(Search(matcher, text, 0, SIZE_MAX, remembered));
    Check(remembered.Matched == matched);
    for (int i = 0; matched && i < 10; ++i) {
        const int p = engine.MatchPosition(i);
        Check(p == (remembered.Slots.Start[i] >= 0 && remembered.Slots.End[i] >= 0 ? remembered.Slots.Start[i] + 1 : -1));
    }
    if (Search(matcher, text, SIZE_MAX, 200000, plain)) {
        Check(plain.Matched == remembered.Matched);
        if (plain.Matched)
            for (int i = 0; i < 10; ++i)
                Check(plain.Slots.Start[i] == remembered.Slots.Start[i] && plain.Slots.End[i] == remembered.Slots.End[i]);
    }

    // The engine keeps what its tries found out about stretches of text; searching tails of the
    // text, where those stretches stand at other places (and one at the start), gives what a
    // fresh engine gives.
    for (const size_t cut : {size_t(1), size_t(2), text.size() / 2}) {
        if (cut > text.size())
            continue;
        const std::string_view tail = text.substr(cut);
        TRegexEngine fresh;
        fresh.SetExpression(expr);
        bool again = false, want = false;
        try {
            again = engine.Exec(tail);
            want = fresh.Exec(tail);
        } catch (const Exception&) {
            Fail("matching raised");
        }
        Check(again == want);
        for (int i = 0; want && i < 10; ++i)
            Check(engine.MatchPosition(i) == fresh.MatchPosition(i) && engine.MatchLength(i) == fresh.MatchLength(i));
    }
    return 0;
}
