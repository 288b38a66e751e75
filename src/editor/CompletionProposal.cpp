/*
 * Shows a popup list of completions for an editor and types the chosen one into it.
 * TCompletionProposalForm holds the entries, the word typed so far, the selection and the scroll
 * position, and turns keys, mouse and scroll bar input into events. TCodeCompletionProposal
 * handles those events by sending commands to the form's current editor. It also chains itself
 * into the key handlers of the attached editors, so that the shortcut opens the popup, and must
 * put the earlier handlers back when an editor is detached.
 */
#include "CompletionProposal.h"

#include <algorithm>

#include "EditorCommands.h"
#include "FontBackend.h"
#include "platform/SysUtils.h"

namespace {

// Whether Entry begins with Prefix; with IgnoreCase only ASCII letters match in either case.
bool StartsWith(std::string_view Entry, std::string_view Prefix, bool IgnoreCase)
{
    // StartsText takes the prefix first, the reverse of this function's own order.
    return IgnoreCase ? StartsText(Prefix, Entry) : Entry.starts_with(Prefix);
}

}  // namespace

// ---- TCompletionProposalForm -------------------------------------------------------------------

TCompletionProposalForm::TCompletionProposalForm(std::unique_ptr<ICompletionProposalWindow> Window)
    : FWindow(std::move(Window))
{
    FWindow->Bind(this);
    // At least 1, because MouseDown divides by the row height.
    FRowHeight = std::max(1, std::abs(FontBackend().GetTextMetrics(FFont, FFont.Style()).Height));
    FItemList.OnChange = TNotifyEvent::Bind<&TCompletionProposalForm::ItemListChanged>(this);
    // Passing the current value changes no setting, but it derives the height from the row height
    // just measured and places the window and its scroll bar.
    SetNbLinesInWindow(FNbLinesInWindow);
    FWindow->Hide();
}

TCompletionProposalForm::~TCompletionProposalForm()
{
    // The window is hidden and unbound while the form is still whole, so that it holds no pointer
    // to a form that is gone.
    FWindow->Hide();
    FWindow->Bind(nullptr);
    FItemList.OnChange = {};
    if (FFontHandle)
        FontBackend().DeleteFont(FFontHandle);
}

void TCompletionProposalForm::SetCurrentString(const std::string& Value)
{
    // The word is stored even when no entry begins with it; the selection then stays where it was.
    // With several matches the first in list order wins.
    FCurrentString = Value;
    for (int i = 0; i < FItemList.Count(); ++i) {
        if (StartsWith(FItemList[i], Value, FAnsi)) {
            SetPosition(i);
            break;
        }
    }
}

void TCompletionProposalForm::SetPosition(int Value)
{
    if (Value > FItemList.Count() - 1 || Value == FPosition)
        return;
    FPosition = Value;
    // Scrolls just far enough to bring the selection into view. With 8 rows and scroll position 0,
    // selecting entry 10 scrolls to 10 - 8 + 1 = 3, so entries 3 to 10 show.
    if (FScrollPos > Value)
        SetScrollPos(Value);
    else if (FScrollPos < Value - FNbLinesInWindow + 1)
        SetScrollPos(Value - FNbLinesInWindow + 1);
    FWindow->Invalidate();
}

void TCompletionProposalForm::SetNbLinesInWindow(int Value)
{
    FNbLinesInWindow = std::max(1, Value);
    // The 2 extra pixels are the top and bottom frame lines: 8 rows of 16 pixels make a height of
    // 130.
    FHeight = FRowHeight * FNbLinesInWindow + 2;
    UpdateBounds();
    FWindow->SetScrollBarBounds({RowsWidth(), 1, FWidth - 1, FHeight - 1});
    UpdateScrollBar();
    FWindow->Invalidate();
}

void TCompletionProposalForm::SetClSelect(TColor Value)
{
    if (Value == FClSelect)
        return;
    FClSelect = Value;
    FWindow->Invalidate();
}

void TCompletionProposalForm::SetLeft(int Value)
{
    FLeft = Value;
    UpdateBounds();
}

void TCompletionProposalForm::SetTop(int Value)
{
    FTop = Value;
    UpdateBounds();
}

void TCompletionProposalForm::SetWidth(int Value)
{
    FWidth = Value;
    UpdateBounds();
}

void TCompletionProposalForm::Show() { FWindow->Show(); }

void TCompletionProposalForm::Hide() { FWindow->Hide(); }

