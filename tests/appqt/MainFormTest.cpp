#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>

#include "MainWindowFixture.h"
#include "support/RecordingShellDesktop.h"
#include "app/qt/MainForm.h"
#include "app/qt/MessagesForm.h"
#include "app/Settings.h"
#include "editor/CompletionProposal.h"
#include "editor/qt/CodeEditWidget.h"
#include "highlighters/CssHighlighter.h"
#include "highlighters/JScriptHighlighter.h"
#include "highlighters/MultiHighlighter.h"
#include "highlighters/PHPHighlighter.h"
#include "highlighters/PerlHighlighter.h"
#include "platform/AppPaths.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/WindowMessages.h"
#include "platform/qt/QtText.h"
#include "support/TestSandbox.h"

inline void PrintTo(const TPoint& P, std::ostream* Out) { *Out << "(" << P.X << ", " << P.Y << ")"; }

namespace {

constexpr int Warning = MB_YESNOCANCEL | MB_ICONEXCLAMATION;

class MainForm : public MainWindowFixture {};

}  // namespace

// ---- chrome ----------------------------------------------------------------------------------

// Everything the menus and tool bars name exists with its caption and shortcut; what belongs to
// later work is there but disabled, so that nothing pretends to work.
TEST_F(MainForm, MenusAndButtonsExistWithTheirCaptionsAndShortcuts)
{
    Start();
    struct Case {
        const char* Name;
        const char* Text;
        const char* Shortcut;
        bool Enabled;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"New1", "&New", "Ctrl+N", true},
             {"Open1", "&Open...", "Ctrl+O", true},
             {"Save1", "&Save", "Ctrl+S", true},
             {"SaveAs1", "Save &As...", "", true},
             {"Close1", "&Close", "Ctrl+F4", true},
             {"CloseAll1", "C&lose All", "", true},
             {"Exit1", "E&xit", "", true},
             {"Redo1", "&Redo", "Ctrl+Shift+Z", true},
             {"SelectAll1", "Select &all", "Ctrl+A", true},
             {"InsertDate1", "Insert &date", "Ctrl+D", true},
             {"InsertFile1", "Insert &file...", "", true},
             {"Record1", "&Record", "Ctrl+Shift+R", false},
             {"Playback1", "&Playback", "Ctrl+Shift+P", false},
             {"SaveMacroAs", "Save &as...", "", false},
             {"OpenMacroFile", "&Open...", "", true},
             {"Options1", "&Options...", "", true},
             {"mnuFind", "&Find...", "Ctrl+F", true},
             {"mnuFindInProject", "F&ind in project...", "", false},
             {"Replace1", "&Replace...", "Ctrl+R", true},
             {"mnuFindAgain", "Find &again", "Ctrl+L", true},
             {"GotoLine1", "&Go to line...", "Ctrl+G", true},
             {"Newproject1", "&New...", "", true},
             {"Openproject1", "&Open...", "", true},
             {"mnuCloseProject", "C&lose", "", true},
             {"Addtoproject1", "&Add to project", "", true},
             {"Updatecodesnippets1", "&Update code snippets...", "", true},
             {"mnuInspector", "&Inspector", "F11", true},
             {"mnuPrettyHTML", "&Pretty HTML", "", true},
             {"Bodysnatcher1", "&Body snatcher...", "", true},
             {"SnippetrecoveryWizard1", "&Snippet recovery Wizard...", "", true},
             {"About1", "&About...", "", true},
             {"btnNew", "New", "", true},
             {"btnPrint", "Print", "", false},
             {"btnFind", "Find", "", true},
             {"btnReplace", "Replace", "", true},
             {"tbtnPrettyHTML", "Pretty HTML", "", true},
             {"btnURL", "Open to Browser", "", true},
             {"tbtnBold", "Bold", "", true},
             {"tbtnCode", "Code", "", true},
             {"tbtnDefTopic", "Definition topic", "", true},
         }) {
        const QAction* a = Action(c.Name);
        ASSERT_NE(a, nullptr) << c.Name;
        EXPECT_EQ(a->text().toStdString(), c.Text) << c.Name;
        EXPECT_EQ(a->shortcut().toString().toStdString(), c.Shortcut) << c.Name;
        EXPECT_EQ(a->isEnabled(), c.Enabled) << c.Name;
    }
    EXPECT_FALSE(Action("Reopen1")->isVisible());
    EXPECT_EQ(Action("About1")->statusTip().toStdString(), "About Quenra 1.0");
    EXPECT_EQ(W().findChild<QWidget*>(QStringLiteral("ZovComboColor"))->width(), 145);
    // The built-in pages only: without a palette file there are no user pages.
    EXPECT_EQ(W().findChild<QTabWidget*>(QStringLiteral("pgctlHTML"))->count(), 5);
    EXPECT_EQ(Panel(0), "Line: 1   Col:1");
}

