#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "editor/qt/CodeEditWidget.h"
#include "platform/Clipboard.h"
#include "platform/FileChangeThread.h"
#include "platform/FileSystem.h"
#include "platform/WindowThread.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWindowThread.h"
#include "shellviews/FolderItemData.h"
#include "shellviews/SystemComboBox.h"
#include "shellviews/SystemListView.h"
#include "shellviews/SystemTreeView.h"
#include "support/TestSandbox.h"

namespace {

constexpr int SnippetPage = 1;
constexpr int FilesPage = 2;

// The main window with its Inspector; the folder watchers report through the event loop, as in
// the program.
class Inspector : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        FPreviousThread = SetWindowThreadBackend(&FWindowThread);
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        SetWindowThreadBackend(FPreviousThread);
        // Every node and item went with its view.
        EXPECT_EQ(TFolderItemData::LiveCount(), 0);
    }

    static std::string Snippets() { return TestSandbox::AppFolder() + "snippets"; }
    static std::string Write(const std::string& Path, const std::string& Bytes = "x")
    {
        std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
        const std::string name = Path.substr(TestSandbox::Folder().size());
        return TestSandbox::WriteFile(name, Bytes);
    }
    static void MakeDir(const std::string& Path) { std::filesystem::create_directories(Path); }

    static bool WaitFor(const std::function<bool()>& Done, int Milliseconds = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!Done()) {
            if (timer.elapsed() > Milliseconds)
                return false;
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    QTabWidget* Pages() { return W().findChild<QTabWidget*>(QStringLiteral("pgctlInspector")); }
    void ShowPage(int Index)
    {
        Pages()->setCurrentIndex(Index);
        QApplication::processEvents();
    }
    std::string Memo()
    {
        return FromQString(W().findChild<QPlainTextEdit*>(QStringLiteral("mmoSnippetInfo"))->toPlainText());
    }
    static std::vector<std::string> Rows(const QTreeWidget& View)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < View.topLevelItemCount(); ++i)
            rows.push_back(FileNameFromQString(View.topLevelItem(i)->text(0)));
        return rows;
    }
    static QTreeWidgetItem* Row(const QTreeWidget& View, const std::string& Text)
    {
        for (int i = 0; i < View.topLevelItemCount(); ++i)
            if (FileNameFromQString(View.topLevelItem(i)->text(0)) == Text)
                return View.topLevelItem(i);
        return nullptr;
    }
    // Selects the row as a click on it does.
    static void Select(QTreeWidget& View, const std::string& Text)
    {
        QTreeWidgetItem* item = Row(View, Text);
        ASSERT_NE(item, nullptr) << Text;
        View.setCurrentItem(item);
        QApplication::processEvents();
    }
    static void DoubleClick(QTreeWidget& View, const std::string& Text)
    {
        QTreeWidgetItem* item = Row(View, Text);
        ASSERT_NE(item, nullptr) << Text;
        View.scrollToItem(item);
        const QPoint at = View.visualItemRect(item).center();
        QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(View.viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    bool Enabled(const char* Name) { return Action(Name)->isEnabled(); }

private:
    QtWindowThread FWindowThread;
    IWindowThread* FPreviousThread = nullptr;
};

// ---- making and freeing the views --------------------------------------------------------------

// The pages stay empty until the Inspector first changes its page, whichever page that is; then
// all five views are made once, linked in pairs: the path combo box, file tree and file list with
// each other, the snippet tree with the snippet list alone. Closing the window frees them.
TEST_F(Inspector, TheFirstPageChangeMakesAllFiveViewsOnceAndClosingFreesThem)
{
    for (const int first : {SnippetPage, FilesPage}) {
        Start();
        EXPECT_FALSE(W().InspectorViewsCreated());
        // New and Refresh need no selection; the others wait for one.
        EXPECT_TRUE(Enabled("sbtnAddSnippet"));
        EXPECT_TRUE(Enabled("sbtnRefresh"));
        for (const char* name : {"sbtnUseSnippet", "sbtnDeleteSnippet", "sbtnNewFolder", "sbtnEdit"})
            EXPECT_FALSE(Enabled(name)) << name;
        EXPECT_TRUE(W().findChild<QComboBox*>(QStringLiteral("cboFileMask"))->isEnabled());
        EXPECT_EQ(W().SnipTreeView(), nullptr);
        EXPECT_TRUE(W().findChildren<TpyxSystemTreeView*>().isEmpty());

        ShowPage(first);
        ASSERT_TRUE(W().InspectorViewsCreated()) << first;
        TpyxSystemComboBox* combo = W().SystemComboBox();
        TpyxSystemTreeView* tree = W().SystemTreeView();
        TpyxSystemListView* list = W().SystemListView();
        TpyxSystemTreeView* snipTree = W().SnipTreeView();
        TpyxSystemListView* snipList = W().SnipListView();
        ASSERT_TRUE(combo && tree && list && snipTree && snipList) << first;
        EXPECT_EQ(combo->TreeView(), tree);
        EXPECT_EQ(combo->ListView(), list);
        EXPECT_EQ(tree->ComboBox(), combo);
        EXPECT_EQ(tree->ListView(), list);
        EXPECT_EQ(list->TreeView(), tree);
        EXPECT_EQ(snipTree->ListView(), snipList);
        EXPECT_EQ(snipList->TreeView(), snipTree);
        EXPECT_EQ(snipTree->ComboBox(), nullptr);
        EXPECT_EQ(snipList->ComboBox(), nullptr);
        EXPECT_EQ(tree->RootFolder(), rfFileSystem);
        EXPECT_EQ(snipTree->RootFolder(), rfCustom);
        EXPECT_EQ(snipList->FileMask(), "*.bcn");
        EXPECT_EQ(list->FileMask(), "*.htm*;*.css;*.js;*.shtml");
        EXPECT_EQ(list->ViewStyle(), vsList);
        EXPECT_EQ(snipList->ViewStyle(), vsList);

        // Later page changes make nothing new.
        ShowPage(0);
        ShowPage(SnippetPage + FilesPage - first);
        EXPECT_EQ(W().findChildren<TpyxSystemTreeView*>().size(), 2);
        EXPECT_EQ(W().findChildren<TpyxSystemListView*>().size(), 2);
        EXPECT_EQ(W().findChildren<TpyxSystemComboBox*>().size(), 1);
        EXPECT_EQ(W().SnipTreeView(), snipTree);

        // Closed, but not yet destroyed: the views are gone with every record they held.
        ASSERT_TRUE(W().close());
        QApplication::processEvents();
        EXPECT_EQ(W().SnipTreeView(), nullptr);
        EXPECT_EQ(W().SystemListView(), nullptr);
        EXPECT_TRUE(W().findChildren<TpyxSystemTreeView*>().isEmpty());
        EXPECT_TRUE(W().findChildren<TpyxSystemComboBox*>().isEmpty());
        EXPECT_EQ(TFolderItemData::LiveCount(), 0);
        Window.reset();
        QApplication::processEvents();
    }
}

// A window destroyed without being closed takes its views along without calling its handlers.
TEST_F(Inspector, AWindowDestroyedWithoutClosingTakesItsViews)
{
    MakeDir(Snippets());
    Write(Snippets() + "/a.bcn", "<!--Snippet:A-->\r\n");
    Start();
    ShowPage(SnippetPage);
    Select(*W().SnipListView(), "a");
    Window.reset();
    QApplication::processEvents();
    EXPECT_EQ(TFolderItemData::LiveCount(), 0);
}

// ---- the snippet page --------------------------------------------------------------------------

// The snippet tree starts at the snippets folder, captioned "Code snippets", and the list shows
// that folder's snippets by name without extension, folders first. The count agrees with the
// list: names matched without case, folders never counted.
TEST_F(Inspector, TheSnippetPageShowsTheSnippetsFolderAndCountsWhatTheListShows)
{
    MakeDir(Snippets() + "/forms");
    MakeDir(Snippets() + "/dir.bcn");
    Write(Snippets() + "/login.bcn", "<!--Snippet:Login form-->\r\n<form>\r\n");
    Write(Snippets() + "/X.BCN", "<b>no description</b>\r\n");
    Write(Snippets() + "/a.b.bcn", "<!--Snippet:Dotted-->\r\n");
    Write(Snippets() + "/Y.Bcn");
    Write(Snippets() + "/notes.txt");
    Write(Snippets() + "/forms/menu.bcn", "<!--Snippet:Menu-->\r\n");
    Start();
    ShowPage(SnippetPage);

    TpyxSystemTreeView& tree = *W().SnipTreeView();
    TpyxSystemListView& list = *W().SnipListView();
    ASSERT_GT(tree.topLevelItemCount(), 0);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "Code snippets");
    EXPECT_EQ(tree.Directory(), Snippets());
    EXPECT_EQ(W().CurrentSnippetFolder(), Snippets());
    ASSERT_TRUE(WaitFor([&] { return list.topLevelItemCount() > 0; }));
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"dir.bcn", "forms", "a.b", "login", "X", "Y"}));
    EXPECT_EQ(Memo(), "4 snippet(s) found.");
    EXPECT_TRUE(Enabled("sbtnNewFolder"));
    EXPECT_TRUE(Enabled("sbtnRefresh"));
    for (const char* name : {"sbtnUseSnippet", "sbtnDeleteSnippet", "sbtnEdit"})
        EXPECT_FALSE(Enabled(name)) << name;

    // A sub-folder counts its own snippets.
    tree.SetDirectory(Snippets() + "/forms");
    EXPECT_EQ(W().CurrentSnippetFolder(), Snippets() + "/forms");
    EXPECT_EQ(Memo(), "1 snippet(s) found.");
    ASSERT_TRUE(WaitFor([&] { return Rows(list) == std::vector<std::string>{"menu"}; }));
}

