/*
 * Feeds the editor the input a window would deliver, such as keys, mouse messages, drags, timer
 * steps, scroll requests and focus changes, and checks the text, the caret, the selection and the
 * calls that reach the host. The local Editor turns text positions into pixels and sends a gesture
 * as its separate messages in their usual order. A recording host takes the place of the window:
 * the mouse position is set on it first, because some calls take no coordinates, and its call log
 * is read afterwards. Events of the control go to a log object whose handlers share one list,
 * which keeps the order between different kinds of events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "TestEditor.h"
#include "editor/CustomCodeEdit.h"
#include "platform/StringList.h"
#include "support/RecordingEditHost.h"

namespace {

using TEdit = TCustomCodeEdit;

// An editor in a focused window of 640 x 400 pixels: 8 x 16 cells, 76 columns and 25 lines.
struct Editor : TTestEditor<TCustomCodeEdit> {
    // The base is built without text, so that focus and client size are in place before any text
    // goes in. WMSize has to follow SetClientSize, as it tells the control about the new size.
    explicit Editor(const std::vector<std::string>& lines = {}, int width = 640, int height = 400)
        : TTestEditor(TNoText{})
    {
        Host.SetFocused(true);
        Host.SetClientSize(width, height);
        Edit.WMSize();
        SetText(lines);
    }
    // The pixel a quarter into the cell of a text position, which the mouse maps back to it.
    TPoint At(int column, int line) const
    {
        // The text starts 2 pixels right of the gutter. With nothing scrolled, At(3, 2) is the
        // gutter width + 2 + 16 + 2 across and 16 + 8 down. The result holds for the current
        // LeftChar and TopLine, so it has to be computed again after a scroll.
        return {Edit.PaintedGutterWidth() + 2 + (column - Edit.LeftChar()) * 8 + 2, (line - Edit.TopLine()) * 16 + 8};
    }
    // A key press as the window delivers it: the key, then the character it types.
    void Type(uint16_t key, TShiftState shift = 0)
    {
        // KeyDown and KeyUp take the key by reference and may change it, so each gets a fresh
        // copy.
        uint16_t k = key;
        Edit.KeyDown(k, shift);
        const int c = KeyToChar(key, shift);
        // A negative result means that the key types no character, and then no KeyPress follows,
        // as with the arrow keys.
        if (c >= 0) {
            char ch = static_cast<char>(c);
            Edit.KeyPress(ch);
        }
        k = key;
        Edit.KeyUp(k, shift);
    }
    // The host's mouse position is set along with the coordinates, since DblClick and TimerExpired
    // take none. The flag of the pressed button is added to the shift state, as a window does;
    // Release leaves it out because the button is up by then.
    void Press(TPoint p, TShiftState shift = 0, TEdit::TMouseButton button = TEdit::mbLeft)
    {
        Host.SetCursorPos(p);
        Edit.MouseDown(button, static_cast<TShiftState>(shift | (button == TEdit::mbLeft ? ssLeft : ssRight)), p.X,
                       p.Y);
    }
    void Move(TPoint p, TShiftState shift = ssLeft)
    {
        Host.SetCursorPos(p);
        Edit.MouseMove(shift, p.X, p.Y);
    }
    void Release(TPoint p, TShiftState shift = 0, TEdit::TMouseButton button = TEdit::mbLeft)
    {
        Host.SetCursorPos(p);
        Edit.MouseUp(button, shift, p.X, p.Y);
    }
    void Click(TPoint p, TShiftState shift = 0)
    {
        Press(p, shift);
        Release(p, shift);
    }
    // Presses on the selection and drags it out, as far as the window takes over the drag.
    void StartDrag(TPoint from)
    {
        // The point has to lie on a selection, or the move would select text instead of dragging.
        // Twenty pixels are well beyond the drag distance of 4.
        Press(from);
        Move({from.X + 20, from.Y});
        // A failing ASSERT returns from this helper only; the test that called it goes on.
        ASSERT_TRUE(Host.Called("begin-drag"));
    }
    // The drag passes over the target before the drop, as in a real one. The source is the editor
    // itself, so the drop moves the selection unless Ctrl is in the shift state, which makes it a
    // copy.
    void Drop(TPoint to, TShiftState shift = 0)
    {
        Edit.DragOver(&Edit, to.X, to.Y, TEdit::dsDragMove);
        Edit.DragDrop(&Edit, to.X, to.Y, shift);
    }
    // Compares whole log entries, so an entry with further text after the name is not counted.
    int Calls(const std::string& call) const
    {
        return static_cast<int>(std::count(Host.Calls().begin(), Host.Calls().end(), call));
    }
};

// Numbered lines make the expected order after a move of lines, and the line a scroll has reached,
// readable from the numbers alone.
std::vector<std::string> Numbered(int count)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back("line " + std::to_string(i));
    return lines;
}

std::string P(TPoint p) { return "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")"; }

// What the editor's events report, one line each.
struct EventLog : TObject {
    // One list for all handlers keeps different events in the order they fired. Marks gets an
    // entry for each gutter click, null where the click met no mark.
    std::vector<std::string> Lines;
    std::vector<TCodeEditMark*> Marks;
    void Command(TObject*, TCodeEditorCommand& c, char& ch, void*)
    {
        // For ecChar the typed character is what matters, so it is logged in place of the number.
        // Other commands are logged by number, which is why expected rows build their text from
        // the command constants.
        Lines.push_back(c == ecChar ? std::string("ecChar ") + ch : "command " + std::to_string(c));
    }
    void KeyDown(TObject*, uint16_t& key, TShiftState) { Lines.push_back("down " + std::to_string(key)); }
    void KeyUp(TObject*, uint16_t& key, TShiftState) { Lines.push_back("up " + std::to_string(key)); }
    void MouseDown(TObject*, TEdit::TMouseButton, TShiftState, int, int) { Lines.push_back("mouse down"); }
    void DragDrop(TObject*, TObject*, int, int) { Lines.push_back("drag drop"); }
    void DblClick(TObject*) { Lines.push_back("double click"); }
    void GutterClick(TObject*, int, int, int line, TCodeEditMark* mark)
    {
        Lines.push_back("gutter " + std::to_string(line));
        Marks.push_back(mark);
    }
    void DropFiles(TObject*, int x, int y, TStrings& names)
    {
        std::string line = "files " + std::to_string(x) + "," + std::to_string(y);
        for (int i = 0; i < names.Count(); ++i)
            line += " " + std::string(names[i]);
        Lines.push_back(line);
    }
};

}  // namespace

// ---- keyboard and input method ---------------------------------------------------------------

TEST(CustomCodeEditInput, KeysRunTheirCommandOrTypeTheirCharacter)
{
    // Each row starts with "Xyz", the caret at (2,1) and the A key bound to ecLineEnd. The command
    // has to be reported between the key's down and up events. Typing b gives "Xbyz" with the
    // caret at 3, while A takes the caret to 4 and leaves the text alone.
    struct Case {
        const char* name;
        uint16_t key;
        TShiftState shift;
        std::vector<std::string> events;
        std::vector<std::string> text;
        TPoint caret;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"an unbound letter types its character", VK_B, 0, {"down 66", "ecChar b", "up 66"}, {"Xbyz"}, {3, 1}},
             {"with Shift the capital", VK_B, ssShift, {"down 66", "ecChar B", "up 66"}, {"XByz"}, {3, 1}},
             // The character message that follows a bound key is swallowed: no ecChar for "a".
             {"a bound letter runs only its command", VK_A, 0, {"down 65", "command " + std::to_string(ecLineEnd), "up 65"},
              {"Xyz"}, {4, 1}},
             {"a bound key that types no character", VK_RIGHT, 0, {"down 39", "command " + std::to_string(ecRight), "up 39"},
              {"Xyz"}, {3, 1}},
             {"Enter breaks the line without a character", VK_RETURN, 0,
              {"down 13", "command " + std::to_string(ecLineBreak), "up 13"}, {"X", "yz"}, {1, 2}},
         }) {
        Editor e({"Xyz"});
        e.Edit.Keystrokes().AddKey(ecLineEnd, VK_A, 0);
        e.Edit.SetCaretXY({2, 1});
        EventLog log;
        e.Edit.OnKeyDown = TEdit::TKeyEvent::Bind<&EventLog::KeyDown>(&log);
        e.Edit.OnKeyUp = TEdit::TKeyEvent::Bind<&EventLog::KeyUp>(&log);
        e.Edit.OnProcessCommand = TProcessCommandEvent::Bind<&EventLog::Command>(&log);
        e.Type(c.key, c.shift);
        EXPECT_EQ(log.Lines, c.events) << c.name;
        EXPECT_EQ(e.Text(), c.text) << c.name;
        EXPECT_EQ(e.Edit.CaretXY(), c.caret) << c.name;
        // The swallowing lasts for one character only.
        e.Type(VK_Q);
        // The caret stands one past the typed q and columns count from 1, so the index of q is
        // CaretX - 2. In the first row the line becomes "Xbqyz" with the caret at 4 and q at index
        // 2.
        EXPECT_EQ(e.Edit.Lines()[e.Edit.CaretY() - 1][static_cast<size_t>(e.Edit.CaretX() - 2)], 'q') << c.name;
    }
}

TEST(CustomCodeEditInput, CharacterWithoutKeyCodeAfterABoundKeyIsTyped)
{
    // A window sends a character that no key code stands for through KeyPress alone.
    Editor e({"ab"});
    // The key is bound but types nothing, so no character follows it that would have to be
    // swallowed. If the editor kept waiting for one, the lone KeyPress below would be lost.
    e.Type(VK_RIGHT);
    char c = '\xE9';
    e.Edit.KeyPress(c);
    // The literal is split because b is a hexadecimal digit and would otherwise become part of the
    // escape.
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"a\xE9" "b"}));
}

TEST(CustomCodeEditInput, KeyPressHandlerChangesTheTypedCharacter)
{
    // The handler gets the character by reference before it is inserted, so its change reaches the
    // text. The second key shows that a character it leaves alone goes in as typed.
    struct Swap : TObject {
        void Press(TObject*, char& key)
        {
            if (key == 'a')
                key = 'z';
        }
    } swap;
    Editor e({""});
    e.Edit.OnKeyPress = TEdit::TKeyPressEvent::Bind<&Swap::Press>(&swap);
    e.Type(VK_A);
    e.Type(VK_B);
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"zb"}));
}

TEST(CustomCodeEditInput, InputMethodStringGoesInOnceAndLaterTypingIsKept)
{
    Editor e({"ab"});
    e.Edit.SetCaretXY({2, 1});
    // The four characters go in through this one call, so none may be left to skip; a count of 4
    // would eat the four letters typed next. The caret ends at 2 + 4 + 4 = 10.
    e.Edit.ImeCommit("\xE4\xF6\xFC\xDF");
    EXPECT_EQ(e.Edit.ImeCharsToSkip(), 0);
    for (uint16_t key : {VK_W, VK_X, VK_Y, VK_Z})
        e.Type(key);
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"a\xE4\xF6\xFC\xDFwxyzb"}));
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{10, 1}));
    // An empty commit (a cancelled composition) changes nothing.
    e.Edit.ImeCommit("");
    EXPECT_FALSE(e.Edit.CanRedo());
    // Five items are what the string and the letters left behind, so the empty commit adds no undo
    // step.
    EXPECT_EQ(e.Edit.UndoList().ItemCount(), 5);
}

// ---- mouse -----------------------------------------------------------------------------------

TEST(CustomCodeEditInput, ClickCollapsesAndShiftClickExtends)
{
    Editor e({"alpha beta gamma", "alpha beta gamma", "alpha beta gamma"});
    EventLog log;
    e.Edit.OnMouseDown = TEdit::TMouseEvent::Bind<&EventLog::MouseDown>(&log);
    e.Click(e.At(3, 2));
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{3, 2}));
    EXPECT_FALSE(e.Edit.SelAvail());
    EXPECT_TRUE(e.Host.Called("capture"));
    EXPECT_TRUE(e.Host.Called("release-capture"));
    EXPECT_TRUE(e.Host.Called("focus"));

    e.Click(e.At(5, 3), ssShift);
    EXPECT_EQ(P(e.Edit.BlockBegin()) + P(e.Edit.BlockEnd()), "(3,2)(5,3)");
    // Extending again keeps the anchor, also before it.
    e.Click(e.At(2, 1), ssShift);
    EXPECT_EQ(P(e.Edit.BlockBegin()) + P(e.Edit.BlockEnd()), "(2,1)(3,2)");
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{2, 1}));

    e.Click(e.At(7, 3));
    EXPECT_FALSE(e.Edit.SelAvail());
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{7, 3}));
    // Each of the four clicks fires the event once, with or without Shift.
    EXPECT_EQ(log.Lines.size(), 4u);
}

// Typing, an input-method string and a backspace that joins two lines leave the anchor at the new
// caret, so that a Shift+click selects from where the caret now stands.
TEST(CustomCodeEditInput, ShiftClickAfterAnEditSelectsFromTheCaret)
{
    struct Case {
        const char* name;
        std::vector<std::string> text;
        TPoint caret;
        void (*edit)(Editor&);
        TPoint click;
        std::string selected;
    };
    // Typing xy at column 3 gives "alxypha beta" with the caret at 5, so the click at column 9
    // selects "pha ". An anchor left at column 3 would select "xypha ". The joined lines read
    // "abcd" with the caret at 3, and column 5 is one past their end.
    for (const Case& c : std::initializer_list<Case>{
             {"typing", {"alpha beta"}, {3, 1},
              [](Editor& e) {
                  e.Type(VK_X);
                  e.Type(VK_Y);
              },
              {9, 1}, "pha "},
             {"an input-method string", {"alpha beta"}, {3, 1}, [](Editor& e) { e.Edit.ImeCommit("xy"); }, {9, 1},
              "pha "},
             {"a backspace joining two lines", {"ab", "cd"}, {1, 2}, [](Editor& e) { e.Type(VK_BACK); }, {5, 1},
              "cd"},
         }) {
        Editor e(c.text);
        // A click sets the anchor as a user would, so the edit that follows has to move it along
        // with the caret.
        e.Click(e.At(c.caret.X, c.caret.Y));
        c.edit(e);
        e.Click(e.At(c.click.X, c.click.Y), ssShift);
        EXPECT_EQ(e.Edit.SelText(), c.selected) << c.name;
    }
}

// A press on the selection can begin a click or a drag, so the selection stays until the mouse has
// gone 4 pixels in one direction or the button comes up. After a plain click the caret stands
// where the button was released, not where it was pressed.
TEST(CustomCodeEditInput, PressOnTheSelectionCollapsesOnReleaseOrStartsADrag)
{
    Editor e({"alpha beta gamma"});
    e.Select(smNormal, {1, 1}, {11, 1});
    e.Press(e.At(3, 1));
    EXPECT_TRUE(e.Edit.SelAvail()) << "a press on the selection waits for a drag";
    // Less than the drag distance (4 pixels) in both directions is no drag.
    e.Move({e.At(3, 1).X + 3, e.At(3, 1).Y - 3});
    EXPECT_FALSE(e.Host.Called("begin-drag"));
    e.Release(e.At(4, 1));
    EXPECT_FALSE(e.Edit.SelAvail());
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{4, 1}));

    e.Select(smNormal, {1, 1}, {11, 1});
    e.Press(e.At(3, 1));
    // Four pixels downward are enough, without any sideways movement.
    e.Move({e.At(3, 1).X, e.At(3, 1).Y + 4});
    EXPECT_EQ(e.Calls("begin-drag"), 1);
    e.Release(e.At(9, 1));
    EXPECT_EQ(P(e.Edit.BlockBegin()) + P(e.Edit.BlockEnd()), "(1,1)(11,1)") << "a drag leaves the selection alone";

    // A read-only editor takes no drop, so a press on its selection starts a new selection.
    e.Edit.SetReadOnly(true);
    // The log still holds the begin-drag from above, which would make the check below fail.
    e.Host.Clear();
    e.Press(e.At(3, 1));
    EXPECT_FALSE(e.Edit.SelAvail());
    e.Move(e.At(6, 1));
    e.Release(e.At(6, 1));
    EXPECT_FALSE(e.Host.Called("begin-drag"));
    EXPECT_EQ(P(e.Edit.BlockBegin()) + P(e.Edit.BlockEnd()), "(3,1)(6,1)");
}

// With a popup menu the right button leaves caret and selection as they are, so that a menu
// command can still act on the selected text. Without one, a right click sets the caret and
// collapses the selection like a left click.
TEST(CustomCodeEditInput, RightClickWithPopupMenuKeepsTheSelection)
{
    for (bool popup : {true, false}) {
        Editor e({"alpha beta gamma", "alpha beta gamma"});
        e.Edit.SetHasPopupMenu(popup);
        EventLog log;
        e.Edit.OnMouseDown = TEdit::TMouseEvent::Bind<&EventLog::MouseDown>(&log);
        e.Select(smNormal, {1, 1}, {6, 1});
        e.Edit.SetCaretXY({6, 1});
        e.Press(e.At(3, 2), 0, TEdit::mbRight);
        e.Release(e.At(3, 2), 0, TEdit::mbRight);
        if (popup) {
            EXPECT_TRUE(log.Lines.empty()) << "not even OnMouseDown fires";
            EXPECT_EQ(P(e.Edit.BlockBegin()) + P(e.Edit.BlockEnd()), "(1,1)(6,1)");
            EXPECT_EQ(e.Edit.CaretXY(), (TPoint{6, 1}));
        } else {
            EXPECT_EQ(log.Lines.size(), 1u);
            EXPECT_FALSE(e.Edit.SelAvail());
            EXPECT_EQ(e.Edit.CaretXY(), (TPoint{3, 2}));
        }
    }
}

TEST(CustomCodeEditInput, DoubleClickSelectsAWordThatTheFollowingPressKeeps)
{
    Editor e({"alpha beta gamma"});
    EventLog log;
    e.Edit.OnDblClick = TNotifyEvent::Bind<&EventLog::DblClick>(&log);
    // Column 8 lies within "beta", which takes up columns 7 to 10. A double click arrives as a
    // full click, DblClick, a second press with ssDouble, and a release. Handled as an ordinary
    // press, the second one would collapse the word that was just selected.
    const TPoint p = e.At(8, 1);
    e.Click(p);
    e.Edit.DblClick();
    e.Press(p, ssDouble);
    e.Release(p);
    EXPECT_EQ(e.Edit.SelText(), "beta");
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"double click"}));
    // The next click is an ordinary one again.
    e.Click(e.At(2, 1));
    EXPECT_FALSE(e.Edit.SelAvail());

    // Over the gutter only the event fires.
    e.Host.SetCursorPos({3, 8});
    // DblClick takes no coordinates, so the position comes from the host, where x = 3 lies over
    // the gutter.
    e.Edit.DblClick();
    EXPECT_FALSE(e.Edit.SelAvail());
    EXPECT_EQ(log.Lines.size(), 2u);
}

// The arrow over the selection tells that it can be dragged, so it depends on eoDragDropEditing:
// with the option off, the same point gets the text cursor. Over the gutter it is the gutter's own
// Cursor that counts, whatever that is set to.
TEST(CustomCodeEditInput, CursorShapeOverGutterSelectionAndText)
{
    Editor e({"alpha beta gamma"});
    e.Edit.Gutter().Cursor = TCursor::crArrow;
    e.Select(smNormal, {7, 1}, {11, 1});
    EXPECT_EQ(e.Edit.WMSetCursor(5, 8), TCursor::crArrow);
    EXPECT_EQ(e.Edit.WMSetCursor(e.At(8, 1).X, 8), TCursor::crArrow);
    EXPECT_EQ(e.Edit.WMSetCursor(e.At(3, 1).X, 8), TCursor::crIBeam);
    e.Edit.Gutter().Cursor = TCursor::crDefault;
    e.Edit.SetOptions(e.Edit.Options() & ~eoDragDropEditing);
    EXPECT_EQ(e.Edit.WMSetCursor(e.At(8, 1).X, 8), TCursor::crIBeam);
    EXPECT_EQ(e.Edit.WMSetCursor(5, 8), TCursor::crDefault);
}

// ---- automatic scrolling while selecting -----------------------------------------------------

TEST(CustomCodeEditInput, SelectingBelowTheWindowScrollsInTimerSteps)
{
    Editor e(Numbered(200));
    // The x position stays over the text, so the steps below scroll vertically and never sideways.
    const int x = e.At(3, 1).X;
    e.Press(e.At(3, 1));
    e.Host.Clear();

    // 50 pixels below: a page per step, the next step at once.
    e.Move({x, 400 + 50});
    // A page is 25 lines, so the top line goes from 1 to 26. The caret goes to the last visible
    // line, 26 + 24 = 50, and takes the end of the selection with it.
    EXPECT_EQ(e.Edit.TopLine(), 26);
    EXPECT_EQ(e.Edit.CaretY(), 50);
    EXPECT_EQ(P(e.Edit.BlockBegin()) + P(e.Edit.BlockEnd()), "(3,1)(3,50)");
    EXPECT_EQ(e.Host.Calls().back(), "timer-start 1 0");
    // Mouse moves meanwhile do not step on their own.
    e.Move({x, 400 + 60});
    EXPECT_EQ(e.Edit.TopLine(), 26);
    e.Edit.TimerExpired(TEdit::AutoScrollTimer);
    EXPECT_EQ(e.Edit.TopLine(), 51);
    EXPECT_EQ(e.Edit.CaretY(), 75);

    // 5 pixels below: one line per step, 100 ms apart.
    e.Host.SetCursorPos({x, 400 + 5});
    e.Host.Clear();
    // The step size is chosen anew at each expiry from the host's mouse position, so the pace
    // changes without a MouseMove. The top line goes from 51 to 52 and the caret to 52 + 24 = 76.
    e.Edit.TimerExpired(TEdit::AutoScrollTimer);
    EXPECT_EQ(e.Edit.TopLine(), 52);
    EXPECT_EQ(e.Edit.CaretY(), 76);
    EXPECT_EQ(e.Host.Calls().back(), "timer-start 1 100");

    // Back over the text the scrolling stops, and the mouse selects again.
    e.Host.SetCursorPos(e.At(3, 60));
    e.Host.Clear();
    // Each step starts the timer for the next one. This expiry finds the mouse inside the window
    // and starts none, which ends the scrolling.
    e.Edit.TimerExpired(TEdit::AutoScrollTimer);
    EXPECT_EQ(e.Edit.TopLine(), 52);
    EXPECT_FALSE(e.Host.Called("timer-start"));
    e.Move(e.At(5, 60));
    EXPECT_EQ(P(e.Edit.BlockBegin()) + P(e.Edit.BlockEnd()), "(3,1)(5,60)");
    e.Release(e.At(5, 60));
    EXPECT_EQ(e.Edit.TopLine(), 52);
}

TEST(CustomCodeEditInput, AutoScrollEndsWithTheReleaseOrTheLostCapture)
{
    // The two rounds differ in how the selecting ends: by the button coming up, or by the window
    // losing the mouse capture with the button still down.
    for (bool release : {true, false}) {
        Editor e(Numbered(200));
        const int x = e.At(3, 1).X;
        e.Press(e.At(3, 1));
        e.Move({x, -20});  // above the window at the top: nothing to scroll, but the timer runs
        // The timer already runs, so this move does not scroll by itself. The page from 1 to 26
        // comes with the expiry below.
        e.Move({x, 450});
        e.Edit.TimerExpired(TEdit::AutoScrollTimer);
        EXPECT_EQ(e.Edit.TopLine(), 26) << release;
        if (release)
            e.Release({x, 450});
        else
            e.Edit.MouseCaptureLost();
        EXPECT_TRUE(e.Host.Called("timer-stop 1")) << release;
        // An expiry that was already on its way when the timer stopped must not scroll any
        // further.
        e.Edit.TimerExpired(TEdit::AutoScrollTimer);
        EXPECT_EQ(e.Edit.TopLine(), 26) << release;
    }
}

TEST(CustomCodeEditInput, AutoScrollSideways)
{
    Editor e({std::string(300, 'x')});
    const int y = e.At(1, 1).Y;
    e.Press(e.At(3, 1));
    e.Move({640 + 20, y});  // 20 pixels to the right: 8 columns, with a pause
    EXPECT_EQ(e.Edit.LeftChar(), 9);
    // With 9 as the left column, columns 9 to 84 are visible, and the caret stands just past them
    // at 85.
    EXPECT_EQ(e.Edit.CaretX(), 9 + 76);
    EXPECT_EQ(e.Host.Calls().back(), "timer-start 1 100");
    e.Host.SetCursorPos({2, y});  // over the gutter, 28 pixels left of the text
    e.Edit.TimerExpired(TEdit::AutoScrollTimer);
    // The step to the left ends at column 1, the lowest there is, and the caret follows it there.
    EXPECT_EQ(e.Edit.LeftChar(), 1);
    EXPECT_EQ(e.Edit.CaretX(), 1);
}

// ---- dragging the selection ------------------------------------------------------------------

TEST(CustomCodeEditInput, DroppingAPieceOfALine)
{
    // Targets are given as columns before the move. Removing "two " shifts the rest of its line
    // left by four, so column 15, the f of "four", becomes 11 and the piece still lands in front
    // of "four". A copy removes nothing and keeps column 15. On "xyz", column 6 lies past the end,
    // so two blanks fill columns 4 and 5.
    struct Case {
        const char* name;
        TPoint to;
        TShiftState shift;
        std::vector<std::string> want;
    };
    const std::vector<std::string> text{"one two three four", "xyz"};
    for (const Case& c : std::initializer_list<Case>{
             {"later on its own line it lands where the mouse pointed", {15, 1}, 0, {"one three two four", "xyz"}},
             {"earlier on its line", {1, 1}, 0, {"two one three four", "xyz"}},
             {"on another line", {2, 2}, 0, {"one three four", "xtwo yz"}},
             {"past the end of another line", {6, 2}, 0, {"one three four", "xyz  two "}},
             {"inside itself nothing changes", {7, 1}, 0, text},
             {"on its own end nothing changes", {9, 1}, 0, text},
             {"with Ctrl it is copied", {15, 1}, ssCtrl, {"one two three two four", "xyz"}},
         }) {
        Editor e(text);
        e.Select(smNormal, {5, 1}, {9, 1});  // "two "
        e.StartDrag(e.At(6, 1));
        e.Drop(e.At(c.to.X, c.to.Y), c.shift);
        EXPECT_EQ(e.Text(), c.want) << c.name;
        // A drop that changes nothing must not leave an undo step behind, or the user's next Undo
        // would seem to do nothing.
        if (c.want == text) {
            EXPECT_FALSE(e.Edit.CanUndo()) << c.name;
            continue;
        }
        // One step of undo and of redo each.
        e.Edit.Undo();
        EXPECT_EQ(e.Text(), text) << c.name;
        EXPECT_FALSE(e.Edit.CanUndo()) << c.name;
        e.Edit.Redo();
        EXPECT_EQ(e.Text(), c.want) << c.name;
        EXPECT_FALSE(e.Edit.CanRedo()) << c.name;
    }
}

TEST(CustomCodeEditInput, DroppedLineAndColumnBlocksUndoAndRedoExactly)
{
    struct Case {
        const char* name;
        std::vector<std::string> text;
        TSelectionMode mode;
        TPoint begin, end, from, to;
        TShiftState shift;
        std::vector<std::string> want;  // empty: only undo and redo are checked
    };
    const std::vector<std::string> lines = Numbered(5);
    const std::vector<std::string> grid(4, "abcdef");
    for (const Case& c : std::initializer_list<Case>{
             {"lines moved down", lines, smLine, {1, 2}, {3, 3}, {2, 2}, {3, 5}, 0,
              {"line 1", "line 4", "line 2", "line 3", "line 5"}},
             {"lines moved up", lines, smLine, {4, 3}, {2, 4}, {2, 4}, {5, 1}, 0,
              {"line 3", "line 4", "line 1", "line 2", "line 5"}},
             {"lines copied", lines, smLine, {1, 1}, {1, 2}, {2, 1}, {1, 4}, ssCtrl,
              {"line 1", "line 2", "line 3", "line 1", "line 2", "line 4", "line 5"}},
             {"the last lines moved up", lines, smLine, {1, 4}, {1, 5}, {2, 4}, {3, 2}, 0, {}},
             {"a column moved right and down", grid, smColumn, {2, 1}, {4, 3}, {3, 2}, {6, 2}, 0,
              {"adef", "adebcf", "adebcf", "abcbcdef"}},
             {"a column moved left", grid, smColumn, {4, 2}, {6, 3}, {5, 2}, {1, 3}, 0,
              {"abcdef", "abcf", "deabcf", "deabcdef"}},
             {"a column copied", grid, smColumn, {2, 1}, {3, 2}, {2, 1}, {6, 3}, ssCtrl,
              {"abcdef", "abcdef", "abcdebf", "abcdebf"}},
             {"a column moved past the last line", grid, smColumn, {2, 1}, {4, 3}, {3, 1}, {2, 4}, 0,
              {"adef", "adef", "adef", "abcbcdef", " bc", " bc"}},
         }) {
        Editor e(c.text);
        e.Select(c.mode, c.begin, c.end);
        e.StartDrag(e.At(c.from.X, c.from.Y));
        e.Drop(e.At(c.to.X, c.to.Y), c.shift);
        // The text after the drop is kept, as Redo has to restore exactly this, also in the row
        // that states no expected text.
        const std::vector<std::string> dropped = e.Text();
        if (!c.want.empty()) {
            EXPECT_EQ(dropped, c.want) << c.name;
        }
        EXPECT_NE(dropped, c.text) << c.name;
        e.Edit.Undo();
        EXPECT_EQ(e.Text(), c.text) << c.name;
        EXPECT_FALSE(e.Edit.CanUndo()) << c.name;
        e.Edit.Redo();
        EXPECT_EQ(e.Text(), dropped) << c.name;
        EXPECT_FALSE(e.Edit.CanRedo()) << c.name;
        // Redo has to record its own undo step as completely as the drop did; going back a second
        // time shows that it does.
        e.Edit.Undo();
        EXPECT_EQ(e.Text(), c.text) << c.name << " (second undo)";
    }
}

// Any drop, in any mode, with and without scroll past end of line, is undone and redone exactly.
TEST(CustomCodeEditInput, RandomDropsUndoAndRedoExactly)
{
    // The fixed seed repeats the same rounds in each run, so a failure comes up again. Another
    // standard library may draw other numbers, since the results of the distribution are not
    // prescribed.
    std::mt19937 random(7);
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    int checked = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> text;
        const int count = pick(1, 6);
        for (int i = 0; i < count; ++i) {
            std::string line;
            const int length = pick(0, 9);
            // Two of the six characters are blanks, so lines often have blanks at their start or
            // in the middle.
            for (int j = 0; j < length; ++j)
                line += "ab  cd"[pick(0, 5)];
            // Blanks at the end of a line are not generated: removing a column block trims them
            // away with the block, in every command that does.
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            text.push_back(line);
        }
        Editor e(text);
        // Odd rounds switch the option off, so both settings get about the same number of drops.
        if (round % 2)
            e.Edit.SetOptions(e.Edit.Options() & ~eoScrollPastEol);
        const TSelectionMode mode = static_cast<TSelectionMode>(pick(0, 2));
        // Columns go up to 11 although a line has at most nine characters, so points past the end
        // of a line come up as well.
        const TPoint begin{pick(1, 11), pick(1, count)};
        const TPoint end{pick(1, 11), pick(1, count)};
        e.Select(mode, begin, end);
        if (!e.Edit.SelAvail())
            continue;
        // Press somewhere on the selection.
        TPoint from{0, 0};
        // Lines count from 1, so from.Y == 0 means that nothing is found yet. Both loops test it,
        // which ends the search at the first selected position.
        for (int y = 1; y <= count && from.Y == 0; ++y)
            for (int x = 1; x <= 12 && from.Y == 0; ++x)
                if (e.Edit.PositionInSelection({x, y}))
                    from = {x, y};
        if (from.Y == 0)
            continue;
        // Collects the whole setup of the round for the failure message, enough to rebuild the
        // case as a test of its own.
        std::ostringstream what;
        what << "round " << round << " mode " << int(mode) << " " << P(begin) << "-" << P(end) << " in";
        for (const std::string& line : text)
            what << " [" << line << "]";
        const TPoint pressed = e.At(from.X, from.Y);
        e.Press(pressed);
        if (e.Edit.CaretXY() != from || !e.Edit.SelAvail()) {
            e.Release(pressed);
            continue;  // the caret could not stand there (past the end of a line)
        }
        e.Move({pressed.X + 20, pressed.Y});
        const TPoint to{pick(1, 12), pick(1, count)};
        const TShiftState shift = pick(0, 1) ? ssCtrl : 0;
        what << " to " << P(to) << (shift ? " copy" : " move");
        e.Drop(e.At(to.X, to.Y), shift);
        const std::vector<std::string> dropped = e.Text();
        // A drop that left the text alone, such as one inside the block itself, has no undo step
        // to check.
        if (!e.Edit.CanUndo())
            continue;
        e.Edit.Undo();
        ASSERT_EQ(e.Text(), text) << what.str();
        ASSERT_FALSE(e.Edit.CanUndo()) << what.str();
        e.Edit.Redo();
        ASSERT_EQ(e.Text(), dropped) << what.str();
        e.Edit.Undo();
        ASSERT_EQ(e.Text(), text) << what.str() << " (second undo)";
        ++checked;
    }
    // Rounds are skipped for several reasons above. This minimum keeps the test from passing with
    // hardly any drop checked.
    EXPECT_GT(checked, 100);
}

TEST(CustomCodeEditInput, ReadOnlyEditorIgnoresADrop)
{
    Editor e({"one two three"});
    EventLog log;
    e.Edit.OnDragDrop = TEdit::TDragDropEvent::Bind<&EventLog::DragDrop>(&log);
    e.Select(smNormal, {5, 1}, {9, 1});
    e.StartDrag(e.At(6, 1));
    // Read-only is switched on after the drag has begun, because a read-only editor would not
    // start one. The refused drop must not reach OnDragDrop either.
    e.Edit.SetReadOnly(true);
    e.Drop(e.At(1, 1));
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"one two three"}));
    EXPECT_TRUE(log.Lines.empty());
    e.Edit.SetReadOnly(false);
    // The selection has outlived the refused drop, so the same drop now moves "two " to the front.
    e.Drop(e.At(1, 1));
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"two one three"}));
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"drag drop"}));
}

TEST(CustomCodeEditInput, DragOverMovesTheCaretAndLeavingPutsItBack)
{
    Editor e({"one two three", "four five"});
    e.Select(smNormal, {5, 1}, {9, 1});
    e.StartDrag(e.At(6, 1));
    const TPoint over = e.At(3, 2);
    // The caret serves as the drop marker: it follows the mouse while the selection, which is
    // still to be moved, stays.
    EXPECT_TRUE(e.Edit.DragOver(&e.Edit, over.X, over.Y, TEdit::dsDragMove));
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{3, 2}));
    EXPECT_TRUE(e.Edit.SelAvail());
    // Leaving puts the caret back at (6,1), where the press that began the drag had set it.
    e.Edit.DragOver(&e.Edit, -5, over.Y, TEdit::dsDragLeave);
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{6, 1}));
    // Another source is accepted only by an OnDragOver handler.
    EXPECT_FALSE(e.Edit.DragOver(nullptr, over.X, over.Y, TEdit::dsDragEnter));
}

// ---- gutter ----------------------------------------------------------------------------------

TEST(CustomCodeEditInput, GutterClickReportsTheMarkUnderTheClick)
{
    Editor e(Numbered(5));
    EventLog log;
    e.Edit.OnGutterClick = TGutterClickEvent::Bind<&EventLog::GutterClick>(&log);
    // Line 3: a bookmark, then a plain mark added after it. The gutter paints plain marks first,
    // so the plain mark's glyph is the first one (from the left margin, 12 pixels each).
    e.Edit.SetBookMark(1, 1, 3);
    auto plain = std::make_unique<TCodeEditMark>(&e.Edit);
    plain->SetLine(3);
    plain->SetImageIndex(5);
    plain->SetVisible(true);
    // The pointer is taken before the move, because the unique_ptr is empty afterwards and the
    // table below needs the mark's address.
    TCodeEditMark* plainMark = plain.get();
    e.Edit.Marks().Add(std::move(plain));
    auto hidden = std::make_unique<TCodeEditMark>(&e.Edit);
    hidden->SetLine(4);
    e.Edit.Marks().Add(std::move(hidden));
    TCodeEditMark* bookmark = e.Edit.BookMark(1);
    ASSERT_NE(bookmark, nullptr);
    // The table clicks at x = 27, which must still be on the gutter to count as a gutter click.
    ASSERT_GE(e.Edit.PaintedGutterWidth(), 28);

    struct Case {
        int x, line;
        TCodeEditMark* want;
    };
    // With a margin of 2 pixels, the plain mark covers x from 2 to 13 and the bookmark from 14 to
    // 25. A click in the margin counts for the first glyph, and x = 27 lies right of both. The
    // line is reported in each case, with or without a mark.
    for (const Case& c : std::initializer_list<Case>{
             {0, 3, plainMark},
             {13, 3, plainMark},
             {14, 3, bookmark},
             {25, 3, bookmark},
             {27, 3, nullptr},
             {5, 4, nullptr},  // an invisible mark has no glyph
             {5, 1, nullptr},
         }) {
        log.Lines.clear();
        log.Marks.clear();
        e.Click({c.x, (c.line - 1) * 16 + 8});
        // An ASSERT, because the next check reads the first mark, which exists only if the event
        // fired.
        ASSERT_EQ(log.Lines, (std::vector<std::string>{"gutter " + std::to_string(c.line)})) << c.x;
        EXPECT_EQ(log.Marks[0], c.want) << c.x << " on line " << c.line;
    }
    // Lines past the end fire nothing; neither does a press in the text released over the gutter.
    log.Lines.clear();
    e.Click({5, 7 * 16 + 8});
    e.Press(e.At(2, 2));
    e.Release({5, 24});
    EXPECT_TRUE(log.Lines.empty());
}

// ---- caret, focus ----------------------------------------------------------------------------

TEST(CustomCodeEditInput, FocusCreatesAndDestroysTheCaret)
{
    Editor e({"abc"});
    e.Edit.SetCaretXY({3, 1});
    e.Host.Clear();
    e.Edit.WMSetFocus();
    // The order matters: the caret must exist before it can be placed, and it is placed before it
    // is shown, so that it does not appear at an old position. The input method then gets the same
    // point. The caret is 14 pixels high in a line of 16, hence y = 1.
    EXPECT_EQ(e.Host.Calls(), (std::vector<std::string>{"caret-create 2x14", "caret-pos 47,1", "caret-show",
                                                        "ime-pos 47,1"}));
    EXPECT_TRUE(e.Host.CaretShown());

    e.Host.SetFocused(false);
    e.Host.Clear();
    e.Edit.WMKillFocus();
    EXPECT_EQ(e.Host.Calls(), (std::vector<std::string>{"caret-hide", "caret-destroy"}));
    EXPECT_FALSE(e.Host.CaretExists());

    // Focus back: a caret again, shown again.
    e.Host.SetFocused(true);
    e.Edit.WMSetFocus();
    EXPECT_TRUE(e.Host.CaretShown());
}

TEST(CustomCodeEditInput, InsertModeChangesTheCaretShape)
{
    Editor e({"abc"});
    e.Edit.WMSetFocus();
    e.Host.Clear();
    e.Edit.SetInsertMode(false);
    // A new shape means a new caret: 8 pixels wide, a full cell, for overwriting, and 2 pixels for
    // inserting.
    EXPECT_EQ(e.Host.Calls().front(), "caret-create 8x14");
    e.Host.Clear();
    e.Edit.SetInsertMode(true);
    EXPECT_EQ(e.Host.Calls().front(), "caret-create 2x14");
    // The toggle key does the same.
    e.Host.Clear();
    e.Type(VK_INSERT);
    EXPECT_FALSE(e.Edit.InsertMode());
    EXPECT_TRUE(e.Host.Called("caret-create 8x14"));
}

// ---- scroll bars, wheel, size ----------------------------------------------------------------

TEST(CustomCodeEditInput, WheelAccumulatesUntilAWholeNotch)
{
    // A notch is 120 units, positive for up, and scrolls 3 lines. Deltas add up until a notch is
    // full and the rest is kept: 40 + 40 + 40 scrolls once, and 200 scrolls once and keeps 80.
    // With the -80 after it nothing is left over, so the following -120 is exactly one notch down.
    struct Step {
        int delta;
        TShiftState shift;
        int top;
    };
    Editor e(Numbered(200), 640, 480);  // 30 lines visible
    e.Edit.SetOptions(e.Edit.Options() | eoHalfPageScroll);
    e.Edit.SetTopLine(100);
    int i = 0;
    for (const Step& s : std::initializer_list<Step>{
             {40, 0, 100},
             {40, 0, 100},
             {40, 0, 97},  // the third delta of 40 completes a notch: 3 lines up
             {200, 0, 94},  // one notch, 80 kept
             {-80, 0, 94},  // which this cancels
             {-120, 0, 97},
             {-120, ssCtrl, 112},  // Ctrl: half a page of 30 lines
             {120, ssCtrl, 97},
         }) {
        e.Edit.WMMouseWheel(s.delta, s.shift);
        EXPECT_EQ(e.Edit.TopLine(), s.top) << "step " << i++;
    }
    // A setting of -1 lines per notch scrolls a page.
    e.Edit.SetWheelScrollLines(-1);
    e.Edit.WMMouseWheel(-120, 0);
    EXPECT_EQ(e.Edit.TopLine(), 127);
}

TEST(CustomCodeEditInput, ScrollBarRequests)
{
    // Here pos counts for the thumb requests only. A page is 25 lines or 76 columns: 50 + 25 = 75
    // and 50 + 76 = 126, while 50 - 76 is stopped at 1. The added line makes 201 lines, and
    // SB_BOTTOM brings the last of them to the top of the window.
    struct Case {
        bool vertical;
        int request, pos, want;
    };
    Editor e(Numbered(200));
    e.Edit.Lines().Add(std::string(300, 'x'));
    for (const Case& c : std::initializer_list<Case>{
             {true, TEdit::SB_LINEDOWN, 0, 51}, {true, TEdit::SB_LINEUP, 0, 49},
             {true, TEdit::SB_PAGEDOWN, 0, 75}, {true, TEdit::SB_PAGEUP, 0, 25},
             {true, TEdit::SB_TOP, 0, 1},       {true, TEdit::SB_BOTTOM, 0, 201},
             {true, TEdit::SB_THUMBTRACK, 12, 12},
             {false, TEdit::SB_LINERIGHT, 0, 51}, {false, TEdit::SB_LINELEFT, 0, 49},
             {false, TEdit::SB_PAGERIGHT, 0, 126}, {false, TEdit::SB_PAGELEFT, 0, 1},
             {false, TEdit::SB_LEFT, 0, 1},       {false, TEdit::SB_RIGHT, 0, 1024 - 76 + 1},
             {false, TEdit::SB_THUMBPOSITION, 7, 7},
         }) {
        // Both positions go back to 50 for each row, so that no row depends on the one before it.
        e.Edit.SetTopLine(50);
        e.Edit.SetLeftChar(50);
        if (c.vertical) {
            e.Edit.WMVScroll(c.request, c.pos);
            EXPECT_EQ(e.Edit.TopLine(), c.want) << "v " << c.request;
        } else {
            e.Edit.WMHScroll(c.request, c.pos);
            EXPECT_EQ(e.Edit.LeftChar(), c.want) << "h " << c.request;
        }
        e.Edit.WMVScroll(TEdit::SB_ENDSCROLL, 0);
        e.Edit.WMHScroll(TEdit::SB_ENDSCROLL, 0);
    }
    // One less per page with eoScrollByOneLess.
    e.Edit.SetOptions(e.Edit.Options() | eoScrollByOneLess);
    // The page is now 24 lines, so one line of the old page stays in view.
    e.Edit.SetTopLine(50);
    e.Edit.WMVScroll(TEdit::SB_PAGEDOWN, 0);
    EXPECT_EQ(e.Edit.TopLine(), 74);
}

TEST(CustomCodeEditInput, ThumbDragShowsTheTopLineHint)
{
    Editor e(Numbered(100));
    e.Host.Clear();
    e.Edit.WMVScroll(TEdit::SB_THUMBTRACK, 12);
    EXPECT_EQ(e.Edit.TopLine(), 12);
    EXPECT_TRUE(e.Host.Called("hint \"Top Line: 12\" 636,10"));
    // The repaint is asked for last, after the scroll and the hint, so that the text follows while
    // the thumb is still held.
    EXPECT_EQ(e.Host.Calls().back(), "update");
    // The hint stays up during the drag and is taken down with an empty text when the scrolling
    // ends.
    e.Edit.WMVScroll(TEdit::SB_ENDSCROLL, 0);
    EXPECT_TRUE(e.Host.Called("hint \"\""));

    e.Edit.SetOptions(e.Edit.Options() & ~eoShowScrollHint);
    e.Host.Clear();
    e.Edit.WMVScroll(TEdit::SB_THUMBTRACK, 30);
    EXPECT_EQ(e.Edit.TopLine(), 30);
    EXPECT_FALSE(e.Host.Called("hint"));
}

TEST(CustomCodeEditInput, LongTextHasTheFullVerticalRange)
{
    Editor e(Numbered(40000));
    const TScrollInfo bar = e.Host.ScrollInfo(TScrollBarKind::sbVertical);
    // The range exceeds the 40000 lines by a page less one, since a thumb of 25 can go no further
    // than Max - Page + 1 = 40024 - 25 + 1 = 40000.
    EXPECT_EQ(bar, (TScrollInfo{1, 40000 + 25 - 1, 25, 1}));
    // The thumb at its end shows the last line at the top.
    e.Edit.WMVScroll(TEdit::SB_THUMBTRACK, bar.Max - bar.Page + 1);
    EXPECT_EQ(e.Edit.TopLine(), 40000);
    // The value is above 32767, so it would not survive in a signed 16-bit scroll position.
    e.Edit.WMVScroll(TEdit::SB_THUMBTRACK, 33000);
    EXPECT_EQ(e.Edit.TopLine(), 33000);
    EXPECT_EQ(e.Host.ScrollInfo(TScrollBarKind::sbVertical).Pos, 33000);
}

TEST(CustomCodeEditInput, SizeChangeClampsLeftCharAgain)
{
    Editor e({"short"});
    e.Edit.SetLeftChar(2000);
    // The limit is 1024 less the visible columns plus one, 949 here. A wider window shows 80 more
    // columns and lowers it to 869, so the old value would be too high unless the size change
    // clamps it again.
    EXPECT_EQ(e.Edit.LeftChar(), 1024 - 76 + 1);
    e.Host.SetClientSize(1280, 400);
    e.Edit.WMSize();
    EXPECT_EQ(e.Edit.VisibleColumns(), 156);
    EXPECT_EQ(e.Edit.LeftChar(), 1024 - 156 + 1);
}

TEST(CustomCodeEditInput, TinyWindowScrollsByOneInTheRightDirection)
{
    // Narrower than the gutter and lower than a line: no lines or columns visible.
    Editor e(Numbered(100), 20, 10);
    EXPECT_EQ(e.Edit.VisibleLines(), 0);
    EXPECT_EQ(e.Edit.VisibleColumns(), 0);
    e.Edit.SetTopLine(50);
    // A page of no lines would not move at all, and with eoScrollByOneLess it would be -1 and go
    // the wrong way. The step is therefore at least one line in the direction asked for.
    e.Edit.WMVScroll(TEdit::SB_PAGEDOWN, 0);
    EXPECT_EQ(e.Edit.TopLine(), 51);
    e.Edit.SetOptions(e.Edit.Options() | eoScrollByOneLess);
    e.Edit.WMVScroll(TEdit::SB_PAGEUP, 0);
    EXPECT_EQ(e.Edit.TopLine(), 50);
    e.Edit.WMVScroll(TEdit::SB_ENDSCROLL, 0);
    // A notch is cut down from three lines to one as well, since no more than a page is scrolled
    // at a time.
    e.Edit.WMMouseWheel(-120, 0);
    EXPECT_EQ(e.Edit.TopLine(), 51);
    e.Edit.WMMouseWheel(120, ssCtrl);
    EXPECT_EQ(e.Edit.TopLine(), 50);
    // Selecting below it scrolls down, never up.
    e.Press({25, 5});
    e.Move({25, 10 + 50});
    EXPECT_GT(e.Edit.TopLine(), 50);
    // With no line visible, the last visible line would work out as the one above TopLine. The
    // caret stays on the top line instead, so the selection does not run backward.
    EXPECT_EQ(e.Edit.CaretY(), e.Edit.TopLine());
    e.Release({25, 60});
}

// ---- dropped files ---------------------------------------------------------------------------

TEST(CustomCodeEditInput, DroppedFilesFireOnceInOrder)
{
    Editor e({"abc"});
    e.Edit.WMDropFiles(1, 2, {"/a/one.html", "/b/two.css"});  // no handler: nothing happens
    EventLog log;
    e.Edit.OnDropFiles = TDropFilesEvent::Bind<&EventLog::DropFiles>(&log);
    // The names are deliberately unsorted, so the check shows that they keep their order, and that
    // three files arrive in one event together with the drop point.
    e.Edit.WMDropFiles(40, 20, {"/tmp/c.html", "/tmp/a.html", "/tmp/b.html"});
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"files 40,20 /tmp/c.html /tmp/a.html /tmp/b.html"}));
}
