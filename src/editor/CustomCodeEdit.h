#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "BookMarkOpt.h"
#include "CodeEditKeyStrokes.h"
#include "CodeEditList.h"
#include "CodeEditMarks.h"
#include "CodeEditSearch.h"
#include "CodeEditTypes.h"
#include "CodeEditUndoList.h"
#include "highlighterbase/CustomHighlighter.h"
#include "EditHost.h"
#include "EditorCommands.h"
#include "Gutter.h"
#include "LineCheckpoints.h"
#include "SelectedColor.h"
#include "TextDrawer.h"
#include "platform/Colors.h"
#include "platform/Font.h"
#include "platform/Types.h"

// Status changes an editor collects and reports at once.
using TStatusChanges = uint16_t;
enum : TStatusChanges {
    stTextCleared = 1,
    stCaretX = 2,
    stCaretY = 4,
    stLeftChar = 8,
    stTopLine = 16,
    stInsertMode = 32,
    stModified = 64,
    stSelection = 128,
    stReadOnly = 256,
};

using TCodeEditorOptions = uint16_t;
enum : TCodeEditorOptions {
    eoAutoIndent = 1,
    eoDragDropEditing = 2,
    eoDropFiles = 4,
    eoHalfPageScroll = 8,
    eoNoCaret = 16,
    eoNoSelection = 32,
    eoScrollPastEol = 64,
    eoShowScrollHint = 128,
    eoScrollByOneLess = 256,
    eoSmartTabs = 512,
    eoTabsToSpaces = 1024,
};
inline constexpr TCodeEditorOptions CODE_EDIT_DEFAULT_OPTIONS = 1731;

enum TCodeEditCaretType : uint8_t { ctVerticalLine, ctHorizontalLine, ctHalfBlock, ctBlock };
enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TBorderStyle : uint8_t { bsNone, bsSingle };
enum TReplaceAction : uint8_t { rpCancel = 0, rpSkip = 1, rpReplace = 2, rpReplaceAll = 3 };

using TSearchFlags = uint8_t;
enum : TSearchFlags {
    sfCaseSensitive = 1,
    sfWholeWords = 2,
    sfBackwards = 4,
    sfEntireScope = 8,
    sfSelectedOnly = 16,
    sfReplace = 32,
    sfReplaceAll = 64,
    sfPrompt = 128,
};

// The standard edit actions an application aims at the focused editor.
enum class TEditAction { eaCut, eaCopy, eaPaste, eaDelete, eaUndo, eaSelectAll, eaOther };

// EditorState bits.
enum : uint16_t {
    sfCaretChanged = 1,
    sfScrollbarChanged = 2,
    sfLinesChanging = 4,
    sfScrolling = 8,
    sfIgnoreNextChar = 16,
    sfCaretVisible = 32,
    sfDblClicked = 64,
    sfPossibleGutterClick = 128,
    sfWaitForDragging = 256,
};

class TCanvas;

using TProcessCommandEvent = TEvent<TObject*, TCodeEditorCommand&, char&, void*>;
using TReplaceTextEvent = TEvent<TObject*, const std::string&, const std::string&, int, int, TReplaceAction&>;
using TPlaceMarkEvent = TEvent<TObject*, std::unique_ptr<TCodeEditMark>&>;
using TSpecialLineColorsEvent = TEvent<TObject*, int, bool&, TColor&, TColor&>;
using TPaintEvent = TEvent<TObject*, TCanvas*>;
using TStatusChangeEvent = TEvent<TObject*, TStatusChanges>;
using TGutterClickEvent = TEvent<TObject*, int, int, int, TCodeEditMark*>;
using TDropFilesEvent = TEvent<TObject*, int, int, TStrings&>;

// The editor control's state and behaviour, free of any window system: it shows itself through an
// IEditHost (which may be attached later, when its window is created).
class TCustomCodeEdit : public TObject {
public:
    explicit TCustomCodeEdit(IEditHost* Host = nullptr);
    ~TCustomCodeEdit() override;
    TCustomCodeEdit(const TCustomCodeEdit&) = delete;
    TCustomCodeEdit& operator=(const TCustomCodeEdit&) = delete;

