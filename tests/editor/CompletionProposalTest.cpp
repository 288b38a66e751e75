#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/CompletionProposal.h"
#include "platform/StringList.h"
#include "support/RecordingCanvas.h"
#include "support/RecordingEditHost.h"

inline void PrintTo(const TPoint& P, std::ostream* Out) { *Out << "(" << P.X << ", " << P.Y << ")"; }
inline void PrintTo(const TRect& R, std::ostream* Out)
{
    *Out << "(" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << ")";
}

namespace {

// A popup window that only remembers what it was told. Every editor's client area starts at
// (1000, 500) on its screen.
class FakePopupWindow : public ICompletionProposalWindow {
public:
    static constexpr TPoint EditorOrigin{1000, 500};
    static constexpr int BarWidth = 16;

    TCompletionProposalForm* Form = nullptr;
    TRect Bounds;
    TRect BarBounds;
    int BarMax = -1, BarStep = -1, BarPos = -1;
    bool Shown = false;
    int ShowCount = 0;

    void Bind(TCompletionProposalForm* F) override { Form = F; }
    void SetBounds(const TRect& B) override { Bounds = B; }
    int ScrollBarWidth() const override { return BarWidth; }
    void SetScrollBarBounds(const TRect& B) override { BarBounds = B; }
    void SetScrollBar(int Max, int LargeStep, int Pos) override
    {
        BarMax = Max;
        BarStep = LargeStep;
        BarPos = Pos;
    }
    void Show() override
    {
        Shown = true;
        ++ShowCount;
    }
    void Hide() override { Shown = false; }
    bool Visible() const override { return Shown; }
    void Invalidate() override {}
    TPoint EditorClientToScreen(const TCustomCodeEdit&, TPoint P) const override
    {
        return {P.X + EditorOrigin.X, P.Y + EditorOrigin.Y};
    }

    // A key press as a window delivers it: the key, then its character, while still shown.
    void Type(uint16_t Key, TShiftState Shift = 0)
    {
        Form->KeyDown(Key, Shift);
        const int c = KeyToChar(Key, Shift);
        if (c >= 0 && Shown)
            Form->KeyPress(static_cast<char>(c));
    }
};

TStringList MakeList(const std::vector<std::string>& Items)
{
    TStringList list;
    for (const std::string& s : Items)
        list.Add(s);
    return list;
}

std::vector<std::string> Numbered(int Count)
{
    std::vector<std::string> items;
    for (int i = 0; i < Count; ++i)
        items.push_back("item" + std::to_string(i));
    return items;
}

// A popup form on a fake window, and what its events reported.
struct Popup {
    FakePopupWindow* Window = new FakePopupWindow;
    TCompletionProposalForm Form{std::unique_ptr<ICompletionProposalWindow>(Window)};
    std::vector<char> Pressed;
    int Deleted = 0, Cancelled = 0, Validated = 0;
    TShiftState ValidateShift = 0;

    explicit Popup(const std::vector<std::string>& Items = {})
    {
        Form.SetItemList(MakeList(Items));
        Form.Show();
        Form.OnKeyPress = TCompletionKeyPressEvent::Bind<&Popup::KeyPressed>(this);
        Form.OnKeyDelete = TNotifyEvent::Bind<&Popup::KeyDeleted>(this);
        Form.OnCancel = TNotifyEvent::Bind<&Popup::Cancel>(this);
        Form.OnValidate = TValidateEvent::Bind<&Popup::Validate>(this);
    }
    void KeyPressed(TObject*, char& Key) { Pressed.push_back(Key); }
    void KeyDeleted(TObject*) { ++Deleted; }
    void Cancel(TObject*) { ++Cancelled; }
    void Validate(TObject*, TShiftState Shift)
    {
        ++Validated;
        ValidateShift = Shift;
    }
};

// What reached an editor's own handlers, the ones it had before the completion took its keys.
struct KeyLog {
    std::vector<std::pair<uint16_t, TShiftState>> Downs;
    std::vector<char> Presses;
    void Down(TObject*, uint16_t& Key, TShiftState Shift) { Downs.emplace_back(Key, Shift); }
    void Press(TObject*, char& Key) { Presses.push_back(Key); }
    void Hook(TCustomCodeEdit& Edit)
    {
        Edit.OnKeyDown = TCustomCodeEdit::TKeyEvent::Bind<&KeyLog::Down>(this);
        Edit.OnKeyPress = TCustomCodeEdit::TKeyPressEvent::Bind<&KeyLog::Press>(this);
    }
};

// An editor in a focused window of its own.
struct Editor {
    RecordingEditHost Host;
    TCustomCodeEdit Edit{&Host};

