#pragma once

#include <deque>
#include <memory>
#include <string>

#include "CodeEditTypes.h"
#include "platform/Events.h"
#include "platform/Types.h"

// One recorded change of an editor's text.
struct TCodeEditUndoItem {
    TUndoReason Reason = urInsert;
    TSelectionMode SelectionMode = smNormal;
    TPoint StartPoint;  // where the changed text begins (1-based)
    TPoint EndPoint;    // where it ends
    // What reverses the change: the removed text of a deletion, the text an insertion typed over.
    std::string Text;
    // On the redo list, for an insertion that typed over text: how many characters the redone
    // insertion must overwrite again (0: it only inserts).
    int ReplacedLength = 0;
    // For a column block inserted past the last line of the text: how many lines its insertion
    // appended, which undoing it removes again.
    int AddedLines = 0;
};

// The undo list and the redo list of an editor: items oldest first, at most MaxUndo of them.
class TCodeEditUndoList : public TObject {
public:
    static constexpr int DefaultMaxUndo = 1024;

    TCodeEditUndoList() = default;
    ~TCodeEditUndoList() override;
    TCodeEditUndoList(const TCodeEditUndoList&) = delete;
    TCodeEditUndoList& operator=(const TCodeEditUndoList&) = delete;

    // Records a change unless the list is locked.
    void AddChange(TUndoReason Reason, const TPoint& StartPoint, const TPoint& EndPoint, const std::string& Text,
                   TSelectionMode SelectionMode);
    // Appends the item (a missing one is ignored), trims the list to MaxUndo, then fires OnItemAdded.
    void PushItem(std::unique_ptr<TCodeEditUndoItem> Item);
    // Removes the newest item and hands it to the caller; none on an empty list.
    std::unique_ptr<TCodeEditUndoItem> PopItem();
    // The newest item, left in the list; none on an empty list.
    TCodeEditUndoItem* PeekItem() const;
    bool HasItems() const { return !FItems.empty(); }
    // Frees every item; fires nothing.
    void Clear();
    void Lock() { ++FLockCount; }
    void Unlock()
    {
        if (FLockCount > 0)
            --FLockCount;
    }
    bool Locked() const { return FLockCount > 0; }

    int MaxUndo() const { return FMaxUndo; }
    // A negative value becomes 0; a change trims the list at once.
    void SetMaxUndo(int Value);

    // The items, oldest first.
    int ItemCount() const { return static_cast<int>(FItems.size()); }
    const TCodeEditUndoItem& Item(int Index) const { return *FItems[static_cast<size_t>(Index)]; }

    TNotifyEvent OnItemAdded;

private:
    void Trim();

    std::deque<std::unique_ptr<TCodeEditUndoItem>> FItems;
    int FLockCount = 0;
    int FMaxUndo = DefaultMaxUndo;
};
