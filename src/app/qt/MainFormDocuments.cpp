// The main window's documents: tabs, opening, saving and closing, and the handlers that act on
// the current document.
#include <unistd.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "MainForm.h"
#include "MainFormImages.h"
#include "app/DocumentRead.h"
#include "app/FileAssociations.h"
#include "app/IniFontFile.h"
#include "app/LoadPipeline.h"
#include "app/PageEncoding.h"
#include "app/PrettyHTML.h"
#include "app/ProgramStart.h"
#include "app/Settings.h"
#include "app/SnipUtil.h"
#include "editor/CompletionProposal.h"
#include "editor/qt/CodeEditWidget.h"
#include "highlighters/MultiHighlighter.h"
#include "platform/AppPaths.h"
#include "platform/CodePage.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/ScreenCursor.h"
#include "platform/StringList.h"
#include "platform/TextFormat.h"
#include "platform/qt/QtText.h"
#include "ui_MainForm.h"

namespace {

constexpr const char* SUntitled = "Untitled";
constexpr const char* SModified = "Modified";
constexpr const char* SAlreadyOpened = "' is already opened.\n\rYou cannot open it again.";
constexpr const char* SSaveQuestion = "File has been modified. Save file?";
constexpr const char* SSaveFirst = "File must be saved first, continue?";
constexpr const char* SNotHtml = "\" is not an HTML file.";
constexpr const char* SNoLongerExists = " no longer exists.";
constexpr const char* SChangedOnDisk = " has changed on disk since it was opened or saved. Overwrite it?";
constexpr const char* SNoBrowser = "The page could not be opened in the web browser.";
constexpr const char* SUtf8Page =
    " is UTF-8: its bytes are kept, and characters outside ASCII are shown and typed as Windows-1252";

// The file path of a document is kept with its editor, and so are how its file ends its lines and
// the state of the file when the document read or last wrote it.
constexpr const char* HintProperty = "Hint";
constexpr const char* LineBreakProperty = "LineBreak";
constexpr const char* FinalLineBreakProperty = "FinalLineBreak";
constexpr const char* DiskStateProperty = "DiskState";


}  // namespace

TFileDialogSpec TfrmEditor::OpenDialog()
{
    TFileDialogSpec spec;
    spec.DefaultExt = ".html";
    spec.Filter = "All supported files|*.shtml;*.html;*.htm;*.xml;*.css;*.asp;*.bsj;*.js;*.bcn|Brisel project|*.bsj|"
                  "HTML files|*.html;*.htm|Server side (SHTML) files|*.shtml|HTML Templates|*.htt|"
                  "Extended markup files|*.xml|Cascading Stylesheets|*.css|Active server pages|*.asp|"
                  "Javascript files|*.js|Text files|*.txt|Brisel Code Snippets|*.bcn|All files|*.*";
    spec.PathMustExist = true;
    spec.FileMustExist = true;
    return spec;
}

TFileDialogSpec TfrmEditor::SaveDialog()
{
    TFileDialogSpec spec;
    spec.DefaultExt = ".html";
    spec.Filter = "HTML Files|*.html;*.htm|All files|*.*";
    spec.OverwritePrompt = true;
    spec.PathMustExist = true;
    // A save dialog that insisted on an existing file could never save under a new name.
    spec.FileMustExist = false;
    return spec;
}

// ---- the document tabs -------------------------------------------------------------------------

int TfrmEditor::DocumentCount() const { return ui->pgctlEditor->count(); }

CodeEditWidget* TfrmEditor::DocumentEditor(int Index) const
{
    QWidget* sheet = ui->pgctlEditor->widget(Index);
    return sheet ? sheet->findChild<CodeEditWidget*>() : nullptr;
}

CodeEditWidget* TfrmEditor::CurrentEditorWidget() const { return DocumentEditor(ui->pgctlEditor->currentIndex()); }

TCustomCodeEdit* TfrmEditor::CurrentEditor()
{
    CodeEditWidget* widget = CurrentEditorWidget();
    return widget ? &widget->Editor() : nullptr;
}

