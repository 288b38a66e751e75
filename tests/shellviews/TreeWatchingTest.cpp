#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <QImage>
#include <QLineEdit>
#include <QObject>
#include <QScrollBar>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "ShellViewFixture.h"
#include "platform/FileChangeThread.h"
#include "platform/ShellNamespace.h"
#include "platform/qt/QtShellTypeInfo.h"
#include "shellviews/FolderProbe.h"
#include "shellviews/SystemComboBox.h"
#include "shellviews/SystemListView.h"
#include "shellviews/SystemTreeView.h"
#include "support/PrivateMounts.h"

namespace {

// A tree over the site folder with a linked list, as the Inspector's file page has them; changes
// on disk must show within a second.
class WatchingTest : public ShellViewTest {
protected:
    void SetUp() override
    {
        ShellViewTest::SetUp();
        MakeDir(Root + "/pages/old");
        Write(Root + "/pages/index.html");
        Tree = std::make_unique<TpyxSystemTreeView>(nullptr, &Owner);
        List = std::make_unique<TpyxSystemListView>(nullptr, &Owner);
        Tree->SetReadDelay(0);
        Tree->SetRootFolder(rfCustom);
        Tree->SetCustomDir(Root);
        List->show();
        Tree->show();
    }
    void TearDown() override
    {
        List.reset();
        Tree.reset();
        ShellViewTest::TearDown();
    }
    std::string ListFolder() const
    {
        return ShellNamespace()->PathFromIDList(List->GetCurrentPidl()).value_or("<none>");
    }

