#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/CustomCodeEdit.h"
#include "editor/EditorCommands.h"
#include "editor/FontBackend.h"
#include "platform/Clipboard.h"
#include "support/InProcessClipboard.h"
#include "support/RecordingCanvas.h"
#include "support/RecordingEditHost.h"

namespace {

// A tiny language: words in capitals are keywords, words starting with "_" are underlined names,
// other words identifiers, runs of blanks whitespace and every other character a symbol. As the
// real scanners do, it takes a NUL byte for the end of the line.
class TTinyHighlighter : public TCustomHighlighter {
public:
    TTinyHighlighter()
    {
        Ident = AddAttribute(std::make_unique<THighlighterAttributes>("Identifier"));
        Key = AddAttribute(std::make_unique<THighlighterAttributes>("Keyword"));
        Space = AddAttribute(std::make_unique<THighlighterAttributes>("Space"));
        Symbol = AddAttribute(std::make_unique<THighlighterAttributes>("Symbol"));
        Under = AddAttribute(std::make_unique<THighlighterAttributes>("Underlined"));
        Key->SetStyle(fsBold);
        Under->SetStyle(fsUnderline);
        SetAttributesOnChange(TNotifyEvent::Bind<&TCustomHighlighter::AttributeChanged>(this));
    }
    THighlighterAttributes* DefaultAttribute(int Index) const override
    {
        switch (Index) {
        case HL_ATTR_DEFAULT_IDENTIFIER: return Ident;
        case HL_ATTR_DEFAULT_KEYWORD: return Key;
        case HL_ATTR_DEFAULT_WHITESPACE: return Space;
        default: return nullptr;
        }
    }
    bool EndOfLine() const override { return FStart >= FLine.size() || FLine[FStart] == '\0'; }
    std::string_view GetToken() const override { return std::string_view(FLine).substr(FStart, FEnd - FStart); }
    THighlighterAttributes* GetTokenAttribute() const override { return FAttr; }
    int GetTokenKind() const override { return 0; }
    int GetTokenPos() const override { return static_cast<int>(FStart); }
    void Next() override
    {
        ++Nexts;
        FStart = FEnd;
        Scan();
    }
    void SetLine(std::string_view NewValue, int LineNumber) override
    {
        FLine = NewValue;
        FStart = 0;
        Scan();
        Scanned.push_back(LineNumber);
    }

    THighlighterAttributes *Ident, *Key, *Space, *Symbol, *Under;
    std::vector<int> Scanned;
    int Nexts = 0;

private:
    static bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
    void Scan()
    {
        FEnd = FStart;
        if (FStart >= FLine.size())
            return;
        const char c = FLine[FStart];
        if (c == ' ') {
            while (FEnd < FLine.size() && FLine[FEnd] == ' ')
                ++FEnd;
            FAttr = Space;
        } else if (IsWordChar(c)) {
            bool upper = true;
            for (; FEnd < FLine.size() && IsWordChar(FLine[FEnd]); ++FEnd)
                if (std::islower(static_cast<unsigned char>(FLine[FEnd])))
                    upper = false;
            FAttr = c == '_' ? Under : upper ? Key : Ident;
        } else {
            ++FEnd;
            FAttr = Symbol;
        }
    }

    std::string FLine;
    size_t FStart = 0, FEnd = 0;
    THighlighterAttributes* FAttr = nullptr;
};

// Plain cells are 8 x 16; bold ones are 9 wide and italic ones 18 high.
class TStyledFontBackend : public TFixedCellFontBackend {
public:
    TTextMetrics GetTextMetrics(const TFont&, TFontStyles Style) override
    {
        TTextMetrics m;
        m.Height = (Style & fsItalic) ? 18 : 16;
        m.AveCharWidth = m.MaxCharWidth = Width(Style);
        return m;
    }
    bool GetCharABCWidths(const TFont&, TFontStyles Style, unsigned, int& A, int& B, int& C) override
    {
        A = C = 0;
        B = Width(Style);
        return true;
    }
    TFontHandle CreateFont(const TFont&, TFontStyles Style) override { return (++FCount << 4) | Style; }

private:
    static int Width(TFontStyles Style) { return (Style & fsBold) ? 9 : 8; }
    TFontHandle FCount = 0;
};

struct BackendScope {
    explicit BackendScope(IFontBackend* Backend) : Previous(SetFontBackend(Backend)) {}
    ~BackendScope() { SetFontBackend(Previous); }
    IFontBackend* Previous;
};

class TImages : public IBookmarkImages {
public:
    explicit TImages(int ACount = 10) : FCount(ACount) {}
    int Count() const override { return FCount; }

private:
    int FCount;
};

// An editor in a window of 640 x 400 pixels: with 8 x 16 cells and the 30-pixel gutter the text
// starts at x 32 and 25 lines are visible.
struct Painted {
    explicit Painted(int Width = 640, int Height = 400) : Host(Width, Height), Edit(&Host), Canvas({0, 0, Width, Height})
    {
    }

