/*
 * Builds and tears down the editor and applies changes to its options, look, undo lists,
 * highlighter, gutter and bookmarks. Objects the editor owns report back through events bound to
 * its own methods, and those handlers refresh the values derived from them, such as the gutter
 * width and the text origin. Status bits gather in FStatusChanges and are reported at once or,
 * under a paint lock, when the last lock is released. Calls to FHost are guarded by
 * HandleAllocated(), so properties can be set before there is a window; SetHost then passes on
 * what the window must know.
 */
#include "CustomCodeEdit.h"

#include <algorithm>

#include "FontBackend.h"
#include "highlighterbase/TextUtils.h"

// ---- construction ----------------------------------------------------------------------------

TCustomCodeEdit::TCustomCodeEdit(IEditHost* Host) : FHost(Host)
{
    FLines = std::make_unique<TCodeEditList>();
    FUndoList = std::make_unique<TCodeEditUndoList>();
    FRedoList = std::make_unique<TCodeEditUndoList>();
    FUndoList->OnItemAdded = TNotifyEvent::Bind<&TCustomCodeEdit::UndoItemAdded>(this);
    FRedoList->OnItemAdded = TNotifyEvent::Bind<&TCustomCodeEdit::UndoItemAdded>(this);
    FLines->OnAdded = TNotifyEvent::Bind<&TCustomCodeEdit::LinesAdded>(this);
    FLines->OnCleared = TNotifyEvent::Bind<&TCustomCodeEdit::LinesCleared>(this);
    FLines->OnDeleted = TIndexEvent::Bind<&TCustomCodeEdit::LineDeleted>(this);
    FLines->OnInserted = TIndexEvent::Bind<&TCustomCodeEdit::LineInserted>(this);
    FLines->OnPut = TIndexEvent::Bind<&TCustomCodeEdit::LinePut>(this);
    FLines->OnStringsAdded = TNotifyEvent::Bind<&TCustomCodeEdit::StringsAdded>(this);

    FSelectedColor = std::make_unique<TSelectedColor>();
    FSelectedColor->OnChange = TNotifyEvent::Bind<&TCustomCodeEdit::InvalidateWindow>(this);
    FBookMarkOptions = std::make_unique<TBookMarkOpt>(this);
    FBookMarkOptions->OnChange = TNotifyEvent::Bind<&TCustomCodeEdit::InvalidateWholeGutter>(this);
    FRightEdge = 80;
    FGutter = std::make_unique<TGutter>();
    FGutter->OnChange = TNotifyEvent::Bind<&TCustomCodeEdit::GutterOptionsChanged>(this);
    FPaintedGutterWidth = FGutter->Width();
    FTextOriginX = FPaintedGutterWidth + 2;

    FColor = clWindow;
    FTemplateFont.SetName("Courier New");
    FTemplateFont.SetSize(10);
    FTemplateFont.SetCharset(DEFAULT_CHARSET);
    FTextDrawer = std::make_unique<TTextDrawer>(fsBold, FTemplateFont);
    FFont.Assign(FTemplateFont);
    FFont.OnChange = TNotifyEvent::Bind<&TCustomCodeEdit::EditorFontChanged>(this);
    // FFont was filled before its OnChange was bound, so the first measurement has to be asked for
    // by hand. It comes before the line list's OnChanging and OnChange are connected.
    EditorFontChanged(&FFont);

    FLines->OnChanging = TNotifyEvent::Bind<&TCustomCodeEdit::LineListChanging>(this);
    FLines->OnChange = TNotifyEvent::Bind<&TCustomCodeEdit::LineListChanged>(this);

    FInsertMode = true;
    FMaxLeftChar = 1024;
    FScrollBars = ssBoth;
    FBorderStyle = bsSingle;
    FInsertCaret = ctVerticalLine;
    FOverwriteCaret = ctBlock;
    FSelectionMode = smNormal;

    FKeystrokes = std::make_unique<TCodeEditKeyStrokes>(this);
    FMarks = std::make_unique<TCodeEditMarkList>(this);
    FMarks->OnChange = TNotifyEvent::Bind<&TCustomCodeEdit::InvalidateWholeGutter>(this);
    SetDefaultKeystrokes();

    FRightEdgeColor = clSilver;
    FImeCharsToSkip = 0;
    FTrailByte = false;
    FWantTabs = false;
    FTabWidth = 8;
    FLines->SetMeasureTabWidth(FTabWidth);
    FSearchEngine = std::make_unique<TCodeEditSearch>();
    SetOptions(CODE_EDIT_DEFAULT_OPTIONS);
}

