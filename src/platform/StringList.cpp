/*
 * Holds ordered text lines with an object slot each, and splits texts and files into such lines.
 * The base class builds its compound operations from a few virtual ones, while the concrete list
 * keeps its lines in a line store and often works on that directly. Changes to the concrete list
 * are framed by a changing and a changed notification, which an update bracket folds into one
 * outer pair. Sorted order and the comparison function belong together: binary search works only
 * while the lines stand in the order that CompareStrings gives, so positional changes are refused
 * on a sorted list.
 */
#include "StringList.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <typeinfo>

#include "CodePage.h"
#include "FileSystem.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// ---- TStrings --------------------------------------------------------------------------------

namespace {

// The first CR or LF in [P, End), or End. Sixteen bytes are looked at a time where the
// processor allows: two searches per line (one for each byte) cost more than the line's bytes.
const char* FindLineBreak(const char* P, const char* End)
{
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    // The loop runs only while 16 bytes remain, so a load never reads past End; P may have any
    // alignment, hence the unaligned load.
    for (; End - P >= 16; P += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
        // Bit i of the mask is set when byte i is CR or LF, so the count of trailing zeros is the
        // offset of the first break. For "abc" CR LF and then plain bytes the mask is 0x18 and the
        // offset 3.
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)));
        if (mask != 0)
            return P + std::countr_zero(static_cast<unsigned>(mask));
    }
#endif
    // Handles the last 0 to 15 bytes, or the whole range where SSE2 is not available.
    for (; P < End; ++P)
        if (*P == '\r' || *P == '\n')
            return P;
    return End;
}

// Calls Out with every line of Value, split as SetText splits.
template <typename F>
void ForEachLine(std::string_view Value, F&& Out)
{
    const char* p = Value.data();
    const char* const end = p + Value.size();
    while (p < end) {
        const char* const brk = FindLineBreak(p, end);
        Out(std::string_view(p, static_cast<size_t>(brk - p)));
        // Reached only when text is left after the last break, so "a" LF gives one line and "a" LF
        // "b" gives two.
        if (brk == end)
            break;
        p = brk + 1;
        // CR LF counts as one break, but LF CR as two: "a" CR LF LF "b" gives "a", an empty line
        // and "b". The test against end comes first because CR may be the last byte.
        if (*brk == '\r' && p < end && *p == '\n')
            ++p;
    }
}

}  // namespace

void TStrings::ListIndexError(int Index)
{
    throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
}

void TStrings::Put(int Index, std::string_view S)
{
    // S may be a view of this list, which the deletion would end.
    const std::string text(S);
    // Fetched before the deletion, which takes the object slot away with the line.
    void* object = GetObject(Index);
    BeginUpdate();
    Delete(Index);
    InsertObject(Index, text, object);
    EndUpdate();
}

// A list without object storage inherits this pair: each object reads as null and storing one does
// nothing.
void* TStrings::GetObject(int) const { return nullptr; }

void TStrings::PutObject(int, void*) {}

int TStrings::Add(std::string_view S)
{
    const int index = Count();
    Insert(index, S);
    return index;
}

int TStrings::AddObject(std::string_view S, void* AObject)
{
    // The object goes to the index that Add reports, so it still meets its line when an override
    // places the line somewhere other than the end.
    const int index = Add(S);
    PutObject(index, AObject);
    return index;
}

void TStrings::AddStrings(const TStrings& Strings)
{
    BeginUpdate();
    for (int i = 0, n = Strings.Count(); i < n; ++i)
        AddObject(Strings.Get(i), Strings.GetObject(i));
    EndUpdate();
}

void TStrings::Assign(const TStrings& Source)
{
    // Without this test, assigning a list to itself would clear the lines before they were copied.
    if (&Source == this)
        return;
    BeginUpdate();
    Clear();
    AddStrings(Source);
    EndUpdate();
}

void TStrings::Assign(TStringList&& Source)
{
    if (static_cast<const TStrings*>(&Source) == this)
        return;
    // The cast selects the copying overload; without it the call would come back to this one.
    // Source is emptied only after its lines have been copied.
    Assign(static_cast<const TStrings&>(Source));
    Source.Clear();
}

void TStrings::InsertObject(int Index, std::string_view S, void* AObject)
{
    Insert(Index, S);
    PutObject(Index, AObject);
}

