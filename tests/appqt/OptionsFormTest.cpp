#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "app/ColorScheme.h"
#include "app/FileAssociations.h"
#include "app/HighlighterChoice.h"
#include "app/qt/KIVColorGrid.h"
#include "app/qt/OptionsForm.h"
#include "editor/CompletionProposal.h"
#include "editor/qt/CodeEditWidget.h"
#include "highlighters/HTMLHighlighter.h"
#include "platform/FileSystem.h"
#include "platform/qt/QtText.h"

namespace {

using TNames = std::vector<std::string>;

// The desktop colours the tests assume: the window white (grid cell 15), the others none of
// the 16 grid colours.
struct TDesktopColor {
    TColor Color;
    int32_t RGB;
};
constexpr TDesktopColor DesktopColors[] = {
    {clWindow, 0xFFFFFF},
    {clBtnFace, 0xF0F0F0},
    {clHighlight, 0xD77800},
    {clHighlightText, 0xFFFFFF},
};

constexpr const char* SchemesName = "app/orvane.dcs";
constexpr const char* SAttributes[] = {"Asp",    "Comment", "Escape ampersand", "Identifier",   "Reserved word",
                                       "Space",  "Symbol",  "Text",             "Unknown word", "Value"};

// Every key the dialog writes, in its order, each with a value the dialog can show as it is (two
// colours that no grid cell shows among them), and a sorted list.
constexpr const char* FullSettings = "[LastUsedProject]\r\n"
                                     "FileName=\r\n"
                                     "[Options]\r\n"
                                     "WinState=1\r\n"
                                     "StartWithEmpty=1\r\n"
                                     "FixTabs=0\r\n"
                                     "FixTags=0\r\n"
                                     "PrettyHTML=0\r\n"
                                     "UnPrettyHTMLOnSave=0\r\n"
                                     "ReloadProject=0\r\n"
                                     "FixTagsOnOpen=1\r\n"
                                     "LineNumbers=1\r\n"
                                     "EditorBackground=1193046\r\n"
                                     "SelForeColor=65535\r\n"
                                     "SelBackColor=128\r\n"
                                     "GutterWidth=60\r\n"
                                     "GutterColor=-2147483633\r\n"
                                     "RightEdge=120\r\n"
                                     "EditorFont=Liberation Mono,clBlack,12,f,b\r\n"
                                     "ShowOpenedMsg=0\r\n"
                                     "[AutoComplete]\r\n"
                                     "Line1=a=b\r\n"
                                     "Line2=Body\r\n"
                                     "Line3=table\r\n";

class OptionsForm : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        for (const TDesktopColor& c : DesktopColors) {
            FOldColors.push_back(ColorToRGB(c.Color));
            SetSystemColor(c.Color & 0xFF, c.RGB);
        }
    }
    void TearDown() override
    {
        Form.reset();
        for (size_t i = 0; i < FOldColors.size(); ++i)
            SetSystemColor(DesktopColors[i].Color & 0xFF, FOldColors[i]);
        MainWindowFixture::TearDown();
    }

    // The dialog on its own, shown but not modal, with the main window started first.
    TfrmOptions& Open()
    {
        if (!Window)
            Start();
        Form.reset();
        Form = std::make_unique<TfrmOptions>(W());
        Form->show();
        QApplication::processEvents();
        return *Form;
    }
    // The dialog as the Options item shows it, modal; Body handles it while it is up and closes it.
    void RunOptions(const std::function<void(TfrmOptions&)>& Body)
    {
        if (!Window)
            Start();
        bool seen = false;
        QTimer::singleShot(0, [&] {
            TfrmOptions* form = frmOptions;
            ASSERT_NE(form, nullptr);
            ASSERT_EQ(QApplication::activeModalWidget(), form);
            seen = true;
            Body(*form);
            if (frmOptions && frmOptions->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                frmOptions->reject();
            }
        });
        Trigger("Options1");
        EXPECT_TRUE(seen);
        EXPECT_EQ(frmOptions, nullptr) << "the dialog is freed when it closes";
    }

    template <typename T>
    static T* C(QWidget& Form, const char* Name)
    {
        T* control = Form.findChild<T*>(QString::fromLatin1(Name));
        EXPECT_NE(control, nullptr) << Name;
        return control;
    }
    template <typename T>
    T* C(const char* Name)
    {
        return C<T>(*Form, Name);
    }
    static void Click(QWidget& Form, const char* Button) { C<QAbstractButton>(Form, Button)->click(); }
    static void ClickCell(TKIVColorGrid* Grid, int Cell, Qt::MouseButton Button)
    {
        QTest::mouseClick(Grid, Button, {}, Grid->CellRect(Cell).center());
    }
    static std::string MemoText(QWidget& Form)
    {
        return FromQString(C<QPlainTextEdit>(Form, "mmoAutoComplete")->toPlainText());
    }
    static std::vector<std::string> Items(const QComboBox* Combo)
    {
        std::vector<std::string> items;
        for (int i = 0; i < Combo->count(); ++i)
            items.push_back(FromQString(Combo->itemText(i)));
        return items;
    }
    static std::vector<std::string> Tabs(const QTabWidget* Pages)
    {
        std::vector<std::string> tabs;
        for (int i = 0; i < Pages->count(); ++i)
            tabs.push_back(FromQString(Pages->tabText(i)));
        return tabs;
    }
    static void SelectAttribute(QWidget& Form, const char* Name)
    {
        QComboBox* list = C<QComboBox>(Form, "cbxAttrSelect");
        const int index = list->findText(QString::fromLatin1(Name));
        ASSERT_GE(index, 0) << Name;
        list->setCurrentIndex(index);
    }
    static void ChooseScheme(QWidget& Form, const char* Title)
    {
        QComboBox* list = C<QComboBox>(Form, "cboQuickColors");
        const int index = list->findText(QString::fromLatin1(Title));
        ASSERT_GE(index, 0) << Title;
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    THTMLHighlighter& Html() { return W().Highlighters().HTMLHighlighter1(); }
    THighlighterAttributes& Attr(const std::string& Name)
    {
        for (int i = 0; i < Html().AttrCount(); ++i)
            if (Html().Attribute(i)->Name() == Name)
                return *Html().Attribute(i);
        ADD_FAILURE() << Name;
        return *Html().Attribute(0);
    }
    // A value of an attribute as the registry store holds it; none when it is not stored.
    static std::optional<int> Stored(const std::string& Attribute, const char* Value)
    {
        Registry reg(RegistryRoot::CurrentUser);
        if (!reg.OpenKeyReadOnly(HighlighterColorsKey() + "\\" + Attribute) || !reg.ValueExists(Value))
            return std::nullopt;
        return reg.ReadInteger(Value);
    }
    static bool ColoursStored() { return Registry(RegistryRoot::CurrentUser).KeyExists(HighlighterColorsKey()); }
    // What Widget's window holds of it: the pixels as last painted, not painted afresh, so that a
    // change nobody repainted for does not show.
    static QImage Shown(QWidget* Widget)
    {
        QApplication::processEvents();
        const QPoint at = Widget->mapTo(Widget->window(), QPoint(0, 0));
        return Widget->screen()
            ->grabWindow(Widget->window()->winId(), at.x(), at.y(), Widget->width(), Widget->height())
            .toImage();
    }
    // The rows of line Line (1-based, from the line's top) on which Cols cells from column FirstCol
    // are all of Colour: a line drawn under or through their text.
    static std::vector<int> LinedRows(const QImage& Image, const TCustomCodeEdit& Edit, int Line, int FirstCol, int Cols,
                                      QRgb Colour)
    {
        std::vector<int> rows;
        const int top = (Line - Edit.TopLine()) * Edit.LineHeight();
        const int left = Edit.TextOriginX() + (FirstCol - 1) * Edit.CellWidth();
        for (int y = 0; y < Edit.LineHeight(); ++y) {
            bool lined = true;
            for (int x = left; x < left + Cols * Edit.CellWidth() && lined; ++x)
                lined = Image.pixel(x, top + y) == Colour;
            if (lined)
                rows.push_back(y);
        }
        return rows;
    }
    static std::string IniBytes() { return FileExists(IniName()) ? ReadFileBytes(IniName()) : "<none>"; }

    std::unique_ptr<TfrmOptions> Form;
    std::vector<int32_t> FOldColors;
};

}  // namespace

