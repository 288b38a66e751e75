// The Options dialog's Components page: every change to the user palette's pages and buttons is
// written to the palette file at once (the bytes are checked) and the main window's user palette
// is built again right after it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "PaletteFixture.h"
#include "app/qt/OptionsForm.h"
#include "app/qt/dialogs/SnippletDlg.h"
#include "platform/qt/QtText.h"

namespace {

using TNames = std::vector<std::string>;
using TRows = std::vector<TPaletteButton>;

constexpr int BuiltInPages = 5;

class ComponentsPage : public MainWindowFixture {
protected:
    void TearDown() override
    {
        Form.reset();
        MainWindowFixture::TearDown();
    }

    // The dialog turned to the Components page, which loads its lists.
    TfrmOptions& Open()
    {
        if (!Window)
            Start();
        Form.reset();
        Form = std::make_unique<TfrmOptions>(W());
        Form->show();
        C<QTabWidget>("PageControl1")->setCurrentWidget(C<QWidget>("tbshtComponents"));
        QApplication::processEvents();
        return *Form;
    }

    template <typename T>
    T* C(const char* Name)
    {
        T* control = Form->findChild<T*>(QString::fromLatin1(Name));
        EXPECT_NE(control, nullptr) << Name;
        return control;
    }
    QListWidget* PageList() { return C<QListWidget>("lbxPages"); }
    QTreeWidget* ButtonList() { return C<QTreeWidget>("lvButtons"); }
    TNames Pages()
    {
        TNames pages;
        for (int i = 0; i < PageList()->count(); ++i)
            pages.push_back(FromQString(PageList()->item(i)->text()));
        return pages;
    }
    // The page the user picked: the selected one, which is also the current one.
    int SelectedPage()
    {
        const QList<QListWidgetItem*> selected = PageList()->selectedItems();
        const int row = selected.isEmpty() ? -1 : PageList()->row(selected.first());
        if (row >= 0) {
            EXPECT_EQ(PageList()->currentRow(), row);
        }
        return row;
    }
    void SelectPage(int Index)
    {
        PageList()->setCurrentRow(Index);
        QApplication::processEvents();
    }
    void SelectButton(int Index) { ButtonList()->setCurrentItem(ButtonList()->topLevelItem(Index)); }
    TRows Rows()
    {
        TRows rows;
        for (int i = 0; i < ButtonList()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = ButtonList()->topLevelItem(i);
            rows.push_back({FromQString(item->text(0)), FromQString(item->text(1)), FromQString(item->text(2))});
        }
        return rows;
    }
    // Which of the listed menu items are usable, as the menus show them when they open.
    std::string PageMenu()
    {
        Form->pmnuPagesPopup();
        return Enabled({"pmnuPagesRename", "pmnuPagesAdd", "pmnuPagesDelete"});
    }
    std::string ButtonMenu()
    {
        Form->pmnuComponentsPopup();
        return Enabled({"Edit1", "Add1", "Delete1"});
    }
    std::string Enabled(std::initializer_list<const char*> Names)
    {
        std::string out;
        for (const char* name : Names)
            if (C<QAction>(name)->isEnabled())
                out += std::string(out.empty() ? "" : " ") + name;
        return out;
    }
    // Triggers a menu item as the menu would: only when it is usable.
    void Trigger(const char* Name)
    {
        QAction* action = C<QAction>(Name);
        ASSERT_TRUE(action->isEnabled()) << Name;
        action->trigger();
        QApplication::processEvents();
    }

    // The main window's user pages, each with its buttons' hints.
    std::vector<std::pair<std::string, TNames>> UserPalette()
    {
        std::vector<std::pair<std::string, TNames>> pages;
        const auto* palette = W().findChild<QTabWidget*>(QStringLiteral("pgctlHTML"));
        for (int i = BuiltInPages; i < palette->count(); ++i) {
            TNames hints;
            for (const QAction* a : palette->widget(i)->findChild<QToolBar*>()->actions())
                hints.push_back(FromQString(a->toolTip()));
            pages.emplace_back(FromQString(palette->tabText(i)), hints);
        }
        return pages;
    }

