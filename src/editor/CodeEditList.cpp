#include "CodeEditList.h"

#include <cstdint>

namespace {
const std::string kEmpty;

void Decrement(std::map<int, int>& histogram, int key)
{
    auto it = histogram.find(key);
    if (it != histogram.end() && --it->second == 0)
        histogram.erase(it);
}
}  // namespace

int TCodeEditList::DisplayColumns(const std::string& S) const
{
    if (FTabWidth < 2 || S.find('\t') == std::string::npos)
        return static_cast<int>(S.size());
    int column = 0;
    for (char c : S)
        column += c == '\t' ? FTabWidth - column % FTabWidth : 1;
    return column;
}

void TCodeEditList::CountLine(const std::string& S)
{
    ++FLengths[static_cast<int>(S.size())];
    ++FColumns[DisplayColumns(S)];
}

void TCodeEditList::UncountLine(const std::string& S)
{
    Decrement(FLengths, static_cast<int>(S.size()));
    Decrement(FColumns, DisplayColumns(S));
}

void TCodeEditList::SetMeasureTabWidth(int TabWidth)
{
    if (TabWidth == FTabWidth)
        return;
    FTabWidth = TabWidth;
    FColumns.clear();
    for (int i = 0; i < TStringList::Count(); ++i)
        ++FColumns[DisplayColumns(TStringList::Get(i))];
}

const std::string& TCodeEditList::Get(int Index) const
{
    if (Index < 0 || Index >= TStringList::Count())
        return kEmpty;
    return TStringList::Get(Index);
}

int TCodeEditList::Add(const std::string& S)
{
    TStringsUpdate bracket(*this);
    const int index = TStringList::AddObject(S, nullptr);
    CountLine(S);
    OnAdded(this);
    return index;
}

int TCodeEditList::AddObject(const std::string& S, void* AObject)
{
    const int index = Add(S);
    PutObject(index, AObject);
    return index;
}

void TCodeEditList::AddStrings(const TStrings& Strings)
{
    TStringsUpdate bracket(*this);
    const int n = Strings.Count();
    Reserve(TStringList::Count() + n);
    for (int i = 0; i < n; ++i) {
        const std::string& s = Strings.Get(i);
        TStringList::AddObject(s, nullptr);
        CountLine(s);
    }
    OnStringsAdded(this);
}

void TCodeEditList::Clear()
{
    TStringsUpdate bracket(*this);
    OnCleared(this);
    TStringList::Clear();
    FLengths.clear();
    FColumns.clear();
}

void TCodeEditList::Delete(int Index)
{
    TStringsUpdate bracket(*this);
    if (Index >= 0 && Index < TStringList::Count())
        UncountLine(TStringList::Get(Index));
    TStringList::Delete(Index);
    OnDeleted(Index);
}

void TCodeEditList::Insert(int Index, const std::string& S)
{
    TStringsUpdate bracket(*this);
    TStringList::InsertObject(Index, S, nullptr);
    CountLine(S);
    OnInserted(Index);
}

void TCodeEditList::InsertObject(int Index, const std::string& S, void* AObject)
{
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TCodeEditList::Put(int Index, const std::string& S)
{
    if (Index == 0 && TStringList::Count() == 0) {
        Add(S);
        return;
    }
    TStringsUpdate bracket(*this);
    if (Index >= 0 && Index < TStringList::Count()) {
        UncountLine(TStringList::Get(Index));
        CountLine(S);
    }
    TStringList::Put(Index, S);
    OnPut(Index);
}

TRange TCodeEditList::Ranges(int Index) const
{
    return static_cast<TRange>(reinterpret_cast<uintptr_t>(GetObject(Index)));
}

void TCodeEditList::SetRanges(int Index, TRange Value)
{
    PutObject(Index, reinterpret_cast<void*>(static_cast<uintptr_t>(Value)));
}
