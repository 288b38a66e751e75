#include <gtest/gtest.h>

#include <memory>

#include "ShellViewFixture.h"
#include "shellviews/SystemTreeView.h"

namespace {

using TreeTest = ShellViewTest;

// A tree over the test's site folder, shown, passing selections on at once.
std::unique_ptr<TpyxSystemTreeView> SiteTree(const std::string& Root, bool Show = true)
{
    auto tree = std::make_unique<TpyxSystemTreeView>();
    tree->SetReadDelay(0);
    tree->SetRootFolder(rfCustom);
    tree->SetCustomDir(Root);
    if (Show)
        tree->show();
    return tree;
}

TEST_F(TreeTest, ReadsChildrenOnFirstExpansionInNameOrder)
{
    MakeDir(Root + "/beta/inner");
    MakeDir(Root + "/Alpha");
    MakeDir(Root + "/gamma");
    Write(Root + "/page.html");
    auto tree = SiteTree(Root);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(FileNameFromQString(root->text(0)), "site");
    // The root is expanded; its children are folders only, without case in the order.
    EXPECT_EQ(ChildTexts(root), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    QTreeWidgetItem* beta = Child(root, "beta");
    // Not read until expanded, but it shows that it can be.
    EXPECT_EQ(beta->childCount(), 0);
    EXPECT_EQ(beta->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(Child(root, "gamma")->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    int populated = 0;
    tree->OnPopulated = [&](QTreeWidgetItem* node) { populated += node == beta; };
    beta->setExpanded(true);
    EXPECT_EQ(ChildTexts(beta), std::vector<std::string>{"inner"});
    EXPECT_EQ(populated, 1);
    // A second expansion reads nothing again, but is reported again.
    MakeDir(Root + "/beta/later");
    beta->setExpanded(false);
    beta->setExpanded(true);
    EXPECT_EQ(ChildTexts(beta), std::vector<std::string>{"inner"});
    EXPECT_EQ(populated, 2);
}

TEST_F(TreeTest, DotFoldersFollowShowHiddenDirs)
{
    MakeDir(Root + "/.git");
    MakeDir(Root + "/src");
    auto tree = SiteTree(Root);
    EXPECT_EQ(ChildTexts(tree->topLevelItem(0)), (std::vector<std::string>{".git", "src"}));
    tree->SetShowHiddenDirs(false);
    tree->Rebuild();
    EXPECT_EQ(ChildTexts(tree->topLevelItem(0)), std::vector<std::string>{"src"});
}

TEST_F(TreeTest, MasksMatchTheFileNameNeverItsFolder)
{
    // On full paths "*.htm*" would pass everything below "site.html_files", and a mask that
    // starts with a letter would pass nothing.
    Write(Root + "/index.HTML");
    Write(Root + "/style.css");
    Write(Root + "/site.html_files/picture.png");
    Write(Root + "/site.html_files/frame.htm");
    Write(Root + "/readme.txt");
    auto tree = SiteTree(Root);
    tree->SetShowFiles(true);
    tree->SetFileMask("*.htm*;read*");
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(ChildTexts(root), (std::vector<std::string>{"site.html_files", "index.HTML", "readme.txt"}));
    QTreeWidgetItem* files = Child(root, "site.html_files");
    tree->ExpandNode(files);
    EXPECT_EQ(ChildTexts(files), std::vector<std::string>{"frame.htm"});
}

TEST_F(TreeTest, DirectorySetBeforeTheWindowIsSelectedWhenItIsCreated)
{
    MakeDir(Root + "/a/b/c");
    auto tree = SiteTree(Root, false);
    tree->SetDirectory(Root + "/a/b");
    EXPECT_EQ(tree->Directory(), "");  // no window yet
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    tree->show();
    EXPECT_EQ(tree->Directory(), Root + "/a/b");
    // Relative to the root works too; a path that does not exist changes nothing.
    tree->SetDirectory("a/b/c");
    EXPECT_EQ(tree->Directory(), Root + "/a/b/c");
    tree->SetDirectory(Root + "/a/missing");
    EXPECT_EQ(tree->Directory(), Root + "/a/b/c");
    // Re-creating the window (checkboxes) keeps the folder selected.
    tree->SetCheckboxes(true);
    EXPECT_EQ(tree->Directory(), Root + "/a/b/c");
    EXPECT_TRUE(tree->currentItem()->flags() & Qt::ItemIsUserCheckable);
}

TEST_F(TreeTest, HiddenFolderSelectsTheDeepestNodeOnTheWay)
{
    MakeDir(Root + "/a/.hidden/deep");
    auto tree = SiteTree(Root, false);
    tree->SetShowHiddenDirs(false);
    tree->show();
    tree->SetDirectory(Root + "/a/.hidden/deep");
    EXPECT_EQ(tree->Directory(), Root + "/a");
}

TEST_F(TreeTest, FileSystemRootShowsComputerWithHomeAndFileSystem)
{
    MakeDir(Home() + "/work/pages");
    auto tree = std::make_unique<TpyxSystemTreeView>();
    tree->SetReadDelay(0);
    tree->SetRootFolder(rfFileSystem);
    tree->show();
    QTreeWidgetItem* computer = tree->topLevelItem(0);
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(FileNameFromQString(computer->text(0)), "Computer");
    const auto children = ChildTexts(computer);
    ASSERT_GE(children.size(), 2u);
    EXPECT_EQ(children[0], "Home");
    EXPECT_EQ(children[1], "File System");
    EXPECT_EQ(tree->Directory(), "");  // nothing selected yet
    tree->SetDirectory(Home() + "/work/pages");
    EXPECT_EQ(tree->Directory(), Home() + "/work/pages");
    // Computer has no path of its own.
    tree->setCurrentItem(computer);
    EXPECT_EQ(tree->Directory(), "");
    EXPECT_EQ(tree->Version(), "TpyxSystemTreeView v0.98.4 Beta");
}

TEST_F(TreeTest, CaptionNamesTheRootAtOnceWhateverTheRoot)
{
    auto tree = SiteTree(Root);
    tree->SetCustomDirCaption("Code snippets");
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Code snippets");
    tree->Rebuild();
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Code snippets");
    // A root that does not exist gives an empty tree, without a message.
    tree->SetCustomDir(Root + "/nothing");
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_TRUE(Dialogs.Messages().empty());
}

TEST_F(TreeTest, RebuildKeepsTheSelectionAndItsExpansion)
{
    MakeDir(Root + "/a/b");
    auto tree = SiteTree(Root);
    tree->SetDirectory(Root + "/a");
    tree->ExpandNode(tree->currentItem());
    tree->Rebuild();
    EXPECT_EQ(tree->Directory(), Root + "/a");
    EXPECT_TRUE(tree->currentItem()->isExpanded());
    EXPECT_EQ(ChildTexts(tree->currentItem()), std::vector<std::string>{"b"});
}

}  // namespace
