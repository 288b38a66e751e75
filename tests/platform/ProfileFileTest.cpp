#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

#include "support/TestSandbox.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/StringList.h"

namespace {

template <size_t N>
std::string Bytes(const char (&s)[N])
{
    return std::string(s, N - 1);
}

// A hand-edited file: a comment, blank lines, mixed line ends, odd spacing, bytes of the code
// page, a line the format does not know and a line before the first section.
const std::string kFile = Bytes(
    "orphan=1\r\n"
    "; settings\r\n"
    "[Options]\r\n"
    "WinState=1\n"
    "  TabSize = 8  \r\n"
    "Title=caf\xE9 \xA0\r\n"
    "not an entry\r\n"
    "\r\n"
    "[AutoComplete]\r\n"
    "Line1=<b>\r\n"
    "Line2=\r\n"
    "\r\n"
    "[Last]\r"
    "FileName=/tmp/a=b.html");

std::string WriteSettings(const std::string& bytes = kFile)
{
    return TestSandbox::WriteFile("orvane.ini", bytes);
}

std::string ReadAll(const std::string& path) { return ReadFileBytes(path); }

}  // namespace

TEST(ProfileFile, ReadsSectionsAndKeysWithoutCase)
{
    ProfileFile ini(WriteSettings());
    EXPECT_EQ(ini.ReadString("options", "WINSTATE", "x"), "1");
    EXPECT_EQ(ini.ReadString("Options", "TabSize", "x"), "8");  // key and value trimmed
    EXPECT_EQ(ini.ReadString(" Options ", " tabsize ", "x"), "8");
    EXPECT_EQ(ini.ReadString("Options", "title", ""), "caf\xE9 \xA0");  // only blanks and tabs are trimmed
    EXPECT_EQ(ini.ReadString("Options", "Tab", "missing"), "missing");  // no prefix match
    EXPECT_EQ(ini.ReadString("Option", "WinState", "missing"), "missing");
    EXPECT_EQ(ini.ReadString("Options", "Line1", "missing"), "missing");  // keys belong to their section
    EXPECT_EQ(ini.ReadString("Last", "FileName", ""), "/tmp/a=b.html");  // split at the first "="
    EXPECT_EQ(ini.ReadString("AutoComplete", "Line2", "default"), "");   // present but empty
    EXPECT_TRUE(ini.ValueExists("AUTOCOMPLETE", "line2"));
    EXPECT_FALSE(ini.ValueExists("AutoComplete", "Line3"));
    EXPECT_TRUE(ini.SectionExists("last"));
    EXPECT_FALSE(ini.SectionExists("Missing"));

    TStringList list;
    ini.ReadSections(list);
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"Options", "AutoComplete", "Last"}));
    ini.ReadSection("options", list);
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"WinState", "TabSize", "Title", "not an entry"}));
    ini.ReadSectionValues("AutoComplete", list);
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"Line1=<b>", "Line2="}));
    ini.ReadSectionValues("Options", list);
    EXPECT_EQ(list.ToVector(),
              (std::vector<std::string>{"WinState=1", "TabSize=8", "Title=caf\xE9 \xA0", "not an entry"}));
    ini.ReadSectionValues("Missing", list);
    EXPECT_EQ(list.Count(), 0);
}

TEST(ProfileFile, IntegersAndBooleans)
{
    struct Case {
        const char* value;  // nullptr: no such key
        int integer;        // read with default 42
        bool boolTrue;      // read with default true
        bool boolFalse;     // read with default false
    };
    for (const Case& c : std::initializer_list<Case>{
             {nullptr, 42, true, false},
             {"0", 0, false, false},
             {"1", 1, true, true},
             {"7", 7, true, true},  // any integer other than 0 is true
             {"-1", -1, true, true},
             {" 12 ", 12, true, true},
             {"-2147483648", INT32_MIN, true, true},
             {"$10", 16, true, true},
             {"0x1F", 31, true, true},
             {"", 42, true, false},
             {"true", 42, true, false},  // not an integer: the default
             {"yes", 42, true, false},
             {"12abc", 42, true, false},
             {"1.5", 42, true, false},
             {"2147483648", 42, true, false},  // out of range
             {"--1", 42, true, false},
         }) {
        std::string text = "[S]\r\n";
        if (c.value)
            text += std::string("K=") + c.value + "\r\n";
        ProfileFile ini(WriteSettings(text));
        const std::string what = c.value ? c.value : "(missing)";
        EXPECT_EQ(ini.ReadInteger("S", "K", 42), c.integer) << what;
        EXPECT_EQ(ini.ReadBool("S", "K", true), c.boolTrue) << what;
        EXPECT_EQ(ini.ReadBool("S", "K", false), c.boolFalse) << what;
    }
}

