#pragma once

// The main window started and driven the way a user does, for the tests of the main form and of its
// documents: a sandboxed start with the file associations in place, the window's actions, editor
// and status bar at hand, and scripted dialogs and a recording shell instead of real ones.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStyleHints>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "app/qt/MainForm.h"
#include "app/ProgramStart.h"
#include "app/Settings.h"
#include "editor/EditorCommands.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSandbox.h"

// Lowers the largest file this process may write, so that writing more fails (also for root,
// whom no permission stops).
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Bytes)
    {
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &FOld);
        rlimit limit = FOld;
        limit.rlim_cur = Bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

class MainWindowFixture : public testing::Test {
protected:
    void SetUp() override
    {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        SetCommandLine({});
        char cwd[4096];
        FOldFolder = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
        // The file associations exist, so that no start asks about them.
        Registry reg(RegistryRoot::ClassesRoot);
        ASSERT_TRUE(reg.OpenKey("\\htmlfile\\shell\\Brisel", true));
        reg.WriteString("", "Edit with &Orvane");
    }
    void TearDown() override
    {
        Window.reset();
        QApplication::processEvents();
        SetCommandLine({});
        if (::chdir(FOldFolder.c_str()) != 0) {
        }
    }

    static std::string IniName() { return TestSandbox::AppFolder() + "orvane.ini"; }
    static void WriteIni(const std::string& Text) { TestSandbox::WriteFile("app/orvane.ini", Text); }
    static std::string Page(const std::string& Name, const std::string& Text = "<html>\r\n</html>\r\n")
    {
        return TestSandbox::WriteFile(Name, Text);
    }

    TfrmEditor& Start(const std::vector<std::string>& Args = {})
    {
        SetCommandLine(Args);
        Window = std::make_unique<TfrmEditor>();
        Window->show();
        QApplication::processEvents();
        return *Window;
    }
    // Destroys the window without closing it, and starts again.
    void Restart(const std::vector<std::string>& Args)
    {
        Window.reset();
        QApplication::processEvents();
        Start(Args);
    }
    // Closes and destroys the window, as the end of the program does.
    void Stop()
    {
        ASSERT_TRUE(Window->close());
        Window.reset();
        QApplication::processEvents();
    }

    TfrmEditor& W() { return *Window; }
    TCustomCodeEdit& Editor() { return *W().CurrentEditor(); }
    std::vector<std::string> Text() { return Editor().Lines().ToVector(); }
    QAction* Action(const char* Name) { return W().findChild<QAction*>(QString::fromLatin1(Name)); }
    void Trigger(const char* Name)
    {
        QAction* action = Action(Name);
        ASSERT_NE(action, nullptr) << Name;
        ASSERT_TRUE(action->isEnabled()) << Name;
        action->trigger();
        QApplication::processEvents();
    }
    std::vector<std::string> Captions()
    {
        std::vector<std::string> captions;
        for (int i = 0; i < W().DocumentCount(); ++i)
            captions.push_back(W().DocumentCaption(i));
        return captions;
    }
    std::string Panel(int Index) { return W().StatusPanel(Index)->text().toStdString(); }
    static void Type(TCustomCodeEdit& Editor, const std::string& Text)
    {
        for (const char c : Text)
            Editor.CommandProcessor(ecChar, c, nullptr);
    }
    static std::string Ini(const char* Section, const char* Key)
    {
        return ProfileFile(IniName()).ReadString(Section, Key, "<missing>");
    }
    // The recent files as the registry store holds them, F0 first.
    static std::vector<std::string> StoredRecentFiles()
    {
        RegistryStore::ResetStores();
        Registry reg;
        std::vector<std::string> files;
        if (!reg.OpenKeyReadOnly("\\" + SettingsFileName() + "\\MRU Items"))
            return files;
        for (int i = 0; reg.ValueExists("F" + std::to_string(i)); ++i)
            files.push_back(reg.ReadString("F" + std::to_string(i)));
        return files;
    }
    // The entries of the File menu's "Reopen" submenu.
    std::vector<std::string> ReopenMenu()
    {
        std::vector<std::string> items;
        for (QAction* a : W().findChild<QMenu*>(QStringLiteral("File1"))->actions()) {
            if (a->text() != QStringLiteral("&Reopen") || !a->menu())
                continue;
            for (QAction* item : a->menu()->actions())
                items.push_back(item->text().toStdString());
        }
        return items;
    }

    ScriptedDialogs Dialogs;
    std::unique_ptr<TfrmEditor> Window;
    RecordingShell Shell;
    std::vector<std::string>& Opened = Shell.Opened;
    std::string FOldFolder;
};
