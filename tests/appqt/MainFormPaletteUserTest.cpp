// The user palette in the main window: the pages and buttons built from the palette file, their
// pictures, what a button inserts, and a start-up that no palette file can stop.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAction>
#include <QIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <optional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "PaletteFixture.h"
#include "editor/CustomCodeEdit.h"
#include "platform/qt/QtText.h"

namespace {

constexpr int BuiltInPages = 5;

// A user button as the window shows it.
struct TShownButton {
    std::string Name;
    std::string Hint;
    // Whether it has a picture of its own, not the plain one.
    bool OwnPicture;
    bool operator==(const TShownButton&) const = default;
};

struct TShownPage {
    std::string Caption;
    std::vector<TShownButton> Buttons;
    bool operator==(const TShownPage&) const = default;
};

class MainFormPaletteUser : public MainWindowFixture {
protected:
    QTabWidget* Palette() { return W().findChild<QTabWidget*>(QStringLiteral("pgctlHTML")); }
    QToolBar* Bar(int Page) { return Palette()->widget(Page)->findChild<QToolBar*>(); }
    std::vector<QAction*> Buttons(int Page)
    {
        std::vector<QAction*> buttons;
        for (QAction* a : Bar(Page)->actions())
            buttons.push_back(a);
        return buttons;
    }
    // The user pages, after the built-in ones, as they are shown.
    std::vector<TShownPage> UserPages()
    {
        std::vector<TShownPage> pages;
        const qint64 plain = W().UserPaletteImages().front().cacheKey();
        for (int i = BuiltInPages; i < Palette()->count(); ++i) {
            TShownPage page{FromQString(Palette()->tabText(i)), {}};
            for (QAction* a : Buttons(i))
                page.Buttons.push_back(
                    {FromQString(a->objectName()), FromQString(a->toolTip()), a->icon().cacheKey() != plain});
            pages.push_back(page);
        }
        return pages;
    }
    // The picture a button shows, at the palette's size.
    static QImage Picture(const QAction* Button) { return Button->icon().pixmap(16, 16).toImage(); }

    TProgramIcons Icons;
};

std::string IconLine(int Number, const std::string& Spec)
{
    return "Icon" + std::to_string(Number) + "=" + Spec + "\r\n";
}

}  // namespace

inline void PrintTo(const TShownButton& B, std::ostream* Out)
{
    *Out << "{" << B.Name << " \"" << B.Hint << "\" " << (B.OwnPicture ? "own" : "plain") << "}";
}
inline void PrintTo(const TShownPage& P, std::ostream* Out)
{
    *Out << "[" << P.Caption << "]";
    for (const TShownButton& b : P.Buttons)
        PrintTo(b, Out);
}

// Sections become pages after the built-in five, in file order, named by their captions; buttons
// run from 1 to the first missing or "*" icon; a button's name is its page caption's letters and
// digits with its number; its hint is its tooltip. A button gets a picture of its own when its
// icon file exists and its number is decimal, and the plain picture otherwise; every picture of
// its own is one more image after image 0.
TEST_F(MainFormPaletteUser, PaletteFilesGivePagesAndButtons)
{
    const std::string sizes = IconFixture("sizes.ico");
    const std::string text = IconFixture("not-an-icon.ico");
    const std::string missing = IconFixture("missing.ico");
    struct Case {
        std::string File;
        std::vector<TShownPage> Pages;
    };
    const std::vector<Case> cases = {
        {"<no file>", {}},
        {"[Links]\r\nButton1=Link\r\nCode1=<a href=\"|\"></a>\r\n" + IconLine(1, sizes + ",0") + IconLine(3, sizes),
         {{"Links", {{"Links1", "Link", true}}}}},
        {"[Links]\r\nIcon1=*\r\nButton2=Two\r\n" + IconLine(2, sizes), {{"Links", {}}}},
        {"[My tags]\r\n" + IconLine(1, sizes) + "Button1=One\r\n" + IconLine(2, missing) +
             "[Forms & more]\r\nButton1=F\r\n" + IconLine(1, "*x") + "[]\r\n" + IconLine(1, sizes),
         {{"My tags", {{"Mytags1", "One", true}, {"Mytags2", "*", false}}},
          {"Forms && more", {{"Formsmore1", "F", false}}}}},
        // Numbers that are not decimal give the plain picture; a number past the file's icons,
        // or a file with no icon, gives an empty picture of its own, as its file exists.
        {"[Bad]\r\n" + IconLine(1, sizes + ",x") + IconLine(2, sizes + ",") + IconLine(3, sizes + ",99999999999") +
             IconLine(4, sizes + ",5") + IconLine(5, text) + IconLine(6, AppPaths::ExeName() + ",2"),
         {{"Bad",
           {{"Bad1", "*", false},
            {"Bad2", "*", false},
            {"Bad3", "*", false},
            {"Bad4", "*", true},
            {"Bad5", "*", true},
            {"Bad6", "*", true}}}}},
    };
    Start();
    for (const Case& c : cases) {
        if (c.File != "<no file>")
            WritePaletteFile(c.File);
        W().BuildUserPalette();
        EXPECT_EQ(UserPages(), c.Pages) << c.File;
        int own = 0;
        for (const TShownPage& page : c.Pages)
            for (const TShownButton& button : page.Buttons)
                own += button.OwnPicture;
        EXPECT_EQ(W().UserPaletteImages().size(), 1u + own) << c.File;
        EXPECT_EQ(Palette()->count(), BuiltInPages + static_cast<int>(c.Pages.size())) << c.File;
    }
    EXPECT_TRUE(Dialogs.Calls().empty());
}