TEST(ProfileFile, WritesKeepFileOrderAndAppendAtTheRightPlace)
{
    const std::string path = WriteSettings();
    {
        ProfileFile ini(path);
        ini.WriteInteger("OPTIONS", "TabSize", 4);     // changed in place
        ini.WriteBool("Options", "LineNumbers", true);  // new key: after the section's last entry
        ini.WriteString("AutoComplete", "Line3", "<i>");
        ini.WriteString("Pretty", "IndentSize", "2");  // new section: at the end
        ini.WriteString("last", "Extra", " spaced ");
        EXPECT_TRUE(ini.Modified());
        // Reads see the pending writes.
        EXPECT_EQ(ini.ReadInteger("Options", "TabSize", 0), 4);
        EXPECT_TRUE(ini.ReadBool("options", "linenumbers", false));
    }  // destroying the object writes the file
    EXPECT_EQ(ReadAll(path), Bytes("orphan=1\r\n"
                                   "; settings\r\n"
                                   "[Options]\r\n"
                                   "WinState=1\r\n"
                                   "TabSize=4\r\n"
                                   "Title=caf\xE9 \xA0\r\n"
                                   "not an entry\r\n"
                                   "LineNumbers=1\r\n"
                                   "\r\n"
                                   "[AutoComplete]\r\n"
                                   "Line1=<b>\r\n"
                                   "Line2=\r\n"
                                   "Line3=<i>\r\n"
                                   "\r\n"
                                   "[Last]\r\n"
                                   "FileName=/tmp/a=b.html\r\n"
                                   "Extra= spaced \r\n"
                                   "[Pretty]\r\n"
                                   "IndentSize=2\r\n"));

    ProfileFile again(path);
    EXPECT_EQ(again.ReadString("Last", "Extra", ""), "spaced");
    EXPECT_FALSE(again.ReadBool("Options", "Missing", false));
    again.WriteBool("Options", "LineNumbers", false);
    again.UpdateFile();
    EXPECT_FALSE(again.Modified());
    EXPECT_NE(ReadAll(path).find("LineNumbers=0\r\n"), std::string::npos);
}

TEST(ProfileFile, EraseSectionAndDeleteKey)
{
    const std::string path = WriteSettings();
    {
        ProfileFile ini(path);
        ini.EraseSection("autocomplete");
        EXPECT_FALSE(ini.SectionExists("AutoComplete"));
        ini.EraseSection("Missing");  // nothing to do
        ini.DeleteKey("Options", "TITLE");
        ini.DeleteKey("Options", "Missing");
        // Writing the erased section again puts it at the end, in the order written.
        ini.WriteString("AutoComplete", "Line1", "first");
        ini.WriteString("AutoComplete", "Line2", "");
        ini.WriteString("AutoComplete", "Line3", "third");
        ini.UpdateFile();
    }
    EXPECT_EQ(ReadAll(path), Bytes("orphan=1\r\n"
                                   "; settings\r\n"
                                   "[Options]\r\n"
                                   "WinState=1\r\n"
                                   "  TabSize = 8  \r\n"
                                   "not an entry\r\n"
                                   "\r\n"
                                   "[Last]\r\n"
                                   "FileName=/tmp/a=b.html\r\n"
                                   "[AutoComplete]\r\n"
                                   "Line1=first\r\n"
                                   "Line2=\r\n"
                                   "Line3=third\r\n"));
    ProfileFile ini(path);
    TStringList lines;
    ini.ReadSectionValues("AutoComplete", lines);
    EXPECT_EQ(lines.ToVector(), (std::vector<std::string>{"Line1=first", "Line2=", "Line3=third"}));
}

