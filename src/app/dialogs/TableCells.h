#pragma once

#include <string>
#include <vector>

// The cells of the Table Designer's grid. Rows and columns that the grid drops keep their text, so
// that growing the grid back brings it back.
class TTableCells {
public:
    int RowCount() const { return FRowCount; }
    int ColCount() const { return FColCount; }
    // 0-based; empty for a cell never written.
    std::string Cell(int Col, int Row) const;
    void SetCell(int Col, int Row, const std::string& Text);

    void AddRow() { ++FRowCount; }
    void AddCol() { ++FColCount; }
    // Each shrinks the grid by one only while it has more than two rows (columns); false when it
    // did nothing.
    bool DelRow();
    bool DelCol();

    // The cells the grid shows, row by row.
    std::vector<std::vector<std::string>> Rows() const;

private:
    int FRowCount = 1;
    int FColCount = 1;
    // Every cell ever written, by row and column.
    std::vector<std::vector<std::string>> FCells;
};