    // Answers the item editor: checks what it shows, then types Caption (and Code, when given)
    // and presses Ok, or Cancel when Ok is false.
    static std::function<void(QWidget&)> EditorAnswer(TPaletteButton Shown, std::string Caption, std::string Code,
                                                      bool Ok = true)
    {
        return [=](QWidget& Window) {
            auto* editor = qobject_cast<TSnippletDlg*>(&Window);
            ASSERT_NE(editor, nullptr);
            std::string caption, code, spec;
            editor->GetComponent(caption, code, spec);
            EXPECT_EQ((TPaletteButton{caption, code, spec}), Shown);
            editor->findChild<QLineEdit*>(QStringLiteral("edtTitle"))->setText(ToQString(Caption));
            if (!Code.empty())
                editor->findChild<QLineEdit*>(QStringLiteral("edtCode"))->setText(ToQString(Code));
            editor->findChild<QPushButton*>(Ok ? QStringLiteral("btnOk") : QStringLiteral("btnCancel"))->click();
        };
    }

    TProgramIcons Icons;
    std::unique_ptr<TfrmOptions> Form;
    const std::string Program = AppPaths::ExeName();
    const std::string Sizes = IconFixture("sizes.ico");
};

constexpr const char* ThreePages = "[A]\r\nButton1=a1\r\nCode1=<a1>\r\nIcon1=*x\r\nButton2=a2\r\nCode2=<a2>\r\nIcon2=*x\r\n"
                                   "[B]\r\nButton1=b1\r\nCode1=<b1>\r\nIcon1=*x\r\n"
                                   "[C]\r\nButton1=c1\r\nCode1=<c1>\r\nIcon1=*x\r\n";

}  // namespace

inline void PrintTo(const TPaletteButton& B, std::ostream* Out)
{
    *Out << "{" << B.Button << " | " << B.Code << " | " << B.Icon << "}";
}

// The page lists the file's pages; with two or more the first is selected and its buttons listed,
// with exactly one nothing is selected until the user picks it. The menus offer what can act:
// renaming and deleting a page, and adding a button, only with a page selected; editing and
// deleting a button only with a button selected.
TEST_F(ComponentsPage, LoadingListsThePagesAndTheFirstPagesButtons)
{
    Open();
    EXPECT_TRUE(Pages().empty());
    EXPECT_EQ(PageMenu(), "pmnuPagesAdd");
    EXPECT_EQ(ButtonMenu(), "");

    WritePaletteFile("[Only]\r\nButton1=o\r\nCode1=<o>\r\nIcon1=" + Sizes + "\r\n");
    Open();
    EXPECT_EQ(Pages(), TNames{"Only"});
    EXPECT_EQ(SelectedPage(), -1);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(PageMenu(), "pmnuPagesAdd");
    EXPECT_EQ(ButtonMenu(), "");
    SelectPage(0);
    EXPECT_EQ(Rows(), (TRows{{"o", "<o>", Sizes}}));
    EXPECT_EQ(PageMenu(), "pmnuPagesRename pmnuPagesAdd pmnuPagesDelete");
    EXPECT_EQ(ButtonMenu(), "Add1");
    SelectButton(0);
    EXPECT_EQ(ButtonMenu(), "Edit1 Add1 Delete1");

    WritePaletteFile(std::string(ThreePages) + "[D]\r\nButton1=d1\r\nCode1=<d>#13#10\r\nIcon1=" + Sizes + ",0\r\n");
    W().BuildUserPalette();
    Open();
    EXPECT_EQ(Pages(), (TNames{"A", "B", "C", "D"}));
    EXPECT_EQ(SelectedPage(), 0);
    EXPECT_EQ(Rows(), (TRows{{"a1", "<a1>", "*x"}, {"a2", "<a2>", "*x"}}));
    SelectPage(3);
    EXPECT_EQ(Rows(), (TRows{{"d1", "<d>#13#10", Sizes + ",0"}}));
    // The row shows the picture of the palette's button with that code.
    EXPECT_EQ(ButtonList()->topLevelItem(0)->icon(0).cacheKey(), W().UserPaletteImages().back().cacheKey());
    EXPECT_EQ(ButtonList()->columnWidth(1), 220);
    EXPECT_TRUE(Dialogs.Calls().empty());
}

