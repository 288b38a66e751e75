// Opening and saving documents through the load pipeline and the unindent on save, and Pretty HTML
// from the Tools menu and the tool bar, driven through the main window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "MainWindowFixture.h"
#include "app/DocumentRead.h"
#include "app/KivUtils.h"
#include "app/LoadPipeline.h"
#include "app/qt/MainForm.h"
#include "app/qt/MessagesForm.h"
#include "editor/qt/CodeEditWidget.h"
#include "highlighters/MultiHighlighter.h"
#include "platform/AppPaths.h"
#include "platform/Clipboard.h"
#include "platform/FileSystem.h"
#include "platform/WindowMessages.h"
#include "platform/qt/QtClipboard.h"
#include "support/TestSandbox.h"

namespace {

using TLines = std::vector<std::string>;

class MainFormDocuments : public MainWindowFixture {
protected:
    // The lines of the messages window; none when it was never shown.
    static TLines Messages() { return frmMessages ? frmMessages->Memo().Lines().ToVector() : TLines{}; }
};

}  // namespace

// The whole road of a page: opened with tabs, capitals and another editor's META line, it shows
// with its tags in lower case, tabs as blanks, the program's META line and Pretty HTML's
// indentation, marked changed, with what changed in the messages window; a tag from the palette
// goes in; the page is saved with its CR LF line ends and without indentation (except in its
// script) while the editor keeps it; opened again it comes back unchanged.
TEST_F(MainFormDocuments, OpenEditAndSaveAPage)
{
    // "The executable" carries the version block of this test binary.
    std::filesystem::create_symlink(std::filesystem::read_symlink("/proc/self/exe"), AppPaths::ExeName());
    const std::string version = GetFileVersionString(AppPaths::ExeName(), 2);
    ASSERT_FALSE(version.empty());
    const std::string meta = "<meta name=\"GENERATOR\" content=\"Orvane - Version " + version + "\">";

    const std::string page = TestSandbox::WriteFile("site/index.html",
                                                    "<HTML>\r\n"
                                                    "<HEAD>\r\n"
                                                    "\t<META NAME=\"GENERATOR\" CONTENT=\"Old Editor 2.0\">\r\n"
                                                    "\t<TITLE>Start Page</TITLE>\r\n"
                                                    "</HEAD>\r\n"
                                                    "<BODY BGCOLOR=\"#FFFFFF\">\r\n"
                                                    "<TABLE WIDTH=\"100%\">\r\n"
                                                    "<TR><TD>\tOne</TD></TR>\r\n"
                                                    "</TABLE>\r\n"
                                                    "<SCRIPT LANGUAGE=\"JavaScript\">\r\n"
                                                    "\tIF (A) { B(); }\r\n"
                                                    "</SCRIPT>\r\n"
                                                    "</BODY>\r\n"
                                                    "</HTML>\r\n");
    Start({page});
    ASSERT_EQ(W().DocumentCount(), 1);
    EXPECT_EQ(Text(), (TLines{
                          "<html>",
                          "<head>",
                          "  " + meta,
                          "  <title>Start Page</title>",
                          "</head>",
                          "<body bgcolor=\"#FFFFFF\">",
                          "<table width=\"100%\">",
                          "  <tr><td>     One</td></tr>",
                          "</table>",
                          "<script language=\"JavaScript\">",
                          "\tIF (A) { B(); }",
                          "</script>",
                          "</body>",
                          "</html>",
                      }));
    EXPECT_EQ(Panel(0), "Line: 1  Col: 1") << "the caret, not the load's progress, once the page is open";
    EXPECT_TRUE(Editor().Modified());
    EXPECT_EQ(W().DocumentImage(0), 34);
    EXPECT_EQ(Messages(),
              (TLines{"index.html (changed on opening): tag and attribute names changed case: 13 lines",
                      "index.html (changed on opening): tabs replaced by blanks: 1 line",
                      "index.html (changed on opening): META GENERATOR tag changed to name this program: 1",
                      "index.html (changed on opening): indentation removed when saving: 2 lines"}));
    EXPECT_FALSE(Editor().CanUndo());
    EXPECT_EQ(Editor().Highlighter(), &W().Highlighters().MultiHighlighter1());

    // "One" in bold from the palette.
    Editor().SetCaretAndSelection({19, 8}, {16, 8}, {19, 8});
    Trigger("tbtnBold");
    EXPECT_EQ(Editor().Lines()[7], "  <tr><td>     <b>One</b></td></tr>");
    EXPECT_TRUE(Editor().Modified());

    Trigger("Save1");
    EXPECT_EQ(ReadFileBytes(page),
              "<html>\r\n"
              "<head>\r\n" +
                  meta +
                  "\r\n"
                  "<title>Start Page</title>\r\n"
                  "</head>\r\n"
                  "<body bgcolor=\"#FFFFFF\">\r\n"
                  "<table width=\"100%\">\r\n"
                  "<tr><td>     <b>One</b></td></tr>\r\n"
                  "</table>\r\n"
                  "<script language=\"JavaScript\">\r\n"
                  "\tIF (A) { B(); }\r\n"
                  "</script>\r\n"
                  "</body>\r\n"
                  "</html>\r\n");
    EXPECT_EQ(Editor().Lines()[2], "  " + meta);
    EXPECT_FALSE(Editor().Modified());
    EXPECT_EQ(W().DocumentImage(0), 6);
    EXPECT_TRUE(Dialogs.Calls().empty());

    // Opened again, the saved page comes back as it was shown, and as it is on disk.
    const std::string saved = ReadFileBytes(page);
    Restart({page});
    EXPECT_EQ(Editor().Lines()[7], "  <tr><td>     <b>One</b></td></tr>");
    EXPECT_EQ(Editor().Lines()[2], "  " + meta);
    EXPECT_FALSE(Editor().Modified());
    EXPECT_EQ(W().DocumentImage(0), 6);
    Trigger("Save1");
    EXPECT_EQ(ReadFileBytes(page), saved);
}

