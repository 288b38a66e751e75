// The built-in pages of the tag palette: buttons that insert fixed tags, buttons that ask for a
// value first, the table-row builder and the script-code menu.
#include <QAction>
#include <QMenu>

#include "MainForm.h"
#include "platform/Dialogs.h"
#include "ui_MainForm.h"

namespace {

// The column count of each table-row item; the insert-row button itself makes a row without cells.
constexpr const char* TagProperty = "Tag";

// The "Code" menu's first item, which the "Code" button itself inserts too.
constexpr const char* SForOpen = "for (|;;) {";
constexpr const char* SForClose = "\r\n}";

}  // namespace

void TfrmEditor::ConnectPalette()
{
    struct TFixedTag {
        QAction* Action;
        const char* Open;
        const char* Close;
    };
    const TFixedTag fixedTags[] = {
        // Standard
        {ui->tbtnBold, "<b>", "|</b>"},
        {ui->tbtnItalics, "<i>", "|</i>"},
        {ui->tbtnUnderline, "<u>", "|</u>"},
        {ui->tbtnLeft, "<p align=\"left\">\r\n|", "\r\n</p>\r\n"},
        {ui->tbtnCenter, "<p align=\"center\">\r\n|", "\r\n</p>\r\n"},
        {ui->tbtnRightPara, "<p align=\"right\">\r\n|", "\r\n</p>\r\n"},
        {ui->tbtnParagraph, "<p>\r\n|", "\r\n</p>\r\n"},
        {ui->tbtnShrink, "<font size=\"-1\">\r\n|", "\r\n</font>\r\n"},
        {ui->tbtnGrow, "<font size=\"+1\">\r\n|", "\r\n</font>\r\n"},
        {ui->tbtnComment, "<!-- ", "| -->"},
        // Javascript
        {ui->tbtnNewJavascript, "<script language=\"javascript\">\r\n|", "\r\n</script>\r\n"},
        {ui->tbtnAlert, "alert(\"|\");", ""},
        {ui->tbtnConfirm, "var ask = confirm(\"Are you sure\\?\");\r\nif (ask) {\r\n|", "\r\n}\r\n"},
        {ui->tbtnJSFunction, "function |) {\r\n", "}\r\n"},
        {ui->tbtnRoute,
         "if (navigator.appName==\"Netscape\") {\r\n  self.location=\"|\"\r\n} else {\r\n"
         "  self.location=\"???.html\"\r\n}",
         ""},
        {ui->tbtnNewImage, "var | = new Image()", ""},
        {ui->tbtnNewDate, "var | = new Date()", ""},
        {ui->tbtnDocumentWrite, "document.write(\"|\")", ""},
        {ui->for1, SForOpen, SForClose},
        {ui->while1, "while (|) {\r\n", "}"},
        {ui->with1, "with (|) {\r\n", "}"},
        {ui->if1, "if (|) {\r\n", "}"},
        {ui->ifelse1, "if (|) {\r\n", "} else {\r\n}"},
        // Tables
        {ui->tbtnInsertColumn, "<td>\r\n|", "\r\n</td>\r\n"},
        {ui->tbtnCellpadding, "cellpadding=|", ""},
        {ui->tbtnCellSpacing, "cellspacing=|", ""},
        // Lists
        {ui->tbtnUnorderedList, "<ul>\r\n|", "\r\n</ul>\r\n"},
        {ui->tbtnOrderedList, "<ol>\r\n|", "\r\n</ol>\r\n"},
        {ui->tbtnListItem, "<li>\r\n|", "\r\n</li>\r\n"},
        {ui->tbtnDefList, "<dl>\r\n<dt>|</dt>\r\n<dd></dd>\r\n</dl>", ""},
        {ui->tbtnDefinition, "<dd>", "|</dd>"},
        {ui->tbtnDefTopic, "<dt>", "|</dt>"},
    };
    // The form keeps every palette button disabled until it is bound: here, or with the tag dialogs
    // (MainFormDialogs.cpp); the one without an action stays so.
    for (const TFixedTag& tag : fixedTags) {
        const std::string open = tag.Open;
        const std::string close = tag.Close;
        tag.Action->setEnabled(true);
        connect(tag.Action, &QAction::triggered, this,
                [this, open, close] { Guard([&] { InsertTag(open, close); }); });
    }

    struct TBinding {
        QAction* Action;
        void (TfrmEditor::*Handler)();
    };
    for (const TBinding& b : {
             TBinding{ui->tbtnCode, &TfrmEditor::tbtnCodeClick},
             TBinding{ui->tbtnTableHeader, &TfrmEditor::tbtnTableHeaderClick},
             TBinding{ui->tbtnRowSpan, &TfrmEditor::tbtnRowSpanClick},
             TBinding{ui->tbtnColSpan, &TfrmEditor::tbtnColSpanClick},
             TBinding{ui->tbtnWidth, &TfrmEditor::tbtnWidthClick},
         }) {
        const auto handler = b.Handler;
        b.Action->setEnabled(true);
        connect(b.Action, &QAction::triggered, this, [this, handler] { Guard([&] { (this->*handler)(); }); });
    }

    struct TRowItem {
        QAction* Action;
        int Columns;
    };
    for (const TRowItem& item : {
             TRowItem{ui->tbtnInsertRow, 0},
             TRowItem{ui->Blankrow1, 0},
             TRowItem{ui->N1column1, 1},
             TRowItem{ui->N2columns1, 2},
             TRowItem{ui->N3columns1, 3},
             TRowItem{ui->N4columns1, 4},
             TRowItem{ui->N5columns1, 5},
             TRowItem{ui->N6columns1, 6},
             TRowItem{ui->N6columns2, 7},
             TRowItem{ui->N8columns1, 8},
             TRowItem{ui->N9columns1, 9},
             TRowItem{ui->N10columns1, 10},
         }) {
        QAction* action = item.Action;
        action->setProperty(TagProperty, item.Columns);
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, [this, action] { Guard([&] { CreateTableRow(action); }); });
    }
}