// ---- the form ----------------------------------------------------------------------------------

TEST_F(OptionsForm, TheFormHasItsPagesAndControls)
{
    Open();
    EXPECT_EQ(Form->windowTitle().toStdString(), "Options");
    EXPECT_EQ(Form->size(), QSize(592, 407));
    const auto* pages = C<QTabWidget>("PageControl1");
    const auto* inner = C<QTabWidget>("pgctlSettings");
    EXPECT_EQ(Tabs(pages), (TNames{"General", "Editor", "Components", "Autocomplete"}));
    EXPECT_EQ(Tabs(inner), (TNames{"QuickColor", "General", "Background", "Tags", "Gutter", "Selection"}));
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(inner->currentIndex(), 0);
    for (const char* page : {"tbshtGeneral", "tbshtEditor", "tbshtComponents", "tbshtAutoComplete", "tbshtQuickColor",
                             "tbshtGenSettings", "tbshtBackground", "tbshtTags", "tbshtGutter", "tbshtSelect"})
        EXPECT_NE(C<QWidget>(page), nullptr) << page;
    // The Components page: the page list, the button list with its three columns, the note.
    const auto* components = C<QWidget>("tbshtComponents");
    const auto* buttons = C<QTreeWidget>("lvButtons");
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(components->isAncestorOf(C<QListWidget>("lbxPages")));
    EXPECT_TRUE(components->isAncestorOf(buttons));
    const QTreeWidgetItem* header = buttons->headerItem();
    EXPECT_EQ(FromQString(header->text(0)) + "|" + FromQString(header->text(1)) + "|" + FromQString(header->text(2)),
              "Button|Code|Icon");
    EXPECT_EQ(buttons->columnWidth(0), 100);
    EXPECT_EQ(buttons->columnWidth(1), 220);
    EXPECT_EQ(buttons->columnWidth(2), 120);
    EXPECT_EQ(FromQString(C<QLabel>("pnlComponentsNote")->text()),
              "Changes made to the component list are permanent and immediate.");

    struct Case {
        const char* Name;
        const char* Text;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"cbxStartNew", "&Start with an empty document"},
             {"cbxReloadProject", "&Reload last used project"},
             {"cbxFixTabs", "Fix &tab characters"},
             {"cbxFixTags", "Fix tags and tag &pairs"},
             {"cbxPrettyHTML", "Pretty &HTML"},
             {"cbxUnPrettyOnSave", "&Unpretty HTML on saving (saves space)"},
             {"cbxShowMsg", "Sho&w an error message when opening an already opened file"},
             {"rbFixTagsLower", "Convert to lowercase"},
             {"rbFixTagsUpper", "Convert to uppercase"},
             {"rbFixTagsLeave", "Leave tags as they are"},
             {"btnAssociate", "&Associate"},
             {"btnOk", "Ok"},
             {"btnCancel", "Cancel"},
             {"btnFont", "Font..."},
             {"btnSaveScheme", "Save..."},
             {"cbxLineNumbers", "Line numbers"},
             {"cbStyleBold", "Bold"},
             {"cbStyleItalic", "Italics"},
             {"cbStyleUnderline", "Underline"},
             {"cbStyleStrikeOut", "Strikethru"},
         })
        EXPECT_EQ(FromQString(C<QAbstractButton>(c.Name)->text()), c.Text) << c.Name;
    for (const Case& c : std::initializer_list<Case>{
             {"Label1", "When starting..."},
             {"Label2", "When opening..."},
             // The desktop's file manager stands where the text named the Windows one.
             {"lblAssociate", "HTML files can be associated with Orvane so that you can open them from the file "
                              "manager.  You can establish this association now."},
             {"lblRightEdge", "Right edge"},
             {"lblGutterWidth", "Width"},
             {"lblGutterNote", "Note: When setting line numbers on a gutter width of less than 56 characters can "
                               "cause the text to become garbled."},
             {"lblEditorFont", "Current font: Courier New"},
         })
        EXPECT_EQ(FromQString(C<QLabel>(c.Name)->text()), c.Text) << c.Name;
    EXPECT_EQ(FromQString(C<QGroupBox>("rbFixTags")->title()), "&When fixing tags");
    EXPECT_EQ(FromQString(C<QGroupBox>("grpTextAttributes")->title()), "Text attributes");
    EXPECT_TRUE(C<QPushButton>("btnOk")->isDefault());
    EXPECT_TRUE(C<QWidget>("btnSaveScheme")->isHidden());
    for (const char* name : {"inpRightEdge", "inpGutterWidth"}) {
        const auto* box = C<QSpinBox>(name);
        EXPECT_EQ(box->minimum(), 0) << name;
        EXPECT_EQ(box->maximum(), std::string(name) == "inpRightEdge" ? 999 : 100) << name;
    }
    EXPECT_FALSE(C<TKIVColorGrid>("cgEditorBackground")->ForegroundEnabled());
    EXPECT_FALSE(C<TKIVColorGrid>("cgGutterColor")->ForegroundEnabled());
    EXPECT_TRUE(C<TKIVColorGrid>("cgSelection")->ForegroundEnabled());
    EXPECT_TRUE(C<TKIVColorGrid>("cgAttrib")->ForegroundEnabled());
    EXPECT_EQ(C<QPlainTextEdit>("mmoAutoComplete")->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(C<CodeEditWidget>("HTMLPreview"), Form->PreviewWidget());
}

// The preview: the main window's HTML highlighter, the documents' bookmark images, the sample
// page with bookmark 1 beside its second line, "Courier New" 13 pixels high; Tab is not its input.
TEST_F(OptionsForm, ThePreviewShowsTheSamplePageWithTheDocumentsHighlighter)
{
    Open();
    TCustomCodeEdit& preview = Form->Preview();
    EXPECT_EQ(preview.Highlighter(), &Html());
    EXPECT_EQ(preview.BookMarkOptions().BookmarkImages(), &W().BookmarkImages());
    ASSERT_EQ(preview.Lines().Count(), 24);
    EXPECT_EQ(preview.Lines()[1], "<HEAD>  <!-- This is a preview window -->");
    EXPECT_EQ(preview.Lines()[18],
              "  Visit Brisel at <A HREF=\"https://orvane.example.org/\">https://orvane.example.org/</A>");
    EXPECT_EQ(preview.Lines()[23], "</HTML>");
    ASSERT_EQ(preview.Marks().Count(), 1);
    const TCodeEditMark* mark = preview.Marks().Items(0);
    EXPECT_EQ(mark->BookmarkNumber(), 1);
    EXPECT_EQ(mark->Line(), 2);
    EXPECT_EQ(mark->Column(), 1);
    EXPECT_EQ(mark->ImageIndex(), 1);
    EXPECT_TRUE(mark->Visible());
    EXPECT_FALSE(mark->InternalImage());
    EXPECT_EQ(preview.Font().Name(), "Courier New");
    EXPECT_EQ(preview.Font().Height(), -13);
    EXPECT_FALSE(preview.WantTabs());
    EXPECT_TRUE(preview.HideSelection());
    EXPECT_EQ(preview.MaxUndo(), 1024);
    EXPECT_EQ(preview.MaxLeftChar(), 1024);
    // The dialog goes; the highlighter stays the main window's, untouched by the preview's end.
    Form.reset();
    EXPECT_EQ(frmOptions, nullptr);
    EXPECT_EQ(Html().AttrCount(), 10);
}