    void SetText(const std::vector<std::string>& lines)
    {
        TStringList s;
        for (const std::string& l : lines)
            s.Add(l);
        Edit.SetLines(s);
    }
    void Paint()
    {
        const TSize size = Host.ClientSize();
        Paint({0, 0, size.cx, size.cy});
    }
    void Paint(const TRect& Clip)
    {
        Canvas.SetClipRect(Clip);
        Canvas.Clear();
        Edit.Paint(Canvas);
    }
    void Select(TSelectionMode Mode, TPoint From, TPoint To)
    {
        Edit.SetSelectionMode(Mode);
        Edit.SetBlockBegin(From);
        Edit.SetBlockEnd(To);
    }
    // The text area of the row at Y as pixel spans, left to right, each named by Name(fg, bg) and
    // merged with its right neighbour when the names agree: "32-48 n, 48-640 s".
    template <typename F>
    std::string Row(int Y, F Name) const
    {
        struct Span { int l, r; std::string name; };
        std::vector<Span> spans;
        for (const RecordingCanvas::TextCall& t : Canvas.Texts())
            if (t.HasRect && t.Rect.Top == Y && !t.Rect.IsEmpty() && t.Rect.Left >= Edit.PaintedGutterWidth() + 2)
                spans.push_back({t.Rect.Left, t.Rect.Right, Name(t.Fg, t.Bg)});
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.l < b.l; });
        std::vector<Span> merged;
        for (const Span& s : spans)
            if (!merged.empty() && merged.back().r == s.l && merged.back().name == s.name)
                merged.back().r = s.r;
            else
                merged.push_back(s);
        std::string out;
        for (const Span& s : merged)
            out += (out.empty() ? "" : ", ") + std::to_string(s.l) + "-" + std::to_string(s.r) + " " + s.name;
        return out;
    }
    // Selected ("s") or not ("n") by the background.
    std::string SelectionRow(int Y) const
    {
        return Row(Y, [](int32_t, int32_t bg) { return bg == ColorToRGB(clHighlight) ? "s" : "n"; });
    }
    // The texts drawn, in order.
    std::vector<std::string> DrawnTexts() const
    {
        std::vector<std::string> out;
        for (const RecordingCanvas::TextCall& t : Canvas.Texts())
            if (!t.Text.empty() && t.Rect.Left >= Edit.PaintedGutterWidth())
                out.push_back(t.Text);
        return out;
    }

    RecordingEditHost Host;
    TCustomCodeEdit Edit;
    RecordingCanvas Canvas;
};

std::string Hex(TColor c) { return RecordingCanvas::Hex(ColorToRGB(c)); }

}  // namespace

TEST(Paint, EmptyTextShowsLineNumberOneAndFillsTheTextArea)
{
    struct Case { bool highlighter; TColor whitespaceBG, want; };
    for (const Case& c : std::initializer_list<Case>{
             {false, clNone, clWindow},
             {true, clNone, clWindow},
             {true, clYellow, clYellow},  // the whitespace background is the editor's background
         }) {
        TTinyHighlighter hl;
        hl.Space->SetBackground(c.whitespaceBG);
        Painted p;
        if (c.highlighter)
            p.Edit.SetHighlighter(&hl);
        p.Edit.Gutter().SetShowLineNumbers(true);
        ASSERT_EQ(p.Edit.PaintedGutterWidth(), 52);
        p.Paint();

        const std::string gutterBG = Hex(clBtnFace), bg = Hex(c.want);
        EXPECT_EQ(p.Canvas.Calls("text"), (std::vector<std::string>{
                                              "text 16,0 opaque 0,0 52x16 \"   1\" own",
                                              "text 0,16 opaque 0,16 52x384 \"\"",
                                              "text 52,0 opaque 52,0 2x400 \"\"",
                                              "text 54,0 opaque 54,0 586x400 \"\"",
                                          }));
        ASSERT_EQ(p.Canvas.Texts().size(), 4u);
        EXPECT_EQ(RecordingCanvas::Hex(p.Canvas.Texts()[0].Bg), gutterBG);
        EXPECT_EQ(RecordingCanvas::Hex(p.Canvas.Texts()[1].Bg), gutterBG);
        EXPECT_EQ(RecordingCanvas::Hex(p.Canvas.Texts()[2].Bg), bg);
        EXPECT_EQ(RecordingCanvas::Hex(p.Canvas.Texts()[3].Bg), bg);
        EXPECT_EQ(p.Canvas.Calls("line"), (std::vector<std::string>{
                                              "line 50,0 50,400 " + Hex(clBtnHighlight) + " w1",
                                              "line 51,0 51,400 " + Hex(clBtnShadow) + " w1",
                                          }));
    }
}