// A file's line ends are kept: LF, CR LF and CR files, with or without a last line end, come back
// as they were; a file that mixes them opens as changed, says so, and is saved with the kind it
// uses most.
TEST_F(MainFormDocuments, LineEndsAreKept)
{
    struct Case {
        const char* Name;
        const char* Bytes;
        const char* Saved;
        const char* Message;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"lf.txt", "a\nb\n", "a\nb\n", nullptr},
             {"crlf.txt", "a\r\nb", "a\r\nb", nullptr},
             {"cr.txt", "a\rb\r", "a\rb\r", nullptr},
             {"mixed.txt", "a\r\nb\nc\r\n", "a\r\nb\r\nc\r\n",
              "mixed.txt (changed on opening): line ends saved as CR LF like the others: 1"},
         }) {
        if (frmMessages)
            frmMessages->Memo().Lines().Clear();
        const std::string path = TestSandbox::WriteFile(c.Name, c.Bytes);
        Restart({path});
        EXPECT_EQ(Editor().Modified(), c.Message != nullptr) << c.Name;
        EXPECT_EQ(Messages(), c.Message ? TLines{c.Message} : TLines{}) << c.Name;
        Trigger("Save1");
        EXPECT_EQ(ReadFileBytes(path), c.Saved) << c.Name;
    }
}

