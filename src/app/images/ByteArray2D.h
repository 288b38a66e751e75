#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "BigByteArray.h"

// A matrix of bytes, Columns wide and Rows high. A row takes memory only once it is set, so a
// picture that declares a large size but holds little data costs what it holds; a row never set
// reads as zeros.
class TByteArray2D {
public:
    TByteArray2D(size_t Columns, size_t Rows);

    size_t Columns() const { return FColumns; }
    size_t Rows() const { return FRows; }
    // Copies Row into row I (counted from 1). Raises EIndexOutOfBounds for I outside 1..Rows, and
    // Exception when Row does not have Columns elements.
    void SetRow(size_t I, const TBigByteArray& Row);
    // The element in column C of row I, both counted from 1; 0 in a row never set.
    uint8_t Get(size_t C, size_t I) const;
    // Row I's bytes, or nullptr when it was never set.
    const uint8_t* RowData(size_t I) const;
    // The number of bytes the rows set so far hold.
    size_t StoredBytes() const { return FStoredRows * FColumns; }

private:
    size_t FColumns;
    size_t FRows;
    size_t FStoredRows = 0;
    std::vector<std::unique_ptr<TBigByteArray>> FData;
};
