/*
 * Checks how a recent-files list shows itself in real Qt menus. A test builds menus, wraps an
 * anchor action or a popup in a QtMRUMenu, hands that wrapper to a TpyxMRUFileList and adds paths;
 * the resulting menu is flattened to lines and compared with the wanted ones. Menus and wrappers
 * are declared before the list, so that the list is destroyed first and can still take its items
 * out of them. The last test destroys the menus early on purpose.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <memory>
#include <string>
#include <vector>

#include "app/MRUFileList.h"
#include "app/qt/QtMRUMenu.h"

namespace {

// One line per action; a submenu's actions indented by two blanks, hidden ones marked.
void DumpActions(const QWidget* Widget, const std::string& Indent, std::vector<std::string>& Lines)
{
    for (const QAction* action : Widget->actions()) {
        std::string line = Indent + (action->isSeparator() ? std::string("-") : action->text().toStdString());
        if (!action->isVisible())
            line += " (hidden)";
        Lines.push_back(line);
        // An action without a submenu gives null here, which ends the recursion.
        if (const QMenu* menu = action->menu())
            DumpActions(menu, Indent + "  ", Lines);
    }
}

std::vector<std::string> Dump(const QWidget* Widget)
{
    std::vector<std::string> lines;
    DumpActions(Widget, "", lines);
    return lines;
}

// Searches depth first, submenus included, for the exact caption with its ampersand. Hidden
// actions count too; nullptr means no match.
QAction* FindAction(const QWidget* Widget, const QString& Text)
{
    for (QAction* action : Widget->actions()) {
        if (action->text() == Text)
            return action;
        if (const QMenu* menu = action->menu())
            if (QAction* found = FindAction(menu, Text))
                return found;
    }
    return nullptr;
}

// The main window's File menu with its hidden anchor of the recent files.
struct FileMenu {
    QMenu File{"&File"};
    QAction* Reopen1 = nullptr;
    FileMenu()
    {
        File.addAction("&New");
        File.addAction("&Open...");
        Reopen1 = File.addAction("Reopen1");
        // Hidden but still in the menu, the action marks a place: the list's entries appear just
        // before it.
        Reopen1->setVisible(false);
        File.addAction("E&xit");
    }
};

// The list goes on using Reopen1 at later changes, so the wrapper must live as long as it is
// attached.
void SetUpAsMainWindow(TpyxMRUFileList& List, IMRUMenu& Reopen1)
{
    List.SetAutoSave(false);
    List.SetMaximum(10);
    List.SetUseSubmenu(true);
    List.SetInsertSeparator(false);
    List.SetSubmenuName("&Reopen");
    List.SetFileMenu(&Reopen1);
    List.SetTextWidthFunc(QtMRUMenu::MenuTextWidth);
}

const std::vector<std::string> kUntouched = {"&New", "&Open...", "Reopen1 (hidden)", "E&xit"};

// Bound by address to the list's click event, so a recorder must outlive the clicks.
struct ClickRecorder {
    std::vector<std::string> Files;
    void Click(TObject*, const std::string& FileName) { Files.push_back(FileName); }
};

}  // namespace

TEST(QtMRUMenu, MainWindowLayoutOnAQMenu)
{
    FileMenu menu;
    QtMRUMenu reopen(menu.Reopen1);
    {
        // The inner scope destroys the list while the menu and its wrapper still live, so the
        // check after it sees what the destructor left.
        TpyxMRUFileList list;
        SetUpAsMainWindow(list, reopen);
        for (const char* path : {"/p/a.htm", "/p/b.htm", "/p/c.htm"})
            list.AddItem(path);
        // The newest path gets number 1: a, b and c were added in that order, so c leads.
        const std::vector<std::string> want = {
            "&New",
            "&Open...",
            "&Reopen",
            "  &1 /p/c.htm",
            "  &2 /p/b.htm",
            "  &3 /p/a.htm",
            "  -",
            "  &Clear MRU List",
            "  &Remove Obsolete",
            "Reopen1 (hidden)",
            "E&xit",
        };
        EXPECT_EQ(Dump(&menu.File), want);
        // Adding a known path moves it to the top instead of making a second entry; index 3 is the
        // first line inside the submenu.
        list.AddItem("/p/a.htm");
        EXPECT_EQ(Dump(&menu.File)[3], "  &1 /p/a.htm");
        EXPECT_EQ(Dump(&menu.File).size(), want.size());
    }
    // The list takes its items with it.
    EXPECT_EQ(Dump(&menu.File), kUntouched);
}

TEST(QtMRUMenu, ClicksThroughTheMenu)
{
    FileMenu menu;
    QMenu popup;
    QtMRUMenu reopen(menu.Reopen1);
    QtMRUMenu popupMenu(&popup);
    ClickRecorder recorder;
    TpyxMRUFileList list;
    SetUpAsMainWindow(list, reopen);
    list.SetPopupMenu(&popupMenu);
    list.OnMRUItemClick = TMRUItemClickEvent::Bind<&ClickRecorder::Click>(&recorder);
    for (const char* path : {"/p/a.htm", "/p/b.htm", "/p/c.htm"})
        list.AddItem(path);

    // The clicked item goes from the rebuilt menu at once and is deleted once the click is over.
    FindAction(&menu.File, "&2 /p/b.htm")->trigger();
    EXPECT_EQ(recorder.Files, std::vector<std::string>{"/p/b.htm"});
    // With b gone from c, b, a, the path a moves up from number 3 to 2.
    EXPECT_EQ(FindAction(&menu.File, "&2 /p/b.htm"), nullptr);
    EXPECT_NE(FindAction(&menu.File, "&2 /p/a.htm"), nullptr);
    // No event loop runs between the clicks, so the deferred deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    FindAction(&popup, "&1 /p/c.htm")->trigger();
    EXPECT_EQ(recorder.Files, (std::vector<std::string>{"/p/b.htm", "/p/c.htm"}));
    // A popup shows the bare files, without a submenu, separators or commands.
    EXPECT_EQ(Dump(&popup), std::vector<std::string>{"&1 /p/a.htm"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    FindAction(&menu.File, "&Clear MRU List")->trigger();
    EXPECT_EQ(list.Items().Count(), 0);
    EXPECT_EQ(Dump(&menu.File), kUntouched);
    EXPECT_EQ(Dump(&popup), std::vector<std::string>{});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    list.AddItem("/p/d.htm");
    EXPECT_NE(FindAction(&menu.File, "&1 /p/d.htm"), nullptr);
    EXPECT_EQ(Dump(&popup), std::vector<std::string>{"&1 /p/d.htm"});
}

TEST(QtMRUMenu, AnchorWithItemsOfItsOwnAndDefaults)
{
    QMenu file("&File");
    QMenu* recent = file.addMenu("&Recent");
    recent->addAction("Older...");
    file.addAction("E&xit");
    QtMRUMenu anchor(recent->menuAction());
    TpyxMRUFileList list;
    list.SetAutoSave(false);
    list.SetFileMenu(&anchor);
    list.AddItem("/a");
    // Here the anchor already has a submenu: the entries go into it, set off by a separator from
    // the item it had.
    EXPECT_EQ(Dump(&file), (std::vector<std::string>{"&Recent", "  Older...", "  -", "  &1 /a", "  -",
                                                     "  &Clear MRU List", "  &Remove Obsolete", "E&xit"}));
    list.SetFileMenu(nullptr);
    EXPECT_EQ(Dump(&file), (std::vector<std::string>{"&Recent", "  Older...", "E&xit"}));
}

TEST(QtMRUMenu, LongPathsFitTheCaptionWidth)
{
    QMenu popup;
    QtMRUMenu popupMenu(&popup);
    TpyxMRUFileList list;
    list.SetAutoSave(false);
    list.SetTextWidthFunc(QtMRUMenu::MenuTextWidth);
    list.SetPopupMenu(&popupMenu);
    const std::string path = "/home/someone/projects/website/public/pages/archive/2001/index.html";
    list.AddItem(path);

    const std::string caption = Dump(&popup).at(0);
    ASSERT_EQ(caption.substr(0, 3), "&1 ");
    const std::string shown = caption.substr(3);
    EXPECT_NE(shown, path);
    EXPECT_EQ(shown.substr(shown.size() - 11), "/index.html");
    EXPECT_LE(QtMRUMenu::MenuTextWidth(shown), 200);
    // Being wider than the bare file name means that some of the folder part was kept.
    EXPECT_GT(QtMRUMenu::MenuTextWidth(shown), QtMRUMenu::MenuTextWidth("index.html"));
}

TEST(QtMRUMenu, MenusThatGoFirst)
{
    auto popup = std::make_unique<QMenu>();
    auto file = std::make_unique<FileMenu>();
    QtMRUMenu popupMenu(popup.get());
    QtMRUMenu reopen(file->Reopen1);
    TpyxMRUFileList list;
    SetUpAsMainWindow(list, reopen);
    list.SetPopupMenu(&popupMenu);
    list.AddItem("/a");
    popup.reset();
    file.reset();
    // Rebuilding and destroying the list must not reach the deleted menus.
    list.AddItem("/b");
    EXPECT_EQ(reopen.Parent(), nullptr);
    EXPECT_EQ(popupMenu.Count(), 0);
}
