// Copy, cut and paste. Besides plain text the editor writes a private format that keeps the
// selection mode, so a line or column block pasted into an editor comes back as such a block.
#include <algorithm>

#include "CustomCodeEdit.h"
#include "platform/Clipboard.h"

// The private format: the selection mode byte, the text, a terminating zero byte.
const char* const CodeEditBlockFormat = "application/x-codeedit-block";

void TCustomCodeEdit::PutTextOnClipboard(const std::string& Text)
{
    if (Text.empty())
        return;
    std::string block;
    block.reserve(Text.size() + 2);
    block += static_cast<char>(FSelectionMode);
    block += Text;
    block += '\0';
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
    FUndoList->AddChange(urDelete, FBlockBegin, FBlockEnd, text, FSelectionMode);
    LockUndo();
    try {
        SetSelText("");
    } catch (...) {
        UnlockUndo();
        throw;
    }
    UnlockUndo();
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
    // A block too short to hold its mode, or with a mode the editor does not know, is taken as
    // plain text (as is a clipboard without the private format).
    const bool useBlock = block.size() >= 2 && static_cast<unsigned char>(block[0]) <= smColumn;
    if (useBlock) {
        if (SelAvail())
            FUndoList->AddChange(urSelectionDelete, FBlockBegin, FBlockEnd, SelText(), FSelectionMode);
        const TSelectionMode mode = static_cast<TSelectionMode>(block[0]);
        // The text runs to the terminating zero, and never past the block's end.
        std::string text = block.substr(1);
        const size_t zero = text.find('\0');
        if (zero != std::string::npos)
            text.resize(zero);
        TPoint start = CaretXY();
        if (SelAvail()) {
            start = BlockBegin();
            const TPoint end = BlockEnd();
            FBlockBegin = start;
            FBlockEnd = end;
            if (FSelectionMode == smLine)
                start.X = 1;
        }
        ReplaceSelectionText(mode, text);
        const TPoint end = BlockEnd();
        if (mode != smLine)
            FUndoList->AddChange(urPaste, start, end, SelText(), mode);
        else if (CaretX() == 1)
            FUndoList->AddChange(urPaste, {1, start.Y}, {FVisibleColumns, end.Y - 1}, SelText(), smLine);
        else
            FUndoList->AddChange(urPaste, {1, start.Y}, end, SelText(), smNormal);
        if (mode == smColumn)
            SetCaretXY({std::min(start.X, end.X), std::max(start.Y, end.Y) + 1});
        EnsureCaretVisible();
    } else if (clipboard.HasFormat(CF_TEXT_FORMAT)) {
        if (SelAvail())
            FUndoList->AddChange(urSelectionDelete, FBlockBegin, FBlockEnd, SelText(), FSelectionMode);
        const TPoint start = BlockBegin();
        const TPoint end = BlockEnd();
        FBlockBegin = start;
        FBlockEnd = end;
        std::string text = clipboard.GetData(CF_TEXT_FORMAT);
        LockUndo();
        try {
            SetSelText(text);
        } catch (...) {
            UnlockUndo();
            throw;
        }
        UnlockUndo();
        FUndoList->AddChange(urPaste, start, BlockEnd(), SelText(), smNormal);
        EnsureCaretVisible();
    }
    StatusChanged(stSelection);
}