// The unindent belongs to HTML files (extension containing "HTM", in any case) and needs both
// switches.
TEST_F(MainFormDocuments, UnindentOnSaveFollowsTheSwitchesAndTheExtension)
{
    struct Case {
        const char* Ini;
        const char* SaveAs;
        const char* Want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", "out.html", "<ul>\r\n<li>x</li>\r\n</ul>\r\n"},
             {"", "OUT.HTML", "<ul>\r\n<li>x</li>\r\n</ul>\r\n"},
             {"", "out.shtml", "<ul>\r\n<li>x</li>\r\n</ul>\r\n"},
             {"", "out.txt", "<ul>\r\n  <li>x</li>\r\n</ul>\r\n"},
             {"[Options]\r\nUnPrettyHTMLOnSave=0\r\n", "out.html", "<ul>\r\n  <li>x</li>\r\n</ul>\r\n"},
             {"[Options]\r\nUnindentOnSave=0\r\n", "out.html", "<ul>\r\n  <li>x</li>\r\n</ul>\r\n"},
         }) {
        WriteIni(c.Ini);
        Restart({TestSandbox::WriteFile("in.html", "<ul>\r\n<li>x</li>\r\n</ul>\r\n")});
        ASSERT_EQ(Text(), (TLines{"<ul>", "  <li>x</li>", "</ul>"})) << c.Ini;
        const std::string target = TestSandbox::Folder() + c.SaveAs;
        EXPECT_TRUE(W().SaveEditorToFile(target));
        EXPECT_EQ(ReadFileBytes(target), c.Want) << c.Ini << c.SaveAs;
        EXPECT_EQ(Text(), (TLines{"<ul>", "  <li>x</li>", "</ul>"})) << c.Ini << c.SaveAs;
        std::filesystem::remove(target);
    }
}

// The unindented page is written in the one atomic replacement of the save: a failure leaves the
// old page whole and the document modified, and the indented text never reaches the disk (a limit
// that only the indented text would exceed does not stop the save).
TEST_F(MainFormDocuments, TheUnindentedPageIsWrittenInOneAtomicSave)
{
    const std::string old = "<ul>\r\n<li>old</li>\r\n</ul>\r\n";
    const std::string page = TestSandbox::WriteFile("index.html", old);
    Start({page});
    ASSERT_EQ(Text(), (TLines{"<ul>", "  <li>old</li>", "</ul>"}));
    Editor().SetCaretXY({3, 2});
    Type(Editor(), std::string(200, 'x'));
    {
        TFileSizeLimit limit(64);
        EXPECT_FALSE(W().SaveCurrentDocument());
    }
    EXPECT_EQ(ReadFileBytes(page), old);
    EXPECT_TRUE(Editor().Modified());
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    for (const auto& e : std::filesystem::directory_iterator(TestSandbox::Folder()))
        EXPECT_EQ(e.path().filename().string().rfind(".index.html", 0), std::string::npos) << e.path();

    const std::string unindented = "<ul>\r\n" + std::string(200, 'x') + "<li>old</li>\r\n</ul>\r\n";
    {
        TFileSizeLimit limit(unindented.size());
        EXPECT_TRUE(W().SaveCurrentDocument());
    }
    EXPECT_EQ(ReadFileBytes(page), unindented);
    EXPECT_FALSE(Editor().Modified());
    EXPECT_EQ(Dialogs.Messages().size(), 1u);
}

// The settings are read at each opening; FixTags off leaves tabs, case and the META line, while
// Pretty HTML still runs on HTML files. A one-line file shows 0 %.
TEST_F(MainFormDocuments, TheLoadFollowsTheSettings)
{
    WriteIni("[Options]\r\nFixTags=0\r\n");
    Start({TestSandbox::WriteFile("a.html", "<UL>\r\n\t<LI>A\r\n<META NAME=\"GENERATOR\" CONTENT=\"X\">\r\n")});
    EXPECT_EQ(Text(), (TLines{"<UL>", "  <LI>A", "    <META NAME=\"GENERATOR\" CONTENT=\"X\">"}));

    WriteIni("[Options]\r\nFixTagsOnOpen=1\r\nTabSize=2\r\nPrettyHTML=0\r\n");
    W().OpenFileByName(TestSandbox::WriteFile("b.html", "<head>\r\n<td>\tx</td><td>y</td>\r\n</head>\r\n"));
    EXPECT_EQ(Text(), (TLines{"<HEAD>", "<TD>  x</TD><TD>y</TD>",
                              "<META NAME=\"GENERATOR\" CONTENT=\"Orvane - Version \"></HEAD>"}));

    WriteIni("[Options]\r\nFixTagsOnOpen=1\r\n");
    W().OpenFileByName(TestSandbox::WriteFile("c.htm", "<td>x</td><td>y</td>\r\n"));
    EXPECT_EQ(Text(), (TLines{"<TD>", "x</TD>", "<TD>", "y</TD>", ""}));
    EXPECT_EQ(Panel(0), "Line: 1  Col: 1");
    EXPECT_TRUE(Editor().Modified());
    EXPECT_FALSE(Editor().CanUndo());
}

