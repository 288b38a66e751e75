// The command processor and the commands that move the caret or the selection without changing
// the text: events around every command, movement, paging and scrolling, word boundaries, word
// selection, modes, and what a read-only editor refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEditor.h"
#include "editor/CodeEdit.h"
#include "editor/EditorCommands.h"
#include "platform/Clipboard.h"
#include "support/InProcessClipboard.h"
#include "support/RecordingEditHost.h"

namespace {

// Cells of the recording window's font: 8 by 16 pixels.
constexpr int kCellWidth = 8;
// Resize multiplies by this to turn rows into pixels: 20 rows make a window 320 pixels high, and 0
// rows one of height 0.
constexpr int kCellHeight = 16;

// The table-driven tests build a new one for each row, so caret, selection, modes and undo items
// never carry over from one case to the next.
struct Editor : TTestEditor<TCodeEdit> {
    explicit Editor(const std::vector<std::string>& lines, TCodeEditorOptions options = CODE_EDIT_DEFAULT_OPTIONS)
        : TTestEditor(lines, options)
    {
    }
    // A text area of Columns by Rows cells (the gutter comes on top).
    void Resize(int columns, int rows)
    {
        // For 10 columns the text area is 80 pixels wide. The gutter and the 2 extra pixels are
        // added first; without the 2, only 78 would be left and the tenth column would no longer
        // fit. The size has to be set before the editor is told about it on the next line.
        Host.SetClientSize(Edit.PaintedGutterWidth() + 2 + columns * kCellWidth, rows * kCellHeight);
        Edit.WindowMetricsChanged(false);
    }
    // What data points to depends on the command: a TPoint for ecGotoXY and ecSelGotoXY, text for
    // ecImeStr. The remaining commands are sent with null.
    void Cmd(TCodeEditorCommand c, char ch = '\0', void* data = nullptr) { Edit.CommandProcessor(c, ch, data); }
};

std::vector<std::string> Numbered(int count)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back("line " + std::to_string(i));
    return lines;
}

// Identifiers are letters, digits and the underscore.
class TWordHighlighter : public TCustomHighlighter {
public:
    // Both attribute getters return null, so this highlighter adds no styling; the word tests
    // depend on IdentifierChars alone.
    THighlighterAttributes* DefaultAttribute(int) const override { return nullptr; }
    TCharSet IdentifierChars() const override
    {
        TCharSet set;
        // The loop counts in int from 0 to 255 because std::isalnum is defined only for unsigned
        // char values and EOF; a plain char could be negative for the upper half.
        for (int c = 0; c < 256; ++c)
            if (std::isalnum(c) || c == '_')
                set.set(static_cast<size_t>(c));
        return set;
    }
    bool EndOfLine() const override { return FPos >= FLine.size(); }
    // Every token is a single character. At the end of the line substr still gives an empty view,
    // but with FPos beyond the size it would throw, so Next must not be called once EndOfLine is
    // true.
    std::string_view GetToken() const override { return std::string_view(FLine).substr(FPos, 1); }
    THighlighterAttributes* GetTokenAttribute() const override { return nullptr; }
    int GetTokenKind() const override { return 0; }
    int GetTokenPos() const override { return static_cast<int>(FPos); }
    void Next() override { ++FPos; }
    void SetLine(std::string_view NewValue, int) override
    {
        // The line is copied, so the views from GetToken point into FLine and not into the
        // caller's text. They become invalid with the next SetLine.
        FLine = NewValue;
        FPos = 0;
    }

private:
    std::string FLine;
    size_t FPos = 0;
};

// The three handlers write into one Log, so comparing it checks the order of the events across
// handlers as well as their arguments.
struct TCommandLog : TObject {
    std::vector<std::string> Log;
    TCodeEditorCommand Replace = ecNone;  // what OnProcessCommand turns an ecChar into (ecNone: cancel)
    char ReplaceChar = 0;
    // Must be false for a plain run: Replace defaults to ecNone, so replacing without this switch
    // would cancel every ecChar.
    bool Change = false;
    void Process(TObject*, TCodeEditorCommand& command, char& ch, void*)
    {
        // Logged before the replacement below, so this entry shows what the caller sent, while the
        // one from Processed shows what came out of the handler. A NUL character is written as
        // '-'.
        Log.push_back("process " + std::to_string(command) + " " + std::string(1, ch ? ch : '-'));
        if (Change && command == ecChar) {
            // The arguments are references, so the editor carries on with the new values. Turning
            // 511 with 'x' into ecDeleteChar with 0 is logged as "process 511 x", then "processed
            // 502 -".
            command = Replace;
            ch = ReplaceChar;
        }
    }
    void User(TObject*, TCodeEditorCommand& command, char&, void*) { Log.push_back("user " + std::to_string(command)); }
    void Processed(TObject*, TCodeEditorCommand& command, char& ch, void*)
    {
        Log.push_back("processed " + std::to_string(command) + " " + std::string(1, ch ? ch : '-'));
    }
};

}  // namespace