TEST(Paint, RightEdgeRunsThroughEveryLineAndTheAreaBelow)
{
    struct Case { int rightEdge, leftChar; std::vector<std::string> want; };
    const std::string silver = Hex(clSilver);
    for (const Case& c : std::initializer_list<Case>{
             {80, 1,
              {"line 672,0 672,17 " + silver + " w1", "line 672,16 672,33 " + silver + " w1",
               "line 672,32 672,401 " + silver + " w1"}},
             {80, 5,  // scrolled four columns to the right
              {"line 640,0 640,17 " + silver + " w1", "line 640,16 640,33 " + silver + " w1",
               "line 640,32 640,401 " + silver + " w1"}},
             {0, 1, {}},
             {120, 1, {}},  // beyond the window
         }) {
        Painted p(800, 400);
        p.SetText({"first line", "second line"});
        p.Edit.SetRightEdge(c.rightEdge);
        p.Edit.SetLeftChar(c.leftChar);
        p.Paint();
        std::vector<std::string> lines;
        for (const std::string& l : p.Canvas.Calls("line"))
            if (l.rfind("line 28,", 0) != 0 && l.rfind("line 29,", 0) != 0)  // the gutter's edge
                lines.push_back(l);
        EXPECT_EQ(lines, c.want) << c.rightEdge << " " << c.leftChar;
    }
}

TEST(Paint, SelectionExtentsPerMode)
{
    struct Case {
        const char* what;
        TSelectionMode mode;
        TPoint from, to;
        std::vector<std::string> rows;  // rows 0, 16, 32, 48
    };
    const std::string all = "32-640 n", sel = "32-640 s";
    for (bool highlighted : {false, true})
        for (const Case& c : std::initializer_list<Case>{
                 {"line mode: the whole width, past the line's end", smLine, {2, 2}, {3, 2}, {all, sel, all, all}},
                 {"normal: first line to the right side, last up to the end column",
                  smNormal,
                  {3, 1},
                  {4, 3},
                  {"32-48 n, 48-640 s", sel, "32-56 s, 56-640 n", all}},
                 {"normal, backwards", smNormal, {4, 3}, {3, 1}, {"32-48 n, 48-640 s", sel, "32-56 s, 56-640 n", all}},
                 {"normal, within one line", smNormal, {2, 2}, {5, 2}, {all, "32-40 n, 40-64 s, 64-640 n", all, all}},
                 {"column", smColumn, {4, 1}, {2, 3}, {"32-40 n, 40-56 s, 56-640 n", "32-40 n, 40-56 s, 56-640 n",
                                                       "32-40 n, 40-56 s, 56-640 n", all}},
             }) {
            TTinyHighlighter hl;
            Painted p;
            if (highlighted)
                p.Edit.SetHighlighter(&hl);
            p.SetText({"abc def", "gh IJ", "klmnopq", "rs"});
            p.Select(c.mode, c.from, c.to);
            p.Paint();
            for (size_t i = 0; i < c.rows.size(); ++i)
                EXPECT_EQ(p.SelectionRow(static_cast<int>(i) * 16), c.rows[i])
                    << c.what << (highlighted ? " (highlighted)" : "") << ", row " << i;
        }
}

TEST(Paint, HiddenSelectionOfAnUnfocusedEditor)
{
    struct Case { bool hide, focused, shown; };
    for (const Case& c : std::initializer_list<Case>{
             {false, false, true}, {true, false, false}, {true, true, true}, {false, true, true}}) {
        Painted p;
        p.SetText({"abc def"});
        p.Host.SetFocused(c.focused);
        p.Edit.SetHideSelection(c.hide);
        p.Select(smNormal, {1, 1}, {4, 1});
        p.Paint();
        EXPECT_EQ(p.SelectionRow(0), c.shown ? "32-56 s, 56-640 n" : "32-640 n") << c.hide << c.focused;
    }
}