// First start without a settings file: maximised, no document, the Inspector shown; closing writes
// the window state, the last project and the Inspector's visibility.
TEST_F(MainForm, FirstStartUsesTheDefaultsAndClosingWritesTheSettings)
{
    Start();
    EXPECT_TRUE(W().isMaximized());
    EXPECT_EQ(W().DocumentCount(), 0);
    EXPECT_FALSE(W().findChild<QWidget*>(QStringLiteral("pgctlInspector"))->isHidden());
    EXPECT_EQ(W().UntitledCounter(), 0);
    Stop();
    EXPECT_TRUE(Dialogs.Messages().empty());
    EXPECT_EQ(Ini("Options", "WinState"), "1");
    EXPECT_EQ(Ini("LastUsedProject", "FileName"), "");
    EXPECT_EQ(Ini("Options", "InspectorVisible"), "1");
}

TEST_F(MainForm, TheStartUpSettingsAreReadAndWrittenBack)
{
    WriteIni("[Options]\r\nWinState=0\r\nInspectorVisible=0\r\nStartWithEmpty=1\r\n"
             "[LastUsedProject]\r\nFileName=/projects/site.bsj\r\n"
             "[AutoComplete]\r\nLine1=table\r\ntr\r\nLine3=a=b\r\n");
    Start();
    EXPECT_FALSE(W().isMaximized());
    QWidget* inspector = W().findChild<QWidget*>(QStringLiteral("pgctlInspector"));
    EXPECT_TRUE(inspector->isHidden());
    W().Tools1Click();
    EXPECT_FALSE(Action("mnuInspector")->isChecked());
    EXPECT_EQ(Captions(), std::vector<std::string>{"Untitled1.html"});
    EXPECT_EQ(W().ProjectFileName(), "/projects/site.bsj");
    EXPECT_EQ(W().CompletionProposal().ItemList().ToVector(), (std::vector<std::string>{"table", "tr", "a=b"}));

    // F11 shows the panel again, and the Tools menu shows it checked.
    Trigger("mnuInspector");
    EXPECT_FALSE(inspector->isHidden());
    W().Tools1Click();
    EXPECT_TRUE(Action("mnuInspector")->isChecked());
    Trigger("mnuInspector");
    Stop();
    EXPECT_EQ(Ini("Options", "WinState"), "0");
    EXPECT_EQ(Ini("Options", "InspectorVisible"), "0");
    EXPECT_EQ(Ini("LastUsedProject", "FileName"), "/projects/site.bsj");
    EXPECT_EQ(Ini("Options", "StartWithEmpty"), "1");
}

TEST_F(MainForm, WithoutReloadProjectTheLastProjectIsForgotten)
{
    WriteIni("[Options]\r\nReloadProject=0\r\n[LastUsedProject]\r\nFileName=/projects/site.bsj\r\n");
    Start();
    EXPECT_EQ(W().ProjectFileName(), "");
    Stop();
    EXPECT_EQ(Ini("LastUsedProject", "FileName"), "");
}

// Each of the program's own files that exists but cannot be read is named at start in the messages
// window with the reason. The start goes on with what it has, New still gives a document, and the
// settings file is not written over on the way out (nor is the user told about it again then).
TEST_F(MainForm, UnreadableOwnFilesAreNamedAtStartAndLeftAlone)
{
    const std::string app = TestSandbox::AppFolder();
    const auto messages = [] { return frmMessages ? frmMessages->Memo().Lines().ToVector() : std::vector<std::string>{}; };
    if (frmMessages)
        frmMessages->Memo().Lines().Clear();
    ASSERT_TRUE(ForceDirectories(IniName()));
    ASSERT_EQ(::mkfifo((app + "orvane.vcl").c_str(), 0600), 0);
    ASSERT_TRUE(ForceDirectories(app + "default.mcr"));
    ASSERT_EQ(::mkfifo((app + "orvane.htt").c_str(), 0600), 0);
    Start();
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "The settings file \"" + IniName() + "\" cannot be read: Is a directory. The default settings are "
                  "used, and the file is not written over.",
                  "The palette file \"" + app + "orvane.vcl\" cannot be read: It is a named pipe, not a regular file. "
                  "The user palette stays empty.",
                  "The macro file \"" + app + "default.mcr\" cannot be read: Is a directory. It cannot be played back.",
                  "The template \"" + app + "orvane.htt\" cannot be read: It is a named pipe, not a regular file. "
                  "New documents start empty.",
              }));
    Trigger("New1");
    EXPECT_EQ(Captions(), std::vector<std::string>{"Untitled0.html"});
    EXPECT_TRUE(Text().empty());
    Stop();
    EXPECT_TRUE(Dialogs.Messages().empty());
    EXPECT_TRUE(DirectoryExists(IniName()));

    // A readable settings file naming a last project that cannot be read, and a colour-scheme file
    // that cannot either.
    ASSERT_TRUE(std::filesystem::remove(IniName()));
    const std::string project = TestSandbox::Folder() + "site.bsj";
    ASSERT_TRUE(ForceDirectories(project));
    ASSERT_EQ(::mkfifo((app + "orvane.dcs").c_str(), 0600), 0);
    WriteIni("[LastUsedProject]\r\nFileName=" + project + "\r\n");
    if (frmMessages)
        frmMessages->Memo().Lines().Clear();
    Start();
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "The palette file \"" + app + "orvane.vcl\" cannot be read: It is a named pipe, not a regular file. "
                  "The user palette stays empty.",
                  "The last project \"" + project + "\" cannot be read: Is a directory. Its lists are shown empty, and "
                  "it is not written over.",
                  "The colour-scheme file \"" + app + "orvane.dcs\" cannot be read: It is a named pipe, not a regular "
                  "file. No colour scheme can be loaded from it.",
                  "The macro file \"" + app + "default.mcr\" cannot be read: Is a directory. It cannot be played back.",
                  "The template \"" + app + "orvane.htt\" cannot be read: It is a named pipe, not a regular file. "
                  "New documents start empty.",
              }));
    Stop();
    EXPECT_TRUE(Dialogs.Messages().empty());
    EXPECT_EQ(Ini("LastUsedProject", "FileName"), project);
    EXPECT_TRUE(DirectoryExists(project));
}