int TStrings::IndexOf(std::string_view S) const
{
    for (int i = 0, n = Count(); i < n; ++i)
        if (CompareStrings(Get(i), S) == 0)
            return i;
    return -1;
}

int TStrings::IndexOfObject(const void* AObject) const
{
    for (int i = 0, n = Count(); i < n; ++i)
        if (GetObject(i) == AObject)
            return i;
    return -1;
}

int TStrings::IndexOfName(std::string_view Name) const
{
    for (int i = 0, n = Count(); i < n; ++i) {
        const std::string_view s = Get(i);
        const size_t eq = s.find('=');
        // Only the first "=" separates, so "a=b=c" has the name "a" and the value "b=c". Lines
        // without "=" are passed over, and names match by the list's own CompareStrings.
        if (eq != std::string_view::npos && CompareStrings(s.substr(0, eq), Name) == 0)
            return i;
    }
    return -1;
}

std::string TStrings::Names(int Index) const
{
    const std::string_view s = Get(Index);
    const size_t eq = s.find('=');
    return eq == std::string_view::npos ? std::string() : std::string(s.substr(0, eq));
}

std::string TStrings::Values(std::string_view Name) const
{
    const int i = IndexOfName(Name);
    if (i < 0)
        return {};
    const std::string_view s = Get(i);
    // IndexOfName returns only lines that contain "=", so the find succeeds here. An absent name
    // and an empty value both give an empty string; IndexOfName tells them apart.
    return std::string(s.substr(s.find('=') + 1));
}

void TStrings::BeginUpdate()
{
    // The state change is announced while the count is still 0, because TStringList::Changing
    // stays silent at any other count. EndUpdate lowers the count first for the same reason.
    // Nested brackets therefore give one notification at the outermost begin and one at the
    // outermost end.
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored, so the count cannot become negative.
    if (FUpdateCount == 0)
        return;
    --FUpdateCount;
    if (FUpdateCount == 0)
        SetUpdateState(false);
}

std::string TStrings::Text() const
{
    size_t size = 0;
    const int n = Count();
    // Adds up the exact size first, two bytes per line for CR LF, so that the result is allocated
    // once.
    for (int i = 0; i < n; ++i)
        size += Get(i).size() + 2;
    std::string result;
    result.reserve(size);
    for (int i = 0; i < n; ++i) {
        result += Get(i);
        result += "\r\n";
    }
    return result;
}

std::vector<std::string_view> TStrings::SplitLines(std::string_view Value)
{
    std::vector<std::string_view> lines;
    ForEachLine(Value, [&](std::string_view Line) { lines.push_back(Line); });
    return lines;
}

void TStrings::SetText(std::string_view Value)
{
    // Value may be a view of this list, which Clear ends.
    const std::string text(Value);
    BeginUpdate();
    Clear();
    ForEachLine(text, [this](std::string_view Line) { Add(Line); });
    EndUpdate();
}

void TStrings::LoadFromFile(const std::string& FileName)
{
    const std::string bytes = ReadFileBytes(FileName);
    SetText(bytes);
}

void TStrings::SaveToFile(const std::string& FileName) const
{
    WriteFileAtomically(FileName, Text());
}

std::vector<std::string> TStrings::ToVector() const
{
    std::vector<std::string> v;
    v.reserve(static_cast<size_t>(Count()));
    for (int i = 0, n = Count(); i < n; ++i)
        v.emplace_back(Get(i));
    return v;
}

int TStrings::CompareStrings(std::string_view a, std::string_view b) const
{
    return AnsiCompareText(a, b);
}

// ---- TStringList -----------------------------------------------------------------------------

TStringList::TStringList(const TStringList& other)
    : TStrings(),
      FStore(other.FStore),
      FSorted(other.FSorted),
      FCaseSensitive(other.FCaseSensitive),
      FDuplicates(other.FDuplicates)
{
}

TStringList& TStringList::operator=(const TStringList& other)
{
    if (this != &other) {
        // The lines, sorting flags and duplicate rule are copied; this list keeps its own event
        // handlers and update count.
        Changing();
        FStore = other.FStore;
        FSorted = other.FSorted;
        FCaseSensitive = other.FCaseSensitive;
        FDuplicates = other.FDuplicates;
        Changed();
    }
    return *this;
}

void TStringList::Changed()
{
    if (UpdateCount() == 0)
        OnChange(this);
}

void TStringList::Changing()
{
    if (UpdateCount() == 0)
        OnChanging(this);
}

