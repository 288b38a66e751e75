#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TestSandbox.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/StringList.h"

namespace {

using Names = std::vector<std::string>;

// The message of the registry error that Call raises, or "" when it raises none.
template <typename F>
std::string ErrorOf(F Call)
{
    try {
        Call();
    } catch (const ERegistryException& e) {
        return e.Message();
    }
    return "";
}

Names KeyNames(Registry& reg)
{
    TStringList list;
    reg.GetKeyNames(list);
    return list.ToVector();
}

Names ValueNames(Registry& reg)
{
    TStringList list;
    reg.GetValueNames(list);
    return list.ToVector();
}

class RegistryTest : public testing::Test {
protected:
    void SetUp() override { RegistryStore::UseMemoryStores(true); }
};

}  // namespace

TEST(RegistryPath, SplitsAtBackslashOnly)
{
    struct Case {
        std::string base, key;
        Names path;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", "", {}},
             {"", "\\", {}},
             {"", "Software\\Brisel", {"Software", "Brisel"}},
             {"Software\\Brisel", "Highlighters", {"Software", "Brisel", "Highlighters"}},
             {"Software\\Brisel", "\\Other", {"Other"}},  // a leading "\" starts at the root
             {"A", "\\\\x\\\\y\\", {"x", "y"}},            // empty names are dropped
             {"", "\\/home/u/app/orvane.ini\\MRU Items", {"/home/u/app/orvane.ini", "MRU Items"}},
             {"Recent", "/tmp/a b/c.ini", {"Recent", "/tmp/a b/c.ini"}},
         }) {
        EXPECT_EQ(Registry::ResolvePath(c.base, c.key), c.path) << c.base << " + " << c.key;
    }
}

TEST_F(RegistryTest, OpensKeysRelativeOrAbsoluteIgnoringCase)
{
    Registry reg;
    EXPECT_FALSE(reg.HasCurrentKey());
    EXPECT_FALSE(reg.OpenKey("Software\\Brisel", false));
    EXPECT_FALSE(reg.KeyExists("Software"));  // a failed open creates nothing

    EXPECT_TRUE(reg.OpenKey("Software\\Brisel", true));
    EXPECT_TRUE(reg.HasCurrentKey());
    EXPECT_EQ(reg.CurrentPath(), "Software\\Brisel");
    EXPECT_TRUE(reg.OpenKey("Highlighters\\HTML Document", true));  // relative to the open key
    EXPECT_EQ(reg.CurrentPath(), "Software\\Brisel\\Highlighters\\HTML Document");
    EXPECT_TRUE(reg.OpenKey("\\SOFTWARE\\brisel", false));  // absolute, case ignored
    EXPECT_EQ(reg.CurrentPath(), "SOFTWARE\\brisel");
    EXPECT_FALSE(reg.OpenKey("Missing", false));
    EXPECT_EQ(reg.CurrentPath(), "SOFTWARE\\brisel");  // a failed open keeps the open key

    EXPECT_EQ(KeyNames(reg), Names{"Highlighters"});  // names keep the case they were created with
    EXPECT_TRUE(reg.HasSubKeys());
    EXPECT_TRUE(reg.KeyExists("highlighters\\html document"));
    EXPECT_TRUE(reg.KeyExists("\\Software"));
    EXPECT_FALSE(reg.KeyExists("\\Highlighters"));

    // A key whose name holds "/" is one key.
    EXPECT_TRUE(reg.OpenKey("\\/home/u/app/orvane.ini\\MRU Items", true));
    EXPECT_EQ(reg.CurrentPath(), "/home/u/app/orvane.ini\\MRU Items");
    EXPECT_TRUE(reg.OpenKey("\\", false));
    EXPECT_EQ(reg.CurrentPath(), "");
    EXPECT_EQ(KeyNames(reg), (Names{"Software", "/home/u/app/orvane.ini"}));
    EXPECT_FALSE(reg.KeyExists("\\home"));

    reg.CloseKey();
    EXPECT_FALSE(reg.HasCurrentKey());
    EXPECT_EQ(reg.CurrentPath(), "");

    // The two roots are separate trees.
    Registry classes(RegistryRoot::ClassesRoot);
    EXPECT_FALSE(classes.KeyExists("\\Software"));
    classes.SetRootKey(RegistryRoot::CurrentUser);
    EXPECT_TRUE(classes.KeyExists("\\Software"));
}