// ---- opening shows the stored settings -------------------------------------------------------

// No settings file: each control shows its key's default, the look the preview's own values; the
// already-opened notice shows on, as the document opener uses it when the key is missing.
TEST_F(OptionsForm, WithoutSettingsFileTheDefaultsAreShown)
{
    Open();
    struct Case {
        const char* Box;
        bool Checked;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"cbxStartNew", false},
             {"cbxReloadProject", true},
             {"cbxFixTabs", true},
             {"cbxFixTags", true},
             {"cbxPrettyHTML", true},
             {"cbxUnPrettyOnSave", true},
             {"cbxShowMsg", true},
             {"rbFixTagsLower", true},
             {"rbFixTagsUpper", false},
             {"rbFixTagsLeave", false},
             {"cbxLineNumbers", false},
         })
        EXPECT_EQ(C<QAbstractButton>(c.Box)->isChecked(), c.Checked) << c.Box;
    EXPECT_EQ(C<QSpinBox>("inpRightEdge")->value(), 80);
    EXPECT_EQ(C<QSpinBox>("inpGutterWidth")->value(), 30);
    EXPECT_EQ(MemoText(*Form), "");
    // The window colour is white: cell 15. The gutter's and the selection's system colours are none
    // of the 16: no cell is marked, and the grids answer the colours themselves.
    EXPECT_EQ(C<TKIVColorGrid>("cgEditorBackground")->BackgroundIndex(), 15);
    EXPECT_EQ(C<TKIVColorGrid>("cgGutterColor")->BackgroundIndex(), -1);
    EXPECT_EQ(C<TKIVColorGrid>("cgGutterColor")->BackgroundColor(), clBtnFace);
    EXPECT_EQ(C<TKIVColorGrid>("cgSelection")->ForegroundIndex(), 15);
    EXPECT_EQ(C<TKIVColorGrid>("cgSelection")->BackgroundIndex(), -1);
    EXPECT_EQ(C<TKIVColorGrid>("cgSelection")->BackgroundColor(), clHighlight);
}

// Each key shows in its control, and the look in the preview.
TEST_F(OptionsForm, OpeningShowsEachStoredKey)
{
    WriteIni(FullSettings);
    Open();
    struct Case {
        const char* Key;
        const char* Box;
        bool Checked;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"StartWithEmpty", "cbxStartNew", true},
             {"ReloadProject", "cbxReloadProject", false},
             {"FixTabs", "cbxFixTabs", false},
             {"FixTags", "cbxFixTags", false},
             {"PrettyHTML", "cbxPrettyHTML", false},
             {"UnPrettyHTMLOnSave", "cbxUnPrettyOnSave", false},
             {"ShowOpenedMsg", "cbxShowMsg", false},
             {"FixTagsOnOpen", "rbFixTagsUpper", true},
             {"LineNumbers", "cbxLineNumbers", true},
         })
        EXPECT_EQ(C<QAbstractButton>(c.Box)->isChecked(), c.Checked) << c.Key;
    TCustomCodeEdit& preview = Form->Preview();
    // EditorBackground is no grid colour: no cell, the stored colour kept.
    EXPECT_EQ(C<TKIVColorGrid>("cgEditorBackground")->BackgroundIndex(), -1);
    EXPECT_EQ(C<TKIVColorGrid>("cgEditorBackground")->BackgroundColor(), 0x123456);
    EXPECT_EQ(preview.Color(), 0x123456);
    EXPECT_EQ(C<TKIVColorGrid>("cgSelection")->ForegroundIndex(), 11);
    EXPECT_EQ(C<TKIVColorGrid>("cgSelection")->BackgroundIndex(), 1);
    EXPECT_EQ(preview.SelectedColor().Foreground(), clYellow);
    EXPECT_EQ(preview.SelectedColor().Background(), clMaroon);
    EXPECT_EQ(C<QSpinBox>("inpGutterWidth")->value(), 60);
    EXPECT_EQ(preview.Gutter().Width(), 60);
    EXPECT_TRUE(preview.Gutter().ShowLineNumbers());
    EXPECT_EQ(C<TKIVColorGrid>("cgGutterColor")->BackgroundColor(), clBtnFace);
    EXPECT_EQ(preview.Gutter().Color(), clBtnFace);
    EXPECT_EQ(C<QSpinBox>("inpRightEdge")->value(), 120);
    EXPECT_EQ(preview.RightEdge(), 120);
    EXPECT_EQ(preview.Font().Name(), "Liberation Mono");
    EXPECT_EQ(preview.Font().Size(), 12);
    EXPECT_EQ(FromQString(C<QLabel>("lblEditorFont")->text()), "Current font: Liberation Mono");
    EXPECT_EQ(MemoText(*Form), "a=b\nBody\ntable");
}

// The stored choice of tag case selects its item; a value the three items do not name selects the
// one that means the same (any value above 1 leaves tags alone), a negative one none; OK writes
// the item back.
TEST_F(OptionsForm, TheTagCaseChoiceShowsTheStoredValue)
{
    struct Case {
        const char* Value;
        const char* Checked;
        const char* Written;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"0", "rbFixTagsLower", "0"},
             {"1", "rbFixTagsUpper", "1"},
             {"2", "rbFixTagsLeave", "2"},
             {"7", "rbFixTagsLeave", "2"},
             {"-1", nullptr, "-1"},
             {"x", "rbFixTagsLower", "0"},
         }) {
        WriteIni(std::string("[Options]\r\nFixTagsOnOpen=") + c.Value + "\r\n");
        Open();
        for (const char* item : {"rbFixTagsLower", "rbFixTagsUpper", "rbFixTagsLeave"})
            EXPECT_EQ(C<QRadioButton>(item)->isChecked(), c.Checked && std::string(item) == c.Checked)
                << c.Value << " " << item;
        Click(*Form, "btnOk");
        EXPECT_EQ(Ini("Options", "FixTagsOnOpen"), c.Written) << c.Value;
    }
}

// A stored gutter too narrow for the line numbers shows, and is used, as 56.
TEST_F(OptionsForm, AStoredGutterTooNarrowForLineNumbersOpensAt56)
{
    WriteIni("[Options]\r\nLineNumbers=1\r\nGutterWidth=30\r\n");
    Open();
    EXPECT_EQ(C<QSpinBox>("inpGutterWidth")->value(), 56);
    EXPECT_EQ(Form->Preview().Gutter().Width(), 56);
    WriteIni("[Options]\r\nLineNumbers=0\r\nGutterWidth=30\r\n");
    Open();
    EXPECT_EQ(C<QSpinBox>("inpGutterWidth")->value(), 30);
}

// Showing the stored look runs none of the live handlers: the stored editor background does not
// overwrite the attributes' stored backgrounds, and showing an attribute does not write it.
TEST_F(OptionsForm, ShowingStoredValuesChangesNothing)
{
    Open();
    Click(*Form, "btnOk");  // every attribute stored
    {
        Registry reg(RegistryRoot::CurrentUser);
        ASSERT_TRUE(reg.OpenKey(HighlighterColorsKey() + "\\Value", false));
        reg.WriteInteger("Background", clRed);
    }
    WriteIni("[Options]\r\nEditorBackground=8388608\r\n");
    const TFontStyles keyStyle = Attr("Reserved word").Style();
    Open();
    EXPECT_EQ(Form->Preview().Color(), clNavy);
    EXPECT_EQ(Attr("Value").Background(), clRed);
    EXPECT_EQ(Attr("Reserved word").Style(), keyStyle);
    EXPECT_EQ(IniBytes(), "[Options]\r\nEditorBackground=8388608\r\n");
}