    // ---- the window --------------------------------------------------------------------------
    IEditHost* Host() const { return FHost; }
    // Attaches the window (its creation) or detaches it (nullptr: its destruction).
    void SetHost(IEditHost* Host);
    bool HandleAllocated() const { return FHost && FHost->WindowExists(); }

    // ---- text --------------------------------------------------------------------------------
    TCodeEditList& Lines() { return *FLines; }
    const TCodeEditList& Lines() const { return *FLines; }
    // Lines.Assign(Value), only once the window exists.
    void SetLines(const TStrings& Value);
    std::string LineText() const;
    void SetLineText(std::string_view Value);

    // ---- caret and selection -----------------------------------------------------------------
    int CaretX() const { return FCaretX + 1; }
    int CaretY() const { return FCaretY + 1; }
    void SetCaretX(int Value);
    void SetCaretY(int Value);
    TPoint CaretXY() const { return {FCaretX + 1, FCaretY + 1}; }
    virtual void SetCaretXY(const TPoint& Value);
    // Ordered: the smaller and the larger of the two block points.
    TPoint BlockBegin() const;
    TPoint BlockEnd() const;
    void SetBlockBegin(TPoint Value);
    void SetBlockEnd(TPoint Value);
    // The block points as set (the anchor and the moving end).
    TPoint RawBlockBegin() const { return FBlockBegin; }
    TPoint RawBlockEnd() const { return FBlockEnd; }
    bool SelAvail() const;
    std::string SelText() const;
    void SetSelText(const std::string& Value);
    void SelectAll();
    void SetCaretAndSelection(const TPoint& ptCaret, const TPoint& ptBefore, const TPoint& ptAfter);
    bool PositionInSelection(const TPoint& Value) const;
    TSelectionMode SelectionMode() const { return FSelectionMode; }
    void SetSelectionMode(TSelectionMode Value);
    // Leading characters with codes 1 to 32, with auto indent; 0 otherwise.
    int LeadingBlankCount(std::string_view Line) const;
    static void AlignColumnsToCharacters(std::string_view Line, int& StartCol, int& EndCol);

    // ---- replacing the selection -------------------------------------------------------------
    // Removes the selection in the current selection mode, then inserts Text (when not empty) at
    // the caret in Mode. Records no undo item: its callers do.
    void ReplaceSelectionText(TSelectionMode Mode, std::string_view Text, int* AddedWidth = nullptr);
    void ReplaceSelection(std::string_view Text) { ReplaceSelectionText(smNormal, Text); }
    void InsertColumnBlock(const TPoint& From, const TPoint& To, const std::string& Text);
    // Where replacing the selection by normal text starts the new text, blanks that pad the line up
    // to the caret included: where removing the selection leaves the caret, but not past the end
    // of that line.
    TPoint InsertionPoint() const;
    // A block point as undo records it: in normal mode not past one after the end of its line
    // (a line or column selection may have left it there), which is where removing stops.
    TPoint RecordedBlockPoint(const TPoint& P) const;
    // Records removing the selection as an undo item of Reason, with the block points as undo
    // records them and the selected text.
    void RecordSelectionDeletion(TUndoReason Reason);
    // Stores the block points in text order, as BlockBegin and BlockEnd give them.
    void OrderBlockPoints();

    // ---- view --------------------------------------------------------------------------------
    int TopLine() const { return FTopLine + 1; }
    void SetTopLine(int Value);
    int LeftChar() const { return FLeftChar + 1; }
    void SetLeftChar(int Value);
    int VisibleLines() const { return FVisibleLines; }
    int VisibleColumns() const { return FVisibleColumns; }
    int CellWidth() const { return FCellWidth; }
    int LineHeight() const { return FLineHeight; }
    int TextOriginX() const { return FTextOriginX; }
    int PaintedGutterWidth() const { return FPaintedGutterWidth; }
    // The column limit of caret, selection and horizontal scrolling: MaxLeftChar, or more when a
    // line is longer than that, so that every character can be reached.
    int CaretColumnLimit() const;
    int ScrollColumnLimit() const;
    void EnsureCaretVisible();
    void RefreshScrollBars();
    void PlaceCaret();
    void ShowEditorCaret();
    void HideEditorCaret();
    void CreateEditorCaret();
    void WindowMetricsChanged(bool FontChanged);
    void InvalidateLine(int Line);
    void InvalidateLines(int FirstLine, int LastLine);
    void InvalidateGutterLines(int FirstLine, int LastLine);
    void InvalidateGutter() { InvalidateGutterLines(-1, -1); }
    void Invalidate();
    TPoint PositionToPoint(const TPoint& Position) const;
    TPoint PointToPosition(int X, int Y);
    int CaretPixelX() const;
    int LinePixelY() const;
    void MoveCaretToPixel(int X, int Y);
    void MeasureCharCell();

