#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "support/TestSandbox.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/TestReadOnlyFolder.h"

namespace {

template <size_t N>
std::string Bytes(const char (&s)[N])
{
    return std::string(s, N - 1);
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

std::set<std::string> FolderEntries(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(dir))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        ::closedir(dir);
    }
    return names;
}

// Limits the size of the files this process may write, so that a write fails half-way as it would
// on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FOld;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }

private:
    rlimit FOld {};
    void (*FOldHandler)(int) = nullptr;
};

// A folder of its own inside the test's sandbox, so that listings see only what the test made.
std::string WorkFolder()
{
    const std::string folder = TestSandbox::Folder() + "w/";
    ForceDirectories(folder);
    return folder;
}

std::string WriteWork(const std::string& name, const std::string& bytes)
{
    WorkFolder();
    return TestSandbox::WriteFile("w/" + name, bytes);
}

template <typename F>
std::string MessageOf(F Call)
{
    try {
        Call();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}

}  // namespace

TEST(FileSystem, ReadFileBytes)
{
    const std::string data = Bytes("a\0b\r\n\xFF\x80");
    EXPECT_EQ(ReadFileBytes(TestSandbox::WriteFile("f.bin", data)), data);
    EXPECT_EQ(ReadFileBytes(TestSandbox::WriteFile("empty", "")), "");
    const std::string big(200000, '\xE9');  // more than one read
    EXPECT_EQ(ReadFileBytes(TestSandbox::WriteFile("big", big)), big);

    const std::string missing = TestSandbox::Folder() + "missing.txt";
    EXPECT_THROW(ReadFileBytes(missing), EFOpenError);
    EXPECT_EQ(MessageOf([&] { ReadFileBytes(missing); }),
              "Cannot open file \"" + missing + "\". No such file or directory");
    EXPECT_THROW(ReadFileBytes(TestSandbox::Folder()), EFOpenError);  // a folder
    EXPECT_THROW(ReadFileBytes(TestSandbox::Folder() + "f.bin/x"), EFOpenError);
}

// The start of a file, read no further: also of a file far larger than memory (a sparse one here).
TEST(FileSystem, ReadFileHead)
{
    const std::string big(200000, '\xE9');
    const std::string path = TestSandbox::WriteFile("big", big);
    EXPECT_EQ(ReadFileHead(path, 70000), big.substr(0, 70000));
    EXPECT_EQ(ReadFileHead(path, 300000), big);
    EXPECT_EQ(ReadFileHead(path, 0), "");
    ASSERT_EQ(::truncate(path.c_str(), 1LL << 40), 0);
    EXPECT_EQ(ReadFileHead(path, 3), "\xE9\xE9\xE9");
    // Refused as a whole read would be, with the same message.
    const std::string missing = TestSandbox::Folder() + "missing.txt";
    EXPECT_EQ(MessageOf([&] { ReadFileHead(missing, 10); }), MessageOf([&] { ReadFileBytes(missing); }));
    EXPECT_THROW(ReadFileHead(TestSandbox::Folder(), 10), EFOpenError);
}