// With an argument no start-up document is made: the argument's document is the only tab.
TEST_F(MainForm, StartWithEmptyAndAnArgumentOpensOnlyTheArgument)
{
    WriteIni("[Options]\r\nStartWithEmpty=1\r\n");
    const std::string page = Page("index.html");
    Start({page});
    EXPECT_EQ(Captions(), std::vector<std::string>{"index.html"});
    EXPECT_EQ(W().DocumentPath(0), page);
}

// Every argument is opened in order, relative ones as they stood when the program started, even
// though opening a file moves the current folder to the file's folder.
TEST_F(MainForm, ArgumentsAreOpenedInOrderAsAbsolutePaths)
{
    Page("a/one.html");
    Page("b/two.css");
    ASSERT_EQ(::chdir(TestSandbox::Folder().c_str()), 0);
    Start({"a/one.html", "b/two.css"});
    ASSERT_EQ(W().DocumentCount(), 2);
    EXPECT_EQ(W().DocumentPath(0), TestSandbox::Folder() + "a/one.html");
    EXPECT_EQ(W().DocumentPath(1), TestSandbox::Folder() + "b/two.css");
}

// ---- documents -------------------------------------------------------------------------------

TEST_F(MainForm, OpeningAPageGivesItATabAndItsHighlighter)
{
    const std::string page = Page("site/index.html", "<p>Hello</p>\r\n<b>x</b>\r\n");
    Start();
    Dialogs.OpenAnswers.push_back(std::vector<std::string>{page});
    Trigger("Open1");
    ASSERT_EQ(W().DocumentCount(), 1);
    EXPECT_EQ(Captions(), std::vector<std::string>{"index.html"});
    EXPECT_EQ(W().DocumentPath(0), page);
    EXPECT_EQ(W().DocumentImage(0), 6);
    EXPECT_EQ(Editor().Lines().ToVector(), (std::vector<std::string>{"<p>Hello</p>", "<b>x</b>"}));
    EXPECT_FALSE(Editor().Modified());
    EXPECT_FALSE(Editor().CanUndo());
    EXPECT_EQ(Editor().Highlighter(), &W().Highlighters().MultiHighlighter1());
    EXPECT_EQ(Editor().Options(), CODE_EDIT_DEFAULT_OPTIONS);
    EXPECT_TRUE(Editor().WantTabs());
    EXPECT_EQ(Panel(1), "");
    // The open dialog as the documents use it.
    ASSERT_EQ(Dialogs.FileDialogs.size(), 1u);
    EXPECT_EQ(Dialogs.FileDialogs[0].DefaultExt, ".html");
    EXPECT_TRUE(Dialogs.FileDialogs[0].FileMustExist);
    EXPECT_EQ(Dialogs.FileDialogs[0].Filter.rfind("All supported files|*.shtml;*.html;", 0), 0u);

    struct Case {
        const char* Name;
        TCustomHighlighter* Want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"style.css", &W().Highlighters().CssHighlighter1()},
             {"app.js", &W().Highlighters().JScriptHighlighter1()},
             {"run.pl", &W().Highlighters().PerlHighlighter1()},
             {"index.php", &W().Highlighters().PHPHighlighter1()},
             {"notes.txt", &W().Highlighters().MultiHighlighter1()},
         }) {
        W().OpenFileByName(Page(std::string("site/") + c.Name, "x\r\n"));
        EXPECT_EQ(Editor().Highlighter(), c.Want) << c.Name;
        EXPECT_EQ(Captions().back(), c.Name);
    }
}