    // ---- paint lock and status ---------------------------------------------------------------
    void BeginUpdate() { IncPaintLock(); }
    void EndUpdate() { DecPaintLock(); }
    void IncPaintLock();
    void DecPaintLock();
    int PaintLock() const { return FPaintLock; }
    void StatusChanged(TStatusChanges Changes);
    TStatusChanges PendingStatusChanges() const { return FStatusChanges; }
    uint16_t EditorState() const { return FStateFlags; }

    // ---- undo --------------------------------------------------------------------------------
    TCodeEditUndoList& UndoList() { return *FUndoList; }
    TCodeEditUndoList& RedoList() { return *FRedoList; }
    bool CanUndo() const { return FUndoList->HasItems(); }
    bool CanRedo() const { return FRedoList->HasItems(); }
    void ClearUndo();
    void LockUndo();
    void UnlockUndo();
    int MaxUndo() const { return FUndoList->MaxUndo(); }
    void SetMaxUndo(int Value);

    // ---- marks -------------------------------------------------------------------------------
    TCodeEditMarkList& Marks() { return *FMarks; }
    TCodeEditMark* BookMark(int Number) const;
    void SetBookMark(int BookMark, int X, int Y);
    void ClearBookMark(int BookMark);
    void GotoBookMark(int BookMark);
    void MarksLinesInserted(int FirstLine, int Count);
    void MarksLinesDeleted(int FirstLine, int Count);
    // A mark left the list: no bookmark slot may keep it.
    void MarkRemoved(const TCodeEditMark* Mark);

    // ---- commands ----------------------------------------------------------------------------
    // The one entry point of every command: offered to the events, then executed.
    virtual void CommandProcessor(TCodeEditorCommand Command, char AChar, void* Data);
    // Executes one built-in command (1 to 1000) with painting locked.
    virtual void ExecuteCommand(TCodeEditorCommand Command, char AChar, void* Data);
    virtual void DoOnProcessCommand(TCodeEditorCommand& Command, char& AChar, void* Data);
    virtual void DoOnCommandProcessed(TCodeEditorCommand Command, char AChar, void* Data);
    virtual void NotifyHookedCommandHandlers(bool AfterProcessing, TCodeEditorCommand& Command, char& AChar,
                                             void* Data);
    virtual TPoint NextWordPos();
    virtual TPoint PrevWordPos();
    void MoveCaretHorizontally(int DX, bool Selecting);
    void MoveCaretVertically(int DY, bool Selecting);
    void MoveCaretAndSelect(const TPoint& From, const TPoint& To, bool Selecting);
    void SelectWordAt(TPoint P);
    // Word characters: the highlighter's, or 33 to 255 without one.
    TCharSet WordChars() const;

    // ---- undo and redo -----------------------------------------------------------------------
    void Undo();
    void Redo();

    // ---- clipboard ---------------------------------------------------------------------------
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    // Inserts Text as plain text is pasted (in place of the selection, the caret after it, one
    // undoable step with the selection's deletion), without the clipboard.
    void PasteText(const std::string& Text);
    bool CanPaste() const;

    // ---- search, brackets, words -------------------------------------------------------------
    int SearchReplace(const std::string& ASearch, const std::string& AReplace, TSearchFlags Options);
    virtual void GotoMatchingBracket();
    std::string WordAtPoint(const TPoint& Point) const;
    // The standard edit actions aimed at this editor.
    bool ExecuteAction(TEditAction Action);
    // Whether the action is this editor's (it has the focus); Enabled tells whether it applies.
    bool UpdateAction(TEditAction Action, bool& Enabled) const;