// One look at a file gives what its separate look-ups give: the entry of its name taken literally,
// and a head read as ReadFileHead reads it. A pipe is never opened (the test would hang), a folder
// or an unreadable file has no head, and a link to nothing is nothing.
TEST(FileSystem, GlanceAtFileMatchesTheSeparateLookUps)
{
    const std::string folder = TestSandbox::Folder() + "glance/";
    const std::string page = TestSandbox::WriteFile("glance/page.html", std::string(5000, 'x') + "end");
    const std::string starred = TestSandbox::WriteFile("glance/a*.html", "star");
    TestSandbox::WriteFile("glance/a-longer-name.html", "first match of the mask, perhaps");
    const std::string fifo = folder + "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(::symlink((folder + "none").c_str(), (folder + "dangling").c_str()), 0);
    const std::string locked = TestSandbox::WriteFile("glance/locked.html", "secret");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    const bool root = ::geteuid() == 0;

    const std::optional<TFileGlance> g = GlanceAtFile(page, 100);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->Regular);
    EXPECT_EQ(g->Head, ReadFileHead(page, 100));
    EXPECT_EQ(g->Entry.Name, "page.html");
    EXPECT_EQ(g->Entry.Size, FindFirstEntry(page)->Size);
    EXPECT_EQ(g->Entry.Time, FindFirstEntry(page)->Time);
    EXPECT_EQ(GlanceAtFile(page, 1 << 20)->Head, ReadFileBytes(page));
    // "*" in a name is part of it, not a wildcard.
    EXPECT_EQ(GlanceAtFile(starred, 100)->Head, "star");
    EXPECT_EQ(GlanceAtFile(starred, 100)->Entry.Size, 4);

    const std::optional<TFileGlance> pipe = GlanceAtFile(fifo, 100);
    ASSERT_TRUE(pipe);
    EXPECT_FALSE(pipe->Regular);
    EXPECT_FALSE(pipe->Entry.IsDirectory);
    EXPECT_EQ(pipe->Head, "");
    const std::optional<TFileGlance> dir = GlanceAtFile(TestSandbox::Folder() + "glance", 100);
    ASSERT_TRUE(dir);
    EXPECT_TRUE(dir->Entry.IsDirectory);
    EXPECT_EQ(dir->Head, "");
    EXPECT_FALSE(GlanceAtFile(folder + "dangling", 100));
    EXPECT_FALSE(GlanceAtFile(folder + "missing.html", 100));
    const std::optional<TFileGlance> unreadable = GlanceAtFile(locked, 100);
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->Entry.Size, 6);
    EXPECT_EQ(unreadable->Head, root ? "secret" : "");
}