    explicit Editor(const std::vector<std::string>& Lines = {})
    {
        Host.SetFocused(true);
        Edit.WMSize();
        Edit.SetLines(MakeList(Lines));
    }
    // A key press as the editor's window delivers it.
    void Type(uint16_t Key, TShiftState Shift = 0)
    {
        uint16_t k = Key;
        Edit.KeyDown(k, Shift);
        const int c = KeyToChar(Key, Shift);
        if (c >= 0) {
            char ch = static_cast<char>(c);
            Edit.KeyPress(ch);
        }
        k = Key;
        Edit.KeyUp(k, Shift);
    }
    std::string Line(int Index = 0) const { return std::string(Edit.Lines()[Index]); }
};

// An editor with its own key handlers, attached to a completion on a fake popup window.
struct Completion {
    Editor Ed;
    KeyLog Own;
    FakePopupWindow* Window = new FakePopupWindow;
    std::unique_ptr<TCodeCompletionProposal> Proposal =
        std::make_unique<TCodeCompletionProposal>(std::unique_ptr<ICompletionProposalWindow>(Window));

    explicit Completion(const std::vector<std::string>& Lines, const std::vector<std::string>& Items)
        : Ed(Lines)
    {
        Own.Hook(Ed.Edit);
        Proposal->SetItemList(MakeList(Items));
        Proposal->AddEditor(&Ed.Edit);
    }
    TCompletionProposalForm& Form() { return Proposal->Form(); }
    void OpenAt(int X, int Y = 1)
    {
        Ed.Edit.SetCaretXY({X, Y});
        Ed.Type(VK_SPACE, ssCtrl);
    }
};

// ---- the word before the caret ---------------------------------------------------------------

TEST(CodeCompletionProposal, WordBeforeCaret)
{
    struct Case {
        const char* Line;
        int CaretX;
        const char* EndOfTokenChr;
        const char* Want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"foo(bar", 8, "()[].", "bar"},             // starts after the "("
             {"foo bar ", 9, "()[].", ""},               // right after a blank
             {"abc", 10, "()[].", ""},                   // beyond the end of the line
             {"abc", 4, "()[].", "abc"},                 // at the end of the line
             {"abc", 1, "()[].", ""},                    // at the start
             {"abcdef", 4, "()[].", "abc"},              // inside a word: only what is before
             {"a.b[c", 6, "()[].", "c"},
             {"x\tab", 5, "()[].", "ab"},                // a tab ends the word like a blank
             {"<tabl", 6, "()[].", "<tabl"},             // "<" is a word character by default
             {"<tabl", 6, "()[].<>'\"=", "tabl"},        // ... but not with the application's set
             {"x=caf\xE9", 7, "()[].<>'\"=", "caf\xE9"}, // characters from 128 on belong to words
         }) {
        Editor ed({c.Line});
        ed.Edit.SetCaretXY({c.CaretX, 1});
        TCodeCompletionProposal proposal(std::make_unique<FakePopupWindow>());
        proposal.SetEndOfTokenChr(c.EndOfTokenChr);
        EXPECT_EQ(proposal.WordBeforeCaret(&ed.Edit), c.Want) << c.Line << " caret " << c.CaretX;
    }
    TCodeCompletionProposal proposal(std::make_unique<FakePopupWindow>());
    EXPECT_EQ(proposal.WordBeforeCaret(nullptr), "");
}

// ---- the form --------------------------------------------------------------------------------