std::string TfrmEditor::DocumentPath(int Index) const
{
    const CodeEditWidget* widget = DocumentEditor(Index);
    return widget ? widget->property(HintProperty).toByteArray().toStdString() : std::string();
}

void TfrmEditor::SetDocumentPath(int Index, const std::string& FileName)
{
    if (CodeEditWidget* widget = DocumentEditor(Index))
        widget->setProperty(HintProperty, QByteArray::fromStdString(FileName));
}

TTextFormat TfrmEditor::DocumentFormat(int Index) const
{
    TTextFormat format;
    if (const CodeEditWidget* widget = DocumentEditor(Index)) {
        if (const QVariant lineBreak = widget->property(LineBreakProperty); lineBreak.isValid())
            format.LineBreak = lineBreak.toByteArray().toStdString();
        if (const QVariant final = widget->property(FinalLineBreakProperty); final.isValid())
            format.FinalLineBreak = final.toBool();
    }
    return format;
}

void TfrmEditor::SetDocumentFormat(int Index, const TTextFormat& Format)
{
    if (CodeEditWidget* widget = DocumentEditor(Index)) {
        widget->setProperty(LineBreakProperty, QByteArray::fromStdString(Format.LineBreak));
        widget->setProperty(FinalLineBreakProperty, Format.FinalLineBreak);
    }
}

std::optional<TFileIdentity> TfrmEditor::DocumentDiskState(int Index) const
{
    if (const CodeEditWidget* widget = DocumentEditor(Index))
        if (const QVariant state = widget->property(DiskStateProperty); state.isValid())
            return state.value<TFileIdentity>();
    return std::nullopt;
}

void TfrmEditor::SetDocumentDiskState(int Index, const std::optional<TFileIdentity>& State)
{
    if (CodeEditWidget* widget = DocumentEditor(Index))
        widget->setProperty(DiskStateProperty, State ? QVariant::fromValue(*State) : QVariant());
}

std::string TfrmEditor::DocumentCaption(int Index) const
{
    return FileNameFromQString(ui->pgctlEditor->tabText(Index));
}

int TfrmEditor::DocumentImage(int Index) const { return ui->pgctlEditor->tabBar()->tabData(Index).toInt(); }

void TfrmEditor::SetDocumentImage(int Index, int Image)
{
    if (Index < 0 || Index >= DocumentCount() || DocumentImage(Index) == Image)
        return;
    ui->pgctlEditor->tabBar()->setTabData(Index, Image);
    ui->pgctlEditor->setTabIcon(Index, TabImage(Image));
}

int TfrmEditor::IndexOfEditor(const TObject* Editor) const
{
    for (int i = 0; i < DocumentCount(); ++i)
        if (const CodeEditWidget* widget = DocumentEditor(i); widget && &widget->Editor() == Editor)
            return i;
    return -1;
}

bool TfrmEditor::IsFileOpen(const std::string& FileName) const
{
    for (int i = 0; i < DocumentCount(); ++i)
        if (DocumentPath(i) == FileName)
            return true;
    return false;
}

void TfrmEditor::ActivateDocumentTab(const std::string& FileName)
{
    for (int i = 0; i < DocumentCount(); ++i)
        if (DocumentPath(i) == FileName)
            ui->pgctlEditor->setCurrentIndex(i);
}

std::string TfrmEditor::TemplateFileName() const { return ChangeFileExt(AppPaths::ExeName(), ".htt"); }

void TfrmEditor::LoadTemplate(TStrings& Lines) const
{
    if (!FileExists(TemplateFileName()))
        return;
    try {
        Lines.LoadFromFile(TemplateFileName());
    } catch (const EInOutError&) {
        // A template that cannot be read was named at start: the new document starts empty
        // rather than not at all.
    }
}