    // ---- painting ----------------------------------------------------------------------------
    // Paints the canvas's clip box: the gutter, the two-pixel margin and the text area.
    void Paint(TCanvas& Canvas);
    TTextDrawer& TextDrawer() { return *FTextDrawer; }
    virtual void DoOnPaint(TCanvas& Canvas);

protected:
    virtual void PaintGutter(TCanvas& Canvas, const TRect& Clip, int FirstLine, int LastLine);
    virtual void PaintTextLines(TCanvas& Canvas, const TRect& Clip, int FirstLine, int LastLine, int FirstCol,
                                int LastCol);
    // The row offsets hold, per visible row from TopLine on, where the next glyph of that row goes.
    void DrawMarkGlyph(TCanvas& Canvas, const TCodeEditMark& Mark, std::vector<int>& RowOffsets);

public:

    // ---- window messages, keyboard, mouse, drag and drop, input method -----------------------
    // How a window drives the editor. Coordinates are client pixels; everything runs on the
    // window thread.
    // - Size: WMSize() after every change of the client size (SetHost already measured it once).
    // - Focus: WMSetFocus() when the window has gained the keyboard focus (its Focused() answers
    //   true by then), WMKillFocus() when it has lost it (Focused() answers false).
    // - Keys: each key press (auto-repeat included) is KeyDown(Key, Shift) with the virtual-key
    //   code, then, when the key types a character (KeyToChar of the same key and shift state),
    //   KeyPress(Char) with that character, also when KeyDown set Key to 0: a key bound to a
    //   command swallows its own character there. Each release is KeyUp(Key, Shift). Keys with
    //   Alt held type no character, so they send no KeyPress.
    // - Input method: ImeCommit(Text) with the committed string in the code page; its characters
    //   are not sent again through KeyPress.
    // - Mouse: Shift holds the modifier keys and the mouse buttons held during the event (for
    //   MouseDown including the button pressed). Press: MouseDown(Button, Shift, X, Y); motion:
    //   MouseMove(Shift, X, Y), with and without a button down; release: MouseUp(Button, Shift, X,
    //   Y). A double click is MouseDown, MouseUp, DblClick(), MouseDown(Button, Shift | ssDouble,
    //   X, Y), MouseUp. Capture follows the editor's SetCapture and ReleaseCapture calls; a
    //   capture lost any other way (another window took it) is MouseCaptureLost(). CursorPos may
    //   answer with the position of the latest mouse event the window received.
    // - Cursor shape: WMSetCursor(X, Y) on every mouse move gives the shape to show.
    // - Timers: a timer started with StartTimer(Id, Milliseconds) expires as TimerExpired(Id),
    //   once; StopTimer cancels it.
    // - Scroll bars: each user action on a bar is WMVScroll or WMHScroll(Request, Pos) with an SB_
    //   request; for SB_THUMBTRACK and SB_THUMBPOSITION, Pos is the thumb's position, which is the
    //   TopLine or LeftChar to show (the editor sets the bars' full range, never scaled); every
    //   action ends with SB_ENDSCROLL (a click on an arrow or on the track too). Changes the editor
    //   makes to the bars through SetScrollInfo are not reported back. The scroll hint's position
    //   (ShowScrollHint) is the client point of the hint's upper right corner.
    // - Wheel: WMMouseWheel(Delta, Shift), Delta in units of 1/120 of a notch, positive away from
    //   the user.
    // - Dragging the selection: after the editor called BeginDrag the window runs the drag; while
    //   it is over this window DragOver(this, X, Y, State) (dsDragEnter first, dsDragLeave when it
    //   leaves) tells whether a drop is accepted; the drop is DragDrop(this, X, Y, Shift), a copy
    //   when Shift holds ssCtrl and a move otherwise (show the copy or move cursor the same way).
    //   A drag that swallowed the button's release ends with MouseCaptureLost().
    // - Files dropped from outside, accepted while the editor asks for them (DragAcceptFiles):
    //   WMDropFiles(X, Y, FileNames) with the names in the order of the drop.
    // - Tab: the window gives the Tab key to the editor (rather than moving the focus) when
    //   WMGetDlgCode(Shift) contains DLGC_WANTTAB.
    enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
    enum TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
    // Scroll-bar requests.
    static constexpr int SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1, SB_PAGEUP = 2,
                         SB_PAGELEFT = 2, SB_PAGEDOWN = 3, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4,
                         SB_THUMBTRACK = 5, SB_TOP = 6, SB_LEFT = 6, SB_BOTTOM = 7, SB_RIGHT = 7,
                         SB_ENDSCROLL = 8;
    // The keys the editor takes from a dialog's keyboard navigation.
    static constexpr int DLGC_WANTARROWS = 1, DLGC_WANTTAB = 2, DLGC_WANTCHARS = 128;
    // The timer of the mouse selection's automatic scrolling.
    static constexpr int AutoScrollTimer = 1;

