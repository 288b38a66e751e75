#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "highlighterbase/CustomHighlighter.h"
#include "platform/Events.h"
#include "platform/StringList.h"

// (Sender unused) the 0-based index of the line an event concerns.
using TIndexEvent = TEvent<int>;

// An editor's text: one line per entry, and in each entry's object slot the highlighter range at
// the start of that line. Every structural change is reported through its own event, inside the
// list's update bracket, so the editor can keep the ranges current and collect repaints.
// The list also keeps how long its longest line is, so that the editor's column limits can follow
// long lines without measuring the whole text on every change.
class TCodeEditList : public TStringList {
public:
    TCodeEditList() = default;

    // The line's text for 0 <= Index < Count; an empty text for any other index.
    std::string_view Get(int Index) const override;
    int Add(std::string_view S) override;
    int AddObject(std::string_view S, void* AObject) override;
    // Appends every line of Source (objects not copied, no OnAdded per line), then OnStringsAdded.
    void AddStrings(const TStrings& Strings) override;
    using TStringList::Assign;
    // Clear, then Source's lines as AddStrings appends them; a plain string list's lines are taken
    // over instead of copied.
    void Assign(TStringList&& Source) override;
    // OnCleared first, then the lines go.
    void Clear() override;
    void Delete(int Index) override;
    void Insert(int Index, std::string_view S) override;
    void InsertObject(int Index, std::string_view S, void* AObject) override;
    // On an empty list, Put(0, S) adds the line (OnAdded, not OnPut).
    void Put(int Index, std::string_view S) override;
    // Count characters of line Index from the 0-based Pos on replaced by S, reported as a Put of
    // the whole line; both ends must lie within the line. The line's text is changed where it
    // stands when it can be: typing in a line megabytes long does not copy it.
    void ReplaceInLine(int Index, int Pos, int Count, std::string_view S);
    // How many leading characters the last Put left as they were (during its OnPut).
    int LastPutKept() const { return FLastPutKept; }
    // Clear, then one Add per line.
    void SetText(std::string_view Value) override;

    TRange Ranges(int Index) const;
    void SetRanges(int Index, TRange Value);

    // Length in characters of the longest line.
    int LongestLineLength() const { return FLengths.Largest(); }
    // Width in display columns (tabs expanded) of the widest line.
    int WidestLineColumns() const { return FColumns.Largest(); }
    // The tab width that display widths are measured with.
    void SetMeasureTabWidth(int TabWidth);

    TNotifyEvent OnAdded;
    TNotifyEvent OnCleared;
    TIndexEvent OnDeleted;
    TIndexEvent OnInserted;
    TIndexEvent OnPut;
    TNotifyEvent OnStringsAdded;

private:
    // How many lines have each length, with the largest one at hand. Lengths below a bound are
    // counted in an array, so that loading a text costs no tree node per line.
    class TLengthCounts {
    public:
        void Add(int Length)
        {
            if (static_cast<size_t>(Length) < FShort.size()) {
                ++FShort[static_cast<size_t>(Length)];
                FLargestShort = std::max(FLargestShort, Length);
            } else {
                AddRare(Length);
            }
        }
        void Remove(int Length);
        int Largest() const { return FLong.empty() ? FLargestShort : FLong.rbegin()->first; }
        void Clear();

    private:
        static constexpr int ShortLimit = 4096;
        void AddRare(int Length);

        std::vector<int> FShort;
        std::map<int, int> FLong;
        int FLargestShort = 0;
    };
    struct TLineSize {
        int Length;
        int Columns;
    };

    TLineSize Measure(std::string_view S) const;
    void CountLine(TLineSize Size);
    void UncountLine(std::string_view S);

    TLengthCounts FLengths;
    TLengthCounts FColumns;
    int FLastPutKept = 0;
    int FTabWidth = 8;
};