TEST(CompletionProposalForm, CurrentStringSelectsFirstEntryWithPrefix)
{
    struct Case {
        bool Ansi;
        int Start;
        const char* Value;
        int Want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {false, 3, "", 0},          // an empty word matches the first entry
             {false, 0, "bet", 1},
             {false, 0, "betam", 2},     // a longer prefix narrows further
             {false, 0, "g", 4},         // letter case matters
             {false, 2, "G", 3},
             {false, 2, "GAM", 2},       // no entry in that case: the selection stays
             {false, 2, "x", 2},         // nothing matches: the selection stays
             {false, 2, "alphabet", 2},  // longer than every entry
             {true, 0, "g", 3},          // ASCII letters in either case
             {true, 0, "BETAM", 2},
             {true, 1, "\xC9", 1},       // only ASCII letters fold
         }) {
        Popup p({"alpha", "beta", "betamax", "Gamma", "gamma", "\xE9t\xE9"});
        p.Form.SetffAnsi(c.Ansi);
        p.Form.SetPosition(c.Start);
        p.Form.SetCurrentString(c.Value);
        EXPECT_EQ(p.Form.Position(), c.Want) << c.Value << (c.Ansi ? " ansi" : " exact");
        EXPECT_EQ(p.Form.CurrentString(), c.Value);
    }
}

TEST(CompletionProposalForm, KeysMoveSelectionAndKeepItVisible)
{
    // 20 entries, 6 rows: the scroll position runs from 0 to 14.
    struct Case {
        uint16_t Key;
        TShiftState Shift;
        int Start;
        int Want;
        int WantScroll;
    };
    for (const Case& c : std::initializer_list<Case>{
             {VK_DOWN, 0, 0, 1, 0},
             {VK_DOWN, 0, 5, 6, 1},        // one past the last row scrolls by one
             {VK_DOWN, 0, 19, 19, 14},     // not past the last entry
             {VK_DOWN, ssShift, 3, 4, 0},  // without Ctrl
             {VK_DOWN, ssCtrl, 3, 19, 14},
             {VK_UP, 0, 0, 0, 0},          // not above the first entry
             {VK_UP, 0, 4, 3, 0},
             {VK_UP, ssCtrl, 12, 0, 0},
             {VK_NEXT, 0, 0, 6, 1},
             {VK_NEXT, 0, 17, 19, 14},
             {VK_PRIOR, 0, 10, 4, 4},
             {VK_PRIOR, 0, 3, 0, 0},
             {VK_END, 0, 3, 3, 0},         // End and Home need Ctrl
             {VK_END, ssCtrl, 3, 19, 14},
             {VK_HOME, 0, 12, 12, 7},
             {VK_HOME, ssCtrl, 12, 0, 0},
             {VK_LEFT, 0, 3, 3, 0},        // any other key does nothing
         }) {
        Popup p(Numbered(20));
        p.Form.SetPosition(c.Start);
        p.Window->Type(c.Key, c.Shift);
        EXPECT_EQ(p.Form.Position(), c.Want) << "key " << c.Key << " shift " << int(c.Shift) << " from " << c.Start;
        EXPECT_EQ(p.Form.ScrollPos(), c.WantScroll) << "key " << c.Key << " from " << c.Start;
        EXPECT_EQ(p.Window->BarPos, c.WantScroll);
        EXPECT_EQ(p.Cancelled + p.Validated, 0);
    }
}

TEST(CompletionProposalForm, KeysThatValidateOrCancel)
{
    struct Case {
        uint16_t Key;
        TShiftState Shift;
        int Validated, Cancelled;
    };
    for (const Case& c : std::initializer_list<Case>{
             {VK_RETURN, 0, 1, 0},
             {VK_RETURN, ssShift, 1, 0},
             {VK_RETURN, ssCtrl | ssAlt, 1, 0},
             {VK_ESCAPE, 0, 0, 1},
             {VK_SPACE, 0, 0, 1},
             {VK_SPACE, ssCtrl, 0, 1},
         }) {
        Popup p({"a"});
        p.Form.KeyDown(c.Key, c.Shift);
        EXPECT_EQ(p.Validated, c.Validated) << c.Key;
        EXPECT_EQ(p.Cancelled, c.Cancelled) << c.Key;
        if (c.Validated) {
            EXPECT_EQ(p.ValidateShift, c.Shift);
        }
    }
}

