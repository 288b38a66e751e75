/*
 * Holds a tree of keys and values in memory and mirrors it to a text file, one store for each
 * root. Operations on keys and values take the store's lock, let LoadLocked reread the file if it
 * has changed, and then work on the tree; those that alter it set FDirty. Flush turns a dirty tree
 * back into text and replaces the file. Methods ending in Locked, and Find, expect the caller to
 * hold the lock. ForRoot hands out the process-wide stores, whose slots have a mutex of their own.
 */
#include "RegistryStore.h"

#include <sys/stat.h>

#include <array>
#include <cstdlib>

#include "CodePage.h"
#include "Exception.h"
#include "FileSystem.h"
#include "StringList.h"
#include "SysUtils.h"

// One key with its subkeys and values, both in the order they were added, which is also the order
// in the file. The root is a node without a name.
struct RegistryStore::TNode {
    std::string Name;
    std::vector<std::unique_ptr<TNode>> Children;
    std::vector<std::pair<std::string, RegistryValue>> Values;

    // Ignores case and returns the first match. The node stays at its address when Children grows,
    // because the vector holds pointers; it goes away when the key is deleted or the tree is
    // reloaded.
    TNode* Child(std::string_view name)
    {
        for (auto& c : Children)
            if (AnsiSameText(c->Name, name))
                return c.get();
        return nullptr;
    }
    // Unlike a child, the result lies inside the vector itself, so adding or removing a value may
    // invalidate it.
    RegistryValue* Value(std::string_view name)
    {
        for (auto& v : Values)
            if (AnsiSameText(v.first, name))
                return &v.second;
        return nullptr;
    }
    TNode* AddChild(const std::string& name)
    {
        Children.push_back(std::make_unique<TNode>());
        Children.back()->Name = name;
        return Children.back().get();
    }

    // The key at the escaped path of a key line, below this one (names separated by backslashes,
    // empty names skipped), made where missing; null when a name is not escaped correctly.
    TNode* KeyAt(std::string_view path);
    // Adds the value of a value line; false when the line is malformed.
    bool AddValueLine(std::string_view line);
};

namespace {

constexpr std::string_view kHeader = "Orvane registry 1";

// Texts in the file: bytes below 32, DEL, "%" and the double quote are written as %HH, so that a
// line holds one entry and quotes delimit names and strings.
std::string Escape(std::string_view s)
{
    std::string r;
    r.reserve(s.size());
    for (char ch : s) {
        // Where char is signed, bytes from 128 up would be negative and pass the "below 32" test;
        // as unsigned they are copied unchanged.
        const unsigned char c = static_cast<unsigned char>(ch);
        // "50%" becomes "50%25" and a line feed becomes "%0A". The two-digit width matters, as
        // Unescape takes exactly two characters after the "%".
        if (c < 32 || c == 127 || c == '%' || c == '"')
            r += "%" + IntToHex(c, 2);
        else
            r += ch;
    }
    return r;
}

bool Unescape(std::string_view s, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        int32_t v;
        // Two characters must follow the "%": in "A%4" the index is 1 and the size 3, so 1 + 2
        // reaches the end and the text is rejected. On failure out may hold the part decoded so
        // far.
        if (i + 2 >= s.size() || !TryStrToInt("$" + std::string(s.substr(i + 1, 2)), v))
            return false;
        out += static_cast<char>(v);
        i += 2;
    }
    return true;
}

// Identifies a state of the file by time, size and inode, so a file swapped in under the same name
// can be noticed even when time and size agree. A file that cannot be examined gives the default
// stamp, which LoadLocked recognizes by its negative size.
RegistryStore::TStamp StampOf(const std::string& fileName)
{
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0)
        return {};
    return {static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<int64_t>(st.st_size), static_cast<int64_t>(st.st_ino)};
}

// "[path]"
bool IsKeyLine(std::string_view line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

}  // namespace

RegistryStore::TNode* RegistryStore::TNode::KeyAt(std::string_view path)
{
    TNode* node = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start) {
            std::string name;
            if (!Unescape(path.substr(start, end - start), name))
                return nullptr;
            // Reuses a key whose name differs only in case, so two such key lines fill one node.
            TNode* child = node->Child(name);
            node = child ? child : node->AddChild(name);
        }
        start = end + 1;
    }
    return node;
}

