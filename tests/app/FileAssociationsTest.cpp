#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FileAssociationsExpected.h"
#include "app/FileAssociations.h"
#include "app/uRegistry.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"
#include "platform/StringList.h"
#include "support/RecordingShellDesktop.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSandbox.h"

namespace {

// Makes writing a store or a file under Folder fail, also for root: a plain file stands where the
// folder should be.
void BlockFolder(const std::string& Folder)
{
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(std::filesystem::path(Folder).parent_path());
    TestSandbox::WriteFile(Folder.substr(TestSandbox::Folder().size()), "not a folder");
}
std::string ConfigHome() { return std::getenv("XDG_CONFIG_HOME"); }
std::string DataHome() { return IncludeTrailingPathDelimiter(std::getenv("XDG_DATA_HOME")); }

// The arguments of a desktop entry's Exec value as a desktop reads them: the string escapes are
// undone first, then the quoting, then "%%" becomes "%".
std::vector<std::string> ExecArguments(const std::string& Value)
{
    std::string unescaped;
    for (size_t i = 0; i < Value.size(); ++i) {
        if (Value[i] == '\\' && i + 1 < Value.size()) {
            const char c = Value[++i];
            unescaped += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == 's' ? ' ' : c;
        } else {
            unescaped += Value[i];
        }
    }
    std::vector<std::string> args;
    std::string arg;
    bool inArg = false, quoted = false;
    for (size_t i = 0; i < unescaped.size(); ++i) {
        const char c = unescaped[i];
        if (quoted) {
            if (c == '"')
                quoted = false;
            else if (c == '\\' && i + 1 < unescaped.size())
                arg += unescaped[++i];
            else
                arg += c;
        } else if (c == '"') {
            quoted = inArg = true;
        } else if (c == ' ') {
            if (inArg)
                args.push_back(arg);
            arg.clear();
            inArg = false;
        } else {
            arg += c;
            inArg = true;
        }
    }
    if (inArg)
        args.push_back(arg);
    for (std::string& a : args)
        for (size_t p = a.find("%%"); p != std::string::npos; p = a.find("%%", p + 1))
            a.erase(p, 1);
    return args;
}
std::string EntryValue(const std::string& Entry, const std::string& Key)
{
    TStringList lines;
    lines.SetText(Entry);
    for (const std::string& line : lines.ToVector())
        if (line.rfind(Key + "=", 0) == 0)
            return line.substr(Key.size() + 1);
    return "<missing>";
}

class FileAssociations : public testing::Test {
protected:
    void SetUp() override
    {
        SetDesktopCacheUpdater([this](const std::string& Folder) { Updates.push_back(Folder); });
    }
    void TearDown() override { SetDesktopCacheUpdater(nullptr); }

    ScriptedDialogs Dialogs;
    std::vector<std::string> Updates;
    TuRegistry Reg{TRootKey::rkClassesRoot};
};

}  // namespace

// ---- the registry component ----------------------------------------------------------------------