// ---- OK and Cancel ------------------------------------------------------------------------------

// OK on an untouched dialog without a settings file writes every key the dialog owns: the colours
// the grids showed (a system colour that a cell shows as that cell's colour, one that no cell
// shows as itself), and the HTML highlighter's colours into the registry store.
TEST_F(OptionsForm, OkWithoutSettingsFileWritesEveryKey)
{
    Open();
    EXPECT_FALSE(ColoursStored());
    Click(*Form, "btnOk");
    EXPECT_EQ(Form->result(), QDialog::Accepted);
    EXPECT_EQ(IniBytes(), "[Options]\r\n"
                          "StartWithEmpty=0\r\n"
                          "FixTabs=1\r\n"
                          "FixTags=1\r\n"
                          "PrettyHTML=1\r\n"
                          "UnPrettyHTMLOnSave=1\r\n"
                          "ReloadProject=1\r\n"
                          "FixTagsOnOpen=0\r\n"
                          "LineNumbers=0\r\n"
                          "EditorBackground=16777215\r\n"
                          "SelForeColor=16777215\r\n"
                          "SelBackColor=-2147483635\r\n"
                          "GutterWidth=30\r\n"
                          "GutterColor=-2147483633\r\n"
                          "RightEdge=80\r\n"
                          "EditorFont=Courier New,clWindowText,10,d,\r\n"
                          "ShowOpenedMsg=1\r\n");
    for (const char* name : SAttributes)
        EXPECT_TRUE(Stored(name, "Foreground").has_value()) << name;
    EXPECT_EQ(Stored("Reserved word", "Foreground"), 0xFF0080);
    EXPECT_EQ(Stored("Reserved word", "Style"), fsBold);
}

// OK on an untouched dialog keeps every setting as it was: the file is byte for byte the same.
TEST_F(OptionsForm, AnUntouchedOkKeepsEverySetting)
{
    WriteIni(FullSettings);
    Open();
    Click(*Form, "btnOk");
    EXPECT_EQ(IniBytes(), FullSettings);
}

// Every control that OK reads, changed, is written to its key.
TEST_F(OptionsForm, OkWritesWhatTheControlsShow)
{
    WriteIni(FullSettings);
    Open();
    for (const char* box : {"cbxStartNew", "cbxReloadProject", "cbxFixTabs", "cbxFixTags", "cbxPrettyHTML",
                            "cbxUnPrettyOnSave", "cbxShowMsg"})
        Click(*Form, box);
    Click(*Form, "rbFixTagsLeave");
    C<QSpinBox>("inpRightEdge")->setValue(100);
    Click(*Form, "cbxLineNumbers");
    C<QSpinBox>("inpGutterWidth")->setValue(40);
    ClickCell(C<TKIVColorGrid>("cgEditorBackground"), 4, Qt::RightButton);
    ClickCell(C<TKIVColorGrid>("cgGutterColor"), 8, Qt::RightButton);
    ClickCell(C<TKIVColorGrid>("cgSelection"), 0, Qt::LeftButton);
    ClickCell(C<TKIVColorGrid>("cgSelection"), 10, Qt::RightButton);
    C<QPlainTextEdit>("mmoAutoComplete")->setPlainText(QStringLiteral("zeta\n\nalpha\n"));
    Click(*Form, "btnOk");
    EXPECT_EQ(IniBytes(), "[LastUsedProject]\r\n"
                          "FileName=\r\n"
                          "[Options]\r\n"
                          "WinState=1\r\n"
                          "StartWithEmpty=0\r\n"
                          "FixTabs=1\r\n"
                          "FixTags=1\r\n"
                          "PrettyHTML=1\r\n"
                          "UnPrettyHTMLOnSave=1\r\n"
                          "ReloadProject=1\r\n"
                          "FixTagsOnOpen=2\r\n"
                          "LineNumbers=0\r\n"
                          "EditorBackground=8388608\r\n"
                          "SelForeColor=0\r\n"
                          "SelBackColor=65280\r\n"
                          "GutterWidth=40\r\n"
                          "GutterColor=8421504\r\n"
                          "RightEdge=100\r\n"
                          "EditorFont=Liberation Mono,clBlack,12,f,b\r\n"
                          "ShowOpenedMsg=1\r\n"
                          "[AutoComplete]\r\n"
                          "Line1=zeta\r\n"
                          "Line2=\r\n"
                          "Line3=alpha\r\n");
}

// Cancel writes nothing, whatever was changed, and takes the attribute change back.
TEST_F(OptionsForm, CancelWritesNothing)
{
    WriteIni(FullSettings);
    Open();
    Click(*Form, "cbxStartNew");
    C<QSpinBox>("inpRightEdge")->setValue(100);
    ClickCell(C<TKIVColorGrid>("cgEditorBackground"), 4, Qt::RightButton);
    C<QPlainTextEdit>("mmoAutoComplete")->setPlainText(QStringLiteral("zeta"));
    SelectAttribute(*Form, "Reserved word");
    Click(*Form, "cbStyleItalic");
    EXPECT_EQ(Attr("Reserved word").Style(), fsBold | fsItalic);
    Click(*Form, "btnCancel");
    EXPECT_EQ(Form->result(), QDialog::Rejected);
    EXPECT_EQ(IniBytes(), FullSettings);
    EXPECT_FALSE(ColoursStored());
    EXPECT_EQ(Attr("Reserved word").Style(), fsBold);
}

// A settings file that cannot be written: the message is shown, the dialog stays open with what
// the user set, the file is left whole and the colours are not stored; a second OK succeeds.
TEST_F(OptionsForm, ASettingsFileThatCannotBeWrittenKeepsTheDialogOpen)
{
    WriteIni(FullSettings);
    Open();
    Click(*Form, "cbxStartNew");
    {
        const TFileSizeLimit full(16);
        Click(*Form, "btnOk");
    }
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_NE(Dialogs.Messages()[0].find("Cannot create file"), std::string::npos) << Dialogs.Messages()[0];
    EXPECT_TRUE(Form->isVisible());
    EXPECT_FALSE(C<QCheckBox>("cbxStartNew")->isChecked());
    EXPECT_EQ(IniBytes(), FullSettings);
    EXPECT_FALSE(ColoursStored());

    Click(*Form, "btnOk");
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Ini("Options", "StartWithEmpty"), "0");
    EXPECT_TRUE(ColoursStored());
}

// A colour store that cannot be written is reported too, and the dialog stays open for another
// try; the settings file, untouched, is not rewritten.
TEST_F(OptionsForm, AColourStoreThatCannotBeWrittenKeepsTheDialogOpen)
{
    WriteIni(FullSettings);
    Open();
    SelectAttribute(*Form, "Value");
    ClickCell(C<TKIVColorGrid>("cgAttrib"), 9, Qt::LeftButton);
    {
        const TFileSizeLimit full(16);
        Click(*Form, "btnOk");
    }
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_NE(Dialogs.Messages()[0].find("Cannot create file"), std::string::npos) << Dialogs.Messages()[0];
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(IniBytes(), FullSettings);
    RegistryStore::ResetStores();  // what the store's file holds
    EXPECT_FALSE(ColoursStored());

    Click(*Form, "btnOk");
    EXPECT_FALSE(Form->isVisible());
    RegistryStore::ResetStores();
    EXPECT_EQ(Stored("Value", "Foreground"), clRed);
}

// ---- live changes on the Editor page ---------------------------------------------------------

