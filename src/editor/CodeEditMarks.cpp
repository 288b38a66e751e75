/*
 * Keeps an editor's gutter marks and asks the editor to repaint the gutter lines they affect. A
 * mark holds a plain pointer to its editor and uses it for repainting while that editor's list
 * still contains the mark. The list owns its marks through unique_ptr; taking one out cuts its
 * link to the editor, tells the editor, and then fires OnChange.
 */
#include "CodeEditMarks.h"

#include <algorithm>

#include "CustomCodeEdit.h"

// ---- TCodeEditMark ---------------------------------------------------------------------------

TCodeEditMark::TCodeEditMark(TCustomCodeEdit* Owner) : FEdit(Owner) {}

TCustomCodeEdit* TCodeEditMark::Owner() const
{
    // FEdit is dereferenced for this test, so the editor must still exist whenever the pointer is
    // not null. The lookup walks the whole list.
    return (FEdit && FEdit->Marks().Contains(this)) ? FEdit : nullptr;
}

TCustomCodeEdit* TCodeEditMark::Edit()
{
    if (!Owner())
        FEdit = nullptr;
    return FEdit;
}

void TCodeEditMark::InvalidateGutterLine(int Line) const
{
    if (TCustomCodeEdit* edit = Owner())
        edit->InvalidateGutterLines(Line, Line);
}

void TCodeEditMark::SetLine(int Value)
{
    if (FVisible && Owner()) {
        if (FLine > 0)
            InvalidateGutterLine(FLine);
        InvalidateGutterLine(Value);
    }
    FLine = Value;
}

void TCodeEditMark::SetColumn(int Value) { FColumn = Value; }

void TCodeEditMark::SetImageIndex(int Value)
{
    FImageIndex = Value;
    if (FVisible)
        InvalidateGutterLine(FLine);
}

void TCodeEditMark::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    // Set before the repaint request, which is made for hiding as well as showing, since a hidden
    // glyph must be erased.
    FVisible = Value;
    InvalidateGutterLine(FLine);
}

void TCodeEditMark::SetInternalImage(bool Value)
{
    FInternalImage = Value;
    if (FVisible)
        InvalidateGutterLine(FLine);
}

// ---- TCodeEditMarkList -----------------------------------------------------------------------

TCodeEditMarkList::~TCodeEditMarkList()
{
    OnChange = {};
    FItems.clear();
}

bool TCodeEditMarkList::Contains(const TCodeEditMark* Mark) const
{
    return std::any_of(FItems.begin(), FItems.end(), [Mark](const auto& m) { return m.get() == Mark; });
}

int TCodeEditMarkList::Add(std::unique_ptr<TCodeEditMark> Mark)
{
    FItems.push_back(std::move(Mark));
    OnChange(this);
    return Count() - 1;
}

std::unique_ptr<TCodeEditMark> TCodeEditMarkList::Delete(int Index)
{
    // Moved out first, because erasing the slot would otherwise destroy the mark that is to be
    // returned.
    std::unique_ptr<TCodeEditMark> mark = std::move(FItems[static_cast<size_t>(Index)]);
    FItems.erase(FItems.begin() + Index);
    // Out of the list the mark has no owner. Asking now drops its reference while the editor still
    // exists; the caller may keep the mark longer than the editor.
    mark->Edit();
    if (FEdit)
        FEdit->MarkRemoved(mark.get());
    OnChange(this);
    return mark;
}

std::unique_ptr<TCodeEditMark> TCodeEditMarkList::Remove(TCodeEditMark* Mark)
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)].get() == Mark)
            return Delete(i);
    return nullptr;
}

void TCodeEditMarkList::Place(std::unique_ptr<TCodeEditMark> Mark)
{
    if (FEdit)
        FEdit->DoOnPlaceBookmark(Mark);
    if (Mark)
        Add(std::move(Mark));
    OnChange(this);
}

TCodeEditMarkList::TMarksOfLine TCodeEditMarkList::MarksOfLine(int Line) const
{
    // Starts with null in all slots, so a caller can stop at the first null or after 16 entries.
    TMarksOfLine result{};
    size_t n = 0;
    for (const auto& mark : FItems) {
        if (mark->Line() != Line)
            continue;
        result[n++] = mark.get();
        if (n == result.size())
            break;
    }
    return result;
}