TEST(CommandProcessor, EventsAroundEveryCommand)
{
    struct Case {
        const char* name;
        TCodeEditorCommand command;
        bool change;
        TCodeEditorCommand replace;
        char replaceChar;
        std::string want;
        std::vector<std::string> log;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"a command runs between the two events", ecChar, false, ecNone, 0, "xab",
              {"process 511 x", "processed 511 x"}},
             {"the handler may change the character", ecChar, true, ecChar, 'y', "yab",
              {"process 511 x", "processed 511 y"}},
             {"the handler may change the command", ecChar, true, ecDeleteChar, 0, "b",
              {"process 511 x", "processed 502 -"}},
             // Cancelled with ecNone: nothing runs, and the processed event still fires.
             {"cancelled", ecChar, true, ecNone, 0, "ab", {"process 511 x", "processed 0 -"}},
             {"a user command goes to its own event and is never executed", 1001, false, ecNone, 0, "ab",
              {"user 1001", "processed 1001 x"}},
         }) {
        Editor e({"ab"});
        TCommandLog log;
        log.Change = c.change;
        log.Replace = c.replace;
        log.ReplaceChar = c.replaceChar;
        e.Edit.OnProcessCommand = TProcessCommandEvent::Bind<&TCommandLog::Process>(&log);
        e.Edit.OnProcessUserCommand = TProcessCommandEvent::Bind<&TCommandLog::User>(&log);
        e.Edit.OnCommandProcessed = TProcessCommandEvent::Bind<&TCommandLog::Processed>(&log);
        // Every case sends 'x', also the user command, whose "processed 1001 x" shows that the
        // character arrives unchanged although nothing is inserted.
        e.Cmd(c.command, 'x');
        EXPECT_EQ(e.Text(), std::vector<std::string>{c.want}) << c.name;
        EXPECT_EQ(log.Log, c.log) << c.name;
    }
}