// A second opening activates the open tab and says so; file names differing in case are
// different files.
TEST_F(MainForm, OpeningAnOpenFileAgainActivatesItsTab)
{
    const std::string first = Page("Index.html");
    const std::string second = Page("index.html");
    Start({first, second});
    ASSERT_EQ(W().DocumentCount(), 2);
    EXPECT_TRUE(Dialogs.Calls().empty());
    W().OpenFileByName(first);
    EXPECT_EQ(W().DocumentCount(), 2);
    EXPECT_EQ(W().CurrentEditor(), &W().DocumentEditor(0)->Editor());
    EXPECT_EQ(Dialogs.Calls(), (std::vector<std::string>{
                                   "beep 16",
                                   "message \"Information\" \"'" + first +
                                       "' is already opened.\n\rYou cannot open it again.\" 64",
                               }));
    EXPECT_TRUE(W().IsFileOpen(second));
    EXPECT_FALSE(W().IsFileOpen(TestSandbox::Folder() + "INDEX.HTML"));
}

TEST_F(MainForm, TheAlreadyOpenedNoticeCanBeSwitchedOff)
{
    WriteIni("[Options]\r\nShowOpenedMsg=0\r\n");
    const std::string page = Page("index.html");
    Start({page});
    W().OpenFileByName(page);
    EXPECT_EQ(W().DocumentCount(), 1);
    EXPECT_TRUE(Dialogs.Calls().empty());
}

// A file that cannot be read leaves no tab behind: saving such a tab would wipe the file.
TEST_F(MainForm, AFileThatCannotBeReadLeavesNoTab)
{
    const std::string page = Page("index.html");
    const std::string folder = TestSandbox::Folder() + "folder.html";
    std::filesystem::create_directories(folder);
    Start({page});
    for (const std::string& bad : {folder, TestSandbox::Folder() + "missing.html"}) {
        W().ActivateDocumentTab(page);
        EXPECT_THROW(W().OpenDocumentTab(bad, false), Exception) << bad;
        EXPECT_EQ(W().DocumentCount(), 1) << bad;
        EXPECT_FALSE(W().IsFileOpen(bad)) << bad;
        EXPECT_EQ(W().DocumentPath(0), page);
    }
    // Through the open command, the message is shown and nothing else happens.
    Dialogs.OpenAnswers.push_back(std::vector<std::string>{TestSandbox::Folder() + "missing.html"});
    const size_t before = Dialogs.Messages().size();
    Trigger("Open1");
    EXPECT_EQ(W().DocumentCount(), 1);
    ASSERT_EQ(Dialogs.Messages().size(), before + 1);
    EXPECT_NE(Dialogs.Messages().back().find("missing.html"), std::string::npos);
}

TEST_F(MainForm, TypingMarksTheTabAndSavingClearsIt)
{
    const std::string page = Page("index.html", "<p>\r\n");
    Start({page});
    Editor().SetCaretXY({4, 1});
    // Real keys: the release of each one updates the caret position in the status bar.
    QTest::keyClicks(W().CurrentEditorWidget(), QStringLiteral("hi"));
    EXPECT_EQ(Panel(0), "Line: 1  Col: 6");
    EXPECT_TRUE(Editor().Modified());
    EXPECT_EQ(W().DocumentImage(0), 34);
    EXPECT_EQ(Panel(1), "Modified");

    Trigger("Save1");
    EXPECT_EQ(ReadFileBytes(page), "<p>hi\r\n");
    EXPECT_FALSE(Editor().Modified());
    EXPECT_EQ(W().DocumentImage(0), 6);
    EXPECT_EQ(Panel(1), "");
    EXPECT_TRUE(Dialogs.Calls().empty());
}

// A failed save shows why, keeps the file on disk as it was and the document modified.
TEST_F(MainForm, AFailedSaveLeavesTheFileAndTheDocumentAsTheyWere)
{
    const std::string page = Page("index.html", "<p>old</p>\r\n");
    Start({page});
    Type(Editor(), std::string(200, 'x'));
    {
        TFileSizeLimit limit(64);
        EXPECT_FALSE(W().SaveCurrentDocument());
    }
    EXPECT_EQ(ReadFileBytes(page), "<p>old</p>\r\n");
    EXPECT_TRUE(Editor().Modified());
    EXPECT_EQ(W().DocumentImage(0), 34);
    EXPECT_EQ(Panel(1), "Modified");
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_NE(Dialogs.Messages()[0].find(page), std::string::npos);
    // No temporary file is left beside it.
    for (const auto& e : std::filesystem::directory_iterator(TestSandbox::Folder()))
        EXPECT_EQ(e.path().filename().string().rfind(".index.html", 0), std::string::npos) << e.path();
}