// Writes create the key; reads open it too (creating it), and give the default only when reading
// fails. The machine-wide roots are not kept: nothing opens under them.
TEST_F(FileAssociations, TheRegistryComponentReadsAndWritesStrings)
{
    Reg.SetKey("\\one\\two\\");
    EXPECT_TRUE(Reg.WriteString("", "default"));
    EXPECT_TRUE(Reg.WriteString("Named", "value"));
    EXPECT_TRUE(Reg.LastError().empty());
    EXPECT_EQ(Reg.ReadString("", "d"), "default");
    EXPECT_EQ(Reg.ReadString("Named", "d"), "value");
    EXPECT_EQ(Reg.ReadString("missing", "d"), "") << "a missing value of an open key is empty";
    EXPECT_TRUE(Reg.HasDefaultValue());

    Reg.SetKey("three");
    EXPECT_FALSE(Reg.HasDefaultValue());
    {
        Registry reg(RegistryRoot::ClassesRoot);
        EXPECT_TRUE(reg.KeyExists("\\three")) << "a mere read creates the key";
        ASSERT_TRUE(reg.OpenKey("\\three", false));
        reg.WriteInteger("Number", 7);
    }
    EXPECT_EQ(Reg.ReadString("Number", "d"), "d") << "a value of another type is a failure, ignored";
    EXPECT_EQ(ClassesRoot(),
              (std::vector<std::string>{"one\\two @=default", "one\\two Named=value", "three Number=7"}));

    // The current user's root is the other store.
    TuRegistry user;
    EXPECT_EQ(user.Root(), TRootKey::rkCurrentUser);
    user.SetKey("Software\\Test");
    EXPECT_TRUE(user.WriteString("x", "y"));
    EXPECT_TRUE(RegistryStore::ForRoot(RegistryRoot::CurrentUser).KeyExists({"Software", "Test"}));

    for (const TRootKey root :
         {TRootKey::rkLocalMachine, TRootKey::rkUsers, TRootKey::rkCurrentConfig, TRootKey::rkDynData}) {
        TuRegistry other(root);
        other.SetKey("\\one\\two");
        EXPECT_FALSE(other.RootKeyHandle().has_value());
        EXPECT_FALSE(other.WriteString("", "x"));
        EXPECT_FALSE(other.LastError().empty());
        EXPECT_EQ(other.ReadString("", "fallback"), "fallback");
        EXPECT_FALSE(other.HasDefaultValue());
    }
    EXPECT_EQ(ClassesRoot().size(), 3u) << "nothing landed in the classes root";
}

TEST_F(FileAssociations, RegisterFileTypeWritesTheTypeUnderTheClassesRoot)
{
    TuRegistry r;  // another root at first: registering always works under the classes root
    EXPECT_TRUE(r.RegisterFileType(".abc", "Test.Type", "Test file", "text/x-test", false, 3));
    EXPECT_EQ(r.Root(), TRootKey::rkClassesRoot);
    EXPECT_EQ(r.Key(), "Test.Type\\shell\\open\\command") << "left at the last path used";
    EXPECT_TRUE(r.RegisterFileType(".def", "Other.Type", "Other file", "text/plain", true, 1));
    EXPECT_EQ(ClassesRoot(), (std::vector<std::string>{
                                 ".abc @=Test.Type",
                                 "Test.Type @=Test file",
                                 "Test.Type Content Type=text/x-test",
                                 "Test.Type\\DefaultIcon @=" + Exe() + ",3",
                                 "Test.Type\\shell\\open\\command @=" + Exe() + " \"%1\"",
                                 ".def @=Other.Type",
                                 "Other.Type @=Other file",
                                 "Other.Type Content Type=text/plain",
                                 "Other.Type\\DefaultIcon @=" + Exe() + ",1",
                                 "Other.Type\\QuickView @=*",
                                 "Other.Type\\shell\\open\\command @=" + Exe() + " \"%1\"",
                             }));
}

// A store that cannot be written fails the write that meets it, and the type's remaining writes
// are not tried.
TEST_F(FileAssociations, RegisterFileTypeStopsAtTheFirstFailedWrite)
{
    BlockFolder(ConfigHome() + "/orvane");
    EXPECT_FALSE(Reg.RegisterFileType(".abc", "Test.Type", "Test file", "text/plain", true, 1));
    EXPECT_EQ(Reg.Key(), ".abc");
    EXPECT_NE(Reg.LastError().find("HKEY_CLASSES_ROOT"), std::string::npos) << Reg.LastError();
    RegistryStore& store = RegistryStore::ForRoot(RegistryRoot::ClassesRoot);
    EXPECT_TRUE(store.KeyExists({".abc"}));
    EXPECT_FALSE(store.KeyExists({"Test.Type"}));
}

// ---- the association step ----------------------------------------------------------------------

