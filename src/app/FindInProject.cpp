#include "FindInProject.h"

#include <string.h>

#include <algorithm>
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

void FoldToUpper(std::string& Text, size_t From = 0)
{
    const std::array<unsigned char, 256>& table = UpperTable();
    for (size_t i = From; i < Text.size(); ++i)
        Text[i] = static_cast<char>(table[static_cast<unsigned char>(Text[i])]);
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
        // Opened before anything moves on, so that a failure leaves the search where it was.
        auto reader = std::make_unique<TFileReader>(page);
        ++FNextPage;
        FReader = std::move(reader);
        FSize = static_cast<size_t>(FReader->Size());
        FCurrentFile = page;
        ++FFileNumber;
        FPos = 0;
        FCount = 0;
        FLineCounted = false;
        FTail.clear();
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
    FReader.reset();
    FTail.clear();
}

void TProjectSearch::Stop()
{
    if (FOpen)
        FinishPage();
    FDone = true;
}

void TProjectSearch::CountPiece(std::string_view Piece)
{
    // The text holds no line end: a match lies within one line, and may only have begun in the
    // tail of the last piece (which is folded already).
    std::string text = FTail;
    text.append(Piece);
    if (!FCaseSensitive)
        FoldToUpper(text, FTail.size());
    const char* p = text.data();
    const char* const end = p + text.size();
    if (FLineCounted) {
        // The line going on from the last piece counts once, and has.
        const char* lineEnd = NextLineEnd(p, end);
        if (lineEnd == end)
            return;
        FLineCounted = false;
        p = lineEnd + 1;
    }
    while (static_cast<size_t>(end - p) >= FWhat.size()) {
        const auto* m = static_cast<const char*>(memmem(p, static_cast<size_t>(end - p), FWhat.data(), FWhat.size()));
        if (!m)
            break;
        ++FCount;
        const char* lineEnd = NextLineEnd(m + FWhat.size(), end);
        if (lineEnd == end) {
            FLineCounted = true;
            break;
        }
        p = lineEnd + 1;
    }
    FTail.clear();
    if (FLineCounted)
        return;
    // The last bytes of the line this piece ends in, fewer than the text's: where a match that the
    // next piece completes would begin.
    const size_t keep = std::min(FWhat.size() - 1, static_cast<size_t>(end - p));
    const char* from = end - keep;
    for (const char* q = end; q > from; --q)
        if (q[-1] == '\r' || q[-1] == '\n') {
            from = q;
            break;
        }
    FTail.assign(from, end);
}

bool TProjectSearch::Step(size_t Budget)
{
    if (FDone)
        return false;
    if (!FOpen && !OpenNextPage()) {
        FDone = true;
        return false;
    }
    if (FWhat.empty() || HoldsLineEnd(FWhat)) {
        // No line can hold it: nothing of the page needs reading.
        FPos = FSize;
    } else {
        // Never beyond the size the page had when it was opened: a page that keeps growing (a log
        // being written) must not keep the search going.
        const size_t want = std::min(std::max<size_t>(Budget, 1), FSize - FPos);
        std::string piece(want, '\0');
        size_t got = 0;
        while (got < want) {
            const size_t n = FReader->Read(piece.data() + got, want - got);
            if (n == 0)
                break;
            got += n;
        }
        piece.resize(got);
        CountPiece(piece);
        FPos += got;
        if (got < want)
            FPos = FSize;  // the page is shorter now than when it was opened
    }
    if (FPos >= FSize)
        FinishPage();
    return true;
}