// With a single page, giving the page list the keyboard focus makes that page current but picks
// nothing: it is not shown selected, no buttons are listed and nothing acts on it. Picking it with
// the keyboard shows it selected, lists its buttons and lets Rename and Delete act on it.
TEST_F(ComponentsPage, TheKeyboardFocusAlonePicksNoPage)
{
    WritePaletteFile("[Only]\r\nButton1=o\r\nCode1=<o>\r\nIcon1=*x\r\n");
    Open();
    Form->activateWindow();
    PageList()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return PageList()->hasFocus(); }));
    EXPECT_EQ(PageList()->currentRow(), 0) << "the focus stands on the page";
    EXPECT_FALSE(PageList()->item(0)->isSelected());
    EXPECT_EQ(SelectedPage(), -1);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(PageMenu(), "pmnuPagesAdd");
    EXPECT_EQ(ButtonMenu(), "");
    // Delete, were it triggered anyway, asks about nothing and removes nothing.
    Form->pmnuPagesDeleteClick();
    EXPECT_EQ(Pages(), TNames{"Only"});
    EXPECT_TRUE(Dialogs.Calls().empty());

    QTest::keyClick(PageList(), Qt::Key_Space);
    EXPECT_TRUE(PageList()->item(0)->isSelected());
    EXPECT_EQ(SelectedPage(), 0);
    EXPECT_EQ(Rows(), (TRows{{"o", "<o>", "*x"}}));
    EXPECT_EQ(PageMenu(), "pmnuPagesRename pmnuPagesAdd pmnuPagesDelete");
    // The focus on the button list alone picks no button either.
    ButtonList()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return ButtonList()->hasFocus(); }));
    EXPECT_EQ(ButtonMenu(), "Add1");
}

// The note at the bottom takes the height of its line; the lists get the rest of the page.
TEST_F(ComponentsPage, TheNoteLeavesThePageToTheLists)
{
    Open();
    const auto* note = C<QWidget>("pnlComponentsNote");
    const auto* page = C<QWidget>("tbshtComponents");
    EXPECT_LE(note->height(), note->sizeHint().height());
    EXPECT_GE(PageList()->height(), page->height() - note->height() - 30);
    EXPECT_EQ(ButtonList()->height(), PageList()->height());
}

// A new button starts as a credit link with the program's first icon; Ok appends it to the selected
// page, whose section is written anew at the end of the file, and the palette shows it at once.
// Cancel writes nothing.
TEST_F(ComponentsPage, AddingAButtonWritesItsPage)
{
    WritePaletteFile(ThreePages);
    Start();
    Open();
    const TPaletteButton fresh{"New component", "Made with <a href=\"https://orvane.example.org/\">Orvane</a>",
                               Program + ",0"};
    {
        const TWhenModal answer(EditorAnswer(fresh, "Dropped", "", false));
        Trigger("Add1");
    }
    EXPECT_EQ(PaletteBytes(), ThreePages);
    EXPECT_EQ(Rows().size(), 2u);
    {
        const TWhenModal answer(EditorAnswer(fresh, "Rule", "<hr>#13#10"));
        Trigger("Add1");
    }
    EXPECT_EQ(PaletteBytes(), "[B]\r\nButton1=b1\r\nCode1=<b1>\r\nIcon1=*x\r\n"
                              "[C]\r\nButton1=c1\r\nCode1=<c1>\r\nIcon1=*x\r\n"
                              "[A]\r\nButton1=a1\r\nCode1=<a1>\r\nIcon1=*x\r\nButton2=a2\r\nCode2=<a2>\r\nIcon2=*x\r\n"
                              "Button3=Rule\r\nCode3=<hr>#13#10\r\nIcon3=" +
                                  Program + ",0\r\n");
    EXPECT_EQ(Rows().back(), (TPaletteButton{"Rule", "<hr>#13#10", Program + ",0"}));
    EXPECT_EQ(UserPalette(), (std::vector<std::pair<std::string, TNames>>{
                                 {"B", {"b1"}}, {"C", {"c1"}}, {"A", {"a1", "a2", "Rule"}}}));
    // The new row shows the program's icon, as the palette's new button does.
    EXPECT_NE(ButtonList()->topLevelItem(2)->icon(0).cacheKey(), W().UserPaletteImages().front().cacheKey());
}

