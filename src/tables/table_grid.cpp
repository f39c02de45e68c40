#include "tables/table_grid.h"

#include "runtime/error.h"

namespace suite::tables {

const std::string& TableGrid::Cell(int n) const {
  static const std::string kNone;
  if (n < 1 || n > static_cast<int>(cells.size())) return kNone;
  return cells[static_cast<std::size_t>(n - 1)];
}

std::string& TableGrid::Cell(int n) {
  if (n < 1 || n > static_cast<int>(cells.size()))
    throw RuntimeError(kSubscriptRange, "table cell " + std::to_string(n));
  return cells[static_cast<std::size_t>(n - 1)];
}

}  // namespace suite::tables
