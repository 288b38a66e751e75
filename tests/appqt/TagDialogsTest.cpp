// The palette's tag dialogs and the colour combo, driven through the main window: what each dialog
// inserts, what it keeps between uses, its grid and list buttons, and the picture dialog's sizes
// read from picture files.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "app/SnipUtil.h"
#include "app/dialogs/TagRandom.h"
#include "app/qt/ZovComboColor.h"
#include "editor/qt/CodeEditWidget.h"
#include "platform/Clipboard.h"
#include "platform/FileSystem.h"
#include "platform/qt/QtText.h"

// Lets gtest print points readably when a comparison fails. It is found through the argument's
// namespace, so it stands outside the unnamed namespace below.
inline void PrintTo(const TPoint& P, std::ostream* Out) { *Out << "(" << P.X << ", " << P.Y << ")"; }

namespace {

// ORVANE_TEST_DATA must expand to a string literal, because it is joined with "/images/" at
// compile time.
std::string Fixture(const std::string& Name) { return std::string(ORVANE_TEST_DATA "/images/") + Name; }

// Scripted dialogs that also keep the colour each colour dialog started with.
class TColorDialogs : public ScriptedDialogs {
public:
    // Grows by one entry per colour dialog and is not cleared between uses, so a test can compare
    // the whole sequence of start colours.
    std::vector<TColor> Initial;
    std::optional<TColor> ChooseColor(TColor Start) override
    {
        Initial.push_back(Start);
        // The base class still supplies the scripted answer; this override merely records.
        return ScriptedDialogs::ChooseColor(Start);
    }
};

// The dialog a test talks to while it is shown modally.
class TDialogHand {
public:
    // Keeps a plain pointer without owning the dialog, so a hand must not be used after its dialog
    // is gone.
    explicit TDialogHand(QWidget* Dialog) : FDialog(Dialog) {}

    QWidget* Dialog() const { return FDialog; }
    template <typename T>
    T* Get(const char* Name) const
    {
        // EXPECT is used because ASSERT needs a function returning void. After a failed lookup the
        // caller therefore gets null.
        T* w = FDialog->findChild<T*>(QString::fromLatin1(Name));
        EXPECT_NE(w, nullptr) << Name;
        return w;
    }
    // Writes to whichever text control has the name, trying a line edit, then a combo box, then a
    // multi-line field. No match is reported as a test failure.
    void Text(const char* Name, const std::string& Text) const
    {
        // An editable combo box has a line edit of its own inside. If the name leads to such an
        // inner edit it is passed over, and the text goes in through the combo box.
        if (auto* edit = FDialog->findChild<QLineEdit*>(QString::fromLatin1(Name)); edit && !qobject_cast<QComboBox*>(edit->parent()))
            edit->setText(ToQString(Text));
        else if (auto* combo = FDialog->findChild<QComboBox*>(QString::fromLatin1(Name)))
            combo->setEditText(ToQString(Text));
        else if (auto* memo = FDialog->findChild<QPlainTextEdit*>(QString::fromLatin1(Name)))
            memo->setPlainText(ToQString(Text));
        else
            ADD_FAILURE() << "no text field " << Name;
    }
    // Reads a combo box or a line edit. Multi-line fields are not covered; tests fetch those with
    // Get<QPlainTextEdit>.
    std::string Text(const char* Name) const
    {
        if (auto* combo = FDialog->findChild<QComboBox*>(QString::fromLatin1(Name)))
            return FromQString(combo->currentText());
        return FromQString(Get<QLineEdit>(Name)->text());
    }
    // The spin box limits the number to its own range, so a later read may differ from what was
    // written.
    void Value(const char* Name, int Value) const { Get<QSpinBox>(Name)->setValue(Value); }
    int Value(const char* Name) const { return Get<QSpinBox>(Name)->value(); }
    // setChecked() raises toggled() but not clicked(). Where a test wants the effect of a real
    // click it uses Click() instead.
    void Check(const char* Name, bool Checked) const { Get<QAbstractButton>(Name)->setChecked(Checked); }
    bool Checked(const char* Name) const { return Get<QAbstractButton>(Name)->isChecked(); }
    // click() does nothing on a disabled button. Pending events are processed afterwards, so that
    // queued reactions are finished before the test looks at the result.
    void Click(const char* Name) const
    {
        Get<QAbstractButton>(Name)->click();
        QApplication::processEvents();
    }
    // Picks an item of a combo box as the user does.
    void Pick(const char* Name, const std::string& Item) const
    {
        QComboBox* combo = Get<QComboBox>(Name);
        const int index = combo->findText(ToQString(Item));
        ASSERT_GE(index, 0) << Item;
        // Setting the index from code does not raise activated(), which Qt keeps for user choices,
        // so the signal is emitted by hand to reach the handlers behind it.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void Ok() const { Click("btnOk"); }
    void Cancel() const { Click("btnCancel"); }

private:
    QWidget* FDialog;
};

// Fixture for the palette tests: Use() opens a dialog through its action and hands it to the test,
// SetText() gives a known starting document, and JoinedText() reads back what was inserted.
class TagDialogs : public MainWindowFixture {
protected:
    // Starts with one untitled, empty document.
    void StartWithDocument()
    {
        Start().New1Click();
        QApplication::processEvents();
    }
    // Triggers the action; Act runs on the dialog it shows and ends it. True when a dialog was shown.
    bool Use(const char* Action, const std::function<void(const TDialogHand&)>& Act)
    {
        bool shown = false;
        // The timer is queued before the action is triggered, since Trigger() does not return
        // while the modal dialog is up. The callback then runs in the dialog's event loop, where
        // the dialog is the active modal widget.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) {
                ADD_FAILURE() << Action << " showed no dialog";
                return;
            }
            shown = true;
            // Remembered so that a test can tell whether two uses showed the same dialog object.
            LastDialog = dialog;
            Act(TDialogHand(dialog));
            // A dialog the test left open is cancelled, so that the test goes on.
            if (dialog->isVisible())
                static_cast<QDialog*>(dialog)->reject();
        });
        Trigger(Action);
        return shown;
    }
    void SetText(const std::vector<std::string>& Lines)
    {
        TStringList s;
        for (const std::string& l : Lines)
            s.Add(l);
        // The order matters: replacing the lines may itself count as an edit, so undo and the
        // modified flag are reset last. Whatever Modified() or CanUndo() report later then comes
        // from the action under test.
        Editor().SetLines(s);
        Editor().SetCaretAndSelection({1, 1}, {1, 1}, {1, 1});
        Editor().ClearUndo();
        Editor().SetModified(false);
    }
    // Puts CR LF between lines and none after the last. A wanted text that ends in "\r\n"
    // therefore means that the document ends with an empty line.
    std::string JoinedText()
    {
        std::string text;
        for (int i = 0; i < Editor().Lines().Count(); ++i)
            text.append(i ? "\r\n" : "").append(Editor().Lines()[i]);
        return text;
    }
    TZovComboColor& Combo() { return W().ColorCombo(); }
    // Picks the combo's item named Name as the user does.
    void PickColor(const std::string& Name)
    {
        const int index = Combo().findText(ToQString(Name));
        ASSERT_GE(index, 0) << Name;
        Combo().setCurrentIndex(index);
        emit Combo().activated(index);
        QApplication::processEvents();
    }

    // Installed after the fixture's dialogs, so these are the ones that answer.
    TColorDialogs Ask;
    QPointer<QWidget> LastDialog;
};

