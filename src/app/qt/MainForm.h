#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "MessagesForm.h"
#include "app/HighlighterChoice.h"
#include "app/MacroMagic.h"
#include "app/MRUFileList.h"
#include "app/Project.h"
#include "app/ProjectScan.h"
#include "app/ProgramStart.h"
#include "app/SearchReplaceState.h"
#include "app/Settings.h"
#include "app/TagInsertion.h"
#include "app/uRegistry.h"
#include "editor/CodeEdit.h"
#include "editor/qt/QtBookmarkImages.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"

class CodeEditWidget;
class ProfileFile;
class TStrings;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTimer;
class QtMRUMenu;
class QTreeWidgetItem;
struct TBackgroundRead;
struct TDocumentText;
struct TLoadOptions;
class TCodeCompletionProposal;
class TpyxSystemComboBox;
class TpyxSystemListView;
class TpyxSystemTreeView;
struct TSnippetCommandHost;
class TTagDialog;
class TZovComboColor;
class TWindowMessageServer;
namespace Ui {
class TfrmEditor;
}

// The application's main window: documents in tabs, the menus, tool bars and palette, the
// Inspector panel, the messages dock and the status bar. Creating it runs the whole start-up
// (settings, recent files, the start-up document); showing it the first time opens the command
// line's files (ProgramStart's ParamCount/ParamStr); closing it asks about modified documents and
// writes the settings; destroying it stores the recent-files list.
//
// It publishes itself to other instances of the program under its class name and answers them:
// the probe, the hand-over of a file to open, and the window's close message.
//
// Every handler runs on the window thread and shows a failure in a message box, as the message
// loop does; none lets an exception reach Qt.
class TfrmEditor : public QMainWindow, public IMessagesHost {
    Q_OBJECT

public:
    explicit TfrmEditor(QWidget* Parent = nullptr);
    ~TfrmEditor() override;

    // ---- documents ----------------------------------------------------------------------------
    // The current document's editor; none when there is no document tab.
    TCustomCodeEdit* CurrentEditor() override;
    CodeEditWidget* CurrentEditorWidget() const;
    int DocumentCount() const;
    CodeEditWidget* DocumentEditor(int Index) const;
    // A document's file path; empty for an untitled document.
    std::string DocumentPath(int Index) const;
    std::string DocumentCaption(int Index) const;
    // How a document's file ends its lines; a new document's is LF.
    TTextFormat DocumentFormat(int Index) const;
    // 6 for an unchanged document, 34 once it has been changed.
    int DocumentImage(int Index) const;

    // Whether a document holds exactly this path (file names are case-sensitive).
    bool IsFileOpen(const std::string& FileName) const;
    void ActivateDocumentTab(const std::string& FileName);
    // Opens FileName in a new tab, or (IsNew) creates an untitled document whose caption begins
    // with FileName. A file that cannot be read leaves no tab behind: the failure is raised.
    void OpenDocumentTab(const std::string& FileName, bool IsNew);
    // A project by its extension, anything else as a document; then the current editor gets the
    // focus.
    void OpenFileByName(const std::string& FileName);
    // Reads the file into the current editor through the load pipeline (tab expansion, tag case,
    // the META GENERATOR line, Pretty HTML for HTML files), with its progress in status panel 0;
    // a code-snippet file gets its mark and, when missing, its header. Then chooses the
    // highlighter. When a save would write other bytes than the file holds, the document is
    // marked modified and the messages window says what changed.
    void LoadFileIntoEditor(const std::string& FileName);
    // The text of a file to be opened as a document, through the load pipeline: a small file is
    // read at once, a large one away from the window thread with a progress window whose Cancel
    // ends the opening (EAbort). A file larger than a document holds is refused at once.
    std::shared_ptr<TDocumentText> ReadDocumentFile(const std::string& FileName, const TLoadOptions& Options);
    // False when the user cancelled, or the document could not be saved.
    bool CloseCurrentDocument();
    bool CloseAllDocuments();
    void ResetToUntitled();
    // Saves the current editor to FileName (atomically; an HTML file is written unindented when
    // the settings ask for it, in the same replacement). On failure the message is shown, the file
    // on disk is left as it was and the document stays modified; false then.
    bool SaveEditorToFile(const std::string& FileName);
    // Save, or Save As for an untitled document; false when it was cancelled or failed.
    bool SaveCurrentDocument();
    bool SaveCurrentDocumentAs();
    void UpdateModifiedPanel();

