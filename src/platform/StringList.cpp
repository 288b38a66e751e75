#include "StringList.h"

#include <algorithm>

#include "CodePage.h"
#include "FileSystem.h"

// ---- TStrings --------------------------------------------------------------------------------

void TStrings::ListIndexError(int Index)
{
    throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
}

void TStrings::Put(int Index, const std::string& S)
{
    void* object = GetObject(Index);
    BeginUpdate();
    Delete(Index);
    InsertObject(Index, S, object);
    EndUpdate();
}

void* TStrings::GetObject(int) const { return nullptr; }

void TStrings::PutObject(int, void*) {}

int TStrings::Add(const std::string& S)
{
    const int index = Count();
    Insert(index, S);
    return index;
}

int TStrings::AddObject(const std::string& S, void* AObject)
{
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
    if (&Source == this)
        return;
    BeginUpdate();
    Clear();
    AddStrings(Source);
    EndUpdate();
}

void TStrings::InsertObject(int Index, const std::string& S, void* AObject)
{
    Insert(Index, S);
    PutObject(Index, AObject);
}

int TStrings::IndexOf(const std::string& S) const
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
        const std::string& s = Get(i);
        const size_t eq = s.find('=');
        if (eq != std::string::npos && CompareStrings(std::string_view(s).substr(0, eq), Name) == 0)
            return i;
    }
    return -1;
}

std::string TStrings::Names(int Index) const
{
    const std::string& s = Get(Index);
    const size_t eq = s.find('=');
    return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

std::string TStrings::Values(std::string_view Name) const
{
    const int i = IndexOfName(Name);
    if (i < 0)
        return {};
    const std::string& s = Get(i);
    return s.substr(s.find('=') + 1);
}

void TStrings::BeginUpdate()
{
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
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
    size_t start = 0;
    const size_t n = Value.size();
    while (start < n) {
        size_t p = start;
        while (p < n && Value[p] != '\r' && Value[p] != '\n')
            ++p;
        lines.push_back(Value.substr(start, p - start));
        if (p < n && Value[p] == '\r')
            ++p;
        if (p < n && Value[p] == '\n')
            ++p;
        start = p;
    }
    return lines;
}

void TStrings::SetText(std::string_view Value)
{
    BeginUpdate();
    Clear();
    for (std::string_view line : SplitLines(Value))
        Add(std::string(line));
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
        v.push_back(Get(i));
    return v;
}

int TStrings::CompareStrings(std::string_view a, std::string_view b) const
{
    return AnsiCompareText(a, b);
}

// ---- TStringList -----------------------------------------------------------------------------

TStringList::TStringList(const TStringList& other)
    : TStrings(),
      FList(other.FList),
      FSorted(other.FSorted),
      FCaseSensitive(other.FCaseSensitive),
      FDuplicates(other.FDuplicates)
{
}

TStringList& TStringList::operator=(const TStringList& other)
{
    if (this != &other) {
        Changing();
        FList = other.FList;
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

const std::string& TStringList::Get(int Index) const
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    return FList[static_cast<size_t>(Index)].FString;
}

void TStringList::Put(int Index, const std::string& S)
{
    if (FSorted)
        throw EStringListError(SSortedListError);
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    Changing();
    FList[static_cast<size_t>(Index)].FString = S;
    Changed();
}

void* TStringList::GetObject(int Index) const
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    return FList[static_cast<size_t>(Index)].FObject;
}

void TStringList::PutObject(int Index, void* AObject)
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    Changing();
    FList[static_cast<size_t>(Index)].FObject = AObject;
    Changed();
}

int TStringList::Add(const std::string& S) { return TStringList::AddObject(S, nullptr); }

int TStringList::AddObject(const std::string& S, void* AObject)
{
    int index;
    if (!FSorted) {
        index = Count();
    } else if (Find(S, index)) {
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

void TStringList::Clear()
{
    if (FList.empty())
        return;
    Changing();
    FList.clear();
    Changed();
}

void TStringList::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    Changing();
    FList.erase(FList.begin() + Index);
    Changed();
}

void TStringList::Insert(int Index, const std::string& S) { TStringList::InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(int Index, const std::string& S, void* AObject)
{
    if (FSorted)
        throw EStringListError(SSortedListError);
    if (Index < 0 || Index > Count())
        ListIndexError(Index);
    InsertItem(Index, S, AObject);
}

void TStringList::InsertItem(int Index, const std::string& S, void* AObject)
{
    Changing();
    FList.insert(FList.begin() + Index, TStringItem{S, AObject});
    Changed();
}

int TStringList::IndexOf(const std::string& S) const
{
    if (!FSorted)
        return TStrings::IndexOf(S);
    int index;
    return Find(S, index) ? index : -1;
}

bool TStringList::Find(const std::string& S, int& Index) const
{
    bool found = false;
    int lo = 0;
    int hi = Count() - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = CompareStrings(FList[static_cast<size_t>(mid)].FString, S);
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
    if (FList.size() < 2)
        return;
    Changing();
    std::stable_sort(FList.begin(), FList.end(), [this](const TStringItem& a, const TStringItem& b) {
        return CompareStrings(a.FString, b.FString) < 0;
    });
    Changed();
}

void TStringList::Exchange(int Index1, int Index2)
{
    if (Index1 < 0 || Index1 >= Count())
        ListIndexError(Index1);
    if (Index2 < 0 || Index2 >= Count())
        ListIndexError(Index2);
    Changing();
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
    Changed();
}

void TStringList::SetSorted(bool Value)
{
    if (FSorted == Value)
        return;
    if (Value)
        Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    if (FCaseSensitive == Value)
        return;
    FCaseSensitive = Value;
    if (FSorted)
        Sort();
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const
{
    if (FCaseSensitive)
        return a.compare(b);
    return AnsiCompareText(a, b);
}
