#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/CodeEditUndoList.h"

namespace {

// Counts OnItemAdded and remembers its sender.
struct TAddedProbe : TObject {
    int Count = 0;
    TObject* Sender = nullptr;
    void Added(TObject* S)
    {
        ++Count;
        Sender = S;
    }
};

struct UndoFixture {
    TCodeEditUndoList List;
    TAddedProbe Probe;
    UndoFixture() { List.OnItemAdded = TNotifyEvent::Bind<&TAddedProbe::Added>(&Probe); }

    // Item n starts at column n, so the survivors of trimming can be told apart.
    void AddNumbered(int From, int To)
    {
        for (int n = From; n <= To; ++n)
            List.AddChange(urInsert, {n, 1}, {n + 1, 1}, "", smNormal);
    }
    std::vector<int> Columns() const
    {
        std::vector<int> columns;
        for (int i = 0; i < List.ItemCount(); ++i)
            columns.push_back(List.Item(i).StartPoint.X);
        return columns;
    }
};

std::vector<int> Range(int From, int To)
{
    std::vector<int> r;
    for (int n = From; n <= To; ++n)
        r.push_back(n);
    return r;
}

}  // namespace

TEST(CodeEditUndoList, AddChangeRecordsTheItemAndFiresOncePerChange)
{
    UndoFixture f;
    EXPECT_EQ(f.List.MaxUndo(), 1024);
    EXPECT_FALSE(f.List.HasItems());

    f.List.AddChange(urDeleteRange, {3, 7}, {1, 9}, "gone\r\ntext", smColumn);
    // The same change again (typing a character over itself) is a change of its own.
    f.List.AddChange(urDeleteRange, {3, 7}, {1, 9}, "gone\r\ntext", smColumn);
    EXPECT_EQ(f.Probe.Count, 2);
    EXPECT_EQ(f.Probe.Sender, &f.List);
    ASSERT_EQ(f.List.ItemCount(), 2);

    const TCodeEditUndoItem& item = f.List.Item(1);
    EXPECT_EQ(item.Reason, urDeleteRange);
    EXPECT_EQ(item.SelectionMode, smColumn);
    EXPECT_EQ(item.StartPoint, (TPoint{3, 7}));
    EXPECT_EQ(item.EndPoint, (TPoint{1, 9}));  // kept as given, not ordered
    EXPECT_EQ(item.Text, "gone\r\ntext");
}

TEST(CodeEditUndoList, PopAndPeekGiveTheNewestItemOrNone)
{
    UndoFixture f;
    EXPECT_EQ(f.List.PeekItem(), nullptr);
    EXPECT_EQ(f.List.PopItem(), nullptr);

    f.AddNumbered(1, 2);
    ASSERT_NE(f.List.PeekItem(), nullptr);
    EXPECT_EQ(f.List.PeekItem()->StartPoint.X, 2);
    EXPECT_EQ(f.List.ItemCount(), 2);  // peeking leaves it

    std::unique_ptr<TCodeEditUndoItem> popped = f.List.PopItem();
    ASSERT_NE(popped, nullptr);
    EXPECT_EQ(popped->StartPoint.X, 2);
    EXPECT_EQ(f.Columns(), (std::vector<int>{1}));

    // An item moved to the other list fires that list's event; a missing item is ignored.
    UndoFixture redo;
    redo.List.PushItem(std::move(popped));
    redo.List.PushItem(nullptr);
    EXPECT_EQ(redo.Probe.Count, 1);
    EXPECT_EQ(redo.Columns(), (std::vector<int>{2}));
    EXPECT_EQ(f.Probe.Count, 2);  // popping fired nothing
}

TEST(CodeEditUndoList, TrimKeepsTheNewestMaxUndoItems)
{
    {
        UndoFixture f;
        f.AddNumbered(1, 1025);
        EXPECT_EQ(f.Columns(), Range(2, 1025));  // the first pushed is gone
        EXPECT_EQ(f.Probe.Count, 1025);
    }
    struct Case {
        int newMax, storedMax;
        std::vector<int> kept;  // of items 1..10
    };
    for (const Case& c : std::initializer_list<Case>{
             {3, 3, {8, 9, 10}},
             {10, 10, Range(1, 10)},
             {50, 50, Range(1, 10)},  // raising brings nothing back and drops nothing
             {0, 0, {}},
             {-5, 0, {}},
         }) {
        UndoFixture f;
        f.List.SetMaxUndo(10);
        f.AddNumbered(1, 10);
        f.List.SetMaxUndo(c.newMax);
        EXPECT_EQ(f.List.MaxUndo(), c.storedMax) << c.newMax;
        EXPECT_EQ(f.Columns(), c.kept) << c.newMax;
        EXPECT_EQ(f.Probe.Count, 10) << "changing the limit fires nothing";
    }
}

TEST(CodeEditUndoList, MaxUndoZeroKeepsNothingButStillReportsEachChange)
{
    UndoFixture f;
    f.List.SetMaxUndo(0);
    f.AddNumbered(1, 2);
    EXPECT_FALSE(f.List.HasItems());
    EXPECT_EQ(f.Probe.Count, 2);
}

TEST(CodeEditUndoList, LockNestsAndOnlyStopsAddChange)
{
    UndoFixture f;
    f.List.Unlock();  // at 0 it does nothing: a single Lock still locks afterwards
    f.List.Lock();
    f.List.Lock();
    f.AddNumbered(1, 1);
    f.List.Unlock();
    f.AddNumbered(2, 2);
    EXPECT_EQ(f.Probe.Count, 0);
    EXPECT_FALSE(f.List.HasItems());

    // A locked list still takes items moved in by undo and redo.
    f.List.PushItem(std::make_unique<TCodeEditUndoItem>());
    EXPECT_EQ(f.List.ItemCount(), 1);

    f.List.Unlock();
    f.AddNumbered(3, 3);
    EXPECT_EQ(f.List.ItemCount(), 2);
    EXPECT_EQ(f.Probe.Count, 2);
}

TEST(CodeEditUndoList, ClearEmptiesTheListSilently)
{
    UndoFixture f;
    f.AddNumbered(1, 3);
    f.List.Clear();
    EXPECT_FALSE(f.List.HasItems());
    EXPECT_EQ(f.List.PeekItem(), nullptr);
    EXPECT_EQ(f.Probe.Count, 3);
}
