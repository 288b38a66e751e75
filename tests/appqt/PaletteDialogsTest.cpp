// The palette item editor and the icon picker, on the icon fixtures and the program's own icons.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "PaletteFixture.h"
#include "app/qt/dialogs/PickIconDlg.h"
#include "app/qt/dialogs/SnippletDlg.h"
#include "platform/qt/QtText.h"

namespace {

class PaletteDialogs : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The picker is kept with the main window.
        Start();
    }

    template <typename T>
    static T* C(QWidget& Form, const char* Name)
    {
        T* control = Form.findChild<T*>(QString::fromLatin1(Name));
        EXPECT_NE(control, nullptr) << Name;
        return control;
    }
    static std::string Box(QWidget& Form, const char* Name) { return FromQString(C<QLineEdit>(Form, Name)->text()); }
    static QImage Preview(TSnippletDlg& Editor) { return C<QLabel>(Editor, "pbxIcon")->pixmap().toImage(); }
    // How many of the preview's pixels differ from the button face.
    static int Drawn(TSnippletDlg& Editor)
    {
        const QImage image = Preview(Editor);
        const QRgb face = Editor.palette().color(QPalette::Button).rgb();
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += PixelAt(image, x, y) != face;
        return drawn;
    }
    static std::vector<std::string> Listed(TPickIconDlg& Picker)
    {
        std::vector<std::string> items;
        const QListWidget* list = C<QListWidget>(Picker, "lvIcons");
        for (int i = 0; i < list->count(); ++i)
            items.push_back(FromQString(list->item(i)->text()));
        return items;
    }
    static bool UseEnabled(TPickIconDlg& Picker) { return C<QPushButton>(Picker, "btnUse")->isEnabled(); }
    static void Choose(TPickIconDlg& Picker, int Item)
    {
        QListWidget* list = C<QListWidget>(Picker, "lvIcons");
        list->setCurrentRow(Item);
    }

    TProgramIcons Icons;
    const std::string Program = AppPaths::ExeName();
};

}  // namespace

// The editor shows what it was given and gives back what its boxes hold. Its preview draws the
// icon the entry names on the button face; an entry that names no icon (no file, "*", a number past
// the file's icons, a number still being typed) shows the face alone, and never a message.
TEST_F(PaletteDialogs, TheItemEditorShowsTheIconItsSpecNames)
{
    TSnippletDlg editor;
    EXPECT_EQ(FromQString(editor.windowTitle()), "Component");
    EXPECT_EQ(editor.size(), QSize(277, 201));
    editor.SetComponent("Rule", "<hr>#13#10", IconFixture("sizes.ico"));
    EXPECT_EQ(Box(editor, "edtTitle"), "Rule");
    EXPECT_EQ(Box(editor, "edtCode"), "<hr>#13#10");
    EXPECT_EQ(Box(editor, "edtIcon"), IconFixture("sizes.ico"));
    EXPECT_EQ(PixelAt(Preview(editor), 16, 16), 0xFF0000FFu);

    struct Case {
        std::string Spec;
        bool Drawn;
    };
    for (const Case& c : std::vector<Case>{
             {Program + ",0", true},
             {Program + ",7", true},
             {Program + ",8", false},
             {IconFixture("wide.png"), true},
             {IconFixture("opaque.ico") + ",0", true},
             {IconFixture("sizes.ico") + ",1", false},
             {IconFixture("sizes.ico") + ",", false},
             {IconFixture("sizes.ico") + ",x", false},
             {IconFixture("not-an-icon.ico"), false},
             {IconFixture("program.exe"), false},
             {IconFixture("missing.ico"), false},
             {"*", false},
             {"", false},
         }) {
        // Typed into the box, as the user would.
        C<QLineEdit>(editor, "edtIcon")->setText(ToQString(c.Spec));
        EXPECT_EQ(Drawn(editor) > 0, c.Drawn) << c.Spec;
    }
    std::string caption, code, spec;
    C<QLineEdit>(editor, "edtTitle")->setText(QStringLiteral("Bold"));
    editor.GetComponent(caption, code, spec);
    EXPECT_EQ(caption, "Bold");
    EXPECT_EQ(code, "<hr>#13#10");
    EXPECT_EQ(spec, "");
    EXPECT_TRUE(Dialogs.Calls().empty());
}