TEST(CommandProcessor, CaretMovement)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        TCodeEditorOptions options;
        TPoint caret;
        std::vector<TCodeEditorCommand> commands;
        TPoint want;
        // Columns start at 1, so an X of 0 cannot be a real selection start and can stand for no
        // selection.
        TPoint wantBegin{0, 0}, wantEnd{0, 0};  // the selection when wantBegin.X > 0, else none
    };
    const TCodeEditorOptions kPast = CODE_EDIT_DEFAULT_OPTIONS;
    // Without this option the caret cannot go beyond the text. In "de" the end is column 3: a move
    // right from there goes to (1, 3) here, but to (4, 2) with kPast.
    const TCodeEditorOptions kNoPast = CODE_EDIT_DEFAULT_OPTIONS & ~eoScrollPastEol;
    // The lengths 3, 2, 5, 1 and 0 differ so that clamping shows: going up from column 5 of
    // "fghij" lands on column 3 of "de". The empty last line puts the end of the text at (1, 5).
    const std::vector<std::string> kLines{"abc", "de", "fghij", "k", ""};
    for (const Case& c : std::initializer_list<Case>{
             {"right at the end of a line wraps to the next", kLines, kNoPast, {3, 2}, {ecRight}, {1, 3}},
             {"with scroll past end of line it goes on", kLines, kPast, {3, 2}, {ecRight}, {4, 2}},
             {"right at the end of the last line stays", kLines, kNoPast, {1, 5}, {ecRight}, {1, 5}},
             {"left at (1, 1) stays", kLines, kNoPast, {1, 1}, {ecLeft}, {1, 1}},
             {"left at column 1 goes to the end of the line above", kLines, kNoPast, {1, 4}, {ecLeft}, {6, 3}},
             {"with scroll past end of line it stays", kLines, kPast, {1, 4}, {ecLeft}, {1, 4}},
             {"up and down keep the column, clamped", kLines, kNoPast, {5, 3}, {ecUp}, {3, 2}},
             {"down past the last line stays on it", kLines, kNoPast, {1, 5}, {ecDown}, {1, 5}},
             {"select down", kLines, kPast, {3, 1}, {ecSelDown}, {3, 2}, {3, 1}, {3, 2}},
             {"a move without selecting drops the selection", kLines, kPast, {3, 1}, {ecSelDown, ecDown}, {3, 3}},
             {"select right twice extends from the anchor", kLines, kPast, {1, 1}, {ecSelRight, ecSelRight}, {3, 1},
              {1, 1}, {3, 1}},
             {"line end and line start", kLines, kPast, {2, 3}, {ecLineEnd}, {6, 3}},
             {"select to the line start", kLines, kPast, {4, 3}, {ecSelLineStart}, {1, 3}, {1, 3}, {4, 3}},
             {"editor bottom", kLines, kPast, {2, 2}, {ecEditorBottom}, {1, 5}},
             {"select to the editor top", kLines, kPast, {2, 2}, {ecSelEditorTop}, {1, 1}, {1, 1}, {2, 2}},
             {"select all", kLines, kPast, {2, 2}, {ecSelectAll}, {1, 5}, {1, 1}, {1, 5}},
             {"word right", {"ab  cd", "  ef"}, kPast, {1, 1}, {ecWordRight, ecWordRight}, {7, 1}},
             {"select word left", {"ab  cd", "  ef"}, kPast, {5, 2}, {ecSelWordLeft}, {3, 2}, {3, 2}, {5, 2}},
         }) {
        Editor e(c.lines, c.options);
        e.Edit.SetCaretXY(c.caret);
        // The commands run on the same editor, so the anchor of the first selecting move is still
        // there for the second: two ecSelRight from (1, 1) select up to (3, 1).
        for (TCodeEditorCommand command : c.commands)
            e.Cmd(command);
        EXPECT_EQ(e.Edit.CaretXY(), c.want) << c.name;
        if (c.wantBegin.X > 0) {
            EXPECT_EQ(e.Edit.BlockBegin(), c.wantBegin) << c.name;
            EXPECT_EQ(e.Edit.BlockEnd(), c.wantEnd) << c.name;
        } else {
            EXPECT_FALSE(e.Edit.SelAvail()) << c.name;
        }
    }

    // Going to a point: Data refers to it; without Data nothing happens.
    Editor e(kLines);
    TPoint target{2, 3};
    e.Cmd(ecGotoXY, '\0', &target);
    EXPECT_EQ(e.Edit.CaretXY(), target);
    // The caret already stands on target, so an unchanged position shows that null data is neither
    // read nor taken as a default point.
    e.Cmd(ecGotoXY);
    EXPECT_EQ(e.Edit.CaretXY(), target);
    TPoint other{4, 1};
    e.Cmd(ecSelGotoXY, '\0', &other);
    // The caret moved backwards from (2, 3) to (4, 1), yet BlockBegin is the earlier point. The
    // line decides the order before the column, so (4, 1) comes first despite its larger column.
    EXPECT_EQ(e.Edit.BlockBegin(), (TPoint{4, 1}));
    EXPECT_EQ(e.Edit.BlockEnd(), (TPoint{2, 3}));

    // The caret on an empty text.
    Editor empty({});
    empty.Cmd(ecEditorBottom);
    EXPECT_EQ(empty.Edit.CaretXY(), (TPoint{1, 1}));
}

