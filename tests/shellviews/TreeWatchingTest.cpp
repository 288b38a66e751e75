#include <gtest/gtest.h>

#include <QObject>
#include <cstdio>
#include <memory>

#include "ShellViewFixture.h"
#include "platform/FileChangeThread.h"
#include "platform/ShellNamespace.h"
#include "shellviews/SystemListView.h"
#include "shellviews/SystemTreeView.h"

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

}  // namespace