// The name a mode setter will propose next, with the program's sequence left as it is.
int NextDraw()
{
    // Drawing from a copy leaves the program's sequence where it was. The result holds for the
    // very next draw, so call this right before opening the dialog: a result of 42 means that the
    // next submit button is proposed as "Submit42".
    TRandomSequence copy = ProgramRandom();
    return copy.Next(100);
}

}  // namespace

// Each dialog, filled in and confirmed, puts what it builds at the caret of an empty document.
TEST_F(TagDialogs, EachDialogInsertsWhatItsFieldsDescribe)
{
    StartWithDocument();
    struct Case {
        const char* Action;
        std::function<void(const TDialogHand&)> Fill;
        std::string Want;
    };
    // The cases share one window, and a dialog keeps its values between uses. The plain horizontal
    // line therefore has to come before the one that changes its fields.
    const std::vector<Case> cases = {
        {"tbtnHyperlink",
         [](const TDialogHand& d) {
             EXPECT_EQ(d.Dialog()->windowTitle().toStdString(), "Hyperlink information");
             EXPECT_EQ(d.Text("edtURL"), "http://");
             d.Text("edtText", "Home");
             // Choosing a type replaces the address field by that prefix, so the full address is
             // typed after it.
             d.Pick("cboType", "mailto:");
             EXPECT_EQ(d.Text("edtURL"), "mailto:");
             d.Text("edtURL", "mailto:me@example.org");
             d.Text("edtTarget", "_blank");
         },
         "<A HREF=\"mailto:me@example.org\" TARGET=\"_blank\">Home</A>"},
        {"tbtnHorizontal", [](const TDialogHand&) {}, "<CENTER>\r\n<HR>\r\n</CENTER>"},
        {"tbtnHorizontal",
         [](const TDialogHand& d) {
             // Unchecking this drops the CENTER lines around the tag. The width is written in
             // percent, 50 as "50%", the height as the plain number 2.
             d.Check("cbxCentered", false);
             d.Check("cbxNoShade", true);
             d.Value("sedtWidth", 50);
             d.Value("sedtHeight", 2);
             d.Pick("ccColors", "Navy blue");
         },
         "<HR WIDTH=\"50%\" SIZE=\"2\" NOSHADE  COLOR=\"#000080\">"},
        {"tbtnImage",
         [](const TDialogHand& d) {
             // Height and width are left at 0 and so do not appear in the tag, while the border is
             // written even as 0.
             d.Text("edtText", "cat.jpg");
             d.Text("edtAlternate", "A cat");
             d.Value("sedtHoriz", 4);
             d.Pick("cboAlignment", "Absmiddle");
         },
         "<IMG SRC=\"cat.jpg\" ALT=\"A cat\" ALIGN=\"Absmiddle\" BORDER=\"0\" HSPACE=\"4\">"},
        {"tbtnJava",
         [](const TDialogHand& d) {
             d.Text("edtID", "Clock.class");
             d.Value("sedtWidth", 200);
             d.Value("sedtHeight", 100);
             QTableWidget* grid = d.Get<QTableWidget>("sgProperties");
             // A failed ASSERT in here leaves the lambda alone; the loop below still confirms the
             // dialog.
             ASSERT_EQ(grid->rowCount(), 1);
             EXPECT_EQ(grid->horizontalHeaderItem(0)->text().toStdString(), "Param Name");
             EXPECT_EQ(grid->horizontalHeaderItem(1)->text().toStdString(), "Value");
             grid->item(0, 0)->setText(QStringLiteral("speed"));
             grid->item(0, 1)->setText(QStringLiteral("2"));
         },
         "<APPLET CODE=\"Clock.class\" CODEBASE=\"http://\" WIDTH=200 HEIGHT=100>\r\n"
         "<PARAM NAME=\"speed\" VALUE=\"2\">\r\n</APPLET>"},
        {"tbtnIFrame",
         [](const TDialogHand& d) {
             d.Text("edtName", "side");
             d.Text("edtSource", "menu.html");
             // The width is not set, and the expected tag has no WIDTH attribute.
             d.Value("sedtHeight", 300);
         },
         "<IFRAME NAME=\"side\" HEIGHT=300 SRC=\"menu.html\"></IFRAME>"},
        {"tbtnSound", [](const TDialogHand& d) { d.Text("edtSoundFile", "beep.wav"); },
         "<EMBED SRC=\"beep.wav\"  AUTOSTART=TRUE>"},
        {"tbtnActiveX",
         [](const TDialogHand& d) {
             EXPECT_EQ(d.Dialog()->windowTitle().toStdString(), "ActiveX ");
             // Unlike in the picture tag, a width and height of 0 are written out here.
             d.Text("edtClassID", "clsid:1234");
         },
         "<OBJECT CLASSID=\"clsid:1234\" CODEBASE=\"http://\" WIDTH=0 HEIGHT=0>\r\n"
         "<!--If there are any PARAM's there should be here-->\r\n</OBJECT>"},
        {"tbtnForm",
         [](const TDialogHand& d) {
             // The method starts out empty, so the attribute's value comes from the pick below.
             EXPECT_EQ(d.Text("cboMethod"), "");
             d.Text("edtText", "/send");
             d.Pick("cboMethod", "post");
         },
         "<FORM METHOD=\"post\" ACTION=\"/send\">\r\n\r\n</FORM>"},
        {"tbtnEdit", [](const TDialogHand&) {}, "<INPUT TYPE=\"text\">"},
        {"tbtnPassword",
         [](const TDialogHand& d) {
             EXPECT_EQ(d.Dialog()->windowTitle().toStdString(), "Password information");
             d.Text("edtName", "pw");
             d.Value("sedtSize", 8);
         },
         "<INPUT TYPE=\"password\" NAME=\"pw\" SIZE=\"8\">"},
        {"tbtnText",
         [](const TDialogHand& d) {
             EXPECT_EQ(d.Value("sedtRows"), 2);
             EXPECT_EQ(d.Value("sedtCols"), 10);
             // The empty line in the middle is kept, while the line end after "third" adds no
             // further line.
             d.Text("mmoData", "first\n\nthird\n");
         },
         "<TEXTAREA ROWS=\"2\" COLS=\"10\">\r\nfirst\r\n\r\nthird\r\n</TEXTAREA>"},
        {"tbtnTable", [](const TDialogHand&) {},
         "<CENTER>\r\n<TABLE WIDTH=\"0%\" BORDER=\"0\">\r\n<TR>\r\n  <TD>  </TD>\r\n</TR>\r\n</TABLE>\r\n</CENTER>"},
        {"tbtnQList",
         [](const TDialogHand& d) {
             EXPECT_EQ(d.Get<QAbstractButton>("btnOk")->text().toStdString(), "OK");
             // This has to come before the pick: "square" is offered for unordered lists, and the
             // dialog starts with the ordered kind.
             d.Click("rbUnordered");
             d.Pick("cboListType", "square");
             // Each line becomes one list item, so the empty line in the middle gives an empty
             // item.
             d.Text("mmoListItems", "one\n\ntwo");
         },
         "<UL TYPE=\"square\">\r\n<LI>\r\none\r\n</LI>\r\n<LI>\r\n\r\n</LI>\r\n<LI>\r\ntwo\r\n</LI>\r\n</UL>\r\n"},
    };
    for (const Case& c : cases) {
        // Every case starts from one empty line with no undo steps and an unset modified flag, so
        // that one case cannot pass on the result of another.
        SetText({""});
        EXPECT_TRUE(Use(c.Action, [&](const TDialogHand& d) {
            c.Fill(d);
            d.Ok();
        }));
        EXPECT_EQ(JoinedText(), c.Want) << c.Action;
        EXPECT_TRUE(Editor().Modified()) << c.Action;
    }
}