    using TKeyEvent = TEvent<TObject*, uint16_t&, TShiftState>;
    using TKeyPressEvent = TEvent<TObject*, char&>;
    using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
    using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;
    using TDragOverEvent = TEvent<TObject*, TObject*, int, int, TDragState, bool&>;
    using TDragDropEvent = TEvent<TObject*, TObject*, int, int>;

    void WMVScroll(int Request, int Pos);
    void WMHScroll(int Request, int Pos);
    void WMMouseWheel(int Delta, TShiftState Shift);
    void WMSize();
    TCursor WMSetCursor(int X, int Y);
    int WMGetDlgCode(TShiftState Shift) const;
    void WMSetFocus();
    void WMKillFocus();
    void WMDropFiles(int X, int Y, const std::vector<std::string>& FileNames);
    void ImeCommit(const std::string& Text);
    void KeyDown(uint16_t& Key, TShiftState Shift);
    void KeyPress(char& Key);
    void KeyUp(uint16_t& Key, TShiftState Shift);
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void MouseMove(TShiftState Shift, int X, int Y);
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    void MouseCaptureLost();
    void DblClick();
    bool DragOver(TObject* Source, int X, int Y, TDragState State);
    void DragDrop(TObject* Source, int X, int Y, TShiftState Shift);
    void TimerExpired(int Id);
    // Finds the line and the mark under a click on the gutter and fires OnGutterClick.
    virtual void DoOnGutterClick(int X, int Y);
    // X >= PaintedGutterWidth, X < client width, 0 <= Y < client height.
    bool CursorInsideTextArea(int X, int Y) const;
    // The same for where the mouse is now.
    bool CursorInsideTextArea() const;
    int ImeCharsToSkip() const { return FImeCharsToSkip; }
    // Whether the control has a popup menu: a right click on the selection then leaves it alone.
    bool HasPopupMenu() const { return FHasPopupMenu; }
    void SetHasPopupMenu(bool Value) { FHasPopupMenu = Value; }
    // The desktop's settings, which the window passes on: lines per wheel notch (-1: a page), and
    // how far the mouse moves, in pixels, before a press on the selection starts dragging it.
    int WheelScrollLines() const { return FWheelScrollLines; }
    void SetWheelScrollLines(int Value) { FWheelScrollLines = Value; }
    int DragDistance() const { return FDragDistance; }
    void SetDragDistance(int Value) { FDragDistance = Value; }

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnDblClick;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;

protected:
    // One step of the automatic scrolling while the mouse selects outside the text area; false
    // when the next step follows at once rather than after a pause.
    bool AutoScrollStep(int X, int Y);
    void StopAutoScroll();
    // Moves or copies the selection to the drop point.
    void DropSelection(int X, int Y, bool Copy);
    // The mark whose glyph lies under gutter pixel X on Line, as the gutter paints them.
    TCodeEditMark* MarkAtGutterX(int Line, int X) const;

public:

