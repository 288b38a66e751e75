#pragma once

#include <map>
#include <string>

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
    const std::string& Get(int Index) const override;
    int Add(const std::string& S) override;
    int AddObject(const std::string& S, void* AObject) override;
    // Appends every line of Source (objects not copied, no OnAdded per line), then OnStringsAdded.
    void AddStrings(const TStrings& Strings) override;
    // OnCleared first, then the lines go.
    void Clear() override;
    void Delete(int Index) override;
    void Insert(int Index, const std::string& S) override;
    void InsertObject(int Index, const std::string& S, void* AObject) override;
    // On an empty list, Put(0, S) adds the line (OnAdded, not OnPut).
    void Put(int Index, const std::string& S) override;

    TRange Ranges(int Index) const;
    void SetRanges(int Index, TRange Value);

    // Length in characters of the longest line.
    int LongestLineLength() const { return FLengths.empty() ? 0 : FLengths.rbegin()->first; }
    // Width in display columns (tabs expanded) of the widest line.
    int WidestLineColumns() const { return FColumns.empty() ? 0 : FColumns.rbegin()->first; }
    // The tab width that display widths are measured with.
    void SetMeasureTabWidth(int TabWidth);

    TNotifyEvent OnAdded;
    TNotifyEvent OnCleared;
    TIndexEvent OnDeleted;
    TIndexEvent OnInserted;
    TIndexEvent OnPut;
    TNotifyEvent OnStringsAdded;

private:
    int DisplayColumns(const std::string& S) const;
    void CountLine(const std::string& S);
    void UncountLine(const std::string& S);

    std::map<int, int> FLengths;  // line length -> number of lines
    std::map<int, int> FColumns;  // display width -> number of lines
    int FTabWidth = 8;
};
