/*
 * Drives a wizard whose only page state is the notebook's current index. Next and Back move that
 * index and call UpdateWizardButtons, which on page 1 has CheckSnippetFile fill the combo box from
 * the chosen page. Edits and the two browse buttons run the same check. On the last page the Next
 * button is captioned Finish, and its click recovers the selected block, stores the output path in
 * WizardOutputFile and closes the form.
 */
#include "SnippetWiz.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "ShowErrors.h"
#include "app/ProgramStart.h"
#include "app/SnippetRecovery.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"
#include "platform/qt/QtText.h"
#include "ui_SnippetWiz.h"

TSnippetWiz* frmSnippetWiz = nullptr;
std::string WizardOutputFile;

namespace {

// Pages count from 0, so the fourth one is 3.
constexpr int LastPage = 3;
constexpr const char* SNext = "&Next >";
// btnNextClick recognises the finishing step by the "&F" in this caption, so a different
// accelerator here needs the same change there.
constexpr const char* SFinish = "&Finish";
constexpr const char* SOpenFilter =
    "All supported files|*.shtml;*.html;*.htm;*.xml;*.asp;*.bsj|Brisel project|*.bsj|HTML files|*.html;*.htm|"
    "Server side (SHTML) files|*.shtml|HTML Templates|*.htt|Extended markup files|*.xml|Active server pages|*.asp|"
    "Text files|*.txt|All files|*.*";
constexpr const char* SSnippetFilter = "Brisel code snippet files|*.bcn|All files|*.*";

}  // namespace

TSnippetWiz::TSnippetWiz(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TSnippetWiz>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(size());
    ui->Image1->setPixmap(QIcon(QStringLiteral(":/program-icons/0.ico")).pixmap(48, 48));
    QPalette face = ui->edtFilename->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    ui->edtFilename->setPalette(face);
    connect(ui->btnBack, &QPushButton::clicked, this, [this] { RunShowingErrors([&] { btnBackClick(); }); });
    connect(ui->btnNext, &QPushButton::clicked, this, [this] { RunShowingErrors([&] { btnNextClick(); }); });
    connect(ui->btnClose, &QPushButton::clicked, this, [this] { RunShowingErrors([&] { btnCloseClick(); }); });
    connect(ui->SpeedButton1, &QToolButton::clicked, this, [this] { RunShowingErrors([&] { SpeedButton1Click(); }); });
    connect(ui->sbtnSaveAs, &QToolButton::clicked, this, [this] { RunShowingErrors([&] { sbtnSaveAsClick(); }); });
    connect(ui->edtFilename, &QLineEdit::textChanged, this, [this] { RunShowingErrors([&] { edtFilenameChange(); }); });
    connect(ui->edtOutput, &QLineEdit::textChanged, this, [this] { RunShowingErrors([&] { edtOutputChange(); }); });
    FormCreate();
}

TSnippetWiz::~TSnippetWiz()
{
    // A wizard that the global does not name leaves it alone.
    if (frmSnippetWiz == this)
        frmSnippetWiz = nullptr;
}

void TSnippetWiz::ShowWizard(QWidget* Parent, const std::string& SnippetFolder)
{
    if (!frmSnippetWiz)
        frmSnippetWiz = new TSnippetWiz(Parent);
    // The form has WA_DeleteOnClose, so exec() deletes it before returning. The guarded pointer is
    // null then, and the close() below is skipped instead of touching a freed object.
    QPointer<TSnippetWiz> form = frmSnippetWiz;
    form->SaveFolder = SnippetFolder;
    // Centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        form->move(screen->availableGeometry().center() - form->rect().center());
    form->exec();
    if (form)
        form->close();
}

const char* TSnippetWiz::OpenDialogFilter() { return SOpenFilter; }

int TSnippetWiz::PageIndex() const { return ui->Notebook1->currentIndex(); }

void TSnippetWiz::FormCreate()
{
    // Emptied here and set only after a recovery has succeeded, so a cancelled wizard leaves an
    // empty name behind.
    WizardOutputFile.clear();
    ui->Notebook1->setCurrentIndex(0);
    UpdateWizardButtons();
}

void TSnippetWiz::UpdateWizardButtons()
{
    // Page 0 has nothing to check and so enables Next, while page 1 leaves that to the check.
    // Pages 2 and 3 keep whatever state the last check set.
    const int page = PageIndex();
    ui->btnBack->setEnabled(page > 0);
    if (page == 0)
        ui->btnNext->setEnabled(true);
    if (page == 1)
        CheckSnippetFile();
    ui->btnNext->setText(QString::fromLatin1(page == LastPage ? SFinish : SNext));
}