TEST(Paint, SpecialLineColoursWithTheSelectedPartSwapped)
{
    struct Special : TObject {
        void Colors(TObject*, int Line, bool& IsSpecial, TColor& FG, TColor& BG)
        {
            if (Line != 2)
                return;
            IsSpecial = true;
            FG = clRed;
            BG = clYellow;
        }
    } special;
    for (bool highlighted : {false, true}) {
        TTinyHighlighter hl;
        hl.Ident->SetForeground(clBlue);  // token colours do not show on a special line
        hl.Ident->SetBackground(clLime);
        Painted p;
        if (highlighted)
            p.Edit.SetHighlighter(&hl);
        p.Edit.OnSpecialLineColors = TSpecialLineColorsEvent::Bind<&Special::Colors>(&special);
        p.SetText({"abc def", "gh ij kl", "mno"});
        p.Select(smNormal, {2, 2}, {5, 2});
        p.Paint();
        const std::string normal = Hex(clRed) + "/" + Hex(clYellow), swapped = Hex(clYellow) + "/" + Hex(clRed);
        auto colours = [](int32_t fg, int32_t bg) { return RecordingCanvas::Hex(fg) + "/" + RecordingCanvas::Hex(bg); };
        EXPECT_EQ(p.Row(16, colours), "32-40 " + normal + ", 40-64 " + swapped + ", 64-640 " + normal)
            << (highlighted ? "highlighted" : "plain");
        // Other lines keep their own colours.
        EXPECT_EQ(p.Row(32, [](int32_t, int32_t bg) { return RecordingCanvas::Hex(bg); }).find(Hex(clYellow)),
                  std::string::npos);
    }
}

TEST(Paint, AdjacentTokensMergeUnlessTheirLooksDiffer)
{
    struct Case { const char* line; std::vector<std::string> texts; };
    for (const Case& c : std::initializer_list<Case>{
             {"ab  cd", {"ab  cd"}},          // same looks: one call
             {"AB  cd", {"AB  ", "cd"}},      // a blank takes the bold style of the keyword before it
             {"_ab  cd", {"_ab", "  ", "cd"}},  // but never the underline (and then keeps its colour)
             {"ab  _cd", {"ab  ", "_cd"}},
             {"ab+cd", {"ab", "+", "cd"}},    // the symbol's colour differs
         }) {
        TTinyHighlighter hl;
        hl.Symbol->SetForeground(clRed);
        hl.Space->SetForeground(clGreen);  // blanks join whatever their foreground
        Painted p;
        p.Edit.SetHighlighter(&hl);
        p.SetText({c.line});
        p.Paint();
        EXPECT_EQ(p.DrawnTexts(), c.texts) << c.line;
    }
}

TEST(Paint, BoldAndPlainTokensShareTheCell)
{
    TStyledFontBackend backend;
    BackendScope scope(&backend);
    struct Case { TFontStyles keyStyle; int cell, lineHeight; };
    for (const Case& c : std::initializer_list<Case>{
             {0, 8, 16}, {fsBold, 9, 16}, {fsItalic, 8, 18}, {fsBold | fsItalic, 9, 18}}) {
        TTinyHighlighter hl;
        hl.Key->SetStyle(c.keyStyle);
        hl.Symbol->SetForeground(clRed);
        Painted p;
        p.Edit.SetHighlighter(&hl);
        EXPECT_EQ(p.Edit.CellWidth(), c.cell) << int(c.keyStyle);
        EXPECT_EQ(p.Edit.LineHeight(), c.lineHeight) << int(c.keyStyle);

        p.SetText({"AB+cd"});
        p.Paint();
        std::vector<std::string> texts;
        for (const RecordingCanvas::TextCall& t : p.Canvas.Texts())
            if (!t.Text.empty()) {
                EXPECT_EQ(t.Advances, std::vector<int>(t.Text.size(), c.cell)) << t.Text;
                EXPECT_EQ(t.Font & 15, t.Text == "AB" ? c.keyStyle : 0) << t.Text;
                texts.push_back(t.Text + "@" + std::to_string(t.X));
            }
        const int x0 = 32;
        EXPECT_EQ(texts, (std::vector<std::string>{"AB@" + std::to_string(x0), "+@" + std::to_string(x0 + 2 * c.cell),
                                                   "cd@" + std::to_string(x0 + 3 * c.cell)}));
    }
    // Without a highlighter the font's own style decides.
    Painted p;
    TFont bold = p.Edit.Font();
    bold.SetStyle(fsBold);
    p.Edit.SetFont(bold);
    EXPECT_EQ(p.Edit.CellWidth(), 9);
}

