#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

#include "MainWindowFixture.h"
#include "app/Project.h"
#include "app/qt/FindInProjectDlg.h"
#include "app/qt/SelectForm.h"
#include "platform/FileSystem.h"
#include "shellviews/SystemTreeView.h"

namespace {

class MainFormProject : public MainWindowFixture {
protected:
    QTreeWidget* Files() { return W().findChild<QTreeWidget*>(QStringLiteral("lvProjectFiles")); }
    QTreeWidget* Baggage() { return W().findChild<QTreeWidget*>(QStringLiteral("lvBaggage")); }
    std::string ProjectStatus()
    {
        return W().findChild<QLabel*>(QStringLiteral("stbProject"))->text().toStdString();
    }
    // The rows as the list shows them: caption, then the Directory (or Path) column.
    static std::vector<std::string> Rows(QTreeWidget* List, int Column)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < List->topLevelItemCount(); ++i)
            rows.push_back(List->topLevelItem(i)->text(0).toStdString() + "|" +
                           List->topLevelItem(i)->text(Column).toStdString());
        return rows;
    }
    void Select(QTreeWidget* List, int Row)
    {
        List->setCurrentItem(List->topLevelItem(Row));
        QApplication::processEvents();
    }
    // A new project through the Project menu.
    std::string NewProject(const std::string& Name)
    {
        const std::string file = TestSandbox::Folder() + Name;
        Dialogs.SaveAnswers.push_back(file);
        Trigger("Newproject1");
        return file;
    }
    void AddPage(const std::string& FileName)
    {
        Dialogs.OpenAnswers.push_back(std::vector<std::string>{FileName});
        Trigger("sbtnAdd");
    }
    // Runs Action, whose folder chooser picks Folder.
    void WithFolder(const char* Action, const std::string& Folder)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TfrmSelect*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr) << Action;
            seen = true;
            form->stvFolders()->SetDirectory(Folder);
            form->btnOK()->click();
        });
        Trigger(Action);
        EXPECT_TRUE(seen) << Action;
    }
    static TProjectFileData Stored(const std::string& File) { return ReadProjectFile(File); }
};

}  // namespace