TEST(CompletionProposalForm, CharactersExtendTheWordOrClose)
{
    struct Case {
        char Key;
        bool Accepted;  // added to the word and passed on; otherwise the popup is cancelled
    };
    for (const Case& c : std::initializer_list<Case>{
             {'a', true}, {'!', true}, {'z', true}, {'Z', true}, {'<', true}, {'_', true},
             {'{', false}, {'|', false}, {'}', false}, {'~', false}, {'\x7F', false},
             {'\xE9', false}, {' ', false}, {'\t', false}, {'\r', false},
         }) {
        Popup p({"ab"});
        p.Form.SetCurrentString("a");
        p.Form.KeyPress(c.Key);
        if (c.Accepted) {
            EXPECT_EQ(p.Form.CurrentString(), std::string("a") + c.Key) << int(c.Key);
            EXPECT_EQ(p.Pressed, std::vector<char>{c.Key}) << int(c.Key);
            EXPECT_EQ(p.Cancelled, 0) << int(c.Key);
        } else {
            EXPECT_EQ(p.Form.CurrentString(), "a") << int(c.Key);
            EXPECT_TRUE(p.Pressed.empty()) << int(c.Key);
            EXPECT_EQ(p.Cancelled, 1) << int(c.Key);
        }
    }
}

TEST(CompletionProposalForm, Backspace)
{
    Popup p({"alpha", "beta", "betamax"});
    p.Form.SetCurrentString("betam");
    ASSERT_EQ(p.Form.Position(), 2);
    p.Window->Type(VK_BACK);
    // The word loses its last character (the selection follows), the deletion is reported, and
    // the Backspace character itself is passed on.
    EXPECT_EQ(p.Form.CurrentString(), "beta");
    EXPECT_EQ(p.Form.Position(), 1);
    EXPECT_EQ(p.Deleted, 1);
    EXPECT_EQ(p.Pressed, std::vector<char>{'\b'});

    // With modifiers the key shortens nothing.
    p.Form.KeyDown(VK_BACK, ssShift);
    EXPECT_EQ(p.Form.CurrentString(), "beta");
    EXPECT_EQ(p.Deleted, 1);

    // With an empty word there is nothing to delete, and the popup stays.
    p.Form.SetCurrentString("");
    p.Window->Type(VK_BACK);
    EXPECT_EQ(p.Form.CurrentString(), "");
    EXPECT_EQ(p.Deleted, 1);
    EXPECT_EQ(p.Cancelled, 0);
}

TEST(CompletionProposalForm, EmptyList)
{
    Popup p;
    p.Form.KeyDown(VK_END, ssCtrl);
    EXPECT_EQ(p.Form.Position(), -1);
    p.Form.KeyDown(VK_DOWN, 0);
    p.Form.KeyDown(VK_UP, 0);
    EXPECT_EQ(p.Form.Position(), -1);
    EXPECT_EQ(p.Form.ScrollPos(), 0);
    RecordingCanvas canvas;
    p.Form.Paint(canvas);
    EXPECT_TRUE(canvas.Texts().empty());

    // Entries arriving later are selected by the next word.
    p.Form.SetItemList(MakeList({"a", "b"}));
    p.Form.SetCurrentString("b");
    EXPECT_EQ(p.Form.Position(), 1);
}

TEST(CompletionProposalForm, LayoutFollowsRowsAndWidth)
{
    Popup p(Numbered(10));
    const int rh = p.Form.RowHeight();
    ASSERT_GT(rh, 0);
    TCompletionProposalForm& f = p.Form;
    EXPECT_EQ(f.NbLinesInWindow(), 6);
    EXPECT_EQ(p.Window->Bounds, (TRect{0, 0, 262, rh * 6 + 2}));
    EXPECT_EQ(p.Window->BarBounds, (TRect{262 - 16 - 1, 1, 261, rh * 6 + 1}));
    EXPECT_EQ(p.Window->BarMax, 4);
    EXPECT_EQ(p.Window->BarStep, 6);

    f.SetNbLinesInWindow(3);
    EXPECT_EQ(p.Window->Bounds, (TRect{0, 0, 262, rh * 3 + 2}));
    EXPECT_EQ(p.Window->BarMax, 7);
    EXPECT_EQ(p.Window->BarStep, 3);

    // More rows than entries: nothing to scroll.
    f.SetNbLinesInWindow(12);
    EXPECT_EQ(p.Window->BarMax, 0);

    f.SetItemList(MakeList(Numbered(30)));
    EXPECT_EQ(p.Window->BarMax, 18);
}

