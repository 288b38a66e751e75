#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"

// What the benchmarks that run the program's main window share: a folder of the run's own for
// everything the program writes, and dialogs that nobody has to answer.

// Answers every question with No and cancels every dialog, so that nothing waits for a user.
class QuietDialogs final : public IDialogs {
public:
    int MessageBox(const std::string&, const std::string&, unsigned) override { return IDNO; }
    std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    void Beep(unsigned) override {}
    std::optional<std::vector<std::string>> OpenFile(const TFileDialogSpec&) override { return std::nullopt; }
    std::optional<std::string> SaveFile(const TFileDialogSpec&) override { return std::nullopt; }
    std::optional<std::string> SelectFolder(const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    std::optional<TColor> ChooseColor(TColor) override { return std::nullopt; }
    std::optional<TFont> ChooseFont(const TFont&, bool) override { return std::nullopt; }
};

// A folder of the run's own for everything the program writes (settings, recent files), set up
// before the application object so that Qt sees it too. The executable "lives" in its app folder.
struct TSandbox {
    std::string Folder;

    TSandbox()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvane-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        Folder = pattern + "/";
        for (const char* name : {"config", "data", "cache", "runtime", "home", "app"}) {
            std::filesystem::create_directories(Folder + name);
            ::chmod((Folder + name).c_str(), 0700);
        }
        ::setenv("XDG_CONFIG_HOME", (Folder + "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (Folder + "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (Folder + "cache").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (Folder + "runtime").c_str(), 1);
        ::setenv("HOME", (Folder + "home").c_str(), 1);
        AppPaths::SetExeName(Folder + "app/orvane");
        RegistryStore::UseMemoryStores(true);
        RegistryStore::ResetStores();
    }
    ~TSandbox()
    {
        std::error_code ec;
        std::filesystem::remove_all(Folder, ec);
    }
    TSandbox(const TSandbox&) = delete;
    TSandbox& operator=(const TSandbox&) = delete;
};

// The file associations exist, so that a start asks nothing.
inline void PretendAssociations()
{
    Registry reg(RegistryRoot::ClassesRoot);
    reg.OpenKey("\\htmlfile\\shell\\Brisel", true);
    reg.WriteString("", "Edit with &Orvane");
}