int TCompletionProposalForm::RowsWidth() const { return FWidth - FWindow->ScrollBarWidth() - 1; }

void TCompletionProposalForm::UpdateBounds() { FWindow->SetBounds({FLeft, FTop, FLeft + FWidth, FTop + FHeight}); }

void TCompletionProposalForm::SetScrollPos(int Value)
{
    FScrollPos = std::clamp(Value, 0, FScrollMax);
    FWindow->SetScrollBar(FScrollMax, FNbLinesInWindow, FScrollPos);
}

void TCompletionProposalForm::UpdateScrollBar()
{
    // The last scroll position that still fills the window: 20 entries in 8 rows give 12, and a
    // list that fits gives 0. Setting the old position again clamps it to the new limit and passes
    // both to the window.
    FScrollMax = std::max(0, FItemList.Count() - FNbLinesInWindow);
    SetScrollPos(FScrollPos);
}

void TCompletionProposalForm::ItemListChanged(TObject*)
{
    // The selection is not adjusted here, so code that uses FPosition as an index has to check it
    // against the current count.
    UpdateScrollBar();
    FWindow->Invalidate();
}

void TCompletionProposalForm::MoveUp()
{
    if (FPosition > 0)
        SetPosition(FPosition - 1);
}

void TCompletionProposalForm::MoveDown()
{
    if (FPosition < FItemList.Count() - 1)
        SetPosition(FPosition + 1);
}

void TCompletionProposalForm::KeyDown(uint16_t Key, TShiftState Shift)
{
    const bool ctrl = (Shift & ssCtrl) != 0;
    switch (Key) {
    case VK_BACK:
        // The popup's word is shortened first, then OnKeyDelete lets the owner remove the same
        // character from the editor. With an empty word nothing happens, so Backspace here cannot
        // eat text in front of the word.
        if (Shift == 0 && !FCurrentString.empty()) {
            SetCurrentString(FCurrentString.substr(0, FCurrentString.size() - 1));
            OnKeyDelete(this);
        }
        break;
    case VK_RETURN:
        OnValidate(this, Shift);
        break;
    case VK_ESCAPE:
    case VK_SPACE:
        OnCancel(this);
        break;
    // A page is as many single steps as there are rows; MoveUp and MoveDown stop at the ends of
    // the list, so a short page needs no check.
    case VK_PRIOR:
        for (int i = 0; i < FNbLinesInWindow; ++i)
            MoveUp();
        break;
    case VK_NEXT:
        for (int i = 0; i < FNbLinesInWindow; ++i)
            MoveDown();
        break;
    case VK_END:
        if (ctrl)
            SetPosition(FItemList.Count() - 1);
        break;
    case VK_HOME:
        if (ctrl)
            SetPosition(0);
        break;
    case VK_UP:
        if (ctrl)
            SetPosition(0);
        else
            MoveUp();
        break;
    case VK_DOWN:
        if (ctrl)
            SetPosition(FItemList.Count() - 1);
        else
            MoveDown();
        break;
    default:
        break;
    }
    FWindow->Invalidate();
}

void TCompletionProposalForm::KeyPress(char Key)
{
    // Where char is signed, characters from 128 on would be negative; as unsigned they fall into
    // the last branch. Backspace (8) is passed on without touching the word, which KeyDown has
    // already shortened.
    const auto c = static_cast<unsigned char>(Key);
    if (c == 8) {
        OnKeyPress(this, Key);
    } else if (c >= 33 && c <= 122) {
        // The word grows before the event fires, so a handler already sees the new word and
        // selection.
        SetCurrentString(FCurrentString + Key);
        OnKeyPress(this, Key);
    } else {
        // Blanks, control characters, braces and the like, and every character from 127 on end
        // the word: the popup closes and the character goes nowhere.
        OnCancel(this);
    }
    FWindow->Invalidate();
}

// The 1 taken off is the top frame line. With 16-pixel rows, Y = 40 gives 39 / 16 = 2, the third
// visible row. SetPosition ignores a click below the last entry.
void TCompletionProposalForm::MouseDown(int, int Y) { SetPosition(FScrollPos + (Y - 1) / FRowHeight); }

void TCompletionProposalForm::ScrollBarChanged(int Pos)
{
    // The selection follows the scrolled view and is pulled to its nearest edge. With 8 rows
    // scrolled to 5, selection 2 becomes 5 and selection 20 becomes 12. FScrollPos must be set
    // first, so that SetPosition finds the new selection in view and does not scroll back.
    FScrollPos = std::clamp(Pos, 0, FScrollMax);
    if (FScrollPos > FPosition)
        SetPosition(FScrollPos);
    else if (FScrollPos + FNbLinesInWindow - 1 < FPosition)
        SetPosition(FScrollPos + FNbLinesInWindow - 1);
    FWindow->Invalidate();
}