// Every dialog is a fixed-size window with its caption, and the horizontal line's colours are the
// browser-safe ones sorted by name.
TEST_F(TagDialogs, CaptionsAndTheSafeColors)
{
    StartWithDocument();
    struct Case {
        const char* Action;
        const char* Caption;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"tbtnHyperlink", "Hyperlink information"}, {"tbtnImage", "Picture"},
             {"tbtnHorizontal", "Horizontal Line"},      {"tbtnJava", "Java Applet"},
             {"tbtnIFrame", "IFrame editor"},            {"tbtnSound", "Sound"},
             {"tbtnActiveX", "ActiveX "},                {"tbtnForm", "Form information"},
             {"tbtnButton", "Button information"},       {"tbtnSubmit", "Submit button information"},
             {"tbtnReset", "Reset button information"},  {"tbtnEdit", "Editbox information"},
             {"tbtnPassword", "Password information"},   {"tbtnText", "Textarea information"},
             {"tbtnCheckbox", "Checkbox"},               {"tbtnRadiobutton", "Radiobutton"},
             {"tbtnTable", "Table Designer"},            {"tbtnQList", "List Creator"},
         }) {
        EXPECT_TRUE(Use(c.Action, [&](const TDialogHand& d) {
            EXPECT_EQ(d.Dialog()->windowTitle().toStdString(), c.Caption);
            // Equal minimum and maximum sizes are what makes a window impossible to resize.
            EXPECT_EQ(d.Dialog()->minimumSize(), d.Dialog()->maximumSize()) << c.Action;
            d.Cancel();
        }));
    }
    // Eighteen dialogs were opened and cancelled, and none of them left anything in the document.
    EXPECT_EQ(JoinedText(), "");

    Use("tbtnHorizontal", [](const TDialogHand& d) {
        auto* colors = d.Get<TZovComboColor>("ccColors");
        std::vector<std::string> names;
        for (int i = 0; i < colors->count(); ++i)
            names.push_back(colors->ItemName(i) + " " + ColorToHtml(colors->ItemColor(i)));
        // Names may share a value: Dark gray and Gray are both 808080, Light Gray and Silver both
        // C0C0C0. The names are compared together with the values for that reason.
        EXPECT_EQ(names, (std::vector<std::string>{
                             "Aqua 00FFFF", "Black 000000", "Blue 0000FF", "Dark gray 808080", "Fuchsia FF00FF",
                             "Gray 808080", "Green 008000", "Light Gray C0C0C0", "Lime green 00FF00",
                             "Maroon 800000", "Navy blue 000080", "Olive green 808000", "Purple 800080",
                             "Red FF0000", "Silver C0C0C0", "Teal 008080", "White FFFFFF", "Yellow FFFF00"}));
        // No colour is preselected, which is why the plain line in the first test has no COLOR
        // attribute.
        EXPECT_EQ(colors->currentIndex(), -1);
        EXPECT_EQ(colors->toolTip().toStdString(), "Safe colors");
        d.Cancel();
    });
}

// Cancel inserts nothing; without a document the dialog is still shown and its result dropped.
TEST_F(TagDialogs, CancelAndNoDocumentInsertNothing)
{
    StartWithDocument();
    SetText({"abc"});
    // Selects "ab": the caret is at column 3 and the selection runs from column 1 up to, not
    // including, column 3. Points are given as column, then line, both counted from 1.
    Editor().SetCaretAndSelection({3, 1}, {1, 1}, {3, 1});
    EXPECT_TRUE(Use("tbtnHyperlink", [](const TDialogHand& d) {
        d.Text("edtText", "Home");
        d.Cancel();
    }));
    EXPECT_EQ(JoinedText(), "abc");
    // Cancel must leave the selection standing as well as the text.
    EXPECT_TRUE(Editor().SelAvail());
    EXPECT_FALSE(Editor().Modified());

    // Starts the window again without any files, so there is no editor for the action to write to.
    Restart({});
    ASSERT_EQ(W().CurrentEditor(), nullptr);
    EXPECT_TRUE(Use("tbtnTable", [](const TDialogHand& d) { d.Ok(); }));
    // Confirming without a document must not create one to hold the result.
    EXPECT_EQ(W().DocumentCount(), 0);
}