TEST(FileSystem, WriteFileAtomicallyReplacesAndKeepsPermissions)
{
    const std::string folder = WorkFolder();
    const std::string path = WriteWork("doc.html", "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    WriteFileAtomically(path, Bytes("new\0data"));
    EXPECT_EQ(ReadFileBytes(path), Bytes("new\0data"));
    EXPECT_EQ(ModeOf(path), 0640u);
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
    WriteFileAtomically(path, "");
    EXPECT_EQ(ReadFileBytes(path), "");
    EXPECT_EQ(ModeOf(path), 0755u);

    // A new file gets the usual permissions for the process's mask.
    const mode_t oldMask = ::umask(022);
    WriteFileAtomically(folder + "new.txt", "x");
    ::umask(oldMask);
    EXPECT_EQ(ModeOf(folder + "new.txt"), 0644u);

    EXPECT_EQ(FolderEntries(folder), (std::set<std::string>{"doc.html", "new.txt"}));  // no temporaries left
}

TEST(FileSystem, WriteFileAtomicallyThroughASymlink)
{
    const std::string folder = WorkFolder();
    ASSERT_TRUE(ForceDirectories(folder + "real/"));
    const std::string target = WriteWork("real/target.txt", "old");
    ASSERT_EQ(::symlink("real/target.txt", (folder + "link.txt").c_str()), 0);
    WriteFileAtomically(folder + "link.txt", "new");
    struct stat st {};
    ASSERT_EQ(::lstat((folder + "link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));  // the link survives
    EXPECT_EQ(ReadFileBytes(target), "new");
    EXPECT_EQ(FolderEntries(folder + "real/"), std::set<std::string>{"target.txt"});
}

TEST(FileSystem, FailedWriteLeavesTheOldFile)
{
    const std::string folder = WorkFolder();
    const std::string path = WriteWork("keep.txt", "the old content");
    {
        FileSizeLimit limit(4);
        EXPECT_THROW(WriteFileAtomically(path, std::string(100, 'x')), EFCreateError);
    }
    EXPECT_EQ(ReadFileBytes(path), "the old content");
    EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"keep.txt"});

    // Other failures: no folder, a folder in the way.
    EXPECT_EQ(MessageOf([&] { WriteFileAtomically(folder + "none/x.txt", "x"); }),
              "Cannot create file \"" + folder + "none/x.txt\". No such file or directory");
    ASSERT_TRUE(ForceDirectories(folder + "dir"));
    EXPECT_THROW(WriteFileAtomically(folder + "dir", "x"), EFCreateError);
    EXPECT_TRUE(DirectoryExists(folder + "dir"));
}

// A file the process may not write is not replaced, even though the folder would allow it.
TEST(FileSystem, WriteFileAtomicallyRefusesAFileItMayNotWrite)
{
    const std::string folder = WorkFolder();
    const std::string path = WriteWork("locked.txt", "locked");
    const std::string sub = folder + "shared/";
    ASSERT_TRUE(ForceDirectories(sub));
    const std::string foreign = WriteWork("shared/foreign.txt", "foreign");
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        EXPECT_THROW(WriteFileAtomically(path, "new"), EFCreateError);
        EXPECT_EQ(ReadFileBytes(path), "locked");
        ::chmod(path.c_str(), 0644);
        GTEST_SKIP() << "the case of another user's file needs root";
    }
    // As root the permission bits are no obstacle; as an ordinary user another user's file in a
    // folder everyone may write to is.
    ASSERT_EQ(::chmod(TestSandbox::Folder().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(sub.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(foreign.c_str(), 0644), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 0;
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            code = 10;
        } else {
            try {
                WriteFileAtomically(foreign, "replaced");
                code = 1;
            } catch (const EFCreateError&) {
                code = 0;
            }
            try {
                WriteFileAtomically(sub + "own.txt", "own");  // a new file is fine
            } catch (const EFCreateError&) {
                code = 2;
            }
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFileBytes(foreign), "foreign");
    EXPECT_EQ(FolderEntries(sub), (std::set<std::string>{"foreign.txt", "own.txt"}));
}

TEST(FileSystem, ExistenceAndForceDirectories)
{
    const std::string folder = TestSandbox::Folder();
    const std::string file = TestSandbox::WriteFile("f.txt", "x");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(folder));
    EXPECT_FALSE(FileExists(folder + "nothing"));
    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_FALSE(DirectoryExists(file));

    EXPECT_TRUE(ForceDirectories(folder + "a/b/c/"));
    EXPECT_TRUE(DirectoryExists(folder + "a/b/c"));
    EXPECT_TRUE(ForceDirectories(folder + "a/b"));  // already there
    EXPECT_FALSE(ForceDirectories(""));
    EXPECT_FALSE(ForceDirectories(file + "/sub"));
}

// A file's identity changes with every kind of change a save must notice, and only then.
TEST(FileSystem, FileIdentityTellsEveryChangeApart)
{
    const std::string file = TestSandbox::WriteFile("page.html", "<p>one</p>");
    const auto setTime = [&file](time_t Seconds, long Nanoseconds) {
        const timespec times[2] = {{Seconds, Nanoseconds}, {Seconds, Nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
    setTime(1700000000, 100);
    const std::optional<TFileIdentity> before = FileIdentity(file);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->Size, 10);
    EXPECT_EQ(FileIdentity(file), before) << "looking changes nothing";
    // Through a link the file itself is seen, as a save writes through it.
    const std::string link = TestSandbox::Folder() + "link.html";
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    EXPECT_EQ(FileIdentity(link), before);

    struct Case {
        const char* Change;
        std::function<void()> Make;
    };
    for (const Case& c : std::vector<Case>{
             {"written in place: the same size, the time differs by nanoseconds",
              [&] {
                  TestSandbox::WriteFile("page.html", "<p>two</p>");
                  setTime(1700000000, 200);
              }},
             {"replaced by another file of the same size and time",
              [&] {
                  const std::string other = TestSandbox::WriteFile("other.html", "<p>one</p>");
                  ASSERT_EQ(::rename(other.c_str(), file.c_str()), 0);
                  setTime(1700000000, 200);
              }},
             {"grown, time put back", [&] {
                  TestSandbox::WriteFile("page.html", "<p>one</p>\n");
                  setTime(1700000000, 200);
              }}}) {
        const std::optional<TFileIdentity> was = FileIdentity(file);
        c.Make();
        EXPECT_NE(FileIdentity(file), was) << c.Change;
    }
    ::unlink(file.c_str());
    EXPECT_FALSE(FileIdentity(file));
    EXPECT_FALSE(FileIdentity(link));
}

TEST(FileSystem, FindFirstEntry)
{
    const std::string folder = WorkFolder();
    WriteWork("page.html", "12345");
    WriteWork(".hidden", "");
    WriteWork("a[1].txt", "");
    WriteWork("back\\slash.txt", "");
    ASSERT_TRUE(ForceDirectories(folder + "sub.d"));

    const auto page = FindFirstEntry(folder + "page.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Name, "page.html");
    EXPECT_EQ(page->Size, 5);
    EXPECT_FALSE(page->IsDirectory);
    EXPECT_GT(page->Time, 0);

    struct Case {
        std::string pattern;
        std::string found;  // empty: nothing found
    };
    for (const Case& c : std::initializer_list<Case>{
             {"page.html", "page.html"},
             {"*.html", "page.html"},
             {"p?ge.*", "page.html"},
             {"*age*", "page.html"},
             {"p*g*.h*l", "page.html"},  // needs backtracking
             {"*e*e*", ""},
             {"*.*.*", ""},
             {"PAGE.HTML", ""},  // names are compared exactly
             {"page.htm", ""},
             {"page.html?", ""},
             {".hid*", ".hidden"},  // hidden entries match too
             {"sub.d", "sub.d"},    // so do folders
             {"*.d", "sub.d"},
             {"a[1].txt", "a[1].txt"},
             {"a[1]*", "a[1].txt"},  // only "*" and "?" are wildcards
             {"a?1?.txt", "a[1].txt"},
             {"back\\slash*", "back\\slash.txt"},
             {"*.none", ""},
             {".", ""},
             {"..", ""},
             {"", ""},
         }) {
        const auto entry = FindFirstEntry(folder + c.pattern);
        EXPECT_EQ(entry ? entry->Name : "", c.found) << c.pattern;
    }
    const auto sub = FindFirstEntry(folder + "sub.d");
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->IsDirectory);
    EXPECT_FALSE(FindFirstEntry(folder + "nowhere/*"));

    auto names = [](const std::vector<TSearchRec>& entries) {
        std::set<std::string> set;
        for (const TSearchRec& e : entries)
            set.insert(e.Name);
        return set;
    };
    EXPECT_EQ(names(FindEntries(folder, "*.txt")), (std::set<std::string>{"a[1].txt", "back\\slash.txt"}));
    EXPECT_EQ(names(FindEntries(folder, "*")),
              (std::set<std::string>{"page.html", ".hidden", "a[1].txt", "back\\slash.txt", "sub.d"}));
    EXPECT_EQ(names(FindEntries(folder, "page.html")), std::set<std::string>{"page.html"});
    EXPECT_TRUE(FindEntries(folder + "nowhere", "*").empty());
}

TEST(FileSystem, FileNameParts)
{
    struct Case {
        std::string name, path, file, ext, changed;  // changed: extension replaced by ".ini"
    };
    for (const Case& c : std::initializer_list<Case>{
             {"/opt/orvane/orvane", "/opt/orvane/", "orvane", "", "/opt/orvane/orvane.ini"},
             {"/opt/orvane/orvane.exe", "/opt/orvane/", "orvane.exe", ".exe", "/opt/orvane/orvane.ini"},
             {"/a.b/c", "/a.b/", "c", "", "/a.b/c.ini"},  // a dot in a folder name is no extension
             {"/a/c.tar.gz", "/a/", "c.tar.gz", ".gz", "/a/c.tar.ini"},
             {"/a/.bashrc", "/a/", ".bashrc", ".bashrc", "/a/.ini"},
             {"/a/name.", "/a/", "name.", ".", "/a/name.ini"},
             {"plain", "", "plain", "", "plain.ini"},
             {"/a/dir/", "/a/dir/", "", "", "/a/dir/.ini"},
             {"", "", "", "", ".ini"},
         }) {
        EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
        EXPECT_EQ(ChangeFileExt(c.name, ".ini"), c.changed) << c.name;
    }
    EXPECT_EQ(ChangeFileExt("/a/b.html", ""), "/a/b");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
    EXPECT_TRUE(HasWildcards("a*"));
    EXPECT_TRUE(HasWildcards("a?"));
    EXPECT_FALSE(HasWildcards("a[1]"));
}

TEST(FileSystem, ExpandFileName)
{
    struct Case {
        std::string name, expanded;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"/a/b/c", "/a/b/c"},
             {"/a/./b/../c", "/a/c"},
             {"/a//b///c", "/a/b/c"},
             {"/a/b/", "/a/b/"},
             {"/a/b/.", "/a/b"},
             {"/a/b/..", "/a"},
             {"/..", "/"},
             {"/../../x", "/x"},
             {"/", "/"},
             {"/a/..", "/"},
             {"/a/...", "/a/..."},  // three dots is a name
             {"/a/b..c/.d", "/a/b..c/.d"},
         }) {
        EXPECT_EQ(ExpandFileName(c.name), c.expanded) << c.name;
    }

    char buffer[4096];
    ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
    const std::string cwd = buffer;
    ASSERT_EQ(::chdir(TestSandbox::Folder().c_str()), 0);
    ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
    const std::string expected = std::string(buffer) + "/";
    EXPECT_EQ(ExpandFileName("x.html"), expected + "x.html");
    EXPECT_EQ(ExpandFileName("./sub/../y"), expected + "y");
    EXPECT_EQ(ExpandFileName("sub/"), expected + "sub/");
    ASSERT_EQ(::chdir(cwd.c_str()), 0);
}

// ---- only regular files, within memory ---------------------------------------------------------

namespace {

// The time a call took, in milliseconds.
template <typename F>
int64_t MillisecondsOf(F Call)
{
    const auto start = std::chrono::steady_clock::now();
    Call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

struct stat StatOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

}  // namespace

// A named pipe, a device or a socket is no document: reading one is refused at once (opening a
// pipe would wait for a writer for ever; a device like /dev/zero never ends), and so is saving
// over one.
TEST(FileSystem, OnlyRegularFilesAreReadOrReplaced)
{
    const std::string folder = WorkFolder();
    const std::string fifo = folder + "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string socketName = folder + "sock";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketName.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketName.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string linkToPipe = folder + "link-to-pipe";
    ASSERT_EQ(::symlink(fifo.c_str(), linkToPipe.c_str()), 0);

    struct Case {
        std::string path;
        const char* reason;
    };
    for (const Case& c : {
             Case{fifo, "It is a named pipe, not a regular file."},
             Case{linkToPipe, "It is a named pipe, not a regular file."},
             Case{"/dev/zero", "It is a character device, not a regular file."},
             Case{"/dev/null", "It is a character device, not a regular file."},
             Case{socketName, "It is a socket, not a regular file."},
         }) {
        std::string message;
        const int64_t ms = MillisecondsOf([&] { message = MessageOf([&] { ReadFileBytes(c.path); }); });
        EXPECT_EQ(message, "Cannot open file \"" + c.path + "\". " + c.reason);
        EXPECT_LT(ms, 1000) << c.path;
        if (c.path.rfind("/dev/", 0) == 0)
            continue;  // never written to by a test
        EXPECT_EQ(MessageOf([&] { WriteFileAtomically(c.path, "text"); }),
                  "Cannot create file \"" + c.path + "\". " + c.reason);
    }
    ::close(sock);
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still a pipe";
}

// A file that would not fit into the memory the system has free is refused before any of it is
// read, with a message a user understands.
TEST(FileSystem, AFileLargerThanMemoryIsRefusedWithAMessage)
{
    const std::string path = WriteWork("huge.txt", "");
    // A sparse file: its size costs no disk.
    ASSERT_EQ(::truncate(path.c_str(), off_t(1) << 42), 0);
    std::string message;
    const int64_t ms = MillisecondsOf([&] {
        try {
            ReadFileBytes(path);
        } catch (const ENotEnoughMemory& e) {
            message = e.Message();
        }
    });
    EXPECT_EQ(message, "Not enough memory to open \"" + path + "\".");
    EXPECT_LT(ms, 1000);
}

// ---- what a save keeps ------------------------------------------------------------------------

// The owner, the group and the mode of the file stay as they were, for root saving another user's
// file too.
TEST(FileSystem, ASaveKeepsOwnerGroupAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const std::string path = WriteWork("theirs.html", "old");
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.c_str(), 02600), 0);
    WriteFileAtomically(path, "new");
    const struct stat st = StatOf(path);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 02600u);
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(FolderEntries(WorkFolder()), std::set<std::string>{"theirs.html"});
}