TCustomCodeEdit::~TCustomCodeEdit()
{
    // Goes first because dropping the highlighter unhooks this editor from it and then rescans
    // through FLines, which must still exist with its handlers in place.
    SetHighlighter(nullptr);
    // Nothing below may call back into a half-destroyed editor.
    FLines->OnChanging = {};
    FLines->OnChange = {};
    FFont.OnChange = {};
    FMarks->OnChange = {};
    FBookMarks.fill(nullptr);
}

void TCustomCodeEdit::SetHost(IEditHost* Host)
{
    // The old host is told to stop taking dropped files while FHost still points to it. After the
    // switch HandleAllocated() is asked again, because the answer may differ for the new host.
    if (FHost && HandleAllocated() && (FOptions & eoDropFiles))
        FHost->DragAcceptFiles(false);
    FHost = Host;
    if (HandleAllocated()) {
        if (FOptions & eoDropFiles)
            FHost->DragAcceptFiles(true);
        WindowMetricsChanged(true);
    }
}

// ---- paint lock and status -------------------------------------------------------------------

void TCustomCodeEdit::SetState(uint16_t Flag, bool On)
{
    if (On)
        FStateFlags |= Flag;
    else
        FStateFlags &= static_cast<uint16_t>(~Flag);
}

void TCustomCodeEdit::IncPaintLock() { ++FPaintLock; }

// Must pair with IncPaintLock. Locks nest: after two increments the first decrement leaves 1 and
// does nothing, and the second reaches 0 and carries out what was put off, namely scroll bars,
// then the caret, then one status report with the gathered bits. Without a window handle the flags
// and bits simply stay pending.
void TCustomCodeEdit::DecPaintLock()
{
    --FPaintLock;
    if (FPaintLock == 0 && HandleAllocated()) {
        if (HasState(sfScrollbarChanged))
            RefreshScrollBars();
        if (HasState(sfCaretChanged))
            PlaceCaret();
        if (FStatusChanges != 0)
            DoOnStatusChange(FStatusChanges);
    }
}

void TCustomCodeEdit::StatusChanged(TStatusChanges Changes)
{
    // Bits are added, not replaced, so changes made under a paint lock are merged: stModified
    // followed by stReadOnly reaches the handler as one call carrying both.
    FStatusChanges |= Changes;
    if (FPaintLock == 0)
        DoOnStatusChange(FStatusChanges);
}

void TCustomCodeEdit::DoOnStatusChange(TStatusChanges Changes)
{
    // With no handler the method returns before the bits are cleared, so they stay in
    // FStatusChanges and go out with the first report after a handler is attached.
    if (!OnStatusChange)
        return;
    OnStatusChange(this, Changes);
    FStatusChanges = 0;
}

void TCustomCodeEdit::DoOnPlaceBookmark(std::unique_ptr<TCodeEditMark>& Mark) { OnPlaceBookmark(this, Mark); }

bool TCustomCodeEdit::DoOnSpecialLineColors(int Line, TColor& Foreground, TColor& Background)
{
    bool special = false;
    OnSpecialLineColors(this, Line, special, Foreground, Background);
    return special;
}

TReplaceAction TCustomCodeEdit::DoOnReplaceText(const std::string& ASearch, const std::string& AReplace, int Line,
                                                int Column)
{
    // Cancel is the answer unless the handler sets another one.
    TReplaceAction action = rpCancel;
    OnReplaceText(this, ASearch, AReplace, Line, Column, action);
    return action;
}