// A dialog is made once and shows the values of its last use again, confirmed or not; the
// modes of the button dialog overwrite only its name, value and caption.
TEST_F(TagDialogs, DialogsKeepTheirValuesBetweenUses)
{
    StartWithDocument();
    Use("tbtnHyperlink", [](const TDialogHand& d) {
        d.Text("edtText", "Home");
        // This type has no prefix, so picking it empties the address field.
        d.Pick("cboType", "(other)");
        EXPECT_EQ(d.Text("edtURL"), "");
        d.Text("edtURL", "page.html");
        d.Ok();
    });
    const QPointer<QWidget> first = LastDialog;
    Use("tbtnHyperlink", [](const TDialogHand& d) {
        EXPECT_EQ(d.Text("edtText"), "Home");
        EXPECT_EQ(d.Text("cboType"), "(other)");
        EXPECT_EQ(d.Text("edtURL"), "page.html");
        // Changed and then cancelled: the third use must still show "Away", since Cancel stops the
        // insertion but does not restore the fields.
        d.Text("edtText", "Away");
        d.Cancel();
    });
    // Equal pointers show that the second use got the same dialog object, not a new one filled
    // with the old values.
    EXPECT_EQ(LastDialog, first);
    Use("tbtnHyperlink", [](const TDialogHand& d) {
        EXPECT_EQ(d.Text("edtText"), "Away");
        d.Cancel();
    });

    Use("tbtnButton", [](const TDialogHand& d) {
        d.Value("sedtWidth", 7);
        d.Text("edtValue", "Press");
        d.Ok();
    });
    // Opens the button dialog in another mode: the value "Press" is overwritten with "Reset",
    // while the width of 7 carries over from the previous use.
    Use("tbtnReset", [](const TDialogHand& d) {
        EXPECT_EQ(d.Text("edtValue"), "Reset");
        EXPECT_EQ(d.Value("sedtWidth"), 7);
        d.Cancel();
    });
    Use("tbtnText", [](const TDialogHand& d) {
        d.Text("mmoData", "kept");
        d.Value("sedtRows", 5);
        // The field values are kept although this use is cancelled.
        d.Cancel();
    });
    Use("tbtnText", [](const TDialogHand& d) {
        EXPECT_EQ(FromQString(d.Get<QPlainTextEdit>("mmoData")->toPlainText()), "kept");
        EXPECT_EQ(d.Value("sedtRows"), 5);
        d.Cancel();
    });
}

// The text goes in as the user typed it, as one undoable step that takes the selection's place
// (the selection follows the built text); the clipboard is not used.
TEST_F(TagDialogs, TypedTextIsInsertedLiterallyAsOneUndoableStep)
{
    StartWithDocument();
    SetText({"abc", "next"});
    ClipboardSetText("kept");
    // Selects the single letter b, columns 2 to 3 of the first line.
    Editor().SetCaretAndSelection({3, 1}, {2, 1}, {3, 1});
    Use("tbtnHyperlink", [](const TDialogHand& d) {
        // Bars and the <*#*> sequence must arrive in the document unchanged.
        d.Text("edtText", "a || b <*#*>");
        d.Text("edtURL", "x|y");
        // An empty target leaves the TARGET attribute out.
        d.Text("edtTarget", "");
        d.Ok();
    });
    // The tag stands between a and b: the selected b is written back after the built text and so
    // is not lost.
    EXPECT_EQ(Text(), (std::vector<std::string>{"a<A HREF=\"x|y\">a || b <*#*></A>bc", "next"}));
    EXPECT_EQ(ClipboardGetText(), "kept");
    Editor().Undo();
    EXPECT_EQ(Text(), (std::vector<std::string>{"abc", "next"}));
    // One Undo() restored the text and nothing is left to undo, so the whole insertion was a
    // single step.
    EXPECT_FALSE(Editor().CanUndo());
}

// One button switches between the two forms of the dialog. It changes the height from 265 to 322
// and back, swaps its own caption and enables the two mouse fields just while the larger form
// shows.
TEST_F(TagDialogs, ThePictureDialogsAdvancedPart)
{
    StartWithDocument();
    Use("tbtnImage", [](const TDialogHand& d) {
        EXPECT_EQ(d.Dialog()->height(), 265);
        EXPECT_FALSE(d.Get<QLineEdit>("edtMouseOver")->isEnabled());
        EXPECT_FALSE(d.Get<QLineEdit>("edtMouseOut")->isEnabled());
        d.Click("btnAdvanced");
        EXPECT_EQ(d.Dialog()->height(), 322);
        EXPECT_EQ(d.Get<QAbstractButton>("btnAdvanced")->text().toStdString(), "<< Norm&al");
        EXPECT_TRUE(d.Get<QLineEdit>("edtMouseOver")->isEnabled());
        // Entered while the field is enabled; the part is then folded away before OK.
        d.Text("edtMouseOver", "over()");
        d.Click("btnAdvanced");
        EXPECT_EQ(d.Dialog()->height(), 265);
        EXPECT_EQ(d.Get<QAbstractButton>("btnAdvanced")->text().toStdString(), "&Advanced >>");
        EXPECT_FALSE(d.Get<QLineEdit>("edtMouseOut")->isEnabled());
        d.Text("edtText", "a.gif");
        d.Ok();
    });
    // The mouse texts are written whether or not the advanced part shows.
    EXPECT_EQ(JoinedText(), "<IMG SRC=\"a.gif\" BORDER=\"0\"  onMouseOver=\"over()\">");
}