    // ---- tag insertion ------------------------------------------------------------------------
    // Puts Open + the selected text + Close into the current document in place of the selection
    // ("|" in the parts places the caret); nothing without a document.
    void InsertTag(const std::string& Open, const std::string& Close);
    // The same, for texts that hold literal pieces (values the user typed).
    void InsertTag(const TTagPieces& Open, const TTagPieces& Close);

    // ---- highlighters and appearance ----------------------------------------------------------
    THighlighterChoice& Highlighters() { return FHighlighters; }
    void SetHighlighterByExt(const std::string& FileName);
    void ApplyHighlighter(TCustomHighlighter& H);
    void ApplyEditorSettings();

    // ---- file associations --------------------------------------------------------------------
    // Without Forced: asks to create the associations when they are missing. With Forced: writes
    // them without asking and confirms.
    void AssociateFileTypes(bool Forced);

    // ---- messages -----------------------------------------------------------------------------
    void AddMessage(int Line, int Column, const std::string& Text);
    void ShowMessagesWindow();
    QWidget* MessagesDockSite() override;
    void ShowDock(bool Visible) override;

    // ---- other state --------------------------------------------------------------------------
    TpyxMRUFileList& MRUFileList() { return pyxMRUFileList; }
    TCodeCompletionProposal& CompletionProposal() { return *cpHTML; }
    const std::string& ProjectFileName() const { return FProjectFileName; }
    int UntitledCounter() const { return FUntitledCounter; }
    QLabel* StatusPanel(int Index) const;

    // The answer to a message of another instance of the program. It runs on the message server's
    // thread and only queues work for the window thread, so it is answered also while the window is
    // busy.
    intptr_t DefaultHandler(uint32_t Msg, uintptr_t WParam, intptr_t LParam);

    // The dialogs' settings.
    static TFileDialogSpec OpenDialog();
    static TFileDialogSpec SaveDialog();

    // ---- handlers bound by the form ------------------------------------------------------------
    void FormCreate();
    // Names in the messages window each of the program's own files that exists but cannot be
    // read; LastProject is the project the start loads (empty for none).
    void ReportUnreadableOwnFiles(const std::string& LastProject);
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void tmrUpdateTimer();
    // Something may have changed what the edit buttons show: the update timer runs again.
    void WakeUpdateTimer();
    void Edit1Click();
    void Tools1Click();
    void pmnuEditorPopup();
    void mnuInspectorClick();
    void Exit1Click();
    void About1Click();
    void New1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Close1Click();
    void CloseAll1Click();
    void Undo1Click();
    void Redo1Click();
    void SelectAll1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void InsertDate1Click();
    void InsertFile1Click();
    void btnURLClick();
    void pgctlEditorChange();
    void EditorChanged(TObject* Sender);
    void EditorKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void EditorMouseUp(TObject* Sender, TCustomCodeEdit::TMouseButton Button, TShiftState Shift, int X, int Y);
    void pyxMRUFileListMRUItemClick(TObject* Sender, const std::string& AFilename);
    // Pretty HTML on the current document's lines.
    void mnuPrettyHTMLClick();
    void tbtnPrettyHTMLClick();
    // The tag palette's handlers that build their text (the fixed ones are bound by a table).
    void tbtnCodeClick();
    void tbtnTableHeaderClick();
    void tbtnRowSpanClick();
    void tbtnColSpanClick();
    void tbtnWidthClick();
    // The insert-row button and the table-row menu: a row of as many cells as the sender's tag.
    void CreateTableRow(QAction* Sender);

