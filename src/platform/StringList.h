#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Events.h"
#include "Exception.h"
#include "LineStore.h"

class EStringListError : public Exception {
public:
    using Exception::Exception;
};

class TStringList;

// The ordered list of 8-bit lines with one object slot per line that the subsystems pass text in.
// Derived lists override the virtual operations; the compound ones (Assign, AddStrings, SetText)
// reach the storage only through them.
//
// A line is read as a view of the list's own text: it stays valid until the next change of the
// list, any line's. The text given to a change may be a view of the same list.
class TStrings : public TObject {
public:
    ~TStrings() override = default;

    virtual int Count() const = 0;
    virtual std::string_view Get(int Index) const = 0;
    virtual void Put(int Index, std::string_view S);
    virtual void* GetObject(int Index) const;
    virtual void PutObject(int Index, void* AObject);
    virtual int Add(std::string_view S);
    virtual int AddObject(std::string_view S, void* AObject);
    virtual void AddStrings(const TStrings& Strings);
    // Clear followed by AddStrings, inside one update.
    virtual void Assign(const TStrings& Source);
    // The same for a list that is given away: a list may take over its lines instead of copying
    // them. Source is left empty.
    virtual void Assign(TStringList&& Source);
    virtual void Clear() = 0;
    virtual void Delete(int Index) = 0;
    virtual void Insert(int Index, std::string_view S) = 0;
    virtual void InsertObject(int Index, std::string_view S, void* AObject);
    virtual int IndexOf(std::string_view S) const;
    int IndexOfObject(const void* AObject) const;

    std::string_view operator[](int Index) const { return Get(Index); }

    // "name=value" lines.
    int IndexOfName(std::string_view Name) const;
    std::string Names(int Index) const;
    std::string Values(std::string_view Name) const;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Every line followed by CR LF.
    std::string Text() const;
    // Clear, then one Add per line; lines end at CR, LF or CR LF, a final line end adds no empty
    // line and an empty text gives no lines. Every other byte (NUL included) is kept.
    virtual void SetText(std::string_view Value);

    // Bytes as they are on disk; saving writes CR LF after every line and replaces the file
    // atomically, so a failed save leaves the old file whole.
    virtual void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName) const;

    std::vector<std::string> ToVector() const;

    // Splits a text the way SetText does.
    static std::vector<std::string_view> SplitLines(std::string_view Value);

protected:
    // Called when the update count leaves or returns to 0.
    virtual void SetUpdateState(bool /*Updating*/) {}
    // Compares two entries as the list sorts and searches them.
    virtual int CompareStrings(std::string_view a, std::string_view b) const;
    [[noreturn]] static void ListIndexError(int Index);

private:
    int FUpdateCount = 0;
};

// Holds a list inside its update bracket (BeginUpdate/EndUpdate) for a scope, also when the work
// inside fails.
class TStringsUpdate {
public:
    explicit TStringsUpdate(TStrings& Strings) : FStrings(Strings) { FStrings.BeginUpdate(); }
    ~TStringsUpdate() { FStrings.EndUpdate(); }
    TStringsUpdate(const TStringsUpdate&) = delete;
    TStringsUpdate& operator=(const TStringsUpdate&) = delete;

private:
    TStrings& FStrings;
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
public:
    TStringList() = default;
    TStringList(const TStringList& other);
    TStringList& operator=(const TStringList& other);
    ~TStringList() override = default;

    int Count() const override { return FStore.Count(); }
    // Inline, so that the loops of derived lists over their own lines need no call per line.
    std::string_view Get(int Index) const override
    {
        if (Index < 0 || Index >= Count())
            ListIndexError(Index);
        return FStore.Text(Index);
    }
    void Put(int Index, std::string_view S) override;
    void* GetObject(int Index) const override;
    void PutObject(int Index, void* AObject) override;
    int Add(std::string_view S) override;
    int AddObject(std::string_view S, void* AObject) override;
    void AddStrings(const TStrings& Strings) override;
    using TStrings::Assign;
    // An unsorted list takes Source's lines over as they are, objects included.
    void Assign(TStringList&& Source) override;
    void Clear() override;
    void Delete(int Index) override;
    void Insert(int Index, std::string_view S) override;
    void InsertObject(int Index, std::string_view S, void* AObject) override;
    int IndexOf(std::string_view S) const override;
    void SetText(std::string_view Value) override;
    // A plain unsorted list splits the file into lines as it is read, without a copy of the whole.
    void LoadFromFile(const std::string& FileName) override;

    // Binary search of a sorted list: true when found; Index is the match or the insertion point.
    bool Find(std::string_view S, int& Index) const;
    void Sort();
    void Exchange(int Index1, int Index2);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    virtual void Changed();
    virtual void Changing();
    void SetUpdateState(bool Updating) override;
    int CompareStrings(std::string_view a, std::string_view b) const override;
    void InsertItem(int Index, std::string_view S, void* AObject);
    // Takes Source's lines and objects over, without events of either list.
    void TakeLines(TStringList& Source);
    TLineStore& Store() { return FStore; }
    const TLineStore& Store() const { return FStore; }

private:
    TLineStore FStore;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = TDuplicates::dupIgnore;
};

// Error messages of the string lists.
inline constexpr const char* SDuplicateString = "String list does not allow duplicates";
inline constexpr const char* SSortedListError = "Operation not allowed on sorted list";