// ---- undo ------------------------------------------------------------------------------------

void TCustomCodeEdit::UndoItemAdded(TObject* Sender)
{
    // A new change makes the redo items meaningless: they would replay at points that no longer
    // hold the text they were recorded for, and splice it.
    if (Sender == FUndoList.get() && FUndoReplayDepth == 0)
        FRedoList->Clear();
    // Runs for items of both lists, so undoing, which fills the redo list, also counts as a
    // modification and fires OnChange. Only the clearing above is limited to new edits: a nonzero
    // FUndoReplayDepth marks an item added by a replay, which must not wipe the redo items still
    // waiting.
    SetModified(true);
    OnChange(this);
}

void TCustomCodeEdit::ClearUndo()
{
    FUndoList->Clear();
    FRedoList->Clear();
}

void TCustomCodeEdit::LockUndo()
{
    FUndoList->Lock();
    FRedoList->Lock();
}

void TCustomCodeEdit::UnlockUndo()
{
    FUndoList->Unlock();
    FRedoList->Unlock();
}

void TCustomCodeEdit::SetMaxUndo(int Value)
{
    // A negative limit is ignored; zero is passed on to both lists.
    if (Value < 0)
        return;
    FUndoList->SetMaxUndo(Value);
    FRedoList->SetMaxUndo(Value);
}

void TCustomCodeEdit::SetModified(bool Value)
{
    if (Value == FModified)
        return;
    FModified = Value;
    StatusChanged(stModified);
}

void TCustomCodeEdit::SetReadOnly(bool Value)
{
    if (Value == FReadOnly)
        return;
    FReadOnly = Value;
    StatusChanged(stReadOnly);
}

// ---- properties ------------------------------------------------------------------------------

void TCustomCodeEdit::SetLines(const TStrings& Value)
{
    // Without a window handle the call is ignored and the current lines stay.
    if (HandleAllocated())
        FLines->Assign(Value);
}

void TCustomCodeEdit::SetHighlighter(TCustomHighlighter* Value)
{
    if (Value == FHighlighter)
        return;
    // The checkpoints were made with the highlighter being replaced and mean nothing to the next
    // one.
    FLineCheckpoints.Clear();
    // Both events are built the same way when hooking and when unhooking, since an event has to
    // equal the one registered for the highlighter to find and drop it.
    const TNotifyEvent hook = TNotifyEvent::Bind<&TCustomCodeEdit::HighlighterAttributesChanged>(this);
    const TNotifyEvent freed = TNotifyEvent::Bind<&TCustomCodeEdit::HighlighterDestroying>(this);
    if (FHighlighter) {
        FHighlighter->UnhookAttributeChange(hook);
        FHighlighter->RemoveFreeNotification(freed);
    }
    if (Value) {
        Value->HookAttributeChange(hook);
        Value->AddFreeNotification(freed);
    }
    FHighlighter = Value;
    MeasureCharCell();
    {
        // The rescan runs inside one update of the line list. The inner block ends that update
        // before the window metrics are worked out.
        TStringsUpdate update(*FLines);
        RescanRanges();
    }
    WindowMetricsChanged(true);
}

void TCustomCodeEdit::HighlighterFreed(TCustomHighlighter* Value)
{
    if (Value != FHighlighter || !Value)
        return;
    // The highlighter still exists while it tells its editors it is going (its destructor fires
    // the notification first), so the hooks can be taken back and nothing is left pointing here.
    Value->UnhookAttributeChange(TNotifyEvent::Bind<&TCustomCodeEdit::HighlighterAttributesChanged>(this));
    Value->RemoveFreeNotification(TNotifyEvent::Bind<&TCustomCodeEdit::HighlighterDestroying>(this));
    FHighlighter = nullptr;
    MeasureCharCell();
    InvalidateLines(-1, -1);
}

