// The Options dialog's Components page: the user palette file's pages and buttons, edited in
// place. Each change is written to the file at once and the main window's user palette is built
// again right after it.
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

#include "MainForm.h"
#include "OptionsForm.h"
#include "app/PreviewPage.h"
#include "app/UserPalette.h"
#include "dialogs/SnippletDlg.h"
#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/ProfileFile.h"
#include "platform/qt/QtText.h"
#include "ui_OptionsForm.h"

namespace {

constexpr const char* SNewPageCaption = "New page";
constexpr const char* SNewPagePrompt = "Enter the caption for the new page";
constexpr const char* SNewPageDefault = "New Page";
constexpr const char* SRenameCaption = "Rename";
constexpr const char* SConfirm = "Confirm";
constexpr const char* SNewComponent = "New component";

// The button list's columns and their widths.
enum { ColButton, ColCode, ColIcon };
constexpr int ColumnWidths[] = {100, 220, 120};

// A new button's code: a credit link to the product's site.
std::string DefaultComponentCode()
{
    return std::string("Made with <a href=\"") + ProductSiteAddress + "\">Orvane</a>";
}

}  // namespace

void TfrmOptions::ConnectComponentsPage()
{
    for (int i = 0; i < 3; ++i)
        ui->lvButtons->header()->resizeSection(i, ColumnWidths[i]);
    ui->Splitter1->setStretchFactor(0, 0);
    ui->Splitter1->setStretchFactor(1, 1);

    pmnuPages = new QMenu(this);
    pmnuPages->setObjectName(QStringLiteral("pmnuPages"));
    pmnuPages->addAction(ui->pmnuPagesRename);
    pmnuPages->addSeparator();
    pmnuPages->addAction(ui->pmnuPagesAdd);
    pmnuPages->addAction(ui->pmnuPagesDelete);
    pmnuComponents = new QMenu(this);
    pmnuComponents->setObjectName(QStringLiteral("pmnuComponents"));
    pmnuComponents->addAction(ui->Edit1);
    pmnuComponents->addSeparator();
    pmnuComponents->addAction(ui->Add1);
    pmnuComponents->addAction(ui->Delete1);

    const auto bind = [this](QAction* Action, void (TfrmOptions::*Handler)()) {
        connect(Action, &QAction::triggered, this, [this, Handler] { Guard([&] { (this->*Handler)(); }); });
    };
    bind(ui->pmnuPagesRename, &TfrmOptions::pmnuPagesRenameClick);
    bind(ui->pmnuPagesAdd, &TfrmOptions::pmnuPagesAddClick);
    bind(ui->pmnuPagesDelete, &TfrmOptions::pmnuPagesDeleteClick);
    bind(ui->Edit1, &TfrmOptions::Edit1Click);
    bind(ui->Add1, &TfrmOptions::Add1Click);
    bind(ui->Delete1, &TfrmOptions::Delete1Click);

    // A page is picked by selecting it (a click, the arrow keys). The keyboard focus alone makes the
    // first page current without selecting it; that page is not picked, and nothing acts on it.
    connect(ui->lbxPages, &QListWidget::itemSelectionChanged, this, [this] { Guard([&] { lbxPagesClick(); }); });
    connect(ui->lbxPages, &QListWidget::itemDoubleClicked, this, [this] { Guard([&] { lbxPagesDblClick(); }); });
    connect(ui->lvButtons, &QTreeWidget::itemDoubleClicked, this, [this] { Guard([&] { lvButtonsDblClick(); }); });
    connect(ui->lbxPages, &QWidget::customContextMenuRequested, this, [this](const QPoint& Pos) {
        Guard([&] { pmnuPagesPopup(); });
        pmnuPages->popup(ui->lbxPages->viewport()->mapToGlobal(Pos));
    });
    connect(ui->lvButtons, &QWidget::customContextMenuRequested, this, [this](const QPoint& Pos) {
        Guard([&] { pmnuComponentsPopup(); });
        pmnuComponents->popup(ui->lvButtons->viewport()->mapToGlobal(Pos));
    });
}

// ---- the lists ---------------------------------------------------------------------------------

void TfrmOptions::PageControl1Change()
{
    if (ui->PageControl1->currentWidget() == ui->tbshtComponents)
        LoadComponentPages();
}

std::vector<std::string> TfrmOptions::ListedPages() const
{
    std::vector<std::string> pages;
    for (int i = 0; i < ui->lbxPages->count(); ++i)
        pages.push_back(FromQString(ui->lbxPages->item(i)->text()));
    return pages;
}