// Browsing for a picture fills in its size from the file and its path relative to the page.
TEST_F(TagDialogs, ThePictureDialogReadsTheSizeOfTheChosenFile)
{
    const std::string page = Page("site/index.html");
    const std::string gif = TestSandbox::WriteFile("site/img/cat.gif", ReadFileBytes(Fixture("screen100x50.gif")));
    const std::string jpeg = TestSandbox::WriteFile("site/photo.jpg", ReadFileBytes(Fixture("photo.jpg")));
    const std::string elsewhere = TestSandbox::WriteFile("other/gray.JPEG", ReadFileBytes(Fixture("gray.JPEG")));
    // This is the bare six-byte signature without the header fields after it, so there are no
    // dimensions to read.
    const std::string bad = TestSandbox::WriteFile("site/bad.gif", "GIF89a");
    // The page has to be open from a file, because its folder is the base for the relative paths
    // below.
    Start({page});
    ASSERT_EQ(W().DocumentPath(0), page);
    struct Case {
        std::string File;
        bool Relative;
        int Height, Width;
        std::string Source;
    };
    // Sizes are listed height first. The picture in the neighbouring folder is reached with "../",
    // or keeps its full path when the relative box is unchecked. Its upper-case extension checks
    // that the file type is recognised in either case.
    for (const Case& c : std::initializer_list<Case>{
             {gif, true, 50, 100, "img/cat.gif"},
             {jpeg, true, 50, 100, "photo.jpg"},
             {elsewhere, true, 17, 33, "../other/gray.JPEG"},
             {elsewhere, false, 17, 33, elsewhere},
             // No size: Height and Width are set back to 0.
             {bad, true, 0, 0, "bad.gif"},
         }) {
        Ask.OpenAnswers = {std::vector<std::string>{c.File}};
        Use("tbtnImage", [&](const TDialogHand& d) {
            // A nonzero size is put in first, so that the file without dimensions proves that the
            // fields are really set back to 0.
            d.Value("sedtHeight", 9);
            d.Value("sedtWidth", 9);
            // The box is set before browsing, because the path is worked out at the moment the
            // file is chosen.
            d.Check("cbxRelative", c.Relative);
            d.Click("sbtnBrowse");
            EXPECT_EQ(d.Value("sedtHeight"), c.Height) << c.File;
            EXPECT_EQ(d.Value("sedtWidth"), c.Width) << c.File;
            EXPECT_EQ(d.Text("edtText"), c.Source) << c.File;
            d.Cancel();
        });
    }
    EXPECT_EQ(Ask.FileDialogs.back().Filter,
              "All supported images|*.jpeg;*.jpg;*.gif;*.png;*.tiff;*.tif;*.bmp|JPEG files|*.jpeg;*.jpg|"
              "Compuserve GIF format|*.gif|PNG files|*.png|TIFF files|*.tiff;*.tif|Bitmap files|*.bmp|All files|*.*");

    // The size goes into the tag; a picture chosen for an untitled page keeps its full path.
    Ask.OpenAnswers = {std::vector<std::string>{gif}};
    Use("tbtnImage", [](const TDialogHand& d) {
        d.Check("cbxRelative", true);
        d.Click("sbtnBrowse");
        d.Ok();
    });
    // The caret is at the start of the page, so the tag lands in front of its first line.
    EXPECT_EQ(Text().front(), "<IMG SRC=\"img/cat.gif\" BORDER=\"0\" HEIGHT=\"50\" WIDTH=\"100\"><html>");
    W().New1Click();
    Ask.OpenAnswers = {std::vector<std::string>{gif}};
    // The relative box is still checked from the previous use, but an untitled page has no folder
    // to be relative to.
    Use("tbtnImage", [&](const TDialogHand& d) {
        d.Click("sbtnBrowse");
        EXPECT_EQ(d.Text("edtText"), gif);
        d.Cancel();
    });

    // A JPEG that cannot be opened is reported, and the source stays as it was.
    Ask.OpenAnswers = {std::vector<std::string>{TestSandbox::Folder() + "missing.jpg"}};
    Use("tbtnImage", [](const TDialogHand& d) {
        d.Click("sbtnBrowse");
        d.Cancel();
    });
    // Stops the test here if nothing was reported, since back() on an empty list is undefined.
    ASSERT_FALSE(Ask.Messages().empty());
    EXPECT_EQ(Ask.Messages().back(),
              "Cannot open file \"" + TestSandbox::Folder() + "missing.jpg\". No such file or directory");
}

// The sound and frame dialogs take the chosen file's full path.
TEST_F(TagDialogs, SoundAndFrameBrowseForTheirSource)
{
    StartWithDocument();
    // The answers are used up in order: the first goes to the sound dialog, the second to the
    // frame dialog.
    Ask.OpenAnswers = {std::vector<std::string>{"/music/beep.wav"}, std::vector<std::string>{"/pages/menu.html"}};
    Use("tbtnSound", [](const TDialogHand& d) {
        d.Click("sbtnBrowse");
        EXPECT_EQ(d.Text("edtSoundFile"), "/music/beep.wav");
        d.Cancel();
    });
    Use("tbtnIFrame", [](const TDialogHand& d) {
        d.Click("sbtnBrowse");
        EXPECT_EQ(d.Text("edtSource"), "/pages/menu.html");
        d.Cancel();
    });
    // Guards the two indexed checks below.
    ASSERT_EQ(Ask.FileDialogs.size(), 2u);
    EXPECT_EQ(Ask.FileDialogs[0].Filter,
              "All supported files|*.wav;*.au;*.ra|Windows WAV files|*.wav|AU files|*.au|Real Audio files|*.ra|All "
              "files|*.*");
    EXPECT_EQ(Ask.FileDialogs[1].Filter, "All supported files|*.html;*.htm|All files|*.*");
}