void TCustomCodeEdit::HighlighterDestroying(TObject* Sender)
{
    // A sender that is no highlighter turns into nullptr here, which HighlighterFreed ignores.
    HighlighterFreed(dynamic_cast<TCustomHighlighter*>(Sender));
}

void TCustomCodeEdit::HighlighterAttributesChanged(TObject*)
{
    MeasureCharCell();
    Invalidate();
}

void TCustomCodeEdit::SetFont(const TFont& Value)
{
    const TTextMetrics m = FontBackend().GetTextMetrics(Value, Value.Style());
    // Equal average and maximum widths mean that every character takes the same space. For
    // example, 8 and 8 is accepted as it is, while 7 and 15 goes to the branch below, where only
    // colour, size and style are taken over.
    if (m.AveCharWidth == m.MaxCharWidth) {
        FFont.Assign(Value);
    } else {
        // A proportional font cannot keep columns in cells: keep the fixed face, take the rest.
        FTemplateFont.SetColor(Value.Color());
        FTemplateFont.SetPitch(TFontPitch::fpFixed);
        FTemplateFont.SetSize(Value.Size());
        FTemplateFont.SetStyle(Value.Style());
        FFont.Assign(FTemplateFont);
    }
    // The painted gutter width is computed from FCellWidth, which depends on the font, so the
    // gutter is fitted again once the new font is in place.
    if (FGutter->ShowLineNumbers())
        GutterOptionsChanged(FGutter.get());
}

void TCustomCodeEdit::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    Invalidate();
}

void TCustomCodeEdit::EditorFontChanged(TObject*)
{
    MeasureCharCell();
    WindowMetricsChanged(true);
}

void TCustomCodeEdit::SetOptions(TCodeEditorOptions Value)
{
    if (Value == FOptions)
        return;
    // XOR leaves the bits that differ, so the host hears about file dropping only when that option
    // flips. This has to be worked out before FOptions is overwritten.
    const bool dropFilesChanged = ((Value ^ FOptions) & eoDropFiles) != 0;
    FOptions = Value;
    // Setting the caret column to itself looks idle, but it sends the current column through
    // SetCaretX under the options just stored, now that the caret may not stand past the line's
    // end.
    if (!(FOptions & eoScrollPastEol))
        SetCaretX(CaretX());
    if (dropFilesChanged && HandleAllocated())
        FHost->DragAcceptFiles((FOptions & eoDropFiles) != 0);
}

void TCustomCodeEdit::SetInsertMode(bool Value)
{
    if (Value == FInsertMode)
        return;
    FInsertMode = Value;
    CreateEditorCaret();
    StatusChanged(stInsertMode);
}

void TCustomCodeEdit::SetInsertCaret(TCodeEditCaretType Value)
{
    if (Value == FInsertCaret)
        return;
    FInsertCaret = Value;
    CreateEditorCaret();
}

void TCustomCodeEdit::SetOverwriteCaret(TCodeEditCaretType Value)
{
    if (Value == FOverwriteCaret)
        return;
    FOverwriteCaret = Value;
    CreateEditorCaret();
}

void TCustomCodeEdit::SetMaxLeftChar(int Value)
{
    // Clamping comes before the comparison, so a request such as 40000 becomes 32767 and causes no
    // repaint if that is already the value; 0 becomes 1.
    Value = std::clamp(Value, 1, 32767);
    if (Value == FMaxLeftChar)
        return;
    FMaxLeftChar = Value;
    Invalidate();
}

void TCustomCodeEdit::SetTabWidth(int Value)
{
    Value = std::clamp(Value, 0, 256);
    if (Value == FTabWidth)
        return;
    FTabWidth = Value;
    FLineCheckpoints.Clear();  // they are kept along the line as painted, with its tabs expanded
    FLines->SetMeasureTabWidth(Value);
    Invalidate();
}

