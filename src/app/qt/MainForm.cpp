#include "MainForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <exception>
#include <functional>

#include "MainFormImages.h"
#include "QtMRUMenu.h"
#include "ShowErrors.h"
#include "SplashForm.h"
#include "ZovComboColor.h"
#include "app/ColorScheme.h"
#include "app/MacroRecorder.h"
#include "app/ProgramStart.h"
#include "app/UserPalette.h"
#include "app/Settings.h"
#include "editor/CompletionProposal.h"
#include "editor/qt/CodeEditWidget.h"
#include "editor/qt/CompletionProposalForm.h"
#include "platform/AppPaths.h"
#include "platform/Clipboard.h"
#include "platform/Exception.h"
#include "platform/ProfileFile.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWindowMessages.h"
#include "ui_MainForm.h"

TfrmEditor* frmEditor = nullptr;

namespace {

// The window's own close request, as the window system sends it.
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr int UpdateInterval = 250;
// Two seconds of ticks after the last thing that could change the edit buttons' state.
constexpr int QuietUpdateTicks = 8;
constexpr const char* SStartPosition = "Line: 1   Col:1";

// The status panels: caret position, "Modified", the current hint.
constexpr int StatusPanelWidths[] = {125, 100, 50};

std::string ReplacedCharactersMessage(TDesktopTextSource Source, int Count)
{
    return std::to_string(Count) + " character(s) " +
           (Source == TDesktopTextSource::Clipboard ? "of the pasted text" : "from the input method") +
           " are not in the Windows-1252 code page and were replaced by \"?\"";
}

// Calls a handler for every input event the program receives, and lets the event go on.
class TInputWatcher : public QObject {
public:
    TInputWatcher(QObject* Parent, std::function<void()> OnInput) : QObject(Parent), FOnInput(std::move(OnInput)) {}

    bool eventFilter(QObject* Watched, QEvent* E) override
    {
        switch (E->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
            FOnInput();
            break;
        default:
            break;
        }
        return QObject::eventFilter(Watched, E);
    }

private:
    std::function<void()> FOnInput;
};

}  // namespace

TfrmEditor::TfrmEditor(QWidget* Parent)
    : QMainWindow(Parent),
      ui(std::make_unique<Ui::TfrmEditor>()),
      cpHTML(std::make_unique<TCodeCompletionProposal>(std::make_unique<CompletionProposalForm>()))
{
    frmEditor = this;
    ui->setupUi(this);
    SetupChrome();
    ConnectHandlers();
    ConnectPalette();
    Guard([&] { FormCreate(); });
    // Text brought in from the desktop that lost characters on the way is reported once the edit
    // that took it is done.
    SetReplacedCharactersHandler([this](TDesktopTextSource Source, int Count) {
        const std::string message = ReplacedCharactersMessage(Source, Count);
        QMetaObject::invokeMethod(
            this, [this, message] { Guard([&] { AddMessage(0, 0, message); }); }, Qt::QueuedConnection);
    });
    // Other instances of the program find this window and hand it their files.
    FMessageServer = std::make_unique<TWindowMessageServer>(
        MainWindowClassName,
        [this](uint32_t Msg, uintptr_t WParam, intptr_t LParam) { return DefaultHandler(Msg, WParam, LParam); });
}

TfrmEditor::~TfrmEditor()
{
    FMessageServer.reset();
    // Cancelled reads still at work end at their next piece or line.
    for (auto& read : FCancelledReads)
        read.first.join();
    if (tmrUpdate)
        tmrUpdate->stop();
    // The editors use the shared highlighters and the completion popup, which go with this object's
    // members: they go first, also those whose tabs were closed and that wait for deletion.
    for (CodeEditWidget* editor : ui->pgctlEditor->findChildren<CodeEditWidget*>())
        delete editor;
    // The Inspector's views report to this window's handlers: they go while it is whole.
    FreeInspectorViews();
    if (frmEditor == this) {
        frmEditor = nullptr;
        SetReplacedCharactersHandler({});
    }
}

void TfrmEditor::Guard(const std::function<void()>& Handler)
{
    RunShowingErrors(Handler);
}

// ---- chrome ------------------------------------------------------------------------------------