// A user who may write another user's file but may not give a file to that user writes it in
// place: owner and group stay.
TEST(FileSystem, AFileWhoseOwnerCannotBeGivenIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user needs root to set up";
    const std::string folder = WorkFolder();
    ASSERT_EQ(::chmod(TestSandbox::Folder().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const std::string path = WriteWork("shared.html", "the old text");
    ASSERT_EQ(::chown(path.c_str(), 0, 65534), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    const ino_t inode = StatOf(path).st_ino;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 0;
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
            code = 10;
        } else {
            try {
                WriteFileAtomically(path, "new");
            } catch (const EFCreateError&) {
                code = 1;
            }
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const struct stat st = StatOf(path);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"shared.html"});
}

// A file with several names stays one file: every name shows the new text, shorter or longer. A
// save that fails changes no name's text.
TEST(FileSystem, HardLinksStayOneFile)
{
    const std::string folder = WorkFolder();
    const std::string path = WriteWork("page.html", "the first text");
    const std::string other = folder + "other-name.html";
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    const ino_t inode = StatOf(path).st_ino;
    for (const std::string& text : {std::string("short"), std::string(100000, 'L'), std::string()}) {
        WriteFileAtomically(path, text);
        EXPECT_EQ(ReadFileBytes(other), text);
        EXPECT_EQ(StatOf(path).st_ino, inode);
        EXPECT_EQ(StatOf(path).st_nlink, 2u);
    }
    WriteFileAtomically(path, "kept");
    {
        FileSizeLimit limit(100);
        EXPECT_THROW(WriteFileAtomically(other, std::string(1000, 'x')), EFCreateError);
    }
    EXPECT_EQ(ReadFileBytes(path), "kept");
    EXPECT_EQ(ReadFileBytes(other), "kept");
    EXPECT_EQ(FolderEntries(folder), (std::set<std::string>{"page.html", "other-name.html"}));
}

// A link whose target does not exist yet: the save creates the target, and the link stays a link.
TEST(FileSystem, ADanglingLinkGetsItsTargetCreated)
{
    const std::string folder = WorkFolder();
    ASSERT_TRUE(ForceDirectories(folder + "real/"));
    const std::string link = folder + "link.html";
    ASSERT_EQ(::symlink("real/page.html", link.c_str()), 0);
    WriteFileAtomically(link, "new page");
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadFileBytes(folder + "real/page.html"), "new page");
    // A link into a folder that does not exist names the reason.
    const std::string lost = folder + "lost.html";
    ASSERT_EQ(::symlink("nowhere/page.html", lost.c_str()), 0);
    EXPECT_EQ(MessageOf([&] { WriteFileAtomically(lost, "x"); }),
              "Cannot create file \"" + lost + "\". No such file or directory");
    ASSERT_EQ(::lstat(lost.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

namespace {
std::vector<std::pair<std::string, std::string>> gSyncs;  // folder, the file's text at that moment
std::string gWatched;
void RecordSync(const std::string& Folder) { gSyncs.emplace_back(Folder, ReadFileBytes(gWatched)); }
}  // namespace

// A save that reports success has flushed the folder after the rename: the new name is on disk.
TEST(FileSystem, ASaveFlushesTheFolderAfterTheRename)
{
    const std::string folder = WorkFolder();
    gWatched = WriteWork("durable.html", "old");
    gSyncs.clear();
    SetFolderSyncHook(&RecordSync);
    WriteFileAtomically(gWatched, "new");
    SetFolderSyncHook(nullptr);
    EXPECT_EQ(gSyncs, (std::vector<std::pair<std::string, std::string>>{{folder, "new"}}));
}

// The temporary files of a save carry the file's name; those a crash left behind go with the next
// save of that file, while one that another save is still writing (it holds its lock) stays, and
// so does everything else.
TEST(FileSystem, StaleTemporariesAreRemovedByTheNextSave)
{
    const std::string folder = WorkFolder();
    const std::string path = WriteWork("doc.html", "old");
    WriteWork(".doc.html.orvane-save.a1B2c3", std::string(5000, 's'));
    WriteWork(".doc.html.orvane-save.Zz9Yy8", "stale too");
    const std::string busy = WriteWork(".doc.html.orvane-save.busy01", "being written");
    WriteWork(".doc.html.orvane-save.toolong7", "not ours");
    WriteWork(".other.html.orvane-save.a1B2c3", "another file's");
    WriteWork("doc.html.orvane-save.a1B2c3", "not hidden: not ours");
    const int fd = ::open(busy.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    WriteFileAtomically(path, "new");
    ::close(fd);
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(FolderEntries(folder), (std::set<std::string>{"doc.html", ".doc.html.orvane-save.busy01",
                                                            ".doc.html.orvane-save.toolong7",
                                                            ".other.html.orvane-save.a1B2c3",
                                                            "doc.html.orvane-save.a1B2c3"}));
    // The folder is not read on every save, but a leftover that appears after a save (a crash of
    // another instance) still goes with the next one, and so does one that was busy before.
    WriteWork(".doc.html.orvane-save.q1w2e3", "left by a crash since");
    WriteFileAtomically(path, "newer");
    EXPECT_EQ(ReadFileBytes(path), "newer");
    EXPECT_EQ(FolderEntries(folder).count(".doc.html.orvane-save.q1w2e3"), 0u);
    EXPECT_EQ(FolderEntries(folder).count(".doc.html.orvane-save.busy01"), 0u);
    EXPECT_EQ(FolderEntries(folder).count(".other.html.orvane-save.a1B2c3"), 1u);
    WriteFileAtomically(folder + "other.html", "other");
    EXPECT_EQ(FolderEntries(folder).count(".other.html.orvane-save.a1B2c3"), 0u) << "found by the earlier read";

    // A name too long to be followed by the temporary file's suffix is saved all the same.
    const std::string longName = std::string(250, 'n') + ".txt";
    WriteFileAtomically(folder + longName, "long");
    EXPECT_EQ(ReadFileBytes(folder + longName), "long");
}

// A writable file in a folder that cannot be written is written in place (the new text is first
// put safely elsewhere); a new file there is refused with the folder as the reason.
TEST(FileSystem, AWritableFileInAReadOnlyFolderIsSavedInPlace)
{
    const std::string folder = TestSandbox::Folder() + "ro/";
    ASSERT_TRUE(ForceDirectories(folder));
    const std::string path = TestSandbox::WriteFile("ro/page.html", "the old, longer text");
    const ino_t inode = StatOf(path).st_ino;
    ReadOnlyFolder readOnly(folder);
    if (!readOnly.Done())
        GTEST_SKIP() << "this file system cannot make a folder read-only for root";
    WriteFileAtomically(path, "new");
    EXPECT_EQ(ReadFileBytes(path), "new");
    WriteFileAtomically(path, std::string(70000, 'g'));
    EXPECT_EQ(ReadFileBytes(path), std::string(70000, 'g'));
    EXPECT_EQ(StatOf(path).st_ino, inode);
    EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"page.html"});
    EXPECT_TRUE(FolderEntries(TestSandbox::Folder() + "cache/orvane/").empty()) << "the safe copy is gone";
    EXPECT_EQ(MessageOf([&] { WriteFileAtomically(folder + "new.html", "x"); }),
              "Cannot create file \"" + folder + "new.html\". The folder \"" + folder +
                  "\" cannot be written: " + std::strerror(::geteuid() == 0 ? EPERM : EACCES) + ".");
}

TEST(FileSystem, ExtractRelativePath)
{
    struct Case {
        const char* Base;
        const char* File;
        const char* Want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"/site/", "/site/a.gif", "a.gif"},
             {"/site", "/site/img/a.gif", "img/a.gif"},
             {"/site/pages/", "/site/img/a.gif", "../img/a.gif"},
             {"/site/pages/deep/", "/other/a.gif", "../../../other/a.gif"},
             {"/", "/a.gif", "a.gif"},
             // A folder that shares only the beginning of its name is not a common folder.
             {"/site/page/", "/site/pages/a.gif", "../pages/a.gif"},
             // Worked out on the absolute paths, "." and ".." resolved.
             {"/site/./pages/../pages/", "/site/img//a.gif", "../img/a.gif"},
             {"/site/img/a.gif/", "/site/img/a.gif", "../a.gif"},
         }) {
        EXPECT_EQ(ExtractRelativePath(c.Base, c.File), c.Want) << c.Base << " " << c.File;
    }
}