// A button's picture is its icon at 16 x 16 with the colour of its top-right pixel taken away: the
// icon's transparent frame (the olive it is drawn on) and an opaque icon's white background. An
// icon past the file's last is nothing but that colour, so nothing shows.
TEST_F(MainFormPaletteUser, ButtonPicturesAreTheIconsWithTheirBackgroundTakenAway)
{
    WritePaletteFile("[P]\r\n" + IconLine(1, IconFixture("sizes.ico")) + IconLine(2, IconFixture("opaque.ico") + ",0") +
                     IconLine(3, IconFixture("sizes.ico") + ",1") + IconLine(4, AppPaths::ExeName() + ",0"));
    Start();
    const std::vector<QAction*> buttons = Buttons(BuiltInPages);
    ASSERT_EQ(buttons.size(), 4u);
    const QImage framed = Picture(buttons[0]);
    EXPECT_EQ(PixelAt(framed, 8, 8), 0xFF0000FFu);
    EXPECT_EQ(qAlpha(PixelAt(framed, 0, 0)), 0);
    EXPECT_EQ(qAlpha(PixelAt(framed, 15, 0)), 0);
    const QImage opaque = Picture(buttons[1]);
    EXPECT_EQ(PixelAt(opaque, 8, 8), 0xFFFF0000u);
    EXPECT_EQ(qAlpha(PixelAt(opaque, 1, 1)), 0);
    const QImage none = Picture(buttons[2]);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(qAlpha(PixelAt(none, x, y)), 0) << x << "," << y;
    // The program's own first icon shows something.
    const QImage program = Picture(buttons[3]);
    int shown = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            shown += qAlpha(PixelAt(program, x, y)) != 0;
    EXPECT_GT(shown, 32);
}

// A button puts its code after the selection, "#13#10" as line breaks, the caret at its "|" (or
// after the code); without a document it does nothing.
TEST_F(MainFormPaletteUser, AButtonInsertsItsCodeAfterTheSelection)
{
    WritePaletteFile("[Code]\r\nButton1=Rule\r\nCode1=<hr>#13#10\r\nIcon1=*x\r\n"
                     "Button2=List\r\nCode2=<ul>#13#10<li>|</li>#13#10</ul>\r\nIcon2=*x\r\n");
    Start();
    const std::vector<QAction*> buttons = Buttons(BuiltInPages);
    ASSERT_EQ(buttons.size(), 2u);
    buttons[0]->trigger();  // no document: nothing happens
    EXPECT_EQ(W().CurrentEditor(), nullptr);

    W().New1Click();
    TStringList lines;
    lines.Add("abc");
    lines.Add("end");
    Editor().SetLines(lines);
    Editor().SetCaretAndSelection({4, 1}, {1, 1}, {4, 1});
    buttons[0]->trigger();
    EXPECT_EQ(Text(), (std::vector<std::string>{"abc<hr>", "", "end"}));

    Editor().SetCaretAndSelection({1, 3}, {1, 3}, {1, 3});
    buttons[1]->trigger();
    EXPECT_EQ(Text(), (std::vector<std::string>{"abc<hr>", "", "<ul>", "<li></li>", "</ul>end"}));
    EXPECT_EQ(Editor().CaretXY(), (TPoint{5, 4}));
}