// A code-snippet file gets a mark on its first line, and a description header when its first
// line has none; the header makes the document modified.
TEST_F(MainFormDocuments, SnippetFilesGetTheirMarkAndHeader)
{
    struct Case {
        const char* Text;
        TLines Want;
        const char* ModifiedPanel;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"<b>Header</b>\r\n", {"<!--Snippet:Description goes here-->", "<b>Header</b>"}, "Modified"},
             {"<!--Snippet: Top-->\r\n<b>x</b>\r\n", {"<!--Snippet: Top-->", "<b>x</b>"}, ""},
             {"  ab \r\n", {"  ab "}, ""},
         }) {
        Restart({TestSandbox::WriteFile("top.bcn", c.Text)});
        EXPECT_EQ(Text(), c.Want) << c.Text;
        EXPECT_EQ(Panel(1), c.ModifiedPanel) << c.Text;
        EXPECT_EQ(Editor().Modified(), *c.ModifiedPanel != '\0') << c.Text;
        ASSERT_EQ(Editor().Marks().Count(), 1) << c.Text;
        const TCodeEditMark* mark = Editor().Marks().Items(0);
        EXPECT_EQ(mark->Line(), 1);
        EXPECT_EQ(mark->Column(), 1);
        EXPECT_EQ(mark->ImageIndex(), 12);
        EXPECT_TRUE(mark->Visible());
        EXPECT_FALSE(mark->IsBookmark());
    }
}

// Pretty HTML from the Tools menu and the tool bar reformats the current document as one undoable
// step that marks it changed; the steps before it stay.
TEST_F(MainFormDocuments, PrettyHTMLFromTheMenuAndTheToolButton)
{
    WriteIni("[Options]\r\nPrettyHTML=0\r\n");
    Start({TestSandbox::WriteFile("a.html", "<UL>\r\n<LI>a</LI>\r\n</UL>\r\n")});
    EXPECT_EQ(Text(), (TLines{"<ul>", "<li>a</li>", "</ul>"}));
    Editor().SetCaretXY({6, 2});
    Type(Editor(), "b");
    ASSERT_TRUE(Editor().CanUndo());
    Trigger("mnuPrettyHTML");
    EXPECT_EQ(Text(), (TLines{"<ul>", "  <li>ab</li>", "</ul>"}));
    EXPECT_TRUE(Editor().Modified());
    Editor().Undo();
    EXPECT_EQ(Text(), (TLines{"<ul>", "<li>ab</li>", "</ul>"}));
    Editor().Undo();
    EXPECT_EQ(Text(), (TLines{"<ul>", "<li>a</li>", "</ul>"}));

    WriteIni("[Options]\r\nFixTagsOnOpen=2\r\n");
    W().OpenFileByName(TestSandbox::WriteFile("b.txt", "<TD>x</TD><TD>y</TD>\r\n<DIV>\r\nz\r\n"));
    Trigger("tbtnPrettyHTML");
    EXPECT_EQ(Text(), (TLines{"<TD>", "x</TD>", "<TD>", "y</TD>", "", "<DIV>", "  z"}));
    EXPECT_TRUE(Editor().Modified());
    EXPECT_EQ(W().DocumentImage(1), 34);
    Editor().Undo();
    EXPECT_EQ(Text(), (TLines{"<TD>x</TD><TD>y</TD>", "<DIV>", "z"}));

    // Without a document there is nothing to do.
    Restart({});
    ASSERT_EQ(W().DocumentCount(), 0);
    Trigger("mnuPrettyHTML");
    Trigger("tbtnPrettyHTML");
}

