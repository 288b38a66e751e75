/*
 * Checks RegistryStore, a tree of keys and ordered values, on its own and against the text file
 * that mirrors it. Tests change the tree, call Flush, then compare the file's raw bytes or open a
 * second store on the same path to see what a fresh reading gives. Changes made by others are
 * imitated by rewriting or unlinking the file under a live store, which must notice at its next
 * look-up unless it holds unwritten changes. Dirty tells whether a flush has anything to write, so
 * reading alone, even of a damaged file, has to leave it false.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "support/TestSandbox.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/RegistryStore.h"

namespace {

using Names = std::vector<std::string>;

// Taking the array by reference makes N count the closing NUL, so N - 1 keeps NULs inside the
// literal: "nul\0inside" gives 10 bytes, where a string built from a plain pointer would stop
// after 3.
template <size_t N>
std::string Bytes(const char (&s)[N])
{
    return std::string(s, N - 1);
}

const std::string kHeader = "Orvane registry 1\r\n";

// Gives 0 when stat fails. Two failed calls would compare equal, so a check on the inode needs a
// check of the file's content beside it.
ino_t InodeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Overwrites a file in place (same inode), as a program that does not replace files would.
void OverwriteInPlace(const std::string& path, const std::string& bytes)
{
    // Truncating empties the existing file without changing its inode, and creates the file if it
    // is gone. The stream closes on return, so the bytes are written before the caller's next
    // read.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(RegistryStore, KeysAndValuesKeepTheirOrderAndCase)
{
    RegistryStore store("");  // memory only
    // The empty path is the root, which exists before any key is created.
    EXPECT_TRUE(store.KeyExists({}));
    store.CreateKey({"B", "Inner"});
    store.CreateKey({"a"});
    store.CreateKey({"b", "INNER", "Deep"});  // existing levels matched without case
    // The parentheses keep the comma inside the braces from being taken as one between macro
    // arguments.
    EXPECT_EQ(store.SubKeyNames({}), (Names{"B", "a"}));
    EXPECT_EQ(store.SubKeyNames({"b"}), Names{"Inner"});
    EXPECT_TRUE(store.KeyExists({"B", "inner", "DEEP"}));
    // A missing key and a key without subkeys give the same empty list; only KeyExists tells them
    // apart.
    EXPECT_EQ(store.SubKeyNames({"Missing"}), Names{});

    EXPECT_FALSE(store.WriteValue({"Missing"}, "v", RegistryValue::OfInteger(1)));  // the key must exist
    EXPECT_TRUE(store.WriteValue({"a"}, "Z", RegistryValue::OfInteger(1)));
    EXPECT_TRUE(store.WriteValue({"a"}, "y", RegistryValue::OfString("s")));
    EXPECT_TRUE(store.WriteValue({"A"}, "z", RegistryValue::OfInteger(2)));  // same value, first spelling kept
    EXPECT_EQ(store.ValueNames({"a"}), (Names{"Z", "y"}));
    EXPECT_EQ(store.ReadValue({"a"}, "Z"), RegistryValue::OfInteger(2));
    EXPECT_EQ(store.ReadValue({"a"}, "x"), std::nullopt);
    EXPECT_EQ(store.ReadValue({"Missing"}, "Z"), std::nullopt);

    // The root cannot be deleted, whereas deleting Inner below takes Deep with it.
    EXPECT_FALSE(store.DeleteKey({}));
    EXPECT_TRUE(store.DeleteKey({"B", "INNER"}));
    EXPECT_EQ(store.SubKeyNames({"B"}), Names{});
    EXPECT_FALSE(store.KeyExists({"B", "Inner", "Deep"}));
    EXPECT_TRUE(store.DeleteValue({"a"}, "Y"));
    EXPECT_FALSE(store.DeleteValue({"a"}, "Y"));
    store.Flush();  // nothing to write for a memory store
}

TEST(RegistryStore, FileRoundTripOfEveryByte)
{
    std::string all;
    // Gives 254 bytes: 1 to 255 without the backslash, which separates key names in the file. NUL
    // is tried only in value data, through withNul. The counter is an int because a char could not
    // reach 256.
    for (int b = 1; b < 256; ++b)
        if (b != '\\')
            all += static_cast<char>(b);
    const std::string withNul = Bytes("nul\0inside");
    const std::string path = TestSandbox::Folder() + "sub/dir/store.reg";  // folders are created
    {
        RegistryStore store(path);
        // This name holds the format's own marks. The text %41 must come back as three characters,
        // not be decoded as an escape.
        store.CreateKey({"[odd] \"key\" %41 =", all});
        store.WriteValue({"[odd] \"key\" %41 ="}, "", RegistryValue::OfString(""));
        // The name imitates the end of a quoted name followed by a typed value, so a reader that
        // stops at the first quote would split it wrongly.
        store.WriteValue({"[odd] \"key\" %41 ="}, "\"=dword:1", RegistryValue::OfString(all + withNul));
        store.WriteValue({"[odd] \"key\" %41 =", all}, all, RegistryValue::OfInteger(INT32_MIN));
        store.WriteValue({}, "at root", RegistryValue::OfInteger(-1));
        EXPECT_TRUE(store.Dirty());
        store.Flush();
        EXPECT_FALSE(store.Dirty());
    }
    const std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes.compare(0, kHeader.size(), kHeader), 0);

    RegistryStore again(path);
    EXPECT_EQ(again.SubKeyNames({}), Names{"[odd] \"key\" %41 ="});
    EXPECT_EQ(again.SubKeyNames({"[odd] \"key\" %41 ="}), Names{all});
    EXPECT_EQ(again.ValueNames({"[odd] \"key\" %41 ="}), (Names{"", "\"=dword:1"}));
    EXPECT_EQ(again.ReadValue({"[odd] \"key\" %41 ="}, ""), RegistryValue::OfString(""));
    EXPECT_EQ(again.ReadValue({"[odd] \"key\" %41 ="}, "\"=dword:1"), RegistryValue::OfString(all + withNul));
    EXPECT_EQ(again.ReadValue({"[odd] \"key\" %41 =", all}, all), RegistryValue::OfInteger(INT32_MIN));
    EXPECT_EQ(again.ReadValue({}, "AT ROOT"), RegistryValue::OfInteger(-1));
    // Writing the re-read tree gives identical bytes, so neither order nor spelling is lost in a
    // round trip.
    EXPECT_EQ(again.Serialize(), bytes);
    EXPECT_FALSE(again.Dirty());
}

TEST(RegistryStore, SeesChangesMadeOnDiskByOthers)
{
    const std::string path = TestSandbox::Folder() + "store.reg";
    RegistryStore mine(path);
    // This read comes before the file exists, so the later reads must replace an empty state
    // already seen.
    EXPECT_EQ(mine.SubKeyNames({}), Names{});  // no file yet: empty

    RegistryStore theirs(path);
    theirs.CreateKey({"K"});
    theirs.WriteValue({"K"}, "V", RegistryValue::OfInteger(1));
    theirs.Flush();
    EXPECT_EQ(mine.ReadValue({"K"}, "V"), RegistryValue::OfInteger(1));

    // Rewritten in place by a program that does not replace the file.
    OverwriteInPlace(path, kHeader + "[K]\r\n\"V\"=dword:22\r\n\"W\"=sz:\"w\"\r\n");
    // The digits are decimal: dword:22 is 22, not 34. The inode is unchanged here, so a new inode
    // cannot be the only sign of a change.
    EXPECT_EQ(mine.ReadValue({"K"}, "V"), RegistryValue::OfInteger(22));
    EXPECT_EQ(mine.ValueNames({"K"}), (Names{"V", "W"}));

    // Removed: the store is empty again.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    EXPECT_FALSE(mine.KeyExists({"K"}));

    // Unwritten changes of this store are not thrown away by a re-read; its flush wins.
    theirs.Flush();  // nothing pending: writes nothing
    EXPECT_FALSE(FileExists(path));
    // The pending key must come before the overwrite: it is what stops the next look-up from
    // taking in the file's content.
    mine.CreateKey({"Mine"});
    OverwriteInPlace(path, kHeader + "[Theirs]\r\n");
    EXPECT_TRUE(mine.KeyExists({"Mine"}));
    mine.Flush();
    // The flush writes this store's whole tree and merges nothing, so Theirs is gone.
    EXPECT_EQ(ReadFileBytes(path), kHeader + "[Mine]\r\n");
}

TEST(RegistryStore, MalformedFileReadsWhatItCanAndIsNeverRewrittenByReading)
{
    const std::string original = kHeader +
                                 "[Good]\r\n"
                                 "\"A\"=dword:5\r\n"
                                 "nonsense\r\n"
                                 "\"B\"=sz:\"x\"\r\n"
                                 "\"C\"=dword:abc\r\n"
                                 "[Bad%ZZ]\r\n"
                                 "\"D\"=dword:1\r\n"
                                 "[Good\\Sub]\r\n"
                                 "\"E\"=sz:\"unterminated\r\n"
                                 "\"F\"=sz:\"fine\"\r\n";
    const std::string path = TestSandbox::WriteFile("store.reg", original);
    const ino_t inode = InodeOf(path);
    {
        RegistryStore store(path);
        EXPECT_EQ(store.ReadValue({"Good"}, "A"), RegistryValue::OfInteger(5));
        EXPECT_EQ(store.ReadValue({"Good"}, "B"), RegistryValue::OfString("x"));
        // A bad number drops only its own value; abc is no decimal number.
        EXPECT_EQ(store.ReadValue({"Good"}, "C"), std::nullopt);
        // The invalid escape %ZZ drops the whole key. Its value D is dropped too rather than added
        // to Good, as the rewritten file further down shows.
        EXPECT_EQ(store.SubKeyNames({}), Names{"Good"});
        // The unterminated string costs only E; reading resumes at the next line with F.
        EXPECT_EQ(store.ValueNames({"Good", "Sub"}), Names{"F"});
        EXPECT_FALSE(store.Dirty());
        store.Flush();
    }
    EXPECT_EQ(ReadFileBytes(path), original);
    // The same inode shows that the file was not even replaced by an identical one.
    EXPECT_EQ(InodeOf(path), inode);
    EXPECT_FALSE(FileExists(path + ".unreadable"));

    // The first write keeps a copy of the file as it was before replacing it.
    {
        RegistryStore store(path);
        store.WriteValue({"Good"}, "New", RegistryValue::OfInteger(7));
        store.Flush();
        EXPECT_EQ(ReadFileBytes(path + ".unreadable"), original);
        // Only what could be read is written back: the nonsense line, C, D, E and the bad key
        // survive solely in the copy. New follows B, since a key's values come before its subkeys.
        EXPECT_EQ(ReadFileBytes(path), kHeader +
                                           "[Good]\r\n"
                                           "\"A\"=dword:5\r\n"
                                           "\"B\"=sz:\"x\"\r\n"
                                           "\"New\"=dword:7\r\n"
                                           "[Good\\Sub]\r\n"
                                           "\"F\"=sz:\"fine\"\r\n");
        // Once is enough: later writes do not replace the copy.
        OverwriteInPlace(path + ".unreadable", "kept");
        store.WriteValue({"Good"}, "New", RegistryValue::OfInteger(8));
        store.Flush();
        EXPECT_EQ(ReadFileBytes(path + ".unreadable"), "kept");
    }
}

TEST(RegistryStore, DamagedFilesNeverCrash)
{
    // The element type is spelled out because the list mixes plain literals with std::string,
    // which leaves nothing uniform to deduce.
    for (const std::string& text : std::initializer_list<std::string>{
             "",
             "garbage",
             Bytes("\0\xFF\r\n\r"),
             "Orvane registry 2\r\n[K]\r\n",
             kHeader,
             kHeader + "[",
             kHeader + "]",
             kHeader + "[]",
             kHeader + "[]]",
             kHeader + "\"",
             kHeader + "\"a\"",
             kHeader + "\"a\"=dword:1",  // a value before any key
             kHeader + "[K]\r\n\"",
             kHeader + "[K]\r\n\"a",
             kHeader + "[K]\r\n\"a\"",
             kHeader + "[K]\r\n\"a\"=",
             kHeader + "[K]\r\n\"a\"=dword:",
             kHeader + "[K]\r\n\"a\"=dword:99999999999",
             kHeader + "[K]\r\n\"a\"=sz:",
             kHeader + "[K]\r\n\"a\"=sz:\"",
             kHeader + "[K]\r\n\"a\"=sz:\"%",
             kHeader + "[K]\r\n\"a\"=sz:\"%4\"",
             kHeader + "[K]\r\n\"%\"=dword:1",
             kHeader + "[K]\r\n\"%4",
             kHeader + "[%]\r\n",
             kHeader + "[%4]\r\n",
             kHeader + "[a\\%G0\\b]\r\n\"x\"=dword:1",
             kHeader + "[\\\\]\r\n\"x\"=dword:1",
             kHeader + "[K]\r\n\"a\"=qword:1",
             kHeader + std::string(100000, '['),
         }) {
        const std::string path = TestSandbox::WriteFile("damaged.reg", text);
        RegistryStore store(path);
        // The results are ignored: these calls only have to return for each text, whatever could
        // be read from it.
        store.Serialize();
        store.KeyExists({"K"});
        store.ReadValue({"K"}, "a");
        store.ReadValue({}, "x");
        // PrintToString escapes unprintable bytes, so a failure message shows which text caused
        // it.
        EXPECT_FALSE(store.Dirty()) << testing::PrintToString(text);
        store.Flush();
        EXPECT_EQ(ReadFileBytes(path), text);
    }
}

TEST(RegistryStore, FailedFlushRaisesAndKeepsTheChange)
{
    // The store's folder is taken by a file: the flush cannot write.
    TestSandbox::WriteFile("blocked", "x");
    RegistryStore store(TestSandbox::Folder() + "blocked/store.reg");
    store.CreateKey({"K"});
    // The folder "blocked" cannot be created because a file has that name. The error appears at
    // the flush, not when the store is constructed.
    EXPECT_THROW(store.Flush(), EFCreateError);
    // Staying dirty keeps the change pending, so a later flush can try again.
    EXPECT_TRUE(store.Dirty());
    EXPECT_TRUE(store.KeyExists({"K"}));
}

TEST(RegistryStore, ProcessWideStores)
{
    RegistryStore& user = RegistryStore::ForRoot(RegistryRoot::CurrentUser);
    // Addresses are compared because callers must share one store per root, not equal copies.
    EXPECT_EQ(&user, &RegistryStore::ForRoot(RegistryRoot::CurrentUser));
    EXPECT_NE(&user, &RegistryStore::ForRoot(RegistryRoot::ClassesRoot));
    EXPECT_EQ(user.FileName(), RegistryStore::DefaultFileName(RegistryRoot::CurrentUser));

    RegistryStore::UseMemoryStores(true);
    // Fetched again after the switch, since the earlier reference was to the store with a file
    // name.
    RegistryStore& memory = RegistryStore::ForRoot(RegistryRoot::CurrentUser);
    EXPECT_EQ(memory.FileName(), "");
    memory.CreateKey({"K"});
    memory.Flush();
    EXPECT_TRUE(RegistryStore::ForRoot(RegistryRoot::CurrentUser).KeyExists({"K"}));
    EXPECT_FALSE(FileExists(RegistryStore::DefaultFileName(RegistryRoot::CurrentUser)));
    RegistryStore::ResetStores();
    // The reset drops the shared tree, and as the memory flush wrote no file, K cannot come back
    // from disk.
    EXPECT_FALSE(RegistryStore::ForRoot(RegistryRoot::CurrentUser).KeyExists({"K"}));
}
