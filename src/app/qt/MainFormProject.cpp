// The main window's projects: the Project menu, the Inspector's project page with its two lists,
// and Find in project from the Search menu.

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTabBar>
#include <QTreeWidget>
#include <functional>

#include "FindInProjectDlg.h"
#include "MainForm.h"
#include "SelectForm.h"
#include "app/KivUtils.h"
#include "app/ProgramStart.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/ScreenCursor.h"
#include "platform/qt/QtText.h"
#include "shellviews/RenameDelegate.h"
#include "shellviews/SystemTreeView.h"
#include "ui_MainForm.h"

namespace {

// Removal questions are put together from pieces, SAreYouSure first, then the caption, then one of
// these endings: "Are you sure that you wish to remove index.html from this project?"
constexpr const char* SRemoveFromProject = " from this project?";
constexpr const char* SRemoveFromBaggage = " from the baggage?";
constexpr const char* SAreYouSure = "Are you sure that you wish to remove ";
constexpr const char* SCloseWithoutProjectEdits = "Exit without saving the changes to the project's lists?";
// This text and the next begin with the closing quote of the name; lvBaggageEdited puts the
// opening quote and the caption in front of them.
constexpr const char* SNotAFileName = "\" is not a file name.";
constexpr const char* SAlreadyInBaggage = "\" is in the baggage already.";
constexpr int KeyDelete = Qt::Key_Delete;

// Calls a handler when a key is released in a widget.
class TKeyUpFilter : public QObject {
public:
    TKeyUpFilter(QObject* Parent, std::function<void(int)> OnKeyUp) : QObject(Parent), FOnKeyUp(std::move(OnKeyUp)) {}

protected:
    // The event is only observed: passing it on to QObject leaves it unconsumed, so the widget
    // still handles the key itself.
    bool eventFilter(QObject* Watched, QEvent* E) override
    {
        // Holding a key down can send a stream of release events marked as auto-repeat. Dropping
        // those gives one call per real release, so a held Delete asks its question once.
        if (E->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(E)->isAutoRepeat())
            FOnKeyUp(static_cast<QKeyEvent*>(E)->key());
        return QObject::eventFilter(Watched, E);
    }

private:
    std::function<void(int)> FOnKeyUp;
};

// Edits the caption (the first column) in place, and nothing else.
class TCaptionDelegate : public TRenameDelegate {
public:
    using TRenameDelegate::TRenameDelegate;

    // A null editor tells the view that the cell cannot be edited. The editable flag belongs to
    // the whole row, so the other columns have to be turned away here.
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        return Index.column() == 0 ? TRenameDelegate::createEditor(Parent, Option, Index) : nullptr;
    }
};

// A row of the project list, showing its row of the project's lists when it is painted: the list
// keeps no copy of the texts, which for a project of 100,000 pages took more memory and time than
// everything else its load does. The list is filled again whenever the rows change, so an item
// never outlives its row; one that did would show nothing.
class TProjectItem : public QTreeWidgetItem {
public:
    // The item keeps a reference to the lists and a row number, so the lists must live at least as
    // long as the item. UserType marks it as a custom item type.
    TProjectItem(const TProjectLists& Lists, int Index) : QTreeWidgetItem(UserType), FLists(Lists), FIndex(Index) {}

    // Only the alignment of the size column and the texts are answered here; other roles go to the
    // base class. The texts are read from the lists at each call, so a changed row shows its new
    // values at the next paint without touching the item.
    QVariant data(int Column, int Role) const override
    {
        if (Role == Qt::TextAlignmentRole && Column == 2)
            return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
        if (Role != Qt::DisplayRole && Role != Qt::EditRole)
            return QTreeWidgetItem::data(Column, Role);
        // The rows can already be fewer than the items between a deletion and the next
        // FillProjectList. A negative index would have become a huge size_t and is caught here
        // too.
        if (FIndex >= FLists.Files().size())
            return {};
        const TProjectRow& row = FLists.Files()[FIndex];
        switch (Column) {
        case 0:
            return FileNameToQString(row.Caption);
        case 1:
            return ToQString(row.Title);
        case 2:
            return ToQString(row.SizeText);
        case 3:
            return ToQString(row.DateText);
        case 4:
            return FileNameToQString(std::string(row.DirectoryText()));
        default:
            return {};
        }
    }

private:
    const TProjectLists& FLists;
    size_t FIndex;
};

