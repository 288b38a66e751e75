/*
 * Stores the editor's lines and keeps two tallies of them, one of byte lengths and one of widths
 * in columns, so that an edit measures only the lines it touches. An edit measures the new text,
 * takes the old line out of the tallies, changes the store, counts the new line and then fires its
 * event. A line must be uncounted with the tab width it was counted with, which is why a new width
 * rebuilds the column tally. The object slot of each line holds its range value.
 */
#include "CodeEditList.h"

#include <cstdint>
#include <typeinfo>

// Counts one more line of this length: lengths below ShortLimit in an array indexed by length,
// longer ones in a map.
void TCodeEditList::TLengthCounts::AddRare(int Length)
{
    if (Length >= ShortLimit) {
        ++FLong[Length];
        return;
    }
    // Grows with half the old size to spare, so that slowly rising lengths do not resize each
    // time: with 100 entries, length 120 gives 120 + 1 + 50 = 171, if ShortLimit allows. Length is
    // below the limit here, so its own entry always fits.
    if (static_cast<size_t>(Length) >= FShort.size())
        FShort.resize(std::min<size_t>(static_cast<size_t>(Length) + 1 + FShort.size() / 2, ShortLimit));
    ++FShort[static_cast<size_t>(Length)];
    if (Length > FLargestShort)
        FLargestShort = Length;
}

void TCodeEditList::TLengthCounts::Remove(int Length)
{
    if (Length >= ShortLimit) {
        auto it = FLong.find(Length);
        if (it != FLong.end() && --it->second == 0)
            FLong.erase(it);
        return;
    }
    if (static_cast<size_t>(Length) >= FShort.size() || FShort[static_cast<size_t>(Length)] == 0)
        return;
    // When the last line of the largest short length goes, the search walks down to the next
    // length in use: with lines of 3 and 7, removing the 7 ends at 3. It stops at 0 when none is
    // left.
    if (--FShort[static_cast<size_t>(Length)] == 0 && Length == FLargestShort)
        while (FLargestShort > 0 && FShort[static_cast<size_t>(FLargestShort)] == 0)
            --FLargestShort;
}

void TCodeEditList::TLengthCounts::Clear()
{
    FShort.clear();
    FLong.clear();
    FLargestShort = 0;
}

TCodeEditList::TLineSize TCodeEditList::Measure(std::string_view S) const
{
    const int length = static_cast<int>(S.size());
    if (FTabWidth < 2 || S.find('\t') == std::string_view::npos)
        return {length, length};
    int column = 0;
    // A tab runs to the next multiple of the tab width. At width 4, "ab" and a tab reach column 4
    // and a "c" makes 5, so the line has 4 bytes and 5 columns.
    for (char c : S)
        column += c == '\t' ? FTabWidth - column % FTabWidth : 1;
    return {length, column};
}

void TCodeEditList::CountLine(TLineSize Size)
{
    FLengths.Add(Size.Length);
    FColumns.Add(Size.Columns);
}

void TCodeEditList::UncountLine(std::string_view S)
{
    const TLineSize size = Measure(S);
    FLengths.Remove(size.Length);
    FColumns.Remove(size.Columns);
}

void TCodeEditList::SetMeasureTabWidth(int TabWidth)
{
    if (TabWidth == FTabWidth)
        return;
    FTabWidth = TabWidth;
    // Byte lengths do not depend on tabs, so only the columns are counted again.
    FColumns.Clear();
    for (int i = 0; i < TStringList::Count(); ++i)
        FColumns.Add(Measure(TStringList::Get(i)).Columns);
}

std::string_view TCodeEditList::Get(int Index) const
{
    // An index outside the list gives an empty text, not an error.
    if (Index < 0 || Index >= TStringList::Count())
        return {};
    return Store().Text(Index);
}

// S is measured before it is stored: it may be a view of this list, which the change ends.

int TCodeEditList::Add(std::string_view S)
{
    TStringsUpdate bracket(*this);
    const TLineSize size = Measure(S);
    // The base version is named explicitly: this class's AddObject calls Add and would recurse
    // without end.
    const int index = TStringList::AddObject(S, nullptr);
    CountLine(size);
    OnAdded(this);
    return index;
}

int TCodeEditList::AddObject(std::string_view S, void* AObject)
{
    const int index = Add(S);
    PutObject(index, AObject);
    return index;
}

void TCodeEditList::AddStrings(const TStrings& Strings)
{
    TStringsUpdate bracket(*this);
    // Taken once, so lines appended meanwhile do not lengthen the loop.
    const int n = Strings.Count();
    for (int i = 0; i < n; ++i) {
        const std::string_view s = Strings.Get(i);
        const TLineSize size = Measure(s);
        // Appended as the string list appends, without its per-line notifications, which the
        // update bracket holds back anyway.
        if (Sorted())
            TStringList::AddObject(s, nullptr);
        else
            Store().Append(s, nullptr);
        CountLine(size);
    }
    OnStringsAdded(this);
}

