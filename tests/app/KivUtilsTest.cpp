#include <gtest/gtest.h>

#include "app/KivUtils.h"

TEST(KivUtils, CalcPercent)
{
    EXPECT_EQ(CalcPercent(2, 3), 66);
    EXPECT_EQ(CalcPercent(0, 5), 0);
    EXPECT_EQ(CalcPercent(5, 0), 0);
}
