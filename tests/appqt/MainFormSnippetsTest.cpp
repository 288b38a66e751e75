// The main window's snippet commands end to end: Update code snippets over a project's pages on
// disk (and when it cannot write them), cancelling a run, the recovery wizard and the Body snatcher.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "app/qt/MessagesForm.h"
#include "app/qt/SnippetWiz.h"
#include "app/qt/UpdateCodeSnippetsForm.h"
#include "editor/qt/CodeEditWidget.h"
#include "platform/Clipboard.h"
#include "platform/FileSystem.h"
#include "platform/TestReadOnlyFolder.h"
#include "support/TestSandbox.h"

namespace {

using TLines = std::vector<std::string>;

// A file this process cannot write: its mode for an ordinary user; for root, whom no mode stops,
// the immutable attribute.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& File) : FFile(File) { FDone = Set(true); }
    ~ReadOnlyFile() { Set(false); }
    bool Done() const { return FDone; }

private:
    bool Set(bool On)
    {
        if (::geteuid() != 0)
            return ::chmod(FFile.c_str(), On ? 0444 : 0644) == 0;
        const int fd = ::open(FFile.c_str(), O_RDONLY);
        int flags = 0;
        bool done = false;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = On ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
        return done;
    }
    std::string FFile;
    bool FDone = false;
};

class MainFormSnippets : public MainWindowFixture {
protected:
    // A project file listing Pages, made the last used project so that the window starts with it.
    std::string UseProject(const TLines& Pages)
    {
        std::string text = "[ProjectFiles]\r\n";
        for (size_t i = 0; i < Pages.size(); ++i)
            text += "File" + std::to_string(i + 1) + "=" + Pages[i] + "\r\n";
        text += "[BaggageFiles]\r\n[Project]\r\nSorted=0\r\n";
        const std::string project = TestSandbox::WriteFile("site/site.bsj", text);
        WriteIni("[LastUsedProject]\r\nFileName=" + project + "\r\n");
        return project;
    }
    static std::string Snippet(const std::string& Name, const std::string& Text)
    {
        return TestSandbox::WriteFile("app/snippets/" + Name, Text);
    }
    static TLines Messages() { return frmMessages ? frmMessages->Memo().Lines().ToVector() : TLines{}; }
    static ino_t Inode(const std::string& Path)
    {
        struct stat st {};
        ::stat(Path.c_str(), &st);
        return st.st_ino;
    }
};

bool EndsWith(const std::string& S, const std::string& End)
{
    return S.size() >= End.size() && S.compare(S.size() - End.size(), End.size(), End) == 0;
}

const std::string OldNav = "<!--CS:START:nav.bcn-->\r\n<!--Snippet:Nav-->\r\n<a href=\"old.html\">Old</a>\r\n"
                           "<!--CS:END:nav.bcn-->";

}  // namespace

