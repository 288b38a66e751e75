#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"
#include "CustomCodeEdit.h"
#include "platform/Colors.h"
#include "platform/Events.h"
#include "platform/Font.h"
#include "platform/KeyCodes.h"
#include "platform/StringList.h"
#include "platform/Types.h"

class TCompletionProposalForm;

// The window that shows a completion popup: a borderless top-level window with a vertical scroll
// bar as its child. The form keeps all the state and decides everything; the window places
// itself and its scroll bar where it is told, paints through the form and reports the user's
// input back to it (KeyDown then KeyPress for each key press, as an editor's window does;
// MouseDown; ScrollBarChanged for the user's scrolling only; Deactivated when it loses
// activation). Screen and client coordinates in pixels.
class ICompletionProposalWindow {
public:
    virtual ~ICompletionProposalWindow() = default;

    // The form this window shows from now on; nullptr when the form goes.
    virtual void Bind(TCompletionProposalForm* Form) = 0;
    // Position (screen) and size of the window.
    virtual void SetBounds(const TRect& Bounds) = 0;
    virtual int ScrollBarWidth() const = 0;
    // The scroll bar's place in the window's client area.
    virtual void SetScrollBarBounds(const TRect& Bounds) = 0;
    // The scroll bar's range 0..Max, its page step and its position.
    virtual void SetScrollBar(int Max, int LargeStep, int Pos) = 0;
    // Shows the window, not modally; it takes the keyboard.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    // Repaints the window (later, through the form's Paint).
    virtual void Invalidate() = 0;
    // A client point of an editor's window on the screen. The popup is the part of the
    // completion that knows the window system, so it answers for the editor's window too.
    virtual TPoint EditorClientToScreen(const TCustomCodeEdit& Editor, TPoint Point) const = 0;
};

// Custom drawing of one row: the entry, the canvas, and the row's top left corner on it. Set
// Drawn when the row is drawn; otherwise the form writes the entry itself.
using TCompletionProposalPaintItem = TEvent<const std::string& /*Key*/, TCanvas& /*Canvas*/, int /*X*/, int /*Y*/,
                                            bool& /*Drawn*/>;
using TValidateEvent = TEvent<TObject* /*Sender*/, TShiftState /*Shift*/>;
using TCompletionKeyPressEvent = TEvent<TObject* /*Sender*/, char& /*Key*/>;
// May change the text about to be inserted.
using TCodeCompletionEvent = TEvent<std::string& /*Value*/, TShiftState /*Shift*/>;

// The popup list: its entries, the selected one, the word typed so far, the keys and the mouse,
// painting and layout. The window it shows itself in is behind ICompletionProposalWindow.
class TCompletionProposalForm : public TObject {
public:
    explicit TCompletionProposalForm(std::unique_ptr<ICompletionProposalWindow> Window);
    ~TCompletionProposalForm() override;
    TCompletionProposalForm(const TCompletionProposalForm&) = delete;
    TCompletionProposalForm& operator=(const TCompletionProposalForm&) = delete;

    ICompletionProposalWindow& Window() { return *FWindow; }

    // The word typed so far; setting it selects the first entry that begins with it.
    const std::string& CurrentString() const { return FCurrentString; }
    void SetCurrentString(const std::string& Value);
    // The entries, one per line. Changing the list updates the scroll bar.
    TStrings& ItemList() { return FItemList; }
    const TStrings& ItemList() const { return FItemList; }
    void SetItemList(const TStrings& Value) { FItemList.Assign(Value); }
    // The selected entry; -1 only after Ctrl+End on an empty list.
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int NbLinesInWindow() const { return FNbLinesInWindow; }
    // Lays the window out again, also when the value does not change.
    void SetNbLinesInWindow(int Value);
    TColor ClSelect() const { return FClSelect; }
    void SetClSelect(TColor Value);
    // False: the prefix must match exactly; true: ASCII letters match in either case.
    bool ffAnsi() const { return FAnsi; }
    void SetffAnsi(bool Value) { FAnsi = Value; }
    TCustomCodeEdit* CurrentEditor() const { return FCurrentEditor; }
    void SetCurrentEditor(TCustomCodeEdit* Value) { FCurrentEditor = Value; }

    // The window's place and size; its colour and font.
    int Left() const { return FLeft; }
    void SetLeft(int Value);
    int Top() const { return FTop; }
    void SetTop(int Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    int Height() const { return FHeight; }
    TColor Color() const { return FColor; }
    const TFont& Font() const { return FFont; }
    // The height of a row, measured with the form's font when the form was created.
    int RowHeight() const { return FRowHeight; }
    // The first entry shown.
    int ScrollPos() const { return FScrollPos; }
    int ScrollMax() const { return FScrollMax; }

    void Show();
    void Hide();
    bool Visible() const { return FWindow->Visible(); }

    // ---- what the window reports ----
    void KeyDown(uint16_t Key, TShiftState Shift);
    void KeyPress(char Key);
    // A button pressed at a client point: the row under it is selected.
    void MouseDown(int X, int Y);
    // The user moved the scroll bar: the selection stays among the rows shown.
    void ScrollBarChanged(int Pos);
    void Deactivated();
    // Paints the whole window in client coordinates.
    void Paint(TCanvas& Canvas);

    TCompletionKeyPressEvent OnKeyPress;
    TNotifyEvent OnKeyDelete;
    TCompletionProposalPaintItem OnPaintItem;
    TValidateEvent OnValidate;
    TNotifyEvent OnCancel;

private:
    void ItemListChanged(TObject* Sender);
    void SetScrollPos(int Value);
    void UpdateScrollBar();
    void UpdateBounds();
    void MoveUp();
    void MoveDown();
    // The width of the rows (the scroll bar's left edge).
    int RowsWidth() const;

    std::unique_ptr<ICompletionProposalWindow> FWindow;
    std::string FCurrentString;
    TStringList FItemList;
    int FPosition = 0;
    int FNbLinesInWindow = 6;
    TColor FClSelect = clHighlight;
    bool FAnsi = false;
    TCustomCodeEdit* FCurrentEditor = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 262;
    int FHeight = 0;
    TColor FColor = clWindow;
    TFont FFont;
    int FRowHeight = 0;
    TFontHandle FFontHandle = 0;
    int FScrollPos = 0;
    int FScrollMax = 0;
};

// A component that owns one popup and shows it at a screen point.
class TCompletionProposal : public TObject {
public:
    explicit TCompletionProposal(std::unique_ptr<ICompletionProposalWindow> Window);
    ~TCompletionProposal() override;
    TCompletionProposal(const TCompletionProposal&) = delete;
    TCompletionProposal& operator=(const TCompletionProposal&) = delete;

