// Tag insertion: the text built around the selection, its indentation, where the caret goes, and
// what the insertion does to the document, its undo list and the clipboard.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/TagInsertion.h"
#include "editor/CodeEdit.h"
#include "editor/EditorCommands.h"
#include "platform/Clipboard.h"
#include "support/InProcessClipboard.h"
#include "support/RecordingEditHost.h"

inline void PrintTo(const TPoint& P, std::ostream* Out) { *Out << "(" << P.X << ", " << P.Y << ")"; }

namespace {

struct Editor {
    RecordingEditHost Host;
    TCodeEdit Edit{&Host};
    InProcessClipboard Clip;

    explicit Editor(const std::vector<std::string>& Lines)
    {
        Edit.SetOptions(CODE_EDIT_DEFAULT_OPTIONS);
        TStringList s;
        for (const std::string& l : Lines)
            s.Add(l);
        Edit.SetLines(s);
    }
    void Select(TPoint From, TPoint To) { Edit.SetCaretAndSelection(To, From, To); }
    void Insert(const std::string& Open, const std::string& Close) { InsertTagText(Edit, {{Open}}, {{Close}}); }
    std::vector<std::string> Text() const { return Edit.Lines().ToVector(); }
};

}  // namespace

// The text is the opening part, the selection and the closing part, markers taken out; the caret
// goes where the first marker stood (the first line continues at the insertion column, later
// lines start at column 1), or, without a marker, on the first line after the length of the last.
TEST(TagInsertion, BuildsTheTextAndPlacesTheCaretAtTheMarker)
{
    struct Case {
        const char* Name;
        TTagPieces Pieces;
        int CaretX, Indent;
        std::string Text;
        int Line, Column;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"bold around a selection", {{"<b>"}, {"abc", true}, {"|</b>"}}, 1, 0, "<b>abc</b>", 0, 7},
             {"bold without a selection, further right", {{"<b>"}, {"", true}, {"|</b>"}}, 3, 0, "<b></b>", 0, 6},
             {"a marker on the first line of a longer text", {{"for (|;;) {"}, {"", true}, {"\r\n}"}}, 3, 0,
              "for (;;) {\r\n}", 0, 8},
             {"the list, lined up under the caret", {{"<ul>\r\n|"}, {"", true}, {"\r\n</ul>\r\n"}}, 5, 5,
              "<ul>\r\n    \r\n    </ul>\r\n    ", 1, 5},
             {"the list without indentation", {{"<ul>\r\n|"}, {"", true}, {"\r\n</ul>\r\n"}}, 5, 0,
              "<ul>\r\n\r\n</ul>\r\n", 1, 1},
             {"a line break tag", {{"<br>\r\n|"}, {"", true}, {""}}, 5, 0, "<br>\r\n", 1, 1},
             {"a line break tag, indented", {{"<br>\r\n|"}, {"", true}, {""}}, 5, 5, "<br>\r\n    ", 1, 5},
             {"a marker inside the last line", {{""}, {"", true}, {"<td>\r\n  |</td>"}}, 4, 0,
              "<td>\r\n  </td>", 1, 3},
             {"a marker in the middle of a middle line", {{"if (a) {\r\n  x = \"|\"\r\n}"}, {"", true}, {""}}, 2, 0,
              "if (a) {\r\n  x = \"\"\r\n}", 1, 8},
             {"only the first marker counts; all are taken out", {{"<a href=\"|\">|</a>"}, {"", true}, {""}}, 2,
              0, "<a href=\"\"></a>", 0, 11},
             {"no marker, one line: right after the text", {{"rowspan="}, {"2", true}, {""}}, 4, 0, "rowspan=2", 0,
              13},
             {"no marker, ending in a line break: back at the insertion column", {{"<th>x</th>\r\n"}, {"", true}, {""}},
              3, 0, "<th>x</th>\r\n", 0, 3},
             {"no marker, indented last line", {{"<table>\r\n</table>"}, {"", true}, {""}}, 3, 3,
              "<table>\r\n  </table>", 0, 13},
         }) {
        const TTagText t = BuildTagText(c.Pieces, c.CaretX, c.Indent);
        EXPECT_EQ(t.Text, c.Text) << c.Name;
        EXPECT_EQ(t.CaretLine, c.Line) << c.Name;
        EXPECT_EQ(t.CaretColumn, c.Column) << c.Name;
    }
}

