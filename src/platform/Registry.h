#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Exception.h"
#include "RegistryStore.h"

class TStrings;

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

enum class TRegDataType { rdUnknown, rdString, rdInteger };

// A registry object: a root, an open key, and reads and writes of the open key's values.
// Key names are split at "\" only; a key that begins with "\" is taken from the root, any other
// relative to the open key. Writes reach the store's file when the key is closed (CloseKey,
// opening another key, or destroying the object).
class Registry {
public:
    explicit Registry(RegistryRoot Root = RegistryRoot::CurrentUser);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    RegistryRoot RootKey() const { return FRoot; }
    void SetRootKey(RegistryRoot Root);

    bool OpenKey(std::string_view Key, bool CanCreate);
    bool OpenKeyReadOnly(std::string_view Key);
    // Writes what was changed; raises EFCreateError when the store's file cannot be replaced.
    void CloseKey();
    bool HasCurrentKey() const { return FOpen; }
    // The open key's path from the root, without a leading "\".
    const std::string& CurrentPath() const { return FCurrentPath; }

    bool KeyExists(std::string_view Key);
    bool CreateKey(std::string_view Key);
    bool DeleteKey(std::string_view Key);
    void GetKeyNames(TStrings& Strings);
    void GetValueNames(TStrings& Strings);
    bool HasSubKeys();

    bool ValueExists(std::string_view Name);
    TRegDataType GetDataType(std::string_view Name);
    // A missing value raises "Failed to get data for 'Name'", a value of the other type
    // "Invalid data type for 'Name'".
    int32_t ReadInteger(std::string_view Name);
    // A missing value reads as the empty text; an integer raises "Invalid data type for 'Name'".
    std::string ReadString(std::string_view Name);
    // Raise "Failed to set data for 'Name'" when the key is read-only or gone.
    void WriteInteger(std::string_view Name, int32_t Value);
    void WriteString(std::string_view Name, std::string_view Value);
    bool DeleteValue(std::string_view Name);

    // Splits a key at "\" (empty names dropped), relative to Base unless it begins with "\".
    static RegistryStore::TPath ResolvePath(std::string_view Base, std::string_view Key);

private:
    RegistryStore& Store() const;
    RegistryStore::TPath Resolve(std::string_view Key) const;
    void Write(std::string_view Name, const RegistryValue& Value);

    RegistryRoot FRoot;
    bool FOpen = false;
    bool FReadOnly = false;
    std::string FCurrentPath;
};
