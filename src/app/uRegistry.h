#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "RootKey.h"
#include "platform/RegistryStore.h"
#include "platform/StringList.h"

// A small registry component: a root and a key path, and string reads and writes of that key's
// values. Every operation opens a registry object of its own, works and closes it, so nothing is
// held open between calls.
class TuRegistry {
public:
    explicit TuRegistry(TRootKey Root = TRootKey::rkCurrentUser) : FRoot(Root) {}
    TuRegistry(const TuRegistry&) = delete;
    TuRegistry& operator=(const TuRegistry&) = delete;

    TRootKey Root() const { return FRoot; }
    void SetRoot(TRootKey Value) { FRoot = Value; }
    // The key the value operations open; a path split at "\", from the root.
    const std::string& Key() const { return FKey; }
    void SetKey(std::string_view Value) { FKey = Value; }
    // Created and freed with the component; nothing fills them.
    const TStrings& Keys() const { return FKeys; }
    const TStrings& Values() const { return FValues; }

    // The store the operations work in. Only the classes root and the current user are kept by
    // this system: under any other root there is none, and the operations open nothing.
    std::optional<RegistryRoot> RootKeyHandle() const;

    // Opens Key (creating it when missing) and writes the string value (the empty name is the
    // default value). False when the key could not be opened or the store not written; the
    // reason is then in LastError.
    bool WriteString(std::string_view Name, std::string_view Value);
    // Default, or the value of that name (empty when missing) once Key is open. The key is created
    // when missing, so a mere read leaves an empty key behind. Failures are ignored.
    std::string ReadString(std::string_view Name, std::string_view Default);
    // Whether Key's default value is non-empty (the key is created when missing).
    bool HasDefaultValue();
    // Registers file type TypeName for Extension under the classes root: its description, content
    // type, icon (index IconIndex of the executable), the quick view when QuickView is set, and
    // the executable as its open command. Stops at the first write that fails: false then. Leaves
    // Root at the classes root and Key at the last path written.
    bool RegisterFileType(std::string_view Extension, std::string_view TypeName, std::string_view Description,
                          std::string_view ContentType, bool QuickView, int IconIndex);

    // The reason the last failed write failed; empty after a write that succeeded.
    const std::string& LastError() const { return FLastError; }

private:
    TRootKey FRoot = TRootKey::rkCurrentUser;
    std::string FKey;
    TStringList FKeys;
    TStringList FValues;
    std::string FLastError;
};

// What an "open" command of the executable runs: its path, a blank and the file in double quotes.
std::string ShellOpenCommand();
