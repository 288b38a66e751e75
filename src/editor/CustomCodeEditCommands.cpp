// The command processor and every command that moves the caret or the selection without changing
// the text.
#include <algorithm>
#include <climits>

#include "CustomCodeEdit.h"
#include "highlighterbase/TextUtils.h"
#include "platform/CodePage.h"

// Runs numbered editor commands between a notification before and one after. The first one gets
// the command and character by reference, so what it leaves there is what runs, and ecNone skips
// the execution but not the closing event. ExecuteCommand then offers the number to one group
// after another until one claims it, with the text-changing group last and closed to a read-only
// editor. Caret commands work out a target and pass it to MoveCaretAndSelect, which keeps caret
// and selection in step. The word functions here find such targets from sets or classes of
// characters.
void TCustomCodeEdit::CommandProcessor(TCodeEditorCommand Command, char AChar, void* Data)
{
    DoOnProcessCommand(Command, AChar, Data);
    if (Command != ecNone) {
        NotifyHookedCommandHandlers(false, Command, AChar, Data);
        if (Command > 0 && Command < ecUserFirst)
            ExecuteCommand(Command, AChar, Data);
        NotifyHookedCommandHandlers(true, Command, AChar, Data);
    }
    DoOnCommandProcessed(Command, AChar, Data);
}

// Numbers from ecUserFirst up have an event of their own, as ExecuteCommand is not called for
// them. Afterwards both kinds share the one event in DoOnCommandProcessed.
void TCustomCodeEdit::DoOnProcessCommand(TCodeEditorCommand& Command, char& AChar, void* Data)
{
    if (Command >= ecUserFirst)
        OnProcessUserCommand(this, Command, AChar, Data);
    else
        OnProcessCommand(this, Command, AChar, Data);
}

void TCustomCodeEdit::DoOnCommandProcessed(TCodeEditorCommand Command, char AChar, void* Data)
{
    OnCommandProcessed(this, Command, AChar, Data);
}

// No operation adds hooked command handlers, so there is nobody to notify.
void TCustomCodeEdit::NotifyHookedCommandHandlers(bool, TCodeEditorCommand&, char&, void*) {}

// Without a highlighter every byte above the blank belongs to a word, so punctuation does not
// split one: "a+b c" has two words. WordAtPoint uses a narrower set, letters only.
TCharSet TCustomCodeEdit::WordChars() const
{
    if (FHighlighter)
        return FHighlighter->IdentifierChars();
    TCharSet set;
    for (int c = 33; c <= 255; ++c)
        set.set(static_cast<size_t>(c));
    return set;
}

namespace {
// Brings the window up to date at once, so that a fast repeated move or scroll shows each step.
void UpdateNow(const TCustomCodeEdit& Edit)
{
    if (Edit.HandleAllocated())
        Edit.Host()->UpdateNow();
}
}  // namespace

// Each group returns true when the number is one of its own, even if it then did nothing, and that
// ends the search. The undo and clipboard group checks for read-only itself, because copying must
// still work there. A new command that changes text belongs in ExecuteEditingCommand, or needs its
// own check.
void TCustomCodeEdit::ExecuteCommand(TCodeEditorCommand Command, char AChar, void* Data)
{
    TPaintLockGuard lock(*this);
    if (ExecuteCaretCommand(Command, Data) || ExecuteScrollCommand(Command) || ExecuteModeCommand(Command) ||
        ExecuteUndoClipboardCommand(Command) || ExecuteBookMarkCommand(Command))
        return;
    if (!ReadOnly())
        ExecuteEditingCommand(Command, AChar, Data);
}