void TfrmEditor::SetupChrome()
{
    setWindowTitle(QString::fromLatin1(ApplicationTitle));
    for (QAction* action : findChildren<QAction*>()) {
        const QIcon icon = ActionImage(action->objectName());
        if (!icon.isNull())
            action->setIcon(icon);
    }
    // The colour picker of the standard tool bar.
    ZovComboColor = new TZovComboColor(this);
    ZovComboColor->setObjectName(QStringLiteral("ZovComboColor"));
    ZovComboColor->setFixedWidth(145);
    ZovComboColor->setToolTip(QStringLiteral("Insert a colour"));
    ui->tbrStandard->addWidget(ZovComboColor);
    // Drop-down buttons of the palette.
    ui->tbtnCode->setMenu(ui->pmnuCode);
    ui->tbtnInsertRow->setMenu(ui->pmnuTableRows);
    for (QAction* action : {ui->tbtnCode, ui->tbtnInsertRow})
        for (QToolBar* bar : {ui->tbrJavascript, ui->tbrTable})
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                button->setPopupMode(QToolButton::MenuButtonPopup);
    // The palette shows glyphs; the Inspector's lists have buttons with words.
    for (QToolBar* bar : findChildren<QToolBar*>())
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (QToolBar* bar : {ui->tbrProjectFiles, ui->tbrBaggage, ui->tbrSnippets})
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // The project page.
    ui->tcProject->addTab(QStringLiteral("Files"));
    ui->tcProject->addTab(QStringLiteral("Baggage"));
    // The layout measured the bar while it had no tabs, and a hidden bar does not tell it that it
    // has them now: without this the bar keeps a height of 0 and its tabs cannot be reached.
    ui->tcProject->updateGeometry();
    connect(ui->tcProject, &QTabBar::currentChanged, this,
            [this](int Index) { Guard([&] { ui->nbProject->setCurrentIndex(Index); }); });
    ui->sbtnSort->setCheckable(true);

    // The status bar.
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(ui->StatusBar1);
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        panel->setMinimumWidth(StatusPanelWidths[i]);
        if (i == 1)
            panel->setAlignment(Qt::AlignCenter);
        ui->StatusBar1->addWidget(panel, i == 2 ? 1 : 0);
        FStatusPanels[i] = panel;
    }
    FStatusPanels[0]->setText(QString::fromLatin1(SStartPosition));

    // The document tabs and the area below them.
    ui->spltMessage->setStretchFactor(0, 1);
    ui->spltMessage->setStretchFactor(1, 0);
    ui->spltInspector->setStretchFactor(0, 0);
    ui->spltInspector->setStretchFactor(1, 1);
    ui->spltInspector->setSizes({200, 800});

    tmrUpdate = new QTimer(this);
    tmrUpdate->setObjectName(QStringLiteral("tmrUpdate"));
    tmrUpdate->setInterval(UpdateInterval);
}

