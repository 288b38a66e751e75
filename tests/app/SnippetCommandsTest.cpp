// The snippet page's operations without its views (Use, New, Delete, Edit, New folder), and the
// recovery wizard's work: a block of a page written back out as a snippet file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/SnippetCommands.h"
#include "app/SnippetRecovery.h"
#include "editor/CodeEdit.h"
#include "platform/Clipboard.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"
#include "support/InProcessClipboard.h"
#include "support/RecordingEditHost.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSandbox.h"

namespace {

class SnippetCommands : public testing::Test {
protected:
    void SetUp() override
    {
        Root = TestSandbox::AppFolder() + "snippets/";
        Login = TestSandbox::WriteFile("app/snippets/forms/login.bcn", "<!--Snippet:Login-->\r\n<form>\r\n");
        Edit.SetOptions(CODE_EDIT_DEFAULT_OPTIONS);
    }
    TSnippetCommandHost Host(bool WithDocument)
    {
        TSnippetCommandHost host;
        host.CurrentEditor = [this, WithDocument]() -> TCustomCodeEdit* { return WithDocument ? &Edit : nullptr; };
        host.AddMessage = [this](const std::string& Text) { Messages.push_back(Text); };
        host.RefreshSnippetViews = [this] { ++Refreshes; };
        return host;
    }
    void SetText(const std::vector<std::string>& Text)
    {
        TStringList s;
        for (const std::string& l : Text)
            s.Add(l);
        Edit.SetLines(s);
    }

    RecordingEditHost EditHost;
    TCodeEdit Edit{&EditHost};
    InProcessClipboard Clip;
    ScriptedDialogs Dialogs;
    RecordingShell Shell;
    std::vector<std::string> Messages;
    int Refreshes = 0;
    std::string Root;
    std::string Login;
};

}  // namespace

// With a document, the block replaces the selection as one undoable paste and the clipboard keeps
// what the user had put there; the marker names the file below the snippets folder, with "/".
TEST_F(SnippetCommands, UseInsertsTheBlockIntoTheDocumentAsOnePaste)
{
    SetText({"<p>before after</p>"});
    Edit.SetCaretAndSelection({11, 1}, {4, 1}, {11, 1});  // "before " selected
    ClipboardSetText("the user's own text");
    SnippetUse(Host(true), Login);
    EXPECT_EQ(Edit.Lines().ToVector(),
              (std::vector<std::string>{"<p>", "<!--CS:START:forms/login.bcn-->", "<!--Snippet:Login-->", "<form>",
                                        "<!--CS:END:forms/login.bcn-->", "after</p>"}));
    EXPECT_EQ(ClipboardGetText(), "the user's own text");
    EXPECT_TRUE(Messages.empty());
    Edit.Undo();
    Edit.Undo();
    EXPECT_EQ(Edit.Lines().ToVector(), std::vector<std::string>{"<p>before after</p>"});
}

// Without a document the block goes onto the clipboard, with a beep and a line in the messages.
TEST_F(SnippetCommands, UseWithoutADocumentFillsTheClipboard)
{
    SnippetUse(Host(false), Login);
    EXPECT_EQ(ClipboardGetText(), "\r\n<!--CS:START:forms/login.bcn-->\r\n<!--Snippet:Login-->\r\n<form>\r\n"
                                  "<!--CS:END:forms/login.bcn-->\r\n");
    EXPECT_EQ(Messages, std::vector<std::string>{"Code snippet copied to the clipboard."});
    EXPECT_EQ(Dialogs.Calls(), std::vector<std::string>{"beep 64"});

    // Nothing selected, nothing done; a snippet that cannot be read leaves the clipboard alone; a
    // file outside the snippets folder cannot be named by a marker.
    ClipboardSetText("kept");
    SnippetUse(Host(false), "");
    EXPECT_THROW(SnippetUse(Host(false), Root + "missing.bcn"), EInOutError);
    const std::string outside = TestSandbox::WriteFile("elsewhere.bcn", "x\r\n");
    EXPECT_THROW(SnippetUse(Host(false), outside), Exception);
    EXPECT_EQ(ClipboardGetText(), "kept");
    EXPECT_EQ(Messages.size(), 1u);
}

// New asks where (starting in the current folder, asking before replacing a file), writes the two
// lines of a new snippet, opens it with the desktop's program and refreshes the views.
TEST_F(SnippetCommands, NewWritesAnUntitledSnippet)
{
    Dialogs.SaveAnswers = {Root + "forms/new.bcn", std::nullopt};
    EXPECT_EQ(SnippetNew(Host(true), Root + "forms"), Root + "forms/new.bcn");
    ASSERT_EQ(Dialogs.FileDialogs.size(), 1u);
    const TFileDialogSpec& spec = Dialogs.FileDialogs[0];
    EXPECT_EQ(spec.InitialDir, Root + "forms");
    EXPECT_EQ(spec.DefaultExt, ".bcn");
    EXPECT_EQ(spec.Filter, "Brisel Code Snippet|*.bcn|All files|*.*");
    EXPECT_TRUE(spec.OverwritePrompt);
    EXPECT_EQ(ReadFileBytes(Root + "forms/new.bcn"), "<!--Snippet:Untitled code snippet-->\r\n\r\n");
    EXPECT_EQ(Shell.Opened, std::vector<std::string>{Root + "forms/new.bcn"});
    EXPECT_EQ(Refreshes, 1);

    EXPECT_EQ(SnippetNew(Host(true), Root), "");  // cancelled
    EXPECT_EQ(Refreshes, 1);
    EXPECT_EQ(Shell.Opened.size(), 1u);
}

