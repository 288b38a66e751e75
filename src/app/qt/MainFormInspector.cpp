// The Inspector's snippet and file-browser pages: their shell views, made the first time the
// Inspector changes its page and freed when the window closes, and the handlers of both pages.

#include <QAction>
#include <QComboBox>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

#include "MainForm.h"
#include "MainFormImages.h"
#include "app/InspectorPanel.h"
#include "app/SnipUtil.h"
#include "app/SnippetCommands.h"
#include "app/SnippetMarkers.h"
#include "platform/FileSystem.h"
#include "platform/ScreenCursor.h"
#include "platform/qt/QtText.h"
#include "shellviews/SystemComboBox.h"
#include "shellviews/SystemListView.h"
#include "shellviews/SystemTreeView.h"
#include "ui_MainForm.h"

namespace {

constexpr const char* SSnippetsCaption = "Code snippets";
// The Inspector's tabs show pictures, in tabs of one narrow width, so that the panel can be narrow.
constexpr int InspectorTabWidth = 24;

// Gives every tab of a tab bar one width, whatever its contents; the rest is the desktop's style.
class TFixedTabWidthStyle : public QProxyStyle {
public:
    explicit TFixedTabWidthStyle(int Width) : FWidth(Width) {}

    QSize sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                           const QWidget* Widget) const override
    {
        QSize size = QProxyStyle::sizeFromContents(Type, Option, Size, Widget);
        if (Type == CT_TabBarTab)
            size.setWidth(FWidth);
        return size;
    }

    // The picture in the middle of its tab: the desktop's style leaves room for a text beside it,
    // which would push the picture out of so narrow a tab.
    void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                     const QWidget* Widget) const override
    {
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(Option);
        if (Element != CE_TabBarTabLabel || !tab || !tab->text.isEmpty() || tab->icon.isNull()) {
            QProxyStyle::drawControl(Element, Option, Painter, Widget);
            return;
        }
        const QIcon::Mode mode = (tab->state & State_Enabled) ? QIcon::Normal : QIcon::Disabled;
        const QPixmap picture = tab->icon.pixmap(tab->iconSize, Painter->device()->devicePixelRatio(), mode);
        QRect at(QPoint(), tab->iconSize);
        at.moveCenter(tab->rect.center());
        Painter->drawPixmap(at, picture);
    }

private:
    int FWidth;
};

// The views are placed by layouts in their panels, which the form leaves empty.
QVBoxLayout* PanelLayout(QWidget* Panel)
{
    if (auto* layout = qobject_cast<QVBoxLayout*>(Panel->layout()))
        return layout;
    auto* layout = new QVBoxLayout(Panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return layout;
}

// The first selected item in the list's order; none without a selection.
QTreeWidgetItem* FirstSelectedItem(const TpyxSystemListView& List)
{
    for (int i = 0; i < List.topLevelItemCount(); ++i)
        if (List.topLevelItem(i)->isSelected())
            return List.topLevelItem(i);
    return nullptr;
}

// Holds a window's painting while many controls are made in it.
class TUpdatesLock {
public:
    explicit TUpdatesLock(QWidget* Window) : FWindow(Window) { FWindow->setUpdatesEnabled(false); }
    ~TUpdatesLock() { FWindow->setUpdatesEnabled(true); }
    TUpdatesLock(const TUpdatesLock&) = delete;
    TUpdatesLock& operator=(const TUpdatesLock&) = delete;

private:
    QWidget* FWindow;
};

}  // namespace

TpyxSystemComboBox* TfrmEditor::SystemComboBox() const { return pyxSystemComboBox1.data(); }
TpyxSystemTreeView* TfrmEditor::SystemTreeView() const { return pyxSystemTreeView1.data(); }
TpyxSystemListView* TfrmEditor::SystemListView() const { return pyxSystemListView1.data(); }
TpyxSystemTreeView* TfrmEditor::SnipTreeView() const { return pyxSnipTreeView.data(); }
TpyxSystemListView* TfrmEditor::SnipListView() const { return pyxSnipListView.data(); }