// "name"=dword:N  or  "name"=sz:"text"
bool RegistryStore::TNode::AddValueLine(std::string_view line)
{
    std::string name, data;
    // The first quote after the opening one must end the name, because Escape writes a quote
    // inside it as %22. The line must not be empty here; ParseLocked skips empty ones.
    const size_t close = line.size() > 1 ? line.find('"', 1) : std::string_view::npos;
    if (line.front() != '"' || close == std::string_view::npos || !Unescape(line.substr(1, close - 1), name) ||
        line.substr(close + 1, 1) != "=")
        return false;
    // In "Size"=dword:12 the closing quote is at 5 and the "=" at 6, so rest starts at 7 with
    // "dword:12" and the number follows its first 6 characters.
    const std::string_view rest = line.substr(close + 2);
    int32_t number;
    if (rest.substr(0, 6) == "dword:" && TryStrToInt(rest.substr(6), number)) {
        Values.emplace_back(name, RegistryValue::OfInteger(number));
        return true;
    }
    // Four characters open the text and one closes it, hence size - 5. The minimum of 5 keeps the
    // opening quote from being taken for the closing one; sz:"" is the shortest valid form, an
    // empty text.
    if (rest.substr(0, 4) == "sz:\"" && rest.size() >= 5 && rest.back() == '"' &&
        Unescape(rest.substr(4, rest.size() - 5), data)) {
        Values.emplace_back(name, RegistryValue::OfString(data));
        return true;
    }
    return false;
}

// Starts with an empty root node, which a store without a file name keeps, as LoadLocked never
// replaces it.
RegistryStore::RegistryStore(std::string FileName) : FFileName(std::move(FileName)), FRoot(std::make_unique<TNode>()) {}

// Defined here because destroying the root needs the complete TNode. Changes that were not flushed
// are dropped.
RegistryStore::~RegistryStore() = default;

void RegistryStore::LoadLocked()
{
    if (FFileName.empty()) {
        FLoaded = true;
        return;
    }
    // Taken before the file is read: if the file changes in between, the next call sees another
    // stamp and loads again. The other order could pair old contents with a new stamp.
    const TStamp stamp = StampOf(FFileName);
    // Unsaved changes win over a newer file, since a reload would throw them away.
    if (FLoaded && (FDirty || stamp == FStamp))
        return;
    // Ends the life of all nodes of the old tree, so a node pointer must not be kept from one
    // operation to the next.
    FRoot = std::make_unique<TNode>();
    FMalformed = false;
    FLoaded = true;
    FStamp = stamp;
    if (stamp.Size < 0)
        return;  // no file yet: an empty store
    std::string text;
    try {
        text = ReadFileBytes(FFileName);
    } catch (const EInOutError&) {
        FMalformed = true;  // never replace a file that could not be read without keeping a copy
        return;
    }
    ParseLocked(text);
}

void RegistryStore::ParseLocked(const std::string& text)
{
    const auto lines = TStrings::SplitLines(text);
    if (lines.empty() || lines[0] != kHeader) {
        // An empty file counts as an empty store. Any other text without the exact header line is
        // left unparsed and marked, so that Flush keeps a copy before replacing it.
        FMalformed = !text.empty();
        if (FMalformed)
            return;
    }
    TNode* current = nullptr;  // the key of the last key line; null before one, or when it was malformed
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty())
            continue;
        if (IsKeyLine(line)) {
            // The line "[]" has an empty path, for which KeyAt returns the root itself.
            current = FRoot->KeyAt(line.substr(1, line.size() - 2));
            FMalformed = FMalformed || !current;
        } else if (!current || !current->AddValueLine(line)) {
            FMalformed = true;
        }
    }
}

namespace {
void SerializeKey(const std::string& header, const std::vector<std::pair<std::string, RegistryValue>>& values,
                  std::string& out)
{
    // Written even for a key without values, or empty keys would be lost on the next load. The
    // header arrives already escaped.
    out += "[" + header + "]\r\n";
    for (const auto& [name, value] : values) {
        out += "\"" + Escape(name) + "\"=";
        out += value.Type == RegistryValue::TType::Integer ? "dword:" + std::to_string(value.Integer)
                                                           : "sz:\"" + Escape(value.String) + "\"";
        out += "\r\n";
    }
}
}  // namespace