// Editing a button of the first of three pages rewrites that page at the end of the file, so it
// becomes the last user page; deleting one asks first, and No keeps it.
TEST_F(ComponentsPage, EditingAndDeletingButtons)
{
    WritePaletteFile(ThreePages);
    Start();
    Open();
    SelectButton(1);
    {
        const TWhenModal answer(EditorAnswer({"a2", "<a2>", "*x"}, "second", "<b>|</b>"));
        Trigger("Edit1");
    }
    const std::string edited = "[B]\r\nButton1=b1\r\nCode1=<b1>\r\nIcon1=*x\r\n"
                               "[C]\r\nButton1=c1\r\nCode1=<c1>\r\nIcon1=*x\r\n"
                               "[A]\r\nButton1=a1\r\nCode1=<a1>\r\nIcon1=*x\r\n"
                               "Button2=second\r\nCode2=<b>|</b>\r\nIcon2=*x\r\n";
    EXPECT_EQ(PaletteBytes(), edited);
    EXPECT_EQ(UserPalette().back(), (std::pair<std::string, TNames>{"A", {"a1", "second"}}));

    // A double click edits the selected button too.
    SelectButton(0);
    {
        const TWhenModal answer(EditorAnswer({"a1", "<a1>", "*x"}, "first", ""));
        Form->lvButtonsDblClick();
    }
    EXPECT_EQ(Rows()[0].Button, "first");

    const std::string beforeDelete = PaletteBytes();
    Dialogs.MessageAnswers.push_back(IDNO);
    Trigger("Delete1");
    EXPECT_EQ(PaletteBytes(), beforeDelete);
    Dialogs.MessageAnswers.push_back(IDYES);
    SelectButton(0);
    Trigger("Delete1");
    EXPECT_EQ(PaletteBytes(), "[B]\r\nButton1=b1\r\nCode1=<b1>\r\nIcon1=*x\r\n"
                              "[C]\r\nButton1=c1\r\nCode1=<c1>\r\nIcon1=*x\r\n"
                              "[A]\r\nButton1=second\r\nCode1=<b>|</b>\r\nIcon1=*x\r\n");
    EXPECT_EQ(UserPalette().back(), (std::pair<std::string, TNames>{"A", {"second"}}));
    const TNames messages = Dialogs.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Delete first?");
    // Each question comes with the question sound.
    EXPECT_EQ(std::count(Dialogs.Calls().begin(), Dialogs.Calls().end(), "beep 32"), 2);
}

