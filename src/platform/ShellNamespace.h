#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PidlHelp.h"

// The shell namespace as a Linux desktop shows it:
//
//   Desktop                      the virtual root; its folder is the XDG desktop folder
//     Computer                   virtual
//       Home                     $HOME, with the user's XDG folders as ordinary folders in it
//       File System              /
//       <volumes>                block devices mounted under /media, /run/media, /mnt or $HOME
//     <desktop folder entries>
//
// Item data of an item-id list: a kind byte, then bytes. 'V' + "computer" or "home" for the
// virtual items, 'M' + the mount root for File System and the volumes, 'D' + a name in the desktop
// folder, 'F' + a name in the folder above. Names are the file system's bytes, never converted,
// never case-folded, and no path has a length limit.
//
// The namespace is built over an injected mount table and user folders, so that it can be tested
// over a fake one; ShellNamespace() is the system's.

// Attribute bits of an item.
enum : std::uint32_t {
    SFGAO_CANCOPY = 0x1,
    SFGAO_CANMOVE = 0x2,
    SFGAO_CANLINK = 0x4,
    SFGAO_CANRENAME = 0x10,
    SFGAO_CANDELETE = 0x20,
    SFGAO_HASPROPSHEET = 0x40,
    SFGAO_DROPTARGET = 0x100,
    SFGAO_LINK = 0x10000,
    SFGAO_SHARE = 0x20000,
    SFGAO_READONLY = 0x40000,
    SFGAO_GHOSTED = 0x80000,
    SFGAO_VALIDATE = 0x01000000,
    SFGAO_REMOVABLE = 0x02000000,
    SFGAO_FILESYSANCESTOR = 0x10000000,
    SFGAO_FOLDER = 0x20000000,
    SFGAO_FILESYSTEM = 0x40000000,
    SFGAO_HASSUBFOLDER = 0x80000000,
};
// What the views ask for.
inline constexpr std::uint32_t SFGAO_VIEWMASK = 0xF20B0177;

// What an enumeration lists.
enum : unsigned { SHCONTF_FOLDERS = 0x20, SHCONTF_NONFOLDERS = 0x40, SHCONTF_INCLUDEHIDDEN = 0x80 };

// Special folders.
enum : int {
    CSIDL_DESKTOP = 0,
    CSIDL_PROGRAMS = 2,
    CSIDL_CONTROLS = 3,
    CSIDL_PRINTERS = 4,
    CSIDL_PERSONAL = 5,
    CSIDL_FAVORITES = 6,
    CSIDL_STARTUP = 7,
    CSIDL_RECENT = 8,
    CSIDL_SENDTO = 9,
    CSIDL_BITBUCKET = 10,
    CSIDL_STARTMENU = 11,
    CSIDL_DESKTOPDIRECTORY = 16,
    CSIDL_DRIVES = 17,
    CSIDL_NETWORK = 18,
    CSIDL_NETHOOD = 19,
    CSIDL_FONTS = 20,
    CSIDL_TEMPLATES = 21,
};

// One line of the mount table.
struct TMountEntry {
    std::string Root;    // the mount point
    std::string Source;  // "/dev/sdb1", "tmpfs", ...
    std::string FsType;
    std::string Label;   // the file system's label; empty when it has none
    bool Removable = false;
    bool ReadOnly = false;
    friend bool operator==(const TMountEntry&, const TMountEntry&) = default;
};

// The mount table in /proc/self/mountinfo's format, mount points and sources unescaped.
std::vector<TMountEntry> ParseMountInfo(std::string_view Text);
// The system's mount table, with the labels and the removable flag of block devices.
std::vector<TMountEntry> ReadMountTable();

struct TUserFolders {
    std::string Home;
    std::string Desktop;
    std::string Documents;
    std::string Templates;
    std::string DataHome;    // $XDG_DATA_HOME
    std::string ConfigHome;  // $XDG_CONFIG_HOME
};

// The folders of a user-dirs.dirs file (XDG_DESKTOP_DIR="$HOME/Desktop" ...) by variable name.
std::map<std::string, std::string> ParseUserDirs(std::string_view Text, const std::string& Home);
// The user's folders from the environment and the user-dirs.dirs file, as the desktop has them.
TUserFolders ReadUserFolders();

struct TShellEnvironment {
    std::vector<TMountEntry> Mounts;
    TUserFolders Folders;
};

// The icons of the system icon list, by what they show.
enum class TShellIconKind { File, Folder, OpenFolder, Drive, Removable, Home, Computer, Desktop };

