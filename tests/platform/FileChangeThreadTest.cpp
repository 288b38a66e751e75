#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/FileChangeThread.h"
#include "platform/MountWatcher.h"
#include "platform/WindowThread.h"
#include "support/PrivateMounts.h"
#include "support/TestSandbox.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr TFileChangeFilter AllButSecurity = 31;  // file name, directory name, attributes, size, last write
constexpr TFileChangeFilter DirNamesOnly = 2;

void Touch(const std::string& path, const std::string& bytes = "")
{
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// Runs the window thread's queue until Done or the time is up.
bool RunUntil(const std::function<bool()>& Done, int TimeoutMs = 5000)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs);
    while (!Done()) {
        if (Clock::now() >= deadline)
            return false;
        WaitForPostedCalls(20);
    }
    return true;
}

bool NoWatcherLeft()
{
    return RunUntil([] { return TFileChangeThread::LiveCount() == 0; }, 2000);
}

// A started watcher that counts its reports.
struct TWatch {
    std::shared_ptr<TFileChangeThread> Thread;
    int Reports = 0;

    TWatch(const std::string& folder, TFileChangeFilter filter, bool subtree = false)
        : Thread(TFileChangeThread::Create(folder, filter, subtree))
    {
        Thread->SetOnTerminate([this](TFileChangeThread&) { ++Reports; });
    }
    // A report still on its way must not reach a watch that is gone.
    ~TWatch()
    {
        if (Thread)
            Thread->Terminate();
    }
    TWatch(const TWatch&) = delete;
    TWatch& operator=(const TWatch&) = delete;
    void Start() { Thread->Resume(); }
    bool Reported(int TimeoutMs = 5000) { return RunUntil([this] { return Reports > 0; }, TimeoutMs); }
};

class FileChangeThreadTest : public testing::Test {
protected:
    void SetUp() override
    {
        ProcessPostedCalls();
        Dir = TestSandbox::Folder() + "watched";
        std::filesystem::create_directories(Dir + "/sub/deeper");
        Touch(Dir + "/old.txt", "old");
    }
    void TearDown() override { EXPECT_TRUE(NoWatcherLeft()) << "a watcher thread did not end"; }

    std::string Dir;
};

}  // namespace

TEST(FileChangeFilter, EventsThatCount)
{
    struct Case {
        std::uint32_t event;
        TFileChangeFilter filter;
        bool want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {IN_CREATE, 1, true},
             {IN_CREATE, DirNamesOnly, false},  // a file, and only folders are watched
             {IN_CREATE | IN_ISDIR, DirNamesOnly, true},
             {IN_MOVED_FROM | IN_ISDIR, 1, false},
             {IN_MODIFY, DirNamesOnly, false},
             {IN_MODIFY, 8, true},
             {IN_CLOSE_WRITE, 16, true},
             {IN_ATTRIB, 4, true},
             {IN_ATTRIB, 32, true},
             {IN_ATTRIB, 24, false},
             // The folder itself going away, and lost events, always count.
             {IN_DELETE_SELF, DirNamesOnly, true},
             {IN_MOVE_SELF, 1, true},
             {IN_UNMOUNT, 0, true},
             {IN_Q_OVERFLOW, 0, true},
             {IN_IGNORED, 0, true},
         }) {
        EXPECT_EQ(TFileChangeThread::IsChange(c.event, c.filter), c.want) << std::hex << c.event << " filter " << int(c.filter);
    }
}

TEST_F(FileChangeThreadTest, EachKindOfChangeIsReportedOnce)
{
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::string dir = Dir;
    for (const Case& c : std::vector<Case>{
             {"create a file", [&] { Touch(dir + "/new.txt"); }},
             {"write inside a file", [&] { Touch(dir + "/old.txt", "more"); }},
             {"rename a file", [&] { std::filesystem::rename(dir + "/old.txt", dir + "/renamed.txt"); }},
             {"delete a file", [&] { std::filesystem::remove(dir + "/renamed.txt"); }},
             {"create a sub-folder", [&] { std::filesystem::create_directory(dir + "/made"); }},
             {"delete a sub-folder", [&] { std::filesystem::remove(dir + "/made"); }},
             {"change attributes", [&] { std::filesystem::permissions(dir + "/new.txt", std::filesystem::perms::owner_read); }},
         }) {
        TWatch watch(Dir, AllButSecurity);
        watch.Start();
        c.change();
        EXPECT_TRUE(watch.Reported()) << c.what;
        EXPECT_FALSE(watch.Thread->Failed()) << c.what;
        // One report, however much more happens: the watcher has ended.
        Touch(dir + "/after.txt");
        RunUntil([] { return false; }, 60);
        EXPECT_EQ(watch.Reports, 1) << c.what;
        std::filesystem::remove(dir + "/after.txt");
    }
}