// A new page is only listed: it reaches the file with its first button. Renaming rewrites the
// page's buttons under the new caption at the end of the file, also when the caption stays the
// same. Captions the file could not give back as the page the user named are refused with a
// message, and nothing changes.
TEST_F(ComponentsPage, AddingAndRenamingPages)
{
    WritePaletteFile(ThreePages);
    Start();
    Open();
    Dialogs.InputAnswers.push_back(std::string("Scripts"));
    Trigger("pmnuPagesAdd");
    EXPECT_EQ(Pages(), (TNames{"A", "B", "C", "Scripts"}));
    EXPECT_EQ(PaletteBytes(), ThreePages);

    for (const char* refused : {"Old]", "b", " SCRIPTS ", "", "[x]"}) {
        Dialogs.InputAnswers.push_back(std::string(refused));
        Trigger("pmnuPagesAdd");
    }
    Dialogs.InputAnswers.push_back(std::string("c"));
    Trigger("pmnuPagesRename");  // page A, selected
    EXPECT_EQ(Pages(), (TNames{"A", "B", "C", "Scripts"}));
    EXPECT_EQ(PaletteBytes(), ThreePages);
    EXPECT_EQ(Dialogs.Messages(),
              (TNames{"A page caption cannot contain \"]\".", "There is already a page called \"B\".",
                      "There is already a page called \"Scripts\".", "A page needs a caption.",
                      "A page caption cannot contain \"]\".", "There is already a page called \"C\"."}));

    Dialogs.InputAnswers.push_back(std::string("Anchors"));
    Trigger("pmnuPagesRename");
    EXPECT_EQ(Pages(), (TNames{"Anchors", "B", "C", "Scripts"}));
    EXPECT_EQ(PaletteBytes(), "[B]\r\nButton1=b1\r\nCode1=<b1>\r\nIcon1=*x\r\n"
                              "[C]\r\nButton1=c1\r\nCode1=<c1>\r\nIcon1=*x\r\n"
                              "[Anchors]\r\nButton1=a1\r\nCode1=<a1>\r\nIcon1=*x\r\nButton2=a2\r\nCode2=<a2>\r\nIcon2=*x\r\n");
    EXPECT_EQ(UserPalette().back(), (std::pair<std::string, TNames>{"Anchors", {"a1", "a2"}}));

    // A page may take its own caption, in another case too: it moves to the end.
    SelectPage(1);
    Dialogs.InputAnswers.push_back(std::string("b"));
    Form->lbxPagesDblClick();
    EXPECT_EQ(Pages(), (TNames{"Anchors", "b", "C", "Scripts"}));
    EXPECT_EQ(PaletteBytes(), "[C]\r\nButton1=c1\r\nCode1=<c1>\r\nIcon1=*x\r\n"
                              "[Anchors]\r\nButton1=a1\r\nCode1=<a1>\r\nIcon1=*x\r\nButton2=a2\r\nCode2=<a2>\r\nIcon2=*x\r\n"
                              "[b]\r\nButton1=b1\r\nCode1=<b1>\r\nIcon1=*x\r\n");

    // The page added first gets its first button: now it is in the file.
    SelectPage(3);
    EXPECT_TRUE(Rows().empty());
    {
        const TWhenModal answer([](QWidget& Window) {
            Window.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        });
        Trigger("Add1");
    }
    EXPECT_EQ(UserPalette().back(), (std::pair<std::string, TNames>{"Scripts", {"New component"}}));
}

// Deleting a page asks first; Yes erases its section, the palette loses the page, and the first
// remaining page is selected with its own buttons, so that a button added next keeps them.
TEST_F(ComponentsPage, DeletingAPage)
{
    WritePaletteFile(ThreePages);
    Start();
    Open();
    Dialogs.MessageAnswers.push_back(IDNO);
    Trigger("pmnuPagesDelete");
    EXPECT_EQ(PaletteBytes(), ThreePages);

    SelectPage(1);
    Dialogs.MessageAnswers.push_back(IDYES);
    Trigger("pmnuPagesDelete");
    EXPECT_EQ(Dialogs.Messages(), (TNames{"Delete A and it's components?", "Delete B and it's components?"}));
    EXPECT_EQ(PaletteBytes(), "[A]\r\nButton1=a1\r\nCode1=<a1>\r\nIcon1=*x\r\nButton2=a2\r\nCode2=<a2>\r\nIcon2=*x\r\n"
                              "[C]\r\nButton1=c1\r\nCode1=<c1>\r\nIcon1=*x\r\n");
    EXPECT_EQ(Pages(), (TNames{"A", "C"}));
    EXPECT_EQ(SelectedPage(), 0);
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(UserPalette(), (std::vector<std::pair<std::string, TNames>>{{"A", {"a1", "a2"}}, {"C", {"c1"}}}));

    {
        const TWhenModal answer([](QWidget& Window) {
            Window.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        });
        Trigger("Add1");
    }
    EXPECT_EQ(UserPalette().back(), (std::pair<std::string, TNames>{"A", {"a1", "a2", "New component"}}));
}

// A palette file that cannot be written keeps the lists as the file is: the change is reported
// and not shown as made.
TEST_F(ComponentsPage, AFileThatCannotBeWrittenKeepsTheListsAsTheFileIs)
{
    WritePaletteFile(ThreePages);
    Start();
    Open();
    SelectButton(0);
    {
        const TFileSizeLimit limit(16);
        Dialogs.MessageAnswers.push_back(IDYES);
        Trigger("Delete1");
    }
    EXPECT_EQ(PaletteBytes(), ThreePages);
    EXPECT_EQ(Dialogs.Messages().size(), 2u);
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(UserPalette().front(), (std::pair<std::string, TNames>{"A", {"a1", "a2"}}));
}