// Line numbers need a gutter of 56 pixels: turning them on widens a narrower gutter, a narrower
// width typed while they are on becomes 56; without them every width stays.
TEST_F(OptionsForm, TheGutterRule)
{
    Open();
    auto* width = C<QSpinBox>("inpGutterWidth");
    auto* numbers = C<QCheckBox>("cbxLineNumbers");
    TGutter& gutter = Form->Preview().Gutter();
    struct Case {
        bool LineNumbersBefore;
        int Width;
        bool LineNumbers;
        int Want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {false, 30, true, 56},   // checking the box widens the gutter
             {false, 60, true, 60},
             {true, 30, true, 56},    // typing a narrower width
             {true, 55, true, 56},
             {true, 57, true, 57},
             {false, 0, false, 0},
             {false, 55, false, 55},
             {false, 100, false, 100},
             {true, 20, false, 56},   // the width typed with the numbers on stays 56 when they go
         }) {
        numbers->setChecked(c.LineNumbersBefore);
        width->setValue(c.Width);
        numbers->setChecked(c.LineNumbers);
        EXPECT_EQ(width->value(), c.Want) << c.Width;
        EXPECT_EQ(gutter.Width(), c.Want) << c.Width;
        EXPECT_EQ(gutter.ShowLineNumbers(), c.LineNumbers) << c.Width;
    }
    EXPECT_EQ(IniBytes(), "<none>");
}

// Each grid and box of the Editor page shows in the preview at once; a new background becomes
// every attribute's background too, in the preview and (the highlighter being shared) in every
// document; the grids without a foreground ignore the left button.
TEST_F(OptionsForm, LiveChangesShowInThePreview)
{
    Start({Page("page.html")});
    Open();
    TCustomCodeEdit& preview = Form->Preview();
    C<QSpinBox>("inpRightEdge")->setValue(100);
    EXPECT_EQ(preview.RightEdge(), 100);

    auto* background = C<TKIVColorGrid>("cgEditorBackground");
    ClickCell(background, 9, Qt::LeftButton);
    EXPECT_EQ(background->BackgroundIndex(), 15);
    EXPECT_EQ(preview.Color(), clWindow);
    ClickCell(background, 4, Qt::RightButton);
    EXPECT_EQ(preview.Color(), clNavy);
    for (const char* name : SAttributes)
        EXPECT_EQ(Attr(name).Background(), clNavy) << name;
    // The attribute shown takes the new background too.
    EXPECT_EQ(C<TKIVColorGrid>("cgAttrib")->BackgroundIndex(), 4);

    ClickCell(C<TKIVColorGrid>("cgGutterColor"), 7, Qt::RightButton);
    EXPECT_EQ(preview.Gutter().Color(), clSilver);
    auto* selection = C<TKIVColorGrid>("cgSelection");
    ClickCell(selection, 14, Qt::LeftButton);
    ClickCell(selection, 1, Qt::RightButton);
    EXPECT_EQ(preview.SelectedColor().Foreground(), clAqua);
    EXPECT_EQ(preview.SelectedColor().Background(), clMaroon);
    EXPECT_EQ(IniBytes(), "<none>");
}

// The font dialog lists fixed-pitch fonts only and starts from the preview's font (the editors'
// font); the preview takes the chosen font, the label names it, and the preview gets the focus.
TEST_F(OptionsForm, TheFontDialogSetsThePreviewsFont)
{
    Open();
    const TFont shown = Form->Preview().Font();
    TFont chosen;
    chosen.SetName("Liberation Mono");
    chosen.SetSize(12);
    Dialogs.FontAnswers.push_back(chosen);
    Click(*Form, "btnFont");
    EXPECT_EQ(Form->Preview().Font().Name(), "Liberation Mono");
    EXPECT_EQ(Form->Preview().Font().Size(), 12);
    EXPECT_EQ(FromQString(C<QLabel>("lblEditorFont")->text()), "Current font: Liberation Mono");
    EXPECT_EQ(Form->focusWidget(), Form->PreviewWidget());
    Click(*Form, "btnFont");  // cancelled
    EXPECT_EQ(Form->Preview().Font().Name(), "Liberation Mono");
    ASSERT_EQ(Dialogs.FontRequests.size(), 2u);
    EXPECT_TRUE(Dialogs.FontRequests[0].FixedPitchOnly);
    EXPECT_TRUE(Dialogs.FontRequests[0].Initial.SameAs(shown)) << Dialogs.FontRequests[0].Initial.Name();
    EXPECT_EQ(Dialogs.FontRequests[1].Initial.Name(), "Liberation Mono");
    Click(*Form, "btnOk");
    EXPECT_EQ(Ini("Options", "EditorFont"), "Liberation Mono,clWindowText,12,d,");
}

// The font dialog starts from the stored editor font, face, size and style; chosen again as it
// was, nothing of the settings changes.
TEST_F(OptionsForm, TheFontDialogStartsFromTheStoredFont)
{
    WriteIni(FullSettings);
    Open();
    const TFont stored = Form->Preview().Font();
    Dialogs.FontAnswers.push_back(stored);
    Click(*Form, "btnFont");
    ASSERT_EQ(Dialogs.FontRequests.size(), 1u);
    const TFont& initial = Dialogs.FontRequests[0].Initial;
    EXPECT_EQ(initial.Name(), "Liberation Mono");
    EXPECT_EQ(initial.Size(), 12);
    EXPECT_EQ(initial.Style(), fsBold);
    Click(*Form, "btnOk");
    EXPECT_EQ(IniBytes(), FullSettings);
}

// With line numbers on, the narrowest gutter applies to the width typed once it is committed (by
// Enter, or by leaving the box for Ok), not to each keystroke: 60 and 70 stay, 30 and 5 become 56.
TEST_F(OptionsForm, AGutterWidthTypedWithLineNumbersIsRuledWhenCommitted)
{
    struct Case {
        const char* Typed;
        bool Enter;
        int Want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"70", true, 70},
             {"60", false, 60},
             {"100", true, 100},
             {"30", true, 56},
             {"5", false, 56},
         }) {
        WriteIni("[Options]\r\nLineNumbers=1\r\nGutterWidth=56\r\n");
        RunOptions([&](TfrmOptions& F) {
            C<QTabWidget>(F, "PageControl1")->setCurrentWidget(C<QWidget>(F, "tbshtEditor"));
            C<QTabWidget>(F, "pgctlSettings")->setCurrentWidget(C<QWidget>(F, "tbshtGutter"));
            auto* width = C<QSpinBox>(F, "inpGutterWidth");
            F.activateWindow();
            width->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([width] { return width->hasFocus(); }));
            width->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), c.Typed);
            EXPECT_EQ(width->text().toStdString(), c.Typed);
            if (c.Enter)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // also Ok, the default button
            else
                QTest::mouseClick(C<QPushButton>(F, "btnOk"), Qt::LeftButton);
        });
        EXPECT_EQ(Ini("Options", "GutterWidth"), std::to_string(c.Want)) << c.Typed;
        EXPECT_EQ(Ini("Options", "LineNumbers"), "1") << c.Typed;
    }
}

// ---- the completion list -------------------------------------------------------------------------

// The list shows sorted without regard to case, each entry the text after its key's first "=";
// OK writes it renumbered from Line1; the Enter after the last entry makes no empty entry, an empty
// line between entries stays.
TEST_F(OptionsForm, TheCompletionList)
{
    WriteIni("[AutoComplete]\r\nLine1=table\r\nLine2=Body\r\nLine3=a=b\r\nx\r\n");
    Open();
    EXPECT_EQ(MemoText(*Form), "a=b\nBody\ntable\nx");
    Click(*Form, "btnOk");
    EXPECT_NE(IniBytes().find("[AutoComplete]\r\nLine1=a=b\r\nLine2=Body\r\nLine3=table\r\nLine4=x\r\n"),
              std::string::npos)
        << IniBytes();

    Open();
    C<QPlainTextEdit>("mmoAutoComplete")->setPlainText(QStringLiteral("td\n\ntr\n"));
    Click(*Form, "btnOk");
    EXPECT_NE(IniBytes().find("[AutoComplete]\r\nLine1=td\r\nLine2=\r\nLine3=tr\r\n"), std::string::npos);
    EXPECT_EQ(IniBytes().find("Line4"), std::string::npos);
}