// The selected snippet is the file the list found, whatever its caption would rebuild: "X.BCN"
// and "a.b.bcn" keep their real names. A selected file enables Delete and Edit, and Use while a
// document is open; the memo shows its description. A folder selects no snippet.
TEST_F(Inspector, TheSelectedSnippetIsTheListedFile)
{
    MakeDir(Snippets() + "/forms");
    Write(Snippets() + "/login.bcn", "<!--Snippet:Login form-->\r\n<form>\r\n");
    Write(Snippets() + "/X.BCN", "<b>no description</b>\r\n");
    Write(Snippets() + "/a.b.bcn", "<!--Snippet:  Dotted  -->\r\n");
    Start();
    ShowPage(SnippetPage);
    TpyxSystemListView& list = *W().SnipListView();
    ASSERT_TRUE(WaitFor([&] { return list.topLevelItemCount() == 4; }));

    struct Case {
        const char* Caption;
        const char* File;
        const char* Memo;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"X", "/X.BCN", nullptr},  // no description: the file's path
             {"a.b", "/a.b.bcn", "Dotted"},
             {"login", "/login.bcn", "Login form"},
         }) {
        Select(list, c.Caption);
        EXPECT_EQ(W().SelectedSnippetPath(), Snippets() + c.File) << c.Caption;
        EXPECT_EQ(Memo(), c.Memo ? c.Memo : Snippets() + c.File) << c.Caption;
        EXPECT_TRUE(Enabled("sbtnDeleteSnippet")) << c.Caption;
        EXPECT_TRUE(Enabled("sbtnEdit")) << c.Caption;
        EXPECT_FALSE(Enabled("sbtnUseSnippet")) << c.Caption;  // no document open
    }

    Trigger("New1");
    Select(list, "X");
    EXPECT_TRUE(Enabled("sbtnUseSnippet"));

    // A folder is no snippet: the buttons that need one go off, the memo stays.
    Select(list, "forms");
    EXPECT_EQ(W().SelectedSnippetPath(), "");
    for (const char* name : {"sbtnUseSnippet", "sbtnDeleteSnippet", "sbtnEdit"})
        EXPECT_FALSE(Enabled(name)) << name;
    EXPECT_EQ(Memo(), Snippets() + "/X.BCN");
}

