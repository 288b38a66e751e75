/*
 * Runs a text search over a project's pages in a modal dialog with an entry page, a progress page
 * and a results page. The Search button creates FSearch and starts a timer, whose ticks advance
 * the search in short slices on the window's own thread. Cancel only sets FCancelled, which the
 * next tick notices; a finished or cancelled search fills the results list before FSearch is
 * dropped. Closing the dialog stops the timer as well. The global FindInProjectDlg points to the
 * current dialog until its destructor clears it.
 */
#include "FindInProjectDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <climits>
#include <exception>

#include "MainForm.h"
#include "ShowErrors.h"
#include "app/FindInProject.h"
#include "app/KivUtils.h"
#include "app/MRUFileList.h"
#include "app/Project.h"
#include "app/ProgramStart.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/qt/QtText.h"
#include "ui_FindInProjectDlg.h"

TFindInProjectDlg* FindInProjectDlg = nullptr;

namespace {

constexpr int FindPage = 0;
constexpr int SearchingPage = 1;
constexpr int ResultsPage = 2;
constexpr int PathWidth = 180;
// Each step reads about this much of a page; a timer tick runs steps for about this long, so that
// the window answers between ticks without the search crawling.
constexpr size_t StepBytes = 256 * 1024;
constexpr qint64 TickMilliseconds = 30;


// The progress bar takes int, so larger sizes are capped: 3,000,000,000 bytes becomes
// 2,147,483,647, and positions above that leave the bar full.
int ProgressValue(size_t Bytes) { return Bytes > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(Bytes); }

}  // namespace

TFindInProjectDlg::TFindInProjectDlg(QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TFindInProjectDlg>()), FStepBytes(StepBytes)
{
    ui->setupUi(this);
    // Closing deletes the dialog and the destructor then clears FindInProjectDlg, so the next
    // ShowFindInProject builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The project file is shown, not edited: its field has the button face, as read-only fields do.
    QPalette face = ui->edtProject->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    ui->edtProject->setPalette(face);
    ui->lvFoundInFiles->setColumnWidth(0, 300);
    ui->lvFoundInFiles->setColumnWidth(1, 100);
    FStepTimer = new QTimer(this);
    // An interval of 0 fires once the event loop has handled what is waiting, so the search runs
    // on without pauses while clicks still get through.
    FStepTimer->setInterval(0);
    connect(FStepTimer, &QTimer::timeout, this, [this] { SearchStep(); });
    connect(ui->edtFind, &QLineEdit::textChanged, this, [this] { edtFindChange(); });
    // An exception must not escape into Qt's event loop, so handlers that read the project or open
    // a document run inside RunShowingErrors.
    connect(ui->btnSearch, &QPushButton::clicked, this, [this] { RunShowingErrors([&] { btnSearchClick(); }); });
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(ui->btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    connect(ui->lvFoundInFiles, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* Item) { lvFoundInFilesChange(Item); });
    connect(ui->lvFoundInFiles, &QTreeWidget::itemDoubleClicked, this,
            [this] { RunShowingErrors([&] { sbtnOpenFileClick(); }); });
    connect(ui->sbtnOpenFile, &QToolButton::clicked, this, [this] { RunShowingErrors([&] { sbtnOpenFileClick(); }); });
}

TFindInProjectDlg::~TFindInProjectDlg()
{
    if (FindInProjectDlg == this)
        FindInProjectDlg = nullptr;
}

void TFindInProjectDlg::ShowFindInProject(QWidget* Parent, const std::string& ProjectFile)
{
    if (!FindInProjectDlg)
        FindInProjectDlg = new TFindInProjectDlg(Parent);
    // QPointer turns null when the dialog is deleted, so the test after exec does not touch freed
    // memory.
    QPointer<TFindInProjectDlg> form = FindInProjectDlg;
    form->SetProjectFile(ProjectFile);
    form->exec();
    // Closed by its own means it frees itself; one that went by a rejection alone goes now.
    if (form)
        form->close();
}

void TFindInProjectDlg::SetProjectFile(const std::string& FileName)
{
    ui->Notebook1->setCurrentIndex(FindPage);
    FCancelled = false;
    ui->edtProject->setText(FileNameToQString(FileName));
}

int TFindInProjectDlg::PageIndex() const { return ui->Notebook1->currentIndex(); }

// From this call on, a tick makes at most one step of Bytes whatever the clock says, so its pace
// no longer depends on the machine's speed.
void TFindInProjectDlg::SetTickBudget(size_t Bytes)
{
    FStepBytes = Bytes;
    FOneStepPerTick = true;
}

bool TFindInProjectDlg::Searching() const { return FStepTimer->isActive(); }