    QObject Owner;
    std::unique_ptr<TpyxSystemTreeView> Tree;
    std::unique_ptr<TpyxSystemListView> List;
};

TEST_F(WatchingTest, FilesCreatedDeletedAndRenamedShowUpInTheList)
{
    Tree->SetDirectory(Root + "/pages");
    ASSERT_NE(Tree->NodeWatcher(), nullptr);
    EXPECT_EQ(Tree->NodeWatcher()->Filter(), 31);  // a list is linked
    EXPECT_EQ(Tree->ParentWatcher()->Directory(), Root);
    EXPECT_EQ(RowTexts(*List), (std::vector<std::string>{"old", "index.html"}));

    Write(Root + "/pages/new.html");
    EXPECT_TRUE(WaitFor([&] { return Row(*List, "new.html") != nullptr; }));
    std::rename((Root + "/pages/new.html").c_str(), (Root + "/pages/renamed.html").c_str());
    EXPECT_TRUE(WaitFor([&] { return Row(*List, "renamed.html") && !Row(*List, "new.html"); }));
    std::filesystem::remove(Root + "/pages/index.html");
    EXPECT_TRUE(WaitFor([&] { return !Row(*List, "index.html"); }));
    // A new sub-folder shows in the tree as well.
    MakeDir(Root + "/pages/fresh");
    EXPECT_TRUE(WaitFor([&] { return Child(Tree->currentItem(), "fresh") != nullptr; }));
    EXPECT_EQ(Tree->Directory(), Root + "/pages");
}

TEST_F(WatchingTest, DeletingTheSelectedFolderSelectsItsParent)
{
    Tree->SetDirectory(Root + "/pages/old");
    std::filesystem::remove_all(Root + "/pages/old");
    ASSERT_TRUE(WaitFor([&] { return Tree->Directory() == Root + "/pages"; }));
    EXPECT_EQ(ChildTexts(Tree->currentItem()), std::vector<std::string>{});
    EXPECT_TRUE(WaitFor([&] { return ListFolder() == Root + "/pages"; }));
    EXPECT_EQ(RowTexts(*List), std::vector<std::string>{"index.html"});
    // The parent is watched in its turn.
    EXPECT_TRUE(WaitFor([&] { return Tree->NodeWatcher() && Tree->NodeWatcher()->Directory() == Root + "/pages"; }));
}

TEST_F(WatchingTest, RenamingTheParentRebuildsTheTree)
{
    MakeDir(Root + "/pages/old/deeper");
    Tree->SetDirectory(Root + "/pages/old/deeper");
    std::rename((Root + "/pages/old").c_str(), (Root + "/pages/older").c_str());
    ASSERT_TRUE(WaitFor([&] { return !Tree->Directory().empty() && Child(Child(Tree->topLevelItem(0), "pages"), "older"); }));
    // The selection went up to a folder that is still there.
    EXPECT_TRUE(std::filesystem::is_directory(Tree->Directory())) << Tree->Directory();
}

TEST_F(WatchingTest, TheRootGoingAwayRebuildsFromTheNearestFolderThatIsLeft)
{
    Tree->setCurrentItem(Tree->topLevelItem(0));
    EXPECT_EQ(Tree->Directory(), Root);
    std::filesystem::remove_all(Root);
    ASSERT_TRUE(WaitFor([&] { return Tree->Directory() == Home(); }));
    EXPECT_EQ(FileNameFromQString(Tree->topLevelItem(0)->text(0)), "Home");
    EXPECT_TRUE(WaitFor([&] { return ListFolder() == Home(); }));
    // Once the folder is back, the next rebuild roots the tree there again.
    MakeDir(Root);
    Tree->Rebuild();
    EXPECT_EQ(FileNameFromQString(Tree->topLevelItem(0)->text(0)), "site");
}

TEST(TreeWatching, WithoutAListOnlySubFoldersAreWatched)
{
    const std::string root = TestSandbox::Folder() + "home/w";
    std::filesystem::create_directories(root + "/a");
    TpyxSystemTreeView tree;
    tree.SetReadDelay(0);
    tree.SetRootFolder(rfCustom);
    tree.SetCustomDir(root);
    tree.show();
    tree.SetDirectory(root + "/a");
    ASSERT_NE(tree.NodeWatcher(), nullptr);
    EXPECT_EQ(tree.NodeWatcher()->Filter(), FileChangeBit(fcDirName));
    EXPECT_EQ(tree.WatchedNode(), tree.currentItem());
    EXPECT_EQ(tree.ParentNode(), tree.topLevelItem(0));
    // Re-creating the window stops both watchers before the nodes go.
    tree.RecreateWnd();
    EXPECT_EQ(tree.Directory(), root + "/a");
}

// ---- the views follow the disk -------------------------------------------------------------------

// A tmpfs mounted for the test; unmounted when it goes, also when the test failed on the way.
class TTmpfs {
public:
    explicit TTmpfs(const std::string& Point) : FPoint(Point)
    {
        std::filesystem::create_directories(Point);
        FMounted = ::mount("none", Point.c_str(), "tmpfs", 0, "size=1m") == 0;
        FError = FMounted ? 0 : errno;
    }
    ~TTmpfs() { Unmount(); }
    TTmpfs(const TTmpfs&) = delete;
    TTmpfs& operator=(const TTmpfs&) = delete;
    bool Mounted() const { return FMounted; }
    int Error() const { return FError; }
    void Unmount()
    {
        if (FMounted)
            ::umount2(FPoint.c_str(), MNT_DETACH);
        FMounted = false;
    }

private:
    std::string FPoint;
    bool FMounted = false;
    int FError = 0;
};

// Whether this process may mount (it runs as root, outside a container that forbids it).
bool MayMount()
{
    const std::string point = TestSandbox::Folder() + "may-mount";
    return TTmpfs(point).Mounted();
}

// The Inspector's file page: the path combo box, the folder tree and the folder list, made in this
// order with one owner, the tree with its read delay as in the program.
class FollowingTest : public ShellViewTest {
protected:
    struct TViews {
        QObject Owner;
        std::unique_ptr<TpyxSystemComboBox> Combo;
        std::unique_ptr<TpyxSystemTreeView> Tree;
        std::unique_ptr<TpyxSystemListView> List;
        int ListReads = 0;

        explicit TViews(const std::string& Root)
        {
            Combo = std::make_unique<TpyxSystemComboBox>(nullptr, &Owner);
            Tree = std::make_unique<TpyxSystemTreeView>(nullptr, &Owner);
            List = std::make_unique<TpyxSystemListView>(nullptr, &Owner);
            Tree->SetRootFolder(rfCustom);
            Tree->SetCustomDir(Root);
            List->resize(300, 200);
            Tree->resize(300, 200);
            List->OnPopulated = [this] { ++ListReads; };
            Combo->show();
            List->show();
            Tree->show();
        }
        ~TViews()
        {
            // The list first, while the tree it hears from is whole.
            List.reset();
            Tree.reset();
            Combo.reset();
        }
        static std::string PathOf(PCItemIDList Pidl)
        {
            return Pidl ? ShellNamespace()->PathFromIDList(Pidl).value_or("<none>") : "<none>";
        }
        std::string ListFolder() const { return PathOf(List->GetCurrentPidl()); }
        std::string ComboFolder() const { return PathOf(Combo->GetCurrentPidl()); }
    };