int TfrmOptions::SelectedPageIndex() const
{
    const QList<QListWidgetItem*> selected = ui->lbxPages->selectedItems();
    return selected.isEmpty() ? -1 : ui->lbxPages->row(selected.first());
}

std::string TfrmOptions::SelectedPage() const
{
    const int index = SelectedPageIndex();
    return index >= 0 ? FromQString(ui->lbxPages->item(index)->text()) : std::string();
}

QTreeWidgetItem* TfrmOptions::SelectedButton() const
{
    const QList<QTreeWidgetItem*> selected = ui->lvButtons->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

std::vector<TPaletteButton> TfrmOptions::ListedButtons() const
{
    std::vector<TPaletteButton> buttons;
    for (int i = 0; i < ui->lvButtons->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ui->lvButtons->topLevelItem(i);
        buttons.push_back({FromQString(item->text(ColButton)), FromQString(item->text(ColCode)),
                           FromQString(item->text(ColIcon))});
    }
    return buttons;
}

void TfrmOptions::ShowButton(QTreeWidgetItem* Item, const TPaletteButton& Button)
{
    Item->setText(ColButton, ToQString(Button.Button));
    Item->setText(ColCode, ToQString(Button.Code));
    Item->setText(ColIcon, ToQString(Button.Icon));
    const std::vector<QIcon>& images = FOwner.UserPaletteImages();
    const int image = FOwner.UserPaletteImageIndex(Button.Code);
    if (image >= 0 && image < static_cast<int>(images.size()))
        Item->setIcon(ColButton, images[static_cast<size_t>(image)]);
}

void TfrmOptions::SelectPage(int Index)
{
    {
        const QSignalBlocker block(ui->lbxPages);
        ui->lbxPages->setCurrentRow(Index, QItemSelectionModel::ClearAndSelect);
    }
    lbxPagesClick();
}

void TfrmOptions::LoadComponentPages()
{
    std::vector<std::string> pages;
    {
        const ProfileFile file(PaletteFileName());
        pages = ReadPalettePages(file);
    }
    {
        const QSignalBlocker block(ui->lbxPages);
        ui->lbxPages->clear();
        for (const std::string& page : pages)
            ui->lbxPages->addItem(ToQString(page));
    }
    // The button list shows the selected page's buttons, or none while no page is selected.
    ui->lvButtons->clear();
    if (ui->lbxPages->count() >= 2)
        SelectPage(0);
}

void TfrmOptions::lbxPagesClick()
{
    // The button list shows the selected page's buttons, none when the selection is taken away:
    // an edit there could be written nowhere.
    ui->lvButtons->clear();
    if (SelectedPageIndex() < 0)
        return;
    std::vector<TPaletteButton> buttons;
    {
        const ProfileFile file(PaletteFileName());
        buttons = ReadPaletteButtons(file, SelectedPage());
    }
    for (const TPaletteButton& button : buttons)
        ShowButton(new QTreeWidgetItem(ui->lvButtons), button);
}

void TfrmOptions::lbxPagesDblClick()
{
    if (SelectedPageIndex() >= 0)
        pmnuPagesRenameClick();
}

void TfrmOptions::pmnuPagesPopup()
{
    const bool selected = SelectedPageIndex() >= 0;
    ui->pmnuPagesRename->setEnabled(selected);
    ui->pmnuPagesDelete->setEnabled(selected);
    ui->pmnuPagesAdd->setEnabled(true);
}

void TfrmOptions::pmnuComponentsPopup()
{
    const bool selected = SelectedButton() != nullptr;
    ui->Edit1->setEnabled(selected);
    ui->Delete1->setEnabled(selected);
    // A button belongs to a page: without one it could not be written anywhere.
    ui->Add1->setEnabled(SelectedPageIndex() >= 0);
}

// ---- pages -------------------------------------------------------------------------------------

bool TfrmOptions::CaptionUsable(const std::string& Caption, int Index)
{
    const std::string problem = PageCaptionProblem(Caption, ListedPages(), Index);
    if (problem.empty())
        return true;
    Dialogs().Beep(MB_ICONEXCLAMATION);
    Dialogs().MessageBox(problem, ApplicationTitle, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void TfrmOptions::pmnuPagesAddClick()
{
    const std::optional<std::string> caption = Dialogs().InputBox(SNewPageCaption, SNewPagePrompt, SNewPageDefault);
    if (!caption || !CaptionUsable(*caption, -1))
        return;
    // Nothing is written: the page reaches the file with its first button.
    ui->lbxPages->addItem(ToQString(PageCaptionAsStored(*caption)));
}

void TfrmOptions::pmnuPagesRenameClick()
{
    const int index = SelectedPageIndex();
    if (index < 0)
        return;
    const std::string old = SelectedPage();
    const std::optional<std::string> caption =
        Dialogs().InputBox(SRenameCaption, "Rename " + old + " to...", old);
    if (!caption || !CaptionUsable(*caption, index))
        return;
    ui->lbxPages->item(index)->setText(ToQString(PageCaptionAsStored(*caption)));
    WriteComponentPage(old);
}

void TfrmOptions::pmnuPagesDeleteClick()
{
    const int index = SelectedPageIndex();
    if (index < 0)
        return;
    const std::string caption = SelectedPage();
    if (BeepAndAsk("Delete " + caption + " and it's components?", SConfirm, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    {
        ProfileFile file(PaletteFileName());
        file.EraseSection(caption);
        file.UpdateFile();
    }
    {
        const QSignalBlocker block(ui->lbxPages);
        delete ui->lbxPages->takeItem(index);
        ui->lbxPages->clearSelection();
    }
    ui->lvButtons->clear();
    FOwner.BuildUserPalette();
    // The next save of the selected page must write that page's own buttons: the list shows them.
    if (ui->lbxPages->count() > 0)
        SelectPage(0);
}

// ---- buttons -----------------------------------------------------------------------------------

bool TfrmOptions::EditComponent(TPaletteButton& Button)
{
    TSnippletDlg dialog(this);
    dialog.SetComponent(Button.Button, Button.Code, Button.Icon);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetComponent(Button.Button, Button.Code, Button.Icon);
    return true;
}

void TfrmOptions::Add1Click()
{
    if (SelectedPageIndex() < 0)
        return;
    TPaletteButton button{SNewComponent, DefaultComponentCode(), MakeIconSpec(AppPaths::ExeName(), 0)};
    if (!EditComponent(button))
        return;
    ShowButton(new QTreeWidgetItem(ui->lvButtons), button);
    SaveComponentPage();
}

void TfrmOptions::Edit1Click()
{
    QTreeWidgetItem* item = SelectedButton();
    if (!item)
        return;
    TPaletteButton button{FromQString(item->text(ColButton)), FromQString(item->text(ColCode)),
                          FromQString(item->text(ColIcon))};
    if (!EditComponent(button))
        return;
    ShowButton(item, button);
    SaveComponentPage();
}

void TfrmOptions::lvButtonsDblClick()
{
    if (SelectedButton())
        Edit1Click();
}

void TfrmOptions::Delete1Click()
{
    QTreeWidgetItem* item = SelectedButton();
    if (!item)
        return;
    if (BeepAndAsk("Delete " + FromQString(item->text(ColButton)) + "?", SConfirm, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    delete item;
    SaveComponentPage();
}

void TfrmOptions::SaveComponentPage() { WriteComponentPage(std::nullopt); }

void TfrmOptions::WriteComponentPage(const std::optional<std::string>& Erased)
{
    const int index = SelectedPageIndex();
    if (index < 0)
        return;
    try {
        // One replacement of the file: a rename never leaves the page under neither caption.
        ProfileFile file(PaletteFileName());
        if (Erased)
            file.EraseSection(*Erased);
        WritePalettePage(file, SelectedPage(), ListedButtons());
        file.UpdateFile();
    } catch (...) {
        // The lists show the file as it is, not a change that was never made.
        if (Erased)
            ui->lbxPages->item(index)->setText(ToQString(*Erased));
        lbxPagesClick();
        throw;
    }
    try {
        FOwner.BuildUserPalette();
    } catch (const Exception&) {
    } catch (const std::exception&) {
        // The file holds the change; the palette shows it at the next rebuild.
    }
    // The pictures are the rebuilt palette's.
    for (int i = 0; i < ui->lvButtons->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ui->lvButtons->topLevelItem(i);
        const int image = FOwner.UserPaletteImageIndex(FromQString(item->text(ColCode)));
        const std::vector<QIcon>& images = FOwner.UserPaletteImages();
        item->setIcon(ColButton, image < static_cast<int>(images.size()) ? images[static_cast<size_t>(image)] : QIcon());
    }
}
