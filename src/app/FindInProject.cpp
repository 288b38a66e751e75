#include "FindInProject.h"

#include <string.h>

#include <array>

#include "Project.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"

namespace {

const std::array<unsigned char, 256>& UpperTable()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[c] = CharUpperByte(static_cast<unsigned char>(c));
        return t;
    }();
    return table;
}

void FoldToUpper(std::string& Text)
{
    const std::array<unsigned char, 256>& table = UpperTable();
    for (char& c : Text)
        c = static_cast<char>(table[static_cast<unsigned char>(c)]);
}

bool HoldsLineEnd(std::string_view Text) { return Text.find_first_of("\r\n") != std::string_view::npos; }

// The first CR or LF in [From, End), or End.
const char* NextLineEnd(const char* From, const char* End)
{
    const auto n = static_cast<size_t>(End - From);
    const char* lf = static_cast<const char*>(memchr(From, '\n', n));
    const char* limit = lf ? lf : End;
    const char* cr = static_cast<const char*>(memchr(From, '\r', static_cast<size_t>(limit - From)));
    return cr ? cr : limit;
}

// The lines of Text holding What. Text is whole lines; What holds no line end, so a match never
// spans lines, and after a match the search goes on at the next line.
int CountIn(std::string_view Text, std::string_view What)
{
    int count = 0;
    const char* p = Text.data();
    const char* const end = p + Text.size();
    while (static_cast<size_t>(end - p) >= What.size()) {
        const auto* m = static_cast<const char*>(memmem(p, static_cast<size_t>(end - p), What.data(), What.size()));
        if (!m)
            break;
        ++count;
        const char* lineEnd = NextLineEnd(m + What.size(), end);
        if (lineEnd == end)
            break;
        p = lineEnd + 1;
    }
    return count;
}

}  // namespace

int CountLinesContaining(std::string_view Text, std::string_view What, bool CaseSensitive)
{
    if (What.empty() || HoldsLineEnd(What))
        return 0;
    if (CaseSensitive)
        return CountIn(Text, What);
    std::string text(Text);
    FoldToUpper(text);
    std::string what(What);
    FoldToUpper(what);
    return CountIn(text, what);
}

// ---- the stepped search --------------------------------------------------------------------------

TProjectSearch::TProjectSearch(std::vector<std::string> Pages, std::string What, bool CaseSensitive)
    : FPages(std::move(Pages)), FWhat(std::move(What)), FCaseSensitive(CaseSensitive)
{
    if (!FCaseSensitive)
        FoldToUpper(FWhat);
}

bool TProjectSearch::OpenNextPage()
{
    while (FNextPage < FPages.size()) {
        const std::string& page = FPages[FNextPage];
        if (!IsProjectPath(page) || !FileExists(page)) {
            ++FNextPage;
            continue;
        }
        // Read before anything moves on, so that a failure leaves the search where it was.
        std::string text = ReadFileBytes(page);
        ++FNextPage;
        FText = std::move(text);
        if (!FCaseSensitive)
            FoldToUpper(FText);
        FCurrentFile = page;
        ++FFileNumber;
        FPos = 0;
        FCount = 0;
        FOpen = true;
        return true;
    }
    return false;
}

void TProjectSearch::FinishPage()
{
    if (FCount > 0)
        FResults.push_back({FCurrentFile, FCount});
    FOpen = false;
    FText.clear();
    FText.shrink_to_fit();
}

void TProjectSearch::Stop()
{
    if (FOpen)
        FinishPage();
    FDone = true;
}

bool TProjectSearch::Step(size_t Budget)
{
    if (FDone)
        return false;
    if (!FOpen && !OpenNextPage()) {
        FDone = true;
        return false;
    }
    const size_t size = FText.size();
    if (FWhat.empty() || HoldsLineEnd(FWhat)) {
        FPos = size;
    } else {
        // Whole lines: up to the budget, then to the end of the line it ends in.
        size_t stop = std::min(size, FPos + std::max<size_t>(Budget, 1));
        if (stop < size) {
            const char* data = FText.data();
            const char* e = NextLineEnd(data + stop - 1, data + size);
            stop = static_cast<size_t>(e - data);
            if (stop < size) {
                ++stop;
                if (data[stop - 1] == '\r' && stop < size && data[stop] == '\n')
                    ++stop;
            }
        }
        FCount += CountIn(std::string_view(FText).substr(FPos, stop - FPos), FWhat);
        FPos = stop;
    }
    if (FPos >= size)
        FinishPage();
    return true;
}