// Without a "snippets" folder the snippets are the executable's folder's.
TEST_F(Inspector, WithoutASnippetsFolderTheTreeShowsTheExecutablesFolder)
{
    Write(TestSandbox::AppFolder() + "loose.bcn", "<!--Snippet:Loose-->\r\n");
    Start();
    ShowPage(SnippetPage);
    TpyxSystemTreeView& tree = *W().SnipTreeView();
    ASSERT_GT(tree.topLevelItemCount(), 0);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "Code snippets");
    std::string app = TestSandbox::AppFolder();
    app.pop_back();
    EXPECT_EQ(tree.Directory(), app);
    EXPECT_EQ(Memo(), "1 snippet(s) found.");
    ASSERT_TRUE(WaitFor([&] { return Row(*W().SnipListView(), "loose") != nullptr; }));
}

// The snippets folder removed from outside, while a folder in it is selected or while the folder
// itself is: the tree is read again from what is left (the executable's folder, as when there is no
// snippets folder), the list shows what that folder holds, and no message box comes.
TEST_F(Inspector, TheSnippetsFolderRemovedLeavesTheTreeOnWhatIsLeftWithoutAWord)
{
    std::string app = TestSandbox::AppFolder();
    app.pop_back();
    Write(TestSandbox::AppFolder() + "loose.bcn", "<!--Snippet:Loose-->\r\n");
    for (const char* selected : {"/forms", ""}) {
        SCOPED_TRACE(selected);
        Write(Snippets() + "/forms/login.bcn", "<!--Snippet:Login-->\r\n");
        Start();
        ShowPage(SnippetPage);
        TpyxSystemTreeView& tree = *W().SnipTreeView();
        TpyxSystemListView& list = *W().SnipListView();
        ASSERT_EQ(tree.Directory(), Snippets());
        tree.SetDirectory(Snippets() + selected);
        ASSERT_TRUE(WaitFor([&] { return tree.NodeWatcher() && tree.NodeWatcher()->Directory() == Snippets() + selected; }));
        std::filesystem::remove_all(Snippets());
        EXPECT_TRUE(WaitFor([&] {
            return tree.topLevelItemCount() == 1 && tree.NodePath(tree.topLevelItem(0)) == app && tree.Directory() == app &&
                   Rows(list) == std::vector<std::string>{"loose"};
        })) << tree.Directory() << " " << ::testing::PrintToString(Rows(list));
        EXPECT_EQ(tree.topLevelItem(0)->text(0), "Code snippets");
        EXPECT_TRUE(Dialogs.Messages().empty()) << Dialogs.Messages()[0];
        Stop();
    }
}