// Returns the selected row, or -1. An item can be current (have the focus) without being selected,
// so both are checked; otherwise the buttons would act on a row that is not highlighted.
int CurrentRow(const QTreeWidget* List)
{
    QTreeWidgetItem* item = List->currentItem();
    return item && item->isSelected() ? List->indexOfTopLevelItem(item) : -1;
}

// A row outside the list, such as the -1 that callers pass for "none", clears the selection and
// the current item as well. Callers can therefore pass row - 1 after a deletion without checking
// for the first row.
void SelectRow(QTreeWidget* List, int Row)
{
    if (Row < 0 || Row >= List->topLevelItemCount()) {
        List->clearSelection();
        List->setCurrentItem(nullptr);
        return;
    }
    List->setCurrentItem(List->topLevelItem(Row));
    List->topLevelItem(Row)->setSelected(true);
}

}  // namespace

TFileDialogSpec TfrmEditor::SaveProjectDialog()
{
    TFileDialogSpec spec;
    spec.DefaultExt = SProjectExtension;
    spec.Filter = "Brisel Project files|*.bsj|All files|*.*";
    // A new project starts empty: an existing file would lose its lists.
    spec.OverwritePrompt = true;
    spec.PathMustExist = true;
    return spec;
}

// Unlike the save dialog, this one insists on an existing file, since LoadProject reads it
// straight away.
TFileDialogSpec TfrmEditor::OpenProjectDlg()
{
    TFileDialogSpec spec;
    spec.DefaultExt = SProjectExtension;
    spec.Filter = "Brisel Project files|*.bsj|All files|*.*";
    spec.PathMustExist = true;
    spec.FileMustExist = true;
    return spec;
}

// Baggage may be a file of any kind, so there is neither a default extension nor a narrower
// filter.
TFileDialogSpec TfrmEditor::OpenAnyDlg()
{
    TFileDialogSpec spec;
    spec.Filter = "All files|*.*";
    spec.PathMustExist = true;
    spec.FileMustExist = true;
    return spec;
}