// Opening a page with a tab size of a hundred million in the settings file takes the default tab
// size, at once; the editor's look ignores a gutter width and a right edge out of their ranges.
TEST_F(MainFormDocuments, OutOfRangeSettingsDoNotReachTheEditor)
{
    WriteIni("[Options]\r\nTabSize=100000000\r\nGutterWidth=100000\r\nRightEdge=1000000000\r\n");
    std::string page;
    for (int i = 0; i < 40; ++i)
        page += "\t<p>" + std::to_string(i) + "</p>\r\n";
    const std::string path = Page("tabs.txt", page);
    const auto start = std::chrono::steady_clock::now();
    Start({path});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_EQ(W().DocumentCount(), 1);
    ASSERT_EQ(Editor().Lines().Count(), 40);
    EXPECT_EQ(Editor().Lines()[0], "     <p>0</p>");
    EXPECT_EQ(Editor().RightEdge(), 80);
    EXPECT_LE(Editor().Gutter().Width(), 100);
}

// A save over a file that changed on disk since the document read or wrote it asks first; No keeps
// both the file and the document as they are, Yes writes, and the next save asks nothing. A file
// that is gone is written again without a question.
TEST_F(MainFormDocuments, ASaveAsksBeforeOverwritingAFileChangedOnDisk)
{
    const std::string page = TestSandbox::Folder() + "site/page.html";
    const TLines asked = {"beep " + std::to_string(MB_ICONEXCLAMATION),
                          "message \"Confirm\" \"" + page +
                              " has changed on disk since it was opened or saved. Overwrite it?\" " +
                              std::to_string(MB_YESNO | MB_ICONEXCLAMATION)};
    const auto setTime = [&page](long Nanoseconds) {
        const timespec times[2] = {{1700000000, Nanoseconds}, {1700000000, Nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, page.c_str(), times, 0), 0);
    };
    const auto callsSince = [this](size_t Before) {
        return TLines(Dialogs.Calls().begin() + static_cast<std::ptrdiff_t>(Before), Dialogs.Calls().end());
    };
    struct Case {
        const char* Change;
        std::function<void()> Make;
        std::string OnDisk;  // what the other program left
    };
    for (const Case& c : std::vector<Case>{
             {"rewritten in place with text of the same length",
              [&] {
                  Page("site/page.html", "<p>them</p>\n");
                  setTime(2);
              },
              "<p>them</p>\n"},
             {"replaced by another file of the same size and time",
              [&] {
                  std::filesystem::rename(Page("site/other.html", "<p>ours</p>\n"), page);
                  setTime(1);
              },
              "<p>ours</p>\n"},
             {"nothing changed", [] {}, ""},
             {"removed", [&] { std::filesystem::remove(page); }, ""},
         }) {
        const bool asks = !c.OnDisk.empty();
        Page("site/page.html", "<p>mine</p>\n");
        setTime(1);
        Start({page});
        Type(Editor(), "x");
        c.Make();
        size_t before = Dialogs.Calls().size();
        if (asks) {
            Dialogs.MessageAnswers = {IDNO};
            Trigger("Save1");
            EXPECT_EQ(callsSince(before), asked) << c.Change;
            EXPECT_EQ(ReadFileBytes(page), c.OnDisk) << c.Change << ": No leaves the file";
            EXPECT_EQ(Text(), TLines{"x<p>mine</p>"}) << c.Change;
            EXPECT_TRUE(Editor().Modified()) << c.Change << ": and the document";
            // Closing asks to save; declining the overwrite keeps the document open.
            Dialogs.MessageAnswers = {IDYES, IDNO};
            EXPECT_FALSE(W().CloseCurrentDocument()) << c.Change;
            EXPECT_EQ(W().DocumentPath(0), page) << c.Change;
            EXPECT_TRUE(Editor().Modified()) << c.Change;
            Dialogs.MessageAnswers = {IDYES};
            before = Dialogs.Calls().size();
        }
        Trigger("Save1");
        EXPECT_EQ(callsSince(before), asks ? asked : TLines{}) << c.Change;
        EXPECT_EQ(ReadFileBytes(page), "x<p>mine</p>\n") << c.Change;
        EXPECT_FALSE(Editor().Modified()) << c.Change;
        // The document now knows the file it wrote: the next save asks nothing.
        before = Dialogs.Calls().size();
        Type(Editor(), "y");
        Trigger("Save1");
        EXPECT_EQ(callsSince(before), TLines{}) << c.Change;
        EXPECT_EQ(ReadFileBytes(page), "xy<p>mine</p>\n") << c.Change;
        Window.reset();
        QApplication::processEvents();
    }
}