// With a document open the list is shown in the document's font.
TEST_F(OptionsForm, TheCompletionListTakesTheDocumentsFont)
{
    WriteIni("[Options]\r\nEditorFont=Liberation Mono,clBlack,14,f,\r\n");
    Start({Page("page.html")});
    Open();
    EXPECT_EQ(C<QPlainTextEdit>("mmoAutoComplete")->font().family(), QStringLiteral("Liberation Mono"));
}

// ---- attributes --------------------------------------------------------------------------------

// The list holds every attribute of the HTML highlighter in its order, the first shown; showing
// another attribute changes none of them.
TEST_F(OptionsForm, TheAttributeListShowsTheHighlightersAttributes)
{
    Open();
    auto* list = C<QComboBox>("cbxAttrSelect");
    EXPECT_EQ(Items(list), TNames(std::begin(SAttributes), std::end(SAttributes)));
    EXPECT_EQ(list->currentIndex(), 0);
    auto* grid = C<TKIVColorGrid>("cgAttrib");
    EXPECT_EQ(grid->ForegroundIndex(), 0);  // "Asp": black on yellow
    EXPECT_EQ(grid->BackgroundIndex(), 11);

    struct TState {
        TColor Foreground, Background;
        TFontStyles Style;
    };
    std::vector<TState> before;
    for (const char* name : SAttributes)
        before.push_back({Attr(name).Foreground(), Attr(name).Background(), Attr(name).Style()});
    SelectAttribute(*Form, "Reserved word");
    EXPECT_EQ(grid->ForegroundIndex(), -1);
    EXPECT_EQ(grid->ForegroundColor(), 0xFF0080);
    EXPECT_TRUE(C<QCheckBox>("cbStyleBold")->isChecked());
    EXPECT_FALSE(C<QCheckBox>("cbStyleItalic")->isChecked());
    SelectAttribute(*Form, "Unknown word");
    EXPECT_EQ(grid->ForegroundIndex(), 9);
    SelectAttribute(*Form, "Comment");
    EXPECT_FALSE(C<QCheckBox>("cbStyleBold")->isChecked());
    for (size_t i = 0; i < before.size(); ++i) {
        const THighlighterAttributes& a = Attr(SAttributes[i]);
        EXPECT_EQ(a.Foreground(), before[i].Foreground) << SAttributes[i];
        EXPECT_EQ(a.Background(), before[i].Background) << SAttributes[i];
        EXPECT_EQ(a.Style(), before[i].Style) << SAttributes[i];
    }
}

// A change of a style box or of the grid goes into the highlighter at once (the one every HTML
// document is painted with); a colour no cell shows is kept; OK stores the attributes in the
// registry under the HTML highlighter's key.
TEST_F(OptionsForm, ChangingAnAttributeShowsAtOnceAndOkStoresIt)
{
    Start({Page("page.html")});
    Open();
    SelectAttribute(*Form, "Reserved word");
    Click(*Form, "cbStyleItalic");
    EXPECT_EQ(Attr("Reserved word").Style(), fsBold | fsItalic);
    EXPECT_EQ(Attr("Reserved word").Foreground(), 0xFF0080);
    SelectAttribute(*Form, "Value");
    ClickCell(C<TKIVColorGrid>("cgAttrib"), 9, Qt::RightButton);
    EXPECT_EQ(Attr("Value").Background(), clRed);
    EXPECT_EQ(Attr("Value").Foreground(), 0xFF8000);
    Click(*Form, "btnOk");
    EXPECT_EQ(Stored("Value", "Background"), 255);
    EXPECT_EQ(Stored("Value", "Foreground"), 0xFF8000);
    EXPECT_EQ(Stored("Reserved word", "Style"), fsBold | fsItalic);
}

// After OK a document opened later, even by a program started afresh, is painted with the stored
// colours.
TEST_F(OptionsForm, ADocumentOpenedAfterwardsSeesTheStoredColours)
{
    RunOptions([&](TfrmOptions& F) {
        SelectAttribute(F, "Value");
        ClickCell(C<TKIVColorGrid>(F, "cgAttrib"), 12, Qt::LeftButton);
        Click(F, "btnOk");
    });
    Restart({Page("page.html")});
    EXPECT_EQ(Attr("Value").Foreground(), clBlue);
}

// Cancel with a document open: the stored colours come back when the dialog has closed.
TEST_F(OptionsForm, CancelWithADocumentOpenBringsTheStoredColoursBack)
{
    Start({Page("page.html")});
    RunOptions([&](TfrmOptions& F) {
        SelectAttribute(F, "Value");
        ClickCell(C<TKIVColorGrid>(F, "cgAttrib"), 13, Qt::LeftButton);
        Click(F, "btnOk");
    });
    EXPECT_EQ(Attr("Value").Foreground(), clFuchsia);
    RunOptions([&](TfrmOptions& F) {
        SelectAttribute(F, "Value");
        ClickCell(C<TKIVColorGrid>(F, "cgAttrib"), 9, Qt::LeftButton);
        EXPECT_EQ(Attr("Value").Foreground(), clRed);
        Click(F, "btnCancel");
    });
    EXPECT_EQ(Attr("Value").Foreground(), clFuchsia);
    EXPECT_EQ(Stored("Value", "Foreground"), clFuchsia);
}

// A page open behind the dialog shows each change at once, as it is painted (the page highlighter
// passes on the HTML highlighter's changes), and gets its look back when the dialog is left by
// Cancel or Escape: with stored colours and at first start, when there are none to load again.
// Nothing is stored then, and an untouched OK later stores the colours the page had all along.
TEST_F(OptionsForm, ADocumentBehindTheDialogFollowsEachChangeAndCancelTakesItBack)
{
    TestSandbox::WriteFile(SchemesName, "[Schemes]\r\nCount=1\r\n[Scheme1]\r\nTitle=Night\r\n"
                                        "EditorBackground=8388608\r\nvaluefg=11\r\n");
    Start({Page("page.html", "<html>\r\n<body bgcolor=\"white\">\r\n<p>Text &amp; more</p>\r\n</body>\r\n</html>\r\n")});
    // The page below its first line, where the caret stands and shows or not as the focus comes
    // and goes.
    Editor().SetCaretXY({1, 1});
    const auto page = [&] {
        const QImage shown = Shown(W().CurrentEditorWidget()->viewport());
        const int top = Editor().LineHeight();
        return shown.copy(0, top, shown.width(), shown.height() - top);
    };
    const TColor valueForeground = Attr("Value").Foreground();
    struct Case {
        const char* Change;
        std::function<void(TfrmOptions&)> Make;
    };
    const Case changes[] = {
        {"text colour",
         [&](TfrmOptions& F) {
             SelectAttribute(F, "Value");
             ClickCell(C<TKIVColorGrid>(F, "cgAttrib"), 9, Qt::LeftButton);
         }},
        {"style", [&](TfrmOptions& F) {
             SelectAttribute(F, "Reserved word");
             Click(F, "cbStyleUnderline");
         }},
        {"background", [&](TfrmOptions& F) { ClickCell(C<TKIVColorGrid>(F, "cgEditorBackground"), 4, Qt::RightButton); }},
        {"scheme", [&](TfrmOptions& F) { ChooseScheme(F, "Night"); }},
    };
    for (const bool stored : {false, true}) {
        for (const Case& c : changes) {
            Registry(RegistryRoot::CurrentUser).DeleteKey(HighlighterColorsKey());
            if (stored)
                RunOptions([&](TfrmOptions& F) { Click(F, "btnOk"); });
            const QImage before = page();
            RunOptions([&](TfrmOptions& F) {
                c.Make(F);
                EXPECT_NE(page(), before) << c.Change << (stored ? " stored" : " first start");
                if (stored)
                    QTest::keyClick(&F, Qt::Key_Escape);
                else
                    Click(F, "btnCancel");
            });
            EXPECT_EQ(page(), before) << c.Change << (stored ? " stored" : " first start");
            EXPECT_EQ(ColoursStored(), stored) << c.Change;
        }
    }
    Registry(RegistryRoot::CurrentUser).DeleteKey(HighlighterColorsKey());
    RunOptions([&](TfrmOptions& F) {
        changes[0].Make(F);
        Click(F, "btnCancel");
    });
    RunOptions([&](TfrmOptions& F) { Click(F, "btnOk"); });
    EXPECT_EQ(Stored("Value", "Foreground"), valueForeground);
}