void TfrmEditor::ConnectInspector()
{
    // Picture tabs: each page's picture, its name as the tab's hint.
    QTabBar* tabs = ui->pgctlInspector->tabBar();
    auto* tabStyle = new TFixedTabWidthStyle(InspectorTabWidth);
    tabStyle->setParent(tabs);
    tabs->setStyle(tabStyle);
    tabs->setAttribute(Qt::WA_Hover);
    tabs->setExpanding(false);
    ui->pgctlInspector->setIconSize(QSize(16, 16));
    for (int i = 0; i < ui->pgctlInspector->count(); ++i) {
        QWidget* page = ui->pgctlInspector->widget(i);
        ui->pgctlInspector->setTabToolTip(i, ui->pgctlInspector->tabText(i));
        ui->pgctlInspector->setTabIcon(i, ActionImage(page->objectName()));
        ui->pgctlInspector->setTabText(i, QString());
    }

    // The snippet information reads like a hint: the hint colours, and room to scroll.
    QPalette hint = ui->mmoSnippetInfo->palette();
    hint.setColor(QPalette::Base, hint.color(QPalette::ToolTipBase));
    hint.setColor(QPalette::Text, hint.color(QPalette::ToolTipText));
    ui->mmoSnippetInfo->setPalette(hint);
    ui->mmoSnippetInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    connect(ui->pgctlInspector, &QTabWidget::currentChanged, this, [this] { Guard([&] { pgctlInspectorChange(); }); });
    connect(ui->cboFileMask, &QComboBox::currentIndexChanged, this, [this] { Guard([&] { cboFileMaskChange(); }); });
    struct TBinding {
        QAction* Action;
        void (TfrmEditor::*Handler)();
    };
    const TBinding bindings[] = {
        {ui->sbtnUseSnippet, &TfrmEditor::sbtnUseSnippetClick},
        {ui->sbtnAddSnippet, &TfrmEditor::sbtnAddSnippetClick},
        {ui->sbtnDeleteSnippet, &TfrmEditor::sbtnDeleteSnippetClick},
        {ui->sbtnNewFolder, &TfrmEditor::sbtnNewFolderClick},
        {ui->sbtnRefresh, &TfrmEditor::sbtnRefreshClick},
        {ui->sbtnEdit, &TfrmEditor::sbtnEditClick},
    };
    for (const TBinding& b : bindings) {
        const auto handler = b.Handler;
        connect(b.Action, &QAction::triggered, this, [this, handler] { Guard([&] { (this->*handler)(); }); });
    }
}

void TfrmEditor::pgctlInspectorChange() { CreateInspectorViews(); }