TEST_F(MainForm, SaveAsGivesTheDocumentItsNewNameAndHighlighter)
{
    Start();
    Trigger("New1");
    Type(Editor(), "body { }");
    const std::string target = TestSandbox::Folder() + "site.css";
    Dialogs.SaveAnswers.push_back(target);
    Trigger("Save1");  // untitled: Save asks for a name
    // A new document's lines end with LF.
    EXPECT_EQ(ReadFileBytes(target), "body { }\n");
    EXPECT_EQ(Captions(), std::vector<std::string>{"site.css"});
    EXPECT_EQ(W().DocumentPath(0), target);
    EXPECT_EQ(Editor().Highlighter(), &W().Highlighters().CssHighlighter1());
    EXPECT_FALSE(Editor().Modified());
    ASSERT_EQ(Dialogs.FileDialogs.size(), 1u);
    EXPECT_TRUE(Dialogs.FileDialogs[0].OverwritePrompt);
    EXPECT_FALSE(Dialogs.FileDialogs[0].FileMustExist);
    EXPECT_EQ(Dialogs.FileDialogs[0].Filter, "HTML Files|*.html;*.htm|All files|*.*");

    // A relative name from the dialog is taken from the current folder, and kept absolute.
    ASSERT_EQ(::chdir(TestSandbox::Folder().c_str()), 0);
    Dialogs.SaveAnswers.push_back("copy.html");
    Trigger("SaveAs1");
    EXPECT_EQ(W().DocumentPath(0), TestSandbox::Folder() + "copy.html");
    EXPECT_TRUE(FileExists(TestSandbox::Folder() + "copy.html"));
}

// Each answer to the save question, for a document that is not the last one.
TEST_F(MainForm, ClosingAModifiedDocumentAsksFirst)
{
    struct Case {
        const char* What;
        int Answer;
        const char* SaveAnswer;  // for an untitled document; nullptr: cancel the dialog
        bool Untitled;
        bool FailSave;
        bool Closed;
        const char* OnDisk;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"No drops the changes", IDNO, nullptr, false, false, true, "old\r\n"},
             {"Yes saves, then closes", IDYES, nullptr, false, false, true, "oldnew\r\n"},
             {"Cancel keeps it", IDCANCEL, nullptr, false, false, false, "old\r\n"},
             {"Yes with a failed save keeps it", IDYES, nullptr, false, true, false, "old\r\n"},
             {"Yes with a cancelled Save As keeps it", IDYES, nullptr, true, false, false, ""},
             {"Yes with Save As saves it", IDYES, "saved.html", true, false, true, ""},
         }) {
        SCOPED_TRACE(c.What);
        const std::string page = Page("doc.html", "old\r\n");
        const std::string other = Page("other.html", "x\r\n");
        Start({other});
        if (c.Untitled)
            W().New1Click();
        else
            W().OpenFileByName(page);
        Editor().SetCaretXY({c.Untitled ? 1 : 4, 1});
        Type(Editor(), "new");
        const size_t start = Dialogs.Calls().size();
        Dialogs.MessageAnswers.push_back(c.Answer);
        if (c.SaveAnswer)
            Dialogs.SaveAnswers.push_back(TestSandbox::Folder() + c.SaveAnswer);
        bool closed;
        {
            std::optional<TFileSizeLimit> limit;
            if (c.FailSave)
                limit.emplace(2);
            closed = W().CloseCurrentDocument();
        }
        EXPECT_EQ(closed, c.Closed);
        EXPECT_EQ(W().DocumentCount(), c.Closed ? 1 : 2);
        ASSERT_GT(Dialogs.Calls().size(), start);
        EXPECT_EQ(Dialogs.Calls()[start],
                  "message \"Warning\" \"File has been modified. Save file?\" " + std::to_string(Warning));
        if (!c.Closed) {
            EXPECT_TRUE(Editor().Modified());
        }
        if (!c.Untitled) {
            EXPECT_EQ(ReadFileBytes(page), c.OnDisk);
        }
        if (c.SaveAnswer) {
            EXPECT_EQ(ReadFileBytes(TestSandbox::Folder() + c.SaveAnswer), "new\n");
        }
        Window.reset();
        QApplication::processEvents();
        Dialogs.MessageAnswers.clear();
        std::filesystem::remove(TestSandbox::Folder() + "saved.html");
    }
}