void TCustomCodeEdit::SetRightEdge(int Value)
{
    if (Value == FRightEdge)
        return;
    FRightEdge = Value;
    Invalidate();
}

void TCustomCodeEdit::SetRightEdgeColor(TColor Value)
{
    if (Value == FRightEdgeColor)
        return;
    FRightEdgeColor = Value;
    if (HandleAllocated()) {
        // Only the line's own strip is repainted. With an edge at 80, cells 8 pixels wide and a
        // text origin of 32, x is 672 and the strip runs from 671 to 673. SetRightEdge repaints
        // everything instead, since the line leaves one place and appears in another.
        const int x = FRightEdge * FCellWidth + FTextOriginX;
        FHost->InvalidateRect({x - 1, 0, x + 1, FHost->ClientSize().cy}, false);
    }
}

void TCustomCodeEdit::SetScrollBars(TScrollStyle Value)
{
    if (Value == FScrollBars)
        return;
    FScrollBars = Value;
    RefreshScrollBars();
    Invalidate();
}

void TCustomCodeEdit::SetBorderStyle(TBorderStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    // The frame is part of the window's style: the window takes it up when it is repainted whole,
    // as a window created anew with the new style would be.
    Invalidate();
}

void TCustomCodeEdit::SetHideSelection(bool Value)
{
    if (Value == FHideSelection)
        return;
    FHideSelection = Value;
    Invalidate();
}

void TCustomCodeEdit::SetExtraLineSpacing(int Value)
{
    FExtraLineSpacing = Value;
    // The spacing is part of the measured cell, so the font handler is reused to measure again and
    // refresh the window metrics.
    EditorFontChanged(&FFont);
}

void TCustomCodeEdit::SetSelectionMode(TSelectionMode Value)
{
    if (Value == FSelectionMode)
        return;
    FSelectionMode = Value;
    // The mode shows on screen only while something is selected, but the status change is reported
    // either way.
    if (SelAvail())
        Invalidate();
    StatusChanged(stSelection);
}

void TCustomCodeEdit::SetGutter(const TGutter& Value) { FGutter->Assign(Value); }

void TCustomCodeEdit::SetKeystrokes(const TCodeEditKeyStrokes* Value)
{
    // A null pointer removes all key bindings; SetDefaultKeystrokes brings the default ones back.
    if (!Value)
        FKeystrokes->Clear();
    else
        FKeystrokes->Assign(*Value);
}

void TCustomCodeEdit::SetDefaultKeystrokes() { FKeystrokes->LoadDefaults(); }

TCodeEditorCommand TCustomCodeEdit::TranslateKeyCode(uint16_t Key, uint8_t Shift)
{
    return FKeyTranslator.Translate(*FKeystrokes, Key, Shift);
}

void TCustomCodeEdit::GutterOptionsChanged(TObject*)
{
    // The digit count is fitted to the number of lines first, because the painted width asked for
    // next depends on it. An unchanged width needs only the gutter repainted, while a new one
    // shifts the text and goes through ApplyGutterWidth.
    if (FGutter->ShowLineNumbers() && FGutter->AutoSize())
        FGutter->FitDigitCount(FLines->Count());
    const int w = FGutter->PaintedWidth(FCellWidth);
    if (w != FPaintedGutterWidth)
        ApplyGutterWidth(w);
    else
        InvalidateGutter();
}

void TCustomCodeEdit::ApplyGutterWidth(int Value)
{
    Value = std::max(Value, 0);
    if (Value == FPaintedGutterWidth)
        return;
    FPaintedGutterWidth = Value;
    // Text starts 2 pixels right of the gutter and moves left by the scrolled columns. With a
    // gutter of 40, cells of 8 and FLeftChar 11 the origin is 40 + 2 - 88 = -46, so column 11
    // falls at -46 + 88 = 42.
    FTextOriginX = FPaintedGutterWidth + 2 - FLeftChar * FCellWidth;
    if (HandleAllocated()) {
        // Counts whole columns only: a client width of 405 with a gutter of 40 and cells of 8
        // gives 363 / 8 = 45. A window narrower than the gutter gives 0. The count is set before
        // the scroll bars are refreshed, and FCellWidth must not be zero.
        FVisibleColumns = std::max(0, (FHost->ClientSize().cx - FPaintedGutterWidth - 2) / FCellWidth);
        RefreshScrollBars();
        Invalidate();
    }
}