std::string RegistryStore::Serialize()
{
    std::lock_guard lock(FMutex);
    LoadLocked();
    return SerializeLocked();
}

std::string RegistryStore::SerializeLocked()
{
    std::string out(kHeader);
    out += "\r\n";
    // Values of the root itself are kept under the empty path "[]".
    if (!FRoot->Values.empty())
        SerializeKey("", FRoot->Values, out);
    struct Walk {
        static void Children(const TNode& node, const std::string& path, std::string& out)
        {
            for (const auto& child : node.Children) {
                // Each name is escaped on its own and then joined: "App" with the child "50%"
                // gives App\50%25. KeyAt undoes this in reverse, splitting first and unescaping
                // after.
                const std::string childPath = path.empty() ? Escape(child->Name) : path + "\\" + Escape(child->Name);
                // A key comes before its subkeys, so loading the file makes them again in the same
                // order.
                SerializeKey(childPath, child->Values, out);
                Children(*child, childPath, out);
            }
        }
    };
    Walk::Children(*FRoot, "", out);
    return out;
}

// Never creates a key. An empty path gives the root, and null means that some name on the way is
// missing.
RegistryStore::TNode* RegistryStore::Find(const TPath& Path)
{
    TNode* node = FRoot.get();
    for (const std::string& name : Path) {
        node = node->Child(name);
        if (!node)
            return nullptr;
    }
    return node;
}

bool RegistryStore::KeyExists(const TPath& Path)
{
    std::lock_guard lock(FMutex);
    LoadLocked();
    return Find(Path) != nullptr;
}

void RegistryStore::CreateKey(const TPath& Path)
{
    std::lock_guard lock(FMutex);
    LoadLocked();
    TNode* node = FRoot.get();
    for (const std::string& name : Path) {
        TNode* child = node->Child(name);
        if (!child) {
            child = node->AddChild(name);
            // Set only when a key was really added; creating an existing one causes no rewrite of
            // the file.
            FDirty = true;
        }
        node = child;
    }
}

bool RegistryStore::DeleteKey(const TPath& Path)
{
    std::lock_guard lock(FMutex);
    LoadLocked();
    if (Path.empty())
        return false;
    // The last name is the key to remove and the names before it lead to its parent; for a single
    // name that path is empty and the parent is the root.
    TNode* parent = Find(TPath(Path.begin(), Path.end() - 1));
    if (!parent)
        return false;
    for (auto it = parent->Children.begin(); it != parent->Children.end(); ++it) {
        if (AnsiSameText((*it)->Name, Path.back())) {
            // The subkeys go with it, as each node owns its children. The iterator is invalid from
            // here on, so the method returns at once.
            parent->Children.erase(it);
            FDirty = true;
            return true;
        }
    }
    return false;
}

std::vector<std::string> RegistryStore::SubKeyNames(const TPath& Path)
{
    std::lock_guard lock(FMutex);
    LoadLocked();
    // Copies are returned, so the caller can go through them without the lock. A missing key gives
    // the same empty list as a key without subkeys.
    std::vector<std::string> names;
    if (TNode* node = Find(Path))
        for (const auto& c : node->Children)
            names.push_back(c->Name);
    return names;
}

std::vector<std::string> RegistryStore::ValueNames(const TPath& Path)
{
    std::lock_guard lock(FMutex);
    LoadLocked();
    std::vector<std::string> names;
    if (TNode* node = Find(Path))
        for (const auto& v : node->Values)
            names.push_back(v.first);
    return names;
}

std::optional<RegistryValue> RegistryStore::ReadValue(const TPath& Path, std::string_view Name)
{
    std::lock_guard lock(FMutex);
    LoadLocked();
    TNode* node = Find(Path);
    if (!node)
        return std::nullopt;
    if (RegistryValue* v = node->Value(Name))
        return *v;
    return std::nullopt;
}

bool RegistryStore::WriteValue(const TPath& Path, std::string_view Name, const RegistryValue& Value)
{
    std::lock_guard lock(FMutex);
    LoadLocked();
    TNode* node = Find(Path);
    if (!node)
        return false;
    if (RegistryValue* v = node->Value(Name)) {
        // An equal value leaves the store clean, so Flush has nothing to write. A changed one
        // keeps its place and the spelling of its name.
        if (*v == Value)
            return true;
        *v = Value;
    } else {
        node->Values.emplace_back(std::string(Name), Value);
    }
    FDirty = true;
    return true;
}