TEST(CompletionProposal, ExecuteAndWidth)
{
    auto* window = new FakePopupWindow;
    TCompletionProposal proposal{std::unique_ptr<ICompletionProposalWindow>(window)};
    proposal.SetItemList(MakeList({"one", "two"}));
    int executed = 0;
    struct Counter {
        int* N;
        void Fired(TObject*) { ++*N; }
    } counter{&executed};
    proposal.OnExecute = TNotifyEvent::Bind<&Counter::Fired>(&counter);

    proposal.SetWidth(300);
    const int height = proposal.Form().Height();
    EXPECT_EQ(window->BarBounds.Left, 300 - 16 - 1);
    proposal.Execute("tw", 40, 70);
    EXPECT_TRUE(window->Shown);
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(window->Bounds, (TRect{40, 70, 340, 70 + height}));
    EXPECT_EQ(proposal.Position(), 1);

    proposal.Form().Deactivated();
    EXPECT_FALSE(window->Shown);
}

TEST(CompletionProposalForm, MouseAndScrollBar)
{
    Popup p(Numbered(20));
    const int rh = p.Form.RowHeight();
    p.Form.SetPosition(10);  // shows rows 5 to 10
    ASSERT_EQ(p.Form.ScrollPos(), 5);
    p.Form.MouseDown(20, 1 + 2 * rh + rh / 2);
    EXPECT_EQ(p.Form.Position(), 7);
    p.Form.MouseDown(20, 0);  // the frame above the first row still picks it
    EXPECT_EQ(p.Form.Position(), 5);

    // Scrolling keeps the selection among the rows shown.
    p.Form.ScrollBarChanged(9);
    EXPECT_EQ(p.Form.Position(), 9);
    p.Form.ScrollBarChanged(0);
    EXPECT_EQ(p.Form.Position(), 5);
    p.Form.ScrollBarChanged(2);
    EXPECT_EQ(p.Form.Position(), 5);

    // A click below the last entry selects nothing new.
    Popup few({"a", "b"});
    few.Form.MouseDown(20, 1 + 4 * rh);
    EXPECT_EQ(few.Form.Position(), 0);
}

TEST(CompletionProposalForm, PaintsShownRowsAndSelection)
{
    Popup p(Numbered(10));
    TCompletionProposalForm& f = p.Form;
    f.SetClSelect(clRed);
    f.SetPosition(8);  // scrolled to rows 3 to 8
    const int rh = f.RowHeight();
    const int rowsWidth = 262 - 16 - 1;
    RecordingCanvas canvas({0, 0, 262, f.Height()});
    f.Paint(canvas);

    const std::vector<RecordingCanvas::TextCall>& texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 6u);
    for (int r = 0; r < 6; ++r) {
        const RecordingCanvas::TextCall& t = texts[static_cast<size_t>(r)];
        EXPECT_EQ(t.Text, "item" + std::to_string(3 + r));
        EXPECT_EQ(t.X, 3);
        EXPECT_EQ(t.Y, 1 + rh * r);
        // Clipped to its row, left of the scroll bar.
        EXPECT_TRUE(t.HasRect && (t.Options & ETO_CLIPPED));
        EXPECT_EQ(t.Rect, (TRect{1, 1 + rh * r, 1 + rowsWidth, 1 + rh * (r + 1)}));
        EXPECT_EQ(t.Bg, r == 5 ? ColorToRGB(clRed) : ColorToRGB(clWindow)) << r;
    }
    // The selected row is filled, and the frame drawn in black.
    const std::string selectedFill = "fill 1," + std::to_string(1 + rh * 5) + " " + std::to_string(rowsWidth) + "x" +
                                     std::to_string(rh) + " " + RecordingCanvas::Hex(ColorToRGB(clRed));
    EXPECT_TRUE(canvas.Called(selectedFill)) << selectedFill;
    EXPECT_TRUE(canvas.Called("fill 0,0 262x1 000000"));

    // A row painter takes over the rows it draws.
    struct Painter {
        std::vector<std::pair<std::string, TPoint>> Rows;
        void Paint(const std::string& Key, TCanvas&, int X, int Y, bool& Drawn)
        {
            Rows.push_back({Key, {X, Y}});
            Drawn = Key != "item4";
        }
    } painter;
    f.OnPaintItem = TCompletionProposalPaintItem::Bind<&Painter::Paint>(&painter);
    canvas.Clear();
    f.Paint(canvas);
    ASSERT_EQ(painter.Rows.size(), 6u);
    EXPECT_EQ(painter.Rows[1].first, "item4");
    EXPECT_EQ(painter.Rows[1].second, (TPoint{1, 1 + rh}));
    ASSERT_EQ(canvas.Texts().size(), 1u);
    EXPECT_EQ(canvas.Texts()[0].Text, "item4");
}

