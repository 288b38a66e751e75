/*
 * Builds context menus for files in a sandboxed home folder and runs scripted choices from them. A
 * test that runs a command queues answers in Ui and Dialogs_, calls DisplayContextMenu or
 * PerformDefaultVerb, and then reads what reached the recording desktop, the clipboard, the
 * message list or the properties list. Items are given as pidls relative to the folder that the
 * menu is built for, and the fixture keeps those pidls alive for the whole test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/ShellContextMenu.h"
#include "platform/ShellDesktop.h"
#include "platform/ShellFolder.h"
#include "platform/TestReadOnlyFolder.h"
#include "support/RecordingShellDesktop.h"
#include "support/ScriptedContextMenu.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSandbox.h"

namespace {

using Items = std::vector<std::string>;

void Touch(const std::string& path, const std::string& bytes = "")
{
    // An ofstream does not create folders, so the parents have to exist first. The temporary
    // stream closes at the end of its statement, which puts the bytes in the file before the
    // function returns.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// symlink_status looks at the link itself, so a link whose target is gone still counts as
// existing.
bool Exists(const std::string& path) { return std::filesystem::exists(std::filesystem::symlink_status(path)); }

// Menus over the sandbox's home: w/{page.html, two words.txt, dir/}.
class ShellContextMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The last character of the sandbox folder is dropped because the pieces joined to it
        // bring their own slash.
        const std::string root = TestSandbox::Folder().substr(0, TestSandbox::Folder().size() - 1);
        Home = root + "/home";
        W = Home + "/w";
        Touch(W + "/page.html", "<p>x</p>");
        // The five bytes and the mode set below, which does not depend on the umask, come back in
        // the Properties test as "5 bytes" and "-rw-r--r-- (644)".
        Touch(W + "/two words.txt", "hello");
        ::chmod((W + "/two words.txt").c_str(), 0644);
        std::filesystem::create_directories(W + "/dir");
        TShellEnvironment env;
        env.Folders.Home = Home;
        env.Folders.Desktop = Home + "/Desktop";
        env.Mounts = {{"/", "/dev/sda1", "ext4", "", false, false}};
        Ns = std::make_shared<TShellNamespace>(env);
        // The list from ParsePath is a temporary that lives until the end of this statement, long
        // enough for BindToFolder to use it.
        Folder = Ns->BindToFolder(Ns->ParsePath(W).get());
        ASSERT_NE(Folder, nullptr);
        // page.html alone has a type with applications, so it alone gets an Open With sub-menu.
        // The order of the two entries is the order in that sub-menu.
        Desktop.Types[W + "/page.html"] = "text/html";
        Desktop.Applications["text/html"] = {{"web.desktop", "Web Browser"}, {"edit.desktop", "Text Editor"}};
    }

    // Turns names into child items of Folder and hands out raw pointers, while FLists keeps the
    // owners until the fixture is destroyed. A name need not exist on disk, which lets a test ask
    // for "missing".
    std::vector<PCItemIDList> Items_(std::initializer_list<const char*> names)
    {
        std::vector<PCItemIDList> items;
        for (const char* name : names) {
            FLists.push_back(MakePidl({std::string("F") + name}));
            items.push_back(FLists.back().get());
        }
        return items;
    }

    std::string Menu(std::initializer_list<const char*> names)
    {
        return ScriptedContextMenu::Layout(BuildContextMenu(*Folder, Items_(names)));
    }

    std::string Home, W;
    std::shared_ptr<TShellNamespace> Ns;
    std::shared_ptr<TShellFolder> Folder;
    RecordingShellDesktop Desktop;
    ScriptedContextMenu Ui;
    ScriptedDialogs Dialogs_;

private:
    std::vector<TPidlPtr> FLists;
};

}  // namespace

// In these layouts brackets hold a sub-menu, a lone - is a separator, & stands before the access
// key, and ~ marks commands that a read-only folder disables.
TEST_F(ShellContextMenuTest, WhatEachKindOfItemOffers)
{
    EXPECT_EQ(Menu({"page.html"}),
              "*&Open Open &With[Web Browser,Text Editor] - Cu&t &Copy - Move to T&rash Rena&me - P&roperties");
    EXPECT_EQ(Menu({"two words.txt"}), "*&Open - Cu&t &Copy - Move to T&rash Rena&me - P&roperties");  // no applications known
    EXPECT_EQ(Menu({"dir"}), "*&Open - Cu&t &Copy - Move to T&rash Rena&me - P&roperties");
    // With two items selected, Open With, Rename and Properties drop out, although page.html alone
    // would have them.
    EXPECT_EQ(Menu({"page.html", "dir"}), "*&Open - Cu&t &Copy - Move to T&rash");
    EXPECT_EQ(Menu({"missing"}), "");

    const auto computer = Ns->BindToFolder(MakePidl({"Vcomputer"}).get());
    // V items are virtual places and M items are mount roots. Neither can be cut, copied or
    // renamed from here, so just Open and Properties are left.
    const TPidlPtr home = MakePidl({"Vhome"}), fs = MakePidl({"M/"});
    EXPECT_EQ(ScriptedContextMenu::Layout(BuildContextMenu(*computer, {home.get()})), "*&Open - P&roperties");
    EXPECT_EQ(ScriptedContextMenu::Layout(BuildContextMenu(*computer, {fs.get()})), "*&Open - P&roperties");
    const auto desktop = Ns->DesktopFolder();
    const TPidlPtr computerItem = MakePidl({"Vcomputer"});
    EXPECT_EQ(ScriptedContextMenu::Layout(BuildContextMenu(*desktop, {computerItem.get()})), "");

    // What changes the folder is offered only where the folder can be changed.
    ReadOnlyFolder locked(W);
    // Where the folder could not be made read-only this check is passed over. Open, Copy and
    // Properties stay enabled because they leave the folder as it is.
    if (locked.Done()) {
        EXPECT_EQ(Menu({"two words.txt"}), "*&Open - ~Cu&t &Copy - ~Move to T&rash ~Rena&me - P&roperties");
    }
}

TEST_F(ShellContextMenuTest, HintsCarryVerbAndHelp)
{
    const TContextMenu menu = BuildContextMenu(*Folder, Items_({"page.html"}));
    // Stops here on an empty menu, since the lines below index into it.
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu[0].Hint(), "open|Opens the item with the application the desktop uses for it.");
    EXPECT_EQ(menu[1].Hint(), "");  // the sub-menu's header
    EXPECT_EQ(menu[1].SubItems[1].Hint(), "openwith|Opens the item with Text Editor.");
    EXPECT_EQ(menu[2].Hint(), "");  // a separator
}

TEST_F(ShellContextMenuTest, NoMenuForComputerOrTheDesktop)
{
    const auto desktop = Ns->DesktopFolder();
    const TPidlPtr computer = MakePidl({"Vcomputer"});
    // Starts as true so that the check below proves the call clears it even when no menu is shown.
    bool rename = true;
    EXPECT_FALSE(DisplayContextMenu(*desktop, {computer.get()}, nullptr, {5, 6}, rename));
    EXPECT_FALSE(rename);
    EXPECT_TRUE(Ui.Shown.empty());
    EXPECT_FALSE(PerformDefaultVerb(*desktop, {computer.get()}, nullptr));
    EXPECT_TRUE(Desktop.Calls.empty());
}

TEST_F(ShellContextMenuTest, RenameIsReportedNotRun)
{
    // There is one answer for two menus: the second DisplayContextMenu finds the queue empty,
    // which counts as dismissing the menu.
    Ui.Answers = {cmdRename};
    bool rename = false;
    EXPECT_TRUE(DisplayContextMenu(*Folder, Items_({"page.html"}), nullptr, {10, 20}, rename));
    // Choosing Rename just sets this flag and leaves the file alone; the caller has to carry out
    // the renaming.
    EXPECT_TRUE(rename);
    EXPECT_EQ(Ui.Points.at(0), (TPoint{10, 20}));
    EXPECT_TRUE(Exists(W + "/page.html"));
    EXPECT_TRUE(Desktop.Calls.empty());

    // Dismissed: true, nothing run, no rename.
    EXPECT_TRUE(DisplayContextMenu(*Folder, Items_({"page.html"}), nullptr, {10, 20}, rename));
    EXPECT_FALSE(rename);
    EXPECT_TRUE(Desktop.Calls.empty());
}

TEST_F(ShellContextMenuTest, OpenAndOpenWith)
{
    bool rename = false;
    // Applications are numbered from cmdOpenWithFirst in sub-menu order, so + 1 picks the second
    // one, edit.desktop.
    Ui.Answers = {cmdOpen, cmdOpenWithFirst + 1};
    EXPECT_TRUE(DisplayContextMenu(*Folder, Items_({"page.html"}), nullptr, {}, rename));
    EXPECT_TRUE(DisplayContextMenu(*Folder, Items_({"page.html"}), nullptr, {}, rename));
    EXPECT_TRUE(PerformDefaultVerb(*Folder, Items_({"dir"}), nullptr));
    EXPECT_EQ(Desktop.Calls, (Items{"open " + W + "/page.html", "openwith edit.desktop " + W + "/page.html",
                                    "open " + W + "/dir"}));

    // A failure is the command's result and is told to the user.
    Desktop.Failing.insert(W + "/page.html");
    EXPECT_FALSE(PerformDefaultVerb(*Folder, Items_({"page.html"}), nullptr));
    ASSERT_EQ(Dialogs_.Messages().size(), 1u);
    EXPECT_EQ(Dialogs_.Messages()[0], "Cannot open \"" + W + "/page.html\": refused by the test");

    // An open still at work is no failure yet: told about only if it fails when it ends.
    Desktop.Pending.insert(W + "/dir");
    EXPECT_TRUE(PerformDefaultVerb(*Folder, Items_({"dir"}), nullptr));
    EXPECT_TRUE(PerformDefaultVerb(*Folder, Items_({"dir"}), nullptr));
    // Both calls returned true and left a callback here, while the message count is still 1 from
    // the failure above.
    ASSERT_EQ(Desktop.PendingEnds.size(), 2u);
    EXPECT_EQ(Dialogs_.Messages().size(), 1u);
    // An empty string ends an open with success and shows nothing. Any text is the reason for a
    // failure, so the second callback brings the messages from 1 to 2.
    Desktop.PendingEnds[0]("");
    Desktop.PendingEnds[1]("No application could open it.");
    ASSERT_EQ(Dialogs_.Messages().size(), 2u);
    EXPECT_EQ(Dialogs_.Messages()[1], "Cannot open \"" + W + "/dir\": No application could open it.");
}

TEST_F(ShellContextMenuTest, CutAndCopyPutFilesOnTheClipboard)
{
    bool rename = false;
    Ui.Answers = {cmdCopy};
    EXPECT_TRUE(DisplayContextMenu(*Folder, Items_({"two words.txt", "dir"}), nullptr, {}, rename));
    const std::string a = "file://" + W + "/two%20words.txt", b = "file://" + W + "/dir";
    // The whole clipboard is compared, so a copy must not leave the KDE cut marker behind. The
    // first format joins its lines with \n and has no final one, while the URI list closes each
    // line with \r\n.
    EXPECT_EQ(Clipboard().GetAll(), (IClipboard::TFormats{{"x-special/gnome-copied-files", "copy\n" + a + "\n" + b},
                                                           {"text/uri-list", a + "\r\n" + b + "\r\n"}}));
    Ui.Answers = {cmdCut};
    EXPECT_TRUE(DisplayContextMenu(*Folder, Items_({"dir"}), nullptr, {}, rename));
    EXPECT_EQ(Clipboard().GetData("x-special/gnome-copied-files"), "cut\n" + b);
    EXPECT_EQ(Clipboard().GetData("application/x-kde-cutselection"), "1");
    // Nothing moved yet: a file manager moves them when they are pasted.
    EXPECT_TRUE(Exists(W + "/dir"));
}

TEST_F(ShellContextMenuTest, MoveToTrashAsksFirst)
{
    bool rename = false;
    Ui.Answers = {cmdDelete, cmdDelete};
    // The answers go to the two menus in turn: IDNO ends the first before the desktop is called,
    // and IDYES lets the second through with one question for both items.
    Dialogs_.MessageAnswers = {IDNO, IDYES};
    EXPECT_FALSE(DisplayContextMenu(*Folder, Items_({"page.html"}), nullptr, {}, rename));
    EXPECT_TRUE(Desktop.Calls.empty());
    EXPECT_TRUE(DisplayContextMenu(*Folder, Items_({"page.html", "dir"}), nullptr, {}, rename));
    EXPECT_EQ(Desktop.Calls, (Items{"trash " + W + "/page.html", "trash " + W + "/dir"}));
    EXPECT_EQ(Dialogs_.Messages(),
              (Items{"Move \"page.html\" to the trash?", "Move these 2 items to the trash?"}));

    // A failed move is reported, and the others still go.
    Desktop.Calls.clear();
    Desktop.Failing.insert(W + "/page.html");
    Ui.Answers = {cmdDelete};
    // IDYES answers the question and IDOK closes the error message about page.html. The result is
    // false although dir was moved.
    Dialogs_.MessageAnswers = {IDYES, IDOK};
    EXPECT_FALSE(DisplayContextMenu(*Folder, Items_({"page.html", "dir"}), nullptr, {}, rename));
    EXPECT_EQ(Desktop.Calls.size(), 2u);
    EXPECT_EQ(Dialogs_.Messages().back(), "Cannot move \"" + W + "/page.html\" to the trash: refused by the test");
}

TEST_F(ShellContextMenuTest, Properties)
{
    ::symlink((W + "/two words.txt").c_str(), (W + "/link").c_str());
    bool rename = false;
    Ui.Answers = {cmdProperties, cmdProperties};
    EXPECT_TRUE(DisplayContextMenu(*Folder, Items_({"two words.txt"}), nullptr, {}, rename));
    EXPECT_TRUE(DisplayContextMenu(*Folder, Items_({"link"}), nullptr, {}, rename));
    ASSERT_EQ(Ui.PropertiesShown.size(), 2u);
    const TShellProperties& p = Ui.PropertiesShown[0];
    EXPECT_EQ(p.Name, "two words.txt");
    EXPECT_EQ(p.Type, "TXT File");
    // The location is the containing folder with a trailing slash, without the item's own name.
    EXPECT_EQ(p.Location, W + "/");
    EXPECT_EQ(p.Size, "5 bytes");
    EXPECT_EQ(p.Permissions, "-rw-r--r-- (644)");
    EXPECT_EQ(p.Modified.size(), 19u);  // YYYY-MM-DD HH:MM:SS
    EXPECT_EQ(p.LinkTarget, "");
    EXPECT_EQ(Ui.PropertiesShown[1].LinkTarget, W + "/two words.txt");
}

TEST(ShellDesktop, FileUriKeepsEveryByte)
{
    // Letters, digits, the slash and - . _ ~ stay as they are. Other bytes become % and two
    // upper-case hex digits, one byte at a time: # is 0x23 and gives %23, and the lone byte 0x80
    // gives %80 although it is not valid UTF-8.
    EXPECT_EQ(FileUri("/a b/c#d%e?.html"), "file:///a%20b/c%23d%25e%3F.html");
    EXPECT_EQ(FileUri("/caf\xC3\xA9/\x80"), "file:///caf%C3%A9/%80");
    EXPECT_EQ(FileUri("/Az09-._~"), "file:///Az09-._~");
    // The default desktop does nothing and says so.
    std::string error;
    EXPECT_EQ(ShellDesktop().Open("/x", error), TOpenState::osFailed);
    EXPECT_FALSE(error.empty());
}