// Closing with three modified documents and Cancel at the second question: the window stays
// open; the first one asked about is already closed.
TEST_F(MainForm, CancelStopsTheShutDown)
{
    const std::string a = Page("a.html", "a\r\n"), b = Page("b.html", "b\r\n"), c = Page("c.html", "c\r\n");
    Start({a, b, c});
    for (int i = 0; i < 3; ++i)
        Type(W().DocumentEditor(i)->Editor(), "!");
    Dialogs.MessageAnswers = {IDNO, IDCANCEL};
    EXPECT_FALSE(W().close());
    EXPECT_TRUE(W().isVisible());
    EXPECT_EQ(W().DocumentCount(), 2);
    EXPECT_FALSE(W().IsFileOpen(c));
    EXPECT_EQ(Dialogs.Messages().size(), 2u);
    EXPECT_EQ(Ini("Options", "WinState"), "<missing>") << "nothing is written by a refused close";
    // Closed documents went to the recent files, also the one the user then kept.
    EXPECT_EQ(W().MRUFileList().Items().ToVector(), (std::vector<std::string>{b, c}));

    // Closing with nothing modified asks nothing.
    Dialogs.MessageAnswers = {IDNO, IDNO};
    EXPECT_TRUE(W().close());
}

TEST_F(MainForm, ClosingWithoutDocumentsAsksNothing)
{
    Start();
    EXPECT_TRUE(W().close());
    EXPECT_TRUE(Dialogs.Calls().empty());
}

// Untitled numbering: without a start-up document the first is Untitled0.html; the last tab is
// never closed but becomes the next untitled document, with the template's text.
TEST_F(MainForm, UntitledDocumentsAndTheLastTab)
{
    const std::string page = Page("index.html", "x\r\n");
    Start();
    Trigger("New1");
    Trigger("New1");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Untitled0.html", "Untitled1.html"}));
    Trigger("Close1");
    Trigger("Close1");
    EXPECT_EQ(Captions(), std::vector<std::string>{"Untitled2.html"});
    EXPECT_TRUE(W().MRUFileList().Items().ToVector().empty()) << "untitled documents are not recent files";

    TestSandbox::WriteFile("app/orvane.htt", "<html>\r\n<!-- template -->\r\n</html>\r\n");
    W().OpenFileByName(page);
    Trigger("CloseAll1");
    Trigger("New1");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Untitled3.html", "Untitled4.html"}));
    EXPECT_EQ(Editor().Lines().ToVector(), (std::vector<std::string>{"<html>", "<!-- template -->", "</html>"}));
    Type(Editor(), "!");
    Dialogs.MessageAnswers = {IDNO};
    Trigger("Close1");
    Dialogs.MessageAnswers = {IDNO};
    Type(Editor(), "?");
    Trigger("Close1");
    ASSERT_EQ(W().DocumentCount(), 1);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Untitled5.html"});
    EXPECT_EQ(W().DocumentPath(0), "");
    EXPECT_EQ(W().DocumentImage(0), 6);
    EXPECT_FALSE(Editor().Modified());
    EXPECT_FALSE(Editor().CanUndo());
    EXPECT_EQ(Editor().Lines().ToVector(), (std::vector<std::string>{"<html>", "<!-- template -->", "</html>"}));
    EXPECT_EQ(W().MRUFileList().Items().ToVector(), std::vector<std::string>{page});
}

TEST_F(MainForm, StartWithEmptyNumbersFromOne)
{
    WriteIni("[Options]\r\nStartWithEmpty=1\r\n");
    Start();
    Trigger("New1");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Untitled1.html", "Untitled2.html"}));
}

// Closed files head the recent-files list (ten at most, the most recent first), which is stored
// in the registry when the program ends and read back at the next start.
TEST_F(MainForm, RecentFilesAreKeptAcrossStarts)
{
    std::vector<std::string> pages;
    for (int i = 0; i < 11; ++i)
        pages.push_back(Page("p" + std::to_string(i) + ".html", "x\r\n"));
    Start();
    for (const std::string& p : pages) {
        W().OpenFileByName(p);
        Trigger("Close1");
    }
    std::vector<std::string> want(pages.rbegin(), pages.rbegin() + 10);
    EXPECT_EQ(W().MRUFileList().Items().ToVector(), want);
    EXPECT_TRUE(StoredRecentFiles().empty()) << "the list is stored when the program ends";
    Stop();
    EXPECT_EQ(StoredRecentFiles(), want);

    Start();
    EXPECT_EQ(W().MRUFileList().Items().ToVector(), want);
    const std::vector<std::string> menu = ReopenMenu();
    ASSERT_GE(menu.size(), 10u);
    EXPECT_NE(menu[0].find("p10.html"), std::string::npos) << menu[0];
    EXPECT_EQ(menu[0].rfind("&1 ", 0), 0u) << menu[0];
    EXPECT_NE(menu[9].find("p1.html"), std::string::npos) << menu[9];

    // Choosing an entry opens it; an entry whose file has gone is reported.
    std::filesystem::remove(pages[9]);
    W().MRUFileList().FireItemClick(pages[10]);
    EXPECT_EQ(W().DocumentPath(0), pages[10]);
    W().MRUFileList().FireItemClick(pages[9]);
    EXPECT_EQ(W().DocumentCount(), 1);
    EXPECT_EQ(Dialogs.Messages().back(), pages[9] + " no longer exists.");
}