// ---- the completion bound to editors ---------------------------------------------------------

TEST(CodeCompletionProposal, ShortcutOpensPopupBelowCaret)
{
    Completion c({"<p><tab"}, {"table", "tbody", "td"});
    c.Proposal->SetEndOfTokenChr("()[].<>'\"=");
    c.Ed.Edit.SetCaretXY({8, 1});
    const int x = c.Ed.Edit.CaretPixelX();
    const int y = c.Ed.Edit.LinePixelY() + c.Ed.Edit.LineHeight();
    c.Ed.Type(VK_SPACE, ssCtrl);

    EXPECT_TRUE(c.Window->Shown);
    EXPECT_EQ(c.Window->Bounds.Left, x + FakePopupWindow::EditorOrigin.X);
    EXPECT_EQ(c.Window->Bounds.Top, y + FakePopupWindow::EditorOrigin.Y);
    EXPECT_EQ(c.Form().CurrentEditor(), &c.Ed.Edit);
    EXPECT_EQ(c.Form().CurrentString(), "tab");
    EXPECT_EQ(c.Form().Position(), 0);
    // The shortcut's own character is dropped; the editor's own handlers still see the key
    // (as 0, taken) and the character (as 0).
    EXPECT_EQ(c.Ed.Line(), "<p><tab");
    ASSERT_EQ(c.Own.Downs.size(), 1u);
    EXPECT_EQ(c.Own.Downs[0].first, 0);
    EXPECT_EQ(c.Own.Presses, std::vector<char>{'\0'});

    // Other keys go on to the editor untouched.
    c.Window->Hide();
    c.Ed.Type(VK_X);
    EXPECT_EQ(c.Ed.Line(), "<p><tabx");
    EXPECT_EQ(c.Own.Downs.back().first, VK_X);
    EXPECT_EQ(c.Own.Presses.back(), 'x');
    EXPECT_EQ(c.Window->ShowCount, 1);
    // Only the exact shift state opens it.
    c.Ed.Type(VK_SPACE, ssCtrl | ssShift);
    EXPECT_EQ(c.Window->ShowCount, 1);
}

TEST(CodeCompletionProposal, TypingNarrowsAndGoesIntoEditor)
{
    Completion c({"(t"}, {"table", "tbody", "td", "th"});
    c.OpenAt(3);
    ASSERT_EQ(c.Form().CurrentString(), "t");
    c.Window->Type(VK_H);
    EXPECT_EQ(c.Form().CurrentString(), "th");
    EXPECT_EQ(c.Form().Position(), 3);
    EXPECT_EQ(c.Ed.Line(), "(th");
    c.Window->Type(VK_Q);  // no entry: the selection stays, the character still goes in
    EXPECT_EQ(c.Form().Position(), 3);
    EXPECT_EQ(c.Ed.Line(), "(thq");

    c.Window->Type(VK_BACK);
    c.Window->Type(VK_BACK);
    EXPECT_EQ(c.Form().CurrentString(), "t");
    EXPECT_EQ(c.Ed.Line(), "(t");
    c.Window->Type(VK_BACK);
    EXPECT_EQ(c.Ed.Line(), "(");
    // Nothing left of the word: Backspace deletes nothing more and the popup stays.
    c.Window->Type(VK_BACK);
    EXPECT_EQ(c.Ed.Line(), "(");
    EXPECT_TRUE(c.Window->Shown);
}