void TfrmEditor::ConnectHandlers()
{
    struct TBinding {
        QAction* Action;
        void (TfrmEditor::*Handler)();
    };
    const TBinding bindings[] = {
        {ui->New1, &TfrmEditor::New1Click},
        {ui->btnNew, &TfrmEditor::New1Click},
        {ui->Open1, &TfrmEditor::Open1Click},
        {ui->btnOpen, &TfrmEditor::Open1Click},
        {ui->Save1, &TfrmEditor::Save1Click},
        {ui->btnSave, &TfrmEditor::Save1Click},
        {ui->SaveAs1, &TfrmEditor::SaveAs1Click},
        {ui->Close1, &TfrmEditor::Close1Click},
        {ui->Close2, &TfrmEditor::Close1Click},
        {ui->pmnuCloseFile, &TfrmEditor::Close1Click},
        {ui->CloseAll1, &TfrmEditor::CloseAll1Click},
        {ui->Exit1, &TfrmEditor::Exit1Click},
        {ui->Undo1, &TfrmEditor::Undo1Click},
        {ui->btnUndo, &TfrmEditor::Undo1Click},
        {ui->pmnuUndo, &TfrmEditor::Undo1Click},
        {ui->Redo1, &TfrmEditor::Redo1Click},
        {ui->pmnuRedo, &TfrmEditor::Redo1Click},
        {ui->Cut1, &TfrmEditor::Cut1Click},
        {ui->btnCut, &TfrmEditor::Cut1Click},
        {ui->pmnuCut, &TfrmEditor::Cut1Click},
        {ui->Copy1, &TfrmEditor::Copy1Click},
        {ui->btnCopy, &TfrmEditor::Copy1Click},
        {ui->pmnuCopy, &TfrmEditor::Copy1Click},
        {ui->Paste1, &TfrmEditor::Paste1Click},
        {ui->btnPaste, &TfrmEditor::Paste1Click},
        {ui->pmnuPaste, &TfrmEditor::Paste1Click},
        {ui->SelectAll1, &TfrmEditor::SelectAll1Click},
        {ui->pmnuSelectAll, &TfrmEditor::SelectAll1Click},
        {ui->InsertDate1, &TfrmEditor::InsertDate1Click},
        {ui->InsertFile1, &TfrmEditor::InsertFile1Click},
        {ui->Options1, &TfrmEditor::Options1Click},
        {ui->btnURL, &TfrmEditor::btnURLClick},
        {ui->mnuInspector, &TfrmEditor::mnuInspectorClick},
        {ui->mnuPrettyHTML, &TfrmEditor::mnuPrettyHTMLClick},
        {ui->tbtnPrettyHTML, &TfrmEditor::tbtnPrettyHTMLClick},
        {ui->About1, &TfrmEditor::About1Click},
    };
    for (const TBinding& b : bindings) {
        const auto handler = b.Handler;
        connect(b.Action, &QAction::triggered, this, [this, handler] { Guard([&] { (this->*handler)(); }); });
    }
    connect(ui->Edit1, &QMenu::aboutToShow, this, [this] { Guard([&] { Edit1Click(); }); });
    connect(ui->Tools1, &QMenu::aboutToShow, this, [this] { Guard([&] { Tools1Click(); }); });
    connect(ui->pgctlEditor, &QTabWidget::currentChanged, this, [this] { Guard([&] { pgctlEditorChange(); }); });
    connect(tmrUpdate, &QTimer::timeout, this, [this] {
        Guard([&] { tmrUpdateTimer(); });
        if (++FQuietUpdateTicks >= QuietUpdateTicks)
            tmrUpdate->stop();
    });
    // What can change a selection, the undo list or the clipboard wakes the update timer: the
    // user's input anywhere in the program, another program's copy, a document opened or changed.
    qApp->installEventFilter(new TInputWatcher(this, [this] { WakeUpdateTimer(); }));
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, [this] { WakeUpdateTimer(); });
    // Search, replace, go to line and the Macros menu (MainFormSearch.cpp, MainFormMacros.cpp).
    ConnectSearchAndMacros();
    // The Project menu, the project page and Find in project (MainFormProject.cpp).
    ConnectProject();
    // The colour combo and the palette's tag dialogs (MainFormDialogs.cpp).
    ConnectTagDialogs();
    // The Inspector's snippet and file pages (MainFormInspector.cpp).
    ConnectInspector();
    // Update code snippets, the recovery wizard, the Body snatcher (MainFormSnippets.cpp).
    ConnectSnippets();
}

QLabel* TfrmEditor::StatusPanel(int Index) const
{
    return Index >= 0 && Index < 3 ? FStatusPanels[Index] : nullptr;
}

void TfrmEditor::SetupRecentFiles()
{
    FReopenAnchor = std::make_unique<QtMRUMenu>(ui->Reopen1);
    pyxMRUFileList.SetTextWidthFunc(&QtMRUMenu::MenuTextWidth);
    pyxMRUFileList.SetMaximum(10);
    pyxMRUFileList.SetUseSubmenu(true);
    pyxMRUFileList.SetInsertSeparator(false);
    pyxMRUFileList.SetSubmenuName("&Reopen");
    pyxMRUFileList.SetAutoSaveKey("MRU Items");
    pyxMRUFileList.OnMRUItemClick = TMRUItemClickEvent::Bind<&TfrmEditor::pyxMRUFileListMRUItemClick>(this);
    pyxMRUFileList.SetFileMenu(FReopenAnchor.get());
    pyxMRUFileList.SetUseRegistry(true);
    pyxMRUFileList.SetAutoSaveName(SettingsFileName());
    pyxMRUFileList.Load();
}

void TfrmEditor::FormCreate()
{
    FInspectorViewsCreated = false;
    FProjectFileName.clear();
    ui->tcProject->setCurrentIndex(0);
    ui->nbProject->setCurrentIndex(0);

    // Each step runs on its own: one that fails shows why and the others still run, so that the
    // window always starts whole, with its timer going (whatever a settings or palette file holds).
    Guard([&] { SetupRecentFiles(); });

    ui->pgctlInspector->setCurrentIndex(0);
    ui->pgctlHTML->setCurrentIndex(0);

    int winState = 1;
    bool startWithEmpty = false;
    std::string project;
    Guard([&] {
        const ProfileFile settings(SettingsFileName());
        winState = WinStateSetting.Read(settings);
        startWithEmpty = StartWithEmptySetting.Read(settings);
        if (!InspectorVisibleSetting.Read(settings))
            mnuInspectorClick();
        if (ReloadProjectSetting.Read(settings)) {
            project = settings.ReadString(SLastUsedProjectSection, SLastUsedProjectFileNameKey, "");
            if (!project.empty())
                LoadProject(project);
        }
    });
    Guard([&] { ReportUnreadableOwnFiles(project); });
    Guard([&] { LoadCompletionList(); });
    Guard([&] { FillColorCombo(); });
    Guard([&] { BuildUserPalette(); });
    // May ask the user: the associations are offered at every start until they exist.
    Guard([&] { AssociateFileTypes(false); });

    setWindowState(winState == 1 ? Qt::WindowMaximized : Qt::WindowNoState);

    FUntitledCounter = 0;
    if (startWithEmpty && ParamCount() == 0) {
        ++FUntitledCounter;
        Guard([&] { OpenDocumentTab("Untitled", true); });
    }
    FUpdateTimerOn = true;
    WakeUpdateTimer();
}