bool TCustomCodeEdit::ExecuteCaretCommand(TCodeEditorCommand Command, void* Data)
{
    // Plain and selecting commands share their cases below, and only this range tells them apart.
    // A selecting command numbered outside it would move the caret and drop the selection.
    const bool selecting = Command >= ecSelLeft && Command <= ecSelGotoXY;
    const int lineCount = FLines->Count();
    // A window smaller than one line or column still moves by one, never backwards.
    const int rows = std::max(1, FVisibleLines);
    const int columns = std::max(1, FVisibleColumns);
    auto moveTo = [this, selecting](TPoint to) { MoveCaretAndSelect(CaretXY(), to, selecting); };
    switch (Command) {
    case ecLeft:
    case ecSelLeft:
        MoveCaretHorizontally(-1, selecting);
        break;
    case ecRight:
    case ecSelRight:
        MoveCaretHorizontally(1, selecting);
        break;
    case ecPageLeft:
    case ecSelPageLeft:
        MoveCaretHorizontally(-columns, selecting);
        break;
    case ecPageRight:
    case ecSelPageRight:
        MoveCaretHorizontally(columns, selecting);
        break;
    case ecUp:
    case ecSelUp:
        MoveCaretVertically(-1, selecting);
        UpdateNow(*this);
        break;
    case ecDown:
    case ecSelDown:
        MoveCaretVertically(1, selecting);
        UpdateNow(*this);
        break;
    case ecPageUp:
    case ecSelPageUp:
    case ecPageDown:
    case ecSelPageDown: {
        // With 25 visible lines a half page is 12, and scrolling by one less makes it 11. The
        // lower bound of 1 comes last, since a window of one line would otherwise give 0 and the
        // key would do nothing.
        int n = FVisibleLines;
        if (FOptions & eoHalfPageScroll)
            n >>= 1;
        if (FOptions & eoScrollByOneLess)
            --n;
        n = std::max(1, n);
        MoveCaretVertically(Command == ecPageUp || Command == ecSelPageUp ? -n : n, selecting);
        UpdateNow(*this);
        break;
    }
    case ecLineStart:
    case ecSelLineStart:
        moveTo({1, CaretY()});
        break;
    case ecLineEnd:
    case ecSelLineEnd:
        // The line's length from the line itself: a copy of a line of a gigabyte takes seconds.
        moveTo({static_cast<int>(FCaretY < lineCount ? (*FLines)[FCaretY].size() : 0) + 1, CaretY()});
        break;
    case ecPageTop:
    case ecSelPageTop:
        moveTo({CaretX(), TopLine()});
        UpdateNow(*this);
        break;
    case ecPageBottom:
    case ecSelPageBottom:
        moveTo({CaretX(), TopLine() + rows - 1});
        UpdateNow(*this);
        break;
    case ecEditorTop:
    case ecSelEditorTop:
        moveTo({1, 1});
        UpdateNow(*this);
        break;
    case ecEditorBottom:
    case ecSelEditorBottom:
        moveTo(lineCount > 0 ? TPoint{static_cast<int>((*FLines)[lineCount - 1].size()) + 1, lineCount} : TPoint{1, 0});
        UpdateNow(*this);
        break;
    case ecGotoXY:
    case ecSelGotoXY:
        // Data must point to a TPoint. A null pointer moves nothing, yet the command still counts
        // as handled.
        if (Data) {
            moveTo(*static_cast<const TPoint*>(Data));
            UpdateNow(*this);
        }
        break;
    case ecWordLeft:
    case ecSelWordLeft:
        moveTo(PrevWordPos());
        break;
    case ecWordRight:
    case ecSelWordRight:
        moveTo(NextWordPos());
        break;
    case ecSelectAll:
        SelectAll();
        break;
    case ecMatchBracket:
        GotoMatchingBracket();
        break;
    default:
        return false;
    }
    return true;
}

bool TCustomCodeEdit::ExecuteScrollCommand(TCodeEditorCommand Command)
{
    // The view moves by one line or column; the caret stays inside it.
    const int rows = std::max(1, FVisibleLines);
    const int columns = std::max(1, FVisibleColumns);
    switch (Command) {
    case ecScrollUp:
        SetTopLine(TopLine() - 1);
        // The view has moved already, so its new last line is the limit. A caret below it is
        // pulled up, and one still in view keeps its line.
        if (TopLine() + rows - 1 < CaretY())
            SetCaretY(TopLine() + rows - 1);
        break;
    case ecScrollDown:
        SetTopLine(TopLine() + 1);
        if (CaretY() < TopLine())
            SetCaretY(TopLine());
        break;
    case ecScrollLeft:
        SetLeftChar(LeftChar() - 1);
        // The caret may stand one column beyond the last visible one, as it does behind the last
        // character of a line that just fills the window.
        if (LeftChar() + columns < CaretX())
            SetCaretX(LeftChar() + columns);
        break;
    case ecScrollRight:
        SetLeftChar(LeftChar() + 1);
        if (CaretX() < LeftChar())
            SetCaretX(LeftChar());
        break;
    default:
        return false;
    }
    UpdateNow(*this);
    return true;
}

