/*
 * Stores undo items in a deque with the newest at the back: changes are pushed and popped there,
 * while trimming drops the oldest from the front. Recording, pushing and lowering the limit all
 * keep the list within FMaxUndo.
 */
#include "CodeEditUndoList.h"

TCodeEditUndoList::~TCodeEditUndoList() { Clear(); }

void TCodeEditUndoList::AddChange(TUndoReason Reason, const TPoint& StartPoint, const TPoint& EndPoint,
                                  const std::string& Text, TSelectionMode SelectionMode)
{
    // The lock is a count, so nested locks each need their own Unlock. It stops recording here but
    // not PushItem, which still accepts items while locked.
    if (FLockCount > 0)
        return;
    auto item = std::make_unique<TCodeEditUndoItem>();
    item->Reason = Reason;
    item->SelectionMode = SelectionMode;
    item->StartPoint = StartPoint;
    item->EndPoint = EndPoint;
    item->Text = Text;
    PushItem(std::move(item));
}

void TCodeEditUndoList::PushItem(std::unique_ptr<TCodeEditUndoItem> Item)
{
    if (!Item)
        return;
    FItems.push_back(std::move(Item));
    // With FMaxUndo at 0 this drops the new item too, yet OnItemAdded still fires.
    Trim();
    OnItemAdded(this);
}

std::unique_ptr<TCodeEditUndoItem> TCodeEditUndoList::PopItem()
{
    if (FItems.empty())
        return nullptr;
    std::unique_ptr<TCodeEditUndoItem> item = std::move(FItems.back());
    FItems.pop_back();
    return item;
}

TCodeEditUndoItem* TCodeEditUndoList::PeekItem() const
{
    return FItems.empty() ? nullptr : FItems.back().get();
}

void TCodeEditUndoList::Clear() { FItems.clear(); }

void TCodeEditUndoList::SetMaxUndo(int Value)
{
    if (Value < 0)
        Value = 0;
    if (Value == FMaxUndo)
        return;
    FMaxUndo = Value;
    Trim();
}

void TCodeEditUndoList::Trim()
{
    while (static_cast<int>(FItems.size()) > FMaxUndo)
        FItems.pop_front();
}