void TfrmEditor::tbtnCodeClick() { InsertTag(SForOpen, SForClose); }

// The values typed into the input boxes are the user's text: a "|" in them is kept, not taken as
// the caret marker. Each box offers its default afresh, not the last value entered.

void TfrmEditor::tbtnTableHeaderClick()
{
    if (const auto value = Dialogs().InputBox("Table Header", "Enter a table header", "MyTable"))
        InsertTag(TTagPieces{{"<th>"}, {*value, true}, {"</th>\r\n"}}, TTagPieces{});
}

void TfrmEditor::tbtnRowSpanClick()
{
    if (const auto value = Dialogs().InputBox("Rowspan", "Enter a number of rows to span", "2"))
        InsertTag(TTagPieces{{"rowspan="}, {*value, true}}, TTagPieces{});
}

void TfrmEditor::tbtnColSpanClick()
{
    if (const auto value = Dialogs().InputBox("Colspan", "Enter a number of columns to span", "2"))
        InsertTag(TTagPieces{{"colspan="}, {*value, true}}, TTagPieces{});
}

void TfrmEditor::tbtnWidthClick()
{
    if (const auto value = Dialogs().InputBox("Width", "Enter a width in pixels or a percentage (%)", "100%"))
        InsertTag(TTagPieces{{"width=\""}, {*value, true}, {"\""}}, TTagPieces{});
}

void TfrmEditor::CreateTableRow(QAction* Sender)
{
    const int columns = Sender ? Sender->property(TagProperty).toInt() : 0;
    std::string text;
    if (columns == 0) {
        text = "<tr>|\r\n</tr>\r\n";
    } else {
        text = "<tr>\r\n";
        text += "<td>\r\n|\r\n</td>\r\n";
        for (int i = 1; i < columns; ++i)
            text += "<td>\r\n</td>\r\n";
        text += "</tr>\r\n";
    }
    // As the opening part: a selection goes after the row.
    InsertTag(text, "");
}