TEST(CommandProcessor, PagingAndScrolling)
{
    struct Case {
        const char* name;
        TCodeEditorOptions extra;
        int rows;
        TPoint caret;
        TCodeEditorCommand command;
        int wantLine;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"page down moves a window of lines", 0, 20, {1, 1}, ecPageDown, 21},
             {"half a page", eoHalfPageScroll, 20, {1, 1}, ecPageDown, 11},
             {"half a page, one less", eoHalfPageScroll | eoScrollByOneLess, 20, {1, 1}, ecPageDown, 10},
             {"page up", 0, 20, {1, 30}, ecPageUp, 10},
             {"page up never above line 1", 0, 20, {1, 5}, ecPageUp, 1},
             {"page down never past the last line", 0, 20, {1, 90}, ecSelPageDown, 100},
             // A window smaller than one line still moves by one, never backwards.
             {"a window lower than a line pages by one", 0, 0, {1, 50}, ecPageDown, 51},
             {"also with one less", eoScrollByOneLess, 0, {1, 50}, ecPageDown, 51},
             {"one line, one less", eoScrollByOneLess, 1, {1, 50}, ecPageUp, 49},
             {"half of one line", eoHalfPageScroll, 1, {1, 50}, ecPageDown, 51},
         }) {
        // The first row's step from 1 to 21 needs defaults without half-page scrolling or the
        // one-less option. With 20 rows, half a page moves 10 lines, to 11, and one less moves 9,
        // to 10.
        Editor e(Numbered(100), CODE_EDIT_DEFAULT_OPTIONS | c.extra);
        e.Resize(40, c.rows);
        // The expected lines are worked out from the row count, so a wrong window size has to stop
        // the test here before it looks like a paging error.
        ASSERT_EQ(e.Edit.VisibleLines(), c.rows) << c.name;
        e.Edit.SetCaretXY(c.caret);
        e.Cmd(c.command);
        EXPECT_EQ(e.Edit.CaretY(), c.wantLine) << c.name;
    }

    // The page top and bottom, and scrolling that pulls the caret into the window.
    Editor e(Numbered(100));
    e.Resize(10, 20);
    e.Edit.SetTopLine(31);
    e.Edit.SetCaretXY({2, 40});
    e.Cmd(ecPageTop);
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{2, 31}));
    e.Cmd(ecPageBottom);
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{2, 50}));
    e.Cmd(ecScrollUp);
    EXPECT_EQ(e.Edit.TopLine(), 30);
    EXPECT_EQ(e.Edit.CaretY(), 49);
    e.Edit.SetCaretXY({2, 30});
    e.Cmd(ecScrollDown);
    EXPECT_EQ(e.Edit.TopLine(), 31);
    EXPECT_EQ(e.Edit.CaretY(), 31);
    e.Edit.SetCaretXY({20, 31});
    // Set after the caret, because placing the caret at column 20 may itself scroll the view.
    e.Edit.SetLeftChar(5);
    e.Cmd(ecScrollLeft);
    EXPECT_EQ(e.Edit.LeftChar(), 4);
    // The ten whole columns are now 4 to 13, but the caret may also stand at the right edge just
    // behind them, so the limit is 4 + 10 = 14.
    EXPECT_EQ(e.Edit.CaretX(), 14);
    e.Edit.SetCaretXY({5, 31});
    e.Cmd(ecScrollRight);
    EXPECT_EQ(e.Edit.LeftChar(), 5);
    // Column 5 is now the leftmost visible one, so the caret can stay. The next scroll makes that
    // column 6 and pushes the caret along.
    EXPECT_EQ(e.Edit.CaretX(), 5);
    e.Cmd(ecScrollRight);
    EXPECT_EQ(e.Edit.CaretX(), 6);

    // Page left and right move by the window's columns, by one in a window narrower than a column.
    e.Edit.SetCaretXY({15, 31});
    e.Cmd(ecPageLeft);
    EXPECT_EQ(e.Edit.CaretX(), 5);
    e.Resize(0, 20);
    ASSERT_EQ(e.Edit.VisibleColumns(), 0);
    e.Cmd(ecPageRight);
    EXPECT_EQ(e.Edit.CaretX(), 6);
}

TEST(CommandProcessor, AMoveToWhereTheCaretIsStillShowsTheCaret)
{
    // The view was scrolled away (wheel, scroll bar) while the caret stayed where it is.
    struct Case {
        const char* name;
        TPoint caret;
        TCodeEditorCommand command;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"Ctrl+Home at the first line", {1, 1}, ecEditorTop},
             {"Ctrl+End at the end", {9, 100}, ecEditorBottom},
             {"Home at the line start", {1, 1}, ecLineStart},
         }) {
        Editor e(Numbered(100));
        e.Resize(10, 20);
        e.Edit.SetCaretXY(c.caret);
        e.Edit.SetTopLine(c.caret.Y == 1 ? 40 : 1);
        e.Cmd(c.command);
        EXPECT_EQ(e.Edit.CaretXY(), c.caret) << c.name;
        EXPECT_LE(e.Edit.TopLine(), e.Edit.CaretY()) << c.name;
        // The last fully visible line is TopLine + VisibleLines - 1; together with the check
        // above, this accepts any scroll position that shows the caret.
        EXPECT_GE(e.Edit.TopLine() + e.Edit.VisibleLines() - 1, e.Edit.CaretY()) << c.name;
    }
}