// What the user selected or typed is inserted as it stands: a "|" in it is text, not the caret
// marker, and "<*#*>" in it is no line break; in the parts both are markers. The selection's own
// line breaks are indented with the rest.
TEST(TagInsertion, UserTextIsLiteralAndOnlyThePartsCarryMarkers)
{
    struct Case {
        const char* Name;
        TTagPieces Pieces;
        int Indent;
        std::string Text;
        int Line, Column;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"a script's || wrapped in bold", {{"<b>"}, {"if (a || b)", true}, {"|</b>"}}, 0, "<b>if (a || b)</b>",
              0, 15},
             {"a | before the marker counts as a character", {{""}, {"x|y", true}, {"|"}}, 0, "x|y", 0, 4},
             {"a literal | without any marker", {{"<th>"}, {"A|B", true}, {"</th>"}}, 0, "<th>A|B</th>", 0, 13},
             {"the line-break marker in a part and in the selection", {{"a<*#*>b|"}, {"x<*#*>y", true}, {""}}, 0,
              "a\r\nbx<*#*>y", 1, 2},
             {"a selection of two lines, indented", {{"<ul>\r\n|"}, {"a\r\nb", true}, {"\r\n</ul>"}}, 3,
              "<ul>\r\n  a\r\n  b\r\n  </ul>", 1, 3},
         }) {
        const TTagText t = BuildTagText(c.Pieces, 1, c.Indent);
        EXPECT_EQ(t.Text, c.Text) << c.Name;
        EXPECT_EQ(t.CaretLine, c.Line) << c.Name;
        EXPECT_EQ(t.CaretColumn, c.Column) << c.Name;
    }
}

// Bold on a selection: the tags wrap it, the caret stands before the closing tag, the document is
// modified; the deletion and the insertion are one undo step together. The clipboard keeps every
// format it held and all of its text.
TEST(TagInsertion, BoldOnASelection)
{
    Editor e({"abc", "below"});
    const std::string longText(5000, 'x');
    e.Clip.SetData({{CF_TEXT_FORMAT, longText}, {"application/x-private", std::string("\x01\0z", 3)}});
    const IClipboard::TFormats before = e.Clip.GetAll();
    e.Select({1, 1}, {4, 1});

    e.Insert("<b>", "|</b>");
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"<b>abc</b>", "below"}));
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{7, 1}));
    EXPECT_FALSE(e.Edit.SelAvail());
    EXPECT_TRUE(e.Edit.Modified());
    EXPECT_EQ(e.Clip.GetAll(), before);

    e.Edit.Undo();
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"abc", "below"}));
    EXPECT_EQ(e.Edit.SelText(), "abc");
    EXPECT_FALSE(e.Edit.CanUndo());
    e.Edit.Redo();
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"<b>abc</b>", "below"}));
    EXPECT_FALSE(e.Edit.CanRedo());
}

