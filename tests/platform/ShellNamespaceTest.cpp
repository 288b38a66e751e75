/*
 * Checks how places in the shell are named, listed, sorted, described and renamed. A place is a
 * list of items whose first letter gives the kind: V for a virtual place, M for a mount root, F
 * for a folder entry and D for an entry of the desktop folder. ParsePath turns a path into such a
 * list, BindToFolder turns the list into a TShellFolder, and that folder's methods take single
 * child items. The fixture puts real sandbox files under an invented mount table and installs its
 * namespace globally, because helpers such as GetPidlIcons are not handed one; TearDown restores
 * the earlier namespace.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ShellFolder.h"
#include "platform/ShellNamespace.h"
#include "platform/TestReadOnlyFolder.h"
#include "support/TestSandbox.h"

namespace {

using Items = std::vector<std::string>;

// Cuts the last character off the sandbox folder, since callers append parts that start with a
// slash.
std::string Root() { return TestSandbox::Folder().substr(0, TestSandbox::Folder().size() - 1); }

void Touch(const std::string& path, const std::string& bytes = "")
{
    // Parents are created first because an ofstream cannot make them, so tests can name files in
    // folders that do not exist yet.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void MakeDir(const std::string& path) { std::filesystem::create_directories(path); }

// lstat succeeds for a folder too, and for a link whose target is gone, so this tells whether the
// name is taken by anything.
bool IsFile(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The empty braces make the end-of-stream iterator. A file that cannot be opened yields an
    // empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A namespace over a fake mount table, its folders inside the test's sandbox:
//   home/            Desktop/{notes.txt, Proj/}, Documents/, sub/{x.HTM, y.css, .hidden, inner/},
//                    usb/ (a volume mounted inside home, labelled STICK)
class ShellNamespaceTest : public testing::Test {
protected:
    void SetUp() override
    {
        Home = Root() + "/home";
        TShellEnvironment env;
        env.Folders.Home = Home;
        env.Folders.Desktop = Home + "/Desktop";
        env.Folders.Documents = Home + "/Documents";
        // This folder is named here but not created, and SpecialFolders counts on it being absent.
        env.Folders.Templates = Home + "/Templates";
        env.Folders.DataHome = Root() + "/data";
        env.Folders.ConfigHome = Root() + "/config";
        // The fields are mount point, device, file system type, label, removable and read-only. Of
        // these six rows just the usb and CD ROM ones should come out as volumes.
        env.Mounts = {
            {"/", "/dev/sda1", "ext4", "", false, false},
            {"/proc", "proc", "proc", "", false, false},
            {Home + "/usb", "/dev/sdb1", "vfat", "STICK", true, false},
            {"/media/u/CD ROM", "/dev/sr0", "iso9660", "", false, true},
            {"/mnt", "/dev/sdc1", "ext4", "", false, false},       // the folder itself is no volume
            {"/run/media/u/disk", "tmpfs", "tmpfs", "", false, false},  // no block device
        };
        Touch(Home + "/Desktop/notes.txt", "notes");
        MakeDir(Home + "/Desktop/Proj");
        MakeDir(Home + "/Documents");
        // The sizes matter later: x.HTM has three bytes while y.css and .hidden are empty, which
        // settles the order by size and the result of FindData.
        Touch(Home + "/sub/x.HTM", "<p>");
        Touch(Home + "/sub/y.css");
        Touch(Home + "/sub/.hidden");
        MakeDir(Home + "/sub/inner");
        Touch(Home + "/usb/a.html");
        Ns = std::make_shared<TShellNamespace>(env);
        // The earlier namespace is kept so that TearDown can put it back and later tests do not
        // see this one.
        FPrevious = SetShellNamespace(Ns);
    }
    void TearDown() override { SetShellNamespace(FPrevious); }

    // The item data of an absolute path, "-" when it does not parse.
    Items Parse(const std::string& path) const
    {
        const TPidlPtr list = Ns->ParsePath(path);
        // A failed parse has to look different from an empty list, because an empty list is a
        // valid one and stands for the Desktop.
        return list ? PidlItemData(list.get()) : Items{"-"};
    }
    std::shared_ptr<TShellFolder> Folder(const std::string& path) const
    {
        const TPidlPtr list = Ns->ParsePath(path);
        return Ns->BindToFolder(list.get());
    }
    // The entries of a folder, sorted by the folder's own order.
    Items Sorted(const TShellFolder& folder, unsigned flags, int column = 0) const
    {
        // EnumObjects gives no value when the folder cannot be read, which is not the same as a
        // folder without entries.
        auto items = folder.EnumObjects(flags);
        EXPECT_TRUE(items.has_value());
        std::vector<TPidlPtr> list = std::move(*items);
        // A negative result from CompareIDs means that a comes before b, so the sort needs
        // CompareIDs to be consistent over all pairs.
        std::sort(list.begin(), list.end(),
                  [&](const TPidlPtr& a, const TPidlPtr& b) { return folder.CompareIDs(column, a.get(), b.get()) < 0; });
        Items names;
        for (const TPidlPtr& item : list)
            names.push_back(PidlItemData(item.get())[0]);
        return names;
    }

    std::string Home;
    std::shared_ptr<TShellNamespace> Ns;

private:
    std::shared_ptr<TShellNamespace> FPrevious;
};

}  // namespace

TEST(ShellEnvironment, ParseMountInfo)
{
    // The number of optional fields before the lone dash varies, here none, one and two, so type
    // and device must be looked up after the dash and not at a fixed column.
    const std::string text =
        "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
        "28 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "90 28 8:17 / /media/u/MY\\040STICK ro,nosuid shared:5 master:1 - vfat /dev/sdb1 rw\n"
        "broken line\n";
    const std::vector<TMountEntry> mounts = ParseMountInfo(text);
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[0], (TMountEntry{"/proc", "proc", "proc", "", false, false}));
    EXPECT_EQ(mounts[1], (TMountEntry{"/", "/dev/sda1", "ext4", "", false, false}));
    // \040 is the octal escape for a space. Read-only comes from the mount's own options,
    // "ro,nosuid", and not from the "rw" at the end of the line. The text has no label or
    // removable flag, so these stay empty and false.
    EXPECT_EQ(mounts[2], (TMountEntry{"/media/u/MY STICK", "/dev/sdb1", "vfat", "", false, true}));
}

TEST(ShellEnvironment, UserFolders)
{
    const auto dirs = ParseUserDirs("# written by xdg-user-dirs-update\n"
                                    "XDG_DESKTOP_DIR=\"$HOME/Schreib tisch\"\n"
                                    "  XDG_DOCUMENTS_DIR=\"/data/docs/\"\r\n"
                                    "XDG_MUSIC_DIR=\"music\"\n"
                                    "XDG_TEMPLATES_DIR=\"$HOME\"\n"
                                    "XDG_VIDEOS_DIR=unquoted\n",
                                    "/home/u");
    // $HOME is replaced, and leading blanks, the carriage return and a trailing slash are dropped,
    // so "/data/docs/" becomes /data/docs. The relative "music" and the value without quotes are
    // left out altogether.
    EXPECT_EQ(dirs, (std::map<std::string, std::string>{{"XDG_DESKTOP_DIR", "/home/u/Schreib tisch"},
                                                        {"XDG_DOCUMENTS_DIR", "/data/docs"},
                                                        {"XDG_TEMPLATES_DIR", "/home/u"}}));

    // The system's folders are the sandbox's: a test never sees the real user's.
    Touch(Root() + "/config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    const TUserFolders folders = ReadUserFolders();
    EXPECT_EQ(folders.Home, Root() + "/home");
    EXPECT_EQ(folders.Desktop, Root() + "/home/Bureau");
    // user-dirs.dirs has no entry for documents here, so the folder falls back to Documents in the
    // home folder.
    EXPECT_EQ(folders.Documents, Root() + "/home/Documents");
    EXPECT_EQ(folders.DataHome, Root() + "/data");
    EXPECT_EQ(folders.ConfigHome, Root() + "/config");
    // This test does not use the fixture, so the global namespace is the default one, and it takes
    // its desktop folder from the same file.
    EXPECT_EQ(ShellNamespace()->Environment().Folders.Desktop, Root() + "/home/Bureau");
}

TEST_F(ShellNamespaceTest, VolumesAreBlockDevicesWhereTheDesktopMountsThem)
{
    const std::vector<TMountEntry> volumes = Ns->Volumes();
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[0].Root, Home + "/usb");
    EXPECT_TRUE(volumes[0].Removable);
    EXPECT_EQ(volumes[1].Root, "/media/u/CD ROM");
    // The mount table says false for this entry, so the flag must be derived from the mount point.
    EXPECT_TRUE(volumes[1].Removable);  // /media is where the desktop mounts media

    const auto computer = Ns->BindToFolder(MakePidl({"Vcomputer"}).get());
    ASSERT_NE(computer, nullptr);
    auto children = computer->EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS);
    ASSERT_TRUE(children.has_value());
    Items listed;
    for (const TPidlPtr& child : *children)
        listed.push_back(PidlItemData(child.get())[0]);
    // Home and the file system root come first, then the volumes in mount table order. The item of
    // a mount root carries its whole path after the M.
    EXPECT_EQ(listed, (Items{"Vhome", "M/", "M" + Home + "/usb", "M/media/u/CD ROM"}));
    // Sorted, Home and File System stay in front of the volumes.
    EXPECT_LT(computer->CompareIDs(0, (*children)[0].get(), (*children)[1].get()), 0);
    EXPECT_LT(computer->CompareIDs(0, (*children)[1].get(), (*children)[3].get()), 0);
    EXPECT_GT(computer->CompareIDs(0, (*children)[2].get(), (*children)[1].get()), 0);
    const auto names = [&](const char* data) {
        const TPidlPtr item = MakePidl({data});
        return GetPidlDisplayName(*computer, item.get(), TPidlNameKind::Normal);
    };
    EXPECT_EQ(names("Vhome"), "Home");
    EXPECT_EQ(names("M/"), "File System");
    // A volume's label is its name when it has one. Without a label the last part of the mount
    // point serves, so /media/u/CD ROM shows as CD ROM.
    EXPECT_EQ(names(("M" + Home + "/usb").c_str()), "STICK");
    EXPECT_EQ(names("M/media/u/CD ROM"), "CD ROM");
}

TEST_F(ShellNamespaceTest, PathsAndListsRoundTrip)
{
    struct Case {
        std::string path;
        Items want;
    };
    // The closest root starts the list: usb has its own although it lies inside home, and home is
    // preferred to the file system root. /proc is no volume, so it is a plain entry below M/.
    for (const Case& c : std::vector<Case>{
             {"/", {"Vcomputer", "M/"}},
             {"/proc", {"Vcomputer", "M/", "Fproc"}},
             {Home, {"Vcomputer", "Vhome"}},
             {Home + "/sub/x.HTM", {"Vcomputer", "Vhome", "Fsub", "Fx.HTM"}},
             {Home + "/usb/a.html", {"Vcomputer", "M" + Home + "/usb", "Fa.html"}},  // the closest root
             {Home + "//sub/./inner/../x.HTM", {"Vcomputer", "Vhome", "Fsub", "Fx.HTM"}},
             {Home + "/sub/X.htm", {"-"}},  // nothing is case-folded
             {Home + "/missing", {"-"}},
             {"sub/x.HTM", {"-"}},          // not absolute
         }) {
        EXPECT_EQ(Parse(c.path), c.want) << c.path;
        const TPidlPtr list = Ns->ParsePath(c.path);
        if (list) {
            // A path comes back as it was given, except for the one with //, . and .., which
            // returns in its shortest form.
            EXPECT_EQ(Ns->PathFromIDList(list.get()).value_or("?"),
                      c.path == Home + "//sub/./inner/../x.HTM" ? Home + "/sub/x.HTM" : c.path);
        }
    }
    // The empty list is the Desktop and maps to the desktop folder. Computer is virtual and has no
    // path, and a D item is looked up in the desktop folder.
    EXPECT_EQ(Ns->PathFromIDList(MakePidl({}).get()), Home + "/Desktop");
    EXPECT_EQ(Ns->PathFromIDList(MakePidl({"Vcomputer"}).get()), std::nullopt);
    EXPECT_EQ(Ns->PathFromIDList(MakePidl({"Dnotes.txt"}).get()), Home + "/Desktop/notes.txt");
    // Lists that name nothing: a name that would climb out of its folder, an unknown kind.
    for (const Items& bad : std::vector<Items>{{"Vcomputer", "Vhome", "F.."},
                                               {"Vcomputer", "Vhome", "Fa/b"},
                                               {"Vcomputer", "Mrelative"},
                                               {"Vcomputer", "M/a/../b"},
                                               {"Xstrange"},
                                               {"D"}}) {
        EXPECT_EQ(Ns->PathFromIDList(MakePidl(bad).get()), std::nullopt) << bad.back();
        // -1 means no icon, so a malformed list gets neither a path nor a picture.
        EXPECT_EQ(Ns->IconIndex(MakePidl(bad).get(), false), -1) << bad.back();
    }
}

TEST_F(ShellNamespaceTest, NoPathLengthLimitAndNamesAreBytes)
{
    std::string deep = Home;
    // Six names of 60 bytes, each with its slash, add 366 bytes, and the file name below adds 14
    // more. That makes 380 without the home folder, hence the limit asserted further down.
    for (int i = 0; i < 6; ++i)
        deep += "/" + std::string(60, static_cast<char>('a' + i));
    const std::string odd = deep + "/caf\xC3\xA9 \x80#%.txt";  // not even valid UTF-8
    Touch(odd, "x");
    ASSERT_GT(odd.size(), 380u);
    const TPidlPtr list = Ns->ParsePath(odd);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(PidlItemData(list.get()).back(), "Fcaf\xC3\xA9 \x80#%.txt");
    // The lone byte 0x80 must survive both directions, so names cannot pass through a conversion
    // that expects valid UTF-8.
    EXPECT_EQ(Ns->PathFromIDList(list.get()), odd);

    // Two names that differ only in case have to stay two items, and the comparison must still
    // settle an order between them, upper case first.
    Touch(Home + "/case/A.txt", "upper");
    Touch(Home + "/case/a.txt", "lower");
    const auto folder = Folder(Home + "/case");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(Sorted(*folder, SHCONTF_NONFOLDERS), (Items{"FA.txt", "Fa.txt"}));
}

// The sort key of an item puts a folder's items in the order CompareIDs gives them: ranks in
// Computer and on the Desktop, folders first, case, lengths and bytes beyond ASCII.
TEST_F(ShellNamespaceTest, NameSortKeyOrdersAsTheFolderCompares)
{
    // The names pair up cases, prefixes such as a and ab, and bytes above 0x7F, where a signed or
    // case-blind comparison would give another order than the folder's.
    for (const char* name : {"b", "B", "a.html", "A.HTML", "ab", "a", "Z", "_x", "\xE9t\xE9", "\xC9T\xC9", ".hidden"})
        Touch(Home + "/keys/" + name);
    MakeDir(Home + "/keys/dir");
    MakeDir(Home + "/keys/Dir2");
    MakeDir(Home + "/keys/zdir");
    const TPidlPtr computerList = MakePidl({"Vcomputer"});
    // Covers plain entries, the fixed ranks inside Computer, and the Desktop, where Computer
    // stands beside D items.
    for (const auto& folder : {Folder(Home + "/keys"), Ns->BindToFolder(computerList.get()), Ns->DesktopFolder()}) {
        ASSERT_NE(folder, nullptr);
        auto items = folder->EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);
        ASSERT_TRUE(items.has_value());
        ASSERT_GE(items->size(), 2u);
        // Runs over ordered pairs, an item with itself included, so equal items must have equal
        // keys and swapping two items must swap the result.
        for (const TPidlPtr& a : *items) {
            for (const TPidlPtr& b : *items) {
                const int byFolder = folder->CompareIDs(0, a.get(), b.get());
                // Keys are compared as plain bytes, so ranks, folders before files and the rules
                // for case must all be expressed in the key's bytes.
                const int byKey = folder->NameSortKey(a.get()).compare(folder->NameSortKey(b.get()));
                // Only the signs are compared, because neither function promises a particular
                // magnitude.
                EXPECT_EQ(byKey < 0 ? -1 : byKey > 0 ? 1 : 0, byFolder < 0 ? -1 : byFolder > 0 ? 1 : 0)
                    << PidlItemData(a.get())[0] << " against " << PidlItemData(b.get())[0];
            }
        }
    }
    // A null item has an empty key.
    EXPECT_EQ(Ns->DesktopFolder()->NameSortKey(nullptr), "");
}

TEST_F(ShellNamespaceTest, DesktopListsComputerThenItsFolder)
{
    const auto desktop = Ns->DesktopFolder();
    // Computer leads, then folders come before files, so Proj precedes notes.txt. Computer counts
    // as a folder and drops out of the next listing, which asks for files only.
    EXPECT_EQ(Sorted(*desktop, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS), (Items{"Vcomputer", "DProj", "Dnotes.txt"}));
    EXPECT_EQ(Sorted(*desktop, SHCONTF_NONFOLDERS), (Items{"Dnotes.txt"}));
    // A desktop entry is a folder like any other.
    const TPidlPtr proj = MakePidl({"DProj"});
    EXPECT_TRUE(desktop->GetAttributesOf(proj.get(), SFGAO_FOLDER));
    const TPidlPtr parsed = desktop->ParseDisplayName("Proj");
    EXPECT_TRUE(EqualPidls(parsed.get(), proj.get()));
    // notes.txt exists, yet a name with path parts in it is refused: a display name has to be one
    // direct child.
    EXPECT_EQ(desktop->ParseDisplayName("Proj/../notes.txt"), nullptr);
    // Without a desktop folder the Desktop still holds Computer.
    std::filesystem::remove_all(Home + "/Desktop");
    // The folder object was obtained before the removal and still answers, so it reads the disk
    // when it is asked. An absent desktop folder is not an error here, unlike an ordinary folder
    // that has gone.
    EXPECT_EQ(Sorted(*desktop, SHCONTF_FOLDERS), (Items{"Vcomputer"}));
}

TEST_F(ShellNamespaceTest, EnumerationFlags)
{
    const auto sub = Folder(Home + "/sub");
    ASSERT_NE(sub, nullptr);
    const unsigned all = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
    EXPECT_EQ(Sorted(*sub, all), (Items{"Finner", "Fx.HTM", "Fy.css"}));
    // Folders come first even against a hidden file, and .hidden sorts by its leading dot ahead of
    // x and y.
    EXPECT_EQ(Sorted(*sub, all | SHCONTF_INCLUDEHIDDEN), (Items{"Finner", "F.hidden", "Fx.HTM", "Fy.css"}));
    EXPECT_EQ(Sorted(*sub, SHCONTF_FOLDERS), (Items{"Finner"}));
    EXPECT_EQ(Sorted(*sub, SHCONTF_NONFOLDERS), (Items{"Fx.HTM", "Fy.css"}));
    // Other columns order by their value; ties fall back to the name.
    Touch(Home + "/sub/big.css", std::string(5000, 'x'));
    // Column 1 is the size: y.css has 0 bytes, x.HTM 3 and big.css 5000. By name big.css would be
    // first.
    EXPECT_EQ(Sorted(*sub, SHCONTF_NONFOLDERS, 1), (Items{"Fy.css", "Fx.HTM", "Fbig.css"}));
    // A folder that cannot be read lists nothing, and says so.
    EXPECT_EQ(Ns->BindToFolder(MakePidl({"Vcomputer", "Vhome", "Fgone"}).get()), nullptr);
    // Bound while the folder still exists, because binding to a missing one gives null as just
    // checked. The later listing then fails with no value instead of an empty list.
    const auto gone = Folder(Home + "/sub/inner");
    std::filesystem::remove_all(Home + "/sub/inner");
    EXPECT_EQ(gone->EnumObjects(all), std::nullopt);
}

TEST_F(ShellNamespaceTest, Attributes)
{
    // This folder holds a file and no folder, which separates SFGAO_FOLDER from SFGAO_HASSUBFOLDER
    // in the cases below.
    Touch(Home + "/files/only.txt");
    ::symlink((Home + "/sub").c_str(), (Home + "/link-to-dir").c_str());
    ::symlink((Home + "/sub/y.css").c_str(), (Home + "/link-to-file").c_str());
    const std::uint32_t mask = SFGAO_VIEWMASK;
    struct Case {
        Items item;
        std::uint32_t want;
    };
    const std::uint32_t fsEntry = SFGAO_FILESYSTEM | 0x177;
    const std::uint32_t fsFolder = fsEntry | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR;
    // Home and mount roots can be copied and linked, but they have no bits for renaming, moving or
    // deleting.
    const std::uint32_t root = SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_FOLDER | SFGAO_CANCOPY |
                               SFGAO_CANLINK | SFGAO_HASPROPSHEET | SFGAO_DROPTARGET | SFGAO_HASSUBFOLDER;
    // A link has the attributes of its target plus SFGAO_LINK, so link-to-dir can be expanded
    // because sub contains inner. The usb volume holds just a file and therefore loses
    // SFGAO_HASSUBFOLDER. A missing item gives 0 rather than an error.
    for (const Case& c : std::vector<Case>{
             {{"Vcomputer"}, SFGAO_FILESYSANCESTOR | SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_HASPROPSHEET},
             {{"Vcomputer", "Vhome"}, root},
             {{"Vcomputer", "M" + Home + "/usb"}, (root & ~SFGAO_HASSUBFOLDER) | SFGAO_REMOVABLE},
             {{"Vcomputer", "Vhome", "Fsub"}, fsFolder | SFGAO_HASSUBFOLDER},
             {{"Vcomputer", "Vhome", "Ffiles"}, fsFolder},  // files only: no expand button
             {{"Vcomputer", "Vhome", "Fsub", "Fx.HTM"}, fsEntry},
             {{"Vcomputer", "Vhome", "Fsub", "F.hidden"}, fsEntry | SFGAO_GHOSTED},
             {{"Vcomputer", "Vhome", "Flink-to-dir"}, fsFolder | SFGAO_LINK | SFGAO_HASSUBFOLDER},
             {{"Vcomputer", "Vhome", "Flink-to-file"}, fsEntry | SFGAO_LINK},
             {{"Vcomputer", "Vhome", "Fmissing"}, 0},
         }) {
        EXPECT_EQ(Ns->Attributes(MakePidl(c.item).get(), mask), c.want) << c.item.back();
    }
    // Renaming, moving and deleting need a folder that can be changed.
    {
        // The folder is locked and not the file, since renaming or deleting an entry changes the
        // folder that holds it.
        ReadOnlyFolder locked(Home + "/files");
        // GTEST_SKIP leaves the test function, so the checks further down run only where the
        // folder could be locked.
        if (!locked.Done())
            GTEST_SKIP() << "this file system cannot make a folder read-only for root";
        EXPECT_EQ(Ns->Attributes(MakePidl({"Vcomputer", "Vhome", "Ffiles", "Fonly.txt"}).get(), mask),
                  fsEntry & ~static_cast<std::uint32_t>(SFGAO_CANRENAME | SFGAO_CANMOVE | SFGAO_CANDELETE));
    }
    // The folder answers for its items and for no item at all.
    const auto sub = Folder(Home + "/sub");
    EXPECT_EQ(sub->GetAttributesOf(nullptr, SFGAO_VALIDATE), 0u);
    // The answer is limited to the bits asked for: y.css is no folder, so SFGAO_FILESYSTEM is what
    // remains of the two.
    EXPECT_EQ(sub->GetAttributesOf(MakePidl({"Fy.css"}).get(), SFGAO_FOLDER | SFGAO_FILESYSTEM), SFGAO_FILESYSTEM);
}

TEST_F(ShellNamespaceTest, NamesTypesAndFindData)
{
    const auto sub = Folder(Home + "/sub");
    const TPidlPtr x = MakePidl({"Fx.HTM"});
    EXPECT_EQ(GetPidlDisplayName(*sub, x.get(), TPidlNameKind::Normal), "x.HTM");
    EXPECT_EQ(GetPidlDisplayName(*sub, x.get(), TPidlNameKind::InFolder), "x.HTM");
    // ForParsing gives the full path, while the other two kinds give the bare name.
    EXPECT_EQ(GetPidlDisplayName(*sub, x.get(), TPidlNameKind::ForParsing), Home + "/sub/x.HTM");
    // An item that would climb out of the folder has no name to show.
    EXPECT_EQ(GetPidlDisplayName(*sub, MakePidl({"F.."}).get(), TPidlNameKind::Normal), "");

    // Without the desktop's type database: the extension's name, only ASCII letters raised.
    Touch(Home + "/sub/README");
    // The extension mixes an ASCII letter with a two-byte one. The b is raised and the bytes C3 A9
    // stay, which gives "B\xC3\xA9 File" in the table below.
    Touch(Home + "/sub/a.b\xC3\xA9");
    struct Case {
        Items item;
        const char* want;
    };
    // The Desktop, as the empty list, and Computer are system folders, while a mount root is
    // described like any other folder. README has no extension, so its type is just "File".
    for (const Case& c : std::vector<Case>{
             {{}, "System Folder"},
             {{"Vcomputer"}, "System Folder"},
             {{"Vcomputer", "M/"}, "Folder"},
             {{"Vcomputer", "Vhome", "Fsub"}, "Folder"},
             {{"Vcomputer", "Vhome", "Fsub", "Fx.HTM"}, "HTM File"},
             {{"Vcomputer", "Vhome", "Fsub", "Fy.css"}, "CSS File"},
             {{"Vcomputer", "Vhome", "Fsub", "FREADME"}, "File"},
             {{"Vcomputer", "Vhome", "Fsub", "Fa.b\xC3\xA9"}, "B\xC3\xA9 File"},
         }) {
        EXPECT_EQ(Ns->TypeName(MakePidl(c.item).get()), c.want);
    }

    const auto data = Ns->FindData(MakePidl({"Vcomputer", "Vhome", "Fsub", "Fx.HTM"}).get());
    ASSERT_TRUE(data.has_value());
    // These are the three bytes of "<p>" written by SetUp.
    EXPECT_EQ(data->Size, 3u);
    EXPECT_GT(data->Modified, 0);
    EXPECT_FALSE(data->Directory);
    EXPECT_FALSE(data->Hidden);
    EXPECT_TRUE(Ns->FindData(MakePidl({"Vcomputer", "Vhome", "Fsub", "F.hidden"}).get())->Hidden);
    // Computer has no file behind it, so there is nothing to report.
    EXPECT_EQ(Ns->FindData(MakePidl({"Vcomputer"}).get()), std::nullopt);

    // Icons come from the installed type source; the default knows index 0 only.
    int normal = -2, open = -2;
    GetPidlIcons(MakePidl({"Vcomputer", "Vhome", "Fsub"}).get(), normal, open);
    EXPECT_EQ(normal, 0);
    EXPECT_EQ(open, 0);
    // A null list is accepted and has no icon.
    EXPECT_EQ(GetPidlIconIndex(nullptr, 0), -1);
}

TEST_F(ShellNamespaceTest, SpecialFolders)
{
    // The trash folder has to exist before the lookup, because a special folder that is missing
    // gives null.
    MakeDir(Root() + "/data/Trash/files");
    struct Case {
        int csidl;
        Items want;
    };
    // Each want is compared as the beginning of the result, because the rest of the trash's list
    // depends on where the sandbox lies.
    for (const Case& c : std::vector<Case>{
             {CSIDL_DESKTOP, {}},
             {CSIDL_DRIVES, {"Vcomputer"}},
             {CSIDL_PERSONAL, {"Vcomputer", "Vhome", "FDocuments"}},
             {CSIDL_DESKTOPDIRECTORY, {"Vcomputer", "Vhome", "FDesktop"}},
             {CSIDL_BITBUCKET, {"Vcomputer", "M/"}},  // completed below: the sandbox is outside home
         }) {
        const TPidlPtr list = Ns->SpecialFolderLocation(c.csidl);
        ASSERT_NE(list, nullptr) << c.csidl;
        const Items got = PidlItemData(list.get());
        // Stops before the copy below can read past the end of a list that is too short.
        ASSERT_GE(got.size(), c.want.size()) << c.csidl;
        EXPECT_EQ(Items(got.begin(), got.begin() + static_cast<long>(c.want.size())), c.want) << c.csidl;
    }
    EXPECT_EQ(Ns->PathFromIDList(Ns->SpecialFolderLocation(CSIDL_BITBUCKET).get()), Root() + "/data/Trash/files");
    // Missing folders and folders this desktop has no place for: nothing, and no error.
    for (int csidl : {CSIDL_TEMPLATES, CSIDL_FONTS, CSIDL_CONTROLS, CSIDL_PRINTERS, CSIDL_NETWORK, CSIDL_RECENT})
        EXPECT_EQ(Ns->SpecialFolderLocation(csidl), nullptr) << csidl;
    // Without a documents folder, the home folder is the user's documents.
    std::filesystem::remove_all(Home + "/Documents");
    // The same request gave an FDocuments item at the end while the folder existed.
    EXPECT_EQ(PidlItemData(Ns->SpecialFolderLocation(CSIDL_PERSONAL).get()), (Items{"Vcomputer", "Vhome"}));
}

TEST_F(ShellNamespaceTest, RenameNeverReplaces)
{
    const auto sub = Folder(Home + "/sub");
    const TPidlPtr y = MakePidl({"Fy.css"});

    // The result carries Ok, Error and the item under its new name. The old item still says y.css
    // and no longer names a file, so a caller has to go on with NewItem.
    auto done = sub->SetNameOf(y.get(), "z.css");
    ASSERT_TRUE(done.Ok) << done.Error;
    EXPECT_EQ(PidlItemData(done.NewItem.get()), (Items{"Fz.css"}));
    EXPECT_TRUE(IsFile(Home + "/sub/z.css"));
    EXPECT_FALSE(IsFile(Home + "/sub/y.css"));

    // An existing name is refused, and both items stay as they were.
    const TPidlPtr z = MakePidl({"Fz.css"});
    const auto taken = sub->SetNameOf(z.get(), "x.HTM");
    EXPECT_FALSE(taken.Ok);
    // The reason holds the system's text for a name that is already taken. The contents of x.HTM
    // are checked next, since a plain rename would have replaced it without an error.
    EXPECT_NE(taken.Error.find("File exists"), std::string::npos) << taken.Error;
    EXPECT_EQ(ReadAll(Home + "/sub/x.HTM"), "<p>");
    EXPECT_TRUE(IsFile(Home + "/sub/z.css"));

    // None of these is a single file name. The last one needs its explicit length of 3, because a
    // string built from the literal alone would stop at the zero byte and be just "a".
    for (const std::string& name : {std::string(""), std::string("."), std::string(".."), std::string("a/b"),
                                    std::string("/"), std::string("a\0b", 3)}) {
        const auto refused = sub->SetNameOf(z.get(), name);
        EXPECT_FALSE(refused.Ok) << name;
        EXPECT_FALSE(refused.Error.empty()) << name;
    }
    EXPECT_TRUE(IsFile(Home + "/sub/z.css"));
    // Shows that the name with the zero byte was not cut short and used as "a".
    EXPECT_FALSE(IsFile(Home + "/sub/a"));

    // Case is not folded: "Z.css" is another name.
    EXPECT_TRUE(sub->SetNameOf(z.get(), "Z.css").Ok);
    // Roots and virtual items keep their names.
    const auto computer = Ns->BindToFolder(MakePidl({"Vcomputer"}).get());
    // Home is a fixed place below Computer, so the request is refused although the name itself
    // would be valid.
    EXPECT_FALSE(computer->SetNameOf(MakePidl({"Vhome"}).get(), "x").Ok);
    // A desktop entry keeps its kind.
    const auto desktop = Ns->DesktopFolder();
    const auto renamed = desktop->SetNameOf(MakePidl({"Dnotes.txt"}).get(), "todo.txt");
    ASSERT_TRUE(renamed.Ok);
    // The new item keeps the letter D, so it still resolves through the desktop folder and can be
    // used on the Desktop at once.
    EXPECT_EQ(PidlItemData(renamed.NewItem.get()), (Items{"Dtodo.txt"}));
}