void TfrmEditor::CreateInspectorViews()
{
    if (FInspectorViewsCreated)
        return;
    // Without its trailing "/", as the tree gives its folders back.
    std::string snippets = SnippetsFolder();
    if (snippets.size() > 1 && snippets.back() == PathDelim)
        snippets.pop_back();
    {
        THourGlass busy;
        FInspectorViewsCreated = true;
        const TUpdatesLock lock(this);
        // One owner for all five, made in this order: the combo box, the file tree and the file
        // list link up with each other, and the snippet tree with the snippet list.
        pyxSystemComboBox1 = new TpyxSystemComboBox(ui->pnlTree, this);
        pyxSystemComboBox1->setObjectName(QStringLiteral("pyxSystemComboBox1"));
        PanelLayout(ui->pnlTree)->addWidget(pyxSystemComboBox1);

        pyxSystemTreeView1 = new TpyxSystemTreeView(ui->pnlTree, this);
        pyxSystemTreeView1->setObjectName(QStringLiteral("pyxSystemTreeView1"));
        pyxSystemTreeView1->SetRootFolder(rfFileSystem);
        PanelLayout(ui->pnlTree)->addWidget(pyxSystemTreeView1, 1);

        pyxSystemListView1 = new TpyxSystemListView(ui->pnlFiles, this);
        pyxSystemListView1->setObjectName(QStringLiteral("pyxSystemListView1"));
        pyxSystemListView1->SetColumnType(ctFileSystem);
        pyxSystemListView1->SetViewStyle(vsList);
        pyxSystemListView1->OnDblClick = [this] { Guard([&] { pyxSystemListView1DblClick(); }); };
        PanelLayout(ui->pnlFiles)->addWidget(pyxSystemListView1);
        {
            const QSignalBlocker block(ui->cboFileMask);
            ui->cboFileMask->setCurrentIndex(0);
        }
        cboFileMaskChange();

        pyxSnipTreeView = new TpyxSystemTreeView(ui->pnlSnipExplore, this);
        pyxSnipTreeView->setObjectName(QStringLiteral("pyxSnipTreeView"));
        pyxSnipTreeView->SetRootFolder(rfCustom);
        pyxSnipTreeView->SetCustomDir(snippets);
        pyxSnipTreeView->SetCustomDirCaption(SSnippetsCaption);
        pyxSnipTreeView->OnChange = [this](QTreeWidgetItem*) { Guard([&] { pyxSnipTreeViewChange(); }); };
        PanelLayout(ui->pnlSnipExplore)->addWidget(pyxSnipTreeView);

        pyxSnipListView = new TpyxSystemListView(ui->pnlSnipFiles, this);
        pyxSnipListView->setObjectName(QStringLiteral("pyxSnipListView"));
        pyxSnipListView->SetColumnType(ctFileSystem);
        pyxSnipListView->SetViewStyle(vsList);
        pyxSnipListView->OnAddListItem = [this](QTreeWidgetItem* Item) { pyxSnipListViewAddListItem(Item); };
        pyxSnipListView->OnChange = [this] { Guard([&] { pyxSnipListViewChange(); }); };
        pyxSnipListView->SetFileMask(SnippetListMask);
        PanelLayout(ui->pnlSnipFiles)->addWidget(pyxSnipListView);
    }
    // The tree reads the snippets folder now, whichever page is showing.
    if (pyxSnipTreeView->HandleAllocated())
        pyxSnipTreeView->Rebuild();
    else
        pyxSnipTreeView->HandleNeeded();
    // The snippets folder itself is selected to begin with, so that the list shows its snippets
    // (with nothing selected it would show the desktop's).
    if (!pyxSnipTreeView->currentItem() && pyxSnipTreeView->topLevelItemCount() > 0)
        pyxSnipTreeView->setCurrentItem(pyxSnipTreeView->topLevelItem(0));
}

void TfrmEditor::FreeInspectorViews()
{
    // The views' events come to this window: they are dropped first, so that nothing a view does
    // while it goes reaches a handler.
    for (TpyxSystemTreeView* tree : {pyxSystemTreeView1.data(), pyxSnipTreeView.data()})
        if (tree)
            tree->OnChange = nullptr;
    for (TpyxSystemListView* list : {pyxSystemListView1.data(), pyxSnipListView.data()})
        if (list) {
            list->OnChange = nullptr;
            list->OnAddListItem = nullptr;
            list->OnDblClick = nullptr;
        }
    // Each view on its own: one that fails to go does not keep the others.
    const auto freeView = [](QWidget* View) {
        try {
            delete View;
        } catch (...) {
        }
    };
    freeView(pyxSystemComboBox1.data());
    freeView(pyxSystemTreeView1.data());
    freeView(pyxSystemListView1.data());
    freeView(pyxSnipTreeView.data());
    freeView(pyxSnipListView.data());
}

// ---- the snippet page --------------------------------------------------------------------------

std::string TfrmEditor::CurrentSnippetFolder() const
{
    return pyxSnipTreeView ? pyxSnipTreeView->Directory() : std::string();
}

