#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusTipEvent>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "platform/FileChangeThread.h"
#include "platform/ShellFolder.h"
#include "platform/ShellNamespace.h"
#include "platform/WindowThread.h"
#include "platform/qt/GioApplications.h"
#include "platform/qt/QtContextMenuUI.h"
#include "platform/qt/QtShellDesktop.h"
#include "platform/qt/QtShellTypeInfo.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWindowThread.h"
#include "support/ScopedEnvironment.h"
#include "support/TestSandbox.h"

namespace {

std::string Sandbox() { return TestSandbox::Folder().substr(0, TestSandbox::Folder().size() - 1); }

void Write(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Inside(const std::string& path, const std::string& folder)
{
    return path.compare(0, folder.size() + 1, folder + "/") == 0;
}

// The real user's home, which no test may touch.
std::string RealHome()
{
    const passwd* pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "/root";
}

// Runs the event loop until Done or the time is up.
bool Eventually(const std::function<bool()>& Done, int TimeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!Done()) {
        if (timer.elapsed() > TimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// A desktop entry in the sandbox that records what it was asked to open: its program writes the
// file argument into Marker. The program is a script of its own, since xdg-open without a known
// desktop splits the entry's command at blanks and knows no quoting.
std::string ProbeEntry(const std::string& Folder, const std::string& Marker)
{
    const std::string script = Folder + "/orvane-probe.sh";
    Write(script, "#!/bin/sh\nprintf '%s' \"$1\" > '" + Marker + "'\n");
    ::chmod(script.c_str(), 0755);
    return "[Desktop Entry]\nType=Application\nName=Orvane Probe\nExec=" + script + " %f\n"
           "MimeType=text/html;text/plain;\n";
}

// Collects the status tips that reach a window, as the main window's status bar shows them.
class TipRecorder : public QWidget {
public:
    std::vector<QString> Tips;

protected:
    bool event(QEvent* E) override
    {
        if (E->type() == QEvent::StatusTip) {
            Tips.push_back(static_cast<QStatusTipEvent*>(E)->tip());
            return true;
        }
        return QWidget::event(E);
    }
};

}  // namespace

TEST(QtShellTypeInfo, TypeNamesAndIcons)
{
    QtShellTypeInfo types;
    EXPECT_EQ(types.FileTypeName("a.html"), "HTML document");
    EXPECT_EQ(types.FileTypeName("INDEX.HTM"), "HTML document");
    EXPECT_EQ(types.FileTypeName("a.bcn"), "");  // unknown: the namespace names it by its extension
    EXPECT_EQ(types.FileTypeName("no-extension-known"), "");

    IShellTypeInfo* previous = SetShellTypeInfoBackend(&types);
    const std::string home = Sandbox() + "/home";
    Write(home + "/p/a.html", "<p>");
    Write(home + "/p/b.bcn", "x");
    TShellEnvironment env;
    env.Folders.Home = home;
    const auto ns = std::make_shared<TShellNamespace>(env);
    EXPECT_EQ(ns->TypeName(ns->ParsePath(home + "/p/a.html").get()), "HTML document");
    EXPECT_EQ(ns->TypeName(ns->ParsePath(home + "/p/b.bcn").get()), "BCN File");

    // One icon list: each kind once, index 0 the generic file.
    const int folder = ns->IconIndex(ns->ParsePath(home + "/p").get(), false);
    const int open = ns->IconIndex(ns->ParsePath(home + "/p").get(), true);
    const int computer = ns->IconIndex(MakePidl({"Vcomputer"}).get(), false);
    const int unknown = ns->IconIndex(ns->ParsePath(home + "/p/b.bcn").get(), false);
    SetShellTypeInfoBackend(previous);
    EXPECT_EQ(unknown, 0);
    for (int index : {0, folder, open, computer}) {
        EXPECT_GE(index, 0);
        EXPECT_FALSE(types.Icon(index).isNull()) << index;
    }
    EXPECT_NE(folder, computer);
    EXPECT_EQ(types.IconIndex(TShellIconKind::Folder, ""), folder);
    EXPECT_TRUE(types.Icon(types.IconCount()).isNull());
}

TEST(QtWindowThread, WatcherReportsOnTheWindowThread)
{
    QtWindowThread poster;
    IWindowThread* previous = SetWindowThreadBackend(&poster);
    const std::string dir = Sandbox() + "/watched";
    std::filesystem::create_directories(dir);
    std::thread::id reportedOn;
    auto watcher = TFileChangeThread::Create(dir, 1, false);
    watcher->SetOnTerminate([&](TFileChangeThread&) { reportedOn = std::this_thread::get_id(); });
    watcher->Resume();
    Write(dir + "/new.txt", "x");
    EXPECT_TRUE(Eventually([&] { return reportedOn != std::thread::id(); }));
    EXPECT_EQ(reportedOn, std::this_thread::get_id());
    EXPECT_TRUE(Eventually([] { return TFileChangeThread::LiveCount() == 0; }));
    SetWindowThreadBackend(previous);
}

// The trash is the sandbox's: a test that would put anything into the real user's trash fails.
TEST(QtShellDesktop, MoveToTrashStaysInTheSandbox)
{
    const std::string data = std::getenv("XDG_DATA_HOME");
    ASSERT_TRUE(Inside(data, Sandbox())) << data;
    ASSERT_FALSE(Inside(std::getenv("HOME"), RealHome()));
    const std::string file = Sandbox() + "/home/doomed page.html";
    Write(file, "<p>bye");

    QtShellDesktop desktop;
    std::string error;
    ASSERT_TRUE(desktop.MoveToTrash(file, error)) << error;
    const std::string trashed = desktop.LastTrashedPath();
    ASSERT_TRUE(Inside(trashed, Sandbox())) << "trashed outside the sandbox: " << trashed;
    EXPECT_EQ(trashed, data + "/Trash/files/doomed page.html");
    EXPECT_EQ(ReadAll(trashed), "<p>bye");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(data + "/Trash/info/doomed page.html.trashinfo"));

    EXPECT_FALSE(desktop.MoveToTrash(Sandbox() + "/home/missing", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(desktop.LastTrashedPath(), "");
}

// One real run of the desktop's opener, xdg-open, as a desktop without a known environment runs
// it: the user's choice in the sandbox's mimeapps.list names the sandbox's desktop entry.
TEST(QtShellDesktop, OpenRunsXdgOpenWithTheSandboxEntry)
{
    const std::string data = std::getenv("XDG_DATA_HOME");
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(Inside(data, Sandbox()) && Inside(config, Sandbox()));
    const std::string marker = Sandbox() + "/opened";
    Write(data + "/applications/orvane-probe.desktop", ProbeEntry(Sandbox(), marker));
    Write(config + "/mimeapps.list",
          "[Default Applications]\ntext/html=orvane-probe.desktop\ntext/plain=orvane-probe.desktop\n");
    const std::string page = Sandbox() + "/home/a page.html";
    Write(page, "<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>x</p></body></html>\n");

    TEnvironment env;
    env.Set("DISPLAY", ":orvane-test");  // xdg-open only asks whether there is one
    env.Set("WAYLAND_DISPLAY", nullptr);
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                             "MATE_DESKTOP_SESSION_ID", "XDG_DATA_DIRS", "BROWSER"})
        env.Set(name, nullptr);

    // The opener's outcome, however long it takes on a busy machine: given at once, or once the
    // opener still at work when Open returned has ended.
    QtWindowThread poster;
    IWindowThread* previous = SetWindowThreadBackend(&poster);
    QtShellDesktop desktop;
    const auto outcome = [&desktop](const std::string& Path) {
        std::string error;
        auto ended = std::make_shared<std::optional<std::string>>();
        const TOpenState state = desktop.Open(Path, error, [ended](const std::string& E) { *ended = E; });
        if (state == TOpenState::osPending)
            return Eventually([&] { return ended->has_value(); }, 240000) ? **ended : std::string("<never ended>");
        return state == TOpenState::osOpened ? std::string() : error;
    };
    EXPECT_EQ(outcome(page), "");
    EXPECT_TRUE(Eventually([&] { return ReadAll(marker) == page; }, 10000)) << ReadAll(marker);
    EXPECT_EQ(outcome(Sandbox() + "/home/missing.html"), "The file does not exist.");
    SetWindowThreadBackend(previous);
}

// Open With: the applications GIO offers for a type, and launching one.
TEST(QtShellDesktop, OpenWithLaunchesThroughGio)
{
    // GIO fixes its folders the first time it is asked; they must be a sandbox's all the same.
    const std::string data = GioUserDataDir();
    const std::string sandboxes = std::filesystem::temp_directory_path().string() + "/orvane-test";
    ASSERT_EQ(data.rfind(sandboxes, 0), 0u) << data;
    ASSERT_FALSE(Inside(data, RealHome()));
    const std::string marker = Sandbox() + "/launched";
    Write(data + "/applications/orvane-probe.desktop", ProbeEntry(Sandbox(), marker));
    // GIO finds the types an entry opens in the folder's cache, which the desktop's database
    // update writes.
    Write(data + "/applications/mimeinfo.cache", "[MIME Cache]\ntext/html=orvane-probe.desktop;\n");

    QtShellDesktop desktop;
    const auto found = [&] {
        for (const TDesktopApplication& app : desktop.ApplicationsFor("text/html"))
            if (app.Id == "orvane-probe.desktop" && app.Name == "Orvane Probe")
                return true;
        return false;
    };
    EXPECT_TRUE(Eventually(found, 10000));
    const std::string page = Sandbox() + "/home/b.html";
    Write(page, "<p>");
    std::string error;
    EXPECT_TRUE(desktop.OpenWith("orvane-probe.desktop", {page}, error)) << error;
    EXPECT_TRUE(Eventually([&] { return ReadAll(marker) == page; }, 10000));
    EXPECT_FALSE(desktop.OpenWith("no-such-application.desktop", {page}, error));
    EXPECT_NE(error.find("not installed"), std::string::npos);
    EXPECT_EQ(desktop.MimeType(page), "text/html");

    std::filesystem::remove(data + "/applications/orvane-probe.desktop");
    std::filesystem::remove(data + "/applications/mimeinfo.cache");
    // GIO's folders belong to the test that asked it first; when that sandbox is gone already,
    // what this test wrote there goes too.
    if (!Inside(data, Sandbox())) {
        const std::string rest = data.substr(sandboxes.size());
        std::filesystem::remove_all(sandboxes + rest.substr(0, rest.find('/')));
    }
}

TEST(QtContextMenuUI, MenuAsShown)
{
    TContextMenu model;
    TContextMenuItem open;
    open.Command = cmdOpen;
    open.Caption = "&Open";
    open.Verb = "open";
    open.Help = "Opens it.";
    open.Default = true;
    TContextMenuItem with;
    with.Caption = "Open &With";
    TContextMenuItem app = open;
    app.Command = cmdOpenWithFirst;
    app.Caption = "Caf\xE9 Editor";
    app.Default = false;
    with.SubItems.push_back(app);
    TContextMenuItem cut;
    cut.Command = cmdCut;
    cut.Caption = "Cu&t";
    cut.Verb = "cut";
    cut.Help = "Cuts it.";
    cut.Enabled = false;
    model = {open, with, TContextMenuItem{}, cut};

    const auto menu = QtContextMenuUI::CreateMenu(model, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("&Open"));
    EXPECT_EQ(menu->defaultAction(), actions[0]);
    EXPECT_EQ(actions[0]->statusTip(), QStringLiteral("Opens it."));
    EXPECT_EQ(actions[0]->data().toInt(), cmdOpen);
    ASSERT_NE(actions[1]->menu(), nullptr);
    EXPECT_EQ(actions[1]->menu()->actions().at(0)->text(), QString::fromUtf8("Caf\u00e9 Editor"));
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_FALSE(actions[3]->isEnabled());
}

TEST(QtContextMenuUI, TrackingShowsHintsAndClearsThem)
{
    TContextMenuItem open;
    open.Command = cmdOpen;
    open.Caption = "&Open";
    open.Verb = "open";
    open.Help = "Opens it.";
    TContextMenuItem copy = open;
    copy.Command = cmdCopy;
    copy.Caption = "&Copy";
    copy.Help = "Copies it.";
    const TContextMenu model{open, copy};

    TipRecorder owner;
    owner.resize(200, 100);
    owner.show();
    QtContextMenuUI ui;
    const auto drive = [](std::vector<int> keys) {
        QTimer::singleShot(50, [keys] {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup)
                return;
            for (int key : keys)
                QTest::keyClick(popup, static_cast<Qt::Key>(key));
        });
    };
    drive({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(ui.TrackPopupMenu(model, {10, 10}, &owner), cmdCopy);
    ASSERT_FALSE(owner.Tips.empty());
    EXPECT_NE(std::find(owner.Tips.begin(), owner.Tips.end(), QStringLiteral("Copies it.")), owner.Tips.end());
    EXPECT_EQ(owner.Tips.back(), QString());  // cleared when the menu closed

    drive({Qt::Key_Down, Qt::Key_Escape});
    EXPECT_EQ(ui.TrackPopupMenu(model, {10, 10}, &owner), 0);
}

TEST(QtContextMenuUI, PropertiesDialog)
{
    TShellProperties p;
    p.Name = "caf\xC3\xA9.html";  // file-system bytes
    p.Type = "HTML document";
    p.Location = "/home/u/";
    p.Size = "1,234 bytes";
    p.Modified = "2024-01-02 03:04:05";
    p.Permissions = "-rw-r--r-- (644)";
    const auto dialog = QtContextMenuUI::CreatePropertiesDialog(p, nullptr);
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    for (const QString& want : {QString::fromUtf8("caf\u00e9.html"), QStringLiteral("HTML document"),
                                QStringLiteral("/home/u/"), QStringLiteral("1,234 bytes"),
                                QStringLiteral("2024-01-02 03:04:05"), QStringLiteral("-rw-r--r-- (644)")})
        EXPECT_TRUE(texts.contains(want)) << want.toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Link to:")));
}
