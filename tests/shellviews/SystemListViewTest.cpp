/*
 * Drives TpyxSystemListView over real files in the sandbox and checks the rows it ends up with.
 * ShowFolder takes a parent folder and an id list, reads the folder and fills the rows before it
 * returns, so the tests can look at the texts straight away. From there they sort, mask,
 * double-click and read again. Some tests swap settings that live outside the list, such as the
 * type information backend or the folder probe, and these have to be in place before the read and
 * put back afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QHeaderView>
#include <QTest>
#include <chrono>
#include <memory>
#include <thread>

#include "ShellViewFixture.h"
#include "platform/ShellFolder.h"
#include "platform/ShellNamespace.h"
#include "platform/qt/QtShellTypeInfo.h"
#include "shellviews/FolderProbe.h"
#include "shellviews/SystemListView.h"
#include "support/RecordingShellDesktop.h"

namespace {

using ListTest = ShellViewTest;

// Shows the folder at Path in a new list. The list is sized and shown first so that rows and
// header sections have real positions for simulated clicks. The id list comes from the full path,
// so the desktop folder goes with it as the parent. The first read is over when this returns: a
// callback set on the result sees later reads only.
std::unique_ptr<TpyxSystemListView> ListOf(const std::string& Path)
{
    auto list = std::make_unique<TpyxSystemListView>();
    list->resize(600, 400);
    list->show();
    const auto ns = ShellNamespace();
    const TPidlPtr pidl = ns->ParsePath(Path);
    list->ShowFolder(ns->DesktopFolder(), pidl.get(), false);
    return list;
}

// Sizes are rounded up to whole KB with a comma between thousands: 1025 bytes give 2 KB, and
// 2000000 / 1024 = 1953.1 gives "1,954 KB". An empty file stays at 0 KB.
TEST_F(ListTest, ShowsSizesTypesDatesAndAttributes)
{
    struct Case {
        const char* name;
        std::size_t size;
        const char* text;
    };
    const Case cases[] = {
        {"empty.txt", 0, "0 KB"},     {"one.txt", 1, "1 KB"},       {"k.txt", 1024, "1 KB"},
        {"k1.txt", 1025, "2 KB"},     {"big.txt", 2000000, "1,954 KB"},
    };
    for (const Case& c : cases)
        Write(Root + "/" + c.name, std::string(c.size, 'x'));
    Write(Root + "/.hidden.html", "<p>");
    MakeDir(Root + "/sub");
    // Type names and icons as the desktop gives them.
    QtShellTypeInfo types;
    // Set before ListOf, because the rows are filled in there. The backend is a local of this
    // test, so the previous one is put back at the end.
    IShellTypeInfo* previous = SetShellTypeInfoBackend(&types);
    auto list = ListOf(Root);
    EXPECT_EQ(list->headerItem()->text(1), "Size");
    for (const Case& c : cases) {
        QTreeWidgetItem* row = Row(*list, c.name);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->text(1).toStdString(), c.text) << c.name;
        // The date depends on when the test runs, so it is only checked for being there.
        EXPECT_FALSE(row->text(3).isEmpty()) << c.name;
        EXPECT_EQ(row->text(4), "") << c.name;
    }
    QTreeWidgetItem* hidden = Row(*list, ".hidden.html");
    ASSERT_NE(hidden, nullptr);
    // The leading dot alone earns the "H"; nothing else marks the file as hidden.
    EXPECT_EQ(hidden->text(4), "H");
    EXPECT_EQ(hidden->text(2), "HTML document");
    EXPECT_FALSE(hidden->icon(0).isNull());
    QTreeWidgetItem* sub = Row(*list, "sub");
    EXPECT_EQ(sub->text(1), "");  // no size for a folder
    EXPECT_EQ(sub->text(2), "Folder");
    // A folder's path ends in "/", a file's does not.
    EXPECT_EQ(list->GetItemPath(sub), Root + "/sub/");
    EXPECT_EQ(list->GetItemPath(Row(*list, "one.txt")), Root + "/one.txt");
    // Dot names follow ShowHiddenFiles at the next read.
    list->SetShowHiddenFiles(false);
    // A copy of the test's own, which stays valid while the list replaces its current id list.
    const TPidlPtr pidl(CopyPidl(list->GetCurrentPidl()));
    // The folder is the one already shown, so only a forced read brings the new setting into
    // effect.
    list->ShowFolder(list->GetCurrentFolder(), pidl.get(), true);
    EXPECT_EQ(Row(*list, ".hidden.html"), nullptr);
    SetShellTypeInfoBackend(previous);
}

TEST_F(ListTest, SortsFoldersFirstByNameAndByClickedColumn)
{
    Write(Root + "/b.txt", std::string(3000, 'x'));
    Write(Root + "/A.txt", std::string(10, 'x'));
    Write(Root + "/c.txt", std::string(2000, 'x'));
    MakeDir(Root + "/zdir");
    MakeDir(Root + "/Mdir");
    auto list = ListOf(Root);
    EXPECT_EQ(RowTexts(*list), (std::vector<std::string>{"Mdir", "zdir", "A.txt", "b.txt", "c.txt"}));
    // The header sorts by its column; a second click turns the order, folders going last.
    QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
                      QPoint(list->header()->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(list->SortColumn(), 1);
    // Ascending by size within the files: 10, 2000, 3000 bytes.
    EXPECT_EQ(RowTexts(*list), (std::vector<std::string>{"Mdir", "zdir", "A.txt", "c.txt", "b.txt"}));
    // Sorting again by the current column reverses the order, just as a second header click would.
    list->Sort(1);
    EXPECT_TRUE(list->SortDescending());
    // The whole order is mirrored, the two folders among themselves included.
    EXPECT_EQ(RowTexts(*list), (std::vector<std::string>{"b.txt", "c.txt", "A.txt", "zdir", "Mdir"}));
    // The order stays with the next read.
    Write(Root + "/d.txt", std::string(2500, 'x'));
    const TPidlPtr pidl(CopyPidl(list->GetCurrentPidl()));
    list->ShowFolder(list->GetCurrentFolder(), pidl.get(), true);
    // d.txt with 2500 bytes lands between b.txt (3000) and c.txt (2000), so the new row is sorted
    // in, not appended.
    EXPECT_EQ(RowTexts(*list), (std::vector<std::string>{"b.txt", "d.txt", "c.txt", "A.txt", "zdir", "Mdir"}));
}

TEST_F(ListTest, TheSameFolderIsReadOnceUnlessForced)
{
    Write(Root + "/a.html");
    auto list = ListOf(Root);
    int reads = 0;
    // Set after ListOf, so the first read is not counted.
    list->OnPopulated = [&] { ++reads; };
    const TPidlPtr pidl(CopyPidl(list->GetCurrentPidl()));
    list->ShowFolder(list->GetCurrentFolder(), pidl.get(), false);
    EXPECT_EQ(reads, 0);
    list->ShowFolder(list->GetCurrentFolder(), pidl.get(), true);
    EXPECT_EQ(reads, 1);
    // The same mask again re-reads nothing; a new one does, matched against the name.
    list->SetFileMask("");
    EXPECT_EQ(reads, 1);
    // Write creates the missing parent, so a.htm_files is a folder.
    Write(Root + "/a.htm_files/x.png");
    Write(Root + "/b.css");
    list->SetFileMask("*.htm*");
    // The one additional read comes from the new mask; writing the two files caused none.
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(RowTexts(*list), (std::vector<std::string>{"a.htm_files", "a.html"}));
}

TEST_F(ListTest, DoubleClickOnAFolderEntersItAndOnAFileOpensIt)
{
    Write(Root + "/sub/inner.html");
    Write(Root + "/page.html");
    auto list = ListOf(Root);
    RecordingShellDesktop desktop;
    int clicks = 0;
    // Even with a handler of its own, a folder is entered: it never goes on as a document.
    list->OnDblClick = [&] { ++clicks; };
    // Good only until the folder is entered, since the read makes new rows; later rows are looked
    // up afresh.
    QTreeWidgetItem* sub = Row(*list, "sub");
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(sub).center());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(RowTexts(*list), std::vector<std::string>{"inner.html"});
    EXPECT_EQ(ShellNamespace()->PathFromIDList(list->GetCurrentPidl()), Root + "/sub");
    // A file goes to the handler, or without one opens with its application.
    QTreeWidgetItem* inner = Row(*list, "inner.html");
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(inner).center());
    EXPECT_EQ(clicks, 1);
    list->OnDblClick = nullptr;
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(Row(*list, "inner.html")).center());
    // A single entry also proves that the click taken by the handler opened nothing.
    EXPECT_EQ(desktop.Calls, std::vector<std::string>{"open " + Root + "/sub/inner.html"});
}

TEST_F(ListTest, OnAddListItemWritesTheCaptionAlone)
{
    Write(Root + "/forms/login.bcn");
    Write(Root + "/header.bcn");
    Write(Root + "/note.txt");
    auto list = std::make_unique<TpyxSystemListView>();
    list->SetFileMask("*.bcn");
    // Set before ShowFolder, because it is called for the rows as they are added.
    list->OnAddListItem = [](QTreeWidgetItem* item) {
        const QString name = item->text(0);
        // "forms" has no dot, so lastIndexOf gives -1, and left(-1) returns the whole name.
        item->setText(0, name.left(name.lastIndexOf('.')));
    };
    list->show();
    const TPidlPtr pidl = ShellNamespace()->ParsePath(Root);
    list->ShowFolder(ShellNamespace()->DesktopFolder(), pidl.get(), false);
    // The folder is listed although its name does not match "*.bcn"; note.txt is left out.
    EXPECT_EQ(RowTexts(*list), (std::vector<std::string>{"forms", "header"}));
    // The file holds a byte, yet its size column is empty: with the handler set, the other columns
    // are not filled.
    EXPECT_EQ(Row(*list, "header")->text(1), "");
}

TEST_F(ListTest, ComputerHasTheNameColumnAloneAndTheDesktopAllFive)
{
    auto list = std::make_unique<TpyxSystemListView>();
    list->show();
    const auto ns = ShellNamespace();
    const TPidlPtr computer = ns->SpecialFolderLocation(CSIDL_DRIVES);
    list->ShowFolder(ns->DesktopFolder(), computer.get(), false);
    EXPECT_EQ(list->ColumnType(), ctUnknown);
    EXPECT_EQ(list->columnCount(), 1);
    EXPECT_EQ(RowTexts(*list)[0], "Home");
    // A null id list stands for the desktop folder itself.
    list->ShowFolder(ns->DesktopFolder(), nullptr, false);
    EXPECT_EQ(list->ColumnType(), ctFileSystem);
    EXPECT_EQ(list->columnCount(), 5);
    EXPECT_EQ(RowTexts(*list)[0], "Computer");
    EXPECT_EQ(Row(*list, "Computer")->text(2), "System Folder");
}

// A folder that cannot be read is shown empty without a word, whatever the reason: the window is
// never held up by a mount that does not answer, and a folder that went is the tree's to follow.
TEST_F(ListTest, FolderThatDoesNotAnswerOrWentLeavesTheListEmptyAndUsable)
{
    Write(Root + "/slow/a.html");
    Write(Root + "/b.html");
    auto list = ListOf(Root);
    // The setter returns the old time-out, which is kept to be restored below.
    const int timeout = SetFolderProbeTimeout(100);
    // Holds up only paths with "/slow" in them for 2000 ms, twenty times the time-out; other
    // folders answer 0, meaning readable, at once.
    SetFolderProbeFunction([](const std::string& path) {
        if (path.find("/slow") != std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        return 0;
    });
    QElapsedTimer timer;
    timer.start();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(Row(*list, "slow")).center());
    // Well before the folder would have answered, however busy the machine.
    EXPECT_LT(timer.elapsed(), 1500);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    // The list goes on working.
    SetFolderProbeFunction(nullptr);
    SetFolderProbeTimeout(timeout);
    const TPidlPtr pidl = ShellNamespace()->ParsePath(Root);
    // No force is needed, as the list currently stands on the slow folder and Root is a change.
    list->ShowFolder(ShellNamespace()->DesktopFolder(), pidl.get(), false);
    EXPECT_EQ(RowTexts(*list), (std::vector<std::string>{"slow", "b.html"}));
    // Parsed while the folder still exists, so the list is given a valid id list whose folder is
    // gone by the time it is shown.
    const TPidlPtr gone = ShellNamespace()->ParsePath(Root + "/slow");
    std::filesystem::remove_all(Root + "/slow");
    list->ShowFolder(ShellNamespace()->DesktopFolder(), gone.get(), false);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(Dialogs.Messages().empty());
}

TEST_F(ListTest, UnreadableFolderListsNothingWithoutAMessage)
{
    Write(Root + "/locked/a.html");
    // The error comes from the probe, not from file permissions, so the result is the same for a
    // user who may read everything. a.html is really there, which makes the empty list a result of
    // the refusal.
    SetFolderProbeFunction([](const std::string&) { return EACCES; });
    auto list = ListOf(Root + "/locked");
    // Can be reset at once, since the read has already happened inside ListOf.
    SetFolderProbeFunction(nullptr);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(Dialogs.Messages().empty());
}

}  // namespace