// The Inspector's tabs are pictures in tabs 24 pixels wide, named by their hints, and each shows its
// page when clicked.
TEST_F(Inspector, TheTabsArePicturesOfOneNarrowWidth)
{
    Start();
    QTabBar* tabs = Pages()->tabBar();
    ASSERT_EQ(Pages()->count(), 3);
    const char* const names[] = {"Project", "Snippets", "Files"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(tabs->tabRect(i).width(), 24);
        EXPECT_EQ(Pages()->tabText(i), "");
        EXPECT_FALSE(Pages()->tabIcon(i).isNull());
        EXPECT_EQ(Pages()->tabToolTip(i), QString::fromLatin1(names[i]));
        // The whole picture is drawn, in the middle of its tab: every opaque pixel of it is there.
        const QImage drawn = tabs->grab(tabs->tabRect(i)).toImage();
        const QImage picture = Pages()->tabIcon(i).pixmap(16, 16).toImage();
        const QPoint at((drawn.width() - 16) / 2, (drawn.height() - 16) / 2);
        int opaque = 0;
        int missing = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (qAlpha(picture.pixel(x, y)) == 255) {
                    ++opaque;
                    missing += drawn.pixel(at + QPoint(x, y)) != picture.pixel(x, y);
                }
        EXPECT_GT(opaque, 20);
        EXPECT_EQ(missing, 0);
    }
    for (const int i : {FilesPage, SnippetPage, 0}) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        EXPECT_EQ(Pages()->currentIndex(), i);
    }
    EXPECT_TRUE(W().InspectorViewsCreated());
}