// At start, without the verb: the question, with its beep, every time until it is answered Yes.
// No leaves only the empty verb key; Yes writes every entry and the desktop's files, and says
// nothing more.
TEST_F(FileAssociations, TheQuestionIsAskedUntilItIsAnsweredYes)
{
    AssociateFileTypes(Reg, false);
    EXPECT_EQ(Dialogs.Calls(), (std::vector<std::string>{QuestionBeep, Question}));
    EXPECT_TRUE(ClassesRoot().empty());
    EXPECT_TRUE(RegistryStore::ForRoot(RegistryRoot::ClassesRoot).KeyExists({"htmlfile", "shell", "Brisel"}))
        << "the test leaves the verb's key, without a value";
    EXPECT_FALSE(FileExists(DesktopEntryFileName()));
    EXPECT_FALSE(FileExists(MimePackageFileName()));

    Dialogs.MessageAnswers = {IDYES};
    AssociateFileTypes(Reg, false);
    EXPECT_EQ(Dialogs.Calls(), (std::vector<std::string>{QuestionBeep, Question, QuestionBeep, Question}));
    EXPECT_EQ(ClassesRoot(), AllEntries());
    EXPECT_EQ(ReadFileBytes(DesktopEntryFileName()), DesktopEntryText(Exe()));
    EXPECT_EQ(ReadFileBytes(MimePackageFileName()), MimePackageText());
    EXPECT_EQ(Updates, std::vector<std::string>{DataHome()});

    // Present now: nothing is asked or written any more.
    std::filesystem::remove(DesktopEntryFileName());
    AssociateFileTypes(Reg, false);
    EXPECT_EQ(Dialogs.Calls().size(), 4u);
    EXPECT_FALSE(FileExists(DesktopEntryFileName()));
    EXPECT_EQ(Updates.size(), 1u);
}

// Forced (the Options dialog's button): everything is rewritten without a question, changed or
// missing entries included, and the user is told.
TEST_F(FileAssociations, TheForcedRewriteAsksNothingAndConfirms)
{
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "present" : "missing");
        if (present) {
            Registry reg(RegistryRoot::ClassesRoot);
            ASSERT_TRUE(reg.OpenKey("\\jsfile\\shell\\Brisel\\command", false));
            reg.WriteString("", "/old/place/orvane \"%1\"");
            ASSERT_TRUE(reg.DeleteKey("\\Brisel.Project\\QuickView"));
            TestSandbox::WriteFile(DesktopEntryFileName().substr(TestSandbox::Folder().size()), "stale");
        }
        const size_t calls = Dialogs.Calls().size();
        AssociateFileTypes(Reg, true);
        EXPECT_EQ(std::vector<std::string>(Dialogs.Calls().begin() + static_cast<long>(calls), Dialogs.Calls().end()),
                  (std::vector<std::string>{NoticeBeep, Notice}));
        // A key made again goes to the end of its parent's keys: compare without the order.
        std::vector<std::string> have = ClassesRoot(), want = AllEntries();
        std::sort(have.begin(), have.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(have, want);
        EXPECT_EQ(ReadFileBytes(DesktopEntryFileName()), DesktopEntryText(Exe()));
    }
    EXPECT_EQ(Updates.size(), 2u);
}