void TfrmEditor::WakeUpdateTimer()
{
    FQuietUpdateTicks = 0;
    if (FUpdateTimerOn && !tmrUpdate->isActive())
        tmrUpdate->start();
}

void TfrmEditor::ReportUnreadableOwnFiles(const std::string& LastProject)
{
    // Without them the program goes on with what it has; the user must know why, and that what
    // such a file holds is not written over.
    std::vector<TOwnFile> files = {
        {"The settings file", AppPaths::ReadLocation(SettingsFileName()),
         "The default settings are used, and the file is not written over."},
        {"The palette file", AppPaths::ReadLocation(PaletteFileName()), "The user palette stays empty."},
    };
    if (!LastProject.empty())
        files.push_back({"The last project", LastProject, "Its lists are shown empty, and it is not written over."});
    files.push_back({"The colour-scheme file", AppPaths::ReadLocation(ColorSchemeFileName()),
                     "No colour scheme can be loaded from it."});
    files.push_back({"The macro file", AppPaths::ReadLocation(MacroFileName(DefaultMacroName())),
                     "It cannot be played back."});
    files.push_back({"The template", TemplateFileName(), "New documents start empty."});
    for (const std::string& message : DescribeUnreadableFiles(files))
        AddMessage(0, 0, message);
}

void TfrmEditor::showEvent(QShowEvent* E)
{
    QMainWindow::showEvent(E);
    if (FShown || E->spontaneous())
        return;
    FShown = true;
    Guard([&] { FormShow(); });
    // Files handed over meanwhile come after the command line's.
    FHandOvers.Start();
    OpenHandedOverFiles();
}

void TfrmEditor::FormShow()
{
    // An argument that cannot be opened stops the ones after it; one whose opening the user
    // cancelled does not.
    for (int i = 1; i <= ParamCount(); ++i) {
        try {
            OpenFileByName(ParamStr(i));
        } catch (const EAbort&) {
        }
    }
}

bool TfrmEditor::FormCloseQuery()
{
    if (!SaveProjectEditsOnClose())
        return false;
    if (ui->pgctlEditor->count() == 0)
        return true;
    return CloseAllDocuments();
}

void TfrmEditor::FormClose()
{
    const int winState = isMaximized() ? 1 : 0;
    ProfileFile settings(SettingsFileName());
    // A settings file that cannot be read was named at start, as left alone: it is not written
    // over, and the user is not told again on the way out.
    if (!settings.Unreadable()) {
        WinStateSetting.Write(settings, winState);
        settings.WriteString(SLastUsedProjectSection, SLastUsedProjectFileNameKey, FProjectFileName);
        InspectorVisibleSetting.Write(settings, !ui->pgctlInspector->isHidden());
        settings.UpdateFile();
    }
    if (FInspectorViewsCreated)
        FreeInspectorViews();
}

void TfrmEditor::closeEvent(QCloseEvent* E)
{
    // A document's file is being read, behind its progress window: the window closes once that
    // is finished or cancelled.
    if (FDocumentReads > 0) {
        FCloseAfterReads = true;
        E->ignore();
        return;
    }
    bool canClose = false;
    Guard([&] { canClose = FormCloseQuery(); });
    if (!canClose) {
        E->ignore();
        return;
    }
    Guard([&] { FormClose(); });
    FUpdateTimerOn = false;
    tmrUpdate->stop();
    E->accept();
}

bool TfrmEditor::event(QEvent* E)
{
    // The hint of whatever the mouse is over goes to the last status panel.
    if (E->type() == QEvent::StatusTip) {
        FStatusPanels[2]->setText(static_cast<QStatusTipEvent*>(E)->tip());
        return true;
    }
    return QMainWindow::event(E);
}