TEST(CommandProcessor, WordBoundariesByCharacterClass)
{
    struct Case {
        const char* name;
        bool highlighter;
        std::vector<std::string> lines;
        TPoint caret;
        // Both are measured from the same caret, since asking for a word position does not move
        // it. In "foo.bar(x)" from column 9, next is 11, just behind the text, and prev is 5, the
        // start of "bar".
        TPoint next, prev;
    };
    for (const Case& c : std::initializer_list<Case>{
             // Without a highlighter every character from 33 up is a word character.
             {"to the next word", false, {"ab  cd", "  ef"}, {1, 1}, {5, 1}, {1, 1}},
             {"inside the last word: to the end of the line", false, {"ab  cd", "  ef"}, {5, 1}, {7, 1}, {1, 1}},
             {"on the last character: the first word of the next line", false, {"ab  cd", "  ef"}, {6, 1}, {3, 2},
              {5, 1}},
             {"past the end: the next line", false, {"ab", "  ef"}, {9, 1}, {3, 2}, {1, 1}},
             {"punctuation belongs to the word", false, {"a.b c"}, {1, 1}, {5, 1}, {1, 1}},
             {"at column 1 back to the end of the line above", false, {"ab", "", "cd"}, {1, 3}, {3, 3}, {1, 2}},
             {"in the blanks: on to the next word, back to the one before", false, {"ab  cd"}, {4, 1}, {5, 1}, {1, 1}},
             {"inside a word back to its start", false, {"xx abcd"}, {6, 1}, {8, 1}, {4, 1}},
             // With one, its identifier characters make the words and the rest delimits.
             {"identifiers: the dot delimits", true, {"foo.bar(x)"}, {1, 1}, {5, 1}, {1, 1}},
             {"from the dot", true, {"foo.bar(x)"}, {4, 1}, {5, 1}, {1, 1}},
             {"back over delimiters to the word before", true, {"foo.bar(x)"}, {9, 1}, {11, 1}, {5, 1}},
             {"underscores and digits are identifier characters", true, {"a_1 b"}, {1, 1}, {5, 1}, {1, 1}},
             {"no word after: the end of the line", true, {"ab ()"}, {3, 1}, {6, 1}, {1, 1}},
         }) {
        Editor e(c.lines);
        TWordHighlighter hl;
        if (c.highlighter)
            e.Edit.SetHighlighter(&hl);
        e.Edit.SetCaretXY(c.caret);
        EXPECT_EQ(e.Edit.NextWordPos(), c.next) << c.name;
        EXPECT_EQ(e.Edit.PrevWordPos(), c.prev) << c.name;
        // hl is declared after e and so is destroyed first; detaching it here keeps the editor
        // from holding a pointer to a dead highlighter.
        e.Edit.SetHighlighter(nullptr);
    }
}

TEST(CommandProcessor, DoubleClickSelectsTheWord)
{
    Editor e({"foo.bar_1 baz", "x"});
    TWordHighlighter hl;
    e.Edit.SetHighlighter(&hl);
    e.Edit.SelectWordAt({6, 1});
    EXPECT_EQ(e.Edit.BlockBegin(), (TPoint{5, 1}));
    // The end is exclusive: "bar_1" fills columns 5 to 9, so the block ends at 10, where the caret
    // is left too.
    EXPECT_EQ(e.Edit.BlockEnd(), (TPoint{10, 1}));
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{10, 1}));
    e.Edit.SelectWordAt({1, 1});
    EXPECT_EQ(e.Edit.SelText(), "foo");
    // Past the end of the line: the caret goes to the end, nothing is selected.
    e.Edit.SelectWordAt({30, 2});
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{2, 2}));
    // "foo" was still selected before this call, so the check also shows that a click past the end
    // drops an older selection.
    EXPECT_FALSE(e.Edit.SelAvail());
    e.Edit.SetHighlighter(nullptr);

    // Without a highlighter, a run of letters is a word.
    e.Edit.SelectWordAt({2, 1});
    // The rule here is narrower than the one for NextWordPos, which without a highlighter counts
    // punctuation as part of the word. Selecting stops at the dot and gives "foo", not
    // "foo.bar_1".
    EXPECT_EQ(e.Edit.SelText(), "foo");
}