bool TCustomCodeEdit::ExecuteModeCommand(TCodeEditorCommand Command)
{
    switch (Command) {
    case ecInsertMode:
        SetInsertMode(true);
        break;
    case ecOverwriteMode:
        SetInsertMode(false);
        break;
    case ecToggleMode:
        SetInsertMode(!FInsertMode);
        break;
    case ecNormalSelect:
        SetSelectionMode(smNormal);
        break;
    case ecColumnSelect:
        SetSelectionMode(smColumn);
        break;
    case ecLineSelect:
        SetSelectionMode(smLine);
        break;
    default:
        return false;
    }
    return true;
}

// A change refused in a read-only editor still returns true, so the command is not offered to the
// later groups.
bool TCustomCodeEdit::ExecuteUndoClipboardCommand(TCodeEditorCommand Command)
{
    switch (Command) {
    case ecUndo:
        if (!ReadOnly())
            Undo();
        break;
    case ecRedo:
        if (!ReadOnly())
            Redo();
        break;
    case ecCut:
        if (!ReadOnly() && SelAvail())
            CutToClipboard();
        break;
    case ecCopy:
        CopyToClipboard();
        break;
    case ecPaste:
        if (!ReadOnly())
            PasteFromClipboard();
        break;
    default:
        return false;
    }
    return true;
}

bool TCustomCodeEdit::ExecuteBookMarkCommand(TCodeEditorCommand Command)
{
    // The ten numbers must follow one another, as the bookmark is the distance from the first:
    // ecGotoMarker0 + 3 goes to bookmark 3. With the keys turned off the command is still claimed,
    // but does nothing.
    if (Command >= ecGotoMarker0 && Command <= ecGotoMarker9) {
        if (FBookMarkOptions->EnableKeys())
            GotoBookMark(Command - ecGotoMarker0);
        return true;
    }
    if (Command >= ecSetMarker0 && Command <= ecSetMarker9) {
        if (FBookMarkOptions->EnableKeys())
            ToggleBookMark(Command - ecSetMarker0);
        return true;
    }
    return false;
}

void TCustomCodeEdit::ExecuteEditingCommand(TCodeEditorCommand Command, char AChar, void* Data)
{
    switch (Command) {
    case ecChar:
        DoChar(AChar);
        break;
    case ecImeStr:
        if (Data)
            DoImeStr(static_cast<const char*>(Data));
        break;
    case ecDeleteLastChar:
        DeleteLastChar();
        break;
    case ecDeleteChar:
        DeleteChar();
        break;
    case ecDeleteWord:
    case ecDeleteLastWord:
    case ecDeleteBOL:
    case ecDeleteEOL:
        DeleteWordOrPart(Command);
        break;
    case ecDeleteLine:
        DeleteLine();
        break;
    case ecClearAll:
        FLines->Clear();
        break;
    case ecLineBreak:
        InsertLineBreak(true);
        break;
    case ecInsertLine:
        InsertLineBreak(false);
        break;
    case ecTab:
        InsertTab();
        break;
    case ecBlockIndent:
        BlockIndent();
        break;
    case ecBlockUnindent:
        BlockUnindent();
        break;
    default:
        break;  // ecShiftTab, ecAutoCompletion and unknown numbers do nothing
    }
}

void TCustomCodeEdit::ToggleBookMark(int BookMark)
{
    if (TCodeEditMark* mark = this->BookMark(BookMark)) {
        // The line is read before ClearBookMark, after which the mark is not used again. A
        // bookmark on the caret's line is only removed; one on another line moves to the caret.
        const bool otherLine = mark->Line() != CaretY();
        ClearBookMark(BookMark);
        if (otherLine)
            SetBookMark(BookMark, CaretX(), CaretY());
    } else {
        SetBookMark(BookMark, CaretX(), CaretY());
    }
}

// SetBlockBegin puts both ends of the block at one point, and SetBlockEnd then moves only the
// second. The first stays as the anchor: from column 3, two selecting steps to the right give 3 to
// 4, then 3 to 5. With a selection present From is ignored, so the anchor survives. A plain move
// puts both ends at To, which drops the selection.
void TCustomCodeEdit::MoveCaretAndSelect(const TPoint& From, const TPoint& To, bool Selecting)
{
    TPaintLockGuard lock(*this);
    if (Selecting) {
        if (!SelAvail())
            SetBlockBegin(From);
        SetBlockEnd(To);
    } else {
        SetBlockBegin(To);
    }
    SetCaretXY(To);
    // A key that leaves the caret where it was still brings it into view: Ctrl+Home at the first
    // line, after the view was scrolled away with the wheel, shows the top of the text.
    EnsureCaretVisible();
}