TEST(Paint, BookmarkGlyphPositions)
{
    struct Case { bool images; int extraSpacing; std::vector<std::string> want; };
    for (const Case& c : std::initializer_list<Case>{
             // The image list keeps the first slot for the bookmark.
             {true, 0, {"image 5 14,16", "image 0 2,16"}},
             // The own glyphs are drawn in list order, bookmarks last; centred in a higher line...
             {false, 0, {"glyph 5 2,17 11x14 src 0", "glyph 0 14,17 11x14 src 0"}},
             {false, 4, {"glyph 5 2,23 11x14 src 0", "glyph 0 14,23 11x14 src 0"}},
             // ...and cropped to their middle rows in a lower one.
             {false, -6, {"glyph 5 2,10 11x10 src 2", "glyph 0 14,10 11x10 src 2"}},
         }) {
        TImages images;
        Painted p;
        if (c.images)
            p.Edit.BookMarkOptions().SetBookmarkImages(&images);
        p.Edit.SetExtraLineSpacing(c.extraSpacing);
        p.SetText({"one", "two", "three"});
        p.Edit.SetBookMark(0, 1, 2);
        auto mark = std::make_unique<TCodeEditMark>(&p.Edit);
        mark->SetLine(2);
        mark->SetImageIndex(5);
        mark->SetVisible(true);
        p.Edit.Marks().Add(std::move(mark));
        auto hidden = std::make_unique<TCodeEditMark>(&p.Edit);
        hidden->SetLine(3);
        hidden->SetImageIndex(6);
        p.Edit.Marks().Add(std::move(hidden));
        p.Paint();

        std::vector<std::string> glyphs = p.Canvas.Calls(c.images ? "image" : "glyph");
        EXPECT_EQ(glyphs, c.want) << c.images << " " << c.extraSpacing;
        EXPECT_FALSE(p.Canvas.Called(c.images ? "glyph" : "image"));

        p.Edit.BookMarkOptions().SetGlyphsVisible(false);
        p.Paint();
        EXPECT_FALSE(p.Canvas.Called("glyph") || p.Canvas.Called("image"));
    }
}

TEST(Paint, OnlyTheClipBoxIsPainted)
{
    TTinyHighlighter hl;
    Painted p;
    p.Edit.SetHighlighter(&hl);
    p.SetText({"aaaa bbbb cccc dddd eeee ffff", "AAAA bbbb cccc dddd eeee ffff", "aaaa bbbb cccc dddd eeee ffff",
               "aaaa"});
    hl.Scanned.clear();
    // Columns 11 to 21 (x 112 to 200) of lines 2 and 3.
    p.Paint({112, 16, 200, 48});

    EXPECT_EQ(hl.Scanned, (std::vector<int>{1, 2}));
    // The words before column 11 are not drawn; the rest of each line is one run, drawn up to the
    // column the clip reaches into.
    EXPECT_EQ(p.Canvas.Calls("text"), (std::vector<std::string>{
                                          "text 112,16 opaque+clipped 112,16 88x16 \"cccc dddd ee\" cells 8",
                                          "text 112,32 opaque+clipped 112,32 88x16 \"cccc dddd ee\" cells 8",
                                      }));
    EXPECT_FALSE(p.Canvas.Called("line"));  // no gutter, no right edge in the clip
}

// On a line far wider than the window the highlighter still runs from the start of the line, for
// its state, but no further than the last painted column: the paint reads no token after it, and
// draws exactly what the visible part of the line alone would show, selection included.
TEST(Paint, ALongLineIsReadUpToTheLastPaintedColumn)
{
    std::string line;
    while (line.size() < 300000)
        line += "ab CD _e ";
    const std::string visible = line.substr(0, 3000);
    for (const int left : {1, 1000}) {
        std::vector<std::string> want;
        for (const std::string* text : {&visible, static_cast<const std::string*>(&line)}) {
            TTinyHighlighter hl;
            Painted p;
            p.Edit.SetHighlighter(&hl);
            p.SetText({*text});
            p.Edit.SetLeftChar(left);
            ASSERT_EQ(p.Edit.LeftChar(), left);
            p.Select(smNormal, {left + 5, 1}, {left + 500, 1});  // on past the window's edge
            hl.Nexts = 0;
            p.Paint();
            if (text == &visible) {
                want = p.Canvas.Calls("text");
                continue;
            }
            EXPECT_EQ(p.Canvas.Calls("text"), want) << "from column " << left;
            // Six tokens in every nine columns, up to the 76th visible column.
            EXPECT_LE(hl.Nexts, (left + 76) * 6 / 9 + 6) << "from column " << left;
        }
    }
}