// New, Add, Add to project, Close: which operations save at once, and what the page shows.
TEST_F(MainFormProject, NewAddCloseAndWhatReachesTheFile)
{
    const std::string a = Page("site/a.html", "<title>Page A</title>\r\n");
    const std::string b = Page("site/b.html");
    Start({b});
    EXPECT_FALSE(Action("sbtnAdd")->isEnabled());
    EXPECT_EQ(ProjectStatus(), "<no project loaded>");
    W().Search1Click();
    EXPECT_FALSE(Action("mnuFindInProject")->isEnabled());

    // An existing file is replaced only after the dialog asked.
    const std::string project = NewProject("site.bsj");
    ASSERT_FALSE(Dialogs.FileDialogs.empty());
    EXPECT_TRUE(Dialogs.FileDialogs.back().OverwritePrompt);
    EXPECT_EQ(Dialogs.FileDialogs.back().DefaultExt, ".bsj");
    EXPECT_EQ(W().ProjectFileName(), project);
    EXPECT_EQ(ReadFileBytes(project), "");
    EXPECT_EQ(ProjectStatus(), project);
    EXPECT_TRUE(Action("sbtnAdd")->isEnabled());
    EXPECT_TRUE(Action("sbtnAddSub")->isEnabled());
    W().Search1Click();
    EXPECT_TRUE(Action("mnuFindInProject")->isEnabled());

    AddPage(a);
    EXPECT_EQ(Stored(project).Pages, std::vector<std::string>{a});
    EXPECT_EQ(Files()->topLevelItem(0)->text(1).toStdString(), "Page A");
    EXPECT_EQ(Files()->topLevelItem(0)->text(4).toStdString(), TestSandbox::Folder() + "site/");
    // Every column of the row as the lists hold it; the size stands to the right.
    const TProjectRow row = MakeProjectRow(a);
    EXPECT_EQ(Files()->topLevelItem(0)->text(0).toStdString(), "a.html");
    EXPECT_EQ(Files()->topLevelItem(0)->text(2).toStdString(), row.SizeText);
    EXPECT_EQ(Files()->topLevelItem(0)->text(3).toStdString(), row.DateText);
    EXPECT_FALSE(row.DateText.empty());
    EXPECT_EQ(Files()->topLevelItem(0)->textAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(Files()->topLevelItem(0)->textAlignment(1) & Qt::AlignHorizontal_Mask, 0);
    ASSERT_GT(W().MRUFileList().Items().Count(), 0);
    EXPECT_EQ(W().MRUFileList().Items()[0], project);
    // The same path again adds nothing.
    AddPage(a);
    EXPECT_EQ(Files()->topLevelItemCount(), 1);

    // "Add to project" lists the current document; the file learns of it with the next save.
    Trigger("Addtoproject1");
    EXPECT_EQ(Rows(Files(), 4), (std::vector<std::string>{"a.html|" + TestSandbox::Folder() + "site/",
                                                           "b.html|" + TestSandbox::Folder() + "site/"}));
    EXPECT_EQ(Stored(project).Pages, std::vector<std::string>{a});

    Trigger("mnuCloseProject");
    EXPECT_EQ(Stored(project).Pages, (std::vector<std::string>{a, b}));
    EXPECT_EQ(Files()->topLevelItemCount(), 0);
    EXPECT_EQ(ProjectStatus(), "<no project loaded>");
    EXPECT_EQ(W().ProjectFileName(), "");
    W().Search1Click();
    EXPECT_FALSE(Action("mnuFindInProject")->isEnabled());

    // Without a project the buttons still act, and nothing is written anywhere.
    const std::string before = ReadFileBytes(project);
    AddPage(b);
    EXPECT_EQ(ReadFileBytes(project), before);
    EXPECT_TRUE(Dialogs.Messages().empty());
}

// New and Open first save the lists the user changed without saving; a New project whose file
// cannot be made leaves the old one loaded.
TEST_F(MainFormProject, NewAndOpenSaveUnsavedEditsFirst)
{
    const std::string a = Page("a.html");
    const std::string b = Page("b.html");
    Start();
    const std::string first = NewProject("first.bsj");
    AddPage(b);
    Dialogs.OpenAnswers.push_back(std::vector<std::string>{a});
    Trigger("Addtoproject1");  // no document: the open dialog asks
    W().findChild<QAction*>(QStringLiteral("sbtnSort"))->trigger();  // unsorted
    QApplication::processEvents();
    EXPECT_EQ(Stored(first).Pages, std::vector<std::string>{b});

    const std::string second = NewProject("second.bsj");
    EXPECT_EQ(Stored(first).Pages, (std::vector<std::string>{a, b}));
    EXPECT_FALSE(Stored(first).Sorted);
    EXPECT_EQ(Files()->topLevelItemCount(), 0);

    // A project file in a folder that does not exist: the error is shown, the project stays.
    Dialogs.SaveAnswers.push_back(TestSandbox::Folder() + "none/x.bsj");
    Trigger("Newproject1");
    EXPECT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(W().ProjectFileName(), second);

    // A baggage file added by hand waits for the next save, which Open makes first.
    Dialogs.OpenAnswers.push_back(std::vector<std::string>{a});
    Trigger("sbtnAddFile");
    EXPECT_TRUE(Stored(second).Baggage.empty());
    Dialogs.OpenAnswers.push_back(std::vector<std::string>{first});
    Trigger("Openproject1");
    ASSERT_EQ(Stored(second).Baggage.size(), 1u);
    EXPECT_EQ(Stored(second).Baggage[0].FileName, a);
    EXPECT_EQ(Stored(second).Baggage[0].Type, 'U');
    EXPECT_EQ(W().ProjectFileName(), first);
    EXPECT_EQ(Rows(Files(), 0), (std::vector<std::string>{"a.html|a.html", "b.html|b.html"}));
    EXPECT_FALSE(Action("sbtnSort")->isChecked());
}

// A page deleted from disk is listed as missing and keeps its folder in the file; "?" stays in
// names; Remove asks, saves and selects the row above.
TEST_F(MainFormProject, MissingPagesAndRemove)
{
    const std::string a = Page("site/a.html");
    const std::string b = Page("site/b.html");
    const std::string odd = Page("site/faq?.html");
    Start();
    const std::string project = NewProject("p.bsj");
    for (const std::string& page : {a, b, odd})
        AddPage(page);
    std::filesystem::remove(b);
    Trigger("mnuCloseProject");
    EXPECT_EQ(Stored(project).Pages, (std::vector<std::string>{a, b, odd}));

    Dialogs.OpenAnswers.push_back(std::vector<std::string>{project});
    Trigger("Openproject1");
    EXPECT_EQ(Rows(Files(), 4), (std::vector<std::string>{"a.html|" + TestSandbox::Folder() + "site/", "b.html|???",
                                                           "faq?.html|" + TestSandbox::Folder() + "site/"}));
    EXPECT_FALSE(Action("sbtnDelete")->isEnabled());

    Select(Files(), 2);
    EXPECT_TRUE(Action("sbtnDelete")->isEnabled());
    Dialogs.MessageAnswers.push_back(IDNO);
    Trigger("sbtnDelete");
    EXPECT_EQ(Files()->topLevelItemCount(), 3);
    EXPECT_EQ(Dialogs.Messages().back(), "Are you sure that you wish to remove faq?.html from this project?");
    Dialogs.MessageAnswers.push_back(IDYES);
    Trigger("sbtnDelete");
    EXPECT_EQ(Stored(project).Pages, (std::vector<std::string>{a, b}));
    EXPECT_EQ(W().SelectedProjectRow(), 1);
    // The Delete key released in the list removes too; the first row leaves none selected.
    Select(Files(), 0);
    Dialogs.MessageAnswers.push_back(IDYES);
    QTest::keyClick(Files(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(Stored(project).Pages, std::vector<std::string>{b});
    EXPECT_EQ(W().SelectedProjectRow(), -1);
}

TEST_F(MainFormProject, SortUpDownAndOpen)
{
    const std::string c = Page("c.txt", "plain c\r\n");
    const std::string a = Page("a.html");
    const std::string b = Page("b.html");
    Start();
    const std::string project = NewProject("p.bsj");
    for (const std::string& page : {c, a, b})
        AddPage(page);
    EXPECT_EQ(Rows(Files(), 0), (std::vector<std::string>{"a.html|a.html", "b.html|b.html", "c.txt|c.txt"}));
    EXPECT_TRUE(Action("sbtnSort")->isChecked());
    Select(Files(), 1);
    EXPECT_FALSE(Action("sbtnUp")->isEnabled());
    Action("sbtnSort")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(Action("sbtnUp")->isEnabled());
    EXPECT_TRUE(Action("sbtnDown")->isEnabled());

    // The moved page keeps the selection: pressing again moves it further.
    Trigger("sbtnDown");
    EXPECT_EQ(W().SelectedProjectRow(), 2);
    EXPECT_FALSE(Action("sbtnDown")->isEnabled());
    Trigger("sbtnUp");
    Trigger("sbtnUp");
    EXPECT_EQ(W().ProjectPages(), (std::vector<std::string>{b, a, c}));
    EXPECT_FALSE(Action("sbtnUp")->isEnabled());
    // Moves reach the file with the next save.
    EXPECT_EQ(Stored(project).Pages, (std::vector<std::string>{a, b, c}));
    Trigger("mnuCloseProject");
    EXPECT_EQ(Stored(project).Pages, (std::vector<std::string>{b, a, c}));
    EXPECT_FALSE(Stored(project).Sorted);

    W().OpenProject(project);
    Select(Files(), 2);
    Trigger("sbtnOpen");
    EXPECT_EQ(Captions(), std::vector<std::string>{"c.txt"});
    EXPECT_EQ(Text(), std::vector<std::string>{"plain c"});
}

// Scan project: the links of the pages to files beside them become baggage "A"; a second scan
// replaces the "A" rows and keeps the user's "U" rows.
TEST_F(MainFormProject, ScanProjectCollectsLinkedFiles)
{
    const std::string gif = Page("site/img/a.gif", "GIF");
    const std::string css = Page("site/s.css", "");
    const std::string user = Page("notes.txt", "");
    const std::string page = Page("site/index.html", "<img src=\"img/a.gif\">\r\n<a href=\"s.css\">\r\n");
    Start();
    const std::string project = NewProject("p.bsj");
    AddPage(page);
    Dialogs.OpenAnswers.push_back(std::vector<std::string>{user});
    Trigger("sbtnAddFile");
    Trigger("sbtnScan");
    EXPECT_EQ(Rows(Baggage(), 1), (std::vector<std::string>{"a.gif|A", "notes.txt|U", "s.css|A"}));
    EXPECT_EQ(Panel(2), "");
    ASSERT_EQ(Stored(project).Baggage.size(), 3u);

    Page("site/index.html", "<img src=\"img/a.gif\">\r\n");
    Trigger("sbtnScan");
    EXPECT_EQ(Rows(Baggage(), 2), (std::vector<std::string>{"a.gif|" + TestSandbox::Folder() + "site/img/",
                                                             "notes.txt|" + TestSandbox::Folder()}));
    const TProjectFileData stored = Stored(project);
    ASSERT_EQ(stored.Baggage.size(), 2u);
    EXPECT_EQ(stored.Baggage[0].FileName, gif);
    EXPECT_EQ(stored.Baggage[1].Type, 'U');

    // Remove from the baggage asks, then saves.
    Select(Baggage(), 1);
    EXPECT_TRUE(Action("sbtnBaggageRemove")->isEnabled());
    Dialogs.MessageAnswers.push_back(IDYES);
    Trigger("sbtnBaggageRemove");
    EXPECT_EQ(Dialogs.Messages().back(), "Are you sure that you wish to remove notes.txt from the baggage?");
    EXPECT_EQ(Stored(project).Baggage.size(), 1u);
    EXPECT_EQ(W().SelectedBaggageRow(), 0);
}

// A page that cannot be read ends the scan with its error; what was found before is saved.
TEST_F(MainFormProject, AScanThatFailsSavesWhatItFound)
{
    Page("img.gif", "GIF");
    const std::string good = Page("a.html", "<img src=\"img.gif\">\r\n");
    const std::string pipe = TestSandbox::Folder() + "b.html";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    Start();
    const std::string project = NewProject("p.bsj");
    AddPage(good);
    AddPage(pipe);
    Trigger("sbtnScan");
    EXPECT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Stored(project).Baggage.size(), 1u);
    EXPECT_EQ(Panel(2), "");
}

TEST_F(MainFormProject, DirectoryAddAndScanDirectory)
{
    for (const char* name : {"b.html", "a.asp", "c.xml", "d.shtml", "e.css", "f.js"})
        Page(std::string("site/") + name);
    std::filesystem::create_directories(TestSandbox::Folder() + "site/sub.html");
    const std::string folder = TestSandbox::Folder() + "site";
    Start();
    const std::string project = NewProject("p.bsj");
    WithFolder("sbtnAddSub", folder);
    EXPECT_EQ(Rows(Files(), 0), (std::vector<std::string>{"a.asp|a.asp", "b.html|b.html", "c.xml|c.xml",
                                                           "d.shtml|d.shtml"}));
    EXPECT_EQ(Stored(project).Pages.size(), 4u);
    EXPECT_EQ(Baggage()->topLevelItemCount(), 0);

    Page("site/g.htm");
    WithFolder("sbtnScanDir", folder);
    EXPECT_EQ(Files()->topLevelItemCount(), 5);
    EXPECT_EQ(Rows(Baggage(), 1), (std::vector<std::string>{"e.css|A", "f.js|A"}));
    EXPECT_EQ(Stored(project).Baggage.size(), 2u);
}

// A project file opens as a project, from the command line and from File > Open; the last project
// comes back at the next start.
TEST_F(MainFormProject, ProjectFilesOpenAsProjects)
{
    const std::string a = Page("a.html");
    const std::string project =
        Page("old.BSJ", "[ProjectFiles]\r\nFile1=" + a + "\r\n[BaggageFiles]\r\nFile1=/nowhere/x.gif\r\n");
    Start({project});
    EXPECT_EQ(W().DocumentCount(), 0);
    EXPECT_EQ(W().ProjectFileName(), project);
    EXPECT_EQ(W().ProjectPages(), std::vector<std::string>{a});
    EXPECT_EQ(Rows(Baggage(), 3), std::vector<std::string>{"x.gif|???"});
    EXPECT_EQ(W().findChild<QTabWidget*>(QStringLiteral("pgctlInspector"))->currentIndex(), 0);
    Stop();
    Start();
    EXPECT_EQ(W().ProjectFileName(), project);
    EXPECT_EQ(W().ProjectPages(), std::vector<std::string>{a});
    EXPECT_TRUE(Action("sbtnAdd")->isEnabled());
}

// The "Files" and "Baggage" tabs can be clicked at any size of the window, and each shows its list
// with its buttons.
TEST_F(MainFormProject, TheFilesAndBaggageTabsCanBeClickedAtAnySize)
{
    Start();
    auto* tabs = W().findChild<QTabBar*>(QStringLiteral("tcProject"));
    auto* pages = W().findChild<QStackedWidget*>(QStringLiteral("nbProject"));
    ASSERT_NE(tabs, nullptr);
    W().setWindowState(Qt::WindowNoState);
    for (const QSize size : {QSize(1200, 800), QSize(480, 360), QSize(1600, 1000)}) {
        SCOPED_TRACE(size.width());
        W().resize(size);
        QApplication::processEvents();
        ASSERT_GT(tabs->height(), 0);
        ASSERT_EQ(tabs->count(), 2);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        EXPECT_EQ(pages->currentIndex(), 1);
        EXPECT_TRUE(Baggage()->isVisible());
        EXPECT_TRUE(W().findChild<QWidget*>(QStringLiteral("tbrBaggage"))->isVisible());
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        EXPECT_EQ(pages->currentIndex(), 0);
        EXPECT_TRUE(Files()->isVisible());
    }
}

// Closing the program saves what the lists were given since the last save (moves, sorting, "Add to
// project", baggage added by hand), as New and Open do; a project that cannot be saved then asks
// before its changes are lost.
TEST_F(MainFormProject, ListEditsReachTheFileWhenTheProgramCloses)
{
    const std::string a = Page("a.html");
    const std::string b = Page("b.html");
    const std::string c = Page("c.html");
    const std::string image = Page("logo.png", "png");
    Start({c});
    const std::string project = NewProject("p.bsj");
    AddPage(a);
    AddPage(b);
    Action("sbtnSort")->trigger();  // unsorted
    Select(Files(), 0);
    Trigger("sbtnDown");
    Trigger("Addtoproject1");
    Dialogs.OpenAnswers.push_back(std::vector<std::string>{image});
    Trigger("sbtnAddFile");
    ASSERT_EQ(Stored(project).Pages, (std::vector<std::string>{a, b}));
    Stop();
    EXPECT_EQ(Stored(project).Pages, (std::vector<std::string>{b, a, c}));
    EXPECT_FALSE(Stored(project).Sorted);
    ASSERT_EQ(Stored(project).Baggage.size(), 1u);
    EXPECT_EQ(Stored(project).Baggage[0].FileName, image);
    EXPECT_EQ(Stored(project).Baggage[0].Type, 'U');
    EXPECT_TRUE(Dialogs.Messages().empty());

    // The next start has them; a file that cannot take them any more asks.
    Start();
    ASSERT_EQ(W().ProjectFileName(), project);
    Select(Files(), 2);
    Trigger("sbtnUp");
    {
        TFileSizeLimit limit(0);
        Dialogs.MessageAnswers = {IDNO};
        EXPECT_FALSE(W().close());
        ASSERT_EQ(Dialogs.Messages().size(), 1u);
        EXPECT_NE(Dialogs.Messages()[0].find("Exit without saving the changes to the project's lists?"),
                  std::string::npos);
        EXPECT_TRUE(W().isVisible());
        Dialogs.MessageAnswers = {IDYES};
        EXPECT_TRUE(W().close());
    }
    Window.reset();
    EXPECT_EQ(Stored(project).Pages, (std::vector<std::string>{b, a, c}));
}

// A baggage file's caption is edited in place (F2 or a double click on it): the row then names that
// file in the same folder, keeps its type, takes its place in the order, and the file learns of it
// with the next save. Only the caption can be edited, and a name that is none, or listed already,
// is refused with a word.
TEST_F(MainFormProject, BaggageCaptionsAreEditedInPlace)
{
    const std::string folder = TestSandbox::Folder() + "site/";
    Page("site/a.png", "a");
    Page("site/c.png", "ccccccccccccccccccccccccccccccccccccccc");
    Start();
    const std::string project = NewProject("p.bsj");
    for (const char* name : {"a.png", "b.png"}) {
        Dialogs.OpenAnswers.push_back(std::vector<std::string>{folder + name});
        Trigger("sbtnAddFile");
    }
    QTabBar* tabs = W().findChild<QTabBar*>(QStringLiteral("tcProject"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    // The open editor; one closed before waits for its deletion in the event loop.
    // Narrow columns, so that all four fit the panel and can be clicked.
    for (int i = 0; i < 4; ++i)
        Baggage()->setColumnWidth(i, 45);
    const auto editor = [&]() -> QLineEdit* {
        for (QLineEdit* edit : Baggage()->viewport()->findChildren<QLineEdit*>())
            if (edit->isVisible())
                return edit;
        return nullptr;
    };
    // As the window delivers a double click: a click, then a press followed by the double click.
    const auto doubleClick = [&](QPoint At) {
        QWidget* viewport = Baggage()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, At);
        QTest::mousePress(viewport, Qt::LeftButton, {}, At);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, At);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, At);
    };
    const auto type = [&](const char* Text) {
        QLineEdit* edit = editor();
        ASSERT_NE(edit, nullptr) << "no caption editor";
        edit->setText(QString::fromLatin1(Text));
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
    };
    // F2 on the selected row.
    Select(Baggage(), 0);
    Baggage()->setFocus();
    QTest::keyClick(Baggage(), Qt::Key_F2);
    type("d.png");
    EXPECT_EQ(Rows(Baggage(), 3), (std::vector<std::string>{"b.png|???", "d.png|???"}));
    // A double click on the caption; the size follows the file now named.
    QTreeWidgetItem* d = Baggage()->topLevelItem(1);
    doubleClick(QPoint(10, Baggage()->visualItemRect(d).center().y()));
    type("c.png");
    EXPECT_EQ(Rows(Baggage(), 3), (std::vector<std::string>{"b.png|???", "c.png|39 bytes"}));
    EXPECT_EQ(Rows(Baggage(), 1), (std::vector<std::string>{"b.png|U", "c.png|U"}));
    // Not the other columns.
    QTreeWidgetItem* c = Baggage()->topLevelItem(1);
    const QRect path = Baggage()->visualItemRect(c).adjusted(Baggage()->columnViewportPosition(2), 0, 0, 0);
    doubleClick(QPoint(path.left() + 5, path.center().y()));
    EXPECT_EQ(editor(), nullptr);
    // Refused names leave the row as it was.
    for (const char* refused : {"c.png", "x/y.png", ".."}) {
        SCOPED_TRACE(refused);
        Select(Baggage(), 0);
        QTest::keyClick(Baggage(), Qt::Key_F2);
        type(refused);
        EXPECT_EQ(Rows(Baggage(), 0), (std::vector<std::string>{"b.png|b.png", "c.png|c.png"}));
    }
    EXPECT_EQ(Dialogs.Messages(), (std::vector<std::string>{"\"c.png\" is in the baggage already.",
                                                             "\"x/y.png\" is not a file name.",
                                                             "\"..\" is not a file name."}));
    // The file learns of it with the next save, as of the files added by hand.
    EXPECT_TRUE(Stored(project).Baggage.empty());
    Trigger("mnuCloseProject");
    ASSERT_EQ(Stored(project).Baggage.size(), 2u);
    EXPECT_EQ(Stored(project).Baggage[0].FileName, folder + "b.png");
    EXPECT_EQ(Stored(project).Baggage[1].FileName, folder + "c.png");
}

// ---- Find in project -----------------------------------------------------------------------------

namespace {

class FindInProject : public MainFormProject {
protected:
    template <typename T>
    T* Control(TFindInProjectDlg& D, const char* Name)
    {
        return D.findChild<T*>(QString::fromLatin1(Name));
    }
    // Opens Find in project and hands the window to Use while it is shown.
    void WithDialog(const std::function<void(TFindInProjectDlg&)>& Use)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            ASSERT_NE(FindInProjectDlg, nullptr);
            seen = true;
            Use(*FindInProjectDlg);
            if (FindInProjectDlg)
                Control<QPushButton>(*FindInProjectDlg, "btnClose")->click();
        });
        W().Search1Click();
        Trigger("mnuFindInProject");
        EXPECT_TRUE(seen);
        QApplication::processEvents();
        EXPECT_EQ(FindInProjectDlg, nullptr);
    }
    void Search(TFindInProjectDlg& D, const char* What, bool CaseSensitive)
    {
        Control<QLineEdit>(D, "edtFind")->setText(QString::fromLatin1(What));
        Control<QCheckBox>(D, "cbxCaseSensitive")->setChecked(CaseSensitive);
        Control<QPushButton>(D, "btnSearch")->click();
        while (D.Searching())
            QApplication::processEvents();
    }
    static std::vector<std::string> Results(TFindInProjectDlg& D)
    {
        auto* list = D.findChild<QTreeWidget*>(QStringLiteral("lvFoundInFiles"));
        std::vector<std::string> rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.push_back(list->topLevelItem(i)->text(0).toStdString() + " " +
                           list->topLevelItem(i)->text(1).toStdString());
        return rows;
    }
};

}  // namespace