TEST_F(FileChangeThreadTest, FolderNamesOnlyIgnoresFiles)
{
    TWatch watch(Dir, DirNamesOnly);
    watch.Start();
    Touch(Dir + "/a-file.txt", "x");
    Touch(Dir + "/old.txt", "changed");
    EXPECT_FALSE(watch.Reported(300));
    std::filesystem::create_directory(Dir + "/a-folder");
    EXPECT_TRUE(watch.Reported());
}

TEST_F(FileChangeThreadTest, ChangeBeforeTheThreadRunsIsReported)
{
    TWatch watch(Dir, AllButSecurity);
    Touch(Dir + "/early.txt");  // after creation, before the thread waits
    watch.Start();
    EXPECT_TRUE(watch.Reported());
}

TEST_F(FileChangeThreadTest, StoppedWatcherNeverReports)
{
    TWatch watch(Dir, AllButSecurity);
    watch.Start();
    Touch(Dir + "/seen.txt");
    // Wait, without running the window thread's queue, until the thread has seen the change and
    // ended: its report then waits in the queue.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (TFileChangeThread::LiveCount() > 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(TFileChangeThread::LiveCount(), 0);
    watch.Thread->Terminate();
    ProcessPostedCalls();
    EXPECT_EQ(watch.Reports, 0);

    // Stopped while waiting: it ends within its wait period, silently.
    TWatch idle(Dir, DirNamesOnly);
    idle.Start();
    idle.Thread->Terminate();
    idle.Thread.reset();  // forgotten at once, as the tree does
    EXPECT_TRUE(NoWatcherLeft());
    std::filesystem::create_directory(Dir + "/later");
    EXPECT_FALSE(idle.Reported(200));
}

TEST_F(FileChangeThreadTest, MissingFolderFails)
{
    TWatch watch(Dir + "/missing", AllButSecurity);
    EXPECT_TRUE(watch.Thread->Failed());
    EXPECT_EQ(watch.Thread->ReturnValue(), ENOENT);
    watch.Start();
    Touch(Dir + "/x.txt");
    EXPECT_FALSE(watch.Reported(200));

    TWatch file(Dir + "/old.txt", AllButSecurity);  // a file is no folder
    EXPECT_TRUE(file.Thread->Failed());
    EXPECT_EQ(file.Thread->ReturnValue(), ENOTDIR);
}

TEST_F(FileChangeThreadTest, VanishedFolderEndsItsWatcher)
{
    TWatch watch(Dir + "/sub", DirNamesOnly);
    watch.Start();
    std::filesystem::remove_all(Dir + "/sub");
    EXPECT_TRUE(watch.Reported());

    std::filesystem::create_directories(Dir + "/moving");
    TWatch moved(Dir + "/moving", DirNamesOnly);
    moved.Start();
    std::filesystem::rename(Dir + "/moving", Dir + "/moved");
    EXPECT_TRUE(moved.Reported());
}

TEST_F(FileChangeThreadTest, Subtree)
{
    TWatch flat(Dir, AllButSecurity, false);
    TWatch deep(Dir, AllButSecurity, true);
    flat.Start();
    deep.Start();
    Touch(Dir + "/sub/deeper/inside.txt");
    EXPECT_TRUE(deep.Reported());
    EXPECT_FALSE(flat.Reported(200));
    flat.Thread->Terminate();
}

TEST(MountWatcher, MountsAndUnmountsFromTheTable)
{
    const std::string root = "28 1 8:1 / / rw - ext4 /dev/sda1 rw\n";
    const std::string usb = "90 28 8:17 / /media/u/STICK rw - vfat /dev/sdb1 rw\n";
    const std::string card = "91 28 8:33 / /media/u/CARD rw - vfat /dev/sdc1 rw\n";
    std::string table = root;
    std::vector<std::vector<std::string>> reports;
    TMountWatcher watcher([&](const std::vector<std::string>& points) { reports.push_back(points); },
                          [&] { return table; });
    EXPECT_FALSE(watcher.Check());
    table = root + usb;
    EXPECT_TRUE(watcher.Check());
    EXPECT_FALSE(watcher.Check());
    // New options on the same mount are no mount or unmount, nor is another order of the lines.
    table = usb + root;
    EXPECT_FALSE(watcher.Check());
    table = root + "90 28 8:17 / /media/u/STICK ro - vfat /dev/sdb1 ro\n";
    EXPECT_FALSE(watcher.Check());
    // Another device on the same mount point is a change of that mount point.
    table = root + card + "92 28 8:18 / /media/u/STICK rw - vfat /dev/sdb2 rw\n";
    EXPECT_TRUE(watcher.Check());
    table = root;
    EXPECT_TRUE(watcher.Check());
    EXPECT_EQ(reports, (std::vector<std::vector<std::string>>{
                           {"/media/u/STICK"},
                           {"/media/u/CARD", "/media/u/STICK"},
                           {"/media/u/CARD", "/media/u/STICK"},
                       }));
}