// Messages that name a line and column are links into the current document.
TEST_F(MainForm, MessagesDockBelowTheDocumentsAndMoveTheCaret)
{
    std::string text;
    for (int i = 1; i <= 20; ++i)
        text += "line " + std::to_string(i) + " of the page\r\n";
    Start({Page("index.html", text)});
    EXPECT_TRUE(W().MessagesDockSite()->isHidden());
    W().AddMessage(12, 5, "Found");
    EXPECT_FALSE(W().MessagesDockSite()->isHidden());
    ASSERT_TRUE(frmMessages);
    EXPECT_EQ(frmMessages->parentWidget(), W().MessagesDockSite());
    TCodeMemo& memo = frmMessages->Memo();
    EXPECT_EQ(memo.Lines().ToVector(), std::vector<std::string>{"Line: 12 Col: 5 Found"});
    memo.SetCaretXY({3, 1});
    frmMessages->mmoMessagesDblClick(&memo);
    EXPECT_EQ(Editor().CaretXY(), (TPoint{5, 12}));
}

// Every new message is scrolled into view, however many come and wherever the list was scrolled.
TEST_F(MainForm, NewMessagesAreScrolledIntoView)
{
    Start({Page("index.html")});
    for (int i = 1; i <= 40; ++i) {
        if (i == 30)
            frmMessages->Memo().SetTopLine(1);  // the user scrolled back to the first message
        W().AddMessage(0, 0, "message " + std::to_string(i));
        const TCodeMemo& memo = frmMessages->Memo();
        ASSERT_GT(memo.VisibleLines(), 0);
        EXPECT_LE(memo.TopLine(), i) << i;
        EXPECT_GE(memo.TopLine() + memo.VisibleLines() - 1, i) << i;
    }
    EXPECT_GT(frmMessages->Memo().TopLine(), 1) << "the dock shows fewer than 40 lines";
}

// The browser preview opens saved HTML pages only, in the desktop's web browser (never through the
// desktop's opener, which may hand the page to an editor); other files are reported in the
// messages, and so is a desktop without a browser.
TEST_F(MainForm, PreviewInTheBrowser)
{
    RecordingShellDesktop desktop;
    desktop.Defaults = {{"x-scheme-handler/http", "browser.desktop"}, {"text/html", "orvane.desktop"}};
    const std::string page = Page("index.html"), upper = Page("INDEX.HTML"), sheet = Page("site.css");
    Start({page, upper, sheet});
    W().btnURLClick();
    EXPECT_TRUE(desktop.Calls.empty());
    ASSERT_TRUE(frmMessages);
    EXPECT_EQ(frmMessages->Memo().Lines().ToVector(), std::vector<std::string>{"\"" + sheet + "\" is not an HTML file."});
    W().ActivateDocumentTab(upper);
    W().btnURLClick();
    EXPECT_TRUE(desktop.Calls.empty()) << "the extension test respects case";
    W().ActivateDocumentTab(page);
    Type(Editor(), "x");
    Dialogs.MessageAnswers = {IDNO};
    W().btnURLClick();
    EXPECT_TRUE(desktop.Calls.empty());
    Dialogs.MessageAnswers = {IDYES};
    W().btnURLClick();
    EXPECT_EQ(desktop.Calls, std::vector<std::string>{"openwith browser.desktop " + page});
    EXPECT_FALSE(Editor().Modified());
    EXPECT_TRUE(Opened.empty());

    // No browser, and the page's type opens in this program: the user is told.
    desktop.Defaults.erase("x-scheme-handler/http");
    const size_t before = Dialogs.Calls().size();
    W().btnURLClick();
    EXPECT_EQ(desktop.Calls.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(Dialogs.Calls().begin() + static_cast<std::ptrdiff_t>(before), Dialogs.Calls().end()),
              (std::vector<std::string>{"beep " + std::to_string(MB_ICONHAND),
                                        "message \"Error\" \"The page could not be opened in the web browser.\n"
                                        "The desktop has no web browser: no application is set up for web links or "
                                        "HTML pages.\" " + std::to_string(MB_OK | MB_ICONHAND)}));
    // A browser that cannot start says why.
    desktop.Defaults["x-scheme-handler/https"] = "broken.desktop";
    desktop.Failing = {page};
    W().btnURLClick();
    EXPECT_EQ(Dialogs.Messages().back(), "The page could not be opened in the web browser.\nrefused by the test");
}

// The window answers other instances: the probe, and a hand-over opens the file in a new tab.
TEST_F(MainForm, AnotherInstanceHandsOverAFile)
{
    const std::string first = Page("first.html"), handed = Page("handed.html");
    Start({first});
    EXPECT_EQ(W().DefaultHandler(0, 0, 0), 0x123469);
    const TAtom atom = GlobalAddAtom(handed);
    EXPECT_EQ(W().DefaultHandler(0x401, atom, 0), 0);
    GlobalDeleteAtom(atom);
    QApplication::processEvents();
    ASSERT_EQ(W().DocumentCount(), 2);
    EXPECT_EQ(W().DocumentPath(1), handed);
    EXPECT_EQ(W().CurrentEditor(), &W().DocumentEditor(1)->Editor());
}