TEST_F(RegistryTest, TypedValues)
{
    Registry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Brisel\\Attr", true));
    reg.WriteInteger("Background", static_cast<int32_t>(0x80000005u));
    reg.WriteInteger("Foreground", 0x1FFFFFFF);
    reg.WriteInteger("Style", 0);
    reg.WriteString("Name", "caf\xE9");
    reg.WriteString("", "unnamed");
    EXPECT_EQ(ValueNames(reg), (Names{"Background", "Foreground", "Style", "Name", ""}));

    EXPECT_EQ(reg.ReadInteger("background"), static_cast<int32_t>(0x80000005u));
    EXPECT_EQ(reg.ReadInteger("FOREGROUND"), 0x1FFFFFFF);
    EXPECT_EQ(reg.ReadString("name"), "caf\xE9");
    EXPECT_EQ(reg.ReadString(""), "unnamed");
    EXPECT_EQ(reg.GetDataType("Style"), TRegDataType::rdInteger);
    EXPECT_EQ(reg.GetDataType("Name"), TRegDataType::rdString);
    EXPECT_EQ(reg.GetDataType("Missing"), TRegDataType::rdUnknown);
    EXPECT_TRUE(reg.ValueExists("STYLE"));
    EXPECT_FALSE(reg.ValueExists("Missing"));

    EXPECT_EQ(ErrorOf([&] { reg.ReadInteger("Missing"); }), "Failed to get data for 'Missing'");
    EXPECT_EQ(ErrorOf([&] { reg.ReadInteger("Name"); }), "Invalid data type for 'Name'");
    EXPECT_EQ(ErrorOf([&] { reg.ReadString("Style"); }), "Invalid data type for 'Style'");
    EXPECT_EQ(reg.ReadString("Missing"), "");  // a missing string reads as empty

    // Rewriting a value keeps its place and name and takes the new type.
    reg.WriteString("STYLE", "bold");
    EXPECT_EQ(reg.GetDataType("Style"), TRegDataType::rdString);
    EXPECT_EQ(ValueNames(reg), (Names{"Background", "Foreground", "Style", "Name", ""}));
    reg.WriteInteger("Style", INT32_MIN);
    EXPECT_EQ(reg.ReadInteger("Style"), INT32_MIN);

    EXPECT_TRUE(reg.DeleteValue("name"));
    EXPECT_FALSE(reg.DeleteValue("name"));
    EXPECT_FALSE(reg.ValueExists("Name"));
    EXPECT_EQ(ValueNames(reg), (Names{"Background", "Foreground", "Style", ""}));
}

TEST_F(RegistryTest, ReadOnlyKeyRefusesWrites)
{
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey("\\K", true));
        reg.WriteInteger("A", 1);
    }
    Registry reg;
    EXPECT_FALSE(reg.OpenKeyReadOnly("\\Missing"));
    EXPECT_FALSE(reg.HasCurrentKey());
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\k"));
    EXPECT_EQ(reg.CurrentPath(), "k");
    EXPECT_EQ(reg.ReadInteger("A"), 1);
    EXPECT_EQ(ErrorOf([&] { reg.WriteInteger("B", 2); }), "Failed to set data for 'B'");
    EXPECT_EQ(ErrorOf([&] { reg.WriteString("A", "x"); }), "Failed to set data for 'A'");
    EXPECT_FALSE(reg.DeleteValue("A"));
    EXPECT_EQ(reg.ReadInteger("A"), 1);
    EXPECT_FALSE(reg.ValueExists("B"));

    // Opening the same key for writing lifts the restriction.
    ASSERT_TRUE(reg.OpenKey("\\K", false));
    reg.WriteInteger("B", 2);
    EXPECT_EQ(reg.ReadInteger("B"), 2);
}