TEST(CodeCompletionProposal, EnterReplacesTypedWordAsOneUndoStep)
{
    Completion c({"<p>ta and more"}, {"table", "tbody", "td"});
    c.Proposal->SetEndOfTokenChr("<>");
    c.Ed.Edit.ClearUndo();
    c.OpenAt(6);
    c.Window->Type(VK_DOWN);  // "tbody"
    c.Ed.Host.Clear();
    c.Window->Type(VK_RETURN);

    EXPECT_EQ(c.Ed.Line(), "<p>tbody and more");
    EXPECT_EQ(c.Ed.Edit.CaretXY(), (TPoint{9, 1}));
    EXPECT_FALSE(c.Ed.Edit.SelAvail());
    EXPECT_FALSE(c.Window->Shown);
    EXPECT_TRUE(c.Ed.Host.Called("focus"));

    c.Ed.Edit.Undo();
    EXPECT_EQ(c.Ed.Line(), "<p>ta and more");
    EXPECT_FALSE(c.Ed.Edit.CanUndo());
    c.Ed.Edit.Redo();
    EXPECT_EQ(c.Ed.Line(), "<p>tbody and more");
}

TEST(CodeCompletionProposal, OnCodeCompletionChangesInsertedText)
{
    Completion c({"ta"}, {"table"});
    struct Changer {
        TShiftState Shift = 0;
        void Change(std::string& Value, TShiftState S)
        {
            Shift = S;
            Value = "<" + Value + ">";
        }
    } changer;
    c.Proposal->OnCodeCompletion = TCodeCompletionEvent::Bind<&Changer::Change>(&changer);
    c.OpenAt(3);
    c.Window->Type(VK_RETURN, ssShift);
    EXPECT_EQ(c.Ed.Line(), "<table>");
    EXPECT_EQ(changer.Shift, ssShift);
}

TEST(CodeCompletionProposal, ClosingCharactersInsertNothing)
{
    for (char ch : {'{', '\xE9', '~'}) {
        Completion c({"ta"}, {"table"});
        c.OpenAt(3);
        c.Form().KeyPress(ch);
        EXPECT_FALSE(c.Window->Shown) << int(ch);
        EXPECT_EQ(c.Ed.Line(), "ta") << int(ch);
        EXPECT_TRUE(c.Ed.Host.Called("focus")) << int(ch);
    }
    // Escape closes without a choice.
    Completion c({"ta"}, {"table"});
    c.OpenAt(3);
    c.Window->Type(VK_ESCAPE);
    EXPECT_FALSE(c.Window->Shown);
    EXPECT_EQ(c.Ed.Line(), "ta");
}

TEST(CodeCompletionProposal, ValidateWithoutEntryDoesNothing)
{
    // An empty list, and a list emptied after Ctrl+End left no entry selected.
    for (bool ctrlEnd : {false, true}) {
        Completion c({"<p>ta"}, {});
        c.Ed.Edit.ClearUndo();
        c.OpenAt(6);
        if (ctrlEnd) {
            c.Window->Type(VK_END, ssCtrl);
            c.Proposal->SetItemList(MakeList({"table"}));
        }
        EXPECT_NO_THROW(c.Window->Type(VK_RETURN));
        EXPECT_EQ(c.Ed.Line(), "<p>ta");
        EXPECT_FALSE(c.Ed.Edit.SelAvail());
        EXPECT_EQ(c.Ed.Edit.CaretXY(), (TPoint{6, 1}));
        EXPECT_FALSE(c.Ed.Edit.CanUndo());
    }
}

TEST(CodeCompletionProposal, ReadOnlyEditorPassesShortcutOn)
{
    Completion c({"ta"}, {"table"});
    c.Ed.Edit.SetReadOnly(true);
    c.OpenAt(3);
    EXPECT_FALSE(c.Window->Shown);
    ASSERT_EQ(c.Own.Downs.size(), 1u);
    EXPECT_EQ(c.Own.Downs[0], (std::pair<uint16_t, TShiftState>{VK_SPACE, ssCtrl}));
    EXPECT_EQ(c.Own.Presses, std::vector<char>{' '});
}

