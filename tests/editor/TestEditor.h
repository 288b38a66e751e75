#pragma once

// An editor control on a recording window (640 x 400 pixels: 76 columns and 25 lines visible),
// loaded with lines, and the small helpers the editor tests share.

#include <memory>
#include <string>
#include <vector>

#include "editor/CodeEditMarks.h"
#include "editor/CustomCodeEdit.h"
#include "platform/StringList.h"
#include "support/RecordingEditHost.h"

template <typename TControl>
struct TTestEditor {
    RecordingEditHost Host;
    TControl Edit{&Host};

    explicit TTestEditor(const std::vector<std::string>& lines = {},
                         TCodeEditorOptions options = CODE_EDIT_DEFAULT_OPTIONS)
    {
        Edit.SetOptions(options);
        SetText(lines);
    }
    // An editor with no text assigned, for fixtures that set up the window first.
    struct TNoText {};
    explicit TTestEditor(TNoText) {}

    void SetText(const std::vector<std::string>& lines)
    {
        TStringList s;
        for (const std::string& l : lines)
            s.Add(l);
        Edit.SetLines(s);
    }
    std::vector<std::string> Text() const { return Edit.Lines().ToVector(); }

    // Selects from one point to another, the caret at the second.
    void Select(TPoint from, TPoint to, TSelectionMode mode = smNormal)
    {
        Edit.SetSelectionMode(mode);
        Edit.SetCaretAndSelection(to, from, to);
    }
    // Sets the block's points as given, the caret left where it is.
    void Select(TSelectionMode mode, TPoint begin, TPoint end)
    {
        Edit.SetSelectionMode(mode);
        Edit.SetBlockBegin(begin);
        Edit.SetBlockEnd(end);
    }

    // Plain marks on the given lines, in this order.
    void AddMarks(const std::vector<int>& lines)
    {
        for (int line : lines) {
            auto mark = std::make_unique<TCodeEditMark>(&Edit);
            mark->SetLine(line);
            Edit.Marks().Add(std::move(mark));
        }
    }
    std::vector<int> MarkLines()
    {
        std::vector<int> result;
        for (int i = 0; i < Edit.Marks().Count(); ++i)
            result.push_back(Edit.Marks().Items(i)->Line());
        return result;
    }
};

// CR and LF written as "\r" and "\n".
inline std::string Escaped(const std::string& s)
{
    std::string out;
    for (char c : s)
        out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}
