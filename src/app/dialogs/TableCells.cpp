/*
 * Keeps the cell texts apart from the grid's size: the two counts say what is shown, while the
 * store behind them grows on writing and is never cut.
 */
#include "TableCells.h"

std::string TTableCells::Cell(int Col, int Row) const
{
    // The signs are tested before the casts, which would turn a negative index into a huge one.
    if (Row < 0 || Col < 0 || static_cast<size_t>(Row) >= FCells.size())
        return "";
    const std::vector<std::string>& row = FCells[static_cast<size_t>(Row)];
    return static_cast<size_t>(Col) < row.size() ? row[static_cast<size_t>(Col)] : "";
}

void TTableCells::SetCell(int Col, int Row, const std::string& Text)
{
    if (Row < 0 || Col < 0)
        return;
    if (static_cast<size_t>(Row) >= FCells.size())
        FCells.resize(static_cast<size_t>(Row) + 1);
    std::vector<std::string>& row = FCells[static_cast<size_t>(Row)];
    // Each row grows on its own, so rows may differ in length; the shown counts do not change
    // here.
    if (static_cast<size_t>(Col) >= row.size())
        row.resize(static_cast<size_t>(Col) + 1);
    row[static_cast<size_t>(Col)] = Text;
}

bool TTableCells::DelRow()
{
    if (FRowCount <= 2)
        return false;
    --FRowCount;
    return true;
}

bool TTableCells::DelCol()
{
    if (FColCount <= 2)
        return false;
    --FColCount;
    return true;
}

std::vector<std::vector<std::string>> TTableCells::Rows() const
{
    std::vector<std::vector<std::string>> rows(static_cast<size_t>(FRowCount));
    // Going through Cell fills unwritten places with empty text, so the result is a full
    // rectangle.
    for (int r = 0; r < FRowCount; ++r)
        for (int c = 0; c < FColCount; ++c)
            rows[static_cast<size_t>(r)].push_back(Cell(c, r));
    return rows;
}