// The picker lists every icon of a file, numbered from 0, none selected and "Use" unusable until
// one is; a file with no icon the platform reads lists nothing.
TEST_F(PaletteDialogs, ThePickerListsTheIconsOfAFile)
{
    TPickIconDlg& picker = TPickIconDlg::Instance();
    EXPECT_EQ(FromQString(picker.windowTitle()), "Load Icon");
    EXPECT_EQ(picker.size(), QSize(465, 337));
    EXPECT_TRUE(C<QLineEdit>(picker, "edtFileName")->isReadOnly());
    EXPECT_FALSE(UseEnabled(picker));
    struct Case {
        std::string Spec;
        std::string File;
        std::vector<std::string> Items;
    };
    for (const Case& c : std::vector<Case>{
             {Program + ",3", Program, {"0", "1", "2", "3", "4", "5", "6", "7"}},
             {IconFixture("sizes.ico") + ",0", IconFixture("sizes.ico"), {"0"}},
             {IconFixture("wide.png"), IconFixture("wide.png"), {"0"}},
             {IconFixture("not-an-icon.ico"), IconFixture("not-an-icon.ico"), {}},
             {IconFixture("empty.ico") + ",0", IconFixture("empty.ico"), {}},
             {IconFixture("program.exe") + ",2", IconFixture("program.exe"), {}},
             {IconFixture("missing.ico"), IconFixture("missing.ico"), {}},
             {"*", "*", {}},
         }) {
        picker.PrepareIcons(c.Spec);
        EXPECT_EQ(Box(picker, "edtFileName"), c.File) << c.Spec;
        EXPECT_EQ(Listed(picker), c.Items) << c.Spec;
        EXPECT_TRUE(C<QListWidget>(picker, "lvIcons")->selectedItems().isEmpty()) << c.Spec;
        EXPECT_FALSE(UseEnabled(picker)) << c.Spec;
        EXPECT_EQ(picker.IconSpec, "") << c.Spec;
    }
    picker.PrepareIcons(Program + ",0");
    Choose(picker, 2);
    EXPECT_TRUE(UseEnabled(picker));
    EXPECT_TRUE(Dialogs.Calls().empty());
}

// "Load icon..." opens the picker on the icon box's file; "Use" puts the file and the chosen number
// into the box and the preview follows; "Close" leaves the box as it was. The picker is the same
// window every time, and starts afresh each time.
TEST_F(PaletteDialogs, ChoosingAnIconFromTheEditor)
{
    TSnippletDlg editor;
    editor.SetComponent("New component", "x", Program + ",0");
    const QImage first = Preview(editor);
    TPickIconDlg* shown = nullptr;
    {
        const TWhenModal answer([&](QWidget& Window) {
            auto* picker = qobject_cast<TPickIconDlg*>(&Window);
            ASSERT_NE(picker, nullptr);
            shown = picker;
            EXPECT_EQ(Box(*picker, "edtFileName"), Program);
            EXPECT_EQ(Listed(*picker).size(), 8u);
            Choose(*picker, 3);
            C<QPushButton>(*picker, "btnUse")->click();
        });
        C<QPushButton>(editor, "btnLoadIcon")->click();
    }
    EXPECT_EQ(Box(editor, "edtIcon"), Program + ",3");
    EXPECT_NE(Preview(editor), first);

    C<QLineEdit>(editor, "edtIcon")->setText(ToQString(IconFixture("sizes.ico") + ",0"));
    {
        const TWhenModal answer([&](QWidget& Window) {
            auto* picker = qobject_cast<TPickIconDlg*>(&Window);
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker, shown);
            EXPECT_EQ(Box(*picker, "edtFileName"), IconFixture("sizes.ico"));
            EXPECT_EQ(Listed(*picker), std::vector<std::string>{"0"});
            EXPECT_FALSE(UseEnabled(*picker));
            Choose(*picker, 0);
            C<QPushButton>(*picker, "btnClose")->click();
        });
        C<QPushButton>(editor, "btnLoadIcon")->click();
    }
    EXPECT_EQ(Box(editor, "edtIcon"), IconFixture("sizes.ico") + ",0");
    EXPECT_EQ(PickIconDlg, shown);
}

// The picker's folder button asks for another file, starting at the listed one, with the filter
// for programs, libraries and icon files (and all files, for pictures); the new file's icons are
// listed, none chosen. Cancelling changes nothing.
TEST_F(PaletteDialogs, ThePickerOpensAnotherFile)
{
    TPickIconDlg& picker = TPickIconDlg::Instance();
    picker.PrepareIcons(Program + ",0");
    Choose(picker, 1);
    Dialogs.OpenAnswers.push_back(std::vector<std::string>{IconFixture("opaque.ico")});
    C<QToolButton>(picker, "sbtnOpen")->click();
    ASSERT_EQ(Dialogs.FileDialogs.size(), 1u);
    EXPECT_EQ(Dialogs.FileDialogs[0].Filter,
              "All supported files|*.exe;*.dll;*.ico|Program files|*.exe|Libraries|*.dll|Icon files|*.ico|All files|*.*");
    EXPECT_EQ(Dialogs.FileDialogs[0].FileName, Program);
    EXPECT_EQ(Dialogs.FileDialogs[0].InitialDir, TestSandbox::AppFolder());
    EXPECT_EQ(Box(picker, "edtFileName"), IconFixture("opaque.ico"));
    EXPECT_EQ(Listed(picker), std::vector<std::string>{"0"});
    EXPECT_FALSE(UseEnabled(picker));

    Choose(picker, 0);
    C<QToolButton>(picker, "sbtnOpen")->click();  // no answer: cancelled
    EXPECT_EQ(Box(picker, "edtFileName"), IconFixture("opaque.ico"));
    EXPECT_EQ(Listed(picker), std::vector<std::string>{"0"});
    EXPECT_TRUE(UseEnabled(picker));
    picker.btnUseClick();
    EXPECT_EQ(picker.IconSpec, IconFixture("opaque.ico") + ",0");
}
