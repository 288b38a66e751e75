/*
 * Runs the snippet update behind a small progress window. ShowUpdate opens the window modally; its
 * first activation arms a timer, and the timer starts RunUpdate, which walks the pages in
 * UpdatePages, waits briefly, reports the count and closes. The work runs on the window's own
 * thread, so it handles pending events between steps, and clicks on Cancel or attempts to close
 * arrive in the middle of the loop. Those handlers only set Cancelled while FRunning is set; the
 * loop reads the flag before it touches the next page.
 */
#include "UpdateCodeSnippetsForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>

#include "ShowErrors.h"
#include "app/ProgramStart.h"
#include "app/SnippetMarkers.h"
#include "app/SnippetUpdate.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/ScreenCursor.h"
#include "platform/qt/QtText.h"
#include "ui_UpdateCodeSnippetsForm.h"

TfrmUpdateCodeSnippets* frmUpdateCodeSnippets = nullptr;

namespace {

constexpr int StartDelay = 750;
// Milliseconds the finished window stays on screen before the report appears.
constexpr int FinishPause = 512;
constexpr const char* SSearching = "Searching for next snippet...";
constexpr const char* SCancelQuestion =
    "Should you cancel at this point some files will not be updated, cancel anyway?";

}  // namespace

TfrmUpdateCodeSnippets::TfrmUpdateCodeSnippets(QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TfrmUpdateCodeSnippets>())
{
    ui->setupUi(this);
    // The window frees itself, so whoever opened it must not delete it or use a plain pointer to
    // it after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed dialog with the system menu only.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    // Has to follow setupUi, which gives the window the size that is frozen here.
    setFixedSize(size());
    tmrStartIt = new QTimer(this);
    tmrStartIt->setObjectName(QStringLiteral("tmrStartIt"));
    tmrStartIt->setInterval(StartDelay);
    tmrStartIt->setSingleShot(true);
    connect(tmrStartIt, &QTimer::timeout, this, [this] { RunShowingErrors([&] { tmrStartItTimer(); }); });
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { RunShowingErrors([&] { btnCancelClick(); }); });
}

TfrmUpdateCodeSnippets::~TfrmUpdateCodeSnippets()
{
    // Only the window the global points to clears it, so the next ShowUpdate creates a new one
    // instead of using a freed one.
    if (frmUpdateCodeSnippets == this)
        frmUpdateCodeSnippets = nullptr;
}

void TfrmUpdateCodeSnippets::ShowUpdate(QWidget* Parent, const std::string& ProjectFile,
                                        std::function<void(const std::string& Page)> OnPageRewritten)
{
    if (!frmUpdateCodeSnippets)
        frmUpdateCodeSnippets = new TfrmUpdateCodeSnippets(Parent);
    // The window can already be deleted when exec() returns. The QPointer turns null then, where a
    // plain pointer would dangle in the check below.
    QPointer<TfrmUpdateCodeSnippets> form = frmUpdateCodeSnippets;
    form->ProjectFile = ProjectFile;
    form->FolderMode = false;
    form->Folder.clear();
    form->OnPageRewritten = std::move(OnPageRewritten);
    form->exec();
    if (form && !form->Running())
        form->close();
}

int TfrmUpdateCodeSnippets::Replaced() const { return ui->sedtReplaced->value(); }

