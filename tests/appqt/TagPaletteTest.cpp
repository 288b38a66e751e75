// The built-in pages of the tag palette, the table-row and script-code menus, the input boxes and
// the Shift+Enter and Alt+Enter keys, driven through the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QStyleHints>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <memory>
#include <set>

#include "app/qt/MainForm.h"
#include "app/ProgramStart.h"
#include "editor/qt/CodeEditWidget.h"
#include "platform/KeyCodes.h"
#include "support/ScriptedDialogs.h"

inline void PrintTo(const TPoint& P, std::ostream* Out) { *Out << "(" << P.X << ", " << P.Y << ")"; }

namespace {

// Scripted dialogs that also keep the value each input box offered.
class TInputDialogs : public ScriptedDialogs {
public:
    std::vector<std::string> Defaults;

    std::optional<std::string> InputBox(const std::string& Caption, const std::string& Prompt,
                                        const std::string& Default) override
    {
        Defaults.push_back(Default);
        return ScriptedDialogs::InputBox(Caption, Prompt, Default);
    }
};

class TagPalette : public testing::Test {
protected:
    void SetUp() override
    {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        SetCommandLine({});
    }
    void TearDown() override
    {
        Window.reset();
        QApplication::processEvents();
    }

    TfrmEditor& Start()
    {
        Window = std::make_unique<TfrmEditor>();
        Window->show();
        QApplication::processEvents();
        return *Window;
    }
    // Starts with one untitled document holding Lines.
    TCustomCodeEdit& StartWith(const std::vector<std::string>& Lines)
    {
        Start().New1Click();
        SetText(Lines);
        return Editor();
    }
    void SetText(const std::vector<std::string>& Lines)
    {
        TStringList s;
        for (const std::string& l : Lines)
            s.Add(l);
        Editor().SetLines(s);
        Editor().SetModified(false);
    }
    TCustomCodeEdit& Editor() { return *Window->CurrentEditor(); }
    QAction* Action(const std::string& Name)
    {
        return Window->findChild<QAction*>(QString::fromStdString(Name));
    }
    void Trigger(const std::string& Name)
    {
        QAction* action = Action(Name);
        ASSERT_NE(action, nullptr) << Name;
        ASSERT_TRUE(action->isEnabled()) << Name;
        action->trigger();
        QApplication::processEvents();
    }
    void Select(TPoint From, TPoint To) { Editor().SetCaretAndSelection(To, From, To); }
    std::vector<std::string> Text() { return Editor().Lines().ToVector(); }
    std::string JoinedText()
    {
        std::string text;
        for (int i = 0; i < Editor().Lines().Count(); ++i)
            text.append(i ? "\r\n" : "").append(Editor().Lines()[i]);
        return text;
    }

    TInputDialogs Dialogs;
    std::unique_ptr<TfrmEditor> Window;
};

// Where a caret marker in Text stands once the markers are taken out: 1-based column and line.
TPoint MarkerPlace(const std::string& Text)
{
    const size_t marker = Text.find('|');
    const std::string before = Text.substr(0, marker);
    int line = 1;
    size_t lineStart = 0;
    for (size_t pos = before.find("\r\n"); pos != std::string::npos; pos = before.find("\r\n", pos + 2)) {
        ++line;
        lineStart = pos + 2;
    }
    return {static_cast<int>(marker - lineStart) + 1, line};
}

std::string WithoutMarkers(std::string Text)
{
    std::erase(Text, '|');
    return Text;
}

}  // namespace

