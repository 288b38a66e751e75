/*
 * Registers two local classes, the first one twice, and checks that the repeat adds no entry and
 * moves none.
 */
#include <gtest/gtest.h>

#include "highlighterbase/HighlighterList.h"

namespace {
struct TFirstHighlighterClass {};
struct TSecondHighlighterClass {};
}  // namespace

TEST(HighlighterList, EachClassIsRegisteredOnce)
{
    // Other classes may already be listed, so positions count from here: with 3 before, the new
    // ones sit at 3 and 4.
    const int before = HighlighterList().Count();
    RegisterHighlighterClass<TFirstHighlighterClass>();
    RegisterHighlighterClass<TSecondHighlighterClass>();
    RegisterHighlighterClass<TFirstHighlighterClass>();
    ASSERT_EQ(HighlighterList().Count(), before + 2);
    EXPECT_EQ(HighlighterList().Items(before), std::type_index(typeid(TFirstHighlighterClass)));
    EXPECT_EQ(HighlighterList().Items(before + 1), std::type_index(typeid(TSecondHighlighterClass)));
}