// Refresh reads the folder again, also when the selected folder stays the same, and keeps it
// selected. (The folder watchers would see the new file too, later: they report to nobody here.)
TEST_F(Inspector, RefreshReadsTheSnippetsAgain)
{
    SetWindowThreadBackend(nullptr);
    Write(Snippets() + "/forms/old.bcn", "<!--Snippet:Old-->\r\n");
    Start();
    ShowPage(SnippetPage);
    TpyxSystemTreeView& tree = *W().SnipTreeView();
    TpyxSystemListView& list = *W().SnipListView();
    tree.SetDirectory(Snippets() + "/forms");
    ASSERT_TRUE(WaitFor([&] { return Rows(list) == std::vector<std::string>{"old"}; }));
    Write(Snippets() + "/forms/new.bcn", "<!--Snippet:New-->\r\n");
    Trigger("sbtnRefresh");
    EXPECT_EQ(W().CurrentSnippetFolder(), Snippets() + "/forms");
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"new", "old"}));
    EXPECT_EQ(Memo(), "2 snippet(s) found.");
}

// The buttons run the snippet operations on the snippet the list selects and the folder the tree
// selects, and what they make or remove shows in the list at once.
TEST_F(Inspector, TheSnippetButtonsActOnTheSelectedSnippetAndFolder)
{
    SetWindowThreadBackend(nullptr);  // no watcher stands in for the refresh
    const std::string forms = Snippets() + "/forms";
    Write(forms + "/login.bcn", "<!--Snippet:Login-->\r\n<form>\r\n");
    Start();
    Trigger("New1");
    ShowPage(SnippetPage);
    TpyxSystemTreeView& tree = *W().SnipTreeView();
    TpyxSystemListView& list = *W().SnipListView();
    tree.SetDirectory(forms);
    ASSERT_TRUE(WaitFor([&] { return Rows(list) == std::vector<std::string>{"login"}; }));
    Select(list, "login");

    // Use: the block goes into the document, named from the snippets folder; the clipboard stays.
    ClipboardSetText("kept");
    Trigger("sbtnUseSnippet");
    EXPECT_EQ(Text(), (std::vector<std::string>{"", "<!--CS:START:forms/login.bcn-->", "<!--Snippet:Login-->", "<form>",
                                                "<!--CS:END:forms/login.bcn-->", ""}));
    EXPECT_EQ(ClipboardGetText(), "kept");
    EXPECT_EQ(Panel(0), "Line: 6  Col: 1") << "the caret panel follows the inserted block";

    Trigger("sbtnEdit");
    EXPECT_EQ(Opened, (std::vector<std::string>{forms + "/login.bcn"}));

    Dialogs.InputAnswers.push_back("sub");
    Trigger("sbtnNewFolder");
    EXPECT_TRUE(DirectoryExists(forms + "/sub"));
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"sub", "login"}));

    Dialogs.SaveAnswers.push_back(forms + "/fresh.bcn");
    Trigger("sbtnAddSnippet");
    ASSERT_FALSE(Dialogs.FileDialogs.empty());
    EXPECT_EQ(Dialogs.FileDialogs.back().InitialDir, forms);
    EXPECT_TRUE(FileExists(forms + "/fresh.bcn"));
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"sub", "fresh", "login"}));

    Select(list, "fresh");
    Dialogs.MessageAnswers.push_back(IDYES);
    Trigger("sbtnDeleteSnippet");
    EXPECT_FALSE(FileExists(forms + "/fresh.bcn"));
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"sub", "login"}));
    ASSERT_FALSE(Dialogs.Messages().empty());
    EXPECT_EQ(Dialogs.Messages().back(), "Delete the code snippet in \"fresh\" ?");
    // Nothing selected now: the buttons that need a snippet are off.
    EXPECT_FALSE(Enabled("sbtnDeleteSnippet"));
    EXPECT_EQ(W().CurrentSnippetFolder(), forms);
}

