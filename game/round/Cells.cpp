/*
 * Keeps the board's occupancy bytes and clips reads and writes to the grid, so a search may probe
 * past either end and simply find no room there.
 */
#include "round/Cells.h"

#include <algorithm>

void Cells::init(int n) {
    cells_.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
}

void Cells::clear() {
    std::fill(cells_.begin(), cells_.end(), 0);
}

bool Cells::getCellAt(int i) const {
    if (i < 0 || i >= size()) return true;
    return cells_[static_cast<std::size_t>(i)] != 0;
}

void Cells::setCellAt(bool taken, int i) {
    if (i < 0 || i >= size()) return;
    cells_[static_cast<std::size_t>(i)] = taken ? 1 : 0;
}

void Cells::setCellAt(bool taken, int i, int count) {
    int from = std::max(i, 0);
    // With 10 cells, i = 8 and count = 5 stop at 10, so cells 8 and 9 change.
    int to = std::min(i + std::max(count, 0), size());
    for (int k = from; k < to; ++k) cells_[static_cast<std::size_t>(k)] = taken ? 1 : 0;
}