// The applet's parameter grid: add, delete the last row after asking, move the current row; the
// grid always keeps one row.
TEST_F(TagDialogs, TheAppletParameterGrid)
{
    StartWithDocument();
    Use("tbtnJava", [&](const TDialogHand& d) {
        QTableWidget* grid = d.Get<QTableWidget>("sgProperties");
        // Gives each row as "name=value", so an untouched row reads "=".
        const auto rows = [grid] {
            std::vector<std::string> out;
            for (int r = 0; r < grid->rowCount(); ++r)
                out.push_back(grid->item(r, 0)->text().toStdString() + "=" + grid->item(r, 1)->text().toStdString());
            return out;
        };
        grid->item(0, 0)->setText(QStringLiteral("a"));
        d.Click("SpeedButton1");
        // A new row goes to the end and becomes the current one.
        EXPECT_EQ(grid->currentRow(), 1);
        grid->item(1, 0)->setText(QStringLiteral("b"));
        grid->item(1, 1)->setText(QStringLiteral("2"));
        d.Click("SpeedButton1");
        grid->item(2, 0)->setText(QStringLiteral("c"));
        EXPECT_EQ(rows(), (std::vector<std::string>{"a=", "b=2", "c="}));

        // Down at the last row and up at the first only beep.
        d.Click("SpeedButton4");
        // Two blocked moves in a row: the click above was made at the last row, the next one is
        // made at the first.
        grid->setCurrentCell(0, 0);
        d.Click("SpeedButton3");
        EXPECT_EQ(rows(), (std::vector<std::string>{"a=", "b=2", "c="}));
        // Swaps rows 0 and 1, and the current row moves along with its content; the click on the
        // other button below undoes both.
        d.Click("SpeedButton4");
        EXPECT_EQ(rows(), (std::vector<std::string>{"b=2", "a=", "c="}));
        EXPECT_EQ(grid->currentRow(), 1);
        d.Click("SpeedButton3");
        EXPECT_EQ(rows(), (std::vector<std::string>{"a=", "b=2", "c="}));
        EXPECT_EQ(grid->currentRow(), 0);

        // Delete asks first; No keeps the row.
        Ask.MessageAnswers = {IDNO, IDYES, IDYES, IDYES};
        // The first answer is No. The three deletes further down use up the three Yes answers.
        d.Click("SpeedButton2");
        EXPECT_EQ(rows(), (std::vector<std::string>{"a=", "b=2", "c="}));
        grid->setCurrentCell(2, 1);
        d.Click("SpeedButton2");
        EXPECT_EQ(rows(), (std::vector<std::string>{"a=", "b=2"}));
        EXPECT_EQ(grid->currentRow(), 1);
        // Two more deletes: the first takes away b, the second finds a single row and empties it
        // instead of removing it.
        d.Click("SpeedButton2");
        d.Click("SpeedButton2");
        EXPECT_EQ(rows(), (std::vector<std::string>{"="}));
        d.Click("SpeedButton1");
        grid->item(1, 0)->setText(QStringLiteral("z"));
        grid->item(1, 1)->setText(QStringLiteral("9"));
        d.Ok();
    });
    // Row 0 is empty and gives no PARAM line; the row with z is the one written.
    EXPECT_EQ(JoinedText(), "<APPLET CODE=\"\" CODEBASE=\"http://\" WIDTH=0 HEIGHT=0>\r\n"
                            "<PARAM NAME=\"z\" VALUE=\"9\">\r\n</APPLET>");
    // The two blocked moves give the first two beeps. The third beep and the question come from
    // the delete that was answered with No.
    const std::vector<std::string> expectedCalls = {
        "beep 16",
        "beep 16",
        "beep 32",
        "message \"Confirm\" \"This will delete the last row, continue?\" 36",
    };
    // Compares the first four calls and leaves out what the later deletes add.
    std::vector<std::string> calls(Ask.Calls().begin(), Ask.Calls().begin() + 4);
    EXPECT_EQ(calls, expectedCalls);
}

// What is being typed in a cell when one of the grid's flat buttons is clicked goes into the cell
// before the rows change: the button takes no focus, so the cell's editor is still open.
TEST_F(TagDialogs, AppletGridButtonsKeepTheCellBeingTyped)
{
    struct Case {
        const char* Button;
        std::vector<std::string> Rows;
        const char* Params;
    };
    // The first button moves the row being typed above the other one, the second appends a row.
    // That extra empty row appears in the grid but not in the tag.
    for (const Case& c : std::initializer_list<Case>{
             {"SpeedButton3", {"p2=v2", "p1=v1"}, "<PARAM NAME=\"p2\" VALUE=\"v2\">\r\n<PARAM NAME=\"p1\" VALUE=\"v1\">"},
             {"SpeedButton1", {"p1=v1", "p2=v2", "="}, "<PARAM NAME=\"p1\" VALUE=\"v1\">\r\n<PARAM NAME=\"p2\" VALUE=\"v2\">"},
         }) {
        // A dialog keeps its rows between uses, so each case needs a new window to start with a
        // clean grid.
        Restart({});
        StartWithDocument();
        Use("tbtnJava", [&](const TDialogHand& d) {
            QTableWidget* grid = d.Get<QTableWidget>("sgProperties");
            // The focus widget is looked up again for each key, because the first key opens the
            // cell's editor and the focus moves into it.
            const auto type = [](const char* Keys) {
                for (const char* k = Keys; *k; ++k)
                    QTest::keyClick(QApplication::focusWidget(), *k);
            };
            const auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
            d.Dialog()->activateWindow();
            // Keyboard focus goes to the active window, so typing has to wait until the dialog is
            // active.
            ASSERT_TRUE(QTest::qWaitForWindowActive(d.Dialog()));
            grid->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->hasFocus(); }));
            grid->setCurrentCell(0, 0);
            type("p1");
            tab();
            type("v1");
            // The editor with "v1" is still open at this point, so adding the second row already
            // depends on its text being stored first.
            d.Click("SpeedButton1");
            ASSERT_EQ(grid->currentRow(), 1);
            grid->setCurrentCell(1, 0);
            type("p2");
            tab();
            type("v2");
            d.Click(c.Button);
            std::vector<std::string> rows;
            for (int r = 0; r < grid->rowCount(); ++r)
                rows.push_back(FromQString(grid->item(r, 0)->text()) + "=" + FromQString(grid->item(r, 1)->text()));
            EXPECT_EQ(rows, c.Rows) << c.Button;
            d.Ok();
        });
        EXPECT_EQ(JoinedText(), std::string("<APPLET CODE=\"\" CODEBASE=\"http://\" WIDTH=0 HEIGHT=0>\r\n") + c.Params +
                                    "\r\n</APPLET>")
            << c.Button;
    }
}