void TCodeEditList::Assign(TStringList&& Source)
{
    // Only a plain string list gives up its lines below; the list itself or a derived type takes
    // the general way.
    if (&Source == this || typeid(Source) != typeid(TStringList)) {
        TStringList::Assign(std::move(Source));
        return;
    }
    TStringsUpdate bracket(*this);
    Clear();
    TakeLines(Source);
    // The source's object pointers would otherwise be read as range values by Ranges.
    Store().ClearObjects();
    for (int i = 0, n = TStringList::Count(); i < n; ++i)
        CountLine(Measure(TStringList::Get(i)));
    OnStringsAdded(this);
}

void TCodeEditList::Clear()
{
    TStringsUpdate bracket(*this);
    // Fired while the lines are still there, unlike the other events, which follow their change.
    OnCleared(this);
    TStringList::Clear();
    FLengths.Clear();
    FColumns.Clear();
}

void TCodeEditList::Delete(int Index)
{
    TStringsUpdate bracket(*this);
    // The old text is needed for its measures, so it is uncounted before it goes.
    if (Index >= 0 && Index < TStringList::Count())
        UncountLine(TStringList::Get(Index));
    TStringList::Delete(Index);
    OnDeleted(Index);
}

void TCodeEditList::Insert(int Index, std::string_view S)
{
    TStringsUpdate bracket(*this);
    const TLineSize size = Measure(S);
    TStringList::InsertObject(Index, S, nullptr);
    CountLine(size);
    OnInserted(Index);
}

void TCodeEditList::InsertObject(int Index, std::string_view S, void* AObject)
{
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TCodeEditList::Put(int Index, std::string_view S)
{
    if (Index == 0 && TStringList::Count() == 0) {
        Add(S);
        return;
    }
    TStringsUpdate bracket(*this);
    const TLineSize size = Measure(S);
    const bool valid = Index >= 0 && Index < TStringList::Count();
    FLastPutKept = 0;
    if (valid) {
        const std::string_view old = TStringList::Get(Index);
        // The number of leading bytes the line keeps: "int a;" replaced by "int b;" gives 4. It
        // must be taken before the store changes, as old is a view of the stored text.
        FLastPutKept = static_cast<int>(CommonPrefixLength(old, S));
        UncountLine(old);
    }
    TStringList::Put(Index, S);
    if (valid)
        CountLine(size);
    OnPut(Index);
}

void TCodeEditList::ReplaceInLine(int Index, int Pos, int Count, std::string_view S)
{
    // An edit in place could break the sort order.
    if (Sorted())
        throw EStringListError(SSortedListError);
    if (Index < 0 || Index >= TStringList::Count())
        ListIndexError(Index);
    const std::string_view old = TStringList::Get(Index);
    if (Pos < 0 || Count < 0 || static_cast<size_t>(Pos) + static_cast<size_t>(Count) > old.size())
        throw EStringListError("Text position out of the line");
    TStringsUpdate bracket(*this);
    const TLineSize before = Measure(old);
    // Tabs behind the change move to other stops; without any, the width grows by the length.
    const bool sameStops = FTabWidth < 2 || (S.find('\t') == std::string_view::npos &&
                                             old.find('\t', static_cast<size_t>(Pos)) == std::string_view::npos);
    const int grow = static_cast<int>(S.size()) - Count;
    Changing();
    Store().ReplaceText(Index, static_cast<size_t>(Pos), static_cast<size_t>(Count), S);
    Changed();
    FLengths.Remove(before.Length);
    FColumns.Remove(before.Columns);
    // At tab width 4, "a", a tab and "bc" take 4 bytes and 6 columns. Replacing "b" by "xyz" grows
    // both by 2, to 6 and 8, without measuring again.
    CountLine(sameStops ? TLineSize{before.Length + grow, before.Columns + grow} : Measure(TStringList::Get(Index)));
    FLastPutKept = Pos;
    OnPut(Index);
}

void TCodeEditList::SetText(std::string_view Value) { TStrings::SetText(Value); }

TRange TCodeEditList::Ranges(int Index) const
{
    if (Index < 0 || Index >= TStringList::Count())
        ListIndexError(Index);
    // The slot holds a number cast to a pointer, so it must not be dereferenced. PutObject writes
    // the same slot and thus replaces the range.
    return static_cast<TRange>(reinterpret_cast<uintptr_t>(Store().Object(Index)));
}

void TCodeEditList::SetRanges(int Index, TRange Value)
{
    if (Index < 0 || Index >= TStringList::Count())
        ListIndexError(Index);
    Changing();
    Store().SetObject(Index, reinterpret_cast<void*>(static_cast<uintptr_t>(Value)));
    Changed();
}