// Saved under another name, a document takes that file's state: a change to its old file no
// longer matters, a change to the new one does.
TEST_F(MainFormDocuments, SaveAsFollowsTheNewFile)
{
    const std::string page = Page("page.html", "<p>a</p>\n"), copy = TestSandbox::Folder() + "copy.html";
    Start({page});
    Type(Editor(), "x");
    Page("page.html", "changed elsewhere\n");
    Dialogs.SaveAnswers.push_back(copy);
    Trigger("SaveAs1");
    EXPECT_TRUE(Dialogs.Messages().empty());
    EXPECT_EQ(ReadFileBytes(copy), "x<p>a</p>\n");
    Page("copy.html", "changed elsewhere too\n");
    Dialogs.MessageAnswers = {IDNO};
    Trigger("Save1");
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(ReadFileBytes(copy), "changed elsewhere too\n");
}

// Opening a page that is UTF-8 (declared before its body, or valid UTF-8 beyond ASCII) adds one
// line to the messages window saying so; its bytes are kept on saving. Other pages add nothing.
TEST_F(MainFormDocuments, AUtf8PageIsNamedOnOpening)
{
    const std::string said =
        " is UTF-8: its bytes are kept, and characters outside ASCII are shown and typed as Windows-1252";
    struct Case {
        const char* Name;
        std::string Bytes;
        bool Utf8;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"declared.html", "<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n</head>\r\n<body>\r\n<p>plain</p>\r\n</body>\r\n</html>\r\n",
              true},
             {"bytes.txt", "caf\xC3\xA9 \xE2\x86\x92 \xE6\x97\xA5\xE6\x9C\xAC\r\n", true},
             {"style.css", "@charset \"UTF-8\";\r\np { color: red }\r\n", true},
             {"latin.html", "<html>\r\n<head>\r\n<meta charset=\"windows-1252\">\r\n</head>\r\n<body>\r\n<p>caf\xE9</p>\r\n</body>\r\n</html>\r\n",
              false},
             {"ascii.txt", "plain\r\n", false},
         }) {
        if (frmMessages)
            frmMessages->Memo().Lines().Clear();
        const std::string path = TestSandbox::WriteFile(c.Name, c.Bytes);
        Restart({path});
        EXPECT_EQ(Messages(), c.Utf8 ? TLines{c.Name + said} : TLines{}) << c.Name;
        Trigger("Save1");
        EXPECT_EQ(ReadFileBytes(path), c.Bytes) << c.Name;
    }
}