// Underline and strike-out are drawn: a line in the text's colour through every cell of the tag's
// name, under the letters or across them, in the preview and in the page behind the dialog alike.
TEST_F(OptionsForm, UnderlineAndStrikeOutAreDrawnInThePreviewAndTheDocuments)
{
    Start({Page("page.html", "<html>\r\n<body>\r\n</body>\r\n</html>\r\n")});
    RunOptions([&](TfrmOptions& F) {
        C<QTabWidget>(F, "PageControl1")->setCurrentWidget(C<QWidget>(F, "tbshtEditor"));
        C<QTabWidget>(F, "pgctlSettings")->setCurrentWidget(C<QWidget>(F, "tbshtTags"));
        SelectAttribute(F, "Reserved word");
        ClickCell(C<TKIVColorGrid>(F, "cgAttrib"), 9, Qt::LeftButton);  // red
        const QRgb red = qRgb(255, 0, 0);
        struct TView {
            const char* Name;
            QWidget* Widget;
            const TCustomCodeEdit* Edit;
        };
        const TView views[] = {
            {"preview", F.PreviewWidget()->viewport(), &F.Preview()},
            {"document", W().CurrentEditorWidget()->viewport(), &Editor()},
        };
        // Line 1 of both is <HTML> or <html>: the name takes columns 2 to 5.
        const auto rows = [&](const TView& v) { return LinedRows(Shown(v.Widget), *v.Edit, 1, 2, 4, red); };
        for (const TView& v : views)
            EXPECT_TRUE(rows(v).empty()) << v.Name;
        Click(F, "cbStyleUnderline");
        std::vector<std::vector<int>> under;
        for (const TView& v : views) {
            under.push_back(rows(v));
            ASSERT_FALSE(under.back().empty()) << v.Name;
            EXPECT_GT(under.back().front(), v.Edit->LineHeight() / 2) << v.Name;
        }
        Click(F, "cbStyleUnderline");
        Click(F, "cbStyleStrikeOut");
        for (size_t i = 0; i < std::size(views); ++i) {
            const std::vector<int> strike = rows(views[i]);
            ASSERT_FALSE(strike.empty()) << views[i].Name;
            EXPECT_LT(strike.back(), under[i].front()) << views[i].Name;
            EXPECT_GT(strike.front(), views[i].Edit->LineHeight() / 4) << views[i].Name;
        }
        Click(F, "btnCancel");
    });
}

// ---- colour schemes --------------------------------------------------------------------------

// The schemes are listed by title, sorted without regard to case, nothing chosen.
TEST_F(OptionsForm, SchemesAreListedSorted)
{
    TestSandbox::WriteFile(SchemesName, "[Schemes]\r\nCount=4\r\n[Scheme1]\r\nTitle=dark\r\n"
                                        "[Scheme2]\r\nTitle=Bright\r\n[Scheme4]\r\nTitle=Ant\r\n");
    Open();
    auto* list = C<QComboBox>("cboQuickColors");
    EXPECT_EQ(Items(list), (TNames{"Ant", "Bright", "dark", "Untitled 3"}));
    EXPECT_EQ(list->currentIndex(), -1);
}

// A scheme goes into the controls, the preview and the attributes at once and writes nothing. The
// two attributes a scheme leaves out keep their own colours and styles but take its background.
TEST_F(OptionsForm, ApplyingASchemeSetsTheLookAndTheAttributes)
{
    TestSandbox::WriteFile(SchemesName, "[Schemes]\r\nCount=1\r\n[Scheme1]\r\nTitle=Night\r\n"
                                        "EditorBackground=8388608\r\nGutterColor=12632256\r\nGutterWidth=30\r\n"
                                        "LineNumbers=1\r\nSelectionFore=15\r\nSelectionBack=4\r\n"
                                        "reserved wordfg=11\r\nreserved wordbold=0\r\nvaluefg=9\r\nvalueital=1\r\n"
                                        "commentbg=0\r\n");
    Start({Page("page.html")});
    const TColor unknownForeground = Attr("Unknown word").Foreground();
    const TFontStyles unknownStyle = Attr("Unknown word").Style();
    Open();
    ChooseScheme(*Form, "Night");
    TCustomCodeEdit& preview = Form->Preview();
    EXPECT_EQ(C<TKIVColorGrid>("cgEditorBackground")->BackgroundIndex(), 4);
    EXPECT_EQ(preview.Color(), clNavy);
    EXPECT_EQ(preview.Gutter().Color(), clSilver);
    EXPECT_TRUE(C<QCheckBox>("cbxLineNumbers")->isChecked());
    EXPECT_EQ(C<QSpinBox>("inpGutterWidth")->value(), 56);
    EXPECT_EQ(preview.Gutter().Width(), 56);
    EXPECT_EQ(preview.SelectedColor().Foreground(), clWhite);
    EXPECT_EQ(preview.SelectedColor().Background(), clNavy);
    EXPECT_EQ(Attr("Reserved word").Foreground(), clYellow);
    EXPECT_EQ(Attr("Reserved word").Style(), 0);
    EXPECT_EQ(Attr("Reserved word").Background(), clNavy);
    EXPECT_EQ(Attr("Value").Foreground(), clRed);
    EXPECT_EQ(Attr("Value").Style(), fsItalic);
    EXPECT_EQ(Attr("Comment").Background(), clBlack);
    EXPECT_EQ(Attr("Unknown word").Foreground(), unknownForeground);
    EXPECT_EQ(Attr("Unknown word").Style(), unknownStyle);
    EXPECT_EQ(Attr("Unknown word").Background(), clNavy);
    EXPECT_EQ(Attr("Escape ampersand").Foreground(), clLime);
    EXPECT_EQ(Attr("Escape ampersand").Background(), clNavy);
    EXPECT_EQ(FromQString(C<QComboBox>("cbxAttrSelect")->currentText()), "Value");
    EXPECT_EQ(IniBytes(), "<none>");
    EXPECT_FALSE(ColoursStored());
}