// Every rebuild starts afresh: the user pages and their pictures are those of the file as it is
// now, and a page the file wrote last comes last.
TEST_F(MainFormPaletteUser, RebuildingShowsTheFileAsItIsNow)
{
    const std::string sizes = IconFixture("sizes.ico");
    WritePaletteFile("[A]\r\n" + IconLine(1, sizes) + "[B]\r\n" + IconLine(1, sizes) + IconLine(2, sizes));
    Start();
    ASSERT_EQ(UserPages().size(), 2u);
    EXPECT_EQ(W().UserPaletteImages().size(), 4u);
    {
        ProfileFile file(PaletteFileName());
        WritePalettePage(file, "A", {{"Edited", "<p>", sizes}});
        file.UpdateFile();
    }
    // Rebuilt while one of the user pages is shown: every page comes back in sight, on a shown
    // tab bar (the rebuild hides them while it works).
    Palette()->setCurrentIndex(BuiltInPages + 1);
    W().BuildUserPalette();
    EXPECT_EQ(UserPages(), (std::vector<TShownPage>{{"B", {{"B1", "*", true}, {"B2", "*", true}}},
                                                    {"A", {{"A1", "Edited", true}}}}));
    EXPECT_EQ(W().UserPaletteImages().size(), 4u);
    EXPECT_TRUE(Palette()->tabBar()->isVisible());
    for (int i = 0; i < Palette()->count(); ++i)
        EXPECT_TRUE(Palette()->tabBar()->isTabVisible(i)) << i;
    EXPECT_GE(Palette()->currentIndex(), 0);
    EXPECT_EQ(Palette()->currentWidget(), Palette()->widget(Palette()->currentIndex()));
    ::unlink(PaletteFileName().c_str());
    W().BuildUserPalette();
    EXPECT_TRUE(UserPages().empty());
    EXPECT_EQ(W().UserPaletteImages().size(), 1u);
    EXPECT_EQ(Palette()->count(), BuiltInPages);
}

// Whatever the palette file holds, the window starts whole: the pages it can build, the window
// state from the settings, the start-up document, the update timer running. Damaged entries cost
// only their own button's picture.
TEST_F(MainFormPaletteUser, NoPaletteFileStopsTheStartUp)
{
    const std::string fifo = TestSandbox::Folder() + "pipe.ico";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string garbage = std::string("\x00\xFF[\x01]\r\nIcon1=\x00\r\n", 16) + std::string(70000, 'x') + "\r\n";
    for (const std::string& palette : {
             "[Bad]\r\nIcon1=" + IconFixture("sizes.ico") + ",$10\r\nIcon2=" + fifo + "\r\nIcon3=/dev/zero\r\n"
                 "Icon4=" + TestSandbox::Folder() + "\r\nIcon5=" + PaletteFileName() + ",2\r\n"
                 "[123]\r\nIcon1=" + IconFixture("empty.ico") + "\r\n[1 2 3]\r\nIcon1=x,y,z\r\n[Good]\r\nIcon1=*x\r\n",
             garbage + "[Good]\r\nIcon1=*x\r\n",
         }) {
        WritePaletteFile(palette);
        WriteIni("[Options]\r\nWinState=1\r\nStartWithEmpty=1\r\n");
        Window.reset();
        Start();
        EXPECT_TRUE(W().findChild<QTimer*>(QStringLiteral("tmrUpdate"))->isActive());
        EXPECT_TRUE(W().windowState() & Qt::WindowMaximized);
        EXPECT_EQ(Captions(), std::vector<std::string>{"Untitled1.html"});
        const std::vector<TShownPage> pages = UserPages();
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pages.back(), (TShownPage{"Good", {{"Good1", "*", false}}}));
    }
    EXPECT_TRUE(Dialogs.Calls().empty());
}

// A palette file that cannot be read at all (a folder in its place) is reported, and the rest of
// the start-up still runs.
TEST_F(MainFormPaletteUser, AnUnreadablePaletteFileStillStartsTheWindow)
{
    ASSERT_EQ(::mkdir(PaletteFileName().c_str(), 0700), 0);
    WriteIni("[Options]\r\nWinState=1\r\nStartWithEmpty=1\r\n");
    Start();
    EXPECT_TRUE(W().findChild<QTimer*>(QStringLiteral("tmrUpdate"))->isActive());
    EXPECT_EQ(Captions(), std::vector<std::string>{"Untitled1.html"});
    EXPECT_EQ(Palette()->count(), BuiltInPages);
}