TEST_F(RegistryTest, DeletedKeyIsGoneForTheObjectThatHasItOpen)
{
    Registry reg;
    ASSERT_TRUE(reg.OpenKey("\\Parent\\Child\\Leaf", true));
    reg.WriteInteger("V", 1);
    ASSERT_TRUE(reg.OpenKey("\\Parent", false));
    EXPECT_FALSE(reg.DeleteKey("Missing"));
    EXPECT_TRUE(reg.DeleteKey("CHILD"));  // with everything below it
    EXPECT_FALSE(reg.KeyExists("Child"));
    EXPECT_FALSE(reg.KeyExists("\\Parent\\Child\\Leaf"));
    EXPECT_TRUE(reg.KeyExists("\\Parent"));

    // Writing to a key that was deleted while open fails; it never lands in another key.
    ASSERT_TRUE(reg.OpenKey("\\Parent\\Other", true));
    EXPECT_TRUE(reg.DeleteKey("\\Parent\\Other"));
    EXPECT_EQ(ErrorOf([&] { reg.WriteInteger("Stray", 1); }), "Failed to set data for 'Stray'");
    EXPECT_EQ(ErrorOf([&] { reg.ReadInteger("Stray"); }), "Failed to get data for 'Stray'");
    ASSERT_TRUE(reg.OpenKey("\\", false));
    EXPECT_FALSE(reg.ValueExists("Stray"));
    EXPECT_FALSE(reg.KeyExists("Parent\\Other"));
    EXPECT_FALSE(reg.DeleteKey("\\"));  // the root itself stays
}

// With the file backend: what one object flushed, the next one (or another store on the same
// file, as another instance of the program would have) reads.
TEST(RegistryFile, PersistsUnderTheConfigFolder)
{
    const std::string file = RegistryStore::DefaultFileName(RegistryRoot::CurrentUser);
    EXPECT_EQ(file, std::string(std::getenv("XDG_CONFIG_HOME")) + "/orvane/HKEY_CURRENT_USER.reg");
    EXPECT_NE(RegistryStore::DefaultFileName(RegistryRoot::ClassesRoot), file);
    {
        Registry reg;
        EXPECT_FALSE(reg.OpenKeyReadOnly("\\Software"));
        EXPECT_FALSE(FileExists(file));  // reading creates nothing
        ASSERT_TRUE(reg.OpenKey("\\Software\\Brisel\\Highlighters\\HTML Document\\Comment", true));
        reg.WriteInteger("Background", static_cast<int32_t>(0x80000005u));
        reg.WriteString("Text", "a \"quoted\" 100% line\r\nand more \xE9\x01");
        ASSERT_TRUE(reg.OpenKey("\\/tmp/app/orvane.ini\\MRU Items", true));
        reg.WriteString("F0", "/tmp/x [1].html");
    }  // closing the object writes the file
    ASSERT_TRUE(FileExists(file));

    RegistryStore other(file);
    const RegistryStore::TPath comment = {"software", "BRISEL", "Highlighters", "html document", "comment"};
    EXPECT_EQ(other.ReadValue(comment, "background"), RegistryValue::OfInteger(static_cast<int32_t>(0x80000005u)));
    EXPECT_EQ(other.ReadValue(comment, "Text"), RegistryValue::OfString("a \"quoted\" 100% line\r\nand more \xE9\x01"));
    EXPECT_EQ(other.SubKeyNames({}), (Names{"Software", "/tmp/app/orvane.ini"}));
    EXPECT_EQ(other.ReadValue({"/tmp/app/orvane.ini", "mru items"}, "F0"), RegistryValue::OfString("/tmp/x [1].html"));

    // The other store changes the file; the process-wide store notices and reads it again.
    other.WriteValue({"/tmp/app/orvane.ini", "MRU Items"}, "F1", RegistryValue::OfString("/tmp/second.html"));
    other.Flush();
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKeyReadOnly("\\/tmp/app/orvane.ini\\MRU Items"));
        EXPECT_EQ(reg.ReadString("F1"), "/tmp/second.html");
        EXPECT_EQ(ValueNames(reg), (Names{"F0", "F1"}));
    }
    // Also when the change arrives while an object is open (not only when one is created).
    Registry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\/tmp/app/orvane.ini\\MRU Items"));
    other.DeleteValue({"/tmp/app/orvane.ini", "MRU Items"}, "F0");
    other.Flush();
    EXPECT_EQ(ValueNames(reg), (Names{"F1"}));
}
