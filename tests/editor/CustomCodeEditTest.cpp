/*
 * Tests TCustomCodeEdit and its TCodeEditList against a recording host, so a test can assert both
 * the resulting state and the exact repaint, scroll and caret calls that led to it. The Editor
 * fixture puts a control on a fresh RecordingEditHost; a typical test sets up text, clears the
 * recorded calls, acts once and compares the strings recorded since. TBraceHighlighter supplies a
 * line state that can be worked out by hand and logs the lines it is given, which makes the extent
 * of a rescan checkable. Positions passed to the control are one-based, X before Y, while list
 * indexes and logged line numbers start at 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editor/CustomCodeEdit.h"
#include "editor/FontBackend.h"
#include "support/RecordingEditHost.h"

namespace {

// A language whose state is the nesting depth of braces: "{" opens, "}" closes (never below 0).
// One token per character. It remembers which lines it was given, so a test sees how far a rescan
// went.
class TBraceHighlighter : public TCustomHighlighter {
public:
    TBraceHighlighter()
    {
        FAttr = AddAttribute(std::make_unique<THighlighterAttributes>("Brace"));
        // Routes a change of FAttr through the base class, which is how SetStyle on the attribute
        // can reach an editor that uses this highlighter. The repaint test for attribute changes
        // depends on this binding.
        SetAttributesOnChange(TNotifyEvent::Bind<&TCustomHighlighter::AttributeChanged>(this));
    }
    THighlighterAttributes* DefaultAttribute(int) const override { return nullptr; }
    bool EndOfLine() const override { return FPos >= FLine.size(); }
    TRange GetRange() const override { return FDepth; }
    void SetRange(TRange Value) override { FDepth = Value; }
    void ResetRange() override { FDepth = 0; }
    std::string_view GetToken() const override { return std::string_view(FLine).substr(FPos, 1); }
    THighlighterAttributes* GetTokenAttribute() const override { return FAttr; }
    int GetTokenKind() const override { return 0; }
    int GetTokenPos() const override { return static_cast<int>(FPos); }
    // Must not be called at the end of a line, because it reads FLine[FPos] unchecked. The depth
    // changes as a character is passed, so once the line is used up GetRange gives the start state
    // of the following line: "a{" entered at 0 leaves 1.
    void Next() override
    {
        if (FLine[FPos] == '{')
            ++FDepth;
        else if (FLine[FPos] == '}' && FDepth > 0)
            --FDepth;
        ++FPos;
    }
    // FDepth is left alone here on purpose: the state comes from SetRange, ResetRange or the line
    // scanned before, and clearing it would break the carry-over from line to line.
    void SetLine(std::string_view NewValue, int LineNumber) override
    {
        FLine = NewValue;
        FPos = 0;
        Scanned.push_back(LineNumber);
    }

    THighlighterAttributes* FAttr;
    std::vector<int> Scanned;

private:
    std::string FLine;
    size_t FPos = 0;
    TRange FDepth = 0;
};

// The start depth of every line, counted without the highlighter.
std::vector<TRange> ExpectedRanges(const TCodeEditList& lines)
{
    std::vector<TRange> result;
    TRange depth = 0;
    for (int i = 0; i < lines.Count(); ++i) {
        // The depth is stored before the line's own characters are counted, since a range is the
        // state at the start of a line. "{", "a", "}" therefore gives 0, 1, 1, and what the last
        // line ends with is not stored.
        result.push_back(depth);
        for (char c : lines[i])
            depth = c == '{' ? depth + 1 : (c == '}' && depth > 0) ? depth - 1 : depth;
    }
    return result;
}

std::vector<TRange> StoredRanges(const TCodeEditList& lines)
{
    std::vector<TRange> result;
    for (int i = 0; i < lines.Count(); ++i)
        result.push_back(lines.Ranges(i));
    return result;
}

// An editor in a 640 x 400 window: with 8 x 16 cells and the 30-pixel gutter, 76 columns and 25
// lines are visible and the text starts at x 32.
struct Editor {
    // Must stay declared before Edit: members are constructed in order and destroyed in reverse,
    // so the host exists before the control takes its address and outlives it.
    RecordingEditHost Host;
    TCustomCodeEdit Edit{&Host};

    void SetText(const std::vector<std::string>& lines)
    {
        TStringList s;
        for (const std::string& l : lines)
            s.Add(l);
        Edit.SetLines(s);
    }
    void SetNumberedLines(int count)
    {
        std::vector<std::string> lines;
        for (int i = 1; i <= count; ++i)
            lines.push_back("line " + std::to_string(i));
        SetText(lines);
    }
    // The recorded calls that start with Prefix.
    std::vector<std::string> Calls(const std::string& Prefix) const
    {
        std::vector<std::string> result;
        for (const std::string& c : Host.Calls())
            if (c.rfind(Prefix, 0) == 0)
                result.push_back(c);
        return result;
    }
};

struct StatusLog : TObject {
    void Changed(TObject*, TStatusChanges c) { Log.push_back(c); }
    std::vector<TStatusChanges> Log;
};

// Reports fonts named "Arial" as proportional.
class TProportionalArial : public TFixedCellFontBackend {
public:
    TTextMetrics GetTextMetrics(const TFont& Font, TFontStyles Style) override
    {
        TTextMetrics m = TFixedCellFontBackend::GetTextMetrics(Font, Style);
        // A maximum width that differs from the average width is what marks the font as
        // proportional; the other metrics stay those of the fixed-cell backend.
        if (Font.Name() == "Arial")
            m.MaxCharWidth = 2 * m.AveCharWidth;
        return m;
    }
};

}  // namespace

// ---- data model and lifecycle ------------------------------------------------------------------

TEST(CustomCodeEdit, NewControlHasTheDocumentedDefaults)
{
    Editor e;
    TCustomCodeEdit& ed = e.Edit;
    // The number and the flag names are both checked: the number fails if a flag gets another
    // value, the names fail if the default set changes.
    EXPECT_EQ(ed.Options(), 1731);
    EXPECT_EQ(ed.Options(), eoAutoIndent | eoDragDropEditing | eoScrollPastEol | eoShowScrollHint | eoSmartTabs |
                                eoTabsToSpaces);
    EXPECT_EQ(ed.TabWidth(), 8);
    EXPECT_EQ(ed.RightEdge(), 80);
    EXPECT_EQ(ed.RightEdgeColor(), clSilver);
    EXPECT_EQ(ed.MaxLeftChar(), 1024);
    EXPECT_EQ(ed.MaxUndo(), 1024);
    EXPECT_EQ(ed.RedoList().MaxUndo(), 1024);
    EXPECT_TRUE(ed.InsertMode());
    EXPECT_EQ(ed.Font().Name(), "Courier New");
    EXPECT_EQ(ed.Font().Size(), 10);
    EXPECT_EQ(ed.Color(), clWindow);
    EXPECT_EQ(ed.ScrollBars(), ssBoth);
    EXPECT_EQ(ed.BorderStyle(), bsSingle);
    EXPECT_EQ(ed.InsertCaret(), ctVerticalLine);
    EXPECT_EQ(ed.OverwriteCaret(), ctBlock);
    EXPECT_EQ(ed.SelectionMode(), smNormal);
    EXPECT_FALSE(ed.WantTabs());
    EXPECT_FALSE(ed.ReadOnly());
    EXPECT_FALSE(ed.Modified());
    EXPECT_EQ(ed.Highlighter(), nullptr);
    EXPECT_EQ(ed.CaretXY(), (TPoint{1, 1}));
    EXPECT_EQ(ed.BlockBegin(), (TPoint{1, 1}));
    EXPECT_EQ(ed.BlockEnd(), (TPoint{1, 1}));
    EXPECT_EQ(ed.TopLine(), 1);
    EXPECT_EQ(ed.LeftChar(), 1);
    EXPECT_EQ(ed.PaintedGutterWidth(), 30);
    EXPECT_EQ(ed.TextOriginX(), 32);
    EXPECT_EQ(ed.CellWidth(), 8);
    EXPECT_EQ(ed.LineHeight(), 16);
    EXPECT_EQ(ed.VisibleColumns(), 76);
    EXPECT_EQ(ed.VisibleLines(), 25);
    EXPECT_GT(ed.Keystrokes().Count(), 0);
}

TEST(CustomCodeEdit, SettersClampAndRepaintOnlyOnChange)
{
    struct Case {
        const char* name;
        std::function<void(TCustomCodeEdit&)> set;
        std::function<int(TCustomCodeEdit&)> get;
        int want;
        bool repaints;
    };
    // The cases pin three kinds of treatment. TabWidth is clamped to 0..256 and MaxLeftChar to
    // 1..32767, while a negative MaxUndo is ignored and the old value of 1024 stays. The
    // "unchanged" cases pass the defaults 8, 1024 and 80, so they have to be adapted when a
    // default changes.
    const std::vector<Case> cases{
        {"TabWidth 300", [](TCustomCodeEdit& e) { e.SetTabWidth(300); }, [](TCustomCodeEdit& e) { return e.TabWidth(); }, 256, true},
        {"TabWidth -1", [](TCustomCodeEdit& e) { e.SetTabWidth(-1); }, [](TCustomCodeEdit& e) { return e.TabWidth(); }, 0, true},
        {"TabWidth unchanged", [](TCustomCodeEdit& e) { e.SetTabWidth(8); }, [](TCustomCodeEdit& e) { return e.TabWidth(); }, 8, false},
        {"MaxLeftChar 0", [](TCustomCodeEdit& e) { e.SetMaxLeftChar(0); }, [](TCustomCodeEdit& e) { return e.MaxLeftChar(); }, 1, true},
        {"MaxLeftChar 40000", [](TCustomCodeEdit& e) { e.SetMaxLeftChar(40000); }, [](TCustomCodeEdit& e) { return e.MaxLeftChar(); }, 32767, true},
        {"MaxLeftChar unchanged", [](TCustomCodeEdit& e) { e.SetMaxLeftChar(1024); }, [](TCustomCodeEdit& e) { return e.MaxLeftChar(); }, 1024, false},
        {"MaxUndo -5 ignored", [](TCustomCodeEdit& e) { e.SetMaxUndo(-5); }, [](TCustomCodeEdit& e) { return e.MaxUndo(); }, 1024, false},
        {"MaxUndo 0 on both lists", [](TCustomCodeEdit& e) { e.SetMaxUndo(0); }, [](TCustomCodeEdit& e) { return e.RedoList().MaxUndo(); }, 0, false},
        {"RightEdge", [](TCustomCodeEdit& e) { e.SetRightEdge(0); }, [](TCustomCodeEdit& e) { return e.RightEdge(); }, 0, true},
        {"RightEdge unchanged", [](TCustomCodeEdit& e) { e.SetRightEdge(80); }, [](TCustomCodeEdit& e) { return e.RightEdge(); }, 80, false},
        {"HideSelection", [](TCustomCodeEdit& e) { e.SetHideSelection(true); }, [](TCustomCodeEdit& e) { return int(e.HideSelection()); }, 1, true},
        {"Color unchanged", [](TCustomCodeEdit& e) { e.SetColor(clWindow); }, [](TCustomCodeEdit& e) { return int(e.Color() == clWindow); }, 1, false},
    };
    for (const Case& c : cases) {
        // A new editor for each case keeps the defaults in place, which the "unchanged" cases
        // need.
        Editor e;
        e.Host.Clear();
        c.set(e.Edit);
        EXPECT_EQ(c.get(e.Edit), c.want) << c.name;
        EXPECT_EQ(e.Host.Called("invalidate"), c.repaints) << c.name;
    }
}

TEST(CustomCodeEdit, RightEdgeColorRepaintsTheEdgeStripOnly)
{
    Editor e;
    e.Host.Clear();
    // The edge is at x 672 and the strip starts one pixel to its left, so its two pixels are 671
    // and 672, over the full height of 400. The same colour set a second time must record nothing.
    e.Edit.SetRightEdgeColor(clRed);
    // x = RightEdge x CellWidth + TextOriginX = 80 x 8 + 32.
    EXPECT_EQ(e.Host.Calls(), (std::vector<std::string>{"invalidate 671,0 2x400 noerase"}));
    e.Host.Clear();
    e.Edit.SetRightEdgeColor(clRed);
    EXPECT_TRUE(e.Host.Calls().empty());
}

TEST(CustomCodeEdit, ProportionalFontKeepsTheFixedFace)
{
    TProportionalArial backend;
    // The backend is a local object, so the previous one has to be put back before the test
    // returns. The inner block destroys the editor while the backend still exists, and the checks
    // in it are EXPECT rather than ASSERT because an ASSERT that fails would return before the
    // restore.
    IFontBackend* previous = SetFontBackend(&backend);
    {
        Editor e;
        TFont arial;
        arial.SetName("Arial");
        arial.SetSize(14);
        arial.SetStyle(fsBold);
        arial.SetColor(clRed);
        e.Edit.SetFont(arial);
        // Only the face is refused: size, style and colour of the rejected font are still taken
        // over. Lucida Console passes the width check of the backend and is accepted as a whole.
        EXPECT_EQ(e.Edit.Font().Name(), "Courier New");
        EXPECT_EQ(e.Edit.Font().Size(), 14);
        EXPECT_EQ(e.Edit.Font().Style(), fsBold);
        EXPECT_EQ(e.Edit.Font().Color(), clRed);

        TFont lucida;
        lucida.SetName("Lucida Console");
        lucida.SetSize(9);
        e.Edit.SetFont(lucida);
        EXPECT_EQ(e.Edit.Font().Name(), "Lucida Console");
        EXPECT_EQ(e.Edit.Font().Size(), 9);
    }
    SetFontBackend(previous);
}

TEST(CustomCodeEdit, ExtraLineSpacingAndGutterChangeTheGeometry)
{
    Editor e;
    e.Edit.SetExtraLineSpacing(4);
    // The line height is 16 + 4 = 20, so the window of 400 pixels holds 20 lines instead of 25.
    EXPECT_EQ(e.Edit.LineHeight(), 20);
    EXPECT_EQ(e.Edit.VisibleLines(), 20);

    e.Host.Clear();
    e.Edit.Gutter().SetShowLineNumbers(true);
    // Left offset 16 + right offset 2 + 4 digits of 8 pixels + 2.
    EXPECT_EQ(e.Edit.PaintedGutterWidth(), 52);
    EXPECT_EQ(e.Edit.TextOriginX(), 54);
    // Whole columns only: 586 / 8 is 73, and the 2 pixels left over do not count.
    EXPECT_EQ(e.Edit.VisibleColumns(), (640 - 54) / 8);
    EXPECT_TRUE(e.Host.Called("invalidate-all"));

    e.Edit.Gutter().SetVisible(false);
    // The text starts 2 pixels to the right of the gutter in all three states: 30 gives 32, 52
    // gives 54, and a hidden gutter of width 0 gives 2.
    EXPECT_EQ(e.Edit.PaintedGutterWidth(), 0);
    EXPECT_EQ(e.Edit.TextOriginX(), 2);
}

TEST(CustomCodeEdit, OptionsSetterClampsTheCaretAndSwitchesFileDrops)
{
    Editor e;
    e.SetText({"abc"});
    // Column 10 on a line of three characters is accepted because eoScrollPastEol is on by
    // default. Clearing the option pulls the caret back to column 4, just after the last
    // character.
    e.Edit.SetCaretXY({10, 1});
    ASSERT_EQ(e.Edit.CaretX(), 10);
    e.Host.Clear();
    e.Edit.SetOptions(e.Edit.Options() & ~eoScrollPastEol);
    EXPECT_EQ(e.Edit.CaretX(), 4);
    // Changing an unrelated option must not touch the file-drop registration; it is told to the
    // host when eoDropFiles itself goes on or off.
    EXPECT_FALSE(e.Host.Called("drag-accept"));

    e.Edit.SetOptions(e.Edit.Options() | eoDropFiles);
    e.Edit.SetOptions(e.Edit.Options() & ~eoDropFiles);
    EXPECT_EQ(e.Calls("drag-accept"), (std::vector<std::string>{"drag-accept 1", "drag-accept 0"}));
}

TEST(CustomCodeEdit, LinesAreAssignedOnlyOnceTheWindowExists)
{
    RecordingEditHost host;
    host.SetWindowExists(false);
    TCustomCodeEdit edit(&host);
    TStringList text;
    text.Add("a");
    edit.SetLines(text);
    // Without a window the assignment is dropped, not kept for later, which is why the text is
    // assigned again further down once the window exists.
    EXPECT_EQ(edit.Lines().Count(), 0);
    host.SetWindowExists(true);
    // Setting the same host again makes the control measure the window that now exists: 400 / 16 =
    // 25 lines.
    edit.SetHost(&host);
    EXPECT_EQ(edit.VisibleLines(), 25);
    edit.SetLines(text);
    EXPECT_EQ(edit.Lines().Count(), 1);
}

TEST(CustomCodeEdit, RecordedChangesSetModifiedAndFireOnChange)
{
    struct Counter : TObject {
        void Changed(TObject*) { ++Count; }
        int Count = 0;
    } counter;
    Editor e;
    e.Edit.OnChange = TNotifyEvent::Bind<&Counter::Changed>(&counter);
    // A change added while undo is locked must not fire OnChange. After the unlock, one change on
    // the undo list and one on the redo list bring the counter to 2, so both lists notify the
    // control.
    e.Edit.LockUndo();
    e.Edit.UndoList().AddChange(urInsert, {1, 1}, {2, 1}, "", smNormal);
    EXPECT_EQ(counter.Count, 0);
    e.Edit.UnlockUndo();
    e.Edit.UndoList().AddChange(urInsert, {1, 1}, {2, 1}, "", smNormal);
    e.Edit.RedoList().AddChange(urDelete, {1, 1}, {2, 1}, "x", smNormal);
    EXPECT_EQ(counter.Count, 2);
    EXPECT_TRUE(e.Edit.Modified());
    EXPECT_TRUE(e.Edit.CanUndo());
    EXPECT_TRUE(e.Edit.CanRedo());
    e.Edit.ClearUndo();
    EXPECT_FALSE(e.Edit.CanUndo());
    EXPECT_FALSE(e.Edit.CanRedo());
}

TEST(CustomCodeEdit, HighlighterAttributeChangesRepaintOnlyWhileHooked)
{
    TBraceHighlighter hl;
    Editor e;
    e.SetText({"a"});
    e.Edit.SetHighlighter(&hl);
    e.Host.Clear();
    hl.FAttr->SetStyle(fsBold);
    EXPECT_TRUE(e.Host.Called("invalidate-all"));

    // Once unhooked, the highlighter still sends its notifications, but this editor must no longer
    // react to them.
    e.Edit.SetHighlighter(nullptr);
    e.Host.Clear();
    hl.FAttr->SetStyle(0);
    EXPECT_FALSE(e.Host.Called("invalidate"));

    // A highlighter that goes away while in use leaves the editor without one and repaints the text.
    e.Edit.SetHighlighter(&hl);
    e.Host.Clear();
    // Called directly while hl is still alive, so the reaction of the editor can be seen apart
    // from any destructor. The repaint covers the text area only, 640 - 30 = 610 pixels wide; the
    // gutter does not depend on the highlighter.
    e.Edit.HighlighterFreed(&hl);
    EXPECT_EQ(e.Edit.Highlighter(), nullptr);
    EXPECT_EQ(e.Host.Calls(), (std::vector<std::string>{"invalidate 30,0 610x400 noerase"}));
}

TEST(CustomCodeEdit, AHighlighterDestroyedFirstIsDroppedByItsEditors)
{
    // Both editors are declared outside the block so that the highlighter dies first, the reverse
    // of the order in the other tests, where it is declared before the editor and outlives it.
    Editor first, second;
    first.SetText({"a"});
    {
        TBraceHighlighter hl;
        first.Edit.SetHighlighter(&hl);
        second.Edit.SetHighlighter(&hl);
        second.Edit.SetHighlighter(nullptr);  // no longer told when it goes
    }
    EXPECT_EQ(first.Edit.Highlighter(), nullptr);
    EXPECT_EQ(second.Edit.Highlighter(), nullptr);
    // Nothing points at the freed highlighter: typing rescans nothing and paints nothing stale.
    first.Edit.CommandProcessor(ecChar, 'x', nullptr);
    EXPECT_EQ(first.Edit.Lines()[0], "xa");
}

// ---- line ranges -------------------------------------------------------------------------------

TEST(CustomCodeEditLines, RescanStopsAtTheFirstLineWhoseStoredRangeIsUnchanged)
{
    // In a case, op runs on a text that is already scanned, ranges holds the start depth of the
    // lines afterwards, and scanned lists the zero-based lines given to the highlighter, in order.
    struct Case {
        const char* name;
        std::vector<std::string> start;
        std::function<void(TCodeEditList&)> op;
        std::vector<TRange> ranges;
        std::vector<int> scanned;
    };
    const std::vector<Case> cases{
        {"put with the same end state scans that line only", {"{", "a", "}", "b"},
         [](TCodeEditList& l) { l.Put(1, "a b"); }, {0, 1, 1, 0}, {1}},
        {"put stops where the new state meets the stored one", {"x", "{", "y", "}", "z", "w"},
         [](TCodeEditList& l) { l.Put(2, "y}"); }, {0, 0, 1, 0, 0, 0}, {2, 3}},
        {"put runs to the end while states differ", {"a", "b", "c", "d"},
         [](TCodeEditList& l) { l.Put(1, "{"); }, {0, 0, 1, 1}, {1, 2, 3}},
        {"put on the last line scans nothing after it", {"{", "a", "b"},
         [](TCodeEditList& l) { l.Put(2, "}}}"); }, {0, 1, 1}, {}},
        {"deleting line 0 stores the reset range and rescans", {"{", "a", "b"},
         [](TCodeEditList& l) { l.Delete(0); }, {0, 0}, {0, 1}},
        {"deleting the last line scans nothing", {"{", "a", "b"},
         [](TCodeEditList& l) { l.Delete(2); }, {0, 1}, {}},
        {"an opener inserted at the reset state still reaches the lines below", {"a", "b", "c"},
         [](TCodeEditList& l) { l.Insert(1, "{"); }, {0, 0, 1, 1}, {0, 1, 2, 3}},
        {"a neutral inserted line stops at the line after it", {"a", "b", "c"},
         [](TCodeEditList& l) { l.Insert(1, "x"); }, {0, 0, 0, 0}, {0, 1}},
        {"inserting at line 0", {"a", "b"}, [](TCodeEditList& l) { l.Insert(0, "{"); }, {0, 1, 1}, {0, 1, 2}},
        {"add scans the line before the new one", {"{", "a"}, [](TCodeEditList& l) { l.Add("b"); }, {0, 1, 1}, {1}},
        {"add to an empty text stores the reset range", {}, [](TCodeEditList& l) { l.Add("{"); }, {0}, {}},
    };
    for (const Case& c : cases) {
        TBraceHighlighter hl;
        Editor e;
        e.SetText(c.start);
        e.Edit.SetHighlighter(&hl);
        // Setting the highlighter has already scanned the text once; without this the log would
        // mix that scan with the one caused by op.
        hl.Scanned.clear();
        // An insertion is scanned from the line before it, whose end state the new line starts
        // with. The new line itself has to be scanned even if its start range equals the reset
        // value: with "{" inserted between "a" and "b", stopping there would leave "b" and "c" at
        // 0 instead of 1.
        c.op(e.Edit.Lines());
        EXPECT_EQ(StoredRanges(e.Edit.Lines()), c.ranges) << c.name;
        EXPECT_EQ(hl.Scanned, c.scanned) << c.name;
        e.Edit.SetHighlighter(nullptr);
    }
}

TEST(CustomCodeEditLines, AssigningTextOrHighlighterRunsOneFullScan)
{
    TBraceHighlighter hl;
    Editor e;
    e.Edit.SetHighlighter(&hl);
    e.SetText({"a{", "b", "{c}", "}", "d"});
    EXPECT_EQ(StoredRanges(e.Edit.Lines()), (std::vector<TRange>{0, 1, 1, 1, 0}));
    EXPECT_EQ(hl.Scanned, (std::vector<int>{0, 1, 2, 3}));

    // A text assigned without a highlighter is scanned when one is set, and the selection collapses.
    e.Edit.SetHighlighter(nullptr);
    e.SetText({"{", "{", "x"});
    // The caret is placed away from both corners of the selection, so the later check on
    // BlockBegin shows that the selection collapses to the caret at (1, 3) and not to (1, 1) or
    // (2, 2).
    e.Edit.SetCaretXY({1, 3});
    e.Edit.SetBlockBegin({1, 1});
    e.Edit.SetBlockEnd({2, 2});
    ASSERT_TRUE(e.Edit.SelAvail());
    hl.Scanned.clear();
    e.Edit.SetHighlighter(&hl);
    EXPECT_EQ(StoredRanges(e.Edit.Lines()), (std::vector<TRange>{0, 1, 2}));
    EXPECT_EQ(hl.Scanned, (std::vector<int>{0, 1}));
    EXPECT_FALSE(e.Edit.SelAvail());
    EXPECT_EQ(e.Edit.BlockBegin(), (TPoint{1, 3}));
    e.Edit.SetHighlighter(nullptr);
}

// Whatever the line list goes through, the stored ranges equal a scan of the whole text.
TEST(CustomCodeEditLines, IncrementalRangesEqualAFullScan)
{
    TBraceHighlighter hl;
    Editor e;
    e.Edit.SetHighlighter(&hl);
    // The fixed seed makes a run repeatable on the same build, so the step number in a failure
    // message leads back to the same operation.
    std::mt19937 rng(7);
    // The pieces mix openers, closers, neutral text, an empty string and a balanced pair. A line
    // joins two of them, so it may raise the depth by up to 4, lower it, leave it alone or be
    // empty.
    const char* pieces[] = {"{", "}", "x", "", "{{", "}}", "a{b}c"};
    auto line = [&]() { return std::string(pieces[rng() % 7]) + pieces[rng() % 7]; };
    TCodeEditList& lines = e.Edit.Lines();
    for (int step = 0; step < 2000; ++step) {
        const int n = lines.Count();
        // The check is needed because a remainder by 0 is undefined. On an empty list the index is
        // 0, and that is also what Put gets then.
        const int at = n > 0 ? static_cast<int>(rng() % static_cast<unsigned>(n)) : 0;
        switch (rng() % 4) {
        case 0:
            lines.Add(line());
            break;
        case 1:
            // n + 1 possible places: index n inserts after the last line and is the only valid one
            // on an empty list.
            lines.Insert(static_cast<int>(rng() % static_cast<unsigned>(n + 1)), line());
            break;
        case 2:
            if (n > 0)
                lines.Delete(at);
            break;
        default:
            lines.Put(at, line());
            break;
        }
        // Checked after each step and fatal, so the test stops at the operation that first broke
        // the ranges instead of reporting later mismatches that follow from it.
        ASSERT_EQ(StoredRanges(lines), ExpectedRanges(lines)) << "step " << step;
    }
    e.Edit.SetHighlighter(nullptr);
}

TEST(CustomCodeEditLines, ChangedLinesAreRepaintedWithoutAHighlighter)
{
    struct Case {
        const char* name;
        std::function<void(TCodeEditList&)> op;
        std::vector<std::string> repaints;
    };
    const std::vector<Case> cases{
        {"a changed line repaints its own row of text", [](TCodeEditList& l) { l.Put(2, "x"); },
         {"invalidate 30,32 610x16 noerase"}},
        {"an added line repaints its row, gutter included", [](TCodeEditList& l) { l.Add("x"); },
         {"invalidate 0,64 640x16 noerase"}},
        // Rows from the new line to TopLine + VisibleLines = 26, text and gutter.
        {"an inserted line repaints down to the bottom", [](TCodeEditList& l) { l.Insert(1, "x"); },
         {"invalidate 0,16 640x400 noerase"}},
        {"a deleted line repaints down to the end", [](TCodeEditList& l) { l.Delete(1); },
         {"invalidate 0,16 640x400 noerase"}},
        {"changes during one update are merged into one rectangle",
         [](TCodeEditList& l) {
             // Nothing is painted per change while the update is open. At the end the two changed
             // rows give one rectangle from y 0 to 64, which also covers the two unchanged rows
             // between them.
             l.BeginUpdate();
             l.Put(0, "x");
             l.Put(3, "y");
             l.EndUpdate();
         },
         {"invalidate 30,0 610x64 noerase"}},
    };
    for (const Case& c : cases) {
        Editor e;
        e.SetNumberedLines(4);
        e.Host.Clear();
        c.op(e.Edit.Lines());
        EXPECT_EQ(e.Calls("invalidate"), c.repaints) << c.name;
    }
}

TEST(CustomCodeEditLines, RescannedLinesAreRepainted)
{
    TBraceHighlighter hl;
    Editor e;
    e.SetText({"x", "{", "y", "}", "z", "w"});
    e.Edit.SetHighlighter(&hl);
    e.Host.Clear();
    e.Edit.Lines().Put(2, "y}");
    // Lines 3 and 4: the changed line and the one whose start state changed.
    EXPECT_EQ(e.Calls("invalidate"), (std::vector<std::string>{"invalidate 30,32 610x32 noerase"}));
    e.Edit.SetHighlighter(nullptr);
}

TEST(CustomCodeEditLines, ClearingResetsTheEditorBeforeTheLinesGo)
{
    struct Watch : TObject {
        void Changed(TObject*, TStatusChanges c)
        {
            // Takes a snapshot at the moment of the report, because the order inside Clear is what
            // is tested and it can no longer be seen after the call returns.
            Seen.push_back({c, Edit->Lines().Count(), Edit->CaretXY(), Edit->BlockBegin(), Edit->BlockEnd(),
                            Edit->UndoList().ItemCount() + Edit->RedoList().ItemCount()});
        }
        struct Seen_ {
            TStatusChanges changes;
            int lines;
            TPoint caret, begin, end;
            int undoItems;
        };
        TCustomCodeEdit* Edit = nullptr;
        std::vector<Seen_> Seen;
    } watch;

    Editor e;
    e.SetNumberedLines(60);
    e.Edit.SetCaretXY({4, 50});
    e.Edit.SetBlockBegin({2, 40});
    e.Edit.SetBlockEnd({3, 50});
    e.Edit.SetLeftChar(3);
    e.Edit.UndoList().AddChange(urInsert, {1, 1}, {2, 1}, "", smNormal);
    e.Edit.RedoList().AddChange(urInsert, {1, 1}, {2, 1}, "", smNormal);
    ASSERT_EQ(e.Edit.TopLine(), 26);
    watch.Edit = &e.Edit;
    e.Edit.OnStatusChange = TStatusChangeEvent::Bind<&Watch::Changed>(&watch);
    // Lets pending changes go out before the log is emptied, so what is recorded from here on
    // comes from Clear alone.
    e.Edit.StatusChanged(0);
    watch.Seen.clear();

    e.Edit.Lines().Clear();

    // The caret report comes from inside the clearing: all 60 lines are still there, the
    // selection and the caret are already at (1, 1) and both undo lists are empty.
    ASSERT_FALSE(watch.Seen.empty());
    const auto caretReport = std::find_if(watch.Seen.begin(), watch.Seen.end(),
                                          [](const auto& s) { return (s.changes & stCaretY) != 0; });
    // Has to be fatal: the checks below dereference the iterator.
    ASSERT_NE(caretReport, watch.Seen.end());
    EXPECT_EQ(caretReport->lines, 60);
    EXPECT_EQ(caretReport->caret, (TPoint{1, 1}));
    EXPECT_EQ(caretReport->begin, (TPoint{1, 1}));
    EXPECT_EQ(caretReport->end, (TPoint{1, 1}));
    EXPECT_EQ(caretReport->undoItems, 0);

    EXPECT_EQ(e.Edit.Lines().Count(), 0);
    EXPECT_EQ(e.Edit.TopLine(), 1);
    EXPECT_EQ(e.Edit.LeftChar(), 1);
    EXPECT_FALSE(e.Edit.SelAvail());
    // stTextCleared is collected, not reported: it goes out with the next report.
    for (const auto& s : watch.Seen)
        EXPECT_EQ(s.changes & stTextCleared, 0);
    EXPECT_EQ(e.Edit.PendingStatusChanges(), stTextCleared);
    watch.Seen.clear();
    // Any other status change would do. Its report must be a single one that carries the collected
    // flag together with its own.
    e.Edit.SetInsertMode(false);
    ASSERT_EQ(watch.Seen.size(), 1u);
    EXPECT_EQ(watch.Seen[0].changes, stTextCleared | stInsertMode);
}

// ---- view --------------------------------------------------------------------------------------

TEST(CustomCodeEditView, TopLineScrollsPixelsForLessThanAWindow)
{
    struct Case {
        int from, to, want;
        const char* paint;  // the scroll or repaint it causes, or "" for none
    };
    // A move by n lines scrolls n x 16 pixels with the sign reversed: from 1 to 6 gives -80, from
    // 1 to 25 gives -384. From 1 to 26 is 25 lines, a whole window, so no row on screen could be
    // reused. The top line is limited to 1 and to the last line, which turns 1000 into 50.
    for (const Case& c : std::initializer_list<Case>{
             {1, 6, 6, "scroll 0,-80"},
             {6, 1, 1, "scroll 0,80"},
             {1, 25, 25, "scroll 0,-384"},
             {1, 26, 26, "invalidate-all"},  // a whole window (25 lines) or more repaints
             {30, 5, 5, "invalidate-all"},
             {1, 0, 1, ""},
             {10, 1000, 50, "invalidate-all"},
         }) {
        Editor e;
        e.SetNumberedLines(50);
        e.Edit.SetTopLine(c.from);
        StatusLog log;
        e.Edit.OnStatusChange = TStatusChangeEvent::Bind<&StatusLog::Changed>(&log);
        e.Edit.StatusChanged(0);
        log.Log.clear();
        e.Host.Clear();
        e.Edit.SetTopLine(c.to);
        EXPECT_EQ(e.Edit.TopLine(), c.want) << c.from << " -> " << c.to;
        // Only painting is compared. The blank after "scroll" keeps out the "scrollbar" calls,
        // which a changed top line may record too.
        std::vector<std::string> paints;
        for (const std::string& call : e.Host.Calls())
            if (call.rfind("scroll ", 0) == 0 || call.rfind("invalidate", 0) == 0)
                paints.push_back(call);
        EXPECT_EQ(paints, std::string(c.paint).empty() ? std::vector<std::string>{}
                                                        : std::vector<std::string>{c.paint})
            << c.from << " -> " << c.to;
        if (c.want != c.from) {
            EXPECT_EQ(log.Log, std::vector<TStatusChanges>{stTopLine});
            EXPECT_EQ(e.Host.ScrollInfo(TScrollBarKind::sbVertical).Pos, c.want);
        } else {
            EXPECT_TRUE(log.Log.empty());
        }
    }
}

TEST(CustomCodeEditView, LeftCharClampsToTheWidestLineAndRepaintsTheText)
{
    Editor e;
    // 80 visible columns.
    e.Host.SetClientSize(30 + 2 + 80 * 8, 400);
    // The control works with the size it measured last, so a test that resizes the host has to
    // announce it. Here (672 - 32) / 8 gives the 80 columns.
    e.Edit.WindowMetricsChanged(false);
    ASSERT_EQ(e.Edit.VisibleColumns(), 80);
    e.SetText({"short"});
    struct Case {
        int value, want;
    };
    // The text is narrower than MaxLeftChar, so that value sets the limit: 1024 - 80 + 1 = 945 is
    // the last position that still fills the window. The text origin moves left with it and turns
    // negative, for column 100 to 32 - 99 x 8 = -760.
    for (const Case& c : std::initializer_list<Case>{{5000, 945}, {0, 1}, {-3, 1}, {100, 100}}) {
        e.Edit.SetLeftChar(c.value);
        EXPECT_EQ(e.Edit.LeftChar(), c.want) << c.value;
        EXPECT_EQ(e.Edit.TextOriginX(), 32 - (c.want - 1) * 8) << c.value;
    }
    e.Edit.SetLeftChar(1);
    e.Host.Clear();
    // A horizontal move repaints the text area, 672 - 30 = 642 pixels wide, instead of scrolling
    // pixels.
    e.Edit.SetLeftChar(2);
    EXPECT_EQ(e.Calls("invalidate"), (std::vector<std::string>{"invalidate 30,0 642x400 noerase"}));
    EXPECT_FALSE(e.Host.Called("scroll 0"));

    // A line wider than MaxLeftChar can be scrolled to its end, tabs counted as display columns.
    e.SetText({std::string(1500, 'x') + "\t" + std::string(499, 'y')});  // 1500 + 4 + 499 = 2003 columns
    // The tab follows 1500 characters and reaches the next multiple of 8, 1504, so it is 4 columns
    // wide. The range ends one column after the 2003 of the text, which leaves room for the caret
    // behind the last character; that gives 2004 - 80 + 1 = 1925.
    e.Edit.SetLeftChar(5000);
    EXPECT_EQ(e.Edit.LeftChar(), 2004 - 80 + 1);
    EXPECT_EQ(e.Host.ScrollInfo(TScrollBarKind::sbHorizontal), (TScrollInfo{1, 2004, 80, 1925}));
}

TEST(CustomCodeEditView, CaretMovesScrollTheViewJustEnough)
{
    struct Case {
        const char* name;
        TPoint from, to;
        int left, top;
    };
    Editor e;
    e.Host.SetClientSize(30 + 2 + 80 * 8, 25 * 16);
    e.Edit.WindowMetricsChanged(false);
    std::vector<std::string> lines(100, std::string(300, 'x'));
    lines[0] = std::string(10, '\t') + "end";  // display columns 81.. for the characters after the tabs
    e.SetText(lines);
    for (const Case& c : std::initializer_list<Case>{
             {"column 100 from the left edge", {1, 2}, {100, 2}, 21, 1},
             {"column 81 stays at the right border", {1, 2}, {81, 2}, 1, 1},
             {"column 82 scrolls to show it in the last whole cell", {1, 2}, {82, 2}, 3, 1},
             {"back left of the window", {100, 2}, {5, 2}, 5, 1},
             {"after ten tabs is display column 81", {1, 2}, {11, 1}, 1, 1},
             {"after ten tabs and a character is display column 82", {1, 2}, {12, 1}, 3, 1},
             {"line 30 becomes the last visible line", {1, 2}, {1, 30}, 1, 6},
             {"line 25 is still visible", {1, 2}, {1, 25}, 1, 1},
             {"back above the window", {1, 60}, {1, 3}, 1, 3},
         }) {
        // The editor is shared by the cases and the result depends on the view a move starts from,
        // so going to (1, 1) first brings both scroll positions back to 1.
        e.Edit.SetCaretXY({1, 1});
        e.Edit.SetCaretXY(c.from);
        e.Edit.SetCaretXY(c.to);
        EXPECT_EQ(e.Edit.LeftChar(), c.left) << c.name;
        EXPECT_EQ(e.Edit.TopLine(), c.top) << c.name;
    }
}

TEST(CustomCodeEditView, WindowSmallerThanACellStillFollowsTheCaret)
{
    Editor e;
    e.SetText(std::vector<std::string>(100, std::string(100, 'x')));
    e.Host.SetClientSize(20, 10);  // narrower than the gutter, lower than a line
    e.Edit.WindowMetricsChanged(false);
    ASSERT_LE(e.Edit.VisibleColumns(), 0);
    ASSERT_EQ(e.Edit.VisibleLines(), 0);
    struct Case {
        TPoint caret;
    };
    // With no visible column or line, the plain formula would scroll past the caret. The caret's
    // own column and line must become the first ones instead, in either direction of the move.
    for (const Case& c : std::initializer_list<Case>{{{50, 30}}, {{10, 5}}, {{60, 80}}, {{1, 1}}}) {
        e.Edit.SetCaretXY(c.caret);
        EXPECT_EQ(e.Edit.LeftChar(), c.caret.X) << c.caret.X << "," << c.caret.Y;
        EXPECT_EQ(e.Edit.TopLine(), c.caret.Y) << c.caret.X << "," << c.caret.Y;
    }
}

TEST(CustomCodeEditView, ScrollBarsShowTheFullRange)
{
    Editor e;
    std::vector<std::string> lines(40000, "x");
    e.SetText(lines);
    e.Edit.SetTopLine(39000);
    // No scaling to 16 bits, however long the text.
    EXPECT_EQ(e.Host.ScrollInfo(TScrollBarKind::sbVertical), (TScrollInfo{1, 40024, 25, 39000}));
    EXPECT_EQ(e.Host.ScrollInfo(TScrollBarKind::sbHorizontal), (TScrollInfo{1, 1024, 76, 1}));

    // An empty text still has a range of at least 1..1.
    e.SetText({});
    EXPECT_EQ(e.Host.ScrollInfo(TScrollBarKind::sbVertical), (TScrollInfo{1, 24, 25, 1}));

    e.Edit.SetScrollBars(ssVertical);
    e.Host.Clear();
    e.Edit.RefreshScrollBars();
    EXPECT_EQ(e.Host.Calls(), (std::vector<std::string>{"scrollbar v 1..24 page 25 pos 1"}));
    e.Edit.SetScrollBars(ssNone);
    e.Host.Clear();
    e.Edit.RefreshScrollBars();
    EXPECT_TRUE(e.Host.Calls().empty());
}

// A text shown whole from its first line has nothing to scroll: its bar's range is no longer than
// the page (the thumb fills the bar, the bar is disabled). A longer text, or a short one scrolled
// down, gets the range that lets its last line be scrolled to the top.
TEST(CustomCodeEditView, VerticalBarOfATextThatFitsHasNothingToScroll)
{
    struct Case { int lines, top; TScrollInfo want; };
    for (const Case& c : std::initializer_list<Case>{
             {0, 1, {1, 24, 25, 1}},
             {1, 1, {1, 25, 25, 1}},
             {10, 1, {1, 25, 25, 1}},
             {25, 1, {1, 25, 25, 1}},
             {26, 1, {1, 50, 25, 1}},
             {10, 3, {1, 34, 25, 3}},  // scrolled down: the bar leads back up
             {26, 2, {1, 50, 25, 2}},
         }) {
        Editor e;
        ASSERT_EQ(e.Edit.VisibleLines(), 25);
        e.SetNumberedLines(c.lines);
        e.Edit.SetTopLine(c.top);
        const TScrollInfo bar = e.Host.ScrollInfo(TScrollBarKind::sbVertical);
        EXPECT_EQ(bar, c.want) << c.lines << " lines from " << c.top;
        const bool scrollable = bar.Max - bar.Min + 1 > bar.Page;
        EXPECT_EQ(scrollable, c.lines > 25 || c.top > 1) << c.lines << " lines from " << c.top;
    }
    // Scrolled back to the top, the short text has nothing to scroll again; grown past the
    // window, it has.
    Editor e;
    e.SetNumberedLines(10);
    e.Edit.SetTopLine(4);
    e.Edit.SetTopLine(1);
    EXPECT_EQ(e.Host.ScrollInfo(TScrollBarKind::sbVertical), (TScrollInfo{1, 25, 25, 1}));
    e.SetNumberedLines(30);
    EXPECT_EQ(e.Host.ScrollInfo(TScrollBarKind::sbVertical), (TScrollInfo{1, 54, 25, 1}));
}

// The frame belongs to the window's style: a change of the border style repaints the window
// whole, which is when the window takes the new style up.
TEST(CustomCodeEditView, BorderStyleChangeRepaintsTheWindow)
{
    Editor e;
    EXPECT_EQ(e.Edit.BorderStyle(), bsSingle);
    struct Case { TBorderStyle style; bool repainted; };
    // The order of the cases matters: the editor keeps its style from one case to the next, so a
    // repeated style must paint nothing.
    for (const Case& c : std::initializer_list<Case>{{bsSingle, false}, {bsNone, true}, {bsNone, false}, {bsSingle, true}}) {
        e.Host.Clear();
        e.Edit.SetBorderStyle(c.style);
        EXPECT_EQ(e.Edit.BorderStyle(), c.style);
        EXPECT_EQ(e.Host.Calls(), c.repainted ? std::vector<std::string>{"invalidate-all"} : std::vector<std::string>{})
            << int(c.style);
    }
}

TEST(CustomCodeEditView, ScrollBarAndCaretUpdatesWaitForThePaintLock)
{
    Editor e;
    e.Host.SetFocused(true);
    e.SetNumberedLines(50);
    // While the lock is held the new positions are taken over but not shown. Releasing it must
    // bring exactly one vertical bar update and one caret move, both with the final positions.
    e.Edit.IncPaintLock();
    e.Host.Clear();
    e.Edit.SetTopLine(3);
    e.Edit.SetCaretXY({2, 10});
    EXPECT_FALSE(e.Host.Called("scrollbar"));
    EXPECT_FALSE(e.Host.Called("caret-pos"));
    e.Edit.DecPaintLock();
    EXPECT_EQ(e.Calls("scrollbar v"), (std::vector<std::string>{"scrollbar v 1..74 page 25 pos 3"}));
    // Column 2 of line 10 with top line 3: x = 32 + 8 - 1, y = 7 x 16 + 1.
    EXPECT_EQ(e.Calls("caret-pos"), (std::vector<std::string>{"caret-pos 39,113"}));
}

TEST(CustomCodeEditView, CaretExistsOnlyWhileFocused)
{
    Editor e;
    e.SetText({"abc"});
    e.Host.Clear();
    // Without focus no caret call may reach the host. The flag sfCaretChanged remembers that the
    // caret still has to be placed, and it is cleared once that has been done with focus.
    e.Edit.CreateEditorCaret();
    e.Edit.SetCaretXY({2, 1});
    EXPECT_FALSE(e.Host.Called("caret"));
    EXPECT_TRUE(e.Edit.EditorState() & sfCaretChanged);

    e.Host.SetFocused(true);
    e.Host.Clear();
    // The line caret is 2 pixels wide and 2 less than the line height. At column 2 it is at x 32 +
    // 8 - 1 = 39, one pixel left of the character cell, and one pixel below the top of the line.
    e.Edit.CreateEditorCaret();
    EXPECT_EQ(e.Host.Calls(), (std::vector<std::string>{"caret-create 2x14", "caret-pos 39,1", "caret-show",
                                                        "ime-pos 39,1"}));
    EXPECT_TRUE(e.Host.CaretShown());
    EXPECT_FALSE(e.Edit.EditorState() & sfCaretChanged);

    // Overwrite mode uses the block caret; a caret scrolled out of the window is hidden.
    e.Host.Clear();
    e.Edit.SetInsertMode(false);
    EXPECT_EQ(e.Calls("caret-create"), (std::vector<std::string>{"caret-create 8x14"}));
    e.Host.Clear();
    // Column 2 is now left of the first visible column, so the caret is hidden yet still moved.
    // The block caret has the width of a cell and no shift to the left: 32 + (2 - 3) x 8 = 24.
    e.Edit.SetLeftChar(3);
    e.Edit.PlaceCaret();
    EXPECT_EQ(e.Calls("caret-"), (std::vector<std::string>{"caret-hide", "caret-pos 24,1"}));
    EXPECT_FALSE(e.Host.CaretShown());
}

TEST(CustomCodeEditView, InvalidateLinesCoversTheVisibleRowsOfARange)
{
    struct Case {
        int first, last;
        bool gutter;
        const char* want;  // "" for nothing
    };
    Editor e;
    e.SetNumberedLines(100);
    e.Edit.SetTopLine(11);
    for (const Case& c : std::initializer_list<Case>{
             {-1, -1, false, "invalidate 30,0 610x400 noerase"},
             {-1, -1, true, "invalidate 0,0 30x400 noerase"},
             {13, 11, false, "invalidate 30,0 610x48 noerase"},  // swapped
             {1, 11, false, "invalidate 30,0 610x16 noerase"},   // cut at the top line
             {36, 99, true, "invalidate 0,400 30x16 noerase"},   // the partly visible row below
             {37, 40, false, ""},
             {1, 10, false, ""},
         }) {
        e.Host.Clear();
        if (c.gutter)
            e.Edit.InvalidateGutterLines(c.first, c.last);
        else
            e.Edit.InvalidateLines(c.first, c.last);
        EXPECT_EQ(e.Host.Calls(), std::string(c.want).empty() ? std::vector<std::string>{}
                                                               : std::vector<std::string>{c.want})
            << c.first << ".." << c.last << (c.gutter ? " gutter" : "");
    }
    // An invisible control records nothing, neither for the whole text nor for a gutter row that
    // would otherwise be on screen.
    e.Host.SetVisible(false);
    e.Host.Clear();
    e.Edit.InvalidateLines(-1, -1);
    e.Edit.InvalidateGutterLines(12, 12);
    EXPECT_TRUE(e.Host.Calls().empty());
}

TEST(CustomCodeEditView, PointToPositionFindsTheNearestCharacterBoundary)
{
    struct Case {
        int x, y;
        TPoint want;
    };
    Editor e;
    e.SetText({"\tx", "abc"});
    // Text starts at x 32; the tab covers display columns 1-8 (pixels 32..95), "x" column 9.
    for (const Case& c : std::initializer_list<Case>{
             {35, 0, {1, 1}},    // within half a cell of the tab's left edge
             {36, 5, {2, 1}},    // half a cell: rounds away, after the tab
             {70, 15, {2, 1}},   // over the tab
             {104, 0, {3, 1}},   // right edge of the character after the tab
             {32 + 12 * 8, 0, {6, 1}},  // past the end of the line
             {0, 0, {1, 1}},     // over the gutter
             {32 + 2 * 8, 16, {3, 2}},
             {32 + 5 * 8, 40, {6, 3}},  // a line past the text: boundary + 1
         }) {
        EXPECT_EQ(e.Edit.PointToPosition(c.x, c.y), c.want) << c.x << "," << c.y;
    }
    // The first visible column counts in.
    e.SetText({std::string(200, 'x')});
    e.Edit.SetLeftChar(11);
    // Ten columns are scrolled out, so the pixel where the text area starts belongs to column 11.
    // PositionToPoint goes the other way and returns a y one pixel below the top of the line.
    EXPECT_EQ(e.Edit.PointToPosition(32, 0), (TPoint{11, 1}));
    EXPECT_EQ(e.Edit.PositionToPoint({11, 1}), (TPoint{32, 1}));

    // A click past the end of a line puts the caret past it (scroll past the end of line is on).
    e.SetText({"ab"});
    // Six whole cells from the start of the text give column 7, although the line has just two
    // characters.
    e.Edit.MoveCaretToPixel(32 + 6 * 8, 3);
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{7, 1}));
}
