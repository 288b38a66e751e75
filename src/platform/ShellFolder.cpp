/*
 * Presents one place of the shell namespace as a folder that lists, names, compares, parses and
 * renames its items, leaving the resolving of ID lists to the shared TShellNamespace. An item's
 * data is a kind byte followed by its name or path. EnumObjects refills two caches:
 * FFolderEntries, which sorting uses to put folders first, and FWritable, which GetAttributesOf
 * passes on. IsFolderEntry adds to the first when an item is missing and SetNameOf removes a
 * renamed item, so these const methods do change state.
 */
#include "ShellFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "FileSystem.h"

namespace {

std::string JoinPath(const std::string& Base, std::string_view Name)
{
    return IncludeTrailingPathDelimiter(Base).append(Name);
}

bool IsDirectoryPath(const std::string& Path)
{
    struct stat st {};
    return ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Reads a folder's entries as item data with the given kind byte. Folders are told apart by the
// entry type the folder reports, asking the file system only for links and unknown types.
bool ListFolder(const std::string& Path, unsigned Flags, char Kind, std::vector<TPidlPtr>& Items,
                std::unordered_map<std::string, bool>& FolderEntries)
{
    DIR* dir = ::opendir(Path.c_str());
    if (!dir)
        return false;
    const bool hidden = Flags & SHCONTF_INCLUDEHIDDEN;
    const bool folders = Flags & SHCONTF_FOLDERS;
    const bool others = Flags & SHCONTF_NONFOLDERS;
    std::string data;
    while (const dirent* entry = ::readdir(dir)) {
        // This view points into the entry that readdir returned, which the next call may
        // overwrite; the name is copied into data before then.
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (name[0] == '.' && !hidden)
            continue;
        // A link to a folder is listed as a folder, because IsDirectoryPath follows it. A broken
        // link counts as a non-folder and is still listed when those are wanted.
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
            isFolder = IsDirectoryPath(JoinPath(Path, name));
        // Each entry is tested against the flag of its own sort, so with SHCONTF_FOLDERS alone
        // files are dropped. Entries dropped here do not reach FolderEntries either.
        if (isFolder ? !folders : !others)
            continue;
        data.assign(1, Kind);
        data += name;
        FolderEntries[data] = isFolder;
        if (TPidlPtr item = MakePidl({data}))
            Items.push_back(std::move(item));
    }
    ::closedir(dir);
    return true;
}

// The place of an item among its siblings before the name decides: Computer first on the
// Desktop; Home, File System, then the volumes in Computer.
int Rank(const std::string& Data)
{
    if (Data == ShellComputerItem)
        return 0;
    if (Data == ShellHomeItem)
        return 1;
    if (Data == "M/")
        return 2;
    if (!Data.empty() && Data[0] == ShellItemMount)
        return 3;
    return 4;
}

int AsciiLower(unsigned char C) { return C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C; }

// Names without ASCII case first, so "b" sorts between "A" and "C"; names that differ only in case
// are still two items, ordered by their bytes.
int CompareNames(std::string_view A, std::string_view B)
{
    const std::size_t n = std::min(A.size(), B.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int a = AsciiLower(static_cast<unsigned char>(A[i]));
        const int b = AsciiLower(static_cast<unsigned char>(B[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (A.size() != B.size())
        return A.size() < B.size() ? -1 : 1;
    const int bytes = A.compare(B);
    return bytes < 0 ? -1 : bytes > 0 ? 1 : 0;
}

// Compares instead of subtracting, so unsigned sizes such as 1 and 2 give -1 rather than wrapping
// round.
template <typename T>
int Sign(const T& A, const T& B)
{
    return A < B ? -1 : B < A ? 1 : 0;
}

// The letters come in a fixed order, so equal attributes give equal texts for the sort: none is
// "", hidden is "H", read-only is "R" and both are "RH", which is also their ascending order.
std::string AttributeText(const TShellFindData& Data)
{
    std::string text;
    if (Data.ReadOnly)
        text += 'R';
    if (Data.Hidden)
        text += 'H';
    if (Data.System)
        text += 'S';
    return text;
}

// Gives an entry a new name unless that name is taken. The kernel checks and renames in one step
// where the file system supports it; elsewhere the check comes just before the rename.
int RenameNoReplace(const std::string& From, const std::string& To)
{
    if (::renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these errors mean that the flag or the call is unsupported and lead to the fallback.
    // Others, among them EEXIST for a taken name, are the real answer; falling through on them
    // could replace an existing file.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    struct stat st {};
    // lstat does not follow links, so a broken link also counts as holding the name.
    if (::lstat(To.c_str(), &st) == 0)
        return EEXIST;
    return ::rename(From.c_str(), To.c_str()) == 0 ? 0 : errno;
}

}  // namespace

TShellFolder::TShellFolder(std::shared_ptr<const TShellNamespace> Namespace, TPidlPtr Absolute)
    : FNamespace(std::move(Namespace)), FAbsolute(std::move(Absolute))
{
}

std::optional<std::string> TShellFolder::Path() const { return FNamespace->PathFromIDList(FAbsolute.get()); }

TPidlPtr TShellFolder::Absolute(PCItemIDList Relative) const
{
    return TPidlPtr(ConcatPidls(FAbsolute.get(), Relative));
}

// No value means the place did not resolve or its folder could not be opened, while an empty list
// means nothing matched Flags. When resolving fails, the caches of the previous listing stay as
// they were.
std::optional<std::vector<TPidlPtr>> TShellFolder::EnumObjects(unsigned Flags) const
{
    const auto self = FNamespace->Resolve(FAbsolute.get());
    if (!self)
        return std::nullopt;
    std::vector<TPidlPtr> items;
    FFolderEntries.clear();
    FWritable.reset();
    // Asked once per listing, so that GetAttributesOf need not ask again for every item. Computer
    // is no directory on disk, so its value stays unset.
    if (self->Kind != TShellItemKind::Computer)
        FWritable = ::access(self->Path.c_str(), W_OK) == 0;
    // Marks the item as a folder right away, which spares IsFolderEntry a lookup when sorting.
    const auto addVirtual = [&](const std::string& data) {
        if (TPidlPtr item = MakePidl({data})) {
            FFolderEntries[data] = true;
            items.push_back(std::move(item));
        }
    };
    switch (self->Kind) {
    case TShellItemKind::Desktop:
        if (Flags & SHCONTF_FOLDERS)
            addVirtual(std::string(ShellComputerItem));
        // A user without a desktop folder still has a Desktop: Computer alone.
        ListFolder(self->Path, Flags, ShellItemDesktopEntry, items, FFolderEntries);
        return items;
    case TShellItemKind::Computer:
        if (Flags & SHCONTF_FOLDERS) {
            addVirtual(std::string(ShellHomeItem));
            addVirtual("M/");
            for (const TMountEntry& volume : FNamespace->Volumes())
                addVirtual(ShellItemMount + volume.Root);
        }
        return items;
    default:
        if (!ListFolder(self->Path, Flags, ShellItemFile, items, FFolderEntries))
            return std::nullopt;
        return items;
    }
}

std::uint32_t TShellFolder::GetAttributesOf(PCItemIDList Relative, std::uint32_t Mask) const
{
    if (!Relative)
        return 0;
    const TPidlPtr absolute = Absolute(Relative);
    // FWritable describes this folder, so it holds only for direct children. A list of two or more
    // items ends in some other folder and goes without it.
    return FNamespace->Attributes(absolute.get(), Mask, PidlItemCount(Relative) == 1 ? FWritable : std::nullopt);
}

std::optional<std::string> TShellFolder::GetDisplayNameOf(PCItemIDList Relative, TPidlNameKind Kind) const
{
    if (!Relative)
        return std::nullopt;
    const TPidlPtr absolute = Absolute(Relative);
    const auto item = FNamespace->Resolve(absolute.get());
    if (!item)
        return std::nullopt;
    // Computer answers with its name even when a parsing name is asked for; the other kinds give
    // their path.
    if (Kind == TPidlNameKind::ForParsing && item->Kind != TShellItemKind::Computer)
        return item->Path;
    return item->Name;
}

std::shared_ptr<TShellFolder> TShellFolder::BindToObject(PCItemIDList Relative) const
{
    if (!Relative)
        return nullptr;
    const TPidlPtr absolute = Absolute(Relative);
    return FNamespace->BindToFolder(absolute.get());
}

// Accepts a path relative to this folder, such as "sub/a.txt", which gives two items; doubled and
// trailing slashes are skipped. Text starting with "/" is accepted only on the Desktop, where the
// namespace parses it. Computer takes no relative names.
TPidlPtr TShellFolder::ParseDisplayName(std::string_view Text) const
{
    const auto self = FNamespace->Resolve(FAbsolute.get());
    if (!self || Text.empty())
        return nullptr;
    if (Text[0] == '/')
        return self->Kind == TShellItemKind::Desktop ? FNamespace->ParsePath(Text) : nullptr;
    if (self->Kind == TShellItemKind::Computer)
        return nullptr;
    std::vector<std::string> items;
    std::string path = self->Path;
    std::size_t start = 0;
    while (start < Text.size()) {
        std::size_t end = Text.find('/', start);
        if (end == std::string_view::npos)
            end = Text.size();
        const std::string_view name = Text.substr(start, end - start);
        start = end + 1;
        if (name.empty())
            continue;
        if (!IsValidEntryName(name))
            return nullptr;
        // Only the first item below the Desktop gets the desktop kind; deeper ones are plain
        // files. The byte must match what EnumObjects gives, or the parsed item would not equal
        // the listed one.
        const char kind = items.empty() && self->Kind == TShellItemKind::Desktop ? ShellItemDesktopEntry : ShellItemFile;
        items.push_back(kind + std::string(name));
        path = JoinPath(path, name);
    }
    struct stat st {};
    // The target must exist, but lstat lets a broken link pass as an entry of its own.
    if (items.empty() || ::lstat(path.c_str(), &st) != 0)
        return nullptr;
    return MakePidl(items);
}

bool TShellFolder::IsFolderEntry(const std::string& ItemData) const
{
    if (const auto it = FFolderEntries.find(ItemData); it != FFolderEntries.end())
        return it->second;
    const TPidlPtr relative = MakePidl({ItemData});
    const TPidlPtr absolute = Absolute(relative.get());
    const auto item = FNamespace->Resolve(absolute.get());
    // Computer is recognised by kind rather than by a directory test. An item that does not
    // resolve is remembered as a non-folder until the next listing.
    const bool folder = item && (item->Kind == TShellItemKind::Computer || IsDirectoryPath(item->Path));
    FFolderEntries[ItemData] = folder;
    return folder;
}

// Orders by rank, then folders before others, then the column, then the name. Columns 1 to 4 are
// size, type, modified time and attributes; any other value goes straight to the name. A null or
// empty list comes first.
int TShellFolder::CompareIDs(int Column, PCItemIDList A, PCItemIDList B) const
{
    if (EqualPidls(A, B))
        return 0;
    if (!A || !B)
        return A ? 1 : -1;
    const std::vector<std::string> a = PidlItemData(A);
    const std::vector<std::string> b = PidlItemData(B);
    if (a.empty() || b.empty())
        return a.empty() ? -1 : 1;
    const std::string& fa = a[0];
    const std::string& fb = b[0];
    if (fa != fb) {
        if (const int rank = Sign(Rank(fa), Rank(fb)))
            return rank;
        const bool folderA = IsFolderEntry(fa);
        const bool folderB = IsFolderEntry(fb);
        if (folderA != folderB)
            return folderA ? -1 : 1;
        if (Column >= 1 && Column <= 4) {
            const TPidlPtr absA = Absolute(A);
            const TPidlPtr absB = Absolute(B);
            int byColumn = 0;
            if (Column == 2) {
                byColumn = Sign(FNamespace->TypeName(absA.get()), FNamespace->TypeName(absB.get()));
            } else {
                // An item whose data cannot be read is compared with default data, so the sort
                // goes on without it.
                const auto da = FNamespace->FindData(absA.get()).value_or(TShellFindData{});
                const auto db = FNamespace->FindData(absB.get()).value_or(TShellFindData{});
                if (Column == 1)
                    byColumn = Sign(da.Size, db.Size);
                else if (Column == 3)
                    byColumn = Sign(da.Modified, db.Modified);
                else
                    byColumn = Sign(AttributeText(da), AttributeText(db));
            }
            // Equal values fall through to the name, which gives two files of the same size a
            // settled order.
            if (byColumn)
                return byColumn;
        }
        return CompareNames(std::string_view(fa).substr(1), std::string_view(fb).substr(1));
    }
    // The same first item: the rest decides, by name.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 1; i < n; ++i)
        if (a[i] != b[i])
            return CompareNames(std::string_view(a[i]).substr(1), std::string_view(b[i]).substr(1));
    // When one list is the beginning of the other, the shorter comes first, so a folder precedes
    // what lies in it.
    return Sign(a.size(), b.size());
}

// Comparing two keys as strings gives the name order of CompareIDs for first items, without
// splitting the lists each time. An ordinary file "Bob" has rank 4 and gives "41bob", a NUL and
// "Bob", nine characters as reserved. Any change to the order in CompareIDs has to be made here
// too.
std::string TShellFolder::NameSortKey(PCItemIDList Relative) const
{
    const std::vector<std::string> items = PidlItemData(Relative);
    if (items.empty())
        return std::string();
    // Rank, folders first, the name without ASCII case ended by a NUL (which no name holds, so a
    // shorter name comes first), then the name's own bytes for names that differ only in case.
    const std::string& data = items[0];
    const std::string_view name = std::string_view(data).substr(std::min<std::size_t>(1, data.size()));
    std::string key;
    key.reserve(3 + 2 * name.size());
    key += static_cast<char>('0' + Rank(data));
    key += IsFolderEntry(data) ? '0' : '1';
    for (const char c : name)
        key += static_cast<char>(AsciiLower(static_cast<unsigned char>(c)));
    key += '\0';
    key.append(name);
    return key;
}

TShellFolder::TRenameResult TShellFolder::SetNameOf(PCItemIDList Relative, std::string_view NewName) const
{
    TRenameResult result;
    const std::vector<std::string> items = PidlItemData(Relative);
    const TPidlPtr absolute = Relative ? Absolute(Relative) : nullptr;
    const auto item = FNamespace->Resolve(absolute.get());
    // Only a direct child that is a real entry can be renamed; Computer, Home and volumes are
    // refused, and so are lists of several items.
    if (!item || items.size() != 1 || !item->IsEntry()) {
        result.Error = "This item cannot be renamed.";
        return result;
    }
    if (!IsValidEntryName(NewName)) {
        result.Error = "\"" + std::string(NewName) +
                       "\" is not a valid name: a name cannot be empty, \".\" or \"..\", or contain \"/\".";
        return result;
    }
    // The entry stays in its folder: for "/home/a/old.txt" this keeps "/home/a/", to which the new
    // name is added.
    const std::string folder = item->Path.substr(0, item->Path.find_last_of('/') + 1);
    const std::string target = folder + std::string(NewName);
    // An unchanged name succeeds without touching the disk; RenameNoReplace would find the name
    // taken by the item itself.
    if (target == item->Path) {
        result.Ok = true;
        result.NewItem.reset(CopyPidl(Relative));
        return result;
    }
    if (const int error = RenameNoReplace(item->Path, target)) {
        result.Error = "Cannot rename \"" + item->Name + "\" to \"" + std::string(NewName) + "\": " + std::strerror(error);
        return result;
    }
    result.Ok = true;
    // Keeps the kind byte of the old item, so a desktop entry remains one. The old cache record is
    // dropped, and the new name is looked up when first needed.
    result.NewItem = MakePidl({items[0][0] + std::string(NewName)});
    FFolderEntries.erase(items[0]);
    return result;
}