void TCompletionProposalForm::Deactivated() { Hide(); }

void TCompletionProposalForm::Paint(TCanvas& Canvas)
{
    const int32_t black = ColorToRGB(clBlack);
    const int32_t back = ColorToRGB(FColor);
    // The frame along the window's edges.
    Canvas.FillRect({0, 0, FWidth, 1}, black);
    Canvas.FillRect({0, FHeight - 1, FWidth, FHeight}, black);
    Canvas.FillRect({0, 0, 1, FHeight}, black);
    Canvas.FillRect({FWidth - 1, 0, FWidth, FHeight}, black);
    // The rows, inside the frame and left of the scroll bar.
    const int rowsWidth = RowsWidth();
    Canvas.FillRect({1, 1, 1 + rowsWidth, FHeight - 1}, back);
    // Created at the first paint and kept for later ones; the destructor deletes it.
    if (!FFontHandle)
        FFontHandle = FontBackend().CreateFont(FFont, FFont.Style());
    Canvas.SelectFont(FFontHandle);
    Canvas.SetTextColor(ColorToRGB(FFont.Color()));
    const int rows = std::min(FNbLinesInWindow, FItemList.Count());
    for (int r = 0; r < rows; ++r) {
        const int k = FScrollPos + r;
        if (k >= FItemList.Count())
            break;
        const TRect row{1, 1 + FRowHeight * r, 1 + rowsWidth, 1 + FRowHeight * (r + 1)};
        int32_t brush = back;
        if (k == FPosition) {
            brush = ColorToRGB(FClSelect);
            Canvas.FillRect(row, brush);
        }
        Canvas.SetBkColor(brush);
        const std::string entry(FItemList[k]);
        bool drawn = false;
        // The row's background is already filled at this point. A handler that draws the entry
        // itself sets drawn, which suppresses the standard text.
        OnPaintItem(entry, Canvas, row.Left, row.Top, drawn);
        if (!drawn)
            Canvas.ExtTextOut(row.Left + 2, row.Top, ETO_CLIPPED, &row, entry, nullptr);
    }
}

// ---- TCompletionProposal -----------------------------------------------------------------------

TCompletionProposal::TCompletionProposal(std::unique_ptr<ICompletionProposalWindow> Window)
    : FForm(std::make_unique<TCompletionProposalForm>(std::move(Window)))
{
}

TCompletionProposal::~TCompletionProposal() = default;

void TCompletionProposal::Execute(const std::string& s, int X, int Y)
{
    // Place and word are set before OnExecute, so its handler can read them while preparing the
    // list; the popup is shown after that.
    FForm->SetTop(Y);
    FForm->SetLeft(X);
    FForm->SetCurrentString(s);
    OnExecute(this);
    FForm->Show();
}

void TCompletionProposal::SetWidth(int Value)
{
    FForm->SetWidth(Value);
    // The form's SetWidth moves only the window's edges. Applying the row count again also places
    // the scroll bar at the new right edge.
    FForm->SetNbLinesInWindow(FForm->NbLinesInWindow());
}

// ---- TCodeCompletionProposal -------------------------------------------------------------------

TCodeCompletionProposal::TCodeCompletionProposal(std::unique_ptr<ICompletionProposalWindow> Window)
    : TCompletionProposal(std::move(Window))
{
    TCompletionProposalForm& form = Form();
    form.OnKeyPress = TCompletionKeyPressEvent::Bind<&TCodeCompletionProposal::KeyPressed>(this);
    form.OnKeyDelete = TNotifyEvent::Bind<&TCodeCompletionProposal::KeyDeleted>(this);
    form.OnValidate = TValidateEvent::Bind<&TCodeCompletionProposal::Validate>(this);
    form.OnCancel = TNotifyEvent::Bind<&TCodeCompletionProposal::Cancel>(this);
}

TCodeCompletionProposal::~TCodeCompletionProposal()
{
    // The popup first: nothing it reports may reach this half-destroyed component.
    TCompletionProposalForm& form = Form();
    form.OnKeyPress = {};
    form.OnKeyDelete = {};
    form.OnValidate = {};
    form.OnCancel = {};
    form.Hide();
    form.SetCurrentEditor(nullptr);
    // Each Detach removes one record, which ends the loop. Going from the back keeps the remaining
    // indexes unchanged.
    while (!FRecords.empty())
        Detach(EditorCount() - 1, true);
}