bool RegistryStore::DeleteValue(const TPath& Path, std::string_view Name)
{
    std::lock_guard lock(FMutex);
    LoadLocked();
    TNode* node = Find(Path);
    if (!node)
        return false;
    for (auto it = node->Values.begin(); it != node->Values.end(); ++it) {
        if (AnsiSameText(it->first, Name)) {
            node->Values.erase(it);
            FDirty = true;
            return true;
        }
    }
    return false;
}

void RegistryStore::Refresh()
{
    std::lock_guard lock(FMutex);
    // Has no effect while there are unsaved changes.
    LoadLocked();
}

bool RegistryStore::Dirty()
{
    std::lock_guard lock(FMutex);
    return FDirty;
}

void RegistryStore::Flush()
{
    std::lock_guard lock(FMutex);
    // A store without a file name has nowhere to write: the flag is cleared and the data stays in
    // memory.
    if (!FDirty || FFileName.empty()) {
        FDirty = false;
        return;
    }
    ForceDirectories(ExtractFilePath(FFileName));
    if (FMalformed && !FKeptCopy && FileExists(FFileName)) {
        // The file held lines this store could not read; they are kept in a copy rather than
        // silently dropped by the rewrite.
        WriteFileAtomically(FFileName + ".unreadable", ReadFileBytes(FFileName));
        // FMalformed stays set after the rewrite, so without this flag the next flush would
        // replace the copy with the rewritten file.
        FKeptCopy = true;
    }
    // Uses SerializeLocked, as Serialize would take the lock already held here. An exception up to
    // this point leaves FDirty set, and a later Flush tries again.
    WriteFileAtomically(FFileName, SerializeLocked());
    FDirty = false;
    // Records the store's own write, so the next LoadLocked does not take it for a change from
    // outside.
    FStamp = StampOf(FFileName);
}

// ---- process-wide stores ---------------------------------------------------------------------

namespace {
// The mutex guards the slots and the Memory flag; the contents of a store are guarded by that
// store's own lock.
struct Stores {
    std::mutex Mutex;
    bool Memory = false;
    std::array<std::unique_ptr<RegistryStore>, 2> ByRoot;
};
Stores& TheStores()
{
    // Built on the first call, so it is ready even when used while other static objects are being
    // set up.
    static Stores stores;
    return stores;
}
}  // namespace

std::string RegistryStore::DefaultFileName(RegistryRoot Root)
{
    std::string base;
    // A relative XDG_CONFIG_HOME is passed over. With only HOME set to /home/u, the current user's
    // file is /home/u/.config/orvane/HKEY_CURRENT_USER.reg.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        base = "/tmp";
    return IncludeTrailingPathDelimiter(base) + "orvane/" +
           (Root == RegistryRoot::CurrentUser ? "HKEY_CURRENT_USER.reg" : "HKEY_CLASSES_ROOT.reg");
}

// Makes the store on first request without reading its file; that happens on the store's first
// use. The reference holds until UseMemoryStores or ResetStores empties the slot.
RegistryStore& RegistryStore::ForRoot(RegistryRoot Root)
{
    Stores& s = TheStores();
    std::lock_guard lock(s.Mutex);
    auto& slot = s.ByRoot[Root == RegistryRoot::CurrentUser ? 1 : 0];
    if (!slot)
        slot = std::make_unique<RegistryStore>(s.Memory ? std::string() : DefaultFileName(Root));
    return *slot;
}

// Takes effect by emptying the slots, so that ForRoot builds new stores with or without a file
// name. Unsaved changes are not flushed, and references obtained earlier become invalid.
void RegistryStore::UseMemoryStores(bool Memory)
{
    Stores& s = TheStores();
    std::lock_guard lock(s.Mutex);
    s.Memory = Memory;
    for (auto& slot : s.ByRoot)
        slot.reset();
}

// Keeps the Memory setting: file-backed stores are read from disk again on next use, while memory
// stores start empty.
void RegistryStore::ResetStores()
{
    Stores& s = TheStores();
    std::lock_guard lock(s.Mutex);
    for (auto& slot : s.ByRoot)
        slot.reset();
}
