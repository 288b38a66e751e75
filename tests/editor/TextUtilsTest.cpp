#include <gtest/gtest.h>

#include "editor/TextUtils.h"

TEST(TextUtils, ClampInt)
{
    struct Case {
        int x, lo, hi, want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {5, 10, 3, 10},   // Lo is tested first: below Lo gives Lo even when Lo > Hi
             {12, 10, 3, 3},   // ... and Lo > Hi gives Hi for any X >= Lo
             {-1, 0, 256, 0},
             {256, 0, 256, 256},
             {7, 0, 256, 7},
         }) {
        EXPECT_EQ(ClampInt(c.x, c.lo, c.hi), c.want) << c.x << " in " << c.lo << ".." << c.hi;
    }
}