// Every button and menu item with fixed texts puts its opening text, the selection and its
// closing text in place of the selection, and the caret where the marker stood.
TEST_F(TagPalette, EveryFixedButtonInsertsItsText)
{
    struct Case {
        const char* Name;
        const char* Open;
        const char* Close;
    };
    const std::string route = "if (navigator.appName==\"Netscape\") {\r\n  self.location=\"|\"\r\n} else {\r\n"
                              "  self.location=\"???.html\"\r\n}";
    EXPECT_EQ(route.size(), 98u);
    StartWith({});
    for (const Case& c : std::initializer_list<Case>{
             {"tbtnBold", "<b>", "|</b>"},
             {"tbtnItalics", "<i>", "|</i>"},
             {"tbtnUnderline", "<u>", "|</u>"},
             {"tbtnLeft", "<p align=\"left\">\r\n|", "\r\n</p>\r\n"},
             {"tbtnCenter", "<p align=\"center\">\r\n|", "\r\n</p>\r\n"},
             {"tbtnRightPara", "<p align=\"right\">\r\n|", "\r\n</p>\r\n"},
             {"tbtnParagraph", "<p>\r\n|", "\r\n</p>\r\n"},
             {"tbtnShrink", "<font size=\"-1\">\r\n|", "\r\n</font>\r\n"},
             {"tbtnGrow", "<font size=\"+1\">\r\n|", "\r\n</font>\r\n"},
             {"tbtnComment", "<!-- ", "| -->"},
             {"tbtnNewJavascript", "<script language=\"javascript\">\r\n|", "\r\n</script>\r\n"},
             {"tbtnAlert", "alert(\"|\");", ""},
             {"tbtnConfirm", "var ask = confirm(\"Are you sure\\?\");\r\nif (ask) {\r\n|", "\r\n}\r\n"},
             {"tbtnJSFunction", "function |) {\r\n", "}\r\n"},
             {"tbtnRoute", route.c_str(), ""},
             {"tbtnNewImage", "var | = new Image()", ""},
             {"tbtnNewDate", "var | = new Date()", ""},
             {"tbtnDocumentWrite", "document.write(\"|\")", ""},
             {"tbtnCode", "for (|;;) {", "\r\n}"},
             {"for1", "for (|;;) {", "\r\n}"},
             {"while1", "while (|) {\r\n", "}"},
             {"with1", "with (|) {\r\n", "}"},
             {"if1", "if (|) {\r\n", "}"},
             {"ifelse1", "if (|) {\r\n", "} else {\r\n}"},
             {"tbtnInsertColumn", "<td>\r\n|", "\r\n</td>\r\n"},
             {"tbtnCellpadding", "cellpadding=|", ""},
             {"tbtnCellSpacing", "cellspacing=|", ""},
             {"tbtnUnorderedList", "<ul>\r\n|", "\r\n</ul>\r\n"},
             {"tbtnOrderedList", "<ol>\r\n|", "\r\n</ol>\r\n"},
             {"tbtnListItem", "<li>\r\n|", "\r\n</li>\r\n"},
             {"tbtnDefList", "<dl>\r\n<dt>|</dt>\r\n<dd></dd>\r\n</dl>", ""},
             {"tbtnDefinition", "<dd>", "|</dd>"},
             {"tbtnDefTopic", "<dt>", "|</dt>"},
         }) {
        // The line below the caret is not empty: no indentation.
        SetText({"SEL", "end"});
        Select({1, 1}, {4, 1});
        Trigger(c.Name);
        const std::string inserted = std::string(c.Open) + "SEL" + c.Close;
        EXPECT_EQ(JoinedText(), WithoutMarkers(inserted) + "\r\nend") << c.Name;
        EXPECT_EQ(Editor().CaretXY(), MarkerPlace(inserted)) << c.Name;
        EXPECT_TRUE(Editor().Modified()) << c.Name;
    }
}

// A row of n cells, n being the item's tag: the caret in the first cell, or after "<tr>" in a row
// without cells; a selection goes after the row.
TEST_F(TagPalette, TableRows)
{
    StartWith({"", "end"});
    Trigger("N3columns1");
    EXPECT_EQ(Text(), (std::vector<std::string>{"<tr>", "<td>", "", "</td>", "<td>", "</td>", "<td>", "</td>",
                                                "</tr>", "", "end"}));
    EXPECT_EQ(Editor().CaretXY(), (TPoint{1, 3}));

    SetText({"", "end"});
    Trigger("tbtnInsertRow");
    EXPECT_EQ(Text(), (std::vector<std::string>{"<tr>", "</tr>", "", "end"}));
    EXPECT_EQ(Editor().CaretXY(), (TPoint{5, 1}));

    SetText({"SEL", "end"});
    Select({1, 1}, {4, 1});
    Trigger("N1column1");
    EXPECT_EQ(Text(), (std::vector<std::string>{"<tr>", "<td>", "", "</td>", "</tr>", "SEL", "end"}));

    const std::pair<const char*, int> items[] = {{"Blankrow1", 0},  {"N1column1", 1},  {"N2columns1", 2},
                                                 {"N3columns1", 3}, {"N4columns1", 4}, {"N5columns1", 5},
                                                 {"N6columns1", 6}, {"N6columns2", 7}, {"N8columns1", 8},
                                                 {"N9columns1", 9}, {"N10columns1", 10}};
    for (const auto& [name, columns] : items) {
        SetText({"", "end"});
        Trigger(name);
        const std::vector<std::string> lines = Text();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "<td>"), columns) << name;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "</tr>"), 1) << name;
    }
}