TEST(Paint, ScrollingByOneLineMovesPixelsAndPaintsOneLine)
{
    TTinyHighlighter hl;
    Painted p(640, 320);
    p.Edit.SetHighlighter(&hl);
    std::vector<std::string> lines;
    for (int i = 1; i <= 40; ++i)
        lines.push_back("line " + std::to_string(i));
    p.SetText(lines);
    ASSERT_EQ(p.Edit.VisibleLines(), 20);

    p.Host.Clear();
    p.Edit.SetTopLine(p.Edit.TopLine() + 1);
    EXPECT_TRUE(p.Host.Called("scroll 0,-16"));
    EXPECT_FALSE(p.Host.Called("invalidate"));

    // The window then repaints the uncovered strip: the last row only.
    hl.Scanned.clear();
    p.Paint({0, 304, 640, 320});
    EXPECT_EQ(hl.Scanned, (std::vector<int>{20}));
    for (const RecordingCanvas::TextCall& t : p.Canvas.Texts())
        EXPECT_TRUE(t.Rect.Top >= 304 && t.Rect.Bottom <= 320) << t.Text << " at " << t.Rect.Top;
    EXPECT_EQ(p.DrawnTexts(), (std::vector<std::string>{"line ", "21"}));
}

// Edits that scroll the view by less than a page: replaying the window calls they make on a
// screen of rows (a scroll moves the rows, and what is marked for repainting, with the pixels; an
// invalidation marks rows of the text area) leaves every row showing its line's current text.
TEST(Paint, EditsThatScrollRepaintEveryRowThatChanged)
{
    using TAct = std::function<void(TCustomCodeEdit&)>;
    const auto run = [](TCodeEditorCommand Command, int Times) {
        return [=](TCustomCodeEdit& Edit) {
            for (int i = 0; i < Times; ++i)
                Edit.CommandProcessor(Command, '\0', nullptr);
        };
    };
    struct Case {
        const char* name;
        bool atTop;  // the caret starts on the first line of the view, else on its last whole line
        int column;
        TAct act;
    };
    const Case cases[] = {
        {"six line breaks at column 1", false, 1, run(ecLineBreak, 6)},
        {"a line break inside the line", false, 2, run(ecLineBreak, 1)},
        {"a pasted block of lines", false, 2, run(ecPaste, 1)},
        {"a block of lines pasted by the application", false, 1,
         [](TCustomCodeEdit& Edit) { Edit.PasteText("\r\n<!--CS:START:a.bcn-->\r\nx\r\n<!--CS:END:a.bcn-->\r\n"); }},
        {"Backspace joins lines at the top", true, 1, run(ecDeleteLastChar, 3)},
        {"line breaks undone", false, 1,
         [](TCustomCodeEdit& Edit) {
             for (int i = 0; i < 4; ++i)
                 Edit.CommandProcessor(ecLineBreak, '\0', nullptr);
             for (int i = 0; i < 4; ++i)
                 Edit.Undo();
         }},
    };
    InProcessClipboard clipboard;
    ClipboardSetText("one\r\ntwo\r\nthree\r\n");
    for (const Case& c : cases) {
        Painted p(640, 320);
        std::vector<std::string> lines;
        for (int i = 1; i <= 60; ++i)
            lines.push_back("L" + std::to_string(i));
        p.SetText(lines);
        p.Edit.SetTopLine(10);
        const int rows = p.Edit.VisibleLines();
        const int lh = p.Edit.LineHeight();
        p.Edit.SetCaretXY({c.column, c.atTop ? 10 : 10 + rows - 1});
        // The screen as painted now; no row waits for a repaint.
        std::vector<std::string> screen(lines.begin() + 9, lines.begin() + 9 + rows);
        std::vector<bool> dirty(static_cast<size_t>(rows), false);
        p.Host.Clear();
        c.act(p.Edit);
        ASSERT_NE(p.Edit.TopLine(), 10) << c.name << ": the case must scroll";
        for (const std::string& call : p.Host.Calls()) {
            int x, y, w, h, dx, dy;
            if (std::sscanf(call.c_str(), "scroll %d,%d", &dx, &dy) == 2) {
                const int by = dy / lh;
                std::vector<std::string> s(static_cast<size_t>(rows), "?");
                std::vector<bool> d(static_cast<size_t>(rows), true);
                for (int r = 0; r < rows; ++r)
                    if (r - by >= 0 && r - by < rows) {
                        s[r] = screen[r - by];
                        d[r] = dirty[r - by];
                    }
                screen = s;
                dirty = d;
            } else if (std::sscanf(call.c_str(), "invalidate %d,%d %dx%d", &x, &y, &w, &h) == 4) {
                if (x + w > p.Edit.PaintedGutterWidth())
                    for (int r = std::max(0, y / lh); r < rows && r * lh < y + h; ++r)
                        dirty[r] = true;
            } else if (call == "invalidate-all") {
                dirty.assign(static_cast<size_t>(rows), true);
            }
        }
        for (int r = 0; r < rows; ++r) {
            const int line = p.Edit.TopLine() + r;
            const std::string want = line <= p.Edit.Lines().Count() ? std::string(p.Edit.Lines()[line - 1]) : "";
            EXPECT_EQ(dirty[r] ? want : screen[r], want) << c.name << ", row " << r;
        }
    }
}