void TfrmEditor::OpenDocumentTab(const std::string& Name, bool IsNew)
{
    // A document's path is absolute: it must name the same file whatever the current folder.
    const std::string FileName = IsNew ? Name : ExpandFileName(Name);
    if (!IsNew && IsFileOpen(FileName)) {
        ActivateDocumentTab(FileName);
        if (ReadShowOpenedMsg()) {
            Dialogs().Beep(MB_ICONHAND);
            Dialogs().MessageBox("'" + FileName + SAlreadyOpened, "Information", MB_OK | MB_ICONASTERISK);
        }
        return;
    }

    auto* sheet = new QWidget;
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* widget = new CodeEditWidget(std::make_unique<TCodeEdit>(), sheet);
    layout->addWidget(widget);
    TCustomCodeEdit& editor = widget->Editor();
    editor.SetWantTabs(true);
    editor.SetHasPopupMenu(true);
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget](const QPoint& Pos) { ShowEditorPopup(widget, Pos); });
    editor.SetOptions(CODE_EDIT_DEFAULT_OPTIONS);
    static_assert(QtBookmarkImages::SnippetImage == SnippetMarkImage, "the snippet mark has its own image");
    editor.BookMarkOptions().SetBookmarkImages(&imglstBookmarks);
    editor.SetHighlighter(&FHighlighters.MultiHighlighter1());
    editor.OnKeyUp = TCustomCodeEdit::TKeyEvent::Bind<&TfrmEditor::EditorKeyUp>(this);
    editor.OnMouseUp = TCustomCodeEdit::TMouseEvent::Bind<&TfrmEditor::EditorMouseUp>(this);
    editor.OnChange = TNotifyEvent::Bind<&TfrmEditor::EditorChanged>(this);
    // The caret panel follows the caret whatever moved it: keys and mouse, but also text the
    // window inserts (tags, colours, snippets) and a page being opened.
    editor.OnStatusChange = TStatusChangeEvent::Bind<&TfrmEditor::EditorStatusChange>(this);

    // The new tab becomes the current one without the change handler, which would apply the
    // settings a second time.
    int index;
    {
        const QSignalBlocker block(ui->pgctlEditor);
        index = ui->pgctlEditor->addTab(sheet, QString());
        ui->pgctlEditor->setCurrentIndex(index);
    }
    SetDocumentImage(index, DocumentImageIndex);

    try {
        ApplyEditorSettings();
        cpHTML->AddEditor(&editor);
        cpHTML->SetClSelect(editor.SelectedColor().Background());
        if (IsNew) {
            ui->pgctlEditor->setTabText(index,
                                        FileNameToQString(FileName + std::to_string(FUntitledCounter) + ".html"));
            ++FUntitledCounter;
            LoadTemplate(editor.Lines());
        } else {
            // Relative names typed in a document (Ctrl+Enter) are taken from the last opened
            // file's folder.
            const std::string folder = ExtractFilePath(FileName);
            if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
                // The current folder stays as it was; nothing depends on it but those names.
            }
            ui->pgctlEditor->setTabText(index, FileNameToQString(ExtractFileName(FileName)));
            SetDocumentPath(index, FileName);
            LoadFileIntoEditor(FileName);
        }
    } catch (...) {
        // A document whose text could not be read must not stay bound to its path: saving it
        // would replace the file with nothing.
        ui->pgctlEditor->removeTab(ui->pgctlEditor->indexOf(sheet));
        delete sheet;
        UpdateModifiedPanel();
        throw;
    }
    if (!IsNew)
        ui->pgctlEditor->setTabToolTip(index, FileNameToQString(FileName));
    else
        editor.SetModified(false);
    UpdateModifiedPanel();
    // The load's progress stood there.
    UpdateCaretPanel(&editor);
    widget->setFocus();
}