void TStringList::SetUpdateState(bool Updating)
{
    if (Updating)
        Changing();
    else
        Changed();
}

void TStringList::Put(int Index, std::string_view S)
{
    // New text could break the order that Find relies on, so a sorted list takes text only through
    // the Add family, which chooses the place itself.
    if (FSorted)
        throw EStringListError(SSortedListError);
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    Changing();
    FStore.Replace(Index, S);
    Changed();
}

void* TStringList::GetObject(int Index) const
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    return FStore.Object(Index);
}

void TStringList::PutObject(int Index, void* AObject)
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    Changing();
    FStore.SetObject(Index, AObject);
    Changed();
}

// The qualified call bypasses virtual dispatch: an override of AddObject in a derived list is not
// reached through Add, so such a list must override both. Insert and InsertObject are tied in the
// same way.
int TStringList::Add(std::string_view S) { return TStringList::AddObject(S, nullptr); }

int TStringList::AddObject(std::string_view S, void* AObject)
{
    int index;
    if (!FSorted) {
        Changing();
        FStore.Append(S, AObject);
        Changed();
        return Count() - 1;
    }
    // Find sets index in either case: to the match, or to where the line belongs. With dupIgnore
    // the existing line keeps its object and AObject is dropped; with dupAccept the new line goes
    // in front of its equals.
    if (Find(S, index)) {
        switch (FDuplicates) {
        case TDuplicates::dupIgnore:
            return index;
        case TDuplicates::dupError:
            throw EStringListError(SDuplicateString);
        case TDuplicates::dupAccept:
            break;
        }
    }
    InsertItem(index, S, AObject);
    return index;
}

void TStringList::AddStrings(const TStrings& Strings)
{
    // A sorted list must place each line and apply its duplicate rule, so it goes through
    // AddObject line by line. An unsorted one appends straight to the store, without calling Add
    // or AddObject.
    if (FSorted) {
        TStrings::AddStrings(Strings);
        return;
    }
    BeginUpdate();
    // The count is read once before the loop, so appending a list to itself doubles it and then
    // stops.
    for (int i = 0, n = Strings.Count(); i < n; ++i)
        FStore.Append(Strings.Get(i), Strings.GetObject(i));
    EndUpdate();
}

void TStringList::Assign(TStringList&& Source)
{
    // A derived list (an editor's lines) keeps its own bookkeeping: its lines are copied.
    if (&Source == this || FSorted || typeid(Source) != typeid(TStringList)) {
        TStrings::Assign(std::move(Source));
        return;
    }
    BeginUpdate();
    TakeLines(Source);
    EndUpdate();
}

void TStringList::TakeLines(TStringList& Source)
{
    // Source raises its own notifications unless it is inside an update; those of this list come
    // from the bracket in Assign. The objects move along with the lines.
    Source.Changing();
    FStore = std::move(Source.FStore);
    Source.Changed();
}

void TStringList::Clear()
{
    // Clearing an empty list raises no notifications.
    if (Count() == 0)
        return;
    Changing();
    FStore.Clear();
    Changed();
}

void TStringList::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    Changing();
    FStore.Erase(Index);
    Changed();
}