    // ---- properties --------------------------------------------------------------------------
    TCustomHighlighter* Highlighter() const { return FHighlighter; }
    void SetHighlighter(TCustomHighlighter* Value);
    // The highlighter is being destroyed (its free notification): drop it and its hooks.
    void HighlighterFreed(TCustomHighlighter* Value);
    void HighlighterDestroying(TObject* Sender);
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TCodeEditorOptions Options() const { return FOptions; }
    void SetOptions(TCodeEditorOptions Value);
    bool InsertMode() const { return FInsertMode; }
    void SetInsertMode(bool Value);
    TCodeEditCaretType InsertCaret() const { return FInsertCaret; }
    void SetInsertCaret(TCodeEditCaretType Value);
    TCodeEditCaretType OverwriteCaret() const { return FOverwriteCaret; }
    void SetOverwriteCaret(TCodeEditCaretType Value);
    int MaxLeftChar() const { return FMaxLeftChar; }
    void SetMaxLeftChar(int Value);
    int TabWidth() const { return FTabWidth; }
    void SetTabWidth(int Value);
    int RightEdge() const { return FRightEdge; }
    void SetRightEdge(int Value);
    TColor RightEdgeColor() const { return FRightEdgeColor; }
    void SetRightEdgeColor(TColor Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    int ExtraLineSpacing() const { return FExtraLineSpacing; }
    void SetExtraLineSpacing(int Value);
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value) { FWantTabs = Value; }
    bool Modified() const { return FModified; }
    void SetModified(bool Value);
    virtual bool ReadOnly() const { return FReadOnly; }
    virtual void SetReadOnly(bool Value);
    TGutter& Gutter() { return *FGutter; }
    // The highlighter states the painter keeps along a long line.
    TLineCheckpoints& LineCheckpoints() { return FLineCheckpoints; }
    void SetGutter(const TGutter& Value);
    TSelectedColor& SelectedColor() { return *FSelectedColor; }
    TBookMarkOpt& BookMarkOptions() { return *FBookMarkOptions; }
    TCodeEditKeyStrokes& Keystrokes() { return *FKeystrokes; }
    // None clears the bindings.
    void SetKeystrokes(const TCodeEditKeyStrokes* Value);
    virtual void SetDefaultKeystrokes();
    TCodeEditorCommand TranslateKeyCode(uint16_t Key, uint8_t Shift);

    // ---- change handlers ---------------------------------------------------------------------
    void EditorFontChanged(TObject* Sender);
    void GutterOptionsChanged(TObject* Sender);
    void ApplyGutterWidth(int Value);
    void HighlighterAttributesChanged(TObject* Sender);

    // ---- event dispatchers -------------------------------------------------------------------
    virtual void DoOnStatusChange(TStatusChanges Changes);
    virtual void DoOnPlaceBookmark(std::unique_ptr<TCodeEditMark>& Mark);
    virtual bool DoOnSpecialLineColors(int Line, TColor& Foreground, TColor& Background);
    virtual TReplaceAction DoOnReplaceText(const std::string& ASearch, const std::string& AReplace, int Line,
                                           int Column);

    // ---- events ------------------------------------------------------------------------------
    TNotifyEvent OnChange;
    TProcessCommandEvent OnCommandProcessed;
    TDropFilesEvent OnDropFiles;
    TGutterClickEvent OnGutterClick;
    TPaintEvent OnPaint;
    TPlaceMarkEvent OnPlaceBookmark;
    TProcessCommandEvent OnProcessCommand;
    TProcessCommandEvent OnProcessUserCommand;
    TReplaceTextEvent OnReplaceText;
    TSpecialLineColorsEvent OnSpecialLineColors;
    TStatusChangeEvent OnStatusChange;

    // Fired, with this editor as the sender, when the editor is destroyed, so that components that
    // keep a pointer to it (the completion popup) can let it go. The editor is no longer usable
    // from these handlers.
    TNotifyEventChain& FreeNotifications() { return FFreeNotifier.Chain; }

protected:
    // The line list's handlers.
    void LinesAdded(TObject* Sender);
    void LinesCleared(TObject* Sender);
    void LineDeleted(int Index);
    void LineInserted(int Index);
    void LinePut(int Index);
    void StringsAdded(TObject* Sender);
    void LineListChanging(TObject* Sender);
    void LineListChanged(TObject* Sender);
    // Rescans from line Index (the highlighter already in its start state) until a line's stored
    // start range equals the new one; lines up to ForcedThrough are stored whatever they held.
    // Returns the last line scanned.
    int ScanFrom(int Index, int ForcedThrough = -1);
    void RescanRanges();
    void UndoItemAdded(TObject* Sender);
    void InvalidateWholeGutter(TObject*) { InvalidateGutter(); }
    void InvalidateWindow(TObject*) { Invalidate(); }

