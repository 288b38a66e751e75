/*
 * Gives the test process, and then each test, a temporary folder, and points the XDG variables,
 * HOME and the program's name into it. EnterProcess runs once, then Enter and Leave surround each
 * test. Enter notes the installed backends in gFound; Leave puts them back, removes the test's
 * folder and returns to the process folder.
 */
#include "TestSandbox.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "editor/FontBackend.h"
#include "platform/AppPaths.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/InputJournal.h"
#include "platform/RegistryStore.h"
#include "platform/ScreenCursor.h"
#include "platform/ShellExecute.h"
#include "platform/WindowMessages.h"

namespace {
std::string gProcessFolder;
// Empty outside a test, when Folder falls back to the process folder. Both paths end in "/",
// because names are simply appended to them.
std::string gFolder;

// The process-wide backends as installed (nullptr: the built-in default).
struct TBackends {
    IClipboard* Clipboard = nullptr;
    IDialogs* Dialogs = nullptr;
    IScreenCursor* Cursor = nullptr;
    IShellExecute* Shell = nullptr;
    IWindowMessages* Messages = nullptr;
    IFontBackend* Fonts = nullptr;
    IInputJournal* Journal = nullptr;
};
// Borrowed pointers: filled by Enter, put back by Leave and not deleted here.
TBackends gFound;

// What a setter has installed, read by setting it back at once.
template <typename T>
T* Installed(T* (*Set)(T*))
{
    // A setter returns the backend it replaces, so the default is in place for a moment, until the
    // next line undoes it.
    T* current = Set(nullptr);
    Set(current);
    return current;
}

TBackends InstalledBackends()
{
    TBackends b;
    b.Clipboard = Installed(SetClipboardBackend);
    b.Dialogs = Installed(SetDialogsBackend);
    b.Cursor = Installed(SetScreenCursorBackend);
    b.Shell = Installed(SetShellExecuteBackend);
    b.Messages = Installed(SetWindowMessagesBackend);
    b.Fonts = Installed(SetFontBackend);
    b.Journal = Installed(SetInputJournalBackend);
    return b;
}

void Install(const TBackends& Backends)
{
    SetClipboardBackend(Backends.Clipboard);
    SetDialogsBackend(Backends.Dialogs);
    SetScreenCursorBackend(Backends.Cursor);
    SetShellExecuteBackend(Backends.Shell);
    SetWindowMessagesBackend(Backends.Messages);
    SetFontBackend(Backends.Fonts);
    SetInputJournalBackend(Backends.Journal);
    // The built-in clipboard lives as long as the process: what a test copied must not be there
    // for the next one to paste.
    if (!Backends.Clipboard)
        Clipboard().SetData({});
}

std::string MakeTempFolder(const char* prefix)
{
    // mkdtemp overwrites the six X's in place to make a unique name, so it needs a writable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return pattern + "/";
}

void PointXdgAt(const std::string& base)
{
    for (const char* name : {"config", "data", "cache", "runtime", "home"}) {
        // Leave calls this again for the process folder; folders that already exist are no error.
        // The XDG rules ask for mode 0700 on the runtime folder.
        std::filesystem::create_directories(base + name);
        ::chmod((base + name).c_str(), 0700);
    }
    ::setenv("XDG_CONFIG_HOME", (base + "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (base + "data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (base + "cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (base + "runtime").c_str(), 1);
    ::setenv("HOME", (base + "home").c_str(), 1);
}
}  // namespace

std::string TestSandbox::Folder() { return gFolder.empty() ? gProcessFolder : gFolder; }

std::string TestSandbox::AppFolder() { return Folder() + "app/"; }

std::string TestSandbox::WriteFile(const std::string& Name, const std::string& Bytes)
{
    const std::string path = Folder() + Name;
    // Name may contain subfolders: for "a/b.txt" the folder "a" is made first, as ofstream creates
    // no folders.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    return path;
}

void TestSandbox::EnterProcess()
{
    gProcessFolder = MakeTempFolder("orvane-tests-");
    PointXdgAt(gProcessFolder);
    std::filesystem::create_directories(gProcessFolder + "app");
    AppPaths::SetExeName(gProcessFolder + "app/orvane");
    RegistryStore::ResetStores();
}

void TestSandbox::Enter()
{
    gFolder = MakeTempFolder("orvane-test-");
    PointXdgAt(gFolder);
    std::filesystem::create_directories(gFolder + "app");
    AppPaths::SetExeName(gFolder + "app/orvane");
    RegistryStore::UseMemoryStores(false);
    RegistryStore::ResetStores();
    gFound = InstalledBackends();
    // Changes no backend, but empties the built-in clipboard if that is the one in use, so the
    // test starts without earlier text.
    Install(gFound);
}

void TestSandbox::Leave()
{
    // Replaces whatever backends the test left installed.
    Install(gFound);
    RegistryStore::ResetStores();
    // With an error code, a failed removal does not throw and the rest of the clean-up still runs.
    std::error_code ec;
    if (!gFolder.empty())
        std::filesystem::remove_all(gFolder, ec);
    gFolder.clear();
    // The variables would otherwise go on naming the folder just removed.
    if (!gProcessFolder.empty()) {
        PointXdgAt(gProcessFolder);
        AppPaths::SetExeName(gProcessFolder + "app/orvane");
    }
}
