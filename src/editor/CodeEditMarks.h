#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/Events.h"

class TCustomCodeEdit;

// A glyph in the gutter next to a line; with a number 0-9 it is a bookmark.
class TCodeEditMark : public TObject {
public:
    explicit TCodeEditMark(TCustomCodeEdit* Owner);
    ~TCodeEditMark() override = default;

    // The owning editor, as long as that editor's Marks holds this mark; none otherwise (and the
    // reference is dropped then).
    virtual TCustomCodeEdit* Edit();
    int Line() const { return FLine; }
    virtual void SetLine(int Value);
    int Column() const { return FColumn; }
    virtual void SetColumn(int Value);
    int ImageIndex() const { return FImageIndex; }
    virtual void SetImageIndex(int Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool InternalImage() const { return FInternalImage; }
    void SetInternalImage(bool Value);
    int BookmarkNumber() const { return FBookmarkNumber; }
    void SetBookmarkNumber(int Value) { FBookmarkNumber = Value; }
    bool IsBookmark() const { return FBookmarkNumber >= 0; }

private:
    // The owner when it still holds this mark (without dropping the reference).
    TCustomCodeEdit* Owner() const;
    void InvalidateGutterLine(int Line) const;

    int FLine = 0;
    int FColumn = 0;
    int FImageIndex = 0;
    TCustomCodeEdit* FEdit;
    bool FVisible = false;
    bool FInternalImage = false;
    int FBookmarkNumber = -1;
};

// The marks of one editor, in the order they were added. The list owns its marks; taking one out
// hands it to the caller.
class TCodeEditMarkList : public TObject {
public:
    static constexpr int MaxMarksPerLine = 16;
    using TMarksOfLine = std::array<TCodeEditMark*, MaxMarksPerLine>;

    explicit TCodeEditMarkList(TCustomCodeEdit* Owner) : FEdit(Owner) {}
    ~TCodeEditMarkList() override;
    TCodeEditMarkList(const TCodeEditMarkList&) = delete;
    TCodeEditMarkList& operator=(const TCodeEditMarkList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    TCodeEditMark* Items(int Index) const { return FItems[static_cast<size_t>(Index)].get(); }
    bool Contains(const TCodeEditMark* Mark) const;

    int Add(std::unique_ptr<TCodeEditMark> Mark);
    std::unique_ptr<TCodeEditMark> Delete(int Index);
    std::unique_ptr<TCodeEditMark> Remove(TCodeEditMark* Mark);
    // Offers the mark to the editor's OnPlaceBookmark handler, which may replace or drop it; a mark
    // left over is added. OnChange fires afterwards (so twice when a mark was added).
    void Place(std::unique_ptr<TCodeEditMark> Mark);
    // The first 16 marks of the line, in list order; the rest of the result is empty.
    TMarksOfLine MarksOfLine(int Line) const;

    TNotifyEvent OnChange;

private:
    TCustomCodeEdit* FEdit;
    std::vector<std::unique_ptr<TCodeEditMark>> FItems;
};