namespace {

// The threads that wait for the kernel sleep until it has something for them or they are told to
// stop: an idle window costs nothing. They are found by their names among the process's threads.
std::vector<std::string> ThreadsNamed(const std::string& name)
{
    std::vector<std::string> tasks;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string text;
        std::getline(comm, text);
        if (text == name)
            tasks.push_back(entry.path().string());
    }
    return tasks;
}

// How often a thread was switched out: each wake-up from a sleep counts one.
long Switches(const std::string& task)
{
    std::ifstream status(task + "/status");
    long total = 0;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            total += std::stol(line.substr(line.find(':') + 1));
    return total;
}

}  // namespace

TEST_F(FileChangeThreadTest, WatcherThreadsSleepUntilAChangeOrAStop)
{
    TWatch files(Dir, AllButSecurity);
    TWatch folders(Dir + "/sub", DirNamesOnly);
    TMountWatcher mounts([](const std::vector<std::string>&) {});
    files.Start();
    folders.Start();
    ASSERT_TRUE(mounts.Start());
    std::vector<std::string> threads;
    ASSERT_TRUE(RunUntil([&] {
        threads = ThreadsNamed("orvane-watch");
        for (const std::string& t : ThreadsNamed("orvane-mounts"))
            threads.push_back(t);
        return threads.size() == 3;
    }));
    // Once a thread has gone to sleep nothing but an event wakes it. A thread that looked every
    // 10 ms would switch about 50 times in the half second; a few switches are allowed, because a
    // test running beside this one may mount something, which the mount table's watcher is told.
    const auto counts = [&] {
        std::vector<long> c;
        for (const std::string& t : threads)
            c.push_back(Switches(t));
        return c;
    };
    std::vector<long> before = counts();
    ASSERT_TRUE(RunUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return std::exchange(before, counts()) == before;
    })) << "the threads never went to sleep";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<long> after = counts();
    for (std::size_t i = 0; i < threads.size(); ++i)
        EXPECT_LE(after[i] - before[i], 15) << threads[i] << " keeps waking up without a reason";

    // A stop wakes a watcher at once (no polling period), and it ends without a report.
    folders.Thread->Terminate();
    EXPECT_TRUE(RunUntil([] { return ThreadsNamed("orvane-watch").size() == 1; }));
    Touch(Dir + "/new.txt");
    EXPECT_TRUE(files.Reported());
    EXPECT_TRUE(NoWatcherLeft());
    EXPECT_EQ(folders.Reports, 0);
}

// The kernel's own notice, with a real mount where the process may mount.
TEST(MountWatcher, SeesARealMount)
{
    if (!UsePrivateMounts())
        GTEST_SKIP() << "this process may not have a mount table of its own";
    const std::string point = TestSandbox::Folder() + "mnt";
    std::filesystem::create_directories(point);
    std::vector<std::vector<std::string>> reports;
    TMountWatcher watcher([&](const std::vector<std::string>& points) { reports.push_back(points); });
    ASSERT_TRUE(watcher.Start());
    if (::mount("none", point.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "this process may not mount: " << std::strerror(errno);
    const bool mounted = RunUntil([&] { return reports.size() == 1; });
    ::umount(point.c_str());
    ASSERT_TRUE(mounted);
    EXPECT_EQ(reports[0], std::vector<std::string>{point});
    EXPECT_TRUE(RunUntil([&] { return reports.size() == 2; }));

    // A burst of mounts before the window thread got to the table is read as one change.
    const std::string second = TestSandbox::Folder() + "mnt2";
    std::filesystem::create_directories(second);
    ASSERT_EQ(::mount("none", point.c_str(), "tmpfs", 0, "size=64k"), 0);
    ASSERT_EQ(::mount("none", second.c_str(), "tmpfs", 0, "size=64k"), 0);
    const bool both = RunUntil([&] { return reports.size() >= 3; });
    ::umount(second.c_str());
    ::umount(point.c_str());
    ASSERT_TRUE(both);
    EXPECT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2], (std::vector<std::string>{point, second}));
}