TEST(FileSystem, IsOnSameMount)
{
    const std::string file = TestSandbox::WriteFile("a.gif", "x");
    EXPECT_TRUE(IsOnSameMount(TestSandbox::Folder(), file));
    EXPECT_FALSE(IsOnSameMount("/proc/self/", file));
    EXPECT_FALSE(IsOnSameMount(TestSandbox::Folder(), TestSandbox::Folder() + "missing.gif"));
}

// A file goes, a symbolic link goes without its target; a folder or a missing file is refused with
// the reason.
TEST(FileSystem, DeleteFile)
{
    const std::string folder = TestSandbox::Folder() + "del/";
    const std::string file = TestSandbox::WriteFile("del/a.bcn", "a");
    const std::string target = TestSandbox::WriteFile("del/target.bcn", "t");
    ASSERT_EQ(::symlink(target.c_str(), (folder + "link.bcn").c_str()), 0);
    DeleteFile(file);
    DeleteFile(folder + "link.bcn");
    EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"target.bcn"});
    EXPECT_EQ(MessageOf([&] { DeleteFile(folder + "a.bcn"); }),
              "Cannot delete \"" + folder + "a.bcn\". " + std::strerror(ENOENT) + ".");
    ForceDirectories(folder + "sub");
    EXPECT_EQ(MessageOf([&] { DeleteFile(folder + "sub"); }), "Cannot delete \"" + folder + "sub\". It is a folder.");
    EXPECT_TRUE(DirectoryExists(folder + "sub"));
}