bool TfrmUpdateCodeSnippets::event(QEvent* E)
{
    if (E->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(E);
}

void TfrmUpdateCodeSnippets::showEvent(QShowEvent* E)
{
    QDialog::showEvent(E);
    // Where no window manager activates windows (the offscreen platform), being shown counts.
    if (!E->spontaneous())
        FormActivate();
}

void TfrmUpdateCodeSnippets::FormActivate()
{
    // Once per window: the activations that follow a question box start nothing.
    if (FArmed)
        return;
    // Set before the timer starts and not cleared again, so showEvent and WindowActivate may both
    // arrive, in either order, and still start one run.
    FArmed = true;
    tmrStartIt->start();
}

void TfrmUpdateCodeSnippets::tmrStartItTimer()
{
    tmrStartIt->stop();
    RunUpdate();
}

void TfrmUpdateCodeSnippets::btnCancelClick()
{
    // During a run this click is handled inside ProcessMessages, so no page is worked on while the
    // question is open. Only Yes sets the flag.
    if (BeepAndAsk(SCancelQuestion, "Confirm", MB_YESNO | MB_ICONQUESTION) == IDYES)
        Cancelled = true;
}

void TfrmUpdateCodeSnippets::closeEvent(QCloseEvent* E)
{
    if (FRunning) {
        // The run is inside this window's handlers: it ends first, then closes the window.
        Cancelled = true;
        // Accepting the event would let the window be deleted while UpdatePages is still using it.
        E->ignore();
        return;
    }
    QDialog::closeEvent(E);
}

void TfrmUpdateCodeSnippets::reject()
{
    // Escape comes here without a close event, so the same guard is needed.
    if (FRunning) {
        Cancelled = true;
        return;
    }
    QDialog::reject();
}

void TfrmUpdateCodeSnippets::ProcessMessages() { QApplication::processEvents(QEventLoop::AllEvents); }

void TfrmUpdateCodeSnippets::RunUpdate()
{
    FRunning = true;
    ui->animBusy->setRange(0, 0);
    ui->btnCancel->setEnabled(true);
    ui->btnCancel->repaint();
    std::string failure;
    // A failure is kept as text rather than passed on, so the steps below still run: the busy
    // display stops, FRunning is cleared and the window closes.
    try {
        if (FolderMode)
            UpdateFolderFiles();
        else
            UpdateProjectFiles();
    } catch (const Exception& E) {
        failure = E.Message();
    } catch (const std::exception& E) {
        failure = E.what();
    }
    ProcessMessages();
    {
        // The local event loop keeps the window painted during the pause. FRunning is still set,
        // so closing now is only noted and cannot delete the window here. The block ends the
        // hourglass before the message box opens.
        const THourGlass pause;
        QEventLoop wait;
        QTimer::singleShot(FinishPause, &wait, &QEventLoop::quit);
        wait.exec();
    }
    ui->animBusy->setRange(0, 1);
    // Must come before close(), which closeEvent would otherwise refuse.
    FRunning = false;
    const std::string count = std::to_string(Replaced()) + SSnippetsUpdated;
    if (!failure.empty()) {
        BeepAndAsk(failure + "\n\n" + count, ApplicationTitle, MB_OK | MB_ICONHAND);
    } else {
        Dialogs().Beep(MB_ICONEXCLAMATION);
        Dialogs().MessageBox(count, ApplicationTitle, MB_OK | MB_ICONASTERISK);
    }
    close();
}

void TfrmUpdateCodeSnippets::UpdateProjectFiles() { UpdatePages(SnippetUpdateProjectPages(ProjectFile)); }

void TfrmUpdateCodeSnippets::UpdateFolderFiles() { UpdatePages(SnippetUpdateFolderPages(Folder)); }

void TfrmUpdateCodeSnippets::UpdatePages(const std::vector<std::string>& Pages)
{
    TSnippetSource snippets(SnippetsFolder());
    for (const std::string& page : Pages) {
        // Checked on both sides of ProcessMessages: the flag may be set from the previous page, or
        // by a click handled just now. A page already begun is finished first.
        if (Cancelled)
            break;
        ProcessMessages();
        if (Cancelled)
            break;
        if (!FileExists(page))
            continue;
        ui->edtCurrentFile->setText(FileNameToQString(page));
        ui->edtCodeSnippet->setText(QString::fromLatin1(SSearching));
        ProcessMessages();
        bool rewritten = false;
        const int replaced = ::UpdateSnippetsInFile(page, snippets, &rewritten);
        // The box itself holds the running total that Replaced() reads: with 4 shown and 3 blocks
        // replaced, it becomes 7.
        ui->sedtReplaced->setValue(ui->sedtReplaced->value() + replaced);
        ui->sedtReplaced->repaint();
        // Calling an empty std::function throws, so the callback is tested as well.
        if (rewritten && OnPageRewritten)
            OnPageRewritten(page);
        ProcessMessages();
    }
}