    TCompletionProposalForm& Form() { return *FForm; }
    const TCompletionProposalForm& Form() const { return *FForm; }

    // Shows the popup at screen point (X, Y) with s as the word typed so far.
    void Execute(const std::string& s, int X, int Y);

    TStrings& ItemList() { return FForm->ItemList(); }
    void SetItemList(const TStrings& Value) { FForm->SetItemList(Value); }
    int Position() const { return FForm->Position(); }
    void SetPosition(int Value) { FForm->SetPosition(Value); }
    int NbLinesInWindow() const { return FForm->NbLinesInWindow(); }
    void SetNbLinesInWindow(int Value) { FForm->SetNbLinesInWindow(Value); }
    TColor ClSelect() const { return FForm->ClSelect(); }
    void SetClSelect(TColor Value) { FForm->SetClSelect(Value); }
    const TCompletionProposalPaintItem& OnPaintItem() const { return FForm->OnPaintItem; }
    void SetOnPaintItem(const TCompletionProposalPaintItem& Value) { FForm->OnPaintItem = Value; }
    bool AnsiStrings() const { return FForm->ffAnsi(); }
    void SetAnsiStrings(bool Value) { FForm->SetffAnsi(Value); }
    int Width() const { return FForm->Width(); }
    void SetWidth(int Value);

    // Fired when the popup is about to be shown.
    TNotifyEvent OnExecute;

private:
    std::unique_ptr<TCompletionProposalForm> FForm;
};

// The completion bound to editors: it watches the keys of every editor attached to it, opens the
// popup for the editor its shortcut was pressed in, and applies the popup's results there.
class TCodeCompletionProposal : public TCompletionProposal {
public:
    explicit TCodeCompletionProposal(std::unique_ptr<ICompletionProposalWindow> Window);
    // Gives every attached editor back the key handlers it had before.
    ~TCodeCompletionProposal() override;

    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value) { FShortCut = Value; }
    // The first attached editor, or none; setting attaches one more.
    TCustomCodeEdit* Editor() const { return FRecords.empty() ? nullptr : FRecords.front().Editor; }
    void SetEditor(TCustomCodeEdit* Value) { AddEditor(Value); }
    // Takes over the editor's OnKeyDown and OnKeyPress, chaining to the handlers it had. Attaching
    // an editor again does nothing.
    void AddEditor(TCustomCodeEdit* Editor);
    // Detaches the editor and gives it back the handlers it had before, when the editor's handlers
    // are still this component's; false when it was not attached. An editor that is destroyed is
    // detached by itself.
    bool RemoveEditor(TCustomCodeEdit* Editor);
    int EditorCount() const { return static_cast<int>(FRecords.size()); }
    TCustomCodeEdit* Editors(int Index) const { return FRecords.at(static_cast<size_t>(Index)).Editor; }
    // The characters that end the word before the caret.
    const std::string& EndOfTokenChr() const { return FEndOfTokenChr; }
    void SetEndOfTokenChr(const std::string& Value) { FEndOfTokenChr = Value; }

    TCodeCompletionEvent OnCodeCompletion;

    // The text between the caret and the nearest blank, control character or end-of-token
    // character before it on the caret's line; empty when the caret lies beyond the line's end.
    std::string WordBeforeCaret(const TCustomCodeEdit* Editor) const;

    // Installed as every attached editor's handlers.
    void EditorKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void EditorKeyPress(TObject* Sender, char& Key);

    // The form's handlers: each does nothing while the form works for no editor.
    void KeyPressed(TObject* Sender, char& Key);
    void KeyDeleted(TObject* Sender);
    void Cancel(TObject* Sender);
    void Validate(TObject* Sender, TShiftState Shift);

private:
    struct TEditorRecord {
        TCustomCodeEdit* Editor = nullptr;
        TCustomCodeEdit::TKeyPressEvent PrevKeyPress;
        TCustomCodeEdit::TKeyEvent PrevKeyDown;
        // Drops the character that the shortcut's own key press types.
        bool Swallow = false;
    };

    int IndexOf(const TObject* Editor) const;
    void Detach(int Index, bool RestoreHandlers);
    void EditorFreed(TObject* Sender);

    TShortCut FShortCut = scCtrl | VK_SPACE;
    std::string FEndOfTokenChr = "()[].";
    std::vector<TEditorRecord> FRecords;
};