TEST(ProfileFile, ReadingNeverWrites)
{
    // Unchanged values and reads of a malformed file leave the file untouched, not even rewritten.
    const std::string malformed = Bytes("\xEF\xBB\xBF[Opt\r\n=\r\n[]\r\n\0\xFF=\x01\r\n[Options\nWinState=x\n\n\n");
    for (const std::string& bytes : {kFile, malformed}) {
        const std::string path = WriteSettings(bytes);
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        {
            ProfileFile ini(path);
            EXPECT_EQ(ini.ReadInteger("Options", "WinState", 3), bytes == kFile ? 1 : 3);
            TStringList list;
            ini.ReadSections(list);
            ini.ReadSectionValues("Options", list);
            ini.WriteString("Options", "WinState", ini.ReadString("Options", "WinState", ""));  // the value it has
            ini.EraseSection("Missing");
            ini.DeleteKey("Missing", "Key");
            ini.DeleteKey("Options", "Missing");
            EXPECT_FALSE(ini.Modified());
            ini.UpdateFile();
        }
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(ReadAll(path), bytes);
        EXPECT_EQ(after.st_ino, before.st_ino);  // not replaced either
    }

    // A missing file reads as defaults and is not created by reading.
    const std::string missing = TestSandbox::Folder() + "missing.ini";
    {
        ProfileFile ini(missing);
        EXPECT_EQ(ini.ReadInteger("Options", "TabSize", 5), 5);
        EXPECT_TRUE(ini.ReadBool("Options", "FixTags", true));
    }
    EXPECT_FALSE(FileExists(missing));
    {
        ProfileFile ini(missing);
        ini.WriteInteger("Options", "TabSize", 3);
    }
    EXPECT_EQ(ReadAll(missing), "[Options]\r\nTabSize=3\r\n");
}

TEST(ProfileFile, FailedWritesLeaveTheFileAlone)
{
    // A settings path that cannot be read (here a folder) is never replaced by what this object
    // wrote: the write raises instead.
    const std::string folder = TestSandbox::Folder() + "folder.ini";
    ASSERT_TRUE(ForceDirectories(folder));
    {
        ProfileFile ini(folder);
        EXPECT_EQ(ini.ReadInteger("Options", "TabSize", 5), 5);
        ini.WriteInteger("Options", "TabSize", 3);
        EXPECT_THROW(ini.UpdateFile(), EFCreateError);
    }  // the destructor's retry reports the error without raising
    EXPECT_TRUE(DirectoryExists(folder));

    // A folder that does not exist: the write raises and the object stays modified.
    ProfileFile ini(TestSandbox::Folder() + "no/such/orvane.ini");
    ini.WriteString("Options", "Key", "v");
    EXPECT_THROW(ini.UpdateFile(), EFCreateError);
    EXPECT_TRUE(ini.Modified());
    EXPECT_FALSE(FileExists(TestSandbox::Folder() + "no/such/orvane.ini"));
}

TEST(ProfileFile, DuplicatesUseTheFirstOccurrence)
{
    const std::string path = WriteSettings("[A]\r\nk=1\r\nK=2\r\n[a]\r\nk=3\r\nz=4\r\n");
    {
        ProfileFile ini(path);
        EXPECT_EQ(ini.ReadInteger("a", "k", 0), 1);
        ini.WriteInteger("A", "K", 9);
    }
    EXPECT_EQ(ReadAll(path), "[A]\r\nK=9\r\nK=2\r\n[a]\r\nk=3\r\nz=4\r\n");
}

// Every look-up goes through an index of sections and keys that the writers keep up to date. After
// any series of writes, erasures and reads, the object must answer exactly as a fresh reading of
// the lines it would write.
TEST(ProfileFile, AnswersAsAFreshReadingAfterAnyChanges)
{
    const std::vector<std::string> sections = {"A", "b", "B", " c ", "Tags [old]", "", "d"};
    const std::vector<std::string> keys = {"k1", "K1", "k2", " k3", ";k4", "a=b", "k5"};
    // Blank lines at the end of a section, a duplicate section and a key before any section.
    const std::string path = WriteSettings("top=1\r\n[A]\r\nk1=a\r\n\r\n[b]\r\nk2=b\r\n[a]\r\nk1=dup\r\n\r\n\r\n");
    ProfileFile ini(path);
    const auto expectSameAsFresh = [&](int Step) {
        // What the object wrote, read afresh.
        const ProfileFile fresh(path);
        for (const std::string& s : sections) {
            EXPECT_EQ(ini.SectionExists(s), fresh.SectionExists(s)) << "step " << Step << " [" << s << "]";
            for (const std::string& k : keys)
                EXPECT_EQ(ini.ReadString(s, k, "<none>"), fresh.ReadString(s, k, "<none>"))
                    << "step " << Step << " [" << s << "] " << k;
        }
    };
    uint32_t seed = 12345;
    const auto next = [&seed](size_t N) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<size_t>((seed >> 16) % N);
    };
    for (int step = 0; step < 300; ++step) {
        const std::string& s = sections[next(sections.size())];
        const std::string& k = keys[next(keys.size())];
        switch (next(10)) {
        case 0:
            ini.EraseSection(s);
            break;
        case 1:
            ini.DeleteKey(s, k);
            break;
        default:
            ini.WriteString(s, k, "v" + std::to_string(step));
            break;
        }
        ini.UpdateFile();
        expectSameAsFresh(step);
    }
}