TEST(CodeCompletionProposal, OnlyTheShortcutsOwnCharacterIsDropped)
{
    // A shortcut whose key types no character: the next character typed is kept.
    Completion c({"ta"}, {"table"});
    c.Proposal->SetShortCut(ShortCut(VK_F12, ssCtrl));
    c.Ed.Edit.SetCaretXY({3, 1});
    c.Ed.Type(VK_F12, ssCtrl);
    ASSERT_TRUE(c.Window->Shown);
    c.Window->Type(VK_ESCAPE);
    c.Ed.Type(VK_B);
    EXPECT_EQ(c.Ed.Line(), "tab");
    EXPECT_EQ(c.Own.Presses, std::vector<char>{'b'});

    // Ctrl+Space, then the same again: each time only its own blank goes.
    Completion d({"ta"}, {"table"});
    d.OpenAt(3);
    d.Window->Type(VK_ESCAPE);
    d.Ed.Type(VK_SPACE, ssCtrl);
    d.Window->Type(VK_ESCAPE);
    d.Ed.Type(VK_SPACE);
    d.Ed.Type(VK_X);
    EXPECT_EQ(d.Ed.Line(), "ta x");
}

TEST(CodeCompletionProposal, AttachingTwiceKeepsOneRecord)
{
    Completion c({"ta"}, {"table"});
    c.Proposal->AddEditor(&c.Ed.Edit);
    c.Proposal->SetEditor(&c.Ed.Edit);
    EXPECT_EQ(c.Proposal->EditorCount(), 1);
    EXPECT_EQ(c.Proposal->Editor(), &c.Ed.Edit);
    // The editor's own handlers run once per key, not through the completion twice.
    c.Ed.Type(VK_X);
    EXPECT_EQ(c.Own.Downs.size(), 1u);
    EXPECT_EQ(c.Own.Presses.size(), 1u);
    EXPECT_EQ(c.Ed.Line(), "xta");
}

TEST(CodeCompletionProposal, DetachingGivesHandlersBack)
{
    Editor a({"ta"}), b({"tb"});
    KeyLog ownA;
    ownA.Hook(a.Edit);
    const TCustomCodeEdit::TKeyEvent downA = a.Edit.OnKeyDown;
    const TCustomCodeEdit::TKeyPressEvent pressA = a.Edit.OnKeyPress;
    {
        TCodeCompletionProposal proposal(std::make_unique<FakePopupWindow>());
        proposal.AddEditor(&a.Edit);
        proposal.AddEditor(&b.Edit);
        EXPECT_FALSE(a.Edit.OnKeyDown == downA);
        EXPECT_FALSE(proposal.RemoveEditor(nullptr));

        EXPECT_TRUE(proposal.RemoveEditor(&b.Edit));
        EXPECT_FALSE(b.Edit.OnKeyDown.Assigned());
        EXPECT_FALSE(b.Edit.OnKeyPress.Assigned());
        EXPECT_FALSE(proposal.RemoveEditor(&b.Edit));
        EXPECT_EQ(proposal.EditorCount(), 1);
    }
    // The destroyed completion left the editor the handlers it had.
    EXPECT_TRUE(a.Edit.OnKeyDown == downA);
    EXPECT_TRUE(a.Edit.OnKeyPress == pressA);
    a.Type(VK_SPACE, ssCtrl);
    ASSERT_EQ(ownA.Downs.size(), 1u);
    EXPECT_EQ(ownA.Downs[0].first, VK_SPACE);  // nothing took the key on its way
}

TEST(CodeCompletionProposal, DestroyedEditorIsDetached)
{
    Completion c({"x"}, {"table"});
    auto other = std::make_unique<Editor>(std::vector<std::string>{"ta"});
    c.Proposal->AddEditor(&other->Edit);
    other->Edit.SetCaretXY({3, 1});
    other->Type(VK_SPACE, ssCtrl);
    ASSERT_TRUE(c.Window->Shown);
    ASSERT_EQ(c.Form().CurrentEditor(), &other->Edit);

    other.reset();
    EXPECT_EQ(c.Proposal->EditorCount(), 1);
    EXPECT_EQ(c.Proposal->Editors(0), &c.Ed.Edit);
    EXPECT_EQ(c.Form().CurrentEditor(), nullptr);
    EXPECT_FALSE(c.Window->Shown);
    // Keys the popup would still report go nowhere.
    EXPECT_NO_THROW(c.Form().KeyPress('a'));
    EXPECT_NO_THROW(c.Form().KeyDown(VK_RETURN, 0));

    // And a completion outlived by its editors, or outliving them, frees cleanly either way.
    c.Proposal.reset();
    c.Ed.Type(VK_Y);
    EXPECT_EQ(c.Ed.Line(), "yx");
}

}  // namespace