// The Table Designer's grid grows and shrinks (never below two rows or columns), and cells keep
// their text while they are out of it.
TEST_F(TagDialogs, TheTableDesignerGrid)
{
    StartWithDocument();
    Use("tbtnTable", [](const TDialogHand& d) {
        QTableWidget* grid = d.Get<QTableWidget>("sgTable");
        // With a single row and column, deleting changes nothing.
        d.Click("btnDelRow");
        d.Click("btnDelCol");
        EXPECT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->columnCount(), 1);
        // Two rounds take the grid from 1 by 1 to 3 by 3, so the cell at 2, 2 exists below.
        for (int i = 0; i < 2; ++i) {
            d.Click("btnAddRow");
            d.Click("btnAddCol");
        }
        grid->item(2, 2)->setText(QStringLiteral("corner"));
        grid->item(0, 1)->setText(QStringLiteral("b"));
        // Three rows become two, and the second click has no effect: once grown, the grid does not
        // go back to one row.
        d.Click("btnDelRow");
        d.Click("btnDelRow");
        d.Click("btnDelCol");
        EXPECT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->columnCount(), 2);
        // Growing again must bring back the same cell with its text.
        d.Click("btnAddRow");
        d.Click("btnAddCol");
        EXPECT_EQ(grid->item(2, 2)->text().toStdString(), "corner");
        d.Click("btnDelRow");
        d.Click("btnDelCol");
        d.Check("cbxCenter", false);
        // The 150 typed here comes out as 100% in the tag.
        d.Value("sedtWidth", 150);
        d.Value("sedtBorder", 1);
        d.Text("edtCaption", "Prices");
        d.Ok();
    });
    // With the grid back at 2 by 2, "corner" lies outside it and is not written, while b is still
    // in the first row's second column.
    EXPECT_EQ(JoinedText(), "<TABLE WIDTH=\"100%\" BORDER=\"1\">\r\n<CAPTION>Prices</CAPTION>\r\n"
                            "<TR>\r\n  <TD>  </TD>\r\n  <TD>b  </TD>\r\n</TR>\r\n"
                            "<TR>\r\n  <TD>  </TD>\r\n  <TD>  </TD>\r\n</TR>\r\n\r\n</TABLE>");
}

// Switching the kind of list refills the marker types and selects the first one, so a type has to
// be picked after the kind.
TEST_F(TagDialogs, TheListCreatorsMarkerTypesFollowTheKindOfList)
{
    StartWithDocument();
    Use("tbtnQList", [](const TDialogHand& d) {
        auto* types = d.Get<QComboBox>("cboListType");
        // Reads the combo box anew at each call, because its items are replaced during the test.
        const auto items = [types] {
            std::vector<std::string> out;
            for (int i = 0; i < types->count(); ++i)
                out.push_back(types->itemText(i).toStdString());
            return out;
        };
        EXPECT_TRUE(d.Checked("rbOrdered"));
        EXPECT_EQ(items(), (std::vector<std::string>{"1", "a", "A", "i", "I"}));
        EXPECT_EQ(types->currentIndex(), 0);
        d.Click("rbUnordered");
        EXPECT_EQ(items(), (std::vector<std::string>{"disc", "square", "circle"}));
        EXPECT_EQ(d.Text("cboListType"), "disc");
        d.Click("rbOrdered");
        d.Pick("cboListType", "I");
        d.Ok();
    });
    // No items were typed, so the list has no LI lines.
    EXPECT_EQ(JoinedText(), "<OL TYPE=\"I\">\r\n</OL>\r\n");
}

// The button and check box dialogs propose a name with the next number of the program's sequence,
// and their captions follow the mode.
TEST_F(TagDialogs, ModeSettersProposeNumberedNames)
{
    StartWithDocument();
    struct Case {
        const char* Action;
        const char* Prefix;
        const char* Value;
        const char* Type;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"tbtnSubmit", "Submit", "Submit", "submit"},
             {"tbtnButton", "Button", "Button", "button"},
             {"tbtnReset", "Reset", "Reset", "reset"},
         }) {
        SetText({""});
        // Taken before the dialog opens, since opening it draws the number; asking afterwards
        // would give the number after that.
        const std::string name = c.Prefix + std::to_string(NextDraw());
        Use(c.Action, [](const TDialogHand& d) { d.Ok(); });
        EXPECT_EQ(JoinedText(), std::string("<INPUT TYPE=\"") + c.Type + "\" NAME=\"" + name + "\" VALUE=\"" + c.Value +
                                    "\">");
    }
    SetText({""});
    std::string name = "Checkbox" + std::to_string(NextDraw());
    Use("tbtnCheckbox", [](const TDialogHand& d) {
        d.Check("cbxChecked", true);
        d.Ok();
    });
    EXPECT_EQ(JoinedText(), "<INPUT TYPE=\"CHECKBOX\"  NAME=\"" + name + "\"  CHECKED>");
    SetText({""});
    // The proposed name starts with "Radio", not with the full name of the control.
    name = "Radio" + std::to_string(NextDraw());
    Use("tbtnRadiobutton", [](const TDialogHand& d) {
        d.Check("cbxChecked", false);
        d.Ok();
    });
    EXPECT_EQ(JoinedText(), "<INPUT TYPE=\"RADIO\"  NAME=\"" + name + "\">");
}

// ---- the colour combo --------------------------------------------------------------------------

TEST_F(TagDialogs, TheColourComboListsItsColoursByValue)
{
    Start();
    std::vector<std::string> names;
    for (int i = 0; i < Combo().count(); ++i)
        names.push_back(Combo().ItemName(i));
    // The order is numeric with red in the lowest byte: Red is 0x0000FF and comes before Green and
    // Blue. The custom entry stands after White, outside that order.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Black", "Maroon", "Red", "Dark green", "Green", "Olive", "Lime", "Yellow", "Brown",
                         "Orange", "Navy", "Purple", "Teal", "Dark gray", "Gray", "Light red", "Light green",
                         "Light yellow", "Blue grey", "Pink", "Light gray", "Silver", "Blue", "Fuchsia",
                         "Light purple", "Aqua", "Light blue", "White", " Custom..."}));
    EXPECT_EQ(Combo().currentIndex(), -1);
    // The combo can be used without a document.
    EXPECT_TRUE(Combo().isEnabled());
    EXPECT_EQ(Combo().width(), 145);
}

// A picked colour goes in as "#RRGGBB" in place of the selection, as one undoable paste; the
// clipboard keeps what it held.
TEST_F(TagDialogs, PickingAColourInsertsItsValue)
{
    StartWithDocument();
    ClipboardSetText("kept");
    struct Case {
        const char* Name;
        const char* Want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"Orange", "#FF8040"}, {"Navy", "#000080"}, {"Blue grey", "#0080C0"}, {"Gray", "#808080"},
             {"Dark gray", "#808080"}}) {
        SetText({"ab"});
        Editor().SetCaretAndSelection({2, 1}, {2, 1}, {2, 1});
        PickColor(c.Name);
        EXPECT_EQ(JoinedText(), std::string("a") + c.Want + "b") << c.Name;
        // Inserting seven characters at column 2 leaves the caret at column 9, right behind them.
        EXPECT_EQ(Editor().CaretXY(), (TPoint{9, 1})) << c.Name;
    }
    // The same item again inserts again.
    PickColor("Dark gray");
    // The caret stood behind the first value, so the second one follows it directly.
    EXPECT_EQ(JoinedText(), "a#808080#808080b");

    SetText({"xabcx"});
    // Selects "abc", columns 2 to 5, which the value then replaces.
    Editor().SetCaretAndSelection({5, 1}, {2, 1}, {5, 1});
    PickColor("White");
    EXPECT_EQ(JoinedText(), "x#FFFFFFx");
    EXPECT_TRUE(Editor().Modified());
    EXPECT_EQ(ClipboardGetText(), "kept");
    // A single step must bring back the replaced text as well.
    Editor().Undo();
    EXPECT_EQ(JoinedText(), "xabcx");
    EXPECT_FALSE(Editor().CanUndo());
    // After a pick the keyboard goes back to the editor. The second condition lets the check pass
    // where no window is active at all, because then no widget can have the focus.
    EXPECT_TRUE(W().CurrentEditorWidget()->hasFocus() || !QApplication::activeWindow());
}

