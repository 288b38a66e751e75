#include <gtest/gtest.h>

#include "platform/CodePage.h"

TEST(CodePage, EveryByteRoundTripsThroughUnicode)
{
    for (int b = 0; b < 256; ++b) {
        const char16_t u = ByteToUnicode(static_cast<unsigned char>(b));
        EXPECT_EQ(UnicodeToByte(u), b) << "byte " << b;
    }
}
