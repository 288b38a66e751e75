/*
 * Allocates a zeroed block of bytes and turns the accessors' 1-based indices into 0-based
 * positions.
 */
#include "BigByteArray.h"

#include <new>
#include <string>

#include "GifErrors.h"

TBigByteArray::TBigByteArray(size_t N) : FCount(N)
{
    // Data() stays null for an empty array, and every index is out of bounds.
    if (N == 0)
        return;
    // nothrow gives null instead of std::bad_alloc, so the error can state the size.
    FData.reset(new (std::nothrow) uint8_t[N]());
    if (!FData)
        throw ENotEnoughMemory("error in TBigByteArray.create: Not enough contiguous memory available\r\n"
                               " requested memory block: " +
                               std::to_string(N) + " bytes");
}

void TBigByteArray::Set(size_t I, uint8_t Value)
{
    if (I < 1 || I > FCount)
        throw EIndexOutOfBounds(SIndexOutOfBounds);
    FData[I - 1] = Value;
}

uint8_t TBigByteArray::Get(size_t I) const
{
    if (I < 1 || I > FCount)
        throw EIndexOutOfBounds(SIndexOutOfBounds);
    return FData[I - 1];
}