TEST(CommandProcessor, ModesAndCommandsThatDoNothing)
{
    Editor e({"  ab"});
    e.Cmd(ecOverwriteMode);
    EXPECT_FALSE(e.Edit.InsertMode());
    e.Cmd(ecToggleMode);
    EXPECT_TRUE(e.Edit.InsertMode());
    // Goes back to overwrite mode, so that the ecInsertMode that follows has something to change.
    e.Cmd(ecToggleMode);
    e.Cmd(ecInsertMode);
    EXPECT_TRUE(e.Edit.InsertMode());
    e.Cmd(ecColumnSelect);
    EXPECT_EQ(e.Edit.SelectionMode(), smColumn);
    e.Cmd(ecLineSelect);
    EXPECT_EQ(e.Edit.SelectionMode(), smLine);
    e.Cmd(ecNormalSelect);
    EXPECT_EQ(e.Edit.SelectionMode(), smNormal);

    // The caret is at column 4 with the three characters before it selected, so a command that
    // wrongly acted on the selection would change the text or the block.
    e.Edit.SetCaretAndSelection({4, 1}, {1, 1}, {4, 1});
    for (TCodeEditorCommand command : {ecShiftTab, ecAutoCompletion, ecNone, static_cast<TCodeEditorCommand>(999)})
        e.Cmd(command);
    EXPECT_EQ(e.Text(), std::vector<std::string>{"  ab"});
    EXPECT_EQ(e.Edit.BlockEnd(), (TPoint{4, 1}));
    // Catches a command that changed the text and put it back, which the comparison of the text
    // would miss.
    EXPECT_FALSE(e.Edit.CanUndo());
}

TEST(CommandProcessor, ReadOnlyRefusesEveryTextChange)
{
    InProcessClipboard clipboard;
    // Gives ecPaste something to insert, and makes an ecCut that copies before it is refused
    // visible in the check at the end of the loop.
    ClipboardSetText("clip");
    for (TCodeEditorCommand command :
         {ecChar, ecImeStr, ecDeleteLastChar, ecDeleteChar, ecDeleteWord, ecDeleteLastWord, ecDeleteBOL, ecDeleteEOL,
          ecDeleteLine, ecClearAll, ecLineBreak, ecInsertLine, ecTab, ecBlockIndent, ecBlockUnindent, ecCut, ecPaste,
          ecUndo, ecRedo}) {
        Editor e({"  ab cd", "ef"});
        e.Edit.SetCaretXY({2, 2});
        e.Cmd(ecChar, 'x');  // something to undo
        e.Edit.SetCaretAndSelection({5, 1}, {3, 1}, {5, 1});
        // Has to come after the typing above, which a read-only editor would refuse. The text is
        // then "  ab cd" and "exf", with "ab" selected.
        e.Edit.SetReadOnly(true);
        std::string ime = "zz";
        // data is a pointer to non-const, so the text comes from a local string and not from a
        // literal. The 'q' goes along with every command, but would be inserted only by one that
        // uses the character.
        e.Cmd(command, 'q', command == ecImeStr ? ime.data() : nullptr);
        std::string name;
        EditorCommandToIdent(command, name);
        EXPECT_EQ(e.Text(), (std::vector<std::string>{"  ab cd", "exf"})) << name;
        // One item is the typed 'x'. An undo that got through would take it off the list, and a
        // recorded change would add a second.
        EXPECT_EQ(e.Edit.UndoList().ItemCount(), 1) << name;
        EXPECT_EQ(ClipboardGetText(), "clip") << name;
    }
    // Copying still works, and so does moving.
    Editor e({"  ab cd"});
    e.Edit.SetReadOnly(true);
    // Selecting is still allowed after the editor was made read-only; columns 3 and 4 hold the
    // "ab" that ecCopy takes.
    e.Edit.SetCaretAndSelection({5, 1}, {3, 1}, {5, 1});
    e.Cmd(ecCopy);
    EXPECT_EQ(ClipboardGetText(), "ab");
    e.Cmd(ecLineEnd);
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{8, 1}));
}