// Three pages use one snippet; the snippet is edited; Update rewrites the three blocks on disk and
// nothing else: each page keeps its line ends and the text around its block; a page without a
// block is not written at all; the open document is left alone and named in the messages.
TEST_F(MainFormSnippets, UpdateBringsEveryPageOfTheProjectUpToDate)
{
    Snippet("nav.bcn", "<!--Snippet:Nav-->\r\n<a href=\"old.html\">Old</a>\r\n");
    const std::string a = Page("site/a.html", "<html>\r\n<body>\r\n" + OldNav + "\r\n</body>\r\n</html>\r\n");
    const std::string b = Page("site/sub/b.htm",
                               "<table>\n<td>menu: <!--CS:START:nav.bcn-->\n<a href=\"old.html\">Old</a>\n"
                               "<!--CS:END:nav.bcn--> end</td>\n</table>");
    const std::string c = Page("site/c.html", "<p>\r\n" + OldNav + "\r\n<!--CS:START:gone.bcn-->\r\nkept\r\n"
                                              "<!--CS:END:gone.bcn-->\r\n</p>\r\n");
    const std::string plain = Page("site/plain.html", "<p>no snippets</p>\r\n");
    const ino_t plainInode = Inode(plain);
    UseProject({a, b, TestSandbox::Folder() + "site/missing.html", c, plain});
    Start();
    ASSERT_FALSE(W().ProjectFileName().empty());
    W().OpenDocumentTab(a, false);
    const TLines openText = Text();

    Snippet("nav.bcn", "<!--Snippet:Nav-->\r\n<a href=\"new.html\">New</a>\r\n<a href=\"two.html\">Two</a>\r\n");
    Trigger("Updatecodesnippets1");

    const std::string newNav = "<!--CS:START:nav.bcn-->\r\n<!--Snippet:Nav-->\r\n<a href=\"new.html\">New</a>\r\n"
                               "<a href=\"two.html\">Two</a>\r\n<!--CS:END:nav.bcn-->";
    EXPECT_EQ(ReadFileBytes(a), "<html>\r\n<body>\r\n" + newNav + "\r\n</body>\r\n</html>\r\n");
    EXPECT_EQ(ReadFileBytes(b), "<table>\n<td>menu: <!--CS:START:nav.bcn-->\n<!--Snippet:Nav-->\n"
                                "<a href=\"new.html\">New</a>\n<a href=\"two.html\">Two</a>\n"
                                "<!--CS:END:nav.bcn--> end</td>\n</table>");
    EXPECT_EQ(ReadFileBytes(c), "<p>\r\n" + newNav + "\r\n<!--CS:START:gone.bcn-->\r\nkept\r\n"
                                                     "<!--CS:END:gone.bcn-->\r\n</p>\r\n");
    EXPECT_EQ(ReadFileBytes(plain), "<p>no snippets</p>\r\n");
    EXPECT_EQ(Inode(plain), plainInode) << "a page that would not change is not written";

    EXPECT_EQ(Dialogs.Messages(), TLines{"3 code snippet(s) updated."});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmUpdateCodeSnippets, nullptr) << "the window frees itself";
    EXPECT_EQ(Text(), openText) << "open documents are not touched";
    const TLines messages = Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        a + " was rewritten on disk by Update code snippets; its open document still shows the text "
                            "it had."),
              messages.end());

    // Without a project nothing is processed.
    WriteIni("");
    Dialogs.MessageAnswers.clear();
    Restart({});
    ASSERT_TRUE(W().ProjectFileName().empty());
    Trigger("Updatecodesnippets1");
    EXPECT_EQ(Dialogs.Messages().back(), "0 code snippet(s) updated.");
}

// An open page that Update code snippets rewrote keeps its document as it was, and its line in the
// messages window; saving that document then asks before it would undo the update.
TEST_F(MainFormSnippets, SavingAPageTheUpdateRewroteAsksFirst)
{
    Snippet("nav.bcn", "<!--Snippet:Nav-->\r\n<a href=\"old.html\">Old</a>\r\n");
    const std::string a = Page("site/a.html", "<html>\r\n" + OldNav + "\r\n</html>\r\n");
    UseProject({a});
    Start();
    W().OpenDocumentTab(a, false);
    const TLines openText = Text();
    Snippet("nav.bcn", "<!--Snippet:Nav-->\r\n<a href=\"new.html\">New</a>\r\n");
    Trigger("Updatecodesnippets1");
    const std::string updated = ReadFileBytes(a);
    ASSERT_NE(updated.find("new.html"), std::string::npos);
    const std::string rewritten =
        a + " was rewritten on disk by Update code snippets; its open document still shows the text it had.";

    Dialogs.MessageAnswers = {IDNO};
    Trigger("Save1");
    EXPECT_EQ(Dialogs.Messages().back(), a + " has changed on disk since it was opened or saved. Overwrite it?");
    EXPECT_EQ(ReadFileBytes(a), updated);
    EXPECT_EQ(Text(), openText);
    const TLines messages = Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), rewritten), messages.end());

    Dialogs.MessageAnswers = {IDYES};
    Trigger("Save1");
    EXPECT_EQ(ReadFileBytes(a).find("new.html"), std::string::npos) << "Yes writes the document's text";
}

