// Copy, cut and paste. Besides plain text the editor writes a private format that keeps the
// selection mode, so a line or column block pasted into an editor comes back as such a block.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "CustomCodeEdit.h"
#include "platform/Clipboard.h"

// The private format: the selection mode byte, the text, a terminating zero byte, and then the
// text's length in 4 bytes, least significant first. The text may hold zero bytes of its own, so
// only the length tells where it ends. The length comes last, so that the other fields stand where
// a reader that takes the text up to its zero byte looks for them; a block without a length that
// fits it is read that way too.
const char* const CodeEditBlockFormat = "application/x-codeedit-block";

namespace {

constexpr size_t BlockLengthSize = 4;

void AppendBlockLength(std::string& block, size_t length)
{
    for (size_t i = 0; i < BlockLengthSize; ++i)
        block += static_cast<char>((length >> (8 * i)) & 0xFF);
}

// The text of a private block, never read past the block's end.
std::string BlockText(const std::string& block)
{
    // mode byte, text, zero byte, length
    if (block.size() >= 2 + BlockLengthSize) {
        const size_t at = block.size() - BlockLengthSize;
        size_t length = 0;
        for (size_t i = 0; i < BlockLengthSize; ++i)
            length |= static_cast<size_t>(static_cast<unsigned char>(block[at + i])) << (8 * i);
        if (length == at - 2 && block[1 + length] == '\0')
            return block.substr(1, length);
    }
    std::string text = block.substr(1);
    const size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return text;
}

// A block too short to hold its mode, or with a mode the editor does not know, is taken as plain
// text (as is a clipboard without the private format).
bool IsKnownBlock(const std::string& block)
{
    return block.size() >= 2 && static_cast<unsigned char>(block[0]) <= smColumn;
}

// The rows of a text: one more than its line ends (CR LF, CR or LF).
int TextRows(const std::string& text)
{
    int rows = 1;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++rows;
    return rows;
}

}  // namespace

void TCustomCodeEdit::PutTextOnClipboard(const std::string& Text)
{
    if (Text.empty())
        return;
    std::string block;
    block.reserve(Text.size() + 2 + BlockLengthSize);
    block += static_cast<char>(FSelectionMode);
    block += Text;
    block += '\0';
    // A text too long for the length field goes without it, and is read to its first zero byte.
    if (Text.size() <= std::numeric_limits<uint32_t>::max())
        AppendBlockLength(block, Text.size());
    // Plain text first: a program that reads only the first format it knows gets the text.
    try {
        Clipboard().SetData({{CF_TEXT_FORMAT, Text}, {CodeEditBlockFormat, block}});
    } catch (const Exception&) {
        throw ECodeEditError("Clipboard copy operation failed");
    }
}

void TCustomCodeEdit::CopyToClipboard()
{
    if (SelAvail())
        PutTextOnClipboard(SelText());
}

void TCustomCodeEdit::CutToClipboard()
{
    if (!SelAvail())
        return;
    const std::string text = SelText();
    PutTextOnClipboard(text);
    FUndoList->AddChange(urDelete, RecordedBlockPoint(FBlockBegin), RecordedBlockPoint(FBlockEnd), text, FSelectionMode);
    TUndoLockGuard undoLock(*this);
    SetSelText("");
}

bool TCustomCodeEdit::CanPaste() const
{
    return Clipboard().HasFormat(CodeEditBlockFormat) || Clipboard().HasFormat(CF_TEXT_FORMAT);
}

void TCustomCodeEdit::PasteFromClipboard()
{
    IClipboard& clipboard = Clipboard();
    std::string block;
    if (clipboard.HasFormat(CodeEditBlockFormat))
        block = clipboard.GetData(CodeEditBlockFormat);
    if (IsKnownBlock(block)) {
        PasteBlock(static_cast<TSelectionMode>(block[0]), BlockText(block));
    } else if (clipboard.HasFormat(CF_TEXT_FORMAT)) {
        PasteText(clipboard.GetData(CF_TEXT_FORMAT));
        return;
    }
    StatusChanged(stSelection);
}

void TCustomCodeEdit::PasteBlock(TSelectionMode Mode, const std::string& Text)
{
    if (SelAvail()) {
        RecordSelectionDeletion(urSelectionDelete);
        OrderBlockPoints();
    }
    const TPoint start = BlockInsertionPoint(Mode);
    const int linesLeft = LinesLeftAfterSelection();
    int width = 0;
    ReplaceSelectionText(Mode, Text, &width);
    // A column block spans its rows: from its top-left corner to the right end of its last row.
    const TPoint end = Mode == smColumn ? TPoint{start.X + width, start.Y + TextRows(Text) - 1} : BlockEnd();
    RecordBlockPaste(Mode, start, end, linesLeft);
    if (Mode == smColumn)
        SetCaretXY({std::min(start.X, end.X), std::max(start.Y, end.Y) + 1});
    EnsureCaretVisible();
}

// Where removing the selection leaves the caret. Normal text pasted past the end of a line starts
// where the blanks that pad the line start; a column block pads each of its lines itself.
TPoint TCustomCodeEdit::BlockInsertionPoint(TSelectionMode Mode) const
{
    if (Mode != smColumn)
        return InsertionPoint();
    if (!SelAvail())
        return CaretXY();
    if (FSelectionMode == smColumn)
        return {std::min(FBlockBegin.X, FBlockEnd.X), FBlockEnd.Y};
    if (FSelectionMode == smNormal)
        return FBlockBegin;
    return InsertionPoint();
}

// The lines left once the selection is removed: a column block reaching below them appends lines,
// which its undo takes away again.
int TCustomCodeEdit::LinesLeftAfterSelection() const
{
    const int count = FLines->Count();
    if (!SelAvail())
        return count;
    const int spanned = BlockEnd().Y - BlockBegin().Y;
    if (FSelectionMode == smNormal)
        return count - spanned;
    if (FSelectionMode == smLine)
        return count - spanned - (BlockEnd().Y == count ? 0 : 1);
    return count;
}

void TCustomCodeEdit::RecordBlockPaste(TSelectionMode Mode, const TPoint& Start, const TPoint& End, int LinesLeft)
{
    if (Mode == smLine) {
        if (CaretX() == 1)
            FUndoList->AddChange(urPaste, {1, Start.Y}, {std::max(1, FVisibleColumns), End.Y - 1}, SelText(), smLine);
        else
            FUndoList->AddChange(urPaste, {1, Start.Y}, End, SelText(), smNormal);
        return;
    }
    FUndoList->AddChange(urPaste, Start, End, SelText(), Mode);
    // A locked list, or one that keeps no items, has no item of this paste.
    TCodeEditUndoItem* item = FUndoList->Locked() ? nullptr : FUndoList->PeekItem();
    if (Mode == smColumn && End.Y > LinesLeft && item)
        item->AddedLines = End.Y - std::max(LinesLeft, Start.Y - 1);
}

void TCustomCodeEdit::PasteText(const std::string& Text)
{
    if (SelAvail())
        RecordSelectionDeletion(urSelectionDelete);
    OrderBlockPoints();
    // The text goes in where removing the selection leaves the caret (the caret when nothing is
    // selected), the blanks that pad a short line included.
    const TPoint start = InsertionPoint();
    {
        TUndoLockGuard undoLock(*this);
        SetSelText(Text);
    }
    FUndoList->AddChange(urPaste, start, BlockEnd(), SelText(), smNormal);
    EnsureCaretVisible();
    StatusChanged(stSelection);
}