// A failure to write is reported instead of success: after Yes at start and after the forced
// rewrite. The other writes are still made.
TEST_F(FileAssociations, AFailedWriteIsReportedNotConfirmed)
{
    struct Case {
        const char* What;
        bool Forced;
        bool BlockStore;
        const char* Reason;  // part of the reported text
    };
    for (const Case& c : std::initializer_list<Case>{
             {"store, at start", false, true, "HKEY_CLASSES_ROOT.reg"},
             {"store, forced", true, true, "HKEY_CLASSES_ROOT.reg"},
             {"applications folder, forced", true, false, "orvane.desktop"},
         }) {
        SCOPED_TRACE(c.What);
        // Each case in a sandbox of its own.
        TestSandbox::Leave();
        TestSandbox::Enter();
        ScriptedDialogs dialogs;
        dialogs.MessageAnswers = {IDYES};
        if (c.BlockStore)
            BlockFolder(ConfigHome() + "/orvane");
        else
            BlockFolder(DataHome() + "applications");
        TuRegistry reg(TRootKey::rkClassesRoot);
        AssociateFileTypes(reg, c.Forced);
        const std::vector<std::string> messages = dialogs.Messages();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().rfind("The files could not be associated with Orvane.\n", 0), 0u) << messages.back();
        EXPECT_NE(messages.back().find(c.Reason), std::string::npos) << messages.back();
        EXPECT_EQ(dialogs.Calls().back(), "message \"Error\" \"" + messages.back() + "\" " +
                                              std::to_string(MB_OK | MB_ICONHAND));
        EXPECT_EQ(std::count(dialogs.Calls().begin(), dialogs.Calls().end(), Notice), 0);
        if (!c.BlockStore) {
            EXPECT_EQ(ClassesRoot(), AllEntries()) << "the registry entries are written anyway";
            EXPECT_TRUE(FileExists(MimePackageFileName()));
        } else {
            EXPECT_TRUE(FileExists(DesktopEntryFileName())) << "the desktop entry is written anyway";
        }
    }
    SetDialogsBackend(&Dialogs);
}

// ---- the desktop entry and the MIME types ----------------------------------------------------------