void TCustomCodeEdit::MoveCaretHorizontally(int DX, bool Selecting)
{
    const std::string line = LineText();
    const int len = static_cast<int>(line.size());
    const bool wrap = !(FOptions & eoScrollPastEol);
    TPoint target;
    // Only a single step goes over to the neighbouring line, and only when the caret may not stand
    // past the line's end. Page moves stop at the first column or the line's end instead.
    if (wrap && DX == -1 && CaretX() == 1 && CaretY() > 1) {
        target = {static_cast<int>((*FLines)[CaretY() - 2].size()) + 1, CaretY() - 1};
    } else if (wrap && DX == 1 && CaretX() > len && CaretY() < FLines->Count()) {
        target = {1, CaretY() + 1};
    } else {
        // The sum is made in a wider type, so a large caret column cannot overflow before it is
        // clamped.
        const long long x = static_cast<long long>(CaretX()) + DX;
        int column = static_cast<int>(std::clamp<long long>(x, 1, INT_MAX));
        if (DX > 0 && wrap)
            column = std::min(column, len + 1);
        // A column right behind a lead byte would split a two-byte character, so the move goes on
        // in its own direction. With such a character in columns 3 and 4, a step right from 3
        // gives 4 and then 5, and a step left from 5 gives 4 and then 3.
        if (column >= 2 && column <= len &&
            IsDBCSLeadByte(static_cast<unsigned char>(line[static_cast<size_t>(column - 2)])))
            column += DX > 0 ? 1 : -1;
        target = {column, CaretY()};
    }
    // The column is newly chosen here, so a correction left over from a vertical move must not be
    // added to the next one.
    FTrailByte = false;
    MoveCaretAndSelect(CaretXY(), target, Selecting);
}

void TCustomCodeEdit::MoveCaretVertically(int DY, bool Selecting)
{
    const long long y = static_cast<long long>(CaretY()) + DY;
    int line = static_cast<int>(DY < 0 ? std::max<long long>(y, 1) : std::min<long long>(y, FLines->Count()));
    TPoint target{CaretX(), line};
    // FTrailByte notes that the last vertical move was pulled back one column to keep a two-byte
    // character whole; the next one adds that column again. From column 6 onto a character in
    // columns 5 and 6 the caret goes to 5, and on a plain line after that back to 6. When the line
    // does not change, the note is kept.
    if (line != CaretY()) {
        if (FTrailByte)
            ++target.X;
        FTrailByte = false;
        const std::string_view text = (*FLines)[line - 1];
        if (target.X >= 2 && target.X <= static_cast<int>(text.size()) &&
            IsDBCSLeadByte(static_cast<unsigned char>(text[static_cast<size_t>(target.X - 2)]))) {
            FTrailByte = true;
            --target.X;
        }
    }
    MoveCaretAndSelect(CaretXY(), target, Selecting);
}

TPoint TCustomCodeEdit::NextWordPos()
{
    int x = CaretX();
    int y = CaretY();
    if (y < 1 || y > FLines->Count())
        return {x, y};
    const TCharSet word = WordChars();
    TCharSet delimiters = ~word;
    // The zero byte is never a delimiter, so the scans below do not take it for the end of a word.
    delimiters.reset(0);
    const std::string_view line = (*FLines)[y - 1];
    const int len = static_cast<int>(line.size());
    // In "foo bar" from column 1, the first scan leaves the word at the blank in column 4 and the
    // second finds the next word at column 5. A caret already on a delimiter needs only the second
    // scan.
    if (x < len) {
        if (InSet(word, line[static_cast<size_t>(x - 1)]))
            x = ScanForward(line, x, delimiters);
        if (x > 0)
            x = ScanForward(line, x, word);
        // A scan that finds nothing gives 0. The caret then goes behind the last character, and
        // the next call continues on the line below.
        if (x == 0)
            x = len + 1;
    } else if (y < FLines->Count()) {
        ++y;
        // A line without a word character gives 0, which becomes column 1, so the caret stops on
        // that line rather than skipping it.
        x = std::max(1, ScanForward((*FLines)[y - 1], 1, word));
    }
    return {x, y};
}

