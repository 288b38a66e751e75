#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The two roots the system keeps keys under.
enum class RegistryRoot { ClassesRoot, CurrentUser };

struct RegistryValue {
    enum class TType { String, Integer };
    TType Type = TType::String;
    std::string String;
    int32_t Integer = 0;

    static RegistryValue OfString(std::string s) { return {TType::String, std::move(s), 0}; }
    static RegistryValue OfInteger(int32_t v) { return {TType::Integer, {}, v}; }
    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// A tree of keys with typed values, for one root. Key names are matched without regard to case
// and keep the case they were created with; subkeys and values keep their order of creation.
// A store either lives in memory only (tests) or is backed by a file, which it reads when it is
// first used or when the file changed on disk since, and replaces atomically on Flush.
//
// Paths are lists of key names (already split at "\"); an empty list is the root itself.
class RegistryStore {
public:
    using TPath = std::vector<std::string>;

    // FileName empty: memory only.
    explicit RegistryStore(std::string FileName);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    const std::string& FileName() const { return FFileName; }

    bool KeyExists(const TPath& Path);
    void CreateKey(const TPath& Path);
    bool DeleteKey(const TPath& Path);  // with everything below it; the root cannot be deleted
    std::vector<std::string> SubKeyNames(const TPath& Path);
    std::vector<std::string> ValueNames(const TPath& Path);
    std::optional<RegistryValue> ReadValue(const TPath& Path, std::string_view Name);
    bool WriteValue(const TPath& Path, std::string_view Name, const RegistryValue& Value);  // key must exist
    bool DeleteValue(const TPath& Path, std::string_view Name);

    // Re-reads the file when it changed on disk and this store holds no unwritten change.
    void Refresh();
    // Writes unwritten changes; raises EFCreateError when the file cannot be replaced.
    void Flush();
    bool Dirty();

    // The process-wide store of a root: a file under "$XDG_CONFIG_HOME/orvane/" (or "~/.config"),
    // or a memory store after UseMemoryStores(true).
    static RegistryStore& ForRoot(RegistryRoot Root);
    static void UseMemoryStores(bool Memory);
    // Forgets the process-wide stores, so the next use starts afresh (tests change the folders).
    static void ResetStores();
    static std::string DefaultFileName(RegistryRoot Root);

    // The text form of a whole store (also the file format); exposed for tests.
    std::string Serialize();

private:
    struct TNode;
    TNode* Find(const TPath& Path);
    void LoadLocked();
    void ParseLocked(const std::string& text);
    std::string SerializeLocked();

    std::string FFileName;
    std::unique_ptr<TNode> FRoot;
    std::mutex FMutex;
    bool FDirty = false;
    bool FLoaded = false;
    bool FMalformed = false;
    bool FKeptCopy = false;

public:
    // What identifies a version of the file on disk.
    struct TStamp {
        int64_t Mtime = 0, Size = -1, Inode = 0;
        bool operator==(const TStamp&) const = default;
    };

private:
    TStamp FStamp;
};