TEST_F(SnippetCommands, DeleteAsksFirst)
{
    Dialogs.MessageAnswers = {IDNO, IDYES};
    EXPECT_FALSE(SnippetDelete(Host(true), Login));
    EXPECT_TRUE(FileExists(Login));
    EXPECT_TRUE(SnippetDelete(Host(true), Login));
    EXPECT_FALSE(FileExists(Login));
    EXPECT_EQ(Dialogs.Messages(), (std::vector<std::string>{"Delete the code snippet in \"login\" ?",
                                                            "Delete the code snippet in \"login\" ?"}));
    EXPECT_EQ(Dialogs.Calls().front(), "beep 32");
    EXPECT_EQ(Refreshes, 1);

    // A snippet that is not there (or no selection) asks nothing.
    EXPECT_FALSE(SnippetDelete(Host(true), Login));
    EXPECT_FALSE(SnippetDelete(Host(true), ""));
    EXPECT_EQ(Dialogs.Messages().size(), 2u);
}

TEST_F(SnippetCommands, EditOpensTheSnippetWithTheDesktopsProgram)
{
    SnippetEdit(Login);
    SnippetEdit("");
    EXPECT_EQ(Shell.Opened, std::vector<std::string>{Login});
}

// New folder makes every missing folder of a nested name under the current folder.
TEST_F(SnippetCommands, NewFolderMakesNestedFolders)
{
    Dialogs.InputAnswers = {"tables/wide", std::nullopt, ""};
    EXPECT_EQ(SnippetNewFolder(Host(true), Root + "forms"), Root + "forms/tables/wide");
    EXPECT_TRUE(DirectoryExists(Root + "forms/tables/wide"));
    EXPECT_EQ(Dialogs.Calls().front(), "input \"Create a new folder under: " + Root + "forms\" \"New folder\"");
    EXPECT_EQ(Refreshes, 1);
    EXPECT_EQ(SnippetNewFolder(Host(true), Root), "");  // cancelled
    EXPECT_EQ(SnippetNewFolder(Host(true), Root), "");  // an empty name makes nothing
    EXPECT_EQ(SnippetNewFolder(Host(true), Root + "missing"), "") << "no folder to make it in";
    EXPECT_EQ(Refreshes, 1);
}

// The wizard's page check and the recovered file: the block's inner lines, CR LF line ends.
TEST(SnippetRecovery, ChecksThePageAndWritesTheChosenBlock)
{
    const std::string page = TestSandbox::WriteFile(
        "page.html", "<p>\n<!--CS:START:nav.bcn-->\n<!--Snippet:Nav-->\n<a>\n<!--CS:END:nav.bcn-->\n"
                     "<!--CS:START:forms\\login.bcn-->\n<form>\n<!--CS:END:forms\\login.bcn-->\n");
    TSnippetFileCheck check = CheckSnippetFile(page);
    EXPECT_EQ(check.Count, 2);
    EXPECT_EQ(check.Label, "2 code snippet(s)");
    EXPECT_EQ(check.Names, (std::vector<std::string>{"nav.bcn", "forms\\login.bcn"}));

    check = CheckSnippetFile(TestSandbox::WriteFile("plain.html", "<p>\n"));
    EXPECT_EQ(check.Count, 0);
    EXPECT_EQ(check.Label, "No code snippets found!");
    EXPECT_EQ(CheckSnippetFile(TestSandbox::Folder() + "gone.html").Label, "File not found!");
    EXPECT_EQ(CheckSnippetFile("").Label, "File not found!");

    const std::string out = TestSandbox::Folder() + "app/snippets/login.bcn";
    std::filesystem::create_directories(TestSandbox::Folder() + "app/snippets");
    TStringList lines;
    RecoverSnippet(page, "forms\\login.bcn", out, lines);
    EXPECT_EQ(ReadFileBytes(out), "<form>\r\n");
    RecoverSnippet(page, "nav.bcn", out, lines);
    EXPECT_EQ(ReadFileBytes(out), "<!--Snippet:Nav-->\r\n<a>\r\n");
    EXPECT_EQ(lines.ToVector(), (std::vector<std::string>{"<!--Snippet:Nav-->", "<a>"}));

    // An empty output name and a page that has gone fail, and write nothing.
    EXPECT_THROW(RecoverSnippet(page, "nav.bcn", "", lines), EInOutError);
    const std::string other = TestSandbox::Folder() + "other.bcn";
    EXPECT_THROW(RecoverSnippet(TestSandbox::Folder() + "gone.html", "nav.bcn", other, lines), EInOutError);
    EXPECT_FALSE(FileExists(other));
}