void TfrmEditor::ConnectProject()
{
    struct TBinding {
        QAction* Action;
        void (TfrmEditor::*Handler)();
    };
    const TBinding bindings[] = {
        {ui->Newproject1, &TfrmEditor::Newproject1Click},
        {ui->Openproject1, &TfrmEditor::Openproject1Click},
        {ui->mnuCloseProject, &TfrmEditor::mnuCloseProjectClick},
        {ui->Addtoproject1, &TfrmEditor::Addtoproject1Click},
        {ui->mnuFindInProject, &TfrmEditor::mnuFindInProjectClick},
        {ui->sbtnAdd, &TfrmEditor::sbtnAddClick},
        {ui->sbtnAddSub, &TfrmEditor::sbtnAddSubClick},
        {ui->sbtnDelete, &TfrmEditor::sbtnDeleteClick},
        {ui->sbtnOpen, &TfrmEditor::sbtnOpenClick},
        {ui->sbtnSort, &TfrmEditor::sbtnSortClick},
        {ui->sbtnUp, &TfrmEditor::sbtnUpClick},
        {ui->sbtnDown, &TfrmEditor::sbtnDownClick},
        {ui->sbtnScan, &TfrmEditor::sbtnScanClick},
        {ui->sbtnScanDir, &TfrmEditor::sbtnScanDirClick},
        {ui->sbtnAddFile, &TfrmEditor::sbtnAddFileClick},
        {ui->sbtnBaggageRemove, &TfrmEditor::sbtnBaggageRemoveClick},
    };
    for (const TBinding& b : bindings) {
        // Copied out of the loop variable because the lambda runs long after the loop has ended; a
        // captured reference to b would dangle.
        const auto handler = b.Handler;
        connect(b.Action, &QAction::triggered, this, [this, handler] { Guard([&] { (this->*handler)(); }); });
    }
    // The state of Find in project is brought up to date each time the Search menu is about to
    // open.
    connect(ui->Search1, &QMenu::aboutToShow, this, [this] { Guard([&] { Search1Click(); }); });
    for (QTreeWidget* list : {ui->lvProjectFiles, ui->lvBaggage}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    ui->lvProjectFiles->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    connect(ui->lvProjectFiles, &QTreeWidget::itemSelectionChanged, this,
            [this] { Guard([&] { lvProjectFilesChange(); }); });
    connect(ui->lvProjectFiles, &QTreeWidget::itemDoubleClicked, this,
            [this] { Guard([&] { lvProjectFilesDblClick(); }); });
    // The list is the filter's parent, so the filter is freed together with it.
    ui->lvProjectFiles->installEventFilter(
        new TKeyUpFilter(ui->lvProjectFiles, [this](int Key) { Guard([&] { lvProjectFilesKeyUp(Key); }); }));
    connect(ui->lvBaggage, &QTreeWidget::itemSelectionChanged, this, [this] { Guard([&] { lvBaggageChange(); }); });
    // The baggage's captions are edited in place (F2 or a double click).
    ui->lvBaggage->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    ui->lvBaggage->setItemDelegate(new TCaptionDelegate(ui->lvBaggage, [this](const QModelIndex& Index, const QString& Text) {
        // Stays false unless lvBaggageEdited runs to its end, so an edit cut short by an error is
        // reported to the delegate as not made.
        bool edited = false;
        Guard([&] { edited = lvBaggageEdited(Index.row(), FileNameFromQString(Text)); });
        return edited;
    }));
    // Nothing is selected yet, so these two calls give the buttons that depend on a selection
    // their disabled starting state.
    lvProjectFilesChange();
    lvBaggageChange();
}

// ---- loading and saving --------------------------------------------------------------------------

void TfrmEditor::LoadProject(const std::string& FileName)
{
    // Every page is looked at for its title, size and date.
    const THourGlass hourGlass;
    FProjectFileName = FileName;
    // The file is read completely before Assign touches the lists, so a read that throws does not
    // leave them half replaced.
    const TProjectFileData data = ReadProjectFile(FileName);
    ui->stbProject->setText(FileNameToQString(FileName));
    FProject.Assign(data);
    FProjectListsChanged = false;
    // Set before the lists are filled, because lvProjectFilesChange reads this button to decide
    // whether rows may be moved. setChecked does not emit triggered, so sbtnSortClick does not run
    // and the project is not marked as changed.
    ui->sbtnSort->setChecked(FProject.Sorted());
    FillProjectList(-1);
    FillBaggageList(-1);
    ui->sbtnAdd->setEnabled(true);
    ui->sbtnAddSub->setEnabled(true);
    ui->pgctlInspector->setCurrentWidget(ui->tbshtProject);
    Search1Click();
}

// Writes the lists whether or not they are marked as changed. Handlers that save at once call this
// directly; edits that may wait set FProjectListsChanged and leave the writing to SaveProjectEdits
// or to the next full save.
void TfrmEditor::SaveProject()
{
    // No project: the lists belong to no file.
    if (FProjectFileName.empty())
        return;
    FProject.SetSorted(ui->sbtnSort->isChecked());
    WriteProjectFile(FProjectFileName, FProject.Data());
    // Cleared only after the write. If WriteProjectFile throws, the flag keeps its value and edits
    // that were waiting are tried again later.
    FProjectListsChanged = false;
    pyxMRUFileList.AddItem(FProjectFileName);
}

// Must run before FProjectFileName or the lists are replaced, since SaveProject writes the current
// lists to the current name.
void TfrmEditor::SaveProjectEdits()
{
    if (FProjectListsChanged && !FProjectFileName.empty())
        SaveProject();
}

// Returns whether the window may close: true after a successful save or when there was nothing to
// save. After a failure the user decides, and only Yes, which gives up the edits, returns true.
bool TfrmEditor::SaveProjectEditsOnClose()
{
    try {
        SaveProjectEdits();
        return true;
    } catch (const std::exception& e) {
        return BeepAndAsk(std::string(e.what()) + "\n\n" + SCloseWithoutProjectEdits, ApplicationTitle,
                          MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
    }
}

// Refills the list only when the project returns a row for the file; a negative result leaves the
// display alone. It neither saves nor marks a change, so each caller does one or the other.
void TfrmEditor::AddProjectFile(const std::string& FileName)
{
    if (FProject.AddProjectFile(FileName) >= 0)
        FillProjectList(CurrentRow(ui->lvProjectFiles));
}

void TfrmEditor::AddBaggageFile(const std::string& FileName, char Type)
{
    if (FProject.AddBaggageFile(FileName, Type) >= 0)
        FillBaggageList(CurrentRow(ui->lvBaggage));
}

// Rebuilds the items from FProject and selects the given row, or none for -1. It has to follow any
// change in the number or order of the rows, because the items know their rows only by number.
void TfrmEditor::FillProjectList(int Selected)
{
    QTreeWidget* list = ui->lvProjectFiles;
    // With the list's signals blocked, clearing and selecting do not run lvProjectFilesChange for
    // half-built contents. That is why it is called by hand at the end.
    const QSignalBlocker blocker(list);
    list->clear();
    // Handed to the list at once, which then lays its rows out once.
    QList<QTreeWidgetItem*> items;
    const int count = static_cast<int>(FProject.Files().size());
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.append(new TProjectItem(FProject, i));
    // The items have no parent until this call, which hands them over to the list; the next
    // clear() deletes them.
    list->addTopLevelItems(items);
    SelectRow(list, Selected);
    lvProjectFilesChange();
}

// Unlike the project list, these items hold copies of the texts, so a changed baggage row shows
// only after a refill.
void TfrmEditor::FillBaggageList(int Selected)
{
    QTreeWidget* list = ui->lvBaggage;
    const QSignalBlocker blocker(list);
    list->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const TBaggageRow& row : FProject.Baggage()) {
        auto* item = new QTreeWidgetItem(list);
        item->setIcon(0, icon);
        item->setText(0, FileNameToQString(row.Caption));
        item->setText(1, QString(QChar::fromLatin1(row.Type)));
        item->setText(2, FileNameToQString(row.Folder));
        item->setText(3, ToQString(row.SizeText));
        // Without this flag the view ignores F2 and double clicks, whatever the edit triggers say.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    SelectRow(list, Selected);
    lvBaggageChange();
}

int TfrmEditor::SelectedProjectRow() const { return CurrentRow(ui->lvProjectFiles); }

int TfrmEditor::SelectedBaggageRow() const { return CurrentRow(ui->lvBaggage); }

// ---- the Project menu ----------------------------------------------------------------------------

void TfrmEditor::Newproject1Click()
{
    const std::optional<std::string> chosen = Dialogs().SaveFile(SaveProjectDialog());
    if (!chosen || chosen->empty())
        return;
    const std::string fileName = ExpandFileName(*chosen);
    // The old project's waiting edits are written while FProjectFileName still names it. If that
    // fails, the exception leaves before the new file is created.
    SaveProjectEdits();
    // The project changes only once its file exists, so that a failure leaves the old one loaded.
    CreateEmptyProjectFile(fileName);
    FProjectFileName = fileName;
    try {
        LoadProject(fileName);
    } catch (const std::exception&) {
        // The empty project is loaded as far as it went.
    }
}

void TfrmEditor::Openproject1Click()
{
    const std::optional<std::vector<std::string>> chosen = Dialogs().OpenFile(OpenProjectDlg());
    if (!chosen || chosen->empty() || chosen->front().empty())
        return;
    OpenProject(ExpandFileName(chosen->front()));
}

void TfrmEditor::OpenProject(const std::string& FileName)
{
    // If this save throws, LoadProject is not reached and the current project stays loaded with
    // its edits.
    SaveProjectEdits();
    LoadProject(FileName);
}

void TfrmEditor::mnuCloseProjectClick()
{
    const THourGlass hourGlass;
    // Comes first, as it needs both the file name and the full lists, which are cleared below.
    // Without a project it does nothing. A failed write throws, and the project stays open.
    SaveProject();
    FProject.ClearProjectFiles();
    FProjectListsChanged = false;
    FillProjectList(-1);
    ui->stbProject->setText(QString::fromLatin1(SNoProjectLoaded));
    FProjectFileName.clear();
    // Called after the name is cleared, so that it disables Find in project.
    Search1Click();
}

void TfrmEditor::Addtoproject1Click()
{
    std::string fileName;
    // The index is -1 when no document is open, and then a file is asked for. Otherwise the
    // current document is added without a question.
    const int index = ui->pgctlEditor->currentIndex();
    if (index >= 0) {
        fileName = DocumentPath(index);
    } else {
        const std::optional<std::vector<std::string>> chosen = Dialogs().OpenFile(OpenDialog());
        if (!chosen || chosen->empty())
            return;
        fileName = ExpandFileName(chosen->front());
    }
    AddProjectFile(fileName);
    // The addition is not written now but with the next save, at the latest when another project
    // is opened or this one is closed.
    FProjectListsChanged = true;
}

void TfrmEditor::Search1Click() { ui->mnuFindInProject->setEnabled(!FProjectFileName.empty()); }

void TfrmEditor::mnuFindInProjectClick()
{
    // Tested again because the menu item's state is refreshed only at certain moments, not with
    // every change of the name.
    if (!FProjectFileName.empty())
        TFindInProjectDlg::ShowFindInProject(this, FProjectFileName);
}

// ---- the project list ----------------------------------------------------------------------------

void TfrmEditor::sbtnAddClick()
{
    const std::optional<std::vector<std::string>> chosen = Dialogs().OpenFile(OpenDialog());
    if (!chosen || chosen->empty())
        return;
    AddProjectFile(ExpandFileName(chosen->front()));
    SaveProject();
}

// Gives nullopt both for a cancelled dialog and for a selected node without a directory, so
// callers need a single test.
std::optional<std::string> TfrmEditor::SelectFolder()
{
    TfrmSelect* form = TfrmSelect::Instance(this);
    if (form->exec() != QDialog::Accepted)
        return std::nullopt;
    const std::string folder = form->stvFolders()->Directory();
    if (folder.empty())
        return std::nullopt;
    return AddTrailingBackslash(folder);
}

void TfrmEditor::sbtnAddSubClick()
{
    const std::optional<std::string> folder = SelectFolder();
    if (!folder)
        return;
    // Pages go directly into FProject, not through the form's own AddProjectFile, which would
    // rebuild the list for each page. Files that are not pages are passed over here;
    // sbtnScanDirClick puts them in the baggage.
    for (const TFolderScanRow& row : ScanFolder(*folder))
        if (row.IsPage)
            FProject.AddProjectFile(row.FileName);
    FillProjectList(SelectedProjectRow());
    SaveProject();
}

void TfrmEditor::sbtnDeleteClick()
{
    const int row = SelectedProjectRow();
    if (row < 0)
        return;
    const std::string caption = FProject.Files()[row].Caption;
    if (BeepAndAsk(SAreYouSure + caption + SRemoveFromProject, ApplicationTitle, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The list is refilled straight after the deletion so that its items match the rows again,
    // even if the save throws. After the save the row above is selected: removing row 3 selects
    // row 2, removing row 0 selects none.
    FProject.DeleteProjectFile(row);
    FillProjectList(-1);
    SaveProject();
    FillProjectList(row - 1);
}

void TfrmEditor::sbtnOpenClick()
{
    const int row = SelectedProjectRow();
    if (row < 0)
        return;
    const std::string page = FProject.Files()[row].Path();
    // A page listed without its folder could only be looked for in the current folder, which
    // holds some other file of that name, if any.
    if (!IsProjectPath(page))
        throw EFOpenError("Cannot open file \"" + page + "\". The project does not say which folder it is in.");
    OpenDocumentTab(page, false);
}

void TfrmEditor::sbtnSortClick()
{
    const int row = SelectedProjectRow();
    // The path is remembered because sorting renumbers the rows; it is looked up again afterwards
    // to find the new row.
    const std::string selected = row >= 0 ? FProject.Files()[row].Path() : std::string();
    FProject.SetSorted(ui->sbtnSort->isChecked());
    FProjectListsChanged = true;
    // The selection stays with its page, wherever sorting put it.
    FillProjectList(row >= 0 ? FProject.IndexOfProjectFile(selected) : -1);
}

// Swaps the selected row with its neighbour, Delta being -1 or 1. It does not look at the sort
// state itself; lvProjectFilesChange keeps both buttons disabled while the list is sorted.
void TfrmEditor::MoveProjectRow(int Delta)
{
    const int row = SelectedProjectRow();
    const int other = row + Delta;
    // The row needs its own test: with nothing selected it is -1, and moving down would give 0, a
    // valid neighbour.
    if (row < 0 || other < 0 || other >= static_cast<int>(FProject.Files().size()))
        return;
    FProject.ExchangeProjectFiles(row, other);
    FProjectListsChanged = true;
    // The selection goes with the moved page, so that pressing again moves it further.
    FillProjectList(other);
}

void TfrmEditor::sbtnUpClick() { MoveProjectRow(-1); }

void TfrmEditor::sbtnDownClick() { MoveProjectRow(1); }

void TfrmEditor::lvProjectFilesChange()
{
    const int row = SelectedProjectRow();
    const int count = ui->lvProjectFiles->topLevelItemCount();
    ui->sbtnSort->setEnabled(true);
    // Rows can be moved by hand only while sorting is off. In an unsorted list of three with row 2
    // selected, Up is enabled and Down is not, as 2 < 2 fails.
    const bool movable = !ui->sbtnSort->isChecked() && row >= 0;
    ui->sbtnUp->setEnabled(movable && row > 0);
    ui->sbtnDown->setEnabled(movable && row < count - 1);
    ui->sbtnDelete->setEnabled(row >= 0);
    ui->sbtnOpen->setEnabled(row >= 0);
}

void TfrmEditor::lvProjectFilesDblClick()
{
    if (SelectedProjectRow() >= 0)
        sbtnOpenClick();
}

void TfrmEditor::lvProjectFilesKeyUp(int Key)
{
    if (Key == KeyDelete && SelectedProjectRow() >= 0)
        sbtnDeleteClick();
}

// ---- the baggage ---------------------------------------------------------------------------------

void TfrmEditor::sbtnScanClick()
{
    const THourGlass hourGlass;
    // The list is filled once at the end; the status bar shows the page being read meanwhile.
    ui->lvBaggage->setUpdatesEnabled(false);
    QLabel* panel = StatusPanel(2);
    // Shared by the normal and the failing way out. Saving comes last, so the status bar and the
    // list's updates are restored even if the write throws.
    const auto finish = [&] {
        panel->clear();
        panel->repaint();
        FillBaggageList(-1);
        ui->lvBaggage->setUpdatesEnabled(true);
        SaveProject();
    };
    try {
        // Done before the loop, so that it cannot take away anything this scan finds.
        FProject.RemoveScannedBaggage();
        // The loop runs over a copy of the rows, so nothing that happens to FProject during the
        // scan can invalidate it.
        for (const TProjectRow& row : std::vector<TProjectRow>(FProject.Files())) {
            const std::string page = row.Path();
            // Pages listed without a folder and pages missing from the disk are skipped silently;
            // the scan goes on with the next one.
            if (!IsProjectPath(page) || !FileExists(page))
                continue;
            panel->setText(FileNameToQString("Scanning " + page + "..."));
            // Painted at once, because the event loop does not run during the scan and a normal
            // update would appear only after it.
            panel->repaint();
            for (const std::string& found : HTMLParse1.ScanFile(page))
                FProject.AddBaggageFile(found, BaggageScanned);
        }
    } catch (...) {
        // What was found so far is kept and saved; then the failure is shown.
        finish();
        // Passed on to the Guard around the handler.
        throw;
    }
    finish();
}

void TfrmEditor::sbtnScanDirClick()
{
    const std::optional<std::string> folder = SelectFolder();
    if (!folder)
        return;
    // One pass fills both lists: pages join the project, everything else becomes baggage of the
    // scanned type. Each list is then rebuilt once.
    for (const TFolderScanRow& row : ScanFolder(*folder)) {
        if (row.IsPage)
            FProject.AddProjectFile(row.FileName);
        else
            FProject.AddBaggageFile(row.FileName, BaggageScanned);
    }
    FillProjectList(SelectedProjectRow());
    FillBaggageList(SelectedBaggageRow());
    SaveProject();
}

void TfrmEditor::sbtnAddFileClick()
{
    const std::optional<std::vector<std::string>> chosen = Dialogs().OpenFile(OpenAnyDlg());
    if (!chosen || chosen->empty())
        return;
    AddBaggageFile(ExpandFileName(chosen->front()), BaggageUser);
    // Unlike the scans, which save at once, this only marks the lists as changed.
    FProjectListsChanged = true;
}

void TfrmEditor::sbtnBaggageRemoveClick()
{
    const int row = SelectedBaggageRow();
    if (row < 0)
        return;
    const std::string caption = FProject.Baggage()[row].Caption;
    if (BeepAndAsk(SAreYouSure + caption + SRemoveFromBaggage, ApplicationTitle, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    FProject.DeleteBaggageFile(row);
    FillBaggageList(-1);
    SaveProject();
    FillBaggageList(row - 1);
}

// Called by the caption delegate with the new text. True accepts the edit, false refuses it; a
// refusal by the project is explained in a message first.
bool TfrmEditor::lvBaggageEdited(int Row, const std::string& Caption)
{
    if (Row < 0 || Row >= static_cast<int>(FProject.Baggage().size()))
        return false;
    // Leaving the editor without a change counts as success, so neither a rename nor a message
    // follows and the project is not marked.
    if (Caption == FProject.Baggage()[Row].Caption)
        return true;
    const int index = FProject.RenameBaggageFile(Row, Caption);
    if (index < 0) {
        // The refusal itself gives no reason, so it is worked out here: if the same folder already
        // lists the new name, it is a duplicate, otherwise the name is invalid. Folder and caption
        // are joined directly, so Folder has to end with its separator.
        const bool listed = FProject.IndexOfBaggageFile(FProject.Baggage()[Row].Folder + Caption) >= 0;
        Dialogs().MessageBox("\"" + Caption + (listed ? SAlreadyInBaggage : SNotAFileName), ApplicationTitle,
                             MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Like the other edits of the lists, it reaches the file with the next save. The list is filled
    // again once the editor has closed: the row being edited cannot go while it is open.
    FProjectListsChanged = true;
    // Selects the row that the rename returned, which need not be the edited one. With the form as
    // context, the queued call is dropped if the form is destroyed first.
    QMetaObject::invokeMethod(this, [this, index] { Guard([&] { FillBaggageList(index); }); }, Qt::QueuedConnection);
    return true;
}

void TfrmEditor::lvBaggageChange() { ui->sbtnBaggageRemove->setEnabled(SelectedBaggageRow() >= 0); }

// Returns copies of the paths in list order, so the result stays valid when the project changes.
// Pages listed without a folder are included as they are.
std::vector<std::string> TfrmEditor::ProjectPages() const
{
    std::vector<std::string> pages;
    for (const TProjectRow& row : FProject.Files())
        pages.push_back(row.Path());
    return pages;
}