void TfrmEditor::LoadFileIntoEditor(const std::string& FileName)
{
    TCustomCodeEdit* editor = CurrentEditor();
    if (!editor)
        return;
    const TLoadOptions options = ReadLoadOptions(FPrettyHtmlOptions);
    // Taken before reading: a change made while the file is read then shows as a change later,
    // rather than going unseen.
    const std::optional<TFileIdentity> diskState = FileIdentity(FileName);
    const std::shared_ptr<TDocumentText> text = ReadDocumentFile(FileName, options);
    const TTextFormat format = text->Format;
    const bool utf8 = text->Utf8;
    TLoadReport report = text->Report;
    {
        const THourGlass hourGlass;
        editor->Lines().Assign(std::move(text->Lines));
    }
    SetDocumentFormat(ui->pgctlEditor->currentIndex(), format);
    SetDocumentDiskState(ui->pgctlEditor->currentIndex(), diskState);
    if (IsSnippetFile(FileName)) {
        auto mark = std::make_unique<TCodeEditMark>(editor);
        mark->SetLine(1);
        mark->SetColumn(1);
        mark->SetImageIndex(SnippetMarkImage);
        mark->SetInternalImage(editor->BookMarkOptions().BookmarkImages() == nullptr);
        mark->SetVisible(true);
        if (NeedsSnippetHeader(editor->Lines().Count() > 0 ? editor->Lines()[0] : std::string())) {
            editor->Lines().Insert(0, SnippetHeader);
            report.SnippetHeader = true;
        }
        editor->Marks().Place(std::move(mark));
    }
    // The document counts as changed exactly when saving it now would write other bytes than the
    // file holds, and the user is told what opening changed.
    const bool changed = !FileSavesAs(editor->Lines(), format, SaveUnindents(FileName, options), FileName);
    editor->SetModified(changed);
    if (changed) {
        report.OtherLineBreaks = format.OtherLineBreaks;
        report.LineBreak = format.LineBreak;
        std::vector<std::string> messages = DescribeLoadChanges(FileName, report);
        if (messages.empty())
            messages.push_back(ExtractFileName(FileName) + " (changed on opening)");
        for (const std::string& message : messages)
            AddMessage(0, 0, message);
        SetDocumentImage(ui->pgctlEditor->currentIndex(), ChangedDocumentImageIndex);
    }
    if (utf8)
        AddMessage(0, 0, ExtractFileName(FileName) + SUtf8Page);
    try {
        SetHighlighterByExt(FileName);
    } catch (const Exception&) {
    }
}

void TfrmEditor::mnuPrettyHTMLClick()
{
    TCustomCodeEdit* editor = CurrentEditor();
    if (!editor)
        return;
    // The page is reformatted on a copy; a page that is pretty already records nothing.
    TStringList lines;
    lines.Assign(editor->Lines());
    if (!PrettyFormatLines(lines, FPrettyHtmlOptions))
        return;
    // The editor's own line break between the lines, none after the last.
    const std::string text = JoinLines(lines, TTextFormat{"\r\n", false, 0});

    // The new text replaces the whole text as one selection replacement: its deletion and its
    // insertion are undone and redone together, as one step, and the earlier steps still fit the
    // text that an undo gives back. The replacement works on normal text whatever the selection
    // mode; caret, view and marks stay on their lines, as for an edit in place.
    const TPaintLockGuard lock(*editor);
    const TPoint caret = editor->CaretXY();
    const int topLine = editor->TopLine();
    const TSelectionMode mode = editor->SelectionMode();
    std::vector<std::pair<TCodeEditMark*, int>> marks;
    for (int i = 0; i < editor->Marks().Count(); ++i)
        marks.emplace_back(editor->Marks().Items(i), editor->Marks().Items(i)->Line());
    editor->SetSelectionMode(smNormal);
    editor->SelectAll();
    editor->SetSelText(text);
    editor->SetSelectionMode(mode);
    for (const auto& [mark, line] : marks)
        mark->SetLine(std::min(line, editor->Lines().Count()));
    editor->SetCaretXY(caret);
    editor->SetTopLine(topLine);
}

void TfrmEditor::tbtnPrettyHTMLClick() { ui->mnuPrettyHTML->trigger(); }

void TfrmEditor::OpenFileByName(const std::string& FileName)
{
    if (UpperCase(ExtractFileExt(FileName)).find("BSJ") != std::string::npos) {
        OpenProject(ExpandFileName(FileName));
        return;
    }
    try {
        OpenDocumentTab(FileName, false);
    } catch (const std::bad_alloc&) {
        // The user is told what happened, not the library's name for it.
        throw ENotEnoughMemory(NotEnoughMemoryMessage(ExpandFileName(FileName)));
    }
    if (CodeEditWidget* widget = CurrentEditorWidget())
        widget->setFocus();
}

void TfrmEditor::OpenHandedOverFiles()
{
    // Not while a large file is being read: they are opened once it is done.
    if (FDocumentReads > 0)
        return;
    FHandOvers.OpenWaiting([this](const std::string& FileName) { Guard([&] { OpenFileByName(FileName); }); });
}