// Of two schemes with one title the later applies; values that are not numbers and grid indexes
// outside the 16 cells change nothing.
TEST_F(OptionsForm, TheLastSchemeOfATitleAppliesAndDamagedValuesChangeNothing)
{
    TestSandbox::WriteFile(SchemesName, "[Schemes]\r\nCount=3\r\n[Scheme1]\r\nTitle=Dark\r\nEditorBackground=0\r\n"
                                        "[Scheme2]\r\nTitle=Dark\r\nEditorBackground=8388608\r\n"
                                        "[Scheme3]\r\nTitle=Damaged\r\nGutterWidth=wide\r\nSelectionFore=16\r\n"
                                        "SelectionBack=-1\r\nLineNumbers=yes\r\nvaluefg=99\r\nvaluebold=x\r\n");
    Open();
    ChooseScheme(*Form, "Dark");
    EXPECT_EQ(Form->Preview().Color(), clNavy);

    auto* selection = C<TKIVColorGrid>("cgSelection");
    const int fore = selection->ForegroundIndex();
    const TColor back = selection->BackgroundColor();
    const TColor valueForeground = Attr("Value").Foreground();
    const TFontStyles valueStyle = Attr("Value").Style();
    ChooseScheme(*Form, "Damaged");
    EXPECT_EQ(C<QSpinBox>("inpGutterWidth")->value(), 30);
    EXPECT_FALSE(C<QCheckBox>("cbxLineNumbers")->isChecked());
    EXPECT_EQ(selection->ForegroundIndex(), fore);
    EXPECT_EQ(selection->BackgroundColor(), back);
    EXPECT_EQ(Attr("Value").Foreground(), valueForeground);
    EXPECT_EQ(Attr("Value").Style(), valueStyle);
    EXPECT_EQ(Form->Preview().Color(), clNavy);
}

// Each save appends a scheme and raises Count, without listing it until the next opening; the
// name box cancelled saves nothing. A saved scheme applied later restores the same look.
TEST_F(OptionsForm, SavedSchemesRestoreTheLook)
{
    Open();
    ClickCell(C<TKIVColorGrid>("cgEditorBackground"), 2, Qt::RightButton);
    ClickCell(C<TKIVColorGrid>("cgGutterColor"), 8, Qt::RightButton);
    Click(*Form, "cbxLineNumbers");
    ClickCell(C<TKIVColorGrid>("cgSelection"), 15, Qt::LeftButton);
    ClickCell(C<TKIVColorGrid>("cgSelection"), 5, Qt::RightButton);
    SelectAttribute(*Form, "Symbol");
    ClickCell(C<TKIVColorGrid>("cgAttrib"), 11, Qt::LeftButton);
    Click(*Form, "cbStyleUnderline");

    Click(*Form, "btnSaveScheme");  // no answer: cancelled
    EXPECT_FALSE(FileExists(ColorSchemeFileName()));
    Dialogs.InputAnswers = {std::string("Green"), std::string("Green again")};
    Click(*Form, "btnSaveScheme");
    Click(*Form, "btnSaveScheme");
    EXPECT_EQ(Dialogs.Calls()[0], "input \"Scheme\" \"Enter the name of the new scheme\"");
    EXPECT_EQ(C<QComboBox>("cboQuickColors")->count(), 0);
    const ProfileFile schemes(ColorSchemeFileName());
    EXPECT_EQ(schemes.ReadString("Schemes", "Count", ""), "2");
    EXPECT_EQ(schemes.ReadString("Scheme1", "Title", ""), "Green");
    EXPECT_EQ(schemes.ReadString("Scheme2", "Title", ""), "Green again");
    EXPECT_EQ(schemes.ReadString("Scheme2", "symbolfg", ""), "11");
    EXPECT_EQ(schemes.ReadString("Scheme2", "symbolundr", ""), "1");
    EXPECT_EQ(schemes.ReadString("Scheme2", "GutterColor", ""), "8421504");
    Click(*Form, "btnCancel");

    Open();
    EXPECT_EQ(Items(C<QComboBox>("cboQuickColors")), (TNames{"Green", "Green again"}));
    ClickCell(C<TKIVColorGrid>("cgEditorBackground"), 0, Qt::RightButton);
    ClickCell(C<TKIVColorGrid>("cgGutterColor"), 15, Qt::RightButton);
    SelectAttribute(*Form, "Symbol");
    ClickCell(C<TKIVColorGrid>("cgAttrib"), 0, Qt::LeftButton);
    Click(*Form, "cbStyleUnderline");
    ChooseScheme(*Form, "Green");
    TCustomCodeEdit& preview = Form->Preview();
    EXPECT_EQ(preview.Color(), clGreen);
    EXPECT_EQ(preview.Gutter().Color(), clGray);
    EXPECT_TRUE(preview.Gutter().ShowLineNumbers());
    EXPECT_EQ(preview.Gutter().Width(), 56);
    EXPECT_EQ(preview.SelectedColor().Foreground(), clWhite);
    EXPECT_EQ(preview.SelectedColor().Background(), clPurple);
    EXPECT_EQ(Attr("Symbol").Foreground(), clYellow);
    EXPECT_EQ(Attr("Symbol").Style(), fsBold | fsUnderline);
}

// ---- the Options item and what follows the dialog ----------------------------------------------

// After OK the current document takes the new settings and the completion list is read again.
TEST_F(OptionsForm, OkAppliesTheSettingsToTheDocumentAndReloadsTheCompletionList)
{
    WriteIni("[AutoComplete]\r\nLine1=table\r\n");
    Start({Page("page.html")});
    EXPECT_EQ(W().CompletionProposal().ItemList().ToVector(), TNames{"table"});
    RunOptions([&](TfrmOptions& F) {
        C<QSpinBox>(F, "inpRightEdge")->setValue(100);
        Click(F, "cbxLineNumbers");
        ClickCell(C<TKIVColorGrid>(F, "cgEditorBackground"), 7, Qt::RightButton);
        C<QPlainTextEdit>(F, "mmoAutoComplete")->setPlainText(QStringLiteral("zeta\nalpha\n"));
        Click(F, "btnOk");
    });
    EXPECT_EQ(Editor().RightEdge(), 100);
    EXPECT_TRUE(Editor().Gutter().ShowLineNumbers());
    EXPECT_EQ(Editor().Gutter().Width(), 56);
    EXPECT_EQ(Editor().Color(), clSilver);
    EXPECT_EQ(W().CompletionProposal().ItemList().ToVector(), (TNames{"zeta", "alpha"}));
}

// After Cancel too the list is read again from the file (which Cancel left as it was), and the
// next opening shows the stored values again, nothing of the first.
TEST_F(OptionsForm, CancelAlsoReloadsAndTheNextOpeningStartsAfresh)
{
    WriteIni("[AutoComplete]\r\nLine1=table\r\n");
    Start();
    WriteIni("[AutoComplete]\r\nLine1=table\r\nLine2=tr\r\n");
    RunOptions([&](TfrmOptions& F) {
        Click(F, "cbxStartNew");
        C<QPlainTextEdit>(F, "mmoAutoComplete")->setPlainText(QStringLiteral("zeta"));
        Click(F, "btnCancel");
    });
    EXPECT_EQ(W().CompletionProposal().ItemList().ToVector(), (TNames{"table", "tr"}));
    EXPECT_EQ(IniBytes(), "[AutoComplete]\r\nLine1=table\r\nLine2=tr\r\n");
    RunOptions([&](TfrmOptions& F) {
        EXPECT_FALSE(C<QCheckBox>(F, "cbxStartNew")->isChecked());
        EXPECT_EQ(MemoText(F), "table\ntr");
        F.reject();  // Escape
    });
}

// Associate writes the associations without asking and says so.
TEST_F(OptionsForm, AssociateWritesTheAssociationsWithoutAsking)
{
    Open();
    Registry(RegistryRoot::ClassesRoot).DeleteKey("\\htmlfile\\shell\\Brisel");
    Click(*Form, "btnAssociate");
    EXPECT_EQ(Dialogs.Messages(), TNames{SFilesAssociated});
    EXPECT_TRUE(Registry(RegistryRoot::ClassesRoot).KeyExists("\\htmlfile\\shell\\Brisel"));
    EXPECT_TRUE(Form->isVisible());
}
