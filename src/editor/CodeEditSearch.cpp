#include "editor/CodeEditSearch.h"

#include "editor/CodeEditTypes.h"
#include "platform/CodePage.h"

namespace {

const char* const SPatternIsEmpty = "Pattern is empty";

// Both case tables are built once and never written afterwards, so engines with different
// settings can search one after the other (or at the same time) without disturbing each other.
const std::array<unsigned char, 256>& CaseTable(bool Sensitive)
{
    static const auto Tables = [] {
        std::array<std::array<unsigned char, 256>, 2> t{};
        for (int i = 0; i < 256; ++i) {
            const auto c = static_cast<unsigned char>(i);
            t[0][i] = CharLowerByte(c);
            t[1][i] = c;
        }
        return t;
    }();
    return Tables[Sensitive ? 1 : 0];
}

// Letters and digits of the code page make up words; everything else, the underscore included,
// separates them.
bool IsDelimiter(unsigned char c)
{
    static const auto Table = [] {
        std::array<bool, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[i] = !IsCharAlphaNumeric(static_cast<unsigned char>(i));
        return t;
    }();
    return Table[c];
}

}  // namespace

TCodeEditSearch::TCodeEditSearch() : FTrans(&CaseTable(false)) {}

void TCodeEditSearch::SetPattern(const std::string& Value)
{
    if (Value != FPattern) {
        FPattern = Value;
        FShiftInitialized = false;
    }
    FCount = 0;
}

void TCodeEditSearch::SetCaseSensitive(bool Value)
{
    if (Value != FCaseSensitive) {
        FCaseSensitive = Value;
        FTrans = &CaseTable(Value);
        FShiftInitialized = false;
    }
}

void TCodeEditSearch::InitShiftTable()
{
    FPatLen = FPattern.size();
    if (FPatLen == 0)
        throw ECodeEditError(SPatternIsEmpty);
    FPatLenPlus = FPatLen + 1;
    const TCaseTable& T = *FTrans;
    FShift.fill(FPatLenPlus);
    // Later occurrences overwrite earlier ones: a character keeps the distance of its last one.
    for (std::size_t I = 1; I <= FPatLen; ++I)
        FShift[T[static_cast<unsigned char>(FPattern[I - 1])]] = FPatLenPlus - I;
    // After a failed compare at a position whose character equals the pattern's last one, no
    // match can end before the next earlier occurrence of that character in the pattern lines up.
    const unsigned char Last = T[static_cast<unsigned char>(FPattern[FPatLen - 1])];
    FLookAt = FPatLen;
    for (std::size_t K = 1; K < FPatLen; ++K) {
        if (T[static_cast<unsigned char>(FPattern[FPatLen - 1 - K])] == Last) {
            FLookAt = K;
            break;
        }
    }
    FShiftInitialized = true;
}

std::size_t TCodeEditSearch::ShiftAt(std::size_t Pos) const
{
    // Past the end there is nothing to read; the largest shift there ends the scan, which is
    // safe because no alignment at or beyond that position fits inside the line.
    if (Pos > FLine.size())
        return FPatLenPlus;
    return FShift[(*FTrans)[Text(Pos)]];
}

bool TCodeEditSearch::TestWholeWord(std::size_t First, std::size_t Last) const
{
    if (First > 1 && !IsDelimiter(Text(First - 1)))
        return false;
    return Last == FLine.size() || IsDelimiter(Text(Last + 1));
}

int TCodeEditSearch::Next()
{
    const TCaseTable& T = *FTrans;
    const std::size_t L = FLine.size();
    const unsigned char PatLast = T[static_cast<unsigned char>(FPattern[FPatLen - 1])];
    FRun += FPatLen;
    while (FRun <= L) {
        if (T[Text(FRun)] == PatLast) {
            const std::size_t First = FRun - FPatLen + 1;
            std::size_t I = 0;
            while (I < FPatLen && T[Text(First + I)] == T[static_cast<unsigned char>(FPattern[I])])
                ++I;
            if (I == FPatLen && (!FWholeWords || TestWholeWord(First, FRun)))
                return static_cast<int>(First);
            FRun += FLookAt - 1 + ShiftAt(FRun + FLookAt);
        } else {
            FRun += ShiftAt(FRun + 1);
        }
    }
    return 0;
}

int TCodeEditSearch::FindMatches(std::string_view Line)
{
    FResults.clear();
    if (!FShiftInitialized)
        InitShiftTable();
    if (Line.size() < FPatLen)
        return FCount;
    FLine = Line;
    FRun = 0;
    for (int Found = Next(); Found > 0; Found = Next()) {
        FResults.push_back(Found);
        ++FCount;
    }
    // The list outlives the line; the view must not.
    FLine = {};
    FRun = 0;
    return FCount;
}

int TCodeEditSearch::MatchPosition(int Index) const
{
    if (Index < 0 || Index >= MatchCount())
        return 0;
    return FResults[static_cast<std::size_t>(Index)];
}

void TCodeEditSearch::ShiftMatches(int Column, int Delta)
{
    if (Delta == 0)
        return;
    for (auto It = FResults.rbegin(); It != FResults.rend() && *It > Column; ++It)
        *It -= Delta;
}