void TfrmEditor::UpdateModifiedPanel()
{
    const TCustomCodeEdit* editor = CurrentEditor();
    FStatusPanels[1]->setText(editor && editor->Modified() ? QString::fromLatin1(SModified) : QString());
}

void TfrmEditor::EditorChanged(TObject* Sender)
{
    SetDocumentImage(IndexOfEditor(Sender), ChangedDocumentImageIndex);
    UpdateModifiedPanel();
    WakeUpdateTimer();
}

void TfrmEditor::pgctlEditorChange()
{
    WakeUpdateTimer();
    UpdateModifiedPanel();
    UpdateCaretPanel(CurrentEditor());
    ApplyEditorSettings();
}

void TfrmEditor::UpdateCaretPanel(TObject* Sender)
{
    const TCustomCodeEdit* editor = CurrentEditor();
    if (!editor || editor != Sender)
        return;
    FStatusPanels[0]->setText(QStringLiteral("Line: %1  Col: %2").arg(editor->CaretY()).arg(editor->CaretX()));
}

void TfrmEditor::EditorStatusChange(TObject* Sender, TStatusChanges) { UpdateCaretPanel(Sender); }

// ---- saving ------------------------------------------------------------------------------------

bool TfrmEditor::MayOverwriteDocumentFile(const std::string& FileName)
{
    const int index = ui->pgctlEditor->currentIndex();
    if (FileName != DocumentPath(index))
        return true;
    const std::optional<TFileIdentity> known = DocumentDiskState(index);
    const std::optional<TFileIdentity> now = FileIdentity(FileName);
    // A file that is gone loses nothing by being written again.
    if (!known || !now || *now == *known)
        return true;
    return BeepAndAsk(FileName + SChangedOnDisk, "Confirm", MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

bool TfrmEditor::SaveEditorToFile(const std::string& FileName)
{
    TCustomCodeEdit* editor = CurrentEditor();
    if (!editor)
        return false;
    if (!MayOverwriteDocumentFile(FileName))
        return false;
    try {
        // The file is replaced atomically: a failure leaves the old one whole. An HTML page is
        // written without its indentation (the editor keeps it) in that same replacement, so
        // that no failure can leave a half-written page behind; the lines end as the file's did.
        const bool unindent =
            ReadUnPrettyHTMLOnSave() && ExtensionContains(FileName, "HTM") && UnindentOnSaveEnabled();
        WriteFileAtomically(FileName, DocumentSaveText(editor->Lines(),
                                                       DocumentFormat(ui->pgctlEditor->currentIndex()), unindent));
    } catch (const Exception& E) {
        Dialogs().MessageBox(E.Message(), ApplicationTitle, MB_OK | MB_ICONHAND);
        return false;
    }
    const int index = ui->pgctlEditor->currentIndex();
    SetDocumentPath(index, FileName);
    SetDocumentDiskState(index, FileIdentity(FileName));
    editor->SetModified(false);
    UpdateModifiedPanel();
    ui->pgctlEditor->setTabText(index, FileNameToQString(ExtractFileName(FileName)));
    ui->pgctlEditor->setTabToolTip(index, FileNameToQString(FileName));
    SetDocumentImage(index, DocumentImageIndex);
    try {
        SetHighlighterByExt(FileName);
    } catch (const Exception&) {
    }
    return true;
}

bool TfrmEditor::SaveCurrentDocument()
{
    if (!CurrentEditor())
        return false;
    const std::string path = DocumentPath(ui->pgctlEditor->currentIndex());
    if (path.empty())
        return SaveCurrentDocumentAs();
    return SaveEditorToFile(path);
}

bool TfrmEditor::SaveCurrentDocumentAs()
{
    if (!CurrentEditor())
        return false;
    const std::optional<std::string> chosen = Dialogs().SaveFile(SaveDialog());
    if (!chosen || chosen->empty())
        return false;
    return SaveEditorToFile(ExpandFileName(*chosen));
}

void TfrmEditor::Save1Click() { SaveCurrentDocument(); }

void TfrmEditor::SaveAs1Click() { SaveCurrentDocumentAs(); }

// ---- closing -----------------------------------------------------------------------------------

bool TfrmEditor::CloseCurrentDocument()
{
    TCustomCodeEdit* editor = CurrentEditor();
    if (!editor)
        return true;
    const int index = ui->pgctlEditor->currentIndex();
    const std::string path = DocumentPath(index);
    if (!path.empty())
        pyxMRUFileList.AddItem(path);
    if (editor->Modified()) {
        switch (Dialogs().MessageBox(SSaveQuestion, "Warning", MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
        case IDCANCEL:
            return false;
        case IDYES:
            // The changes are not dropped when they could not be saved.
            if (!SaveCurrentDocument())
                return false;
            break;
        default:
            break;
        }
    }
    if (DocumentCount() < 2) {
        ResetToUntitled();
    } else {
        QWidget* sheet = ui->pgctlEditor->widget(index);
        // The close may come from the editor's own popup menu: the editor goes once that is over.
        ui->pgctlEditor->removeTab(index);
        sheet->hide();
        sheet->deleteLater();
    }
    return true;
}

void TfrmEditor::ResetToUntitled()
{
    TCustomCodeEdit* editor = CurrentEditor();
    if (!editor)
        return;
    const int index = ui->pgctlEditor->currentIndex();
    editor->Lines().Clear();
    editor->SetModified(false);
    SetDocumentPath(index, std::string());
    SetDocumentFormat(index, TTextFormat());
    SetDocumentDiskState(index, std::nullopt);
    ui->pgctlEditor->setTabText(index,
                                FileNameToQString(SUntitled + std::to_string(FUntitledCounter) + ".html"));
    ui->pgctlEditor->setTabToolTip(index, QString());
    ++FUntitledCounter;
    SetDocumentImage(index, DocumentImageIndex);
    LoadTemplate(editor->Lines());
    UpdateModifiedPanel();
}

bool TfrmEditor::CloseAllDocuments()
{
    while (DocumentCount() >= 2)
        if (!CloseCurrentDocument())
            return false;
    return CloseCurrentDocument();
}

void TfrmEditor::Close1Click() { CloseCurrentDocument(); }

void TfrmEditor::CloseAll1Click() { CloseAllDocuments(); }

// ---- other handlers ----------------------------------------------------------------------------

void TfrmEditor::New1Click() { OpenDocumentTab(SUntitled, true); }

void TfrmEditor::Open1Click()
{
    const std::optional<std::vector<std::string>> chosen = Dialogs().OpenFile(OpenDialog());
    if (chosen && !chosen->empty())
        OpenFileByName(ExpandFileName(chosen->front()));
}

CodeEditWidget* TfrmEditor::EditActionTarget() const
{
    // The edit actions act on the editor that has the focus: a document's or the messages list.
    if (auto* focused = qobject_cast<CodeEditWidget*>(QApplication::focusWidget()))
        return focused;
    return CurrentEditorWidget();
}

void TfrmEditor::StandardEditAction(TEditAction Action)
{
    if (CodeEditWidget* widget = EditActionTarget())
        widget->Editor().ExecuteAction(Action);
}

void TfrmEditor::Undo1Click() { StandardEditAction(TEditAction::eaUndo); }

void TfrmEditor::Redo1Click()
{
    if (TCustomCodeEdit* editor = CurrentEditor())
        editor->Redo();
}

void TfrmEditor::SelectAll1Click() { StandardEditAction(TEditAction::eaSelectAll); }

void TfrmEditor::Cut1Click() { StandardEditAction(TEditAction::eaCut); }

void TfrmEditor::Copy1Click() { StandardEditAction(TEditAction::eaCopy); }

void TfrmEditor::Paste1Click() { StandardEditAction(TEditAction::eaPaste); }

void TfrmEditor::InsertDate1Click()
{
    if (TCustomCodeEdit* editor = CurrentEditor())
        editor->SetSelText(FromQString(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)));
}

void TfrmEditor::InsertFile1Click()
{
    TCustomCodeEdit* editor = CurrentEditor();
    if (!editor)
        return;
    const std::optional<std::vector<std::string>> chosen = Dialogs().OpenFile(OpenDialog());
    if (!chosen || chosen->empty())
        return;
    TStringList lines;
    lines.LoadFromFile(ExpandFileName(chosen->front()));
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) {
        text += lines[i];
        text += "\r\n";
    }
    editor->SetSelText(text);
}

void TfrmEditor::btnURLClick()
{
    TCustomCodeEdit* editor = CurrentEditor();
    if (!editor)
        return;
    if (editor->Modified()) {
        if (BeepAndAsk(SSaveFirst, "Confirm", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        SaveCurrentDocument();
    }
    if (editor->Modified())
        return;
    const std::string path = DocumentPath(ui->pgctlEditor->currentIndex());
    const std::string ext = ExtractFileExt(path);
    if (ext != ".html" && ext != ".htm") {
        Dialogs().Beep(MB_ICONEXCLAMATION);
        AddMessage(0, 0, "\"" + path + SNotHtml);
        return;
    }
    // The page goes to the browser, not to whatever edits HTML files (this program among them).
    std::string error;
    bool opened;
    {
        // Finding the browser asks the desktop's tools.
        const THourGlass busy;
        opened = OpenInWebBrowser(path, error);
    }
    if (!opened) {
        Dialogs().Beep(MB_ICONHAND);
        Dialogs().MessageBox(std::string(SNoBrowser) + "\n" + error, "Error", MB_OK | MB_ICONHAND);
    }
}

void TfrmEditor::EditorKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift)
{
    Guard([&] {
        const int index = IndexOfEditor(Sender);
        if (const CodeEditWidget* widget = DocumentEditor(index)) {
            const TCustomCodeEdit& editor = widget->Editor();
            FStatusPanels[0]->setText(QStringLiteral("Line: %1  Col: %2").arg(editor.CaretY()).arg(editor.CaretX()));
        }
        InsertTagsForEnter(Key, Shift);
        // Ctrl+Enter opens the file named at the caret.
        if (Key == VK_RETURN && (Shift & ssCtrl) && CurrentEditor())
            OpenWordAtCaret();
    });
}

void TfrmEditor::OpenWordAtCaret()
{
    TCustomCodeEdit* editor = CurrentEditor();
    const std::string name = WordAtPos(editor->LineText(), editor->CaretX());
    if (!name.empty() && FileExists(name)) {
        OpenDocumentTab(ExpandFileName(name), false);
        return;
    }
    TFileDialogSpec spec = OpenDialog();
    spec.FileName = name;
    const std::optional<std::vector<std::string>> chosen = Dialogs().OpenFile(spec);
    if (chosen && !chosen->empty())
        OpenDocumentTab(ExpandFileName(chosen->front()), false);
}

void TfrmEditor::EditorMouseUp(TObject*, TCustomCodeEdit::TMouseButton, TShiftState, int, int)
{
    uint16_t key = 0;
    if (TCustomCodeEdit* editor = CurrentEditor())
        EditorKeyUp(editor, key, 0);
}

void TfrmEditor::pyxMRUFileListMRUItemClick(TObject*, const std::string& AFilename)
{
    Guard([&] {
        if (!FileExists(AFilename)) {
            Dialogs().Beep(MB_ICONHAND);
            Dialogs().MessageBox(AFilename + SNoLongerExists, "Warning", MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        OpenFileByName(AFilename);
    });
}

// ---- highlighters and appearance ---------------------------------------------------------------

void TfrmEditor::SetHighlighterByExt(const std::string& FileName)
{
    if (TCustomCodeEdit* editor = CurrentEditor())
        FHighlighters.SetHighlighterByExt(*editor, FileName);
}

void TfrmEditor::ApplyHighlighter(TCustomHighlighter& H)
{
    if (TCustomCodeEdit* editor = CurrentEditor())
        FHighlighters.ApplyHighlighter(*editor, H);
}

void TfrmEditor::ApplyEditorSettings()
{
    TCustomCodeEdit* editor = CurrentEditor();
    if (!editor)
        return;
    const TINIFontFile settings(SettingsFileName());
    FHighlighters.ApplyEditorSettings(*editor, settings);
}