TEST(Paint, GutterLineNumbersOfThePaintedRows)
{
    Painted p;
    p.Edit.Gutter().SetShowLineNumbers(true);
    p.Edit.Gutter().SetLeadingZeros(true);
    p.SetText({"a", "b", "c", "d", "e"});
    p.Edit.SetTopLine(2);
    p.Paint({0, 16, 60, 48});
    EXPECT_EQ(p.Canvas.Calls("text 16,"), (std::vector<std::string>{
                                               "text 16,16 opaque 0,16 52x16 \"0003\" own",
                                               "text 16,32 opaque 0,32 52x16 \"0004\" own",
                                           }));
    EXPECT_EQ(p.DrawnTexts(), (std::vector<std::string>{"c", "d"}));
}

// A highlighter's tokens end at a NUL byte, but the line does not: the rest of it, the NUL
// included (the canvas shows it as a box), is drawn in the line's own colours and the font's
// style, and keeps to the clip and the selection like any text.
TEST(Paint, TextAfterANulIsDrawnInTheLineColours)
{
    TStyledFontBackend backend;
    BackendScope scope(&backend);
    using namespace std::string_literals;
    struct Case { std::string line; std::vector<std::string> want; };
    for (const Case& c : std::initializer_list<Case>{
             {"ab\0CD ef"s, {"ab red", "\0CD ef font"s}},  // "CD" would be a bold keyword
             {"\0AB"s, {"\0AB font"s}},
             {"ab\0"s, {"ab red", "\0 font"s}},
             {"AB\0\0cd"s, {"AB font bold", "\0\0cd font"s}},
             {"ab cd"s, {"ab cd red"}},  // no NUL: the tokens alone
         }) {
        TTinyHighlighter hl;
        hl.Ident->SetForeground(clRed);
        Painted p;
        p.Edit.SetHighlighter(&hl);
        p.SetText({c.line});
        p.Paint();
        std::vector<std::string> drawn;
        for (const RecordingCanvas::TextCall& t : p.Canvas.Texts()) {
            if (t.Text.empty() || t.Rect.Left < p.Edit.PaintedGutterWidth())
                continue;
            std::string name = t.Text;
            if (!std::all_of(t.Text.begin(), t.Text.end(), [](char ch) { return ch == ' '; }))
                name += t.Fg == ColorToRGB(clRed) ? " red" : t.Fg == ColorToRGB(clWindowText) ? " font" : " ?";
            if (t.Font & fsBold)
                name += " bold";
            drawn.push_back(name);
        }
        EXPECT_EQ(drawn, c.want) << "case of " << c.line.size() << " bytes";
    }

    // Without a highlighter the whole line is one text anyway.
    {
        Painted p;
        p.SetText({"ab\0CD ef"s});
        p.Paint();
        EXPECT_EQ(p.DrawnTexts(), (std::vector<std::string>{"ab\0CD ef"s}));
    }

    TTinyHighlighter hl;
    hl.Ident->SetForeground(clRed);
    Painted p;
    p.Edit.SetHighlighter(&hl);
    p.SetText({"ab\0CD ef"s});
    const int cw = p.Edit.CellWidth();
    // A clip that starts in column 5 gets the rest from there.
    p.Paint({32 + 4 * cw, 0, 640, 16});
    ASSERT_EQ(p.DrawnTexts(), (std::vector<std::string>{"D ef"}));
    EXPECT_EQ(p.Canvas.Texts().front().X, 32 + 4 * cw);
    // The selection covers the rest as it covers tokens: columns 2 to 4 are "b", the NUL and "C".
    p.Select(smNormal, {2, 1}, {5, 1});
    p.Paint();
    const auto x = [&](int Col) { return std::to_string(32 + (Col - 1) * cw); };
    EXPECT_EQ(p.SelectionRow(0), "32-" + x(2) + " n, " + x(2) + "-" + x(5) + " s, " + x(5) + "-640 n");
}