    // ---- search, replace, go to line; keyboard macros ------------------------------------------
    void mnuFindClick();
    void Replace1Click();
    void mnuFindAgainClick();
    void GotoLine1Click();
    void ShowSearchReplaceDialog(bool Replace);
    void DoSearchReplace(bool Replace, bool Backwards);
    // What the search and replace dialogs left behind, for the next search.
    TSearchReplaceState& SearchState() { return FSearchState; }
    // Works out which items of the Macros menu may act; run when the menu opens and whenever a
    // document or the macro's state changes, so that the items' shortcuts act only when allowed.
    void Macros1Click();
    // The macro Record records into: "default" beside the executable.
    std::string DefaultMacroName() const;
    void Record1Click();
    void Playback1Click();
    void SaveMacroAsClick();
    void OpenMacroFileClick();
    TMacroMagic& Macro() { return mmMacro; }
    static TFileDialogSpec SaveMacroDlg();
    static TFileDialogSpec OpenMacroDlg();

    // ---- colour combo and tag dialogs (MainFormDialogs.cpp) -----------------------------------
    // Fills the colour combo with its named colours, sorted by colour value, nothing selected.
    void FillColorCombo();
    // A colour picked: "#RRGGBB" goes into the current document (" Custom..." asks for the colour
    // first).
    void ZovComboColorChange();
    TZovComboColor& ColorCombo() { return *ZovComboColor; }
    // The palette's dialog buttons: each shows its dialog (kept from its first use) and inserts
    // what it builds.
    void tbtnHyperlinkClick();
    void tbtnImageClick();
    void tbtnHorizontalClick();
    void tbtnJavaClick();
    void tbtnIFrameClick();
    void tbtnSoundClick();
    void tbtnActiveXClick();
    void tbtnFormClick();
    void tbtnButtonClick();
    void tbtnSubmitClick();
    void tbtnResetClick();
    void tbtnEditClick();
    void tbtnPasswordClick();
    void tbtnTextClick();
    void tbtnCheckboxClick();
    void tbtnRadiobuttonClick();
    void tbtnTableClick();
    void tbtnQListClick();

    // ---- the Options dialog (MainFormOptions.cpp) ----------------------------------------------
    // Shows the Options dialog; once it has closed, whichever way, the current document takes the
    // settings again and the completion list is read again.
    void Options1Click();
    // Fills the completion list from [AutoComplete]: at start-up and after the Options dialog.
    void LoadCompletionList();
    // The documents' bookmark images; the Options dialog's preview shows them too.
    IBookmarkImages& BookmarkImages() { return imglstBookmarks; }

    // ---- the user palette (MainFormPaletteUser.cpp) --------------------------------------------
    // Builds the user pages again from the palette file, after the built-in pages. Nothing the
    // file holds stops it: a button whose icon cannot be used gets the plain picture.
    void BuildUserPalette();
    // Removes the user pages and their pictures (picture 0 stays).
    void ClearUserPalette();
    // The buttons of one page, from the palette file the pages were read from.
    void AddUserPaletteButtons(QWidget* Page, const std::string& Section, const ProfileFile& File);
    // A user button clicked: its code goes into the current document after the selection.
    void tbtnVCLClick(QAction* Sender);
    // The user palette's pictures: 0 for a button without a usable icon, then one per button
    // with one.
    const std::vector<QIcon>& UserPaletteImages() const { return imglstVCL; }
    // The picture of the last user button whose code is Code; 0 when there is none.
    int UserPaletteImageIndex(const std::string& Code) const;

    // ---- projects and Find in project (MainFormProject.cpp) -----------------------------------
    // Makes FileName the current project and fills both lists from its file.
    void LoadProject(const std::string& FileName);
    // LoadProject, after saving the current project when its lists have edits not yet saved.
    void OpenProject(const std::string& FileName);
    // Writes both lists and the sort flag to the project file and adds it to the recent files;
    // nothing without a project.
    void SaveProject();
    // Add a row unless the same path is listed already.
    void AddProjectFile(const std::string& FileName);
    void AddBaggageFile(const std::string& FileName, char Type);
    const TProjectLists& ProjectLists() const { return FProject; }
    // The paths of the project's pages, in the list's order.
    std::vector<std::string> ProjectPages() const;
    // The selected row of each list; -1 when none.
    int SelectedProjectRow() const;
    int SelectedBaggageRow() const;
    static TFileDialogSpec SaveProjectDialog();
    static TFileDialogSpec OpenProjectDlg();
    static TFileDialogSpec OpenAnyDlg();
    void Newproject1Click();
    void Openproject1Click();
    void mnuCloseProjectClick();
    void Addtoproject1Click();
    // Find in project is offered while a project is loaded.
    void Search1Click();
    void mnuFindInProjectClick();
    void sbtnAddClick();
    void sbtnAddSubClick();
    void sbtnDeleteClick();
    void sbtnOpenClick();
    void sbtnSortClick();
    void sbtnUpClick();
    void sbtnDownClick();
    void lvProjectFilesChange();
    void lvProjectFilesDblClick();
    void lvProjectFilesKeyUp(int Key);
    void sbtnScanClick();
    void sbtnScanDirClick();
    void sbtnAddFileClick();
    void sbtnBaggageRemoveClick();
    void lvBaggageChange();