int TCodeCompletionProposal::IndexOf(const TObject* Editor) const
{
    // Only addresses are compared, so this also works for the sender of a notification that the
    // editor is being destroyed.
    for (size_t i = 0; i < FRecords.size(); ++i) {
        if (static_cast<const TObject*>(FRecords[i].Editor) == Editor)
            return static_cast<int>(i);
    }
    return -1;
}

void TCodeCompletionProposal::AddEditor(TCustomCodeEdit* Editor)
{
    // A second attachment would save our own handlers as the previous ones, and each key would
    // then call itself without end.
    if (!Editor || IndexOf(Editor) >= 0)
        return;
    TEditorRecord record;
    record.Editor = Editor;
    // The earlier handlers must be copied before ours replace them below; they are called after
    // ours and put back on detaching.
    record.PrevKeyPress = Editor->OnKeyPress;
    record.PrevKeyDown = Editor->OnKeyDown;
    FRecords.push_back(record);
    Editor->FreeNotifications().Add(TNotifyEvent::Bind<&TCodeCompletionProposal::EditorFreed>(this));
    Editor->OnKeyDown = TCustomCodeEdit::TKeyEvent::Bind<&TCodeCompletionProposal::EditorKeyDown>(this);
    Editor->OnKeyPress = TCustomCodeEdit::TKeyPressEvent::Bind<&TCodeCompletionProposal::EditorKeyPress>(this);
}

bool TCodeCompletionProposal::RemoveEditor(TCustomCodeEdit* Editor)
{
    const int i = IndexOf(Editor);
    if (i < 0)
        return false;
    Detach(i, true);
    return true;
}

void TCodeCompletionProposal::Detach(int Index, bool RestoreHandlers)
{
    // A copy, because the erase below destroys the record while its editor and handlers are still
    // needed.
    const TEditorRecord record = FRecords[static_cast<size_t>(Index)];
    FRecords.erase(FRecords.begin() + Index);
    TCustomCodeEdit* editor = record.Editor;
    if (Form().CurrentEditor() == editor) {
        Form().SetCurrentEditor(nullptr);
        Form().Hide();
    }
    // Without RestoreHandlers the editor is being destroyed, so from here on it must not be
    // touched.
    if (!RestoreHandlers)
        return;
    editor->FreeNotifications().Remove(TNotifyEvent::Bind<&TCodeCompletionProposal::EditorFreed>(this));
    // A handler someone installed on top of ours since stays: it is theirs to undo.
    if (editor->OnKeyDown == TCustomCodeEdit::TKeyEvent::Bind<&TCodeCompletionProposal::EditorKeyDown>(this))
        editor->OnKeyDown = record.PrevKeyDown;
    if (editor->OnKeyPress == TCustomCodeEdit::TKeyPressEvent::Bind<&TCodeCompletionProposal::EditorKeyPress>(this))
        editor->OnKeyPress = record.PrevKeyPress;
}

void TCodeCompletionProposal::EditorFreed(TObject* Sender)
{
    // The editor is going: forget it without touching it.
    const int i = IndexOf(Sender);
    if (i >= 0)
        Detach(i, false);
}

std::string TCodeCompletionProposal::WordBeforeCaret(const TCustomCodeEdit* Editor) const
{
    if (!Editor)
        return {};
    const std::string line = Editor->LineText();
    const int caretX = Editor->CaretX();
    // The caret column is 1-based, so i counts the characters before the caret. In "foo.bar" with
    // the caret at column 8, i starts at 7 and, if '.' ends a token, stops at 4; the result is the
    // 3 characters "bar".
    int i = caretX - 1;
    // The caret can stand beyond the end of the line, where no word touches it.
    if (static_cast<int>(line.size()) < i)
        return {};
    while (i > 0) {
        const char c = line[static_cast<size_t>(i - 1)];
        if (static_cast<unsigned char>(c) < 33 || FEndOfTokenChr.find(c) != std::string::npos)
            break;
        --i;
    }
    return line.substr(static_cast<size_t>(i), static_cast<size_t>(caretX - i - 1));
}