// A page that cannot be written stops the run: it keeps its bytes, the pages after it are not
// touched, and the report says why and how many blocks were rewritten before.
TEST_F(MainFormSnippets, UpdateLeavesAPageItCannotWriteAsItWas)
{
    Snippet("nav.bcn", "new\r\n");
    const std::string ok = Page("site/ok.html", OldNav + "\r\n");
    const std::string p = Page("site/ro/p.html", OldNav + "\r\n");
    const std::string q = Page("site/ro/q.html", OldNav + "\r\n");
    UseProject({ok, p, q});
    Start();
    {
        const ReadOnlyFile roP(p);
        const ReadOnlyFile roQ(q);
        const ReadOnlyFolder roFolder(TestSandbox::Folder() + "site/ro");
        if (!roP.Done() || !roQ.Done() || !roFolder.Done())
            GTEST_SKIP() << "this file system cannot make a file read-only for root";
        Trigger("Updatecodesnippets1");
    }
    EXPECT_EQ(ReadFileBytes(ok), "<!--CS:START:nav.bcn-->\r\nnew\r\n<!--CS:END:nav.bcn-->\r\n");
    EXPECT_EQ(ReadFileBytes(p), OldNav + "\r\n");
    EXPECT_EQ(ReadFileBytes(q), OldNav + "\r\n");
    const TLines shown = Dialogs.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(p), std::string::npos) << shown[0];
    EXPECT_TRUE(EndsWith(shown[0], "\n\n1 code snippet(s) updated.")) << shown[0];
    EXPECT_NE(std::find(Dialogs.Calls().begin(), Dialogs.Calls().end(), "beep 16"), Dialogs.Calls().end());
}

// With the disk full, every page keeps its bytes, and no temporary file is left beside them.
TEST_F(MainFormSnippets, UpdateWithTheDiskFullLeavesEveryPageAsItWas)
{
    Snippet("nav.bcn", std::string(4000, 'n') + "\r\n");
    const TLines pages = {Page("site/a.html", OldNav + "\r\n"), Page("site/b.html", "x\r\n" + OldNav + "\r\n"),
                          Page("site/c.html", OldNav)};
    UseProject(pages);
    Start();
    {
        const TFileSizeLimit full(1024);
        Trigger("Updatecodesnippets1");
    }
    EXPECT_EQ(ReadFileBytes(pages[0]), OldNav + "\r\n");
    EXPECT_EQ(ReadFileBytes(pages[1]), "x\r\n" + OldNav + "\r\n");
    EXPECT_EQ(ReadFileBytes(pages[2]), OldNav);
    std::vector<std::string> entries;
    for (const TSearchRec& e : FindEntries(TestSandbox::Folder() + "site/", "*"))
        entries.push_back(e.Name);
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (TLines{"a.html", "b.html", "c.html", "site.bsj"}));
    const TLines shown = Dialogs.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(EndsWith(shown[0], "\n\n0 code snippet(s) updated.")) << shown[0];
}

// Closing the window while the run goes on cancels it before the next page, and so does Cancel
// once the user confirms; the window goes once the run has ended, after its report.
TEST_F(MainFormSnippets, ClosingTheUpdateWindowOrCancelStopsTheRun)
{
    Snippet("nav.bcn", "new\r\n");
    const std::string a = Page("site/a.html", OldNav + "\r\n");
    const std::string project = UseProject({a});
    Start();
    struct Case {
        const char* What;
        bool Close;  // else the Cancel button
        int Answer;
        bool Cancelled;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"the window closed", true, 0, true},
             {"Cancel, confirmed", false, IDYES, true},
             {"Cancel, not confirmed", false, IDNO, false},
         }) {
        Dialogs.MessageAnswers = {c.Answer};
        const size_t shown = Dialogs.Messages().size();
        QPointer<TfrmUpdateCodeSnippets> form = new TfrmUpdateCodeSnippets(&W());
        frmUpdateCodeSnippets = form;
        form->ProjectFile = project;
        form->show();
        form->tmrStartIt->stop();
        // This arrives while the run processes pending messages before the first page.
        QTimer::singleShot(0, form, [form, &c] {
            if (c.Close)
                form->close();
            else
                form->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        });
        form->RunUpdate();
        EXPECT_EQ(form->Cancelled, c.Cancelled) << c.What;
        EXPECT_EQ(ReadFileBytes(a), c.Cancelled ? OldNav + "\r\n"
                                                : "<!--CS:START:nav.bcn-->\r\nnew\r\n<!--CS:END:nav.bcn-->\r\n")
            << c.What;
        EXPECT_EQ(Dialogs.Messages().back(), c.Cancelled ? "0 code snippet(s) updated." : "1 code snippet(s) updated.")
            << c.What;
        EXPECT_EQ(Dialogs.Messages().size(), shown + (c.Close ? 1 : 2)) << c.What;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull()) << c.What;
        EXPECT_EQ(frmUpdateCodeSnippets, nullptr) << c.What;
    }
}

