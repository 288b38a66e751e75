#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// A block of bytes on the heap whose elements are set through an index test, counted from 1.
class TBigByteArray {
public:
    // Raises ENotEnoughMemory when N bytes cannot be had.
    explicit TBigByteArray(size_t N);

    size_t Count() const { return FCount; }
    // Raises EIndexOutOfBounds for I outside 1..Count.
    void Set(size_t I, uint8_t Value);
    uint8_t Get(size_t I) const;
    const uint8_t* Data() const { return FData.get(); }
    uint8_t* Data() { return FData.get(); }

private:
    std::unique_ptr<uint8_t[]> FData;
    size_t FCount = 0;
};