TEST_F(FindInProject, CountsLinesPerPageAndOpensAResult)
{
    const std::string a = Page("a.html", "<TABLE>\r\n<table><table><table>\r\n");
    const std::string b = Page("b.html", "<p>nothing</p>\r\n");
    const std::string c = Page("c.html", "<table>\r\n");
    const std::string project = Page("p.bsj", "[ProjectFiles]\r\nFile1=" + a + "\r\nFile2=" + b + "\r\nFile3=" +
                                                  TestSandbox::Folder() + "gone.html\r\nFile4=" + c +
                                                  "\r\nFile5=*\r\nFile6=" + a + "\r\n");
    Start({project});
    WithDialog([&](TFindInProjectDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Find in project");
        EXPECT_EQ(d.PageIndex(), 0);
        EXPECT_EQ(Control<QLineEdit>(d, "edtProject")->text().toStdString(), project);
        // Shown, not edited: the button face, where the search text has the field's own colour.
        const QPalette shown = Control<QLineEdit>(d, "edtProject")->palette();
        EXPECT_EQ(shown.color(QPalette::Base), shown.color(QPalette::Button));
        EXPECT_NE(Control<QLineEdit>(d, "edtFind")->palette().color(QPalette::Base), shown.color(QPalette::Base));
        EXPECT_FALSE(Control<QPushButton>(d, "btnSearch")->isEnabled());
        Control<QLineEdit>(d, "edtFind")->setText("x");
        EXPECT_TRUE(Control<QPushButton>(d, "btnSearch")->isEnabled());
        Search(d, "table", false);
        EXPECT_EQ(d.PageIndex(), 2);
        EXPECT_EQ(Results(d), (std::vector<std::string>{a + " 2", c + " 1"}));
        EXPECT_FALSE(Control<QToolButton>(d, "sbtnOpenFile")->isEnabled());
        auto* list = d.findChild<QTreeWidget*>(QStringLiteral("lvFoundInFiles"));
        list->setCurrentItem(list->topLevelItem(1));
        EXPECT_TRUE(Control<QToolButton>(d, "sbtnOpenFile")->isEnabled());
        Control<QToolButton>(d, "sbtnOpenFile")->click();
    });
    EXPECT_EQ(Captions(), std::vector<std::string>{"c.html"});

    // A fresh window each time: empty text, case sensitivity off.
    WithDialog([&](TFindInProjectDlg& d) {
        EXPECT_EQ(Control<QLineEdit>(d, "edtFind")->text(), "");
        EXPECT_FALSE(Control<QCheckBox>(d, "cbxCaseSensitive")->isChecked());
        Search(d, "TABLE", true);
        EXPECT_EQ(Results(d), std::vector<std::string>{a + " 1"});
    });
    WithDialog([&](TFindInProjectDlg& d) {
        Search(d, "tbody", false);
        EXPECT_EQ(d.PageIndex(), 2);
        EXPECT_TRUE(Results(d).empty());
    });
}

