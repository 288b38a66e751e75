#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTest>
#include <memory>

#include "ShellViewFixture.h"
#include "platform/FileChangeThread.h"
#include "platform/ShellFolder.h"
#include "platform/ShellNamespace.h"
#include "shellviews/SystemComboBox.h"
#include "shellviews/SystemListView.h"
#include "shellviews/SystemTreeView.h"

namespace {

using FamilyTest = ShellViewTest;

std::string PathOf(PCItemIDList Pidl) { return ShellNamespace()->PathFromIDList(Pidl).value_or("<none>"); }

TEST_F(FamilyTest, NewcomersAreTakenByTheViewsWhoseLinkOfTheirKindIsEmpty)
{
    QObject owner;
    TpyxSystemTreeView tree1(nullptr, &owner);
    TpyxSystemListView list1(nullptr, &owner);
    TpyxSystemTreeView tree2(nullptr, &owner);
    TpyxSystemListView list2(nullptr, &owner);
    EXPECT_EQ(tree1.ListView(), &list1);
    EXPECT_EQ(list1.TreeView(), &tree1);
    EXPECT_EQ(tree2.ListView(), &list2);
    EXPECT_EQ(list2.TreeView(), &tree2);
    // A view of another owner, or of none, is never taken.
    TpyxSystemListView stranger;
    QObject other;
    TpyxSystemComboBox foreign(nullptr, &other);
    EXPECT_EQ(tree1.ComboBox(), nullptr);
    {
        // The Inspector's order: combo box, file tree, file list.
        QObject inspector;
        TpyxSystemComboBox combo(nullptr, &inspector);
        auto tree = std::make_unique<TpyxSystemTreeView>(nullptr, &inspector);
        TpyxSystemListView list(nullptr, &inspector);
        EXPECT_EQ(combo.TreeView(), tree.get());
        EXPECT_EQ(combo.ListView(), &list);
        EXPECT_EQ(tree->ComboBox(), &combo);
        EXPECT_EQ(tree->ListView(), &list);
        EXPECT_EQ(list.TreeView(), tree.get());
        EXPECT_EQ(list.ComboBox(), &combo);
        // A view that goes leaves no link behind.
        tree.reset();
        EXPECT_EQ(combo.TreeView(), nullptr);
        EXPECT_EQ(list.TreeView(), nullptr);
    }
}

TEST_F(FamilyTest, TreeSelectionReachesTheListAndTheComboBox)
{
    Write(Root + "/docs/a.html");
    Write(Root + "/docs/b.css");
    QObject owner;
    TpyxSystemComboBox combo(nullptr, &owner);
    TpyxSystemTreeView tree(nullptr, &owner);
    TpyxSystemListView list(nullptr, &owner);
    tree.SetReadDelay(0);
    tree.SetRootFolder(rfFileSystem);
    combo.show();
    list.show();
    tree.show();
    tree.SetDirectory(Root + "/docs");
    EXPECT_EQ(PathOf(list.GetCurrentPidl()), Root + "/docs");
    EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"a.html", "b.css"}));
    EXPECT_EQ(PathOf(combo.GetCurrentPidl()), Root + "/docs");
    EXPECT_EQ(combo.currentText(), "docs");

    // Picking an entry of the combo box moves the tree and the list to it.
    const int home = combo.findText("Home");
    ASSERT_GE(home, 0);
    combo.setCurrentIndex(home);
    combo.Click();
    EXPECT_EQ(tree.Directory(), Home());
    EXPECT_EQ(PathOf(list.GetCurrentPidl()), Home());
    EXPECT_EQ(Row(list, "site")->text(2), "Folder");

    // Entering a folder in the list takes the tree and the combo box along.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(Row(list, "site")).center());
    EXPECT_EQ(tree.Directory(), Root);
    EXPECT_EQ(PathOf(combo.GetCurrentPidl()), Root);
}

TEST_F(FamilyTest, ReadDelayNotifiesOnceAfterTheLastChange)
{
    for (const char* name : {"a", "b", "c"})
        MakeDir(Root + "/" + name);
    QObject owner;
    TpyxSystemTreeView tree(nullptr, &owner);
    TpyxSystemListView list(nullptr, &owner);
    tree.SetRootFolder(rfCustom);
    tree.SetCustomDir(Root);
    tree.SetReadDelay(150);
    list.show();
    tree.show();
    int reads = 0;
    list.OnPopulated = [&] { ++reads; };
    // The first selection after creation is passed on at once, and watched from then on.
    tree.SetDirectory(Root + "/a");
    EXPECT_EQ(reads, 1);
    ASSERT_NE(tree.NodeWatcher(), nullptr);
    EXPECT_EQ(tree.NodeWatcher()->Directory(), Root + "/a");
    tree.SetDirectory(Root + "/b");
    tree.SetDirectory(Root + "/c");
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(tree.DelayPending());
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(WaitFor([&] { return reads == 2; }));
    EXPECT_GE(timer.elapsed(), 100);
    EXPECT_EQ(PathOf(list.GetCurrentPidl()), Root + "/c");
    EXPECT_NE(tree.NodeWatcher(), nullptr);
    QTest::qWait(250);
    EXPECT_EQ(reads, 2);
    // Without a delay every change goes at once.
    tree.SetReadDelay(0);
    tree.SetDirectory(Root + "/a");
    EXPECT_EQ(reads, 3);
}

TEST_F(FamilyTest, OneViewHearsOfDeviceChangesUntilItGoes)
{
    MakeDir(Root + "/a");
    auto first = std::make_unique<TpyxSystemListView>();
    TpyxSystemTreeView tree;
    tree.SetReadDelay(0);
    tree.SetRootFolder(rfCustom);
    tree.SetCustomDir(Root);
    tree.show();
    EXPECT_EQ(SystemControlPack::DeviceHookView(), first.get());
    first.reset();
    // Nobody hears of it until another view is made.
    EXPECT_EQ(SystemControlPack::DeviceHookView(), nullptr);
    SystemControlPack::DeviceChanged();
    TpyxSystemTreeView second;
    EXPECT_EQ(SystemControlPack::DeviceHookView(), &second);
    second.SetReadDelay(0);
    second.SetRootFolder(rfCustom);
    second.SetCustomDir(Root);
    second.show();
    MakeDir(Root + "/b");
    SystemControlPack::DeviceChanged();
    EXPECT_EQ(ChildTexts(second.topLevelItem(0)), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ChildTexts(tree.topLevelItem(0)), std::vector<std::string>{"a"});
}

// A record still alive when the process ends is told on the error output; an exception thrown
// from the static destruction would end the program with an abort instead of its own exit code.
TEST(FamilyLeftovers, ARecordLeftAtTheEndIsReportedAndTheProcessEndsNormally)
{
    EXPECT_EQ(SystemControlPack::LeftoverReport(), "");
    {
        TFolderItemData record;
        EXPECT_NE(SystemControlPack::LeftoverReport().find("Memory Leak Detected."), std::string::npos);
    }
    EXPECT_EQ(SystemControlPack::LeftoverReport(), "");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Still reachable, so that only the module's own check speaks of it.
            static TFolderItemData* leftover = new TFolderItemData;
            (void)leftover;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "orvane: Memory Leak Detected\\.  Not all folder data was freed\\. \\(1 folder record");
}

}  // namespace