void TFindInProjectDlg::edtFindChange() { ui->btnSearch->setEnabled(!ui->edtFind->text().isEmpty()); }

void TFindInProjectDlg::btnSearchClick()
{
    FCancelled = false;
    ui->Notebook1->setCurrentIndex(SearchingPage);
    SearchProject();
}

// The dialog stays open: the next tick skips the loop and shows the results FSearch holds by then.
void TFindInProjectDlg::btnCancelClick() { FCancelled = true; }

void TFindInProjectDlg::SearchProject()
{
    ui->lvFoundInFiles->clear();
    FShownFile = 0;
    FSearch = std::make_unique<TProjectSearch>(ReadProjectPages(FileNameFromQString(ui->edtProject->text())),
                                               FromQString(ui->edtFind->text()), ui->cbxCaseSensitive->isChecked());
    FStepTimer->start();
}

void TFindInProjectDlg::SearchStep()
{
    if (!FSearch)
        return StopSearch();
    QElapsedTimer clock;
    clock.start();
    try {
        while (!FCancelled) {
            const bool more = FSearch->Step(FStepBytes);
            // The label and the bar's range change only with the file, so they are not worked out
            // again at each step. The maximum is set before the value because QProgressBar ignores
            // a value above its maximum.
            if (FSearch->FileNumber() != FShownFile) {
                FShownFile = FSearch->FileNumber();
                const std::string& file = FSearch->CurrentFile();
                ui->lblCurrentFile->setText(QStringLiteral("Processing: ") + FileNameToQString(ShortenPath(file)) +
                                            ToQString(" (" + GetFileSizeText(file) + ")"));
                ui->pbCurrentFile->setMaximum(ProgressValue(FSearch->Size()));
            }
            ui->pbCurrentFile->setValue(ProgressValue(FSearch->Position()));
            if (!more)
                break;
            // Tested after a step, so a tick makes progress however slow that step was. The timer
            // stays active, and the next tick carries on.
            if (FOneStepPerTick || clock.elapsed() >= TickMilliseconds)
                return;
        }
    } catch (...) {
        // The page that failed ends the search; the window stays on the progress page.
        StopSearch();
        FSearch.reset();
        // The bare throw raises again the exception this handler still holds, so RunShowingErrors
        // receives the original one. The timer is stopped first, since an event loop run while the
        // error shows would otherwise deliver more ticks.
        RunShowingErrors([] { throw; });
        return;
    }
    StopSearch();
    FSearch->Stop();
    ShowResults();
}

void TFindInProjectDlg::StopSearch() { FStepTimer->stop(); }

void TFindInProjectDlg::ShowResults()
{
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    // Filled without a current row: Open waits for the user's choice.
    const QSignalBlocker blocker(ui->lvFoundInFiles);
    for (const TFindInProjectResult& r : FSearch->Results()) {
        auto* item = new QTreeWidgetItem(ui->lvFoundInFiles);
        item->setText(0, FileNameToQString(r.FileName));
        item->setIcon(0, icon);
        item->setText(1, QString::number(r.Count));
    }
    ui->lvFoundInFiles->setCurrentItem(nullptr);
    // The blocker also holds back lvFoundInFilesChange, so the button is disabled directly.
    ui->sbtnOpenFile->setEnabled(false);
    FSearch.reset();
    ui->Notebook1->setCurrentIndex(ResultsPage);
}

void TFindInProjectDlg::lvFoundInFilesChange(QTreeWidgetItem* Item) { ui->sbtnOpenFile->setEnabled(Item != nullptr); }

void TFindInProjectDlg::sbtnOpenFileClick()
{
    // Column 0 holds the full file name from the search result, not a shortened one, so it can be
    // turned back into a path.
    const QTreeWidgetItem* item = ui->lvFoundInFiles->currentItem();
    if (item && frmEditor)
        frmEditor->OpenDocumentTab(FileNameFromQString(item->text(0)), false);
}

void TFindInProjectDlg::btnCloseClick() { close(); }

// Escape and other rejections can end the dialog without a close event, so the search is stopped
// here as well as in closeEvent; otherwise ticks could go on behind a hidden window.
void TFindInProjectDlg::done(int Result)
{
    FCancelled = true;
    StopSearch();
    QDialog::done(Result);
}

void TFindInProjectDlg::closeEvent(QCloseEvent* E)
{
    FCancelled = true;
    StopSearch();
    QDialog::closeEvent(E);
}

std::string TFindInProjectDlg::ShortenPath(const std::string& Path)
{
    const QFontMetrics metrics(QApplication::font());
    // The leading :: selects the free function; the bare name would find this member instead.
    return ::ShortenPath(Path, PathWidth, [&metrics](std::string_view Text) {
        return metrics.horizontalAdvance(FileNameToQString(std::string(Text)));
    });
}
