// The main window's Search menu and tool buttons: Find, Replace, Find again and Go to line.

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <memory>

#include "GotoForm.h"
#include "MainForm.h"
#include "TextReplaceDialog.h"
#include "TextSearchDialog.h"
#include "platform/Dialogs.h"
#include "ui_MainForm.h"

// Every action runs its handler through Guard, and a menu item and its tool button share one
// handler so that both behave alike. Macros1Click is reached by more roads: the Macros menu
// opening, the current tab changing, the six macro events and one direct call at the end.
void TfrmEditor::ConnectSearchAndMacros()
{
    struct TBinding {
        QAction* Action;
        void (TfrmEditor::*Handler)();
    };
    const TBinding bindings[] = {
        {ui->mnuFind, &TfrmEditor::mnuFindClick},
        {ui->btnFind, &TfrmEditor::mnuFindClick},
        {ui->Replace1, &TfrmEditor::Replace1Click},
        {ui->btnReplace, &TfrmEditor::Replace1Click},
        {ui->mnuFindAgain, &TfrmEditor::mnuFindAgainClick},
        {ui->GotoLine1, &TfrmEditor::GotoLine1Click},
        {ui->Record1, &TfrmEditor::Record1Click},
        {ui->Playback1, &TfrmEditor::Playback1Click},
        {ui->SaveMacroAs, &TfrmEditor::SaveMacroAsClick},
        {ui->OpenMacroFile, &TfrmEditor::OpenMacroFileClick},
    };
    for (const TBinding& b : bindings) {
        // Copied out because the lambda outlives this call: a captured reference to b would point
        // into the local table once the signal fires.
        const auto handler = b.Handler;
        connect(b.Action, &QAction::triggered, this, [this, handler] { Guard([&] { (this->*handler)(); }); });
    }
    connect(ui->Macros1, &QMenu::aboutToShow, this, [this] { Guard([&] { Macros1Click(); }); });
    // A document opened or closed changes what the Macros menu's shortcuts may do. The tab bar
    // tells also when the page control's own signals are held back while a document opens.
    connect(ui->pgctlEditor->tabBar(), &QTabBar::currentChanged, this, [this] { Guard([&] { Macros1Click(); }); });
    // One closure serves all six macro events, so the start, end or cancelling of a playback or
    // recording refreshes the same state that opening the menu does.
    const auto refresh = [this] { Macros1Click(); };
    for (TMacroNotification* event : {&mmMacro.OnPlay, &mmMacro.OnPlayEnded, &mmMacro.OnPlayCancelled,
                                      &mmMacro.OnRecord, &mmMacro.OnRecordEnded, &mmMacro.OnRecordCancelled})
        *event = refresh;
    // Sets the first state by hand, since none of the signals above need have fired yet.
    Macros1Click();
}

void TfrmEditor::mnuFindClick() { ShowSearchReplaceDialog(false); }

void TfrmEditor::Replace1Click() { ShowSearchReplaceDialog(true); }

// Runs without a dialog on the values left in FSearchState. Backwards is passed as false whatever
// direction the dialog last stored.
void TfrmEditor::mnuFindAgainClick() { DoSearchReplace(false, false); }

void TfrmEditor::GotoLine1Click()
{
    // Without a document there is no caret to move.
    if (!CurrentEditor())
        return;
    TfrmGoto::ShowGoto(this);
}

// Both dialogs are driven through the base pointer; replaceDialog is set only for Replace and
// guards the extra replace fields. FSearchState fills the dialog and takes its values back, which
// is how they last from one search to the next.
void TfrmEditor::ShowSearchReplaceDialog(bool Replace)
{
    ui->StatusBar1->clearMessage();
    std::unique_ptr<TTextSearchDialog> dialog;
    TTextReplaceDialog* replaceDialog = nullptr;
    if (Replace) {
        auto owned = std::make_unique<TTextReplaceDialog>(this);
        // The plain pointer must be taken before the move, which leaves owned empty; dialog keeps
        // the object alive until the method returns.
        replaceDialog = owned.get();
        dialog = std::move(owned);
    } else {
        dialog = std::make_unique<TTextSearchDialog>(this);
    }
    TSearchReplaceState& s = FSearchState;
    dialog->SetSearchBackwards(s.LastSearchBackwards);
    dialog->SetSearchCaseSensitive(s.LastSearchCaseSensitive);
    dialog->SetSearchFromCursor(s.LastSearchFromCaret);
    dialog->SetSearchSelectedOnly(s.LastSearchSelectedOnly);
    dialog->SetSearchText(s.LastSearchText);
    dialog->SetSearchTextHistory(s.LastSearchTextHistory);
    if (replaceDialog) {
        replaceDialog->SetReplaceText(s.LastReplaceText);
        replaceDialog->SetReplaceTextHistory(s.LastReplaceTextHistory);
    }
    dialog->SetSearchWholeWords(s.LastSearchWholeWords);

    // Cancelling leaves FSearchState untouched, so Find again still repeats the earlier search.
    if (dialog->exec() != QDialog::Accepted)
        return;
    s.LastSearchBackwards = dialog->SearchBackwards();
    s.LastSearchCaseSensitive = dialog->SearchCaseSensitive();
    s.LastSearchFromCaret = dialog->SearchFromCursor();
    s.LastSearchSelectedOnly = dialog->SearchSelectedOnly();
    s.LastSearchWholeWords = dialog->SearchWholeWords();
    s.LastSearchText = dialog->SearchText();
    s.LastSearchTextHistory = dialog->SearchTextHistory();
    if (replaceDialog) {
        s.LastReplaceText = replaceDialog->ReplaceText();
        s.LastReplaceTextHistory = replaceDialog->ReplaceTextHistory();
    }
    // The dialog's choice of starting point holds for this one search. FindFromCaret then becomes
    // true, so that Find again goes on from the caret even if this search was told not to start
    // there.
    s.FindFromCaret = s.LastSearchFromCaret;
    // An empty search text is stored with the other values, but starts no search.
    if (!s.LastSearchText.empty()) {
        DoSearchReplace(Replace, s.LastSearchBackwards);
        s.FindFromCaret = true;
    }
}

void TfrmEditor::DoSearchReplace(bool Replace, bool Backwards)
{
    ui->StatusBar1->clearMessage();
    // Without a document the values are kept for the next search, and nothing is searched.
    TCustomCodeEdit* editor = CurrentEditor();
    if (!editor)
        return;
    // A result of 0 means nothing was found; the user then hears a beep and gets a message. Line
    // and column 0 mark it as a message without a position.
    if (SearchReplaceInEditor(*editor, FSearchState, Replace, Backwards) == 0) {
        Dialogs().Beep(MB_ICONASTERISK);
        AddMessage(0, 0, NoMoreOccurrencesMessage(FSearchState.LastSearchText));
    }
}