    // What a case does: the folders it starts from, the folder the user selects, what happens on
    // disk, and the folder the three views must show afterwards with the list's rows.
    struct TCase {
        const char* What;
        std::function<void(const std::string& Dir)> Prepare;
        std::string Select;
        std::function<void(const std::string& Dir, TViews& Views)> Act;
        std::string Shown;
        std::vector<std::string> Rows;
        // How soon the views must show it.
        int WithinMs = 20000;
    };

    void Run(const TCase& c, int Index)
    {
        SCOPED_TRACE(c.What);
        // Each case in a folder of its own: pages/index.html and pages/old/a.html to begin with.
        const std::string dir = Root + "/case" + std::to_string(Index);
        Write(dir + "/pages/index.html");
        Write(dir + "/pages/old/a.html");
        if (c.Prepare)
            c.Prepare(dir);
        TViews views(dir);
        // The user clicks the case's folder, then the folder of the case, which is read after the
        // read delay.
        views.Tree->SetDirectory(dir);
        views.Tree->SetDirectory(dir + "/" + c.Select);
        ASSERT_EQ(views.Tree->Directory(), dir + "/" + c.Select);
        ASSERT_TRUE(WaitFor([&] { return views.ListFolder() == dir + "/" + c.Select; }));
        c.Act(dir, views);
        const std::string shown = c.Shown.empty() ? dir : dir + "/" + c.Shown;
        EXPECT_TRUE(WaitFor(
            [&] {
                return views.Tree->Directory() == shown && views.ListFolder() == shown && views.ComboFolder() == shown &&
                       RowTexts(*views.List) == c.Rows;
            },
            c.WithinMs))
            << "tree " << views.Tree->Directory() << ", list " << views.ListFolder() << ", combo "
            << views.ComboFolder() << ", rows " << ::testing::PrintToString(RowTexts(*views.List));
        EXPECT_TRUE(Dialogs.Messages().empty()) << Dialogs.Messages()[0];
        // The folder shown is watched from now on, however it came to be shown.
        Write(shown + "/later.html");
        EXPECT_TRUE(WaitFor([&] { return Row(*views.List, "later.html") != nullptr; })) << "not watched any more";
    }
};

void RenameInTheTree(TpyxSystemTreeView& Tree, const std::string& NewName)
{
    Tree.editItem(Tree.currentItem(), 0);
    auto* editor = Tree.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "no label editor";
    editor->setText(QString::fromStdString(NewName));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

TEST_F(FollowingTest, TheViewsFollowChangesOnDisk)
{
    // Moves a folder away the moment the list begins to read it again: the window thread is busy
    // then, as when a large folder is read.
    std::atomic<bool> armed{false};
    std::string target;
    SetFolderProbeFunction([&](const std::string& Path) {
        if (armed && Path == target) {
            armed = false;
            // A read that takes long, as of a folder of 20,000 files.
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            std::filesystem::rename(Path, Path + "-moved");
            return ENOENT;
        }
        struct stat st {};
        return ::stat(Path.c_str(), &st) == 0 ? 0 : errno;
    });
    const std::vector<TCase> cases{
        {"a file created in the shown folder", nullptr, "pages",
         [](const std::string& Dir, TViews&) { Write(Dir + "/pages/new.html"); }, "pages",
         {"old", "index.html", "new.html"}},
        {"a file renamed in the shown folder", nullptr, "pages",
         [](const std::string& Dir, TViews&) {
             std::filesystem::rename(Dir + "/pages/index.html", Dir + "/pages/home.html");
         },
         "pages", {"old", "home.html"}},
        {"the shown folder renamed in place in the tree", nullptr, "pages/old",
         [](const std::string&, TViews& Views) { RenameInTheTree(*Views.Tree, "older"); }, "pages/older", {"a.html"}},
        {"the shown folder moved away while it is read again", nullptr, "pages/old",
         [&](const std::string& Dir, TViews&) {
             target = Dir + "/pages/old";
             armed = true;
             Write(Dir + "/pages/old/b.html");
         },
         "pages", {"old-moved", "index.html"}, 3000},
        {"the shown folder of 500 files removed with everything in it",
         [](const std::string& Dir) {
             for (int i = 0; i < 500; ++i)
                 Write(Dir + "/pages/old/f" + std::to_string(i) + ".html");
         },
         "pages/old", [](const std::string& Dir, TViews&) { std::filesystem::remove_all(Dir + "/pages/old"); },
         "pages", {"index.html"}},
        {"the shown folder's parent removed", nullptr, "pages/old",
         [](const std::string& Dir, TViews&) { std::filesystem::remove_all(Dir + "/pages"); }, "", {}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        Run(cases[i], static_cast<int>(i));
    SetFolderProbeFunction(nullptr);
}

// Mounts and unmounts under the shown folder, and elsewhere, where the process may mount.
TEST_F(FollowingTest, TheViewsFollowMountsAndUnmounts)
{
    if (!UsePrivateMounts())
        GTEST_SKIP() << "this process may not have a mount table of its own";
    if (!MayMount())
        GTEST_SKIP() << "this process may not mount a file system";
    std::vector<std::unique_ptr<TTmpfs>> mounts;
    const auto mount = [&](const std::string& Point) {
        mounts.push_back(std::make_unique<TTmpfs>(Point));
        ASSERT_TRUE(mounts.back()->Mounted()) << std::strerror(mounts.back()->Error());
    };
    const std::vector<TCase> cases{
        {"a file system mounted on the shown folder", nullptr, "pages/old",
         [&](const std::string& Dir, TViews&) {
             mount(Dir + "/pages/old");
             Write(Dir + "/pages/old/on-tmpfs.html");
         },
         "pages/old", {"on-tmpfs.html"}},
        {"the file system of the shown folder unmounted",
         [&](const std::string& Dir) {
             mount(Dir + "/pages/old");
             Write(Dir + "/pages/old/on-tmpfs.html");
         },
         "pages/old", [&](const std::string&, TViews&) { mounts.back()->Unmount(); }, "pages/old", {"a.html"}},
        {"a file system unmounted while a folder on it is shown",
         [&](const std::string& Dir) {
             mount(Dir + "/pages/old");
             Write(Dir + "/pages/old/inner/x.html");
         },
         "pages/old/inner", [&](const std::string&, TViews&) { mounts.back()->Unmount(); }, "pages/old", {"a.html"}},
        {"a file system mounted and unmounted somewhere else", nullptr, "pages",
         [&](const std::string& Dir, TViews& Views) {
             const int reads = Views.ListReads;
             mount(Dir + "/elsewhere");
             mounts.back()->Unmount();
             // The tree is rebuilt for each; the list, whose folder they do not touch, reads nothing.
             ASSERT_TRUE(WaitFor([&] { return Views.Tree->Directory() == Dir + "/pages" && !Views.Tree->ReportPending(); }));
             QTest::qWait(300);
             EXPECT_EQ(Views.ListReads, reads);
         },
         "pages", {"old", "index.html"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        Run(cases[i], static_cast<int>(i));
}

// Many changes at once are read once; a folder that changes all the time is read a few times a
// second at most; nothing is read while nothing changes.
TEST_F(FollowingTest, ABurstIsReadOnceAndAFolderThatKeepsChangingIsReadAtABoundedRate)
{
    Write(Root + "/pages/index.html");
    TViews views(Root);
    views.Tree->SetDirectory(Root + "/pages");
    ASSERT_TRUE(WaitFor([&] { return views.ListFolder() == Root + "/pages"; }));
    const int start = views.ListReads;
    // The window thread is busy while the files come (this test runs on it): they are one burst.
    for (int i = 0; i < 200; ++i)
        Write(Root + "/pages/f" + std::to_string(i) + ".html");
    ASSERT_TRUE(WaitFor([&] { return views.List->topLevelItemCount() == 201; }));
    QTest::qWait(400);
    EXPECT_EQ(views.ListReads, start + 1);

    // 100 changes a second for two seconds.
    const int before = views.ListReads;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        const auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < 200; ++i) {
            const std::string file = Root + "/pages/busy" + std::to_string(i % 2) + ".tmp";
            if (i % 4 < 2)
                Write(file);
            else
                std::filesystem::remove(file);
            std::this_thread::sleep_until(next + std::chrono::milliseconds(10 * (i + 1)));
        }
        done = true;
    });
    const auto started = std::chrono::steady_clock::now();
    WaitFor([&] { return done.load(); });
    writer.join();
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // At most one read per quarter second, and the last state read in the end.
    ASSERT_TRUE(WaitFor([&] { return views.List->topLevelItemCount() == 201 && !views.Tree->ReportPending(); }));
    EXPECT_LE(views.ListReads - before, static_cast<int>(seconds * 4) + 2) << seconds << " s";
    EXPECT_GE(views.ListReads - before, 1);
}

// A refresh keeps what the user looks at: the scroll position of the tree and the list, the open
// folders and the list's selection; the rebuild after a mount keeps them too.
TEST_F(FollowingTest, ARefreshKeepsTheScrollPositionTheOpenFoldersAndTheSelection)
{
    for (int i = 0; i < 120; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "d%03d", i);
        MakeDir(Root + "/" + name);
        Write(Root + "/d000/" + name + ".html");
    }
    MakeDir(Root + "/d119/inner");
    TViews views(Root);
    views.List->SetViewStyle(vsReport);
    views.Tree->SetDirectory(Root + "/d000");
    ASSERT_TRUE(WaitFor([&] { return views.List->topLevelItemCount() == 120; }));
    // The user opens the last folder, scrolls the tree down to it and the list to its middle, and
    // selects a file in the list.
    QTreeWidgetItem* last = Child(views.Tree->topLevelItem(0), "d119");
    views.Tree->ExpandNode(last);
    QScrollBar* treeBar = views.Tree->verticalScrollBar();
    QScrollBar* listBar = views.List->verticalScrollBar();
    // The views lay their rows out from the event loop.
    ASSERT_TRUE(WaitFor([&] { return treeBar->maximum() > 0 && listBar->maximum() > 0; }));
    treeBar->setValue(treeBar->maximum());
    listBar->setValue(listBar->maximum() / 2);
    const int treeAt = treeBar->value();
    const int listAt = listBar->value();
    Row(*views.List, "d060.html")->setSelected(true);

    const int reads = views.ListReads;
    Write(Root + "/d000/zzz.html");
    MakeDir(Root + "/d000/sub");
    ASSERT_TRUE(WaitFor([&] { return Row(*views.List, "zzz.html") && Row(*views.List, "sub"); }));
    EXPECT_EQ(views.ListReads, reads + 1);
    EXPECT_EQ(views.Tree->Directory(), Root + "/d000");
    EXPECT_EQ(treeBar->value(), treeAt);
    EXPECT_EQ(listBar->value(), listAt);
    // Looked up again: a mount elsewhere (a test running beside this one may mount) rebuilds the
    // tree with new nodes.
    last = Child(views.Tree->topLevelItem(0), "d119");
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->isExpanded());
    EXPECT_EQ(Texts(views.List->selectedItems()), std::vector<std::string>{"d060.html"});

    views.Tree->Rebuild();
    last = Child(views.Tree->topLevelItem(0), "d119");
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->isExpanded());
    EXPECT_EQ(treeBar->value(), treeAt);
    EXPECT_EQ(views.Tree->Directory(), Root + "/d000");
    // Still watched, by the same watchers, which found the new node of their folder.
    ASSERT_NE(views.Tree->WatchedNode(), nullptr);
    EXPECT_EQ(views.Tree->NodePath(views.Tree->WatchedNode()), Root + "/d000");
    Write(Root + "/d000/after-rebuild.html");
    EXPECT_TRUE(WaitFor([&] { return Row(*views.List, "after-rebuild.html") != nullptr; }));
}

// A symbolic link shows the link arrow over its icon in the tree and in the list.
TEST_F(FollowingTest, SymbolicLinksShowTheLinkArrow)
{
    QtShellTypeInfo types;
    IShellTypeInfo* previous = SetShellTypeInfoBackend(&types);
    MakeDir(Root + "/real");
    Write(Root + "/page.html");
    std::filesystem::create_directory_symlink(Root + "/real", Root + "/linked");
    std::filesystem::create_symlink(Root + "/page.html", Root + "/page-link.html");
    {
        TViews views(Root);
        views.Tree->setCurrentItem(views.Tree->topLevelItem(0));
        ASSERT_TRUE(WaitFor([&] { return Row(*views.List, "page-link.html") != nullptr; }));
        const auto image = [](const QTreeWidgetItem* Item) {
            return Item->data(0, Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
        };
        const QTreeWidgetItem* root = views.Tree->topLevelItem(0);
        const QImage realFolder = image(Child(root, "real"));
        const QImage linkedFolder = image(Child(root, "linked"));
        const QImage page = image(Row(*views.List, "page.html"));
        const QImage pageLink = image(Row(*views.List, "page-link.html"));
        ASSERT_FALSE(realFolder.isNull());
        EXPECT_NE(realFolder, linkedFolder);
        EXPECT_NE(page, pageLink);
        // The arrow sits in the bottom left quarter; the rest of the icon is the item's own.
        for (const auto& [plain, linked] : {std::pair{realFolder, linkedFolder}, std::pair{page, pageLink}}) {
            EXPECT_EQ(plain.copy(8, 0, 8, 8), linked.copy(8, 0, 8, 8));
            EXPECT_NE(plain.copy(0, 8, 8, 8), linked.copy(0, 8, 8, 8));
        }
    }
    SetShellTypeInfoBackend(previous);
}

}  // namespace