void TCodeCompletionProposal::EditorKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift)
{
    int i = IndexOf(Sender);
    if (i < 0)
        return;
    // A key goes down before its character comes: when the shortcut's own key typed no
    // character, there is nothing left to drop, and the next key's character must get through.
    FRecords[static_cast<size_t>(i)].Swallow = false;
    TCustomCodeEdit* editor = FRecords[static_cast<size_t>(i)].Editor;
    uint16_t shortCutKey = 0;
    TShiftState shortCutShift = 0;
    ShortCutToKey(FShortCut, shortCutKey, shortCutShift);
    // The modifiers must match exactly, and a read-only editor does not open the popup. In both
    // cases the key goes on to the previous handler unchanged.
    if (shortCutKey != 0 && !editor->ReadOnly() && Shift == shortCutShift && Key == shortCutKey) {
        // One line height below the top of the caret's line, so the popup does not cover the word
        // being completed.
        const TPoint p = Form().Window().EditorClientToScreen(
            *editor, {editor->CaretPixelX(), editor->LinePixelY() + editor->LineHeight()});
        // Set before Execute, because the popup's events act on the form's current editor.
        Form().SetCurrentEditor(editor);
        Execute(WordBeforeCaret(editor), p.X, p.Y);
        // Marks the key as used, for the previous handler as well as for the caller. The character
        // that follows it is dropped through Swallow in EditorKeyPress.
        Key = 0;
        // OnExecute may have attached or detached editors.
        i = IndexOf(Sender);
        if (i < 0)
            return;
        FRecords[static_cast<size_t>(i)].Swallow = true;
    }
    // Copied before the call: the handler may attach or detach editors, which can move or remove
    // the record it is stored in.
    const TCustomCodeEdit::TKeyEvent previous = FRecords[static_cast<size_t>(i)].PrevKeyDown;
    previous(Sender, Key, Shift);
}

void TCodeCompletionProposal::EditorKeyPress(TObject* Sender, char& Key)
{
    const int i = IndexOf(Sender);
    if (i < 0)
        return;
    TEditorRecord& record = FRecords[static_cast<size_t>(i)];
    if (record.Swallow) {
        // The previous handler still runs, but sees a null character. Clearing Swallow limits this
        // to one character.
        Key = '\0';
        record.Swallow = false;
    }
    const TCustomCodeEdit::TKeyPressEvent previous = record.PrevKeyPress;
    previous(Sender, Key);
}

void TCodeCompletionProposal::KeyPressed(TObject*, char& Key)
{
    // Characters typed into the popup also go into the editor, which keeps its text in step with
    // the popup's word; Validate counts on that when it replaces the word.
    if (TCustomCodeEdit* editor = Form().CurrentEditor())
        editor->CommandProcessor(ecChar, Key, nullptr);
}

void TCodeCompletionProposal::KeyDeleted(TObject*)
{
    if (TCustomCodeEdit* editor = Form().CurrentEditor())
        editor->CommandProcessor(ecDeleteLastChar, '\0', nullptr);
}

void TCodeCompletionProposal::Cancel(TObject*)
{
    // The current editor stays set after hiding, so it can still be given the focus here.
    Form().Hide();
    if (TCustomCodeEdit* editor = Form().CurrentEditor(); editor && editor->Host())
        editor->Host()->SetFocus();
}

void TCodeCompletionProposal::Validate(TObject*, TShiftState Shift)
{
    TCompletionProposalForm& form = Form();
    TCustomCodeEdit* editor = form.CurrentEditor();
    if (!editor)
        return;
    // With no entry selected (an empty list) there is nothing to insert, and the typed word stays
    // as it is.
    const int position = form.Position();
    if (position < 0 || position >= form.ItemList().Count())
        return;
    const std::string typed = form.CurrentString();
    const TPoint caret = editor->CaretXY();
    // Selects the typed word so that SetSelText replaces it. With "pri" typed and the caret at
    // column 8, the block runs from column 5 to 8. This assumes the word ends at the caret.
    editor->SetBlockBegin({caret.X - static_cast<int>(typed.size()), caret.Y});
    editor->SetBlockEnd(caret);
    std::string value(form.ItemList()[position]);
    // Runs on a copy of the entry and before the insertion, while the typed word is still in the
    // text and selected.
    OnCodeCompletion(value, Shift);
    editor->SetSelText(value);
    // The caret stays after the inserted word, with nothing selected. This is done directly, not
    // by processing window messages, during which the editor or this component could go away.
    const TPoint after = editor->CaretXY();
    editor->SetBlockBegin(after);
    editor->SetCaretXY(after);
    form.Hide();
    if (editor->Host())
        editor->Host()->SetFocus();
}