// Use near the bottom of a long page, with line numbers shown: the view scrolls to the inserted
// block, and what the window shows is what a fresh paint gives, the marker lines with their
// numbers included.
TEST_F(Inspector, UseAtTheBottomOfTheViewPaintsTheInsertedBlock)
{
    SetWindowThreadBackend(nullptr);
    Write(Snippets() + "/nav.bcn", "<!--Snippet:Nav-->\r\n<a href=\"x.html\">x</a>\r\n");
    std::string page;
    for (int i = 1; i <= 80; ++i)
        page += "<p>line " + std::to_string(i) + "</p>\r\n";
    Start({TestSandbox::WriteFile("long.html", page)});
    CodeEditWidget* widget = W().CurrentEditorWidget();
    ASSERT_NE(widget, nullptr);
    TCustomCodeEdit& edit = widget->Editor();
    edit.Gutter().SetShowLineNumbers(true);
    QWidget* view = widget->viewport();
    const auto shown = [&] {
        QApplication::processEvents();
        return view->screen()
            ->grabWindow(W().winId())
            .toImage()
            .copy(QRect(view->mapTo(&W(), QPoint()), view->size()))
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto fresh = [&] { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    if (shown().isNull())
        GTEST_SKIP() << "the platform cannot read back the window";
    ShowPage(SnippetPage);
    TpyxSystemListView& list = *W().SnipListView();
    W().SnipTreeView()->SetDirectory(Snippets());
    ASSERT_TRUE(WaitFor([&] { return Row(list, "nav") != nullptr; }));
    Select(list, "nav");

    edit.SetTopLine(10);
    const int bottom = edit.TopLine() + edit.VisibleLines() - 1;
    edit.SetCaretXY({1, bottom});
    shown();
    Trigger("sbtnUseSnippet");
    ASSERT_EQ(std::string(edit.Lines()[bottom]), "<!--CS:START:nav.bcn-->");
    EXPECT_GT(edit.TopLine(), 10) << "the view follows the caret below the block";
    EXPECT_TRUE(shown() == fresh()) << "rows left unpainted after Use";
}

// ---- the file browser --------------------------------------------------------------------------

// The file list shows the masked files of the tree's folder; the mask box changes the mask. A
// double click opens a file as a document and enters a folder, also one whose name looks like a
// page: a folder is never opened as a document.
TEST_F(Inspector, TheFileListOpensFilesAndEntersFolders)
{
    const std::string site = TestSandbox::Folder() + "home/site";
    Write(site + "/index.html", "<html>\r\n</html>\r\n");
    Write(site + "/style.css", "b { }\r\n");
    Write(site + "/notes.txt");
    Write(site + "/old.html/inner.htm", "<p>\r\n");
    MakeDir(site + "/pages");
    Start();
    ShowPage(FilesPage);
    TpyxSystemTreeView& tree = *W().SystemTreeView();
    TpyxSystemListView& list = *W().SystemListView();
    ASSERT_TRUE(WaitFor([&] { return tree.topLevelItemCount() > 0; }));
    tree.SetDirectory(site);
    ASSERT_EQ(tree.Directory(), site);
    ASSERT_TRUE(WaitFor([&] { return Row(list, "index.html") != nullptr; }));
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"old.html", "pages", "index.html", "style.css"}));

    auto* masks = W().findChild<QComboBox*>(QStringLiteral("cboFileMask"));
    ASSERT_TRUE(masks->isEnabled());
    ASSERT_EQ(masks->count(), 3);
    masks->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_EQ(list.FileMask(), "*.*");
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"old.html", "pages", "index.html", "notes.txt", "style.css"}));
    masks->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"old.html", "pages", "index.html"}));

    ASSERT_EQ(Panel(0), "Line: 1   Col:1");  // what the status bar shows before any document
    DoubleClick(list, "index.html");
    ASSERT_EQ(W().DocumentCount(), 1);
    EXPECT_EQ(W().DocumentPath(0), site + "/index.html");
    EXPECT_EQ(Panel(0), "Line: 1  Col: 1") << "the caret panel shows the opened page's caret";

    DoubleClick(list, "old.html");
    EXPECT_EQ(W().DocumentCount(), 1);
    EXPECT_TRUE(WaitFor([&] { return Rows(list) == std::vector<std::string>{"inner.htm"}; }));
    EXPECT_EQ(tree.Directory(), site + "/old.html");
    EXPECT_TRUE(Dialogs.Messages().empty());
}

}  // namespace