// The wizard from the Tools menu: the page's blocks are listed, the snippet chosen stays chosen when
// the output file is picked, Finish writes the block's inner lines, and the file is opened.
TEST_F(MainFormSnippets, TheRecoveryWizardWritesTheChosenBlockAndOpensIt)
{
    const std::string page = Page("site/page.html", "<p>\n<!--CS:START:nav.bcn-->\n<a>nav</a>\n<!--CS:END:nav.bcn-->\n"
                                                    "<!--CS:START:forms/login.bcn-->\n<!--Snippet:Login-->\n<form>\n"
                                                    "<!--CS:END:forms/login.bcn-->\n");
    const std::string out = TestSandbox::AppFolder() + "snippets/login.bcn";
    ForceDirectories(TestSandbox::AppFolder() + "snippets");
    Start();
    Dialogs.OpenAnswers = {std::vector<std::string>{page}};
    Dialogs.SaveAnswers = {out};
    TLines seen;
    QTimer::singleShot(0, &W(), [&] {
        TSnippetWiz* wiz = frmSnippetWiz;
        ASSERT_NE(wiz, nullptr);
        auto button = [wiz](const char* Name) { return wiz->findChild<QAbstractButton*>(QString::fromLatin1(Name)); };
        EXPECT_FALSE(button("btnBack")->isEnabled());
        button("btnNext")->click();
        EXPECT_EQ(wiz->PageIndex(), 1);
        EXPECT_EQ(wiz->findChild<QLabel*>(QStringLiteral("lblSnippetCount"))->text().toStdString(), "File not found!");
        EXPECT_FALSE(button("btnNext")->isEnabled());
        button("SpeedButton1")->click();
        EXPECT_EQ(wiz->findChild<QLabel*>(QStringLiteral("lblSnippetCount"))->text().toStdString(),
                  "2 code snippet(s)");
        button("btnNext")->click();
        auto* combo = wiz->findChild<QComboBox*>(QStringLiteral("cboSnippets"));
        for (int i = 0; i < combo->count(); ++i)
            seen.push_back(combo->itemText(i).toStdString());
        combo->setCurrentIndex(1);
        button("sbtnSaveAs")->click();
        EXPECT_EQ(combo->currentIndex(), 1) << "the chosen snippet stays chosen";
        EXPECT_EQ(Dialogs.FileDialogs.back().InitialDir, TestSandbox::AppFolder() + "snippets/");
        button("btnNext")->click();
        EXPECT_EQ(button("btnNext")->text().toStdString(), "&Finish");
        button("btnNext")->click();
    });
    Trigger("SnippetrecoveryWizard1");
    EXPECT_EQ(seen, (TLines{"nav.bcn", "forms/login.bcn"}));
    EXPECT_EQ(ReadFileBytes(out), "<!--Snippet:Login-->\r\n<form>\r\n");
    EXPECT_EQ(Dialogs.Messages().back(), out + " has been successfully created.");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmSnippetWiz, nullptr);
    EXPECT_EQ(W().DocumentPath(W().DocumentCount() - 1), out);

    // Cancelled, it writes and opens nothing.
    const int documents = W().DocumentCount();
    QTimer::singleShot(0, &W(), [] { frmSnippetWiz->findChild<QPushButton*>(QStringLiteral("btnClose"))->click(); });
    Trigger("SnippetrecoveryWizard1");
    EXPECT_EQ(W().DocumentCount(), documents);
}

TEST_F(MainFormSnippets, TheBodySnatcherCopiesTheBodyTag)
{
    // A BODY tag over several lines, as generated manuals write it: the attributes stay apart.
    const std::string page =
        Page("site/page.html", "<html>\n<BODY\nCLASS=\"BOOK\"\nbgcolor=\"#FFFFFF\"\ntext=\"black\">\n</html>\n");
    const std::string text = Page("site/notes.txt", "no body here\n");
    Start();
    Dialogs.OpenAnswers = {std::vector<std::string>{page}, std::vector<std::string>{text}, std::nullopt};
    Trigger("Bodysnatcher1");
    EXPECT_EQ(ClipboardGetText(), "<BODY CLASS=\"BOOK\" bgcolor=\"#FFFFFF\" text=\"black\">");
    Trigger("Bodysnatcher1");
    Trigger("Bodysnatcher1");  // cancelled: nothing more
    EXPECT_EQ(Dialogs.Messages(), (TLines{"The body from " + page + " was copied to the clipboard",
                                          "No body was found in " + text}));
    EXPECT_EQ(ClipboardGetText(), "<BODY CLASS=\"BOOK\" bgcolor=\"#FFFFFF\" text=\"black\">");
}