// The input boxes offer their defaults every time, insert what was typed (literally) and insert
// nothing when cancelled.
TEST_F(TagPalette, InputBoxes)
{
    StartWith({"", "end"});
    for (const char* answer : {"Yes|No", "MyTable", "", "3", "50%"})
        Dialogs.InputAnswers.push_back(std::string(answer));
    Trigger("tbtnTableHeader");
    EXPECT_EQ(Text(), (std::vector<std::string>{"<th>Yes|No</th>", "", "end"}));
    // No marker and a final line break: the caret goes back to where the header began.
    EXPECT_EQ(Editor().CaretXY(), (TPoint{1, 1}));
    SetText({"", "end"});
    Trigger("tbtnTableHeader");
    EXPECT_EQ(Text(), (std::vector<std::string>{"<th>MyTable</th>", "", "end"}));

    const std::pair<const char*, const char*> boxes[] = {
        {"tbtnRowSpan", "rowspan="}, {"tbtnColSpan", "colspan=3"}, {"tbtnWidth", "width=\"50%\""}};
    for (const auto& [name, text] : boxes) {
        SetText({"", "end"});
        Trigger(name);
        EXPECT_EQ(Text(), (std::vector<std::string>{text, "end"})) << name;
        EXPECT_EQ(Editor().CaretXY(), (TPoint{static_cast<int>(std::string(text).size()) + 1, 1})) << name;
    }
    EXPECT_EQ(Dialogs.Defaults, (std::vector<std::string>{"MyTable", "MyTable", "2", "2", "100%"}));
    std::vector<std::string> inputs;
    for (const std::string& call : Dialogs.Calls())
        if (call.starts_with("input "))
            inputs.push_back(call);
    EXPECT_EQ(inputs, (std::vector<std::string>{
                                   "input \"Table Header\" \"Enter a table header\"",
                                   "input \"Table Header\" \"Enter a table header\"",
                                   "input \"Rowspan\" \"Enter a number of rows to span\"",
                                   "input \"Colspan\" \"Enter a number of columns to span\"",
                                   "input \"Width\" \"Enter a width in pixels or a percentage (%)\"",
                               }));

    // Cancelled: the selection stays as it was, nothing is inserted.
    for (const char* name : {"tbtnTableHeader", "tbtnRowSpan", "tbtnColSpan", "tbtnWidth"}) {
        SetText({"SEL", "end"});
        Select({1, 1}, {4, 1});
        Trigger(name);
        EXPECT_EQ(Text(), (std::vector<std::string>{"SEL", "end"})) << name;
        EXPECT_EQ(Editor().SelText(), "SEL") << name;
        EXPECT_FALSE(Editor().Modified()) << name;
    }
}

// Shift+Enter and Alt+Enter, pressed in the editor, insert the line-break and paragraph tags;
// with both held, both. Ctrl+Enter inserts neither.
TEST_F(TagPalette, EnterKeysInsertTags)
{
    StartWith({"abcdefgh", "end"});
    CodeEditWidget* widget = Window->CurrentEditorWidget();
    struct Case {
        Qt::KeyboardModifiers Modifiers;
        std::vector<std::string> Text;
        TPoint Caret;
    };
    for (const Case& c : std::initializer_list<Case>{
             {Qt::ShiftModifier, {"abcd<br>", "efgh", "end"}, {1, 2}},
             {Qt::AltModifier, {"abcd<p>", "efgh", "end"}, {1, 2}},
             {Qt::ShiftModifier | Qt::AltModifier, {"abcd<br>", "<p>", "efgh", "end"}, {1, 3}},
         }) {
        SetText({"abcdefgh", "end"});
        Editor().SetCaretXY({5, 1});
        QTest::keyClick(widget, Qt::Key_Return, c.Modifiers);
        QApplication::processEvents();
        EXPECT_EQ(Text(), c.Text) << c.Modifiers.toInt();
        EXPECT_EQ(Editor().CaretXY(), c.Caret) << c.Modifiers.toInt();
        EXPECT_TRUE(Editor().Modified());
    }

    // At the end of a line above an empty one, the new line is indented under the caret.
    SetText({"ab", ""});
    Editor().SetCaretXY({3, 1});
    QTest::keyClick(widget, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Text(), (std::vector<std::string>{"ab<br>", "  ", ""}));
    EXPECT_EQ(Editor().CaretXY(), (TPoint{3, 2}));
}

// Without a document the buttons and InsertTag change nothing; the input boxes are still shown.
TEST_F(TagPalette, WithoutADocumentNothingIsInserted)
{
    Start();
    ASSERT_EQ(Window->CurrentEditor(), nullptr);
    Dialogs.InputAnswers = {std::string("x")};
    Trigger("tbtnBold");
    Trigger("N3columns1");
    Trigger("tbtnTableHeader");
    Window->InsertTag("<b>", "|</b>");
    EXPECT_EQ(Window->DocumentCount(), 0);
    EXPECT_EQ(Dialogs.Defaults, std::vector<std::string>{"MyTable"});
}

// The button that has no action stays disabled; every other button of the five pages works.
TEST_F(TagPalette, OnlyTheButtonWithoutAnActionStaysDisabled)
{
    Start();
    const std::set<std::string> disabled = {"tbtnComboBox"};
    int buttons = 0;
    for (const char* bar : {"tbrHTMLStandard", "tbrHTMLForms", "tbrJavascript", "tbrTable", "tbrLists"}) {
        const QToolBar* toolBar = Window->findChild<QToolBar*>(QString::fromLatin1(bar));
        ASSERT_NE(toolBar, nullptr) << bar;
        for (const QAction* a : toolBar->actions()) {
            if (a->isSeparator())
                continue;
            ++buttons;
            const std::string name = a->objectName().toStdString();
            EXPECT_EQ(a->isEnabled(), !disabled.count(name)) << name;
        }
    }
    EXPECT_EQ(buttons, 17 + 10 + 9 + 9 + 7);
    for (const char* name : {"for1", "while1", "with1", "if1", "ifelse1", "Blankrow1", "N10columns1"})
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
}
