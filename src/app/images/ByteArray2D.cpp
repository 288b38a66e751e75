/*
 * Stores a byte matrix as separately allocated rows, copied in by SetRow and read through RowData,
 * whose null result Get turns into 0.
 */
#include "ByteArray2D.h"

#include <cstring>

#include "GifErrors.h"

TByteArray2D::TByteArray2D(size_t Columns, size_t Rows) : FColumns(Columns), FRows(Rows) {}

void TByteArray2D::SetRow(size_t I, const TBigByteArray& Row)
{
    if (I < 1 || I > FRows)
        throw EIndexOutOfBounds(SIndexOutOfBounds);
    if (Row.Count() != FColumns)
        throw Exception("Row doesn't have equal number of elements as Matrix row");
    // Even the table of row pointers waits for the first row.
    if (FData.empty())
        FData.resize(FRows);
    std::unique_ptr<TBigByteArray>& row = FData[I - 1];
    // Setting a row again reuses its block, so FStoredRows counts each row once.
    if (!row) {
        row = std::make_unique<TBigByteArray>(FColumns);
        ++FStoredRows;
    }
    // With no columns both pointers are null, which memcpy does not allow even for zero bytes.
    if (FColumns > 0)
        std::memcpy(row->Data(), Row.Data(), FColumns);
}

uint8_t TByteArray2D::Get(size_t C, size_t I) const
{
    if (I < 1 || I > FRows || C < 1 || C > FColumns)
        throw EIndexOutOfBounds(SIndexOutOfBounds);
    const uint8_t* row = RowData(I);
    return row ? row[C - 1] : 0;
}

const uint8_t* TByteArray2D::RowData(size_t I) const
{
    if (I < 1 || I > FRows || FData.empty() || !FData[I - 1])
        return nullptr;
    return FData[I - 1]->Data();
}
