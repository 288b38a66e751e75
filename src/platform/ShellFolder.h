#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "PidlHelp.h"
#include "ShellNamespace.h"

// A folder of the shell namespace: the Desktop, Computer or a file-system folder. Item lists given
// to it and made by it are relative to it; it keeps its own absolute list.
class TShellFolder {
public:
    TShellFolder(std::shared_ptr<const TShellNamespace> Namespace, TPidlPtr Absolute);

    const TShellNamespace& Namespace() const { return *FNamespace; }
    PCItemIDList AbsoluteList() const { return FAbsolute.get(); }
    // The folder's own file-system path; nothing for Computer.
    std::optional<std::string> Path() const;
    // The absolute list of Relative in this folder.
    TPidlPtr Absolute(PCItemIDList Relative) const;

    // The folder's entries as one-item lists, in the folder's order: folders with SHCONTF_FOLDERS,
    // everything else with SHCONTF_NONFOLDERS, dot names only with SHCONTF_INCLUDEHIDDEN. Nothing
    // when the folder cannot be read.
    std::optional<std::vector<TPidlPtr>> EnumObjects(unsigned Flags) const;
    // The attributes of Relative, limited to Mask; 0 for no item (SFGAO_VALIDATE alone) and for an
    // item that is no longer there.
    std::uint32_t GetAttributesOf(PCItemIDList Relative, std::uint32_t Mask) const;
    std::optional<std::string> GetDisplayNameOf(PCItemIDList Relative, TPidlNameKind Kind) const;
    // The sub-folder Relative names; nullptr when it is not a folder.
    std::shared_ptr<TShellFolder> BindToObject(PCItemIDList Relative) const;
    // A path below this folder ("a/b"); the Desktop also takes an absolute path. nullptr when
    // nothing exists there.
    TPidlPtr ParseDisplayName(std::string_view Text) const;
    // The order of two items: negative, 0 or positive. Column 0 puts folders first, then compares
    // names without ASCII case and, for names that differ only in case, by their bytes, so only
    // the same item compares equal. Columns 1-4 (size, type, modified, attributes) fall back to
    // the name.
    int CompareIDs(int Column, PCItemIDList A, PCItemIDList B) const;
    // A key of one item of this folder whose byte order (std::string's) is the order of column 0
    // of CompareIDs: a view sorting thousands of items works out each item's key once instead of
    // going through the folder for every comparison. Empty for no item.
    std::string NameSortKey(PCItemIDList Relative) const;

    struct TRenameResult {
        bool Ok = false;
        TPidlPtr NewItem;   // the item's new relative list
        std::string Error;  // why it failed, for the user
    };
    // Gives Relative a new name in this folder. An existing item of that name is never replaced,
    // and a name that is not a plain entry name ("", ".", "..", or holding "/" or NUL) is refused.
    TRenameResult SetNameOf(PCItemIDList Relative, std::string_view NewName) const;

private:
    bool IsFolderEntry(const std::string& ItemData) const;

    std::shared_ptr<const TShellNamespace> FNamespace;
    TPidlPtr FAbsolute;
    // Whether each entry met by the last enumeration is a folder, so that sorting a large folder
    // does not ask the file system again for every comparison.
    mutable std::unordered_map<std::string, bool> FFolderEntries;
    // Whether this folder could be changed when it was last read: one question for all its
    // entries' attributes, asked again at the next read.
    mutable std::optional<bool> FWritable;
};
