/*
 * Checks the marks and numbered bookmarks of the code editor: how they follow line changes, which
 * bookmark requests are accepted, who owns a mark, and which parts of the gutter are repainted.
 * The editor's mark list owns the marks, while the slots 0 to 9 refer to those that are bookmarks,
 * so several cases compare both views after a change. Lines and columns of marks count from 1,
 * whereas the text lines are deleted by an index from 0. A recording host stands in for the window
 * and supplies the repaint calls as strings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/CustomCodeEdit.h"
#include "support/RecordingEditHost.h"

namespace {

struct Editor {
    // Declared before Edit, which is given its address: the host is then constructed first and
    // destroyed last.
    RecordingEditHost Host;
    TCustomCodeEdit Edit{&Host};

    explicit Editor(int lineCount = 10)
    {
        TStringList s;
        for (int i = 1; i <= lineCount; ++i)
            s.Add("line " + std::to_string(i));
        Edit.SetLines(s);
    }
    // The mark gets its line and visibility before it joins the list. The returned pointer does
    // not own it and is valid only as long as the mark exists.
    TCodeEditMark* AddMark(int line, bool visible = false)
    {
        auto mark = std::make_unique<TCodeEditMark>(&Edit);
        mark->SetLine(line);
        mark->SetVisible(visible);
        TCodeEditMark* result = mark.get();
        Edit.Marks().Add(std::move(mark));
        return result;
    }
    std::vector<int> MarkLines()
    {
        std::vector<int> result;
        for (int i = 0; i < Edit.Marks().Count(); ++i)
            result.push_back(Edit.Marks().Items(i)->Line());
        return result;
    }
    // The line of each bookmark 0-9, 0 for an empty slot.
    std::vector<int> Slots()
    {
        std::vector<int> result;
        for (int i = 0; i < 10; ++i)
            result.push_back(Edit.BookMark(i) ? Edit.BookMark(i)->Line() : 0);
        return result;
    }
};

// Only its presence counts: a bookmark set while an image list is assigned does not use the
// internal image.
struct NoImages : IBookmarkImages {
    int Count() const override { return 10; }
};

}  // namespace

TEST(CodeEditMarks, MarksFollowInsertedAndDeletedLines)
{
    struct Case {
        const char* name;
        bool inserted;
        int first, count;
        std::vector<int> before, after;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"two lines inserted at line 3", true, 3, 2, {2, 3, 4}, {2, 5, 6}},
             {"lines 4-6 deleted", false, 3, 3, {2, 3, 4, 5, 6, 7, 8}, {2, 3, 3, 3, 3, 4, 5}},
             {"nothing deleted", false, 3, 0, {2, 3, 4}, {2, 3, 4}},
         }) {
        Editor e(20);
        for (int line : c.before)
            e.AddMark(line);
        // Only the mark positions are adjusted here; the 20 lines of text are left as they are.
        if (c.inserted)
            e.Edit.MarksLinesInserted(c.first, c.count);
        else
            e.Edit.MarksLinesDeleted(c.first, c.count);
        EXPECT_EQ(e.MarkLines(), c.after) << c.name;
    }
}

TEST(CodeEditMarks, SetBookMarkChecksNumberAndLine)
{
    struct Case {
        const char* name;
        int lines, number, x, y;
        bool set;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"a bookmark", 5, 3, 2, 5, true},
             {"number 10", 5, 10, 1, 1, false},
             {"number -1", 5, -1, 1, 1, false},
             {"line 0", 5, 3, 1, 0, false},
             {"past the last line", 5, 3, 1, 6, false},
             {"line 1 of an empty text", 0, 0, 1, 1, true},
         }) {
        Editor e(c.lines);
        e.Edit.SetBookMark(c.number, c.x, c.y);
        EXPECT_EQ(e.Edit.Marks().Count(), c.set ? 1 : 0) << c.name;
        if (!c.set)
            continue;
        const TCodeEditMark* m = e.Edit.BookMark(c.number);
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_EQ(m, e.Edit.Marks().Items(0)) << c.name;
        EXPECT_EQ(m->Line(), c.y) << c.name;
        EXPECT_EQ(m->Column(), c.x) << c.name;
        EXPECT_EQ(m->ImageIndex(), c.number) << c.name;
        EXPECT_EQ(m->BookmarkNumber(), c.number) << c.name;
        EXPECT_TRUE(m->IsBookmark()) << c.name;
        EXPECT_TRUE(m->Visible()) << c.name;
        EXPECT_TRUE(m->InternalImage()) << c.name;
    }

    // With an image list of its own the glyph comes from there.
    NoImages images;
    Editor e;
    e.Edit.BookMarkOptions().SetBookmarkImages(&images);
    e.Edit.SetBookMark(1, 1, 1);
    EXPECT_FALSE(e.Edit.BookMark(1)->InternalImage());
    e.Edit.BookMarkOptions().SetBookmarkImages(nullptr);
}

TEST(CodeEditMarks, OneBookmarkPerLineAndPerNumber)
{
    Editor e;
    TCodeEditMark* plain = e.AddMark(4);
    e.Edit.SetBookMark(7, 1, 4);
    e.Edit.SetBookMark(2, 3, 4);  // clears 7, which held the line
    EXPECT_EQ(e.Slots(), (std::vector<int>{0, 0, 4, 0, 0, 0, 0, 0, 0, 0}));
    e.Edit.SetBookMark(2, 1, 8);  // moves 2
    EXPECT_EQ(e.Slots(), (std::vector<int>{0, 0, 8, 0, 0, 0, 0, 0, 0, 0}));
    // The plain mark on line 4 is no bookmark and stays.
    ASSERT_EQ(e.Edit.Marks().Count(), 2);
    EXPECT_EQ(e.Edit.Marks().Items(0), plain);
    EXPECT_EQ(e.Edit.Marks().Items(1), e.Edit.BookMark(2));

    e.Edit.ClearBookMark(2);
    // A number outside 0 to 9 is ignored.
    e.Edit.ClearBookMark(11);
    EXPECT_EQ(e.Slots(), std::vector<int>(10, 0));
    EXPECT_EQ(e.Edit.Marks().Count(), 1);
}

TEST(CodeEditMarks, GotoBookMarkMovesTheCaretWhileTheLineExists)
{
    Editor e;
    e.Edit.SetBookMark(5, 4, 9);
    e.Edit.GotoBookMark(5);
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{4, 9}));

    // The caret is moved away first, so that a jump which should not happen would be noticed.
    e.Edit.SetCaretXY({1, 1});
    e.Edit.Lines().Delete(9);
    e.Edit.Lines().Delete(8);  // the mark keeps line 9 of an 8-line text
    e.Edit.GotoBookMark(5);
    e.Edit.GotoBookMark(6);    // an empty slot
    e.Edit.GotoBookMark(-1);
    EXPECT_EQ(e.Edit.CaretXY(), (TPoint{1, 1}));
}

// A mark taken out of the list, by number or by reference, goes to the caller and leaves no
// bookmark slot behind; it no longer reports an owner, even after the editor is gone.
TEST(CodeEditMarks, RemovedMarksLeaveTheSlotsAndTheOwner)
{
    // Declared outside the block so that the marks outlive the editor.
    std::unique_ptr<TCodeEditMark> byIndex, byReference;
    {
        Editor e;
        e.Edit.SetBookMark(1, 1, 2);
        e.Edit.SetBookMark(3, 1, 5);
        TCodeEditMark* one = e.Edit.BookMark(1);
        TCodeEditMark* three = e.Edit.BookMark(3);
        EXPECT_EQ(one->Edit(), &e.Edit);

        // Bookmark 1 was set first and is therefore item 0.
        byIndex = e.Edit.Marks().Delete(0);
        EXPECT_EQ(byIndex.get(), one);
        byReference = e.Edit.Marks().Remove(three);
        EXPECT_EQ(byReference.get(), three);
        // The mark is still alive in byReference, so the pointer is valid; it is just no longer in
        // the list, which gives null.
        EXPECT_EQ(e.Edit.Marks().Remove(three), nullptr);
        EXPECT_EQ(e.Slots(), std::vector<int>(10, 0));
        EXPECT_EQ(e.Edit.Marks().Count(), 0);
        EXPECT_EQ(byReference->Edit(), nullptr);

        // Setting the numbers again does not touch the removed marks.
        e.Edit.SetBookMark(1, 1, 2);
        e.Edit.SetBookMark(3, 1, 5);
        EXPECT_EQ(e.Edit.Marks().Count(), 2);
    }
    EXPECT_EQ(byIndex->Edit(), nullptr);
    // The mark is still visible when its line changes, so a setter that kept a pointer to the
    // destroyed editor would use it here.
    byIndex->SetLine(3);
    byIndex->SetVisible(false);
    EXPECT_EQ(byIndex->Line(), 3);
}

TEST(CodeEditMarks, PlaceBookmarkHandlerMayChangeOrDropTheMark)
{
    struct Handler : TObject {
        // The mark is passed as a reference to its owning pointer, so resetting it takes the mark
        // away from the caller.
        void Place(TObject*, std::unique_ptr<TCodeEditMark>& mark)
        {
            ++Calls;
            if (Drop)
                mark.reset();
            else if (mark)
                mark->SetImageIndex(42);
        }
        bool Drop = false;
        int Calls = 0;
    } handler;
    struct Counter : TObject {
        void Changed(TObject*) { ++Count; }
        int Count = 0;
    } changes;

    Editor e;
    e.Edit.OnPlaceBookmark = TPlaceMarkEvent::Bind<&Handler::Place>(&handler);
    e.Edit.SetBookMark(4, 1, 3);
    ASSERT_NE(e.Edit.BookMark(4), nullptr);
    EXPECT_EQ(e.Edit.BookMark(4)->ImageIndex(), 42);

    // A dropped mark sets nothing and clears nothing.
    handler.Drop = true;
    e.Edit.SetBookMark(5, 1, 3);
    EXPECT_EQ(e.Edit.BookMark(5), nullptr);
    EXPECT_NE(e.Edit.BookMark(4), nullptr);

    // Place: a mark that is added fires OnChange twice, a dropped one once.
    e.Edit.Marks().OnChange = TNotifyEvent::Bind<&Counter::Changed>(&changes);
    e.Edit.Marks().Place(std::make_unique<TCodeEditMark>(&e.Edit));
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(e.Edit.Marks().Count(), 1);
    handler.Drop = false;
    e.Edit.Marks().Place(std::make_unique<TCodeEditMark>(&e.Edit));
    // One notification from the dropped mark plus two from the added one.
    EXPECT_EQ(changes.Count, 3);
    EXPECT_EQ(e.Edit.Marks().Count(), 2);
    EXPECT_EQ(e.Edit.Marks().Items(1)->ImageIndex(), 42);
    // Two calls come from SetBookMark and two from Place; dropped marks count as well.
    EXPECT_EQ(handler.Calls, 4);
}

TEST(CodeEditMarks, MarksOfLineReturnsTheFirstSixteenInListOrder)
{
    Editor e;
    // 25 marks on line 5 and 5 on line 6, mixed.
    std::vector<TCodeEditMark*> onFive;
    for (int i = 0; i < 30; ++i) {
        TCodeEditMark* mark = e.AddMark(i % 4 == 0 && i < 20 ? 6 : 5);
        if (mark->Line() == 5)
            onFive.push_back(mark);
    }
    ASSERT_EQ(onFive.size(), 25u);
    const auto five = e.Edit.Marks().MarksOfLine(5);
    EXPECT_EQ(std::vector<TCodeEditMark*>(five.begin(), five.end()),
              std::vector<TCodeEditMark*>(onFive.begin(), onFive.begin() + 16));
    // The result has 16 places whatever the number of marks: the five found come first, the
    // remaining 11 are null. The fifth of them is the mark at index 16.
    const auto six = e.Edit.Marks().MarksOfLine(6);
    EXPECT_EQ(std::count(six.begin(), six.end(), nullptr), 11);
    EXPECT_EQ(six[4], e.Edit.Marks().Items(16));
    const auto none = e.Edit.Marks().MarksOfLine(7);
    EXPECT_EQ(std::count(none.begin(), none.end(), nullptr), 16);
}

TEST(CodeEditMarks, VisibleOwnedMarksRepaintTheirGutterLines)
{
    Editor e;
    TCodeEditMark* mark = e.AddMark(3, true);
    e.Host.Clear();
    mark->SetLine(5);
    mark->SetImageIndex(2);
    mark->SetColumn(9);
    EXPECT_EQ(e.Host.Calls(), (std::vector<std::string>{"invalidate 0,32 30x16 noerase", "invalidate 0,64 30x16 noerase",
                                                        "invalidate 0,64 30x16 noerase"}));
    e.Host.Clear();
    // Hiding needs one repaint to remove the mark from its row; the changes after it cause none,
    // because nothing of the mark is shown.
    mark->SetVisible(false);
    mark->SetLine(6);
    mark->SetImageIndex(3);
    EXPECT_EQ(e.Host.Calls(), (std::vector<std::string>{"invalidate 0,64 30x16 noerase"}));

    // A mark of no list repaints nothing; the list repaints the whole gutter when it changes.
    TCodeEditMark loose(&e.Edit);
    loose.SetVisible(true);
    loose.SetLine(2);
    // Passing the editor to the constructor does not make it the owner; Edit() reports one only
    // for a mark in the list.
    EXPECT_EQ(loose.Edit(), nullptr);
    e.Host.Clear();
    // The returned mark is destroyed at the end of this statement, so mark must not be used
    // afterwards. The whole gutter is repainted although the mark was hidden.
    e.Edit.Marks().Delete(0);
    EXPECT_EQ(e.Host.Calls(), (std::vector<std::string>{"invalidate 0,0 30x400 noerase"}));
}