std::string TfrmEditor::SelectedSnippetPath() const
{
    if (!pyxSnipListView)
        return std::string();
    // The item's own path: a name rebuilt from its caption would miss "X.BCN" or "a.b.bcn".
    const std::string path = pyxSnipListView->GetItemPath(FirstSelectedItem(*pyxSnipListView));
    if (path.empty() || path.back() == PathDelim)
        return std::string();
    return path;
}

void TfrmEditor::pyxSnipListViewAddListItem(QTreeWidgetItem* Item)
{
    if (pyxSnipListView)
        Item->setText(0, FileNameToQString(SnippetItemCaption(pyxSnipListView->GetItemPath(Item))));
}

void TfrmEditor::pyxSnipTreeViewChange()
{
    ui->mmoSnippetInfo->clear();
    const std::string folder = CurrentSnippetFolder();
    const bool exists = DirectoryExists(folder);
    ui->sbtnNewFolder->setEnabled(exists);
    if (!exists || !pyxSnipListView)
        return;
    const int count = CountListedFiles(folder, pyxSnipListView->FileMask());
    if (count > 0)
        ui->mmoSnippetInfo->setPlainText(ToQString(SnippetsFoundText(count)));
}

void TfrmEditor::pyxSnipListViewChange()
{
    const std::string path = SelectedSnippetPath();
    const bool exists = FileExists(path);
    ui->sbtnUseSnippet->setEnabled(exists && CurrentEditor() != nullptr);
    ui->sbtnDeleteSnippet->setEnabled(exists);
    ui->sbtnEdit->setEnabled(exists);
    if (!exists)
        return;
    ui->mmoSnippetInfo->clear();
    ui->mmoSnippetInfo->setPlainText(ToQString(GetSnippetDescription(path)));
    ui->mmoSnippetInfo->moveCursor(QTextCursor::Start);
}

void TfrmEditor::sbtnRefreshClick()
{
    if (!pyxSnipTreeView)
        return;
    pyxSnipTreeView->Rebuild();
    // The rebuilt tree tells the list only that its folder is the same one, which the list takes
    // as nothing to do: it is made to read the folder again, so that a snippet just made or
    // removed shows at once.
    pyxSnipTreeView->NotifyLinkedViews(true);
}

TSnippetCommandHost TfrmEditor::SnippetCommandHost()
{
    return TSnippetCommandHost{
        [this] { return CurrentEditor(); },
        [this](const std::string& Text) { AddMessage(0, 0, Text); },
        [this] { sbtnRefreshClick(); },
    };
}

void TfrmEditor::sbtnUseSnippetClick() { SnippetUse(SnippetCommandHost(), SelectedSnippetPath()); }

void TfrmEditor::sbtnAddSnippetClick() { SnippetNew(SnippetCommandHost(), CurrentSnippetFolder()); }

void TfrmEditor::sbtnDeleteSnippetClick() { SnippetDelete(SnippetCommandHost(), SelectedSnippetPath()); }

void TfrmEditor::sbtnNewFolderClick() { SnippetNewFolder(SnippetCommandHost(), CurrentSnippetFolder()); }

void TfrmEditor::sbtnEditClick() { SnippetEdit(SelectedSnippetPath()); }

// ---- the file browser --------------------------------------------------------------------------

void TfrmEditor::pyxSystemListView1DblClick()
{
    if (!pyxSystemListView1)
        return;
    QTreeWidgetItem* item = FirstSelectedItem(*pyxSystemListView1);
    if (!item)
        return;
    const std::string path = pyxSystemListView1->GetItemPath(item);
    // A folder is never a document: the list enters it itself.
    if (path.empty() || path.back() == PathDelim)
        return;
    OpenDocumentTab(path, false);
}

void TfrmEditor::cboFileMaskChange()
{
    if (pyxSystemListView1)
        pyxSystemListView1->SetFileMask(FileNameFromQString(ui->cboFileMask->currentText()));
}
