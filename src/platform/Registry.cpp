/*
 * Gives access to one root's keys and values through a current key, while the data itself lives in
 * the RegistryStore shared by the objects of that root. Names are resolved against the open key's
 * path into a list of key names, which is handed to the store on each call. The object keeps only
 * that path and two flags, so another object's changes to the same root show at once, even before
 * they are saved. CloseKey is the point where changes are flushed; OpenKey, OpenKeyReadOnly,
 * SetRootKey and the destructor go through it.
 */
#include "Registry.h"

#include <cstdio>

#include "StringList.h"

Registry::Registry(RegistryRoot Root) : FRoot(Root)
{
    // Another instance of the program may have changed the file since this process last read it.
    Store().Refresh();
}

Registry::~Registry()
{
    try {
        CloseKey();
    } catch (const Exception& e) {
        std::fprintf(stderr, "orvane: %s\n", e.Message().c_str());
    }
}

// Looked up on each call instead of being kept, so the object holds no reference that ResetStores
// could leave dangling.
RegistryStore& Registry::Store() const { return RegistryStore::ForRoot(FRoot); }

void Registry::SetRootKey(RegistryRoot Root)
{
    if (Root == FRoot)
        return;
    // Must come before FRoot changes, because CloseKey flushes the store that FRoot names at that
    // moment.
    CloseKey();
    FRoot = Root;
    Store().Refresh();
}

RegistryStore::TPath Registry::ResolvePath(std::string_view Base, std::string_view Key)
{
    RegistryStore::TPath path;
    auto split = [&path](std::string_view s) {
        size_t start = 0;
        while (start <= s.size()) {
            size_t end = s.find('\\', start);
            if (end == std::string_view::npos)
                end = s.size();
            // Drops the empty names that a leading, doubled or trailing "\" produces.
            if (end > start)
                path.emplace_back(s.substr(start, end - start));
            start = end + 1;
        }
    };
    // With Base "Software\App", the key "Fonts" gives Software, App, Fonts, while "\Fonts" gives
    // Fonts alone.
    if (Key.empty() || Key.front() != '\\')
        split(Base);
    split(Key);
    return path;
}

RegistryStore::TPath Registry::Resolve(std::string_view Key) const
{
    return ResolvePath(FOpen ? std::string_view(FCurrentPath) : std::string_view(), Key);
}

namespace {
std::string Join(const RegistryStore::TPath& path)
{
    std::string s;
    for (const std::string& name : path) {
        if (!s.empty())
            s += '\\';
        s += name;
    }
    return s;
}
}  // namespace

bool Registry::OpenKey(std::string_view Key, bool CanCreate)
{
    // Resolved before CloseKey clears FCurrentPath, since a relative key depends on it. When the
    // key is not found, the method returns early and the previous key stays open.
    const RegistryStore::TPath path = Resolve(Key);
    if (!Store().KeyExists(path)) {
        if (!CanCreate)
            return false;
        Store().CreateKey(path);
    }
    // Comes after CreateKey, so the flush in it also saves a key that was just made.
    CloseKey();
    FOpen = true;
    FReadOnly = false;
    FCurrentPath = Join(path);
    return true;
}

bool Registry::OpenKeyReadOnly(std::string_view Key)
{
    const RegistryStore::TPath path = Resolve(Key);
    if (!Store().KeyExists(path))
        return false;
    CloseKey();
    FOpen = true;
    FReadOnly = true;
    FCurrentPath = Join(path);
    return true;
}

void Registry::CloseKey()
{
    // The state is cleared before the flush, so the object counts as closed even when Flush
    // throws.
    FOpen = false;
    FReadOnly = false;
    FCurrentPath.clear();
    Store().Flush();
}

bool Registry::KeyExists(std::string_view Key) { return Store().KeyExists(Resolve(Key)); }

bool Registry::CreateKey(std::string_view Key)
{
    Store().CreateKey(Resolve(Key));
    return true;
}

bool Registry::DeleteKey(std::string_view Key)
{
    // When the open key itself goes with it, it stays open as a deleted key: reads and writes
    // through this object fail rather than silently landing in the root.
    const bool deleted = Store().DeleteKey(Resolve(Key));
    // Saved at once, whereas a key made by CreateKey waits for the next flush.
    Store().Flush();
    return deleted;
}

void Registry::GetKeyNames(TStrings& Strings)
{
    Strings.BeginUpdate();
    Strings.Clear();
    // An empty name resolves to the open key itself, or to the root when no key is open. The value
    // methods below address their key in the same way.
    for (const std::string& name : Store().SubKeyNames(Resolve("")))
        Strings.Add(name);
    Strings.EndUpdate();
}

void Registry::GetValueNames(TStrings& Strings)
{
    Strings.BeginUpdate();
    Strings.Clear();
    for (const std::string& name : Store().ValueNames(Resolve("")))
        Strings.Add(name);
    Strings.EndUpdate();
}

bool Registry::HasSubKeys() { return !Store().SubKeyNames(Resolve("")).empty(); }

bool Registry::ValueExists(std::string_view Name) { return Store().ReadValue(Resolve(""), Name).has_value(); }

TRegDataType Registry::GetDataType(std::string_view Name)
{
    const auto v = Store().ReadValue(Resolve(""), Name);
    if (!v)
        return TRegDataType::rdUnknown;
    return v->Type == RegistryValue::TType::Integer ? TRegDataType::rdInteger : TRegDataType::rdString;
}

int32_t Registry::ReadInteger(std::string_view Name)
{
    const auto v = Store().ReadValue(Resolve(""), Name);
    if (!v)
        throw ERegistryException("Failed to get data for '" + std::string(Name) + "'");
    if (v->Type != RegistryValue::TType::Integer)
        throw ERegistryException("Invalid data type for '" + std::string(Name) + "'");
    return v->Integer;
}

std::string Registry::ReadString(std::string_view Name)
{
    const auto v = Store().ReadValue(Resolve(""), Name);
    if (!v)
        return {};
    if (v->Type != RegistryValue::TType::String)
        throw ERegistryException("Invalid data type for '" + std::string(Name) + "'");
    return v->String;
}

void Registry::Write(std::string_view Name, const RegistryValue& Value)
{
    // The read-only test comes first, so WriteValue is not even called for such a key. WriteValue
    // fails when the open key has been deleted in the meantime.
    if ((FOpen && FReadOnly) || !Store().WriteValue(Resolve(""), Name, Value))
        throw ERegistryException("Failed to set data for '" + std::string(Name) + "'");
}

void Registry::WriteInteger(std::string_view Name, int32_t Value) { Write(Name, RegistryValue::OfInteger(Value)); }

void Registry::WriteString(std::string_view Name, std::string_view Value)
{
    Write(Name, RegistryValue::OfString(std::string(Value)));
}

bool Registry::DeleteValue(std::string_view Name)
{
    // Refused without an exception, unlike a write: the caller sees the same false as for a value
    // that does not exist.
    if (FOpen && FReadOnly)
        return false;
    return Store().DeleteValue(Resolve(""), Name);
}