// The caret panel follows the caret after every insertion the window makes: a palette button, a
// tag dialog, a colour.
TEST_F(TagDialogs, TheCaretPanelFollowsInsertions)
{
    StartWithDocument();
    SetText({"abc"});
    Editor().SetCaretXY({4, 1});
    struct Case {
        const char* What;
        std::function<void()> Insert;
    };
    // The cases run on the same document one after the other, so each starts from the caret
    // position the one before it left.
    for (const Case& c : std::vector<Case>{
             {"palette button", [&] { Trigger("tbtnBold"); }},
             {"tag dialog", [&] { EXPECT_TRUE(Use("tbtnHorizontal", [](const TDialogHand& d) { d.Ok(); })); }},
             {"colour", [&] { PickColor("White"); }},
         }) {
        const std::string before = Panel(0);
        c.Insert();
        EXPECT_EQ(Panel(0), "Line: " + std::to_string(Editor().CaretY()) + "  Col: " + std::to_string(Editor().CaretX()))
            << c.What;
        // The caret has moved, so a panel text equal to the old one would mean that it was not
        // refreshed.
        EXPECT_NE(Panel(0), before) << c.What;
    }
}

// " Custom..." asks for the colour first, starting from the last one chosen (black at first);
// Cancel inserts nothing; without a document the dialog is still asked.
TEST_F(TagDialogs, TheCustomItemAsksForTheColour)
{
    Start();
    // There is no document yet: the colour is asked for and remembered, but goes nowhere.
    Ask.ColorAnswers = {TColor{0x804020}};
    PickColor(" Custom...");
    EXPECT_EQ(W().DocumentCount(), 0);
    W().New1Click();
    SetText({""});
    // Red answers the first pick; the empty answer stands for Cancel at the second.
    Ask.ColorAnswers = {TColor{clRed}, std::nullopt};
    PickColor(" Custom...");
    EXPECT_EQ(JoinedText(), "#FF0000");
    PickColor(" Custom...");
    EXPECT_EQ(JoinedText(), "#FF0000");
    // Every request is recorded, the cancelled one too. Each starts from the colour chosen before
    // it, including the one chosen without a document.
    EXPECT_EQ(Ask.Initial, (std::vector<TColor>{clBlack, 0x804020, clRed}));
}

// The combo component itself: sorted insertion, the stable sort, the swatch width.
TEST(ZovComboColor, OrderSelectionAndSwatchWidth)
{
    TZovComboColor combo;
    EXPECT_EQ(combo.ColorWidth(), 18);
    EXPECT_EQ(combo.SortBy(), ccsUnsorted);
    EXPECT_EQ(combo.Version(), "1.00.00");
    combo.SetVersion("2");
    // The version setter is ignored.
    EXPECT_EQ(combo.Version(), "1.00.00");
    // Without a selected item the colour is -1.
    EXPECT_EQ(combo.GetSelectedColor(), -1);

    // Set before the colours are added, so each one is put into its sorted place on arrival.
    combo.SetSortBy(ccsText);
    for (const char* name : {"Blue grey", "Black", "Blue"})
        combo.AddColor(name, 1);
    // The value 2 sets this entry apart from the three others, which all have 1; the sort by value
    // below relies on that.
    combo.AddColor("blue", 2);
    std::vector<std::string> names;
    for (int i = 0; i < combo.count(); ++i)
        names.push_back(combo.ItemName(i));
    // Case is ignored, and an equal name goes after the one already there.
    EXPECT_EQ(names, (std::vector<std::string>{"Black", "Blue", "blue", "Blue grey"}));
    EXPECT_EQ(combo.currentIndex(), -1);

    combo.setCurrentIndex(2);
    // No item has the value 99, so the selection stays at index 2, which is "blue".
    combo.SelectColor(99);
    EXPECT_EQ(combo.currentIndex(), 2);
    // Sorting by value keeps equal values in their order and the selected colour selected (its
    // first item).
    combo.AddColor("Minus", -5);
    combo.SetSortBy(ccsColor);
    names.clear();
    for (int i = 0; i < combo.count(); ++i)
        names.push_back(combo.ItemName(i));
    // The values are -5, 1, 1, 1, 2. Compared as signed numbers, -5 comes first, and the three
    // equal ones keep the order they had by name.
    EXPECT_EQ(names, (std::vector<std::string>{"Minus", "Black", "Blue", "Blue grey", "blue"}));
    EXPECT_EQ(combo.GetSelectedColor(), 2);
    // The selection followed its colour from index 2 to the last place.
    EXPECT_EQ(combo.ItemName(combo.currentIndex()), "blue");

    const QRect item(0, 0, 140, 16);
    const int left18 = TZovComboColor::NameRect(item, combo.ColorWidth()).left();
    // A width of 4 is refused and the old 18 stays, while 30 is accepted.
    combo.SetColorWidth(4);
    EXPECT_EQ(combo.ColorWidth(), 18);
    combo.SetColorWidth(30);
    EXPECT_EQ(combo.ColorWidth(), 30);
    // The name starts further right by just the growth of the swatch, 30 - 18 = 12 pixels.
    EXPECT_EQ(TZovComboColor::NameRect(item, combo.ColorWidth()).left() - left18, 12);
    // The swatch keeps one pixel free on each side: 18 by 16 becomes 16 by 14 at 1, 1.
    EXPECT_EQ(TZovComboColor::SwatchRect(item, 18, 16), QRect(1, 1, 16, 14));
}