    // ---- code snippets (MainFormSnippets.cpp) ---------------------------------------------------
    // Rewrites the marker blocks of every page of the project file (as saved) with the snippets'
    // current text.
    void Updatecodesnippets1Click();
    // The recovery wizard; the snippet file it wrote is opened afterwards.
    void SnippetrecoveryWizard1Click();
    // The BODY start tag of a chosen page onto the clipboard.
    void Bodysnatcher1Click();

    // ---- the Inspector's snippet and file pages (MainFormInspector.cpp) ------------------------
    // Makes the shell views of both pages, the first time the Inspector changes its page.
    void CreateInspectorViews();
    void pgctlInspectorChange();
    void pyxSnipTreeViewChange();
    void pyxSnipListViewChange();
    void pyxSnipListViewAddListItem(QTreeWidgetItem* Item);
    void pyxSystemListView1DblClick();
    void cboFileMaskChange();
    void sbtnUseSnippetClick();
    void sbtnAddSnippetClick();
    void sbtnDeleteSnippetClick();
    void sbtnNewFolderClick();
    void sbtnRefreshClick();
    void sbtnEditClick();
    // The snippet file selected in the snippet list, as the list found it on disk; empty when no
    // file is selected.
    std::string SelectedSnippetPath() const;
    // The folder selected in the snippet tree; empty when none.
    std::string CurrentSnippetFolder() const;
    bool InspectorViewsCreated() const { return FInspectorViewsCreated; }
    // The views; none before they are made and after the window has closed.
    TpyxSystemComboBox* SystemComboBox() const;
    TpyxSystemTreeView* SystemTreeView() const;
    TpyxSystemListView* SystemListView() const;
    TpyxSystemTreeView* SnipTreeView() const;
    TpyxSystemListView* SnipListView() const;

protected:
    bool event(QEvent* E) override;
    void showEvent(QShowEvent* E) override;
    void closeEvent(QCloseEvent* E) override;

private:
    // Runs a handler; a failure is shown in a message box and goes no further.
    void Guard(const std::function<void()>& Handler);
    void ConnectHandlers();
    void SetupChrome();
    void SetupRecentFiles();
    // The standard edit actions: they act on the focused editor (else the current document's).
    void StandardEditAction(TEditAction Action);
    CodeEditWidget* EditActionTarget() const;
    void SetDocumentImage(int Index, int Image);
    void SetDocumentPath(int Index, const std::string& FileName);
    void SetDocumentFormat(int Index, const TTextFormat& Format);
    // The state of a document's file when the document read it or last wrote it; none for an
    // untitled document.
    std::optional<TFileIdentity> DocumentDiskState(int Index) const;
    void SetDocumentDiskState(int Index, const std::optional<TFileIdentity>& State);
    // Whether the current document may be saved to FileName: yes, unless FileName is its own file
    // and that changed on disk since (another program, or Update code snippets, wrote it) and the
    // user declines to overwrite it.
    bool MayOverwriteDocumentFile(const std::string& FileName);
    // Status panel 0: the caret of the current document, when Sender is it.
    void UpdateCaretPanel(TObject* Sender);
    void EditorStatusChange(TObject* Sender, TStatusChanges Changes);
    int IndexOfEditor(const TObject* Editor) const;
    void ShowEditorPopup(CodeEditWidget* Widget, const QPoint& Pos);
    void OpenWordAtCaret();
    // Shift+Enter and Alt+Enter released in an editor.
    void InsertTagsForEnter(uint16_t Key, TShiftState Shift);
    void ConnectPalette();
    // The template of new documents, when there is one.
    std::string TemplateFileName() const;
    // The template's text into a new document's lines, when there is a template that can be read.
    void LoadTemplate(TStrings& Lines) const;
    // Opens the files other instances handed over, in the order they came.
    void OpenHandedOverFiles();