TPoint TCustomCodeEdit::PrevWordPos()
{
    int y = CaretY();
    const std::string line = LineText();
    // A caret past the end of the line is taken to the end first, so that the character before it
    // can be read.
    int x = std::min(CaretX(), static_cast<int>(line.size()) + 1);
    const TCharSet word = WordChars();
    TCharSet delimiters = ~word;
    delimiters.reset(0);
    // Reads the line above the caret, so it may be called only when y is greater than 1, as both
    // uses make sure.
    auto endOfPrevious = [this, y]() { return TPoint{static_cast<int>((*FLines)[y - 2].size()) + 1, y - 1}; };
    if (x > 1) {
        // Delimiters before the caret are passed first, then the word itself. In "foo bar" from
        // column 8 the scan stops at the blank in column 4, giving 5; from 5 it skips that blank
        // to column 3, finds no delimiter before it and gives 1.
        if (InSet(delimiters, line[static_cast<size_t>(x - 2)]))
            x = ScanBackward(line, x - 1, word);
        if (x >= 1)
            x = ScanBackward(line, x - 1, delimiters) + 1;
        else if (y > 1)
            return endOfPrevious();
    } else if (y > 1) {
        return endOfPrevious();
    }
    return {std::max(x, 1), y};
}

namespace {
// The class of a character for word selection without a highlighter, from its type flags.
int CharClass(unsigned char c)
{
    const uint16_t t = CharType3(c);
    // This is an equality, not a flag test: only a character that is a symbol and nothing else
    // gets 9, the class SelectWordAt refuses to select. A symbol with further flags goes on to the
    // tests below.
    if (t == C3_SYMBOL)
        return 9;
    // The width flags are tested before the scripts, so halfwidth katakana is class 3 and
    // fullwidth katakana class 4, while 6 is left for katakana with neither flag. The numbers are
    // only compared for equality and have no order.
    if (t & C3_HALFWIDTH) {
        if (t & C3_KATAKANA)
            return 3;
        if (t & (C3_SYMBOL | C3_LEXICAL))
            return 2;
        return 1;
    }
    if (t & C3_FULLWIDTH) {
        if (t & (C3_SYMBOL | C3_LEXICAL))
            return 5;
        return 4;
    }
    if (t & (C3_SYMBOL | C3_LEXICAL))
        return 5;
    if (t & C3_KATAKANA)
        return 6;
    if (t & C3_HIRAGANA)
        return 7;
    if (t & C3_IDEOGRAPH)
        return 8;
    return 0;
}
}  // namespace

void TCustomCodeEdit::SelectWordAt(TPoint P)
{
    P.X = std::clamp(P.X, 1, std::max(FMaxLeftChar, CaretColumnLimit()));
    P.Y = std::clamp(P.Y, 1, std::max(1, FLines->Count()));
    const std::string line((*FLines)[P.Y - 1]);
    const int length = static_cast<int>(line.size()) + 1;  // with its terminator
    // Behind the last character there is no word: the caret goes to the end of the line and the
    // selection is dropped.
    if (length <= P.X) {
        MoveCaretAndSelect(CaretXY(), {length, P.Y}, false);
        return;
    }
    // These values stand when no delimiter is found on that side. The 0 is clamped to column 1
    // when the selection is set.
    int begin = 0;
    int end = length;
    if (FHighlighter) {
        const TCharSet ident = FHighlighter->IdentifierChars();
        // The end is the first column that is not part of the word. In "foo(bar)" from column 6 it
        // stops at 8, and the search to the left meets '(' at 4, so begin is 5 and "bar" is
        // selected.
        for (int i = P.X; i <= length - 1; ++i)
            if (!InSet(ident, line[static_cast<size_t>(i - 1)])) {
                end = i;
                break;
            }
        for (int i = P.X - 1; i >= 1; --i)
            if (!InSet(ident, line[static_cast<size_t>(i - 1)])) {
                begin = i + 1;
                break;
            }
    } else {
        const int cls = CharClass(static_cast<unsigned char>(line[static_cast<size_t>(P.X - 1)]));
        if (cls == 9) {
            // A lone symbol is no word: the caret goes there and nothing is selected.
            MoveCaretAndSelect(CaretXY(), P, false);
            return;
        }
        // The character at P.X always matches its own class, so at least one character is
        // selected. The word is the unbroken run of that class on both sides.
        end = P.X;
        while (end <= length - 1 && CharClass(static_cast<unsigned char>(line[static_cast<size_t>(end - 1)])) == cls)
            ++end;
        begin = P.X;
        while (begin > 1 && CharClass(static_cast<unsigned char>(line[static_cast<size_t>(begin - 2)])) == cls)
            --begin;
    }
    // The start of the word becomes the anchor and the caret stands behind its end, so a selecting
    // move that follows extends the word from there.
    SetCaretAndSelection({end, P.Y}, {begin, P.Y}, {end, P.Y});
    InvalidateLine(P.Y);
    StatusChanged(stSelection);
}