// ---- marks -----------------------------------------------------------------------------------

TCodeEditMark* TCustomCodeEdit::BookMark(int Number) const
{
    return (Number >= 0 && Number <= 9) ? FBookMarks[static_cast<size_t>(Number)] : nullptr;
}

void TCustomCodeEdit::SetBookMark(int BookMark, int X, int Y)
{
    if (BookMark < 0 || BookMark > 9 || Y < 1 || Y > std::max(1, FLines->Count()))
        return;
    auto mark = std::make_unique<TCodeEditMark>(this);
    mark->SetLine(Y);
    mark->SetColumn(X);
    mark->SetImageIndex(BookMark);
    mark->SetBookmarkNumber(BookMark);
    mark->SetVisible(true);
    mark->SetInternalImage(FBookMarkOptions->BookmarkImages() == nullptr);
    // The handler gets the owning pointer itself, so it can alter the mark or reset it to refuse
    // the bookmark. Existing bookmarks are cleared only after this point, so a refusal leaves them
    // untouched.
    DoOnPlaceBookmark(mark);
    if (!mark)
        return;
    for (int i = 0; i < 10; ++i)
        if (FBookMarks[static_cast<size_t>(i)] && FBookMarks[static_cast<size_t>(i)]->Line() == Y)
            ClearBookMark(i);
    if (FBookMarks[static_cast<size_t>(BookMark)])
        ClearBookMark(BookMark);
    // FMarks owns the mark and the slot only points to it. The address has to be read before the
    // move on the next line, which empties the local pointer.
    FBookMarks[static_cast<size_t>(BookMark)] = mark.get();
    FMarks->Add(std::move(mark));
}

void TCustomCodeEdit::ClearBookMark(int BookMark)
{
    if (BookMark < 0 || BookMark > 9)
        return;
    TCodeEditMark* mark = FBookMarks[static_cast<size_t>(BookMark)];
    if (!mark)
        return;
    // The slot is emptied before the mark is removed, so nothing that runs during the removal can
    // reach the dying mark through it.
    FBookMarks[static_cast<size_t>(BookMark)] = nullptr;
    FMarks->Remove(mark);  // the returned mark is freed here
}

void TCustomCodeEdit::GotoBookMark(int BookMark)
{
    TCodeEditMark* mark = this->BookMark(BookMark);
    // A bookmark whose line lies beyond the end of the text is ignored and the caret stays.
    if (mark && mark->Line() <= FLines->Count())
        SetCaretXY({mark->Column(), mark->Line()});
}

// Keeps the slots from pointing at a mark that has left the list. Mark is only compared by address
// and never read.
void TCustomCodeEdit::MarkRemoved(const TCodeEditMark* Mark)
{
    for (TCodeEditMark*& slot : FBookMarks)
        if (slot == Mark)
            slot = nullptr;
}

void TCustomCodeEdit::MarksLinesInserted(int FirstLine, int Count)
{
    for (int i = 0; i < FMarks->Count(); ++i) {
        TCodeEditMark* mark = FMarks->Items(i);
        if (mark->Line() >= FirstLine)
            mark->SetLine(mark->Line() + Count);
    }
}

void TCustomCodeEdit::MarksLinesDeleted(int FirstLine, int Count)
{
    for (int i = 0; i < FMarks->Count(); ++i) {
        TCodeEditMark* mark = FMarks->Items(i);
        if (mark->Line() >= FirstLine + Count)
            mark->SetLine(mark->Line() - Count);
        else if (mark->Line() > FirstLine)
            mark->SetLine(FirstLine);
    }
}
