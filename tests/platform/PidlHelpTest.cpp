#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PidlHelp.h"

namespace {

using Items = std::vector<std::string>;

TPidlPtr L(const Items& items) { return MakePidl(items); }

// The size of a list as its count bytes say, walked by hand.
unsigned CountAt(PCItemIDList p) { return p[0] | (p[1] << 8); }

// Every test leaves the allocator as it found it: each list made here is released.
class PidlHelp : public testing::Test {
protected:
    void SetUp() override { FLive = TShellAllocator::LiveCount(); }
    void TearDown() override
    {
        TShellAllocator::FailNextAllocations(0);
        EXPECT_EQ(TShellAllocator::LiveCount(), FLive) << "a list was not released";
    }

private:
    long FLive = 0;
};

}  // namespace

TEST_F(PidlHelp, SizesAndLayout)
{
    EXPECT_EQ(GetPidlSize(nullptr), 0u);
    const TPidlPtr empty = L({});
    EXPECT_EQ(GetPidlSize(empty.get()), 2u);
    const TPidlPtr two = L({"Fab", "Fcde"});
    EXPECT_EQ(GetPidlSize(two.get()), 5u + 6u + 2u);
    EXPECT_EQ(CountAt(two.get()), 5u);
    EXPECT_EQ(CountAt(two.get() + 5), 6u);
    EXPECT_EQ(CountAt(two.get() + 11), 0u);
    EXPECT_EQ(PidlItemData(two.get()), (Items{"Fab", "Fcde"}));
    EXPECT_EQ(PidlItemCount(two.get()), 2);

    // A count no item can have (1) ends the walk instead of running through the memory after it.
    TItemIDList bad[] = {1, 0, 'x', 0, 0, 0};
    EXPECT_EQ(GetPidlSize(bad), 2u);
    EXPECT_EQ(NextPidlItem(bad), nullptr);

    // An item's data is limited by its 16-bit count.
    EXPECT_EQ(L({std::string(0xFFFF - 2, 'x')}).get() != nullptr, true);
    EXPECT_EQ(L({std::string(0xFFFF - 1, 'x')}), nullptr);
}

TEST_F(PidlHelp, EqualTellsNoListFromTheEmptyList)
{
    const TPidlPtr e1 = L({}), e2 = L({}), a = L({"Fa"}), a2 = L({"Fa"}), b = L({"Fb"}), ab = L({"Fa", "Fb"});
    struct Case {
        PCItemIDList x, y;
        bool want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {nullptr, nullptr, true},
             {e1.get(), e2.get(), true},
             {e1.get(), nullptr, false},
             {nullptr, e1.get(), false},
             {a.get(), a2.get(), true},
             {a.get(), b.get(), false},   // same size, other bytes
             {a.get(), ab.get(), false},  // other size
         }) {
        EXPECT_EQ(EqualPidls(c.x, c.y), c.want) << GetPidlSize(c.x) << " vs " << GetPidlSize(c.y);
    }
}

TEST_F(PidlHelp, TakingListsApart)
{
    const TPidlPtr abc = L({"Fa", "Fbb", "Fccc"});
    const TPidlPtr one = L({"Fa"});
    const TPidlPtr empty = L({});

    // Next points into the same block; a one-item list's next is its terminator.
    EXPECT_EQ(NextPidlItem(abc.get()), abc.get() + 4);
    EXPECT_EQ(CountAt(NextPidlItem(one.get())), 0u);
    EXPECT_EQ(NextPidlItem(empty.get()), nullptr);
    EXPECT_EQ(NextPidlItem(nullptr), nullptr);

    struct Case {
        const char* what;
        PItemIDList (*routine)(PCItemIDList);
        PCItemIDList from;
        Items want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"first of three", CopyFirstPidlItem, abc.get(), {"Fa"}},
             {"first of the empty list", CopyFirstPidlItem, empty.get(), {}},
             {"last of three", CopyLastPidlItem, abc.get(), {"Fccc"}},
             {"last of one", CopyLastPidlItem, one.get(), {"Fa"}},
             {"last of the empty list", CopyLastPidlItem, empty.get(), {}},
             {"parent of three", CopyParentPidl, abc.get(), {"Fa", "Fbb"}},
             {"parent of one", CopyParentPidl, one.get(), {}},
             {"parent of the empty list", CopyParentPidl, empty.get(), {}},
             {"copy", CopyPidl, abc.get(), {"Fa", "Fbb", "Fccc"}},
         }) {
        const TPidlPtr result(c.routine(c.from));
        ASSERT_NE(result, nullptr) << c.what;  // an empty result is a list, never no list
        EXPECT_EQ(PidlItemData(result.get()), c.want) << c.what;
        EXPECT_EQ(GetPidlSize(result.get()), GetPidlSize(L(c.want).get())) << c.what;
    }
    for (auto routine : {CopyLastPidlItem, CopyParentPidl, CopyPidl})
        EXPECT_EQ(routine(nullptr), nullptr);
}

TEST_F(PidlHelp, ConcatenationMakesAnIndependentList)
{
    TPidlPtr x(CopyPidl(L({"Vcomputer", "Vhome"}).get()));
    const TPidlPtr y = L({"Fa.html"});

    // No first list: an independent copy of the second, which outlives it.
    TPidlPtr copy(ConcatPidls(nullptr, x.get()));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), x.get());
    x.reset();
    EXPECT_EQ(PidlItemData(copy.get()), (Items{"Vcomputer", "Vhome"}));

    const TPidlPtr joined(ConcatPidls(copy.get(), y.get()));
    EXPECT_EQ(PidlItemData(joined.get()), (Items{"Vcomputer", "Vhome", "Fa.html"}));
    EXPECT_EQ(GetPidlSize(joined.get()), GetPidlSize(copy.get()) - 2 + GetPidlSize(y.get()));

    const TPidlPtr noSecond(ConcatPidls(y.get(), nullptr));
    EXPECT_EQ(PidlItemData(noSecond.get()), (Items{"Fa.html"}));
    const TPidlPtr neither(ConcatPidls(nullptr, nullptr));
    ASSERT_NE(neither, nullptr);
    EXPECT_EQ(GetPidlSize(neither.get()), 2u);
}

TEST_F(PidlHelp, AllocationFailureGivesNoList)
{
    const TPidlPtr a = L({"Fa", "Fb"});
    for (auto routine : {CopyPidl, CopyFirstPidlItem, CopyLastPidlItem, CopyParentPidl}) {
        TShellAllocator::FailNextAllocations(1);
        EXPECT_EQ(routine(a.get()), nullptr);
    }
    TShellAllocator::FailNextAllocations(1);
    EXPECT_EQ(ConcatPidls(a.get(), a.get()), nullptr);
    TShellAllocator::FailNextAllocations(1);
    EXPECT_EQ(CreatePidl(10), nullptr);
    // The next allocation works again.
    TPidlPtr block(CreatePidl(10));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GetPidlSize(block.get()), 2u);  // zero-filled: the empty list
}

TEST_F(PidlHelp, FreeReleasesAndForgets)
{
    const long before = TShellAllocator::LiveCount();
    PItemIDList list = CreatePidl(8);
    EXPECT_EQ(TShellAllocator::LiveCount(), before + 1);
    FreePidl(list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(TShellAllocator::LiveCount(), before);
    FreePidl(list);  // no list: nothing happens
    EXPECT_EQ(TShellAllocator::LiveCount(), before);
}