void TStringList::Insert(int Index, std::string_view S) { TStringList::InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(int Index, std::string_view S, void* AObject)
{
    if (FSorted)
        throw EStringListError(SSortedListError);
    // Index may equal Count(), which appends.
    if (Index < 0 || Index > Count())
        ListIndexError(Index);
    InsertItem(Index, S, AObject);
}

void TStringList::InsertItem(int Index, std::string_view S, void* AObject)
{
    Changing();
    FStore.Insert(Index, S, AObject);
    Changed();
}

void TStringList::SetText(std::string_view Value)
{
    if (FSorted) {
        TStrings::SetText(Value);
        return;
    }
    // The lines go straight into a new store, which also keeps Value readable when it is a view
    // of this list.
    TLineStore lines;
    // Splitting happens before the update begins, so the old lines are still in place during it.
    // The new lines all start with null objects.
    ForEachLine(Value, [&lines](std::string_view Line) { lines.Append(Line, nullptr); });
    BeginUpdate();
    FStore = std::move(lines);
    EndUpdate();
}

void TStringList::LoadFromFile(const std::string& FileName)
{
    // A derived list may do more per line in SetText; a sorted one places each line.
    if (FSorted || typeid(*this) != typeid(TStringList)) {
        TStrings::LoadFromFile(FileName);
        return;
    }
    TLineStore lines;
    std::string carry;     // the beginning of a line that goes on in the next piece
    bool afterCR = false;  // the last piece ended in CR: an LF that begins the next one goes with it
    // Pieces may end anywhere, even inside a line or between CR and LF. "ab" CR followed by LF
    // "cd" gives "ab", skips the LF and leaves "cd" in carry. If reading throws, the list still
    // has its old lines, as only local variables have changed.
    ReadFilePieces(FileName, [&](std::string_view Piece) {
        const char* p = Piece.data();
        const char* const end = p + Piece.size();
        if (afterCR && *p == '\n')
            ++p;
        afterCR = false;
        while (p < end) {
            const char* const brk = FindLineBreak(p, end);
            const std::string_view part(p, static_cast<size_t>(brk - p));
            if (brk == end) {
                carry.append(part);
                break;
            }
            if (carry.empty()) {
                lines.Append(part, nullptr);
            } else {
                carry.append(part);
                lines.Append(carry, nullptr);
                carry.clear();
            }
            p = brk + 1;
            if (*brk == '\r') {
                if (p == end)
                    afterCR = true;
                else if (*p == '\n')
                    ++p;
            }
        }
    });
    // Text after the last break forms a line of its own; a file that ends in a break leaves carry
    // empty and adds nothing.
    if (!carry.empty())
        lines.Append(carry, nullptr);
    BeginUpdate();
    FStore = std::move(lines);
    EndUpdate();
}

int TStringList::IndexOf(std::string_view S) const
{
    if (!FSorted)
        return TStrings::IndexOf(S);
    int index;
    return Find(S, index) ? index : -1;
}

bool TStringList::Find(std::string_view S, int& Index) const
{
    bool found = false;
    int lo = 0;
    int hi = Count() - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        // On a match, dupAccept goes on to the left to find the first of several equal lines,
        // while the other modes stop by setting lo above hi. In "b", "b", "b" a search for "b"
        // gives 0 with dupAccept and 1 otherwise. With no match lo ends at the insertion point:
        // "b" in "a", "c" gives 1.
        const int c = CompareStrings(FStore.Text(mid), S);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                if (FDuplicates != TDuplicates::dupAccept)
                    lo = mid;
            }
        }
    }
    Index = lo;
    return found;
}

void TStringList::Sort()
{
    const int n = Count();
    if (n < 2)
        return;
    Changing();
    struct TItem {
        std::string_view Text;
        void* Object;
    };
    std::vector<TItem> items;
    items.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        items.push_back({FStore.Text(i), FStore.Object(i)});
    // Equal lines keep their relative order. The items are views into FStore, so the sorted lines
    // go to a separate store before FStore is replaced.
    std::stable_sort(items.begin(), items.end(),
                     [this](const TItem& a, const TItem& b) { return CompareStrings(a.Text, b.Text) < 0; });
    TLineStore sorted;
    for (const TItem& item : items)
        sorted.Append(item.Text, item.Object);
    FStore = std::move(sorted);
    Changed();
}

void TStringList::Exchange(int Index1, int Index2)
{
    if (Index1 < 0 || Index1 >= Count())
        ListIndexError(Index1);
    if (Index2 < 0 || Index2 >= Count())
        ListIndexError(Index2);
    Changing();
    if (Index1 != Index2) {
        // Both texts are copied because the first Replace ends the views into the store.
        const std::string text1(FStore.Text(Index1));
        const std::string text2(FStore.Text(Index2));
        void* object1 = FStore.Object(Index1);
        FStore.Replace(Index1, text2);
        FStore.SetObject(Index1, FStore.Object(Index2));
        FStore.Replace(Index2, text1);
        FStore.SetObject(Index2, object1);
    }
    Changed();
}

void TStringList::SetSorted(bool Value)
{
    if (FSorted == Value)
        return;
    // Sorting comes first, so the flag is set only once the order holds. Equal lines already
    // present are kept whatever the duplicate rule, and switching sorting off leaves the lines
    // where they are.
    if (Value)
        Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    if (FCaseSensitive == Value)
        return;
    // Must be set before Sort, which compares through it; a sorted list left in the old order
    // would mislead Find.
    FCaseSensitive = Value;
    if (FSorted)
        Sort();
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const
{
    // Compares by byte value, so "B" (0x42) sorts before "a" (0x61).
    if (FCaseSensitive)
        return a.compare(b);
    return AnsiCompareText(a, b);
}