// Replacing a selection, in any selection mode, is one undo step: Undo gives back the text and the
// selection, Redo the insertion; an edit made afterwards is a step of its own, also when the
// insertion itself was empty.
TEST(TagInsertion, ReplacingASelectionIsOneUndoStep)
{
    struct Case {
        const char* Name;
        std::vector<std::string> Lines;
        TSelectionMode Mode;
        TPoint From, To;
        const char* Open;
        const char* Close;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"normal", {"abc", "def", "ghi"}, smNormal, {2, 1}, {3, 2}, "<p>\r\n|", "\r\n</p>\r\n"},
             {"line", {"abc", "def", "ghi"}, smLine, {2, 1}, {1, 2}, "<b>", "|</b>"},
             {"column", {"abcd", "efgh", "ijkl"}, smColumn, {2, 1}, {4, 3}, "<i>", "|</i>"},
             {"empty insertion", {"a", ""}, smLine, {1, 2}, {3, 2}, "", ""},
         }) {
        Editor e(c.Lines);
        e.Edit.SetSelectionMode(c.Mode);
        e.Select(c.From, c.To);
        const std::string selected = e.Edit.SelText();
        e.Insert(c.Open, c.Close);
        const std::vector<std::string> inserted = e.Text();
        e.Edit.CommandProcessor(ecChar, 'x', nullptr);
        const std::vector<std::string> typed = e.Text();

        e.Edit.Undo();
        EXPECT_EQ(e.Text(), inserted) << c.Name;
        e.Edit.Undo();
        EXPECT_EQ(e.Text(), c.Lines) << c.Name;
        EXPECT_EQ(e.Edit.SelText(), selected) << c.Name;
        EXPECT_FALSE(e.Edit.CanUndo()) << c.Name;

        e.Edit.Redo();
        EXPECT_EQ(e.Text(), inserted) << c.Name;
        e.Edit.Redo();
        EXPECT_EQ(e.Text(), typed) << c.Name;
        EXPECT_FALSE(e.Edit.CanRedo()) << c.Name;
    }
}

// A selected script keeps its "||" and "<*#*>" when wrapped in tags.
TEST(TagInsertion, ASelectedScriptIsWrappedAsItStands)
{
    Editor e({"x = a || b; // <*#*>", "below"});
    e.Select({1, 1}, {21, 1});
    e.Insert("<b>", "|</b>");
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"<b>x = a || b; // <*#*></b>", "below"}));
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{24, 1}));
}

// Without a selection the insertion is a single undo step, and an empty clipboard stays empty.
TEST(TagInsertion, WithoutASelectionOneUndoStep)
{
    Editor e({"ab", "below"});
    e.Edit.SetModified(false);
    e.Edit.SetCaretXY({2, 1});
    e.Insert("<b>", "|</b>");
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"a<b></b>b", "below"}));
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{5, 1}));
    EXPECT_TRUE(e.Edit.Modified());
    EXPECT_TRUE(e.Clip.GetAll().empty());
    e.Edit.Undo();
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"ab", "below"}));
    EXPECT_FALSE(e.Edit.CanUndo());
}

// Indentation depends on the line below the caret: empty there, every further line of the text
// starts under the caret; the caret's own line being empty adds none.
TEST(TagInsertion, IndentationFollowsTheLineBelowTheCaret)
{
    {
        Editor e({"abcd", ""});
        e.Edit.SetCaretXY({5, 1});
        e.Insert("<ul>\r\n|", "\r\n</ul>\r\n");
        EXPECT_EQ(e.Text(), (std::vector<std::string>{"abcd<ul>", "    ", "    </ul>", "    ", ""}));
        EXPECT_EQ(e.Edit.CaretXY(), (TPoint{5, 2}));
    }
    {
        Editor e({"", "x"});
        e.Edit.SetCaretXY({5, 1});
        e.Insert("<ul>\r\n|", "\r\n</ul>\r\n");
        EXPECT_EQ(e.Text(), (std::vector<std::string>{"    <ul>", "", "</ul>", "", "x"}));
        EXPECT_EQ(e.Edit.CaretXY(), (TPoint{1, 2}));
    }
    {
        // The last line: the line below reads as empty.
        Editor e({"ab"});
        e.Edit.SetCaretXY({3, 1});
        e.Insert("<li>\r\n|", "\r\n</li>");
        EXPECT_EQ(e.Text(), (std::vector<std::string>{"ab<li>", "  ", "  </li>"}));
        EXPECT_EQ(e.Edit.CaretXY(), (TPoint{3, 2}));
    }
}

// The line-break tag of Shift+Enter in the middle of a line: the rest of the line moves down and
// the caret stands at its start.
TEST(TagInsertion, LineBreakTagInTheMiddleOfALine)
{
    Editor e({"abcdefgh", "below"});
    e.Edit.SetCaretXY({5, 1});
    e.Insert("<br>\r\n|", "");
    EXPECT_EQ(e.Text(), (std::vector<std::string>{"abcd<br>", "efgh", "below"}));
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{1, 2}));
}