// Text pasted from the desktop's clipboard or committed by an input method keeps the characters
// the code page has; each other character becomes "?", and the messages window says how many.
TEST_F(MainFormDocuments, CharactersTheCodePageLacksAreCounted)
{
    QtClipboard clipboard;
    IClipboard* const previous = SetClipboardBackend(&clipboard);
    Start({Page("page.txt", "\r\n")});
    struct Case {
        const char* Name;
        std::function<void(const QString&)> Bring;
        QString Text;
        std::string Typed;
        const char* Message;
    };
    const auto paste = [this](const QString& Text) {
        QGuiApplication::clipboard()->setText(Text);
        // Edit > Paste, enabled as the update timer and the menu's opening enable it.
        W().tmrUpdateTimer();
        W().Edit1Click();
        Trigger("Paste1");
    };
    const auto compose = [this](const QString& Text) {
        QInputMethodEvent commit;
        commit.setCommitString(Text);
        QApplication::sendEvent(W().CurrentEditorWidget(), &commit);
        QApplication::processEvents();
    };
    for (const Case& c : std::initializer_list<Case>{
             {"paste", paste, QString::fromUtf8("\xE2\x86\x92 \xE6\x97\xA5\xE6\x9C\xAC"), "? ??",
              "3 character(s) of the pasted text are not in the Windows-1252 code page and were replaced by \"?\""},
             {"paste of a character beyond the basic plane", paste, QString::fromUtf8("a\xF0\x9F\x98\x80" "b"), "a?b",
              "1 character(s) of the pasted text are not in the Windows-1252 code page and were replaced by \"?\""},
             {"paste the code page holds", paste, QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80", nullptr},
             {"input method", compose, QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC\xC3\xA9"), "??\xE9",
              "2 character(s) from the input method are not in the Windows-1252 code page and were replaced by \"?\""},
             {"input method the code page holds", compose, QString::fromUtf8("\xC3\xBC"), "\xFC", nullptr},
         }) {
        if (frmMessages)
            frmMessages->Memo().Lines().Clear();
        Editor().SelectAll();
        Editor().SetSelText("");
        c.Bring(c.Text);
        EXPECT_EQ(Text(), TLines{c.Typed}) << c.Name;
        EXPECT_EQ(Messages(), c.Message ? TLines{c.Message} : TLines{}) << c.Name;
    }
    SetClipboardBackend(previous);
}

namespace {

// Large files are those above a few hundred bytes here, so that a small page takes their road.
class LargeFiles : public MainFormDocuments {
protected:
    void SetUp() override
    {
        MainFormDocuments::SetUp();
        SetBackgroundReadBytes(200);
    }
    void TearDown() override
    {
        SetBackgroundReadBytes(DefaultBackgroundReadBytes);
        MainFormDocuments::TearDown();
    }
    static std::string LargePage(const std::string& Name)
    {
        std::string text;
        for (int i = 0; i < 100; ++i)
            text += "<P>line " + std::to_string(i) + "</P>\r\n";
        return Page(Name, text);
    }
    // Runs Step on the progress window of the next large file's opening, once it shows.
    void OnProgressWindow(std::function<void(QDialog&)> Step)
    {
        FWatch = std::make_unique<QTimer>();
        FWatch->setInterval(5);
        QObject::connect(FWatch.get(), &QTimer::timeout, [this, Step] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* form = qobject_cast<QDialog*>(widget);
                if (form && form->isVisible() && form->findChild<QProgressBar*>()) {
                    FWatch->stop();
                    Step(*form);
                    return;
                }
            }
        });
        FWatch->start();
    }
    static void Cancel(QDialog& Form)
    {
        for (QPushButton* button : Form.findChildren<QPushButton*>())
            if (button->text() == "Cancel")
                return button->click();
        ADD_FAILURE() << "no Cancel button";
    }

    std::unique_ptr<QTimer> FWatch;
};

}  // namespace