void TfrmEditor::tmrUpdateTimer()
{
    CodeEditWidget* widget = CurrentEditorWidget();
    if (!widget) {
        // Without a document the edit buttons have nothing to act on.
        for (QAction* a : {ui->btnCut, ui->btnCopy, ui->btnPaste, ui->btnUndo, ui->Undo1})
            a->setEnabled(false);
        return;
    }
    const TCustomCodeEdit& editor = widget->Editor();
    // Whether there is a selection, never its text: building the text of a large selection four
    // times a second would keep the program busy for as long as the selection stays.
    ui->btnCut->setEnabled(editor.SelAvail());
    ui->btnCopy->setEnabled(ui->btnCut->isEnabled());
    ui->btnPaste->setEnabled(ClipboardHasText());
    ui->Undo1->setEnabled(editor.CanUndo());
    ui->btnUndo->setEnabled(editor.CanUndo());
}

void TfrmEditor::Edit1Click()
{
    ui->Cut1->setEnabled(ui->btnCut->isEnabled());
    ui->Copy1->setEnabled(ui->btnCopy->isEnabled());
    ui->Paste1->setEnabled(ui->btnPaste->isEnabled());
    ui->Undo1->setEnabled(ui->btnUndo->isEnabled());
    if (const CodeEditWidget* widget = CurrentEditorWidget())
        ui->Redo1->setEnabled(widget->Editor().CanRedo());
}

void TfrmEditor::pmnuEditorPopup()
{
    tmrUpdateTimer();
    const CodeEditWidget* widget = CurrentEditorWidget();
    for (QAction* a : {ui->pmnuCloseFile, ui->pmnuUndo, ui->pmnuRedo, ui->pmnuCut, ui->pmnuCopy, ui->pmnuPaste,
                       ui->pmnuSelectAll})
        a->setEnabled(widget != nullptr);
    if (widget) {
        ui->pmnuCut->setEnabled(ui->btnCut->isEnabled());
        ui->pmnuCopy->setEnabled(ui->btnCopy->isEnabled());
        ui->pmnuPaste->setEnabled(ui->btnPaste->isEnabled());
        ui->pmnuUndo->setEnabled(ui->Undo1->isEnabled());
        ui->pmnuRedo->setEnabled(widget->Editor().CanRedo());
    }
}

void TfrmEditor::ShowEditorPopup(CodeEditWidget* Widget, const QPoint& Pos)
{
    Guard([&] { pmnuEditorPopup(); });
    ui->pmnuEditor->popup(Widget->viewport()->mapToGlobal(Pos));
}

void TfrmEditor::mnuInspectorClick()
{
    // The splitter's handle goes with the panel: hiding the panel hides the handle beside it.
    ui->pgctlInspector->setVisible(ui->pgctlInspector->isHidden());
}

void TfrmEditor::Tools1Click() { ui->mnuInspector->setChecked(!ui->pgctlInspector->isHidden()); }

void TfrmEditor::Exit1Click() { close(); }

void TfrmEditor::About1Click() { TfrmSplash::ShowAbout(this); }

// ---- messages ----------------------------------------------------------------------------------

void TfrmEditor::AddMessage(int Line, int Column, const std::string& Text)
{
    TfrmMessages::AddMessage(*this, Line, Column, Text);
}

void TfrmEditor::ShowMessagesWindow() { TfrmMessages::ShowMessagesWindow(*this); }

QWidget* TfrmEditor::MessagesDockSite() { return ui->pnlMsgDock; }

void TfrmEditor::ShowDock(bool Visible)
{
    const bool wasHidden = ui->pnlMsgDock->isHidden();
    ui->pnlMsgDock->setVisible(Visible);
    if (Visible && wasHidden) {
        // The dock opens at a messages window's height below the documents.
        const QList<int> sizes = ui->spltMessage->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        const int dock = std::max(ui->pnlMsgDock->minimumHeight(), 108);
        if (total > dock)
            ui->spltMessage->setSizes({total - dock, dock});
    }
}

// ---- other instances ---------------------------------------------------------------------------

intptr_t TfrmEditor::DefaultHandler(uint32_t Msg, uintptr_t WParam, intptr_t LParam)
{
    (void)LParam;
    if (Msg == WM_CLOSE) {
        QTimer::singleShot(0, this, [this] { close(); });
        return 0;
    }
    // This runs on the message server's thread, which answers also while this window is busy.
    // The file is queued and opened on the window thread after the answer: a question or a
    // failure shown while opening it holds this window, not the process that handed it over.
    return AnswerInstanceMessage(Msg, WParam, [this](const std::string& FileName) {
        FHandOvers.Push(FileName);
        QTimer::singleShot(0, this, [this] { OpenHandedOverFiles(); });
    });
}