    std::unique_ptr<Ui::TfrmEditor> ui;
    // Declared before everything that uses them, so that they go last.
    THighlighterChoice FHighlighters;
    // The bookmark images every document's gutter draws its marks from.
    QtBookmarkImages imglstBookmarks{QtBookmarkImages::DocumentImages()};
    std::unique_ptr<TCodeCompletionProposal> cpHTML;
    std::unique_ptr<QtMRUMenu> FReopenAnchor;
    TpyxMRUFileList pyxMRUFileList;
    // Read once, when the program starts.
    TPrettyHtmlOptions FPrettyHtmlOptions = ReadPrettyHtmlOptions();
    TuRegistry uRegistryData{TRootKey::rkClassesRoot};
    std::unique_ptr<TWindowMessageServer> FMessageServer;
    // Files other instances handed over, opened in order once the command line's are open.
    THandOverQueue FHandOvers;

    QTimer* tmrUpdate = nullptr;
    // The update timer's ticks since the last input, clipboard change or document change: it stops
    // after a few, so that an idle window is not woken four times a second for nothing.
    int FQuietUpdateTicks = 0;
    bool FUpdateTimerOn = false;
    TZovComboColor* ZovComboColor = nullptr;
    QLabel* FStatusPanels[3] = {};
    std::string FProjectFileName;
    int FUntitledCounter = 0;
    bool FInspectorViewsCreated = false;
    bool FShown = false;
    // Large files being read for documents (their progress window is open), and the reads that
    // were cancelled while the thread reading was busy: each ends on its own and is waited for
    // before this window goes.
    int FDocumentReads = 0;
    bool FCloseAfterReads = false;  // the window was asked to close meanwhile
    std::vector<std::pair<std::thread, std::shared_ptr<TBackgroundRead>>> FCancelledReads;

    // The colour combo and the tag dialogs.
    void ConnectTagDialogs();
    // Shows a tag dialog; on Ok its text goes into the current document as the user's own text.
    void RunTagDialog(TTagDialog& Dialog);
    // The colour dialog starts with the colour chosen last.
    TColor FLastCustomColor = clBlack;

    // Search, replace and keyboard macros.
    void ConnectSearchAndMacros();
    TSearchReplaceState FSearchState;
    TMacroMagic mmMacro;

    std::vector<QIcon> imglstVCL;

    // The project page.
    void ConnectProject();
    void FillProjectList(int Selected);
    void FillBaggageList(int Selected);
    void SaveProjectEdits();
    // Closing the program saves the lists' edits too; when that fails the user decides whether to
    // close without them. False: the window stays.
    bool SaveProjectEditsOnClose();
    // A baggage caption edited in place: the row then names that file in the same folder.
    bool lvBaggageEdited(int Row, const std::string& Caption);
    void MoveProjectRow(int Delta);
    // A folder chosen in the folder chooser, with its trailing "/"; none when cancelled.
    std::optional<std::string> SelectFolder();
    TProjectLists FProject;
    TProjectScanner HTMLParse1;
    // Edits of the lists that reach the file only with the next save: moving, sorting, adding
    // from the menu, baggage added by hand.
    bool FProjectListsChanged = false;

    // The Inspector's shell views: none before the first page change, and none again once the
    // window has closed.
    void ConnectInspector();
    void ConnectSnippets();
    void FreeInspectorViews();
    // What the snippet operations need of this window.
    TSnippetCommandHost SnippetCommandHost();
    QPointer<TpyxSystemComboBox> pyxSystemComboBox1;
    QPointer<TpyxSystemTreeView> pyxSystemTreeView1;
    QPointer<TpyxSystemListView> pyxSystemListView1;
    QPointer<TpyxSystemTreeView> pyxSnipTreeView;
    QPointer<TpyxSystemListView> pyxSnipListView;
};

// The running program's main window; none before it is created and after it is destroyed.
extern TfrmEditor* frmEditor;