// A large file is read behind a progress window that names it: meanwhile the window answers, and
// a file handed over by another instance and a close wait until the reading is done (the window
// is not closed under it).
TEST_F(LargeFiles, AreReadBehindAProgressWindow)
{
    const std::string first = Page("first.html");
    const std::string large = LargePage("large.html");
    const std::string handed = Page("handed.html");
    Start({first});
    std::string label;
    int documentsMeanwhile = -1;
    OnProgressWindow([&](QDialog& Form) {
        for (QLabel* text : Form.findChildren<QLabel*>())
            label += text->text().toStdString();
        EXPECT_EQ(W().DefaultHandler(0, 0, 0), 0x123469);
        const TAtom atom = GlobalAddAtom(handed);
        W().DefaultHandler(0x401, atom, 0);
        GlobalDeleteAtom(atom);
        EXPECT_FALSE(W().close());
        QApplication::processEvents();
        documentsMeanwhile = W().DocumentCount();
    });
    W().OpenFileByName(large);
    EXPECT_NE(label.find("large.html"), std::string::npos) << label;
    EXPECT_EQ(documentsMeanwhile, 2);
    ASSERT_GE(W().DocumentCount(), 2);
    EXPECT_EQ(W().DocumentPath(1), large);
    EXPECT_EQ(W().DocumentEditor(1)->Editor().Lines().Count(), 100);
    EXPECT_EQ(W().DocumentEditor(1)->Editor().Lines()[0], "<p>line 0</p>");
    EXPECT_TRUE(W().DocumentEditor(1)->Editor().Modified());  // the tags' case changed
    EXPECT_TRUE(W().isVisible());
    // The large page was changed on opening: closing asks about it.
    Dialogs.MessageAnswers.push_back(IDNO);
    QApplication::processEvents();
    EXPECT_FALSE(W().isVisible());
    std::vector<std::string> closed = W().MRUFileList().Items().ToVector();
    std::sort(closed.begin(), closed.end());
    std::vector<std::string> want{first, large, handed};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(closed, want);
}

// Cancel ends the opening without a tab or a message; on the command line, the files after the
// cancelled one are still opened.
TEST_F(LargeFiles, CancelLeavesNoTabAndNoMessage)
{
    const std::string large = LargePage("large.html");
    const std::string after = Page("after.html");
    OnProgressWindow(Cancel);
    Start({large, after});
    ASSERT_EQ(W().DocumentCount(), 1);
    EXPECT_EQ(W().DocumentPath(0), after);

    const size_t before = Dialogs.Messages().size();
    Dialogs.OpenAnswers.push_back(std::vector<std::string>{large});
    OnProgressWindow(Cancel);
    Trigger("Open1");
    EXPECT_EQ(W().DocumentCount(), 1);
    EXPECT_FALSE(W().IsFileOpen(large));
    EXPECT_EQ(Dialogs.Messages().size(), before);
    // Opened again, it opens.
    Dialogs.OpenAnswers.push_back(std::vector<std::string>{large});
    Trigger("Open1");
    EXPECT_TRUE(W().IsFileOpen(large));
}

// A file larger than a document holds is refused at once, before any of it is read, by a message
// that names it and says why.
TEST_F(LargeFiles, OneLargerThanADocumentHoldsIsRefusedAtOnce)
{
    const std::string huge = TestSandbox::Folder() + "huge.html";
    std::ofstream(huge).close();
    std::filesystem::resize_file(huge, MaxDocumentBytes + 1);
    Start({});
    bool progressShown = false;
    OnProgressWindow([&](QDialog& Form) {
        progressShown = true;
        Cancel(Form);
    });
    const size_t before = Dialogs.Messages().size();
    const auto start = std::chrono::steady_clock::now();
    Dialogs.OpenAnswers.push_back(std::vector<std::string>{huge});
    Trigger("Open1");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(progressShown);
    EXPECT_FALSE(W().IsFileOpen(huge));
    ASSERT_EQ(Dialogs.Messages().size(), before + 1);
    const std::string message = Dialogs.Messages().back();
    EXPECT_NE(message.find("\"" + huge + "\""), std::string::npos) << message;
    EXPECT_NE(message.find("2147483648 bytes"), std::string::npos) << message;
}
