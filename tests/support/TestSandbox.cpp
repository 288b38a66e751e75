#include "TestSandbox.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/AppPaths.h"
#include "platform/RegistryStore.h"

namespace {
std::string gProcessFolder;
std::string gFolder;

std::string MakeTempFolder(const char* prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return pattern + "/";
}

void PointXdgAt(const std::string& base)
{
    for (const char* name : {"config", "data", "cache", "runtime", "home"}) {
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
}

void TestSandbox::Leave()
{
    RegistryStore::ResetStores();
    std::error_code ec;
    if (!gFolder.empty())
        std::filesystem::remove_all(gFolder, ec);
    gFolder.clear();
    if (!gProcessFolder.empty()) {
        PointXdgAt(gProcessFolder);
        AppPaths::SetExeName(gProcessFolder + "app/orvane");
    }
}
