#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QObject>
#include <QScrollBar>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <memory>

#include "ShellViewFixture.h"
#include "platform/ShellContextMenu.h"
#include "platform/ShellNamespace.h"
#include "platform/qt/QtShellDesktop.h"
#include "shellviews/SystemListView.h"
#include "shellviews/SystemTreeView.h"
#include "support/ScriptedContextMenu.h"

namespace {

class ItemCommandsTest : public ShellViewTest {
protected:
    void SetUp() override
    {
        ShellViewTest::SetUp();
        Write(Root + "/a.html");
        Write(Root + "/b.html");
        Write(Root + "/c.html");
        MakeDir(Root + "/dir");
        Tree = std::make_unique<TpyxSystemTreeView>(nullptr, &Owner);
        List = std::make_unique<TpyxSystemListView>(nullptr, &Owner);
        Tree->SetReadDelay(0);
        Tree->SetRootFolder(rfCustom);
        Tree->SetCustomDir(Root);
        List->resize(500, 300);
        List->show();
        Tree->show();
        Tree->setCurrentItem(Tree->topLevelItem(0));
    }
    void TearDown() override
    {
        List.reset();
        Tree.reset();
        ShellViewTest::TearDown();
    }
    void RightClick(QTreeWidget& View, QTreeWidgetItem* Item)
    {
        const QPoint at = View.visualItemRect(Item).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, View.viewport()->mapToGlobal(at));
        QApplication::sendEvent(View.viewport(), &event);
    }
    // A mouse move without a button, as the window system delivers it to the view: straight to
    // the viewport, whatever window lies under the cursor of the offscreen screen (the tree is a
    // top-level window at the same place) and wherever earlier tests left that cursor.
    static void MoveMouse(QTreeWidget& View, QPoint At)
    {
        QMouseEvent event(QEvent::MouseMove, At, View.viewport()->mapToGlobal(At), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(View.viewport(), &event);
    }
    // Types a name into the open label editor and confirms it.
    void TypeLabel(QTreeWidget& View, const QString& Text)
    {
        auto* editor = View.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << "no label editor";
        editor->setText(Text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor hands its text over from the event loop.
        QApplication::processEvents();
    }

    QObject Owner;
    std::unique_ptr<TpyxSystemTreeView> Tree;
    std::unique_ptr<TpyxSystemListView> List;
    ScriptedContextMenu Menu;
};

TEST_F(ItemCommandsTest, RightClickShowsTheMenuOfTheClickedItemOrOfTheSelection)
{
    List->topLevelItem(1)->setSelected(true);
    List->topLevelItem(2)->setSelected(true);
    // An unselected item is selected alone and its menu shown.
    RightClick(*List, Row(*List, "c.html"));
    ASSERT_EQ(Menu.Shown.size(), 1u);
    EXPECT_EQ(Texts(List->selectedItems()), std::vector<std::string>{"c.html"});
    EXPECT_EQ(ScriptedContextMenu::Layout(Menu.Shown[0]),
              "*&Open - Cu&t &Copy - Move to T&rash Rena&me - P&roperties");
    // One of several selected items shows one menu for all of them.
    Row(*List, "a.html")->setSelected(true);
    RightClick(*List, Row(*List, "a.html"));
    ASSERT_EQ(Menu.Shown.size(), 2u);
    EXPECT_EQ(ScriptedContextMenu::Layout(Menu.Shown[1]), "*&Open - Cu&t &Copy - Move to T&rash");
}

TEST_F(ItemCommandsTest, RenameInPlaceRenamesTheFileAndRefusesWhatItMustNot)
{
    int reads = 0;
    List->OnPopulated = [&] { ++reads; };
    Menu.Answers = {cmdRename};
    RightClick(*List, Row(*List, "a.html"));
    TypeLabel(*List, "renamed.html");
    EXPECT_TRUE(std::filesystem::exists(Root + "/renamed.html"));
    EXPECT_FALSE(std::filesystem::exists(Root + "/a.html"));
    // The tree's watcher sees the rename and has the list read again; the items are new then, so
    // the test waits for that read before it holds on to one.
    EXPECT_TRUE(WaitFor([&] { return reads > 0; }));
    QTreeWidgetItem* renamed = Row(*List, "renamed.html");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(List->GetItemPath(renamed), Root + "/renamed.html");

    // A name that is taken is refused with a message, and nothing is replaced.
    Menu.Answers = {cmdRename};
    RightClick(*List, renamed);
    TypeLabel(*List, "b.html");
    EXPECT_EQ(Row(*List, "renamed.html"), renamed);
    EXPECT_EQ(std::filesystem::file_size(Root + "/b.html"), 1u);
    EXPECT_TRUE(std::filesystem::exists(Root + "/renamed.html"));
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_NE(Dialogs.Messages()[0].find("File exists"), std::string::npos) << Dialogs.Messages()[0];

    // An empty name or one with "/" keeps the old one.
    for (const QString& text : {QString(), QString("x/y")}) {
        List->editItem(renamed, 0);
        TypeLabel(*List, text);
        EXPECT_EQ(renamed->text(0), "renamed.html");
        EXPECT_TRUE(std::filesystem::exists(Root + "/renamed.html"));
    }
}

TEST_F(ItemCommandsTest, TreeNodeRenamedInPlaceKeepsItsChildrenReadable)
{
    Write(Root + "/dir/inside.html");
    QTreeWidgetItem* dir = Child(Tree->topLevelItem(0), "dir");
    ASSERT_NE(dir, nullptr);
    Tree->ExpandNode(dir);
    Menu.Answers = {cmdRename};
    RightClick(*Tree, dir);
    EXPECT_EQ(Tree->currentItem(), dir);
    TypeLabel(*Tree, "folder");
    EXPECT_TRUE(std::filesystem::is_directory(Root + "/folder"));
    EXPECT_EQ(Tree->Directory(), Root + "/folder");
    // The root itself is never renamed.
    EXPECT_FALSE(Tree->topLevelItem(0)->flags() & Qt::ItemIsEditable);
}

TEST_F(ItemCommandsTest, DeleteMovesToTheSandboxTrashAndTheListFollows)
{
    QtShellDesktop desktop;
    IShellDesktop* previous = SetShellDesktopBackend(&desktop);
    Dialogs.MessageAnswers = {IDYES};
    Menu.Answers = {cmdDelete};
    RightClick(*List, Row(*List, "b.html"));
    SetShellDesktopBackend(previous);
    EXPECT_FALSE(std::filesystem::exists(Root + "/b.html"));
    const std::string trash = TestSandbox::Folder() + "data/Trash/files/";
    EXPECT_EQ(desktop.LastTrashedPath().compare(0, trash.size(), trash), 0) << desktop.LastTrashedPath();
    EXPECT_TRUE(WaitFor([&] { return !Row(*List, "b.html"); }));
}

TEST_F(ItemCommandsTest, PopupMenuMethodChoosesBetweenTheShellMenuAndTheViewsOwn)
{
    QMenu own;
    List->SetPopupMenu(&own);
    List->SetPopupMenuMethod(pmmUser);
    RightClick(*List, Row(*List, "a.html"));
    EXPECT_TRUE(Menu.Shown.empty());
    EXPECT_TRUE(own.isVisible());
    own.hide();
    List->SetPopupMenuMethod(pmmNone);
    RightClick(*List, Row(*List, "a.html"));
    EXPECT_TRUE(Menu.Shown.empty());
    EXPECT_FALSE(own.isVisible());
    List->SetPopupMenuMethod(pmmContext);
    RightClick(*List, Row(*List, "a.html"));
    EXPECT_EQ(Menu.Shown.size(), 1u);
    EXPECT_FALSE(own.isVisible());
}

TEST_F(ItemCommandsTest, AutoscrollMovesOneLinePerMouseMoveNearTheTopOrTheBottom)
{
    for (int i = 0; i < 60; ++i)
        Write(Root + "/f" + std::to_string(100 + i) + ".txt");
    const TPidlPtr pidl = ShellNamespace()->ParsePath(Root);
    List->ShowFolder(ShellNamespace()->DesktopFolder(), pidl.get(), true);
    List->resize(300, 150);
    List->verticalScrollBar()->setValue(10);
    List->SetAutoscroll(true);
    MoveMouse(*List, QPoint(100, 2));
    EXPECT_EQ(List->verticalScrollBar()->value(), 9);
    MoveMouse(*List, QPoint(101, 3));
    EXPECT_EQ(List->verticalScrollBar()->value(), 8);
    // One font height above the bottom of the rows it scrolls down: the header above the rows
    // and the frame do not move that edge.
    const int fontHeight = QFontMetrics(List->font()).height();
    MoveMouse(*List, QPoint(100, List->viewport()->height() - fontHeight));
    EXPECT_EQ(List->verticalScrollBar()->value(), 9);
    List->SetAutoscroll(false);
    MoveMouse(*List, QPoint(100, 2));
    EXPECT_EQ(List->verticalScrollBar()->value(), 9);
}

}  // namespace