TEST_F(FileAssociations, TheDesktopEntryOffersTheProgramForTheAssociatedTypes)
{
    EXPECT_EQ(DesktopEntryText("/opt/orvane/orvane"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Orvane\n"
              "Comment=Edit with Orvane\n"
              "Exec=\"/opt/orvane/orvane\" %f\n"
              "Terminal=false\n"
              "NoDisplay=true\n"
              "MimeType=text/html;text/css;application/javascript;text/javascript;text/x-orvane-project;"
              "text/x-orvane-snippet;\n");
    EXPECT_EQ(DesktopEntryFileName(), DataHome() + "applications/orvane.desktop");
    EXPECT_EQ(MimePackageFileName(), DataHome() + "mime/packages/orvane.xml");
}

// Whatever the executable's path holds, a desktop reads it back as the one argument before the
// file; a path that a desktop entry cannot hold is refused rather than written wrong.
TEST_F(FileAssociations, TheExecutablesPathIsQuotedForTheDesktop)
{
    for (const std::string path : {"/opt/My Programs/orvane", "/home/a\"b/orvane", "/x/$HOME/`id`/orvane",
                                   "/x/back\\slash/orvane", "/x/100%/%f/orvane", "/x/tab\there/orvane",
                                   "/x/line\nbreak/orvane", "/x/caf\xc3\xa9/orvane", "/x/a;b&c|d/orvane"}) {
        const std::string exec = EntryValue(DesktopEntryText(path), "Exec");
        EXPECT_EQ(ExecArguments(exec), (std::vector<std::string>{path, "%f"})) << exec;
        EXPECT_EQ(exec.find('\n'), std::string::npos);
    }
    for (const std::string path : {"/x/caf\xe9/orvane", "/x/bell\x07/orvane", "/x/\xc3/orvane"})
        EXPECT_THROW(DesktopEntryText(path), EConvertError) << path;
}

TEST_F(FileAssociations, TheUserDataFolderFollowsTheDesktopsRules)
{
    const std::string home = std::getenv("HOME");
    struct Case {
        const char* XdgDataHome;  // nullptr: unset
        std::string Want;
    };
    for (const Case& c : std::vector<Case>{
             {"/data/home", "/data/home/"},
             {"/data/home/", "/data/home/"},
             {"relative/data", home + "/.local/share/"},
             {"", home + "/.local/share/"},
             {nullptr, home + "/.local/share/"},
         }) {
        if (c.XdgDataHome)
            ::setenv("XDG_DATA_HOME", c.XdgDataHome, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(UserDataFolder(), c.Want) << (c.XdgDataHome ? c.XdgDataHome : "unset");
    }
    // The sandbox sets the folders again for the next test.
}

// The MIME package is one the desktop's own tool accepts: after it ran over the user's folder,
// project and snippet files have their types. (Only over the test's own folder.)
TEST_F(FileAssociations, TheMimeTypesAreReadByTheDesktopsTool)
{
    if (std::system("command -v update-mime-database >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "update-mime-database is not installed";
    WriteDesktopEntry();
    ASSERT_EQ(Updates, std::vector<std::string>{DataHome()});
    RunDesktopCacheTools(DataHome());
    const std::string globs = ReadFileBytes(DataHome() + "mime/globs2");
    EXPECT_NE(globs.find("text/x-orvane-project:*.bsj"), std::string::npos) << globs;
    EXPECT_NE(globs.find("text/x-orvane-snippet:*.bcn"), std::string::npos) << globs;
    const std::string parents = ReadFileBytes(DataHome() + "mime/subclasses");
    EXPECT_NE(parents.find("text/x-orvane-project text/plain"), std::string::npos) << parents;
}

// ---- the desktop's defaults --------------------------------------------------------------------

// The user's choices gain a default for each type they name none for; everything they hold stays
// byte for byte, and a type they name keeps its choice.
TEST_F(FileAssociations, KeepDefaultApplicationsAddsOnlyWhatIsMissing)
{
    const std::vector<std::pair<std::string, std::string>> defaults = {{"text/html", "firefox-esr.desktop"},
                                                                       {"text/css", "geany.desktop"}};
    struct Case {
        const char* What;
        std::string Old, Want;
    };
    for (const Case& c : std::vector<Case>{
             {"no file", "", "[Default Applications]\ntext/html=firefox-esr.desktop\ntext/css=geany.desktop\n"},
             {"other groups only, no last line break", "[Added Associations]\ntext/plain=vim.desktop;",
              "[Added Associations]\ntext/plain=vim.desktop;\n[Default Applications]\n"
              "text/html=firefox-esr.desktop\ntext/css=geany.desktop\n"},
             {"one type chosen already (blanks around the sign)",
              "# mine\n[Default Applications]\ntext/css = kate.desktop\n\n[Added Associations]\ntext/css=x.desktop;\n",
              "# mine\n[Default Applications]\ntext/html=firefox-esr.desktop\ntext/css = kate.desktop\n\n"
              "[Added Associations]\ntext/css=x.desktop;\n"},
             {"both chosen, in a second group of defaults",
              "[Default Applications]\ntext/html=a.desktop\n[Other]\nx=y\n[Default Applications]\ntext/css=b.desktop\n",
              "[Default Applications]\ntext/html=a.desktop\n[Other]\nx=y\n[Default Applications]\ntext/css=b.desktop\n"},
             {"the group's line ends the file", "[Default Applications]",
              "[Default Applications]\ntext/html=firefox-esr.desktop\ntext/css=geany.desktop\n"},
             {"CR LF lines", "[Default Applications]\r\ntext/html=a.desktop\r\n",
              "[Default Applications]\r\ntext/css=geany.desktop\r\ntext/html=a.desktop\r\n"},
         })
        EXPECT_EQ(KeepDefaultApplications(c.Old, defaults), c.Want) << c.What;
}

// Associating offers the program beside the desktop's applications without taking their place:
// the default of every shared type is written down as the user's choice before the entry exists;
// none is written for a type without one, or whose default is the program already.
TEST_F(FileAssociations, AssociatingKeepsTheDesktopsDefaults)
{
    RecordingShellDesktop desktop;
    desktop.Defaults = {{"text/html", "firefox-esr.desktop"},
                        {"application/javascript", "orvane.desktop"},
                        {"text/javascript", "geany.desktop"},
                        {"text/x-orvane-project", "other.desktop"}};
    TestSandbox::WriteFile("config/mimeapps.list", "[Default Applications]\ntext/javascript=kate.desktop\n");
    AssociateFileTypes(Reg, true);
    EXPECT_EQ(Dialogs.Messages(), std::vector<std::string>{SFilesAssociated});
    EXPECT_EQ(MimeAppsListFileName(), ConfigHome() + "/mimeapps.list");
    EXPECT_EQ(ReadFileBytes(MimeAppsListFileName()),
              "[Default Applications]\ntext/html=firefox-esr.desktop\ntext/javascript=kate.desktop\n");
    EXPECT_TRUE(FileExists(DesktopEntryFileName()));

    // Nothing to keep: the user's choices are not written at all.
    std::filesystem::remove(MimeAppsListFileName());
    desktop.Defaults.clear();
    AssociateFileTypes(Reg, true);
    EXPECT_FALSE(FileExists(MimeAppsListFileName()));
}

// When the user's choices cannot be written, the program is not offered either (it could become
// the default), and the user is told.
TEST_F(FileAssociations, UnwritableChoicesStopTheDesktopEntry)
{
    RecordingShellDesktop desktop;
    desktop.Defaults = {{"text/html", "firefox-esr.desktop"}};
    std::filesystem::create_directories(MimeAppsListFileName());  // a folder where the file should be
    AssociateFileTypes(Reg, true);
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].rfind(std::string(SAssociationFailed) + "\n", 0), 0u) << Dialogs.Messages()[0];
    EXPECT_NE(Dialogs.Messages()[0].find("mimeapps.list"), std::string::npos) << Dialogs.Messages()[0];
    EXPECT_FALSE(FileExists(DesktopEntryFileName()));
    EXPECT_EQ(ClassesRoot(), AllEntries()) << "the program's own entries are written all the same";
}

// The browser of the preview: the default for web links (http, then https), else the page type's
// default unless that is this program; without any, or when it cannot start, the reason.
TEST_F(FileAssociations, OpenInWebBrowserChoosesTheBrowser)
{
    const std::string page = "/site/a page.html";
    struct Case {
        const char* What;
        std::map<std::string, std::string> Defaults;
        std::string PageType;  // what the desktop says the page is; empty: it cannot tell
        std::string Launched;  // the application started; empty: none
    };
    for (const Case& c : std::vector<Case>{
             {"all three", {{"x-scheme-handler/http", "web.desktop"}, {"x-scheme-handler/https", "s.desktop"},
                            {"text/html", "ed.desktop"}}, "text/html", "web.desktop"},
             {"https only", {{"x-scheme-handler/https", "s.desktop"}, {"text/html", "ed.desktop"}}, "text/html",
              "s.desktop"},
             {"the page's type", {{"application/xhtml+xml", "x.desktop"}, {"text/html", "ed.desktop"}},
              "application/xhtml+xml", "x.desktop"},
             {"a type the desktop cannot tell is taken as HTML", {{"text/html", "ed.desktop"}}, "", "ed.desktop"},
             {"the page's type opens in this program", {{"text/html", "orvane.desktop"}}, "text/html", ""},
             {"nothing at all", {}, "text/html", ""},
         }) {
        RecordingShellDesktop desktop;
        desktop.Defaults = c.Defaults;
        if (!c.PageType.empty())
            desktop.Types[page] = c.PageType;
        std::string error;
        EXPECT_EQ(OpenInWebBrowser(page, error), !c.Launched.empty()) << c.What;
        EXPECT_EQ(desktop.Calls, c.Launched.empty() ? std::vector<std::string>{}
                                                    : std::vector<std::string>{"openwith " + c.Launched + " " + page})
            << c.What;
        EXPECT_EQ(error.empty(), !c.Launched.empty()) << c.What;
    }
    RecordingShellDesktop desktop;
    desktop.Defaults = {{"x-scheme-handler/http", "web.desktop"}};
    desktop.Failing = {page};
    std::string error;
    EXPECT_FALSE(OpenInWebBrowser(page, error));
    EXPECT_EQ(error, "refused by the test");
}