void TSnippetWiz::CheckSnippetFile()
{
    // The snippet the user picked stays picked when the list is read again (choosing the output
    // file reads it again).
    const QString chosen = ui->cboSnippets->currentText();
    const int chosenIndex = ui->cboSnippets->currentIndex();
    // Off until the check has succeeded, so that the early return below, or an exception, leaves
    // the user unable to go on.
    ui->btnNext->setEnabled(false);
    // The leading "::" selects the free function; a bare name would find this method, which takes
    // no argument.
    const TSnippetFileCheck check = ::CheckSnippetFile(FileNameFromQString(ui->edtFilename->text()));
    ui->lblSnippetCount->setText(ToQString(check.Label));
    if (check.Count < 1)
        return;
    ui->cboSnippets->clear();
    for (const std::string& name : check.Names)
        ui->cboSnippets->addItem(ToQString(name));
    // The old position wins while it still holds the same name, then the first exact match, then
    // item 0. With items A, B, A and the last one picked, position 2 still reads A and is kept,
    // where findText alone would give 0.
    int index = 0;
    if (chosenIndex >= 0 && chosenIndex < ui->cboSnippets->count() && ui->cboSnippets->itemText(chosenIndex) == chosen)
        index = chosenIndex;
    else if (const int found = ui->cboSnippets->findText(chosen, Qt::MatchExactly); found >= 0)
        index = found;
    ui->cboSnippets->setCurrentIndex(index);
    ui->btnNext->setEnabled(true);
}

void TSnippetWiz::btnNextClick()
{
    if (ui->btnNext->text().contains(QStringLiteral("&F"))) {
        const std::string output = FileNameFromQString(ui->edtOutput->text());
        TStringList lines;
        // If this throws, nothing below runs: the wrapper around the click shows the error, the
        // wizard stays open and WizardOutputFile remains empty.
        RecoverSnippet(FileNameFromQString(ui->edtFilename->text()), FromQString(ui->cboSnippets->currentText()),
                       output, lines);
        ui->mmoSnippet->setPlainText(ToQString(lines.Text()));
        Dialogs().Beep(MB_ICONEXCLAMATION);
        WizardOutputFile = output;
        Dialogs().MessageBox(output + SSnippetCreated, ApplicationTitle, MB_OK | MB_ICONASTERISK);
        close();
        return;
    }
    // The index must move first, as UpdateWizardButtons reads it back: going from page 2 to 3 is
    // what turns the caption into Finish.
    ui->Notebook1->setCurrentIndex(std::min(PageIndex() + 1, LastPage));
    UpdateWizardButtons();
}

void TSnippetWiz::btnBackClick()
{
    ui->Notebook1->setCurrentIndex(std::max(PageIndex() - 1, 0));
    UpdateWizardButtons();
}

void TSnippetWiz::btnCloseClick() { close(); }

void TSnippetWiz::SpeedButton1Click()
{
    TFileDialogSpec spec;
    spec.DefaultExt = "html";
    spec.Filter = SOpenFilter;
    const std::optional<std::vector<std::string>> chosen = Dialogs().OpenFile(spec);
    if (chosen && !chosen->empty() && !chosen->front().empty())
        ui->edtFilename->setText(FileNameToQString(ExpandFileName(chosen->front())));
    // A changed path has already been checked through textChanged. This call also covers a
    // cancelled dialog and the same path chosen again, which emit no such signal.
    CheckSnippetFile();
}

void TSnippetWiz::sbtnSaveAsClick()
{
    TFileDialogSpec spec;
    spec.DefaultExt = ".bcn";
    spec.Filter = SSnippetFilter;
    spec.InitialDir = SaveFolder;
    spec.OverwritePrompt = true;
    spec.PathMustExist = true;
    const std::optional<std::string> chosen = Dialogs().SaveFile(spec);
    if (!chosen || chosen->empty())
        return;
    ui->edtOutput->setText(FileNameToQString(ExpandFileName(*chosen)));
    CheckSnippetFile();
}

void TSnippetWiz::edtFilenameChange() { CheckSnippetFile(); }

void TSnippetWiz::edtOutputChange() { CheckSnippetFile(); }