    // The editing commands.
    void DoChar(char AChar);
    // Typing AChar at the caret by changing the line where it stands; false (nothing done) where
    // the general path is needed.
    bool TypeInLine(char AChar);
    void DoImeStr(const char* Str);
    // Typed text replaces the selection: its removal is recorded under DeleteReason, then the
    // insertion from where removing the selection leaves the caret, so that undo removes exactly
    // the typed text.
    void TypeOverSelection(TUndoReason DeleteReason, const std::string& Text);
    // After typing, scrolls right when the caret went past the window's right edge.
    void ScrollAfterTyping();
    void DeleteLastChar();
    void DeleteChar();
    void DeleteWordOrPart(TCodeEditorCommand Command);
    void DeleteLine();
    void InsertLineBreak(bool MoveCaret);
    void InsertTab();
    void BlockIndent();
    void BlockUnindent();
    void ToggleBookMark(int BookMark);
    void PutTextOnClipboard(const std::string& Text);
    // The undo frame: one item handled by its reason.
    void UndoItem();
    void RedoItem();

    void SetState(uint16_t Flag, bool On);
    bool HasState(uint16_t Flag) const { return (FStateFlags & Flag) != 0; }

    // Fields, in the order the control declares them.
    TPoint FBlockBegin{1, 1};
    TPoint FBlockEnd{1, 1};
    int FCaretX = 0;
    int FCaretY = 0;
    int FVisibleColumns = 0;
    int FCellWidth = 1;
    TFont FTemplateFont;
    int FImeCharsToSkip = 0;
    bool FTrailByte = false;
    bool FInsertMode = true;
    std::unique_ptr<TCodeEditList> FLines;
    int FVisibleLines = 0;
    int FLeftChar = 0;
    int FMaxLeftChar = 1024;
    int FPaintLock = 0;
    bool FReadOnly = false;
    int FRightEdge = 80;
    TColor FRightEdgeColor = clSilver;
    TScrollStyle FScrollBars = ssBoth;
    int FLineHeight = 1;
    int FTextOriginX = 0;
    int FTopLine = 0;
    TCustomHighlighter* FHighlighter = nullptr;
    std::unique_ptr<TSelectedColor> FSelectedColor;
    std::unique_ptr<TCodeEditUndoList> FUndoList;
    std::unique_ptr<TCodeEditUndoList> FRedoList;
    // Nesting depth of Undo and Redo: the items they push (and those of the commands they run)
    // replay recorded changes and leave the redo list alone.
    int FUndoReplayDepth = 0;
    std::array<TCodeEditMark*, 10> FBookMarks{};
    TPoint FMouseDownBlockBegin;
    TPoint FMouseDownBlockEnd;
    int FMouseDownX = 0;
    int FMouseDownY = 0;
    std::unique_ptr<TBookMarkOpt> FBookMarkOptions;
    TBorderStyle FBorderStyle = bsSingle;
    bool FHideSelection = false;
    int FMouseWheelAccumulator = 0;
    TCodeEditCaretType FOverwriteCaret = ctBlock;
    TCodeEditCaretType FInsertCaret = ctVerticalLine;
    TPoint FCaretOffset;
    std::unique_ptr<TCodeEditKeyStrokes> FKeystrokes;
    bool FModified = false;
    std::unique_ptr<TCodeEditMarkList> FMarks;
    int FExtraLineSpacing = 0;
    TSelectionMode FSelectionMode = smNormal;
    bool FWantTabs = false;
    std::unique_ptr<TGutter> FGutter;
    TLineCheckpoints FLineCheckpoints;
    int FTabWidth = 8;
    std::unique_ptr<TTextDrawer> FTextDrawer;
    TRect FInvalidateRect;
    uint16_t FStateFlags = 0;
    TCodeEditorOptions FOptions = 0;
    TStatusChanges FStatusChanges = 0;
    TKeyStrokeTranslator FKeyTranslator;
    std::unique_ptr<TCodeEditSearch> FSearchEngine;
    int FPaintedGutterWidth = 0;

    TFont FFont;
    TColor FColor = clWindow;
    IEditHost* FHost = nullptr;

    // Keyboard and mouse.
    bool FHasPopupMenu = false;
    int FWheelScrollLines = 3;
    int FDragDistance = 4;
    bool FAutoScrollRunning = false;

private:
    class TSearchReplaceRun;
    // Pasting the private format: the block goes in in its own selection mode, with the undo item
    // that takes it out again (and the lines a column block appended below the text).
    void PasteBlock(TSelectionMode Mode, const std::string& Text);
    TPoint BlockInsertionPoint(TSelectionMode Mode) const;
    int LinesLeftAfterSelection() const;
    void RecordBlockPaste(TSelectionMode Mode, const TPoint& Start, const TPoint& End, int LinesLeft);
    // Search and replace: replaces the selected match by AReplace, the match taken as normal text.
    void ReplaceMatch(const std::string& AReplace, const TPoint& MatchStart, bool Backwards);