// Ctrl+Enter on a file name opens that file (relative to the last opened file's folder); a name
// that names no file is offered in the open dialog.
TEST_F(MainForm, CtrlEnterOpensTheFileNamedAtTheCaret)
{
    const std::string linked = Page("site/linked.html", "linked\r\n");
    const std::string page = Page("site/index.html", "<a href=\"linked.html\">x</a>\r\n<img src=\"none.gif\">\r\n");
    Start({page});
    Editor().SetCaretXY({12, 1});
    uint16_t key = VK_RETURN;
    W().EditorKeyUp(&Editor(), key, ssCtrl);
    ASSERT_EQ(W().DocumentCount(), 2);
    EXPECT_EQ(W().DocumentPath(1), linked);

    W().ActivateDocumentTab(page);
    Editor().SetCaretXY({12, 2});
    W().EditorKeyUp(&Editor(), key, ssCtrl);
    EXPECT_EQ(W().DocumentCount(), 2);
    ASSERT_FALSE(Dialogs.FileDialogs.empty());
    EXPECT_EQ(Dialogs.FileDialogs.back().FileName, "none.gif");
    EXPECT_EQ(Panel(0), "Line: 2  Col: 12");
}

// The edit commands follow the current editor: the update timer and the Edit menu enable them.
TEST_F(MainForm, EditCommandsFollowTheCurrentEditor)
{
    Start({Page("index.html", "abc\r\n")});
    W().tmrUpdateTimer();
    EXPECT_FALSE(Action("btnCut")->isEnabled());
    EXPECT_FALSE(Action("btnUndo")->isEnabled());
    Editor().SetBlockBegin({1, 1});
    Editor().SetBlockEnd({3, 1});
    W().tmrUpdateTimer();
    EXPECT_TRUE(Action("btnCut")->isEnabled());
    EXPECT_TRUE(Action("btnCopy")->isEnabled());
    W().Edit1Click();
    EXPECT_TRUE(Action("Cut1")->isEnabled());
    Trigger("Cut1");
    EXPECT_EQ(Editor().Lines().ToVector(), std::vector<std::string>{"c"});
    W().tmrUpdateTimer();
    EXPECT_TRUE(Action("Undo1")->isEnabled());
    EXPECT_TRUE(Action("btnPaste")->isEnabled());
    Trigger("Undo1");
    EXPECT_EQ(Editor().Lines().ToVector(), std::vector<std::string>{"abc"});
    W().Edit1Click();
    EXPECT_TRUE(Action("Redo1")->isEnabled());
    Trigger("Redo1");
    EXPECT_EQ(Editor().Lines().ToVector(), std::vector<std::string>{"c"});
    W().pmnuEditorPopup();
    EXPECT_TRUE(Action("pmnuUndo")->isEnabled());
    EXPECT_FALSE(Action("pmnuRedo")->isEnabled());
}

// The update timer rests while nothing happens, so that an idle window costs nothing; the user's
// input, a change of the text by the program and a change of document each wake it, and the edit
// buttons follow within a tick as before.
TEST_F(MainForm, TheUpdateTimerRestsUntilSomethingHappens)
{
    const std::string other = Page("other.html", "xyz\r\n");
    Start({Page("index.html", "abc\r\n")});
    auto* timer = W().findChild<QTimer*>(QStringLiteral("tmrUpdate"));
    const auto rests = [&] {
        QElapsedTimer clock;
        clock.start();
        while (timer->isActive() && clock.elapsed() < 10000)
            QTest::qWait(50);
        return !timer->isActive();
    };
    ASSERT_TRUE(timer->isActive());
    ASSERT_TRUE(rests());
    // Real keys select the text: the timer runs and enables Cut and Copy.
    Editor().SetCaretXY({1, 1});
    QTest::keyClick(W().CurrentEditorWidget(), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Action("btnCut")->isEnabled() && Action("btnCopy")->isEnabled(); }, 1000));
    ASSERT_TRUE(rests());
    // The text changed by the program: Undo follows.
    Editor().SetSelText("q");
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Action("btnUndo")->isEnabled() && !Action("btnCut")->isEnabled(); }, 1000));
    ASSERT_TRUE(rests());
    // Another document opened from outside.
    W().OpenDocumentTab(other, false);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Action("btnUndo")->isEnabled(); }, 1000));
    // Closed, the window wakes it no more.
    Dialogs.MessageAnswers = {IDNO};
    ASSERT_TRUE(Window->close());
    EXPECT_FALSE(timer->isActive());
}
