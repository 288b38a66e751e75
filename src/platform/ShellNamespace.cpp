/*
 * Turns item lists of the shell namespace into file-system paths, names, attributes, types and
 * icons, and turns paths back into lists. TShellNamespace answers from the mounts and user folders
 * it was built with, and asks the disk for the state of single items. Resolve is the common first
 * step: it decodes a list by text, and the other queries then look at the path it found. ParsePath
 * goes the other way and hangs a path under the closest root. ShellNamespace hands out a
 * process-wide instance, built on demand under a lock from the mount table and the environment,
 * unless another one has been installed.
 */
#include "ShellNamespace.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

#include "FileSystem.h"
#include "ShellFolder.h"

namespace {

const char* const ComputerName = "Computer";
const char* const HomeName = "Home";
const char* const FileSystemName = "File System";
const char* const DesktopName = "Desktop";
const char* const SystemFolderType = "System Folder";
const char* const FolderType = "Folder";

std::string JoinPath(const std::string& Base, std::string_view Name)
{
    return IncludeTrailingPathDelimiter(Base).append(Name);
}

// A path without a slash is returned whole, and one that ends in a slash gives an empty string, so
// callers pass paths without a trailing slash.
std::string LastComponent(const std::string& Path)
{
    const std::size_t slash = Path.find_last_of('/');
    return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

bool StartsWith(std::string_view S, std::string_view Prefix) { return S.substr(0, Prefix.size()) == Prefix; }

// Whether Path is Root or lies below it, by whole components and exact bytes.
bool IsAtOrBelow(const std::string& Path, const std::string& Root)
{
    // The general test looks for a slash right after Root, which for "/" would be at index 1, so
    // "/home" would wrongly fail it.
    if (Root == "/")
        return !Path.empty() && Path[0] == '/';
    // The slash after the prefix keeps whole components apart: "/media/x" is below "/media", but
    // "/media2" is not.
    return Path == Root || (StartsWith(Path, Root) && Path.size() > Root.size() && Path[Root.size()] == '/');
}

// An absolute path as its components: empty components and "." dropped, ".." taken by text (never
// above the root). Nothing when the path is not absolute.
std::optional<std::vector<std::string>> PathComponents(std::string_view Path)
{
    // A NUL is refused because the C calls that later take the path would stop at it and act on a
    // shorter path.
    if (Path.empty() || Path[0] != '/' || Path.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // A start equal to the size is still a valid place to search from and gives one last empty
    // part, which is dropped. "/a/./b/../c" ends as "a", "c".
    while (start <= Path.size()) {
        std::size_t end = Path.find('/', start);
        if (end == std::string_view::npos)
            end = Path.size();
        const std::string_view part = Path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return parts;
}

// Joins the first Count parts, so Count must not exceed the number of parts. No parts means the
// root, "/".
std::string JoinComponents(const std::vector<std::string>& Parts, std::size_t Count)
{
    std::string path;
    for (std::size_t i = 0; i < Count; ++i)
        path += "/" + Parts[i];
    return path.empty() ? "/" : path;
}

// Works on text alone, without resolving links, so it also suits paths that do not exist. A path
// that is not absolute comes back unchanged.
std::string NormalPath(const std::string& Path)
{
    const auto parts = PathComponents(Path);
    return parts ? JoinComponents(*parts, parts->size()) : Path;
}

// lstat does not follow links, so a dangling link exists here and can still be shown, renamed or
// deleted as an item.
bool Exists(const std::string& Path)
{
    struct stat st {};
    return ::lstat(Path.c_str(), &st) == 0;
}

// stat follows links, so a link to a folder counts as a folder and a dangling link does not.
bool IsDirectory(const std::string& Path)
{
    struct stat st {};
    return ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Reads a folder only up to its first sub-folder: a tree needs to know whether to offer an
// expand button, not how many there are.
bool HasSubFolder(const std::string& Path)
{
    // A folder that cannot be opened counts as having no sub-folders, so it gets no expand button.
    DIR* dir = ::opendir(Path.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (!found) {
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // The entry's own type avoids a stat per name. A link, or a file system that does not
        // report types, needs the extra question.
        if (entry->d_type == DT_DIR)
            found = true;
        else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
            found = IsDirectory(JoinPath(Path, name));
    }
    ::closedir(dir);
    return found;
}

std::string ReadSmallFile(const std::string& Path)
{
    // Reads to the end of the stream instead of asking for the size first, because files under
    // /proc report a size of 0. A file that cannot be opened gives an empty string.
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Mount points and sources escape blanks, tabs, new lines and backslashes as octal "\ooo".
std::string UnescapeOctal(std::string_view S)
{
    std::string out;
    for (std::size_t i = 0; i < S.size(); ++i) {
        // An escape takes four characters, the backslash and three digits. The first digit stops
        // at 3 so the value fits a byte: "\040" is 0*64 + 4*8 + 0 = 32, a blank, and "\377" is
        // 255. Anything else is copied as it stands.
        if (S[i] == '\\' && S.size() - i >= 4) {
            const char a = S[i + 1], b = S[i + 2], c = S[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
                // Skips the three digits; the loop's own step passes the backslash.
                i += 3;
                continue;
            }
        }
        out += S[i];
    }
    return out;
}

// Runs of blanks separate fields, so no field is empty. The fields are views into Line and must
// not outlive its text.
std::vector<std::string_view> SplitBlanks(std::string_view Line)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < Line.size()) {
        while (i < Line.size() && Line[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < Line.size() && Line[i] != ' ')
            ++i;
        if (i > start)
            fields.push_back(Line.substr(start, i - start));
    }
    return fields;
}

// Compares whole options between commas, so "ro" is found in "ro,noatime" but not in
// "errors=remount-ro".
bool HasOption(std::string_view Options, std::string_view Option)
{
    std::size_t start = 0;
    while (start <= Options.size()) {
        std::size_t end = Options.find(',', start);
        if (end == std::string_view::npos)
            end = Options.size();
        if (Options.substr(start, end - start) == Option)
            return true;
        start = end + 1;
    }
    return false;
}

// udev names its /dev/disk/by-label links with "\xHH" for bytes it cannot use in a name.
std::string UnescapeUdev(std::string_view S)
{
    std::string out;
    for (std::size_t i = 0; i < S.size(); ++i) {
        // The casts matter: isxdigit is undefined for negative values, which a plain char holds
        // for non-ASCII bytes where char is signed.
        if (S[i] == '\\' && S.size() - i >= 4 && S[i + 1] == 'x' && std::isxdigit(static_cast<unsigned char>(S[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(S[i + 3]))) {
            // Both digits were checked above, so stoi cannot throw here. "\x20" becomes 32, a
            // blank.
            out += static_cast<char>(std::stoi(std::string(S.substr(i + 2, 2)), nullptr, 16));
            i += 3;
            continue;
        }
        out += S[i];
    }
    return out;
}

std::string RealPath(const std::string& Path)
{
    // Given a null buffer, realpath allocates the result, which has to be freed here once it is
    // copied. A path that does not resolve gives an empty string.
    char* resolved = ::realpath(Path.c_str(), nullptr);
    if (!resolved)
        return std::string();
    std::string result = resolved;
    std::free(resolved);
    return result;
}

// The label of each block device, by the device's real path.
std::map<std::string, std::string> DeviceLabels()
{
    std::map<std::string, std::string> labels;
    const std::string folder = "/dev/disk/by-label";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return labels;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string device = RealPath(JoinPath(folder, name));
        // The links point at device nodes, so resolving them gives a key that ReadMountTable can
        // match against a mount's resolved source. If two labels lead to one device, the one read
        // last stays.
        if (!device.empty())
            labels[device] = UnescapeUdev(name);
    }
    ::closedir(dir);
    return labels;
}

// The kernel's removable flag of the disk a device (or a partition of it) belongs to.
bool DeviceRemovable(const std::string& Device)
{
    // The class entry is a link into the device tree, where a partition's folder lies inside its
    // disk's: ".../block/sda/sda1" for sda1.
    const std::string node = RealPath("/sys/class/block/" + LastComponent(Device));
    if (node.empty())
        return false;
    // Partitions have a "partition" file but no removable flag of their own, so for them the
    // parent folder, the disk, is asked.
    const std::string disk = Exists(node + "/partition") ? node.substr(0, node.find_last_of('/')) : node;
    return ReadSmallFile(disk + "/removable").substr(0, 1) == "1";
}

// Takes the variable only when it holds an absolute path; unset, empty and relative values all
// give Fallback.
std::string EnvOr(const char* Name, const std::string& Fallback)
{
    const char* value = std::getenv(Name);
    return value && value[0] == '/' ? std::string(value) : Fallback;
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return NormalPath(home);
    // The record belongs to the C library and may be overwritten by a later call, so the folder is
    // copied into the result at once.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/";
}

bool InGroup(gid_t Group)
{
    // Asked separately because the list from getgroups need not contain the effective group.
    if (Group == ::getegid())
        return true;
    // Read once and kept for the rest of the process, since a listing asks this for many files.
    // The first call asks for the count and the second fills the list; a failure of either leaves
    // it empty.
    static const std::vector<gid_t> groups = [] {
        std::vector<gid_t> list(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        const int count = list.empty() ? 0 : ::getgroups(static_cast<int>(list.size()), list.data());
        list.resize(static_cast<std::size_t>(std::max(count, 0)));
        return list;
    }();
    return std::find(groups.begin(), groups.end(), Group) != groups.end();
}

// Whether the user may write a file, by its mode: the listing's "R" needs no question of its own
// per file.
bool WritableByUser(const struct stat& St)
{
    const uid_t user = ::geteuid();
    if (user == 0)
        return true;
    // The first class that matches decides alone, as in the kernel's own check: an owner without
    // the write bit is refused even if the group or others have it.
    if (St.st_uid == user)
        return St.st_mode & S_IWUSR;
    if (InGroup(St.st_gid))
        return St.st_mode & S_IWGRP;
    return St.st_mode & S_IWOTH;
}

// Answers while no backend is set. The empty type name makes TypeName fall back to the extension,
// and the icon index is 0 for all kinds.
class TNoTypeInfo : public IShellTypeInfo {
public:
    std::string FileTypeName(const std::string&) override { return std::string(); }
    int IconIndex(TShellIconKind, const std::string&) override { return 0; }
};
// Not owned: nothing here deletes the backend, so whoever sets it must keep it alive until it is
// replaced.
IShellTypeInfo* gTypeInfo = nullptr;

// A file's type when the desktop does not know it: "HTM File" for "a.htm", "File" without an
// extension. Only ASCII letters are raised, so a name's other bytes stay as they are.
std::string ExtensionTypeName(const std::string& Name)
{
    // A dot at the end has no extension after it, so "a." is a "File". A leading dot does count:
    // ".htm" gives "HTM File".
    const std::size_t dot = Name.find_last_of('.');
    if (dot == std::string::npos || dot + 1 >= Name.size())
        return "File";
    std::string ext = Name.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return ext + " File";
}

}  // namespace

// Resolve joins such names onto a path without further checks, so a slash or ".." let through here
// would lead out of the folder.
bool IsValidEntryName(std::string_view Name)
{
    return !Name.empty() && Name != "." && Name != ".." && Name.find('/') == std::string_view::npos &&
           Name.find('\0') == std::string_view::npos;
}

std::vector<TMountEntry> ParseMountInfo(std::string_view Text)
{
    std::vector<TMountEntry> mounts;
    std::size_t start = 0;
    while (start < Text.size()) {
        std::size_t end = Text.find('\n', start);
        if (end == std::string_view::npos)
            end = Text.size();
        const auto fields = SplitBlanks(Text.substr(start, end - start));
        start = end + 1;
        // id parent major:minor root mount-point options [optional...] - type source super-options
        std::size_t dash = 6;
        // The optional fields vary in number, so the "-" that ends them has to be searched for,
        // from the first place it can be. In "25 1 8:1 / / rw shared:1 - ext4 /dev/sda1 rw" it is
        // field 7, which puts the type at 8 and the source at 9.
        while (dash < fields.size() && fields[dash] != "-")
            ++dash;
        // Skips blank or cut-off lines. When no "-" was found, dash equals or exceeds the field
        // count and the line fails here too.
        if (fields.size() < 6 || dash + 2 >= fields.size())
            continue;
        TMountEntry entry;
        // Root is the mount point, field 4, not the root field before it. Unescaping comes after
        // the split, as an unescaped blank would cut the field in two.
        entry.Root = UnescapeOctal(fields[4]);
        entry.FsType = UnescapeOctal(fields[dash + 1]);
        entry.Source = UnescapeOctal(fields[dash + 2]);
        // Looks at the options of this mount, not at the super-options after the source, which
        // belong to the whole file system.
        entry.ReadOnly = HasOption(fields[5], "ro");
        mounts.push_back(std::move(entry));
    }
    return mounts;
}

std::vector<TMountEntry> ReadMountTable()
{
    std::vector<TMountEntry> mounts = ParseMountInfo(ReadSmallFile("/proc/self/mountinfo"));
    std::map<std::string, std::string> labels;
    bool labelsRead = false;
    for (TMountEntry& mount : mounts) {
        // Sources such as "tmpfs" are not device nodes, so they have neither a label nor a
        // removable flag to look up.
        if (!StartsWith(mount.Source, "/dev/"))
            continue;
        // The labels are read at most once per call, and not at all when no mount comes from a
        // device node.
        if (!labelsRead) {
            labels = DeviceLabels();
            labelsRead = true;
        }
        // The source may itself be a link, such as a name under /dev/mapper, while the labels are
        // keyed by real path.
        const std::string device = RealPath(mount.Source);
        if (const auto it = labels.find(device); it != labels.end())
            mount.Label = it->second;
        mount.Removable = DeviceRemovable(device.empty() ? mount.Source : device);
    }
    return mounts;
}

// Parses NAME="value" lines. Lines without "=" or without quotes around the value are skipped, and
// a later line for the same name replaces the earlier one.
std::map<std::string, std::string> ParseUserDirs(std::string_view Text, const std::string& Home)
{
    std::map<std::string, std::string> dirs;
    std::size_t start = 0;
    while (start < Text.size()) {
        std::size_t end = Text.find('\n', start);
        if (end == std::string_view::npos)
            end = Text.size();
        std::string_view line = Text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string name(line.substr(0, eq));
        std::string_view value = line.substr(eq + 1);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.remove_suffix(1);
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        value = value.substr(1, value.size() - 2);
        std::string path;
        // A backslash is dropped and the character after it taken literally, so an escaped quote
        // stays in the path.
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            path += value[i];
        }
        // Only "$HOME/..." and absolute paths are meaningful; "$HOME" alone means the user gave the
        // folder up, which the desktop shows as the home folder itself.
        if (path == "$HOME" || StartsWith(path, "$HOME/"))
            path = NormalPath(Home + path.substr(5));
        else if (path.empty() || path[0] != '/')
            continue;
        dirs[name] = NormalPath(path);
    }
    return dirs;
}

// The order counts: the defaults need Home, and the user-dirs file is looked for in ConfigHome. A
// folder the file does not name falls back to its English name under Home; none of them is checked
// for existence.
TUserFolders ReadUserFolders()
{
    TUserFolders folders;
    folders.Home = HomeFolder();
    folders.ConfigHome = NormalPath(EnvOr("XDG_CONFIG_HOME", JoinPath(folders.Home, ".config")));
    folders.DataHome = NormalPath(EnvOr("XDG_DATA_HOME", JoinPath(folders.Home, ".local/share")));
    const auto dirs = ParseUserDirs(ReadSmallFile(JoinPath(folders.ConfigHome, "user-dirs.dirs")), folders.Home);
    const auto dirOr = [&](const char* name, const char* fallback) {
        const auto it = dirs.find(name);
        return it != dirs.end() ? it->second : JoinPath(folders.Home, fallback);
    };
    folders.Desktop = dirOr("XDG_DESKTOP_DIR", "Desktop");
    folders.Documents = dirOr("XDG_DOCUMENTS_DIR", "Documents");
    folders.Templates = dirOr("XDG_TEMPLATES_DIR", "Templates");
    return folders;
}

IShellTypeInfo& ShellTypeInfo()
{
    static TNoTypeInfo none;
    return gTypeInfo ? *gTypeInfo : none;
}

// Returns the previous backend so that a caller can put it back; nullptr returns to the built-in
// answers.
IShellTypeInfo* SetShellTypeInfoBackend(IShellTypeInfo* Backend) { return std::exchange(gTypeInfo, Backend); }

TShellNamespace::TShellNamespace(TShellEnvironment Environment) : FEnvironment(std::move(Environment)) {}

// Picks the mounts a user would look for as places, from the table given at construction, so a
// later mount shows up only in a newly built namespace.
std::vector<TMountEntry> TShellNamespace::Volumes() const
{
    std::vector<TMountEntry> volumes;
    const std::string home = FEnvironment.Folders.Home;
    for (const TMountEntry& mount : FEnvironment.Mounts) {
        if (!StartsWith(mount.Source, "/dev/"))
            continue;
        const std::string root = NormalPath(mount.Root);
        // The parent places themselves do not count: "/mnt/data" is a volume, "/mnt" is not. With
        // "/" as home, any mount would lie below it, so that rule is switched off.
        const bool place = (IsAtOrBelow(root, "/media") && root != "/media") ||
                           (IsAtOrBelow(root, "/run/media") && root != "/run/media") ||
                           (IsAtOrBelow(root, "/mnt") && root != "/mnt") ||
                           (home != "/" && IsAtOrBelow(root, home) && root != home);
        if (!place)
            continue;
        TMountEntry volume = mount;
        volume.Root = root;
        // Where the desktop mounts media for the user, the medium counts as removable.
        volume.Removable = mount.Removable || IsAtOrBelow(root, "/media") || IsAtOrBelow(root, "/run/media");
        // A later mount on the same point hides the earlier one.
        bool replaced = false;
        // The later mount takes the earlier one's position, so the order of the list stays and
        // each root occurs once.
        for (TMountEntry& seen : volumes)
            if (seen.Root == root) {
                seen = volume;
                replaced = true;
            }
        if (!replaced)
            volumes.push_back(std::move(volume));
    }
    return volumes;
}

std::shared_ptr<TShellFolder> TShellNamespace::DesktopFolder() const
{
    // shared_from_this needs the namespace to be held by a shared_ptr already. The folder shares
    // that ownership and so keeps its namespace alive. The empty list stands for the Desktop.
    return std::make_shared<TShellFolder>(shared_from_this(), MakePidl({}));
}

std::shared_ptr<TShellFolder> TShellNamespace::BindToFolder(PCItemIDList Absolute) const
{
    const auto item = Resolve(Absolute);
    if (!item)
        return nullptr;
    // Desktop and Computer open without a look at the disk, so the Desktop can be bound even when
    // its directory is missing.
    if (item->Kind != TShellItemKind::Desktop && item->Kind != TShellItemKind::Computer && !IsDirectory(item->Path))
        return nullptr;
    // The caller keeps its list; the folder owns this copy.
    TPidlPtr copy(CopyPidl(Absolute));
    if (!copy)
        return nullptr;
    return std::make_shared<TShellFolder>(shared_from_this(), std::move(copy));
}

// Decodes from left to right: no items is the Desktop, a first item picks Computer or a desktop
// entry, a second one under Computer picks the root, and the rest are names added to the path.
// This tests the form alone, so a result does not mean that the item exists. One malformed item
// refuses the whole list.
std::optional<TShellItem> TShellNamespace::Resolve(PCItemIDList Absolute) const
{
    if (!Absolute)
        return std::nullopt;
    const std::vector<std::string> items = PidlItemData(Absolute);
    TShellItem item;
    if (items.empty()) {
        item.Kind = TShellItemKind::Desktop;
        item.Path = FEnvironment.Folders.Desktop;
        item.Name = DesktopName;
        return item;
    }
    std::size_t next = 1;
    const std::string& first = items[0];
    if (first == ShellComputerItem) {
        if (items.size() == 1) {
            item.Kind = TShellItemKind::Computer;
            item.Name = ComputerName;
            return item;
        }
        const std::string& second = items[1];
        next = 2;
        if (second == ShellHomeItem) {
            item.Kind = TShellItemKind::Home;
            item.Path = FEnvironment.Folders.Home;
            item.Name = HomeName;
        } else if (!second.empty() && second[0] == ShellItemMount) {
            const std::string root = second.substr(1);
            // Accepts a mount root only in normal form, so a place cannot be written in several
            // ways: "/mnt/a/" and "/mnt/b/../a" are refused, "/mnt/a" is taken.
            if (root.empty() || root[0] != '/' || NormalPath(root) != root)
                return std::nullopt;
            item.Path = root;
            if (root == "/") {
                item.Kind = TShellItemKind::FileSystemRoot;
                item.Name = FileSystemName;
            } else {
                item.Kind = TShellItemKind::Volume;
                item.Name = LastComponent(root);
                // A root that is no longer among the volumes still resolves, under its last
                // component: "/media/u/stick" is then called "stick".
                for (const TMountEntry& volume : Volumes())
                    if (volume.Root == root) {
                        if (!volume.Label.empty())
                            item.Name = volume.Label;
                        item.Removable = volume.Removable;
                    }
            }
        } else {
            return std::nullopt;
        }
    } else if (!first.empty() && first[0] == ShellItemDesktopEntry && IsValidEntryName(first.substr(1))) {
        item.Kind = TShellItemKind::DesktopEntry;
        item.Name = first.substr(1);
        item.Path = JoinPath(FEnvironment.Folders.Desktop, item.Name);
    } else {
        return std::nullopt;
    }
    for (; next < items.size(); ++next) {
        const std::string& data = items[next];
        // The name check keeps a list from climbing out of its root, since ".." or a slash inside
        // an item would change the joined path.
        if (data.empty() || data[0] != ShellItemFile || !IsValidEntryName(data.substr(1)))
            return std::nullopt;
        item.Kind = TShellItemKind::File;
        item.Name = data.substr(1);
        item.Path = JoinPath(item.Path, item.Name);
        // The flag belongs to the volume itself, not to the files and folders on it.
        item.Removable = false;
    }
    return item;
}

// The Desktop gives its directory; Computer has no path and gives nothing.
std::optional<std::string> TShellNamespace::PathFromIDList(PCItemIDList Absolute) const
{
    const auto item = Resolve(Absolute);
    if (!item || item->Kind == TShellItemKind::Computer)
        return std::nullopt;
    return item->Path;
}

TPidlPtr TShellNamespace::ParsePath(std::string_view AbsolutePath) const
{
    const auto parts = PathComponents(AbsolutePath);
    if (!parts)
        return nullptr;
    const std::string path = JoinComponents(*parts, parts->size());
    if (!Exists(path))
        return nullptr;
    // The root that holds the path most closely: Home, a volume, or File System.
    std::string rootItem = "M/";
    std::string rootPath = "/";
    const auto consider = [&](const std::string& root, const std::string& data) {
        // The longest root wins, and it must be strictly longer than the one so far, so a tie goes
        // to the first considered. For "/home/u/disk/a" with home "/home/u" and a volume at
        // "/home/u/disk", the volume is taken. A home of "/" is no longer than the starting root
        // and leaves File System in place.
        if (IsAtOrBelow(path, root) && root.size() > rootPath.size()) {
            rootPath = root;
            rootItem = data;
        }
    };
    const std::string home = NormalPath(FEnvironment.Folders.Home);
    consider(home, std::string(ShellHomeItem));
    for (const TMountEntry& volume : Volumes())
        consider(volume.Root, ShellItemMount + volume.Root);
    std::vector<std::string> items{std::string(ShellComputerItem), rootItem};
    // The components of the root are already in its item. For "/media/u/stick/a" on the volume
    // "/media/u/stick", three are skipped and only "a" is added. The root is a leading part of an
    // absolute path, so PathComponents has a value to dereference.
    const std::size_t skip = rootPath == "/" ? 0 : PathComponents(rootPath)->size();
    for (std::size_t i = skip; i < parts->size(); ++i)
        items.push_back(ShellItemFile + (*parts)[i]);
    return MakePidl(items);
}

// Desktop and Computer need nothing on disk. The others go through ParsePath, so a folder that
// does not exist gives nullptr, as does an unknown Csidl.
TPidlPtr TShellNamespace::SpecialFolderLocation(int Csidl) const
{
    const TUserFolders& f = FEnvironment.Folders;
    switch (Csidl) {
    case CSIDL_DESKTOP:
        return MakePidl({});
    case CSIDL_DRIVES:
        return MakePidl({std::string(ShellComputerItem)});
    case CSIDL_PERSONAL:
        return ParsePath(IsDirectory(f.Documents) ? f.Documents : f.Home);
    case CSIDL_DESKTOPDIRECTORY:
        return ParsePath(f.Desktop);
    case CSIDL_TEMPLATES:
        return ParsePath(f.Templates);
    case CSIDL_FONTS:
        return ParsePath(JoinPath(f.DataHome, "fonts"));
    case CSIDL_BITBUCKET:
        return ParsePath(JoinPath(f.DataHome, "Trash/files"));
    case CSIDL_PROGRAMS:
    case CSIDL_STARTMENU:
        return ParsePath(JoinPath(f.DataHome, "applications"));
    case CSIDL_STARTUP:
        return ParsePath(JoinPath(f.ConfigHome, "autostart"));
    default:
        return nullptr;
    }
}

// FolderWritable lets a caller that lists many items ask once whether their folder can be changed;
// without a value the folder is asked here. The questions about write access and sub-folders go to
// the file system only when Mask wants the answer.
std::uint32_t TShellNamespace::Attributes(PCItemIDList Absolute, std::uint32_t Mask,
                                         std::optional<bool> FolderWritable) const
{
    const auto item = Resolve(Absolute);
    if (!item)
        return 0;
    std::uint32_t attributes = 0;
    switch (item->Kind) {
    case TShellItemKind::Desktop:
    case TShellItemKind::Computer:
        // Sub-folders are claimed without reading anything, and the return here skips the path
        // checks below, which Computer has no path for.
        attributes = SFGAO_FILESYSANCESTOR | SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_HASPROPSHEET;
        return attributes & Mask;
    case TShellItemKind::Home:
    case TShellItemKind::FileSystemRoot:
    case TShellItemKind::Volume:
        // Rename, move and delete are left out because these are places, not entries of a folder
        // the user could change.
        attributes = SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_FOLDER | SFGAO_CANCOPY | SFGAO_CANLINK |
                     SFGAO_HASPROPSHEET | SFGAO_DROPTARGET;
        if (item->Removable)
            attributes |= SFGAO_REMOVABLE;
        break;
    case TShellItemKind::DesktopEntry:
    case TShellItemKind::File: {
        struct stat st {};
        // The list may be older than the disk, so an item deleted meanwhile has no attributes.
        if (::lstat(item->Path.c_str(), &st) != 0)
            return 0;
        attributes = SFGAO_FILESYSTEM | 0x177;
        if (S_ISLNK(st.st_mode)) {
            attributes |= SFGAO_LINK;
            struct stat target {};
            // A link takes the type of its target, so a link to a folder is both link and folder.
            // If the target is missing, the link's own data stays and it is no folder.
            if (::stat(item->Path.c_str(), &target) == 0)
                st = target;
        }
        if (S_ISDIR(st.st_mode))
            attributes |= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR;
        // Resolve refuses empty entry names, so there is a first character to look at.
        if (item->Name[0] == '.')
            attributes |= SFGAO_GHOSTED;
        // Renaming, moving and deleting change the folder that holds the item.
        if (Mask & (SFGAO_CANRENAME | SFGAO_CANMOVE | SFGAO_CANDELETE)) {
            // The trailing slash is kept in the cut, so that the folder of "/etc" is "/" and not
            // an empty path.
            const bool writable =
                FolderWritable ? *FolderWritable
                               : ::access(item->Path.substr(0, item->Path.find_last_of('/') + 1).c_str(), W_OK) == 0;
            if (!writable)
                attributes &= ~static_cast<std::uint32_t>(SFGAO_CANRENAME | SFGAO_CANMOVE | SFGAO_CANDELETE);
        }
        break;
    }
    }
    if ((Mask & SFGAO_READONLY) && ::access(item->Path.c_str(), W_OK) != 0)
        attributes |= SFGAO_READONLY;
    // This may read a whole folder and look up its links, so it comes last and only for folders.
    if ((Mask & SFGAO_HASSUBFOLDER) && (attributes & SFGAO_FOLDER) && HasSubFolder(item->Path))
        attributes |= SFGAO_HASSUBFOLDER;
    return attributes & Mask;
}

std::string TShellNamespace::TypeName(PCItemIDList Absolute) const
{
    const auto item = Resolve(Absolute);
    if (!item)
        return std::string();
    switch (item->Kind) {
    case TShellItemKind::Desktop:
    case TShellItemKind::Computer:
        return SystemFolderType;
    case TShellItemKind::Home:
    case TShellItemKind::FileSystemRoot:
    case TShellItemKind::Volume:
        return FolderType;
    default:
        break;
    }
    // Folders are settled before the name is looked at, so a folder called "a.htm" is not
    // described by its extension.
    if (IsDirectory(item->Path))
        return FolderType;
    std::string name = ShellTypeInfo().FileTypeName(item->Name);
    return name.empty() ? ExtensionTypeName(item->Name) : name;
}

// Gives -1 for a list that does not resolve, because 0 can be a real index. Open matters for
// ordinary folders alone; the fixed places look the same either way.
int TShellNamespace::IconIndex(PCItemIDList Absolute, bool Open) const
{
    const auto item = Resolve(Absolute);
    if (!item)
        return -1;
    IShellTypeInfo& types = ShellTypeInfo();
    switch (item->Kind) {
    case TShellItemKind::Desktop:
        return types.IconIndex(TShellIconKind::Desktop, std::string());
    case TShellItemKind::Computer:
        return types.IconIndex(TShellIconKind::Computer, std::string());
    case TShellItemKind::Home:
        return types.IconIndex(TShellIconKind::Home, std::string());
    case TShellItemKind::FileSystemRoot:
        return types.IconIndex(TShellIconKind::Drive, std::string());
    case TShellItemKind::Volume:
        return types.IconIndex(item->Removable ? TShellIconKind::Removable : TShellIconKind::Drive, std::string());
    default:
        break;
    }
    if (IsDirectory(item->Path))
        return types.IconIndex(Open ? TShellIconKind::OpenFolder : TShellIconKind::Folder, item->Name);
    return types.IconIndex(TShellIconKind::File, item->Name);
}

std::optional<TShellFindData> TShellNamespace::FindData(PCItemIDList Absolute) const
{
    const auto item = Resolve(Absolute);
    if (!item || item->Kind == TShellItemKind::Computer)
        return std::nullopt;
    struct stat st {};
    // A link shows what it points to; a dangling one shows itself.
    if (::stat(item->Path.c_str(), &st) != 0 && ::lstat(item->Path.c_str(), &st) != 0)
        return std::nullopt;
    TShellFindData data;
    data.Directory = S_ISDIR(st.st_mode);
    // A directory's st_size is the size of its own table, not of its contents, so folders report
    // 0.
    data.Size = data.Directory ? 0 : static_cast<std::uint64_t>(st.st_size);
    data.Modified = st.st_mtime;
    data.Mode = st.st_mode;
    // Judged from the mode bits already read, which saves a call per file. Attributes asks the
    // system through access instead, so the two can differ, for example on a file system mounted
    // read-only.
    data.ReadOnly = !WritableByUser(st);
    data.Hidden = item->IsEntry() && item->Name[0] == '.';
    data.System = S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
    return data;
}

namespace {

// Lock guards the other three members. Installed takes precedence over System, and Key is
// meaningful only together with System.
struct TSystemNamespace {
    std::mutex Lock;
    std::shared_ptr<TShellNamespace> Installed;
    std::shared_ptr<TShellNamespace> System;
    std::string Key;  // the environment the system's was built from
};

TSystemNamespace& SystemNamespace()
{
    // Never destroyed: a watcher thread may still ask for it while the process ends.
    static auto* state = new TSystemNamespace;
    return *state;
}

std::string EnvironmentKey()
{
    std::string key;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        const char* value = std::getenv(name);
        key += value ? value : "";
        // The separator keeps different settings apart: without it, "/a" followed by "/b" would
        // give the same key as "/a/b" followed by nothing. Unset and empty give the same key, and
        // the readers treat them alike.
        key += '\0';
    }
    return key;
}

}  // namespace

// Returns shared ownership, so a caller keeps a consistent namespace even if it is replaced or
// reloaded meanwhile.
std::shared_ptr<TShellNamespace> ShellNamespace()
{
    TSystemNamespace& s = SystemNamespace();
    std::lock_guard<std::mutex> lock(s.Lock);
    if (s.Installed)
        return s.Installed;
    const std::string key = EnvironmentKey();
    if (!s.System || s.Key != key) {
        // Built with the lock held, so threads that arrive together wait for one build instead of
        // each reading the mount table.
        s.System = std::make_shared<TShellNamespace>(TShellEnvironment{ReadMountTable(), ReadUserFolders()});
        s.Key = key;
    }
    return s.System;
}

// Returns the one installed before, so a caller can restore it; nullptr goes back to the system's.
std::shared_ptr<TShellNamespace> SetShellNamespace(std::shared_ptr<TShellNamespace> Namespace)
{
    TSystemNamespace& s = SystemNamespace();
    std::lock_guard<std::mutex> lock(s.Lock);
    return std::exchange(s.Installed, std::move(Namespace));
}

// Only drops the cached one: the mounts and user folders are read again at the next call of
// ShellNamespace that finds nothing installed. An installed namespace is left as it is.
void ReloadShellNamespace()
{
    TSystemNamespace& s = SystemNamespace();
    std::lock_guard<std::mutex> lock(s.Lock);
    s.System.reset();
}