// Type names and icons come from the desktop (the Qt backend); the default knows none.
class IShellTypeInfo {
public:
    virtual ~IShellTypeInfo() = default;
    // The desktop's description of a file's type by its name ("HTML document"); empty when the
    // type is not known.
    virtual std::string FileTypeName(const std::string& FileName) = 0;
    // The index of an icon in the system icon list; FileName chooses a file's icon by its type.
    // Index 0 is the generic icon.
    virtual int IconIndex(TShellIconKind Kind, const std::string& FileName) = 0;
};
IShellTypeInfo& ShellTypeInfo();
// nullptr goes back to the default. Returns the backend it replaces.
IShellTypeInfo* SetShellTypeInfoBackend(IShellTypeInfo* Backend);

enum class TShellItemKind { Desktop, Computer, Home, FileSystemRoot, Volume, DesktopEntry, File };

// What an absolute list names.
struct TShellItem {
    TShellItemKind Kind = TShellItemKind::Desktop;
    std::string Path;  // the file-system path; empty for Computer
    std::string Name;  // the normal display name
    bool Removable = false;
    // Renaming, moving and deleting concern only items inside a folder, never a root.
    bool IsEntry() const { return Kind == TShellItemKind::DesktopEntry || Kind == TShellItemKind::File; }
};

// What a directory listing knows of a file.
struct TShellFindData {
    std::uint64_t Size = 0;
    std::time_t Modified = 0;  // 0 when not known
    std::uint32_t Mode = 0;    // st_mode
    bool Directory = false;
    bool ReadOnly = false;     // the user may not write it
    bool Hidden = false;       // a dot name
    bool System = false;       // a device, FIFO or socket
};

class TShellFolder;

class TShellNamespace : public std::enable_shared_from_this<TShellNamespace> {
public:
    explicit TShellNamespace(TShellEnvironment Environment);

    const TShellEnvironment& Environment() const { return FEnvironment; }
    // The mounts that Computer lists, in mount order.
    std::vector<TMountEntry> Volumes() const;

    std::shared_ptr<TShellFolder> DesktopFolder() const;
    // The folder an absolute list names; nullptr when it names no folder.
    std::shared_ptr<TShellFolder> BindToFolder(PCItemIDList Absolute) const;

    std::optional<TShellItem> Resolve(PCItemIDList Absolute) const;
    // The file-system path of an absolute list: the desktop folder for the empty list, nothing for
    // Computer or a list that names nothing.
    std::optional<std::string> PathFromIDList(PCItemIDList Absolute) const;
    // An existing absolute path as an absolute list: [Computer][Home, a volume or File System,
    // whichever root is longest][names...]. "." and ".." are taken by text. nullptr when the path
    // is not absolute or does not exist.
    TPidlPtr ParsePath(std::string_view AbsolutePath) const;
    // nullptr when the special folder has no place here or does not exist.
    TPidlPtr SpecialFolderLocation(int Csidl) const;

    // FolderWritable: whether the folder holding the item may be changed, when the caller knows
    // (a folder that was just read knows it for all its entries); asked of the system otherwise.
    std::uint32_t Attributes(PCItemIDList Absolute, std::uint32_t Mask,
                             std::optional<bool> FolderWritable = std::nullopt) const;
    std::string TypeName(PCItemIDList Absolute) const;
    // -1 for a list that names nothing.
    int IconIndex(PCItemIDList Absolute, bool Open) const;
    std::optional<TShellFindData> FindData(PCItemIDList Absolute) const;

private:
    TShellEnvironment FEnvironment;
};

// The system's namespace (or the one installed), built again when the user's folders in the
// environment change or after ReloadShellNamespace (a mount came or went).
std::shared_ptr<TShellNamespace> ShellNamespace();
// nullptr goes back to the system's. Returns the one it replaces (nullptr for the system's).
std::shared_ptr<TShellNamespace> SetShellNamespace(std::shared_ptr<TShellNamespace> Namespace);
void ReloadShellNamespace();

// The item data of the namespace's items.
inline constexpr char ShellItemVirtual = 'V';
inline constexpr char ShellItemMount = 'M';
inline constexpr char ShellItemDesktopEntry = 'D';
inline constexpr char ShellItemFile = 'F';
inline constexpr std::string_view ShellComputerItem = "Vcomputer";
inline constexpr std::string_view ShellHomeItem = "Vhome";

// Whether a name can be an entry of a folder: not empty, not "." or "..", no "/" and no NUL.
bool IsValidEntryName(std::string_view Name);
