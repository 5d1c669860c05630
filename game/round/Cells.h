#pragma once
// The occupancy grid of a board while it is being filled: one byte per
// 20 x 20-point cell, row-major, the first row at the top of the board.

#include <cstddef>
#include <cstdint>
#include <vector>

class Cells {
public:
    static constexpr int CELL_SIZE = 20;

    // Drops any old grid and makes `n` free cells.
    void init(int n);
    void clear();
    // True when the cell is taken; cells outside the grid read as taken.
    bool getCellAt(int i) const;
    void setCellAt(bool taken, int i);
    // `count` cells from `i`, clipped at the end of the grid.
    void setCellAt(bool taken, int i, int count);
    int size() const { return static_cast<int>(cells_.size()); }

private:
    std::vector<std::uint8_t> cells_;
};
