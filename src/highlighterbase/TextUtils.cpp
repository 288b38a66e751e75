/*
 * Orders numbers and text positions, expands tabs to blanks and searches lines for characters or a
 * common start. The tab expanders share one template and differ only in how many blanks a tab
 * gets; a selector picks one by tab width. A view they return points into the caller's line or
 * buffer, so it is valid only while that text stays unchanged.
 */
#include "TextUtils.h"

#include <cstring>

int MaxOf(int A, int B) { return A > B ? A : B; }
int MinOf(int A, int B) { return A < B ? A : B; }

int ClampInt(int X, int Lo, int Hi)
{
    if (X < Lo)
        return Lo;
    return X < Hi ? X : Hi;
}

void SwapInts(int& A, int& B)
{
    const int t = A;
    A = B;
    B = t;
}

bool PointBefore(const TPoint& A, const TPoint& B)
{
    return A.Y < B.Y || (A.Y == B.Y && A.X < B.X);
}

TPoint MaxPoint(const TPoint& P1, const TPoint& P2) { return PointBefore(P1, P2) ? P2 : P1; }
TPoint MinPoint(const TPoint& P1, const TPoint& P2) { return PointBefore(P2, P1) ? P2 : P1; }

TCharsBeforeTab CountCharsBeforeTab(std::string_view Text)
{
    const size_t tab = Text.find('\t');
    if (tab == std::string_view::npos)
        return {false, static_cast<int>(Text.size())};
    return {true, static_cast<int>(tab)};
}

namespace {

// The shared frame of the expanders: measure from the first tab on, allocate once, then copy the
// text before the first tab, each tab as blanks, and the text after the last tab in one piece.
template <typename Blanks>
std::string_view Expand(std::string_view Line, std::string& Buffer, Blanks blanks)
{
    // Line must not be a view of Buffer, because Buffer is cleared before Line is copied into it.
    const size_t first = Line.find('\t');
    if (first == std::string_view::npos)
        return Line;
    // With tab width 4, "ab\tc\td" starts at column 2; its tabs add 2 and 3 blanks, so column ends
    // at 9 and last at 4.
    size_t column = first;
    size_t last = first;
    for (size_t i = first; i < Line.size(); ++i) {
        if (Line[i] == '\t') {
            column += blanks(column);
            last = i;
        } else {
            ++column;
        }
    }
    Buffer.clear();
    Buffer.reserve(column);
    Buffer.append(Line.data(), first);
    // Buffer.size() is the column reached so far, so each tab gets the same number of blanks here
    // as in the measuring pass.
    for (size_t i = first; i <= last; ++i) {
        if (Line[i] == '\t')
            Buffer.append(blanks(Buffer.size()), ' ');
        else
            Buffer += Line[i];
    }
    Buffer.append(Line.data() + last + 1, Line.size() - last - 1);
    return Buffer;
}

}  // namespace

std::string_view ExpandTabsOneSpace(std::string_view Line, int, std::string& Buffer)
{
    return Expand(Line, Buffer, [](size_t) -> size_t { return 1; });
}

std::string_view ExpandTabsPow2(std::string_view Line, int TabWidth, std::string& Buffer)
{
    if (TabWidth < 2)
        return ExpandTabsOneSpace(Line, TabWidth, Buffer);
    const size_t mask = static_cast<size_t>(TabWidth) - 1;
    // At width 8 a tab at column 10 gives 8 - (10 & 7) = 6 blanks; the mask equals the remainder
    // only for powers of two.
    return Expand(Line, Buffer, [TabWidth, mask](size_t k) -> size_t {
        return static_cast<size_t>(TabWidth) - (k & mask);
    });
}

std::string_view ExpandTabsAny(std::string_view Line, int TabWidth, std::string& Buffer)
{
    // A tab width below 2 (0 included) makes every tab one blank, as the expander choice does.
    if (TabWidth < 2)
        return ExpandTabsOneSpace(Line, TabWidth, Buffer);
    const size_t width = static_cast<size_t>(TabWidth);
    return Expand(Line, Buffer, [width](size_t k) -> size_t { return width - k % width; });
}

bool IsPowerOfTwo(int N)
{
    for (int p = 2; p <= 65536; p <<= 1)
        if (N == p)
            return true;
    return false;
}

TExpandTabsProc SelectTabExpander(int TabWidth)
{
    if (TabWidth < 2)
        return &ExpandTabsOneSpace;
    // Powers of two above 65536 fall through to the general expander, which gives the same
    // columns.
    if (IsPowerOfTwo(TabWidth))
        return &ExpandTabsPow2;
    return &ExpandTabsAny;
}

std::string ExpandTabs(std::string_view Line, int TabWidth)
{
    std::string buffer;
    // The copy is made before buffer is destroyed, as the view may point into it.
    return std::string(SelectTabExpander(TabWidth)(Line, TabWidth, buffer));
}

int ScanForward(std::string_view Line, int Start, const TCharSet& Chars)
{
    const int length = static_cast<int>(Line.size());
    // An empty line has length 0, so this test turns away every Start.
    if (Start < 1 || Start > length)
        return 0;
    for (int i = Start; i <= length; ++i)
        if (InSet(Chars, Line[static_cast<size_t>(i - 1)]))
            return i;
    return 0;
}

int ScanBackward(std::string_view Line, int Start, const TCharSet& Chars)
{
    const int length = static_cast<int>(Line.size());
    if (Start < 1 || Start > length)
        return 0;
    for (int i = Start; i >= 1; --i)
        if (InSet(Chars, Line[static_cast<size_t>(i - 1)]))
            return i;
    return 0;
}

const char* FindLineEnd(const char* P)
{
    if (!P)
        return P;
    while (*P != '\0' && *P != '\n' && *P != '\r')
        ++P;
    return P;
}

size_t CommonPrefixLength(std::string_view A, std::string_view B)
{
    const size_t n = std::min(A.size(), B.size());
    constexpr size_t Block = 4096;
    // Equal blocks are skipped whole, then single characters find the exact spot: with two texts
    // of 10000 differing first at index 9000, i jumps to 8192 and then steps to 9000.
    size_t i = 0;
    while (i + Block <= n && std::memcmp(A.data() + i, B.data() + i, Block) == 0)
        i += Block;
    while (i < n && A[i] == B[i])
        ++i;
    return i;
}