// The paint event comes last and finds the canvas set up for the editor: its font (in the
// font's style), the font's colour and the editor's colour behind the text.
TEST(Paint, OnPaintDrawsWithTheEditorsFontAndColour)
{
    TStyledFontBackend backend;
    BackendScope scope(&backend);
    struct Handler {
        int Calls = 0;
        TFontHandle Font = 0;
        int32_t Fg = 0, Bg = 0;
        size_t CallsBefore = 0;
        void Paint(TObject*, TCanvas* Canvas)
        {
            auto* canvas = static_cast<RecordingCanvas*>(Canvas);
            ++Calls;
            Font = canvas->Font();
            Fg = canvas->TextColor();
            Bg = canvas->BkColor();
            CallsBefore = canvas->Calls().size();
            canvas->TextOut(0, 0, "mine");
        }
    };
    struct Case { TFontStyles style; TColor fg, bg; };
    for (const Case& c : std::initializer_list<Case>{{0, clRed, clYellow}, {fsBold | fsItalic, clBlue, clAqua}}) {
        TTinyHighlighter hl;
        hl.Key->SetForeground(clGreen);
        Painted p;
        p.Edit.SetHighlighter(&hl);
        TFont font = p.Edit.Font();
        font.SetStyle(c.style);
        font.SetColor(c.fg);
        p.Edit.SetFont(font);
        p.Edit.SetColor(c.bg);
        p.SetText({"AB cd", "ef"});
        Handler h;
        p.Edit.OnPaint = TPaintEvent::Bind<&Handler::Paint>(&h);
        p.Paint();
        EXPECT_EQ(h.Calls, 1);
        EXPECT_NE(h.Font, 0u);
        EXPECT_EQ(h.Font & 15, c.style);
        EXPECT_EQ(h.Fg, ColorToRGB(c.fg));
        EXPECT_EQ(h.Bg, ColorToRGB(c.bg));
        // Everything the editor drew came before it.
        EXPECT_EQ(p.Canvas.Calls().size(), h.CallsBefore + 1);
        EXPECT_EQ(p.Canvas.Calls().back(), "textout 0,0 \"mine\"");
    }
}

// The bookmark images belong to someone else: when they are destroyed, every editor that shows
// them lets them go and repaints its gutter, where bookmarks then get the built-in glyphs. Marks
// whose image the list does not have draw nothing.
TEST(Paint, BookmarkImagesThatGoAwayAreDropped)
{
    auto images = std::make_unique<TImages>(10);
    Painted p;
    p.Edit.BookMarkOptions().SetBookmarkImages(images.get());
    p.SetText({"one", "two", "three", "four"});
    p.Edit.SetBookMark(3, 1, 2);
    struct Case { int line, image; };
    for (const Case& c : std::initializer_list<Case>{{1, 12}, {3, 10}, {3, -1}, {4, 9}}) {
        auto mark = std::make_unique<TCodeEditMark>(&p.Edit);
        mark->SetLine(c.line);
        mark->SetImageIndex(c.image);
        mark->SetVisible(true);
        p.Edit.Marks().Add(std::move(mark));
    }
    p.Paint();
    EXPECT_EQ(p.Canvas.Calls("image"), (std::vector<std::string>{"image 9 14,48", "image 3 2,16"}));
    EXPECT_FALSE(p.Canvas.Called("glyph"));

    p.Host.Clear();
    images.reset();
    EXPECT_EQ(p.Edit.BookMarkOptions().BookmarkImages(), nullptr);
    EXPECT_TRUE(p.Host.Called("invalidate 0,0 30x400"));
    p.Paint();
    EXPECT_FALSE(p.Canvas.Called("image"));
    EXPECT_EQ(p.Canvas.Calls("glyph"), (std::vector<std::string>{"glyph 9 2,49 11x14 src 0", "glyph 3 2,17 11x14 src 0"}));

    // Images replaced by others are no longer followed; images that outlive their editor are
    // freed without it.
    auto first = std::make_unique<TImages>(13);
    auto second = std::make_unique<TImages>(13);
    p.Edit.BookMarkOptions().SetBookmarkImages(first.get());
    p.Edit.BookMarkOptions().SetBookmarkImages(second.get());
    first.reset();
    EXPECT_EQ(p.Edit.BookMarkOptions().BookmarkImages(), second.get());
    {
        Painted q;
        q.Edit.BookMarkOptions().SetBookmarkImages(second.get());
    }
    second.reset();
    EXPECT_EQ(p.Edit.BookMarkOptions().BookmarkImages(), nullptr);
}