// Cancel stops the search and shows what was found; closing the window during a search stops it
// and frees the window once no step runs.
TEST_F(FindInProject, CancelAndCloseDuringASearch)
{
    std::string big;
    for (int i = 0; i < 200000; ++i)
        big += "<td>table cell</td>\r\n";
    const std::string a = Page("a.html", big);
    const std::string b = Page("b.html", "table\r\n");
    Start({Page("p.bsj", "[ProjectFiles]\r\nFile1=" + a + "\r\nFile2=" + b + "\r\n")});
    WithDialog([&](TFindInProjectDlg& d) {
        d.SetTickBudget(1000);
        Control<QLineEdit>(d, "edtFind")->setText("table");
        Control<QPushButton>(d, "btnSearch")->click();
        EXPECT_TRUE(d.Searching());
        EXPECT_EQ(d.PageIndex(), 1);
        // A few lines of the first page, then Cancel.
        auto* progress = d.findChild<QProgressBar*>(QStringLiteral("pbCurrentFile"));
        while (progress->value() == 0)
            QApplication::processEvents();
        EXPECT_EQ(progress->maximum(), static_cast<int>(big.size()));
        EXPECT_NE(d.findChild<QLabel*>(QStringLiteral("lblCurrentFile"))->text().indexOf("Processing: "), -1);
        Control<QPushButton>(d, "btnCancel")->click();
        while (d.Searching())
            QApplication::processEvents();
        EXPECT_EQ(d.PageIndex(), 2);
        const std::vector<std::string> results = Results(d);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].substr(0, a.size()), a);
        EXPECT_NE(results[0], a + " 200000");
    });
    WithDialog([&](TFindInProjectDlg& d) {
        Control<QLineEdit>(d, "edtFind")->setText("table");
        Control<QPushButton>(d, "btnSearch")->click();
        EXPECT_TRUE(d.Searching());
        Control<QPushButton>(d, "btnClose")->click();
    });
}

// A page that cannot be read ends the search with its error; the window stays on its progress page.
TEST_F(FindInProject, AnUnreadablePageEndsTheSearch)
{
    const std::string pipe = TestSandbox::Folder() + "a.html";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    Start({Page("p.bsj", "[ProjectFiles]\r\nFile1=" + pipe + "\r\n")});
    WithDialog([&](TFindInProjectDlg& d) {
        Search(d, "table", false);
        EXPECT_EQ(d.PageIndex(), 1);
        EXPECT_EQ(Dialogs.Messages().size(), 1u);
    });
}

TEST(FindInProjectPath, LongPathsAreShortenedInTheMiddle)
{
    const std::string path = "/home/user/sites/example/with/many/folders/deep/inside/page.html";
    const std::string shortened = TFindInProjectDlg::ShortenPath(path);
    EXPECT_LT(shortened.size(), path.size());
    EXPECT_EQ(shortened.substr(shortened.size() - 9), "page.html");
    EXPECT_NE(shortened.find("..."), std::string::npos);
    EXPECT_EQ(TFindInProjectDlg::ShortenPath("/a/b.html"), "/a/b.html");
}