    // Replacing the selection: removing it in the current selection mode gives where the caret goes;
    // inserting the pieces of a text (between its line ends) at Caret in Mode moves Caret past them.
    TPoint RemoveSelectionText();
    TPoint RemoveNormalSelection(const TPoint& BB, const TPoint& BE);
    TPoint RemoveLineSelection(const TPoint& BB, const TPoint& BE);
    TPoint RemoveColumnSelection(const TPoint& BB, const TPoint& BE);
    TPoint InsertTextPieces(TSelectionMode Mode, const std::vector<std::string_view>& Pieces, TPoint Caret,
                            int* AddedWidth);
    // These two return how many lines they inserted.
    int InsertNormalPieces(const std::vector<std::string_view>& Pieces, TPoint& Caret);
    int InsertLinePieces(const std::vector<std::string_view>& Pieces, TPoint& Caret);
    void InsertColumnPieces(const std::vector<std::string_view>& Pieces, TPoint& Caret, int* AddedWidth);

    // Undo and redo of one item, one function per group of reasons.
    void UndoInsertion(const TCodeEditUndoItem& Item);
    void UndoDeletion(const TCodeEditUndoItem& Item);
    void UndoLineBreak(const TCodeEditUndoItem& Item);
    void UndoIndent(const TCodeEditUndoItem& Item);
    void UndoUnindent(const TCodeEditUndoItem& Item);
    void RedoInsertion(const TCodeEditUndoItem& Item);
    void RedoDeletion(const TCodeEditUndoItem& Item);
    void RedoLineBreak(const TCodeEditUndoItem& Item);
    void RedoIndent(const TCodeEditUndoItem& Item);
    void RedoUnindent(const TCodeEditUndoItem& Item);

    // The built-in commands by group; each returns whether Command is one of its group.
    bool ExecuteCaretCommand(TCodeEditorCommand Command, void* Data);
    bool ExecuteScrollCommand(TCodeEditorCommand Command);
    bool ExecuteModeCommand(TCodeEditorCommand Command);
    bool ExecuteUndoClipboardCommand(TCodeEditorCommand Command);
    bool ExecuteBookMarkCommand(TCodeEditorCommand Command);
    // The commands that change the text; the caller has checked that the editor is not read-only.
    void ExecuteEditingCommand(TCodeEditorCommand Command, char AChar, void* Data);

    // Declared last, so that it goes first, right after the destructor's body.
    struct TFreeNotifier {
        explicit TFreeNotifier(TObject* Sender) : Chain(Sender) {}
        ~TFreeNotifier() { Chain.Fire(); }
        TNotifyEventChain Chain;
    } FFreeNotifier{this};
};

// Holds an editor's paint lock for a scope, also when the work inside fails, so the caret, scroll
// bars and status are brought up to date once at its end.
class TPaintLockGuard {
public:
    explicit TPaintLockGuard(TCustomCodeEdit& Edit) : FEdit(Edit) { FEdit.IncPaintLock(); }
    ~TPaintLockGuard() { FEdit.DecPaintLock(); }
    TPaintLockGuard(const TPaintLockGuard&) = delete;
    TPaintLockGuard& operator=(const TPaintLockGuard&) = delete;

private:
    TCustomCodeEdit& FEdit;
};

// Holds both undo lists of an editor locked for a scope, also when the work inside fails.
class TUndoLockGuard {
public:
    explicit TUndoLockGuard(TCustomCodeEdit& Edit) : FEdit(Edit) { FEdit.LockUndo(); }
    ~TUndoLockGuard() { FEdit.UnlockUndo(); }
    TUndoLockGuard(const TUndoLockGuard&) = delete;
    TUndoLockGuard& operator=(const TUndoLockGuard&) = delete;

private:
    TCustomCodeEdit& FEdit;
};

// The display column (tabs expanded to TabWidth; past the line's end each position counts one)
// of a 1-based text position; a line past the text comes back unchanged.
TPoint CharToDisplayColumn(const TCustomCodeEdit& Editor, const TPoint& Position);
