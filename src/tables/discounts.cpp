// The discount table, TableChoice 3: TABSCONT.SYS, 42-byte records (the
// code, then the ten rates 0 to 9 as singles), one row of 11 cells per
// record, and its index TABSCONT built again on every save. Discount codes
// are not numbers: a code that reads as a positive number is refused.
#include "runtime/basic/codec.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "shared/error_trap.h"
#include "tables/cell_numbers.h"
#include "tables/company_tables.h"
#include "tables/table_index.h"

namespace suite::tables {
namespace {

constexpr int kRates = 10;
constexpr int kColumns = 1 + kRates;
constexpr int kRecordLength = 42;
constexpr std::size_t kCodeWidth = 2;
constexpr std::size_t RateOffset(int k) { return 2 + 4 * static_cast<std::size_t>(k); }

// Over each rate column its number in a box: code page 437 frame corners
// and lines.
std::string Heading() {
  std::string heading = "  Cod.  ";
  for (int k = 0; k < kRates; ++k)
    heading += std::string("\xC9\xCD") + static_cast<char>('0' + k) + "\xCD\xBB ";
  return heading;
}

bool CodeIsNoNumber(core::Runtime&, const TableGrid&, int, int column, const std::string& value) {
  return column != 1 || !(basic::TextValue(value) > 0);
}

std::string Record(const TableGrid& grid, int row) {
  std::string bytes(kRecordLength, ' ');
  basic::PutText(bytes, 0, kCodeWidth, grid.At(row, 1));
  for (int k = 0; k < kRates; ++k)
    basic::PutSingle(bytes, RateOffset(k), SingleOf(grid.At(row, 2 + k)));
  return bytes;
}

}  // namespace

TableDescription DiscountsDescription() {
  TableDescription d;
  d.choice = 3;
  d.capacity = 1500;
  d.rows_per_page = 13;
  d.page_count = 10;
  d.help_context = 11;
  d.heading = Heading();
  d.row_labels.assign(13, "Sconti");
  d.columns.push_back({16, 2, " "});
  for (int k = 0; k < kRates; ++k) d.columns.push_back({21 + 6 * k, 5, "N", 0, true});
  d.check = CodeIsNoNumber;
  return d;
}

void LoadDiscounts(TableFile& file, TableGrid& grid) {
  const std::int64_t rows = std::min<std::int64_t>(
      file.Records(), static_cast<std::int64_t>(grid.cells.size()) / kColumns);
  for (int row = 1; row <= rows; ++row) {
    const std::string bytes = file.Get(row);
    grid.At(row, 1) = basic::GetText(bytes, 0, kCodeWidth);
    for (int k = 0; k < kRates; ++k)
      grid.At(row, 2 + k) = NumberCell(basic::GetSingle(bytes, RateOffset(k)));
    grid.used_cells = row * kColumns;
  }
}

void SaveDiscounts(core::Runtime& rt, TableFile& file, TableGrid& grid) {
  TableIndexBuild index(rt, rt.block.data_drive + ":TABSCONT");
  const int rows = static_cast<int>(grid.cells.size()) / kColumns;
  for (int row = 1; row <= rows && !grid.At(row, 1).empty() && file.Writable(row); ++row) {
    std::string bytes;
    const bool filled = shared::Attempt(rt, [&] { bytes = Record(grid, row); });
    // A row that cannot be stored keeps the record the file has, and the
    // index keeps pointing at that record's own code.
    if (!filled || !file.Put(row, bytes)) {
      index.Add(row <= file.Records() ? file.Get(row).substr(0, kCodeWidth) : "  ");
      continue;
    }
    index.Add(bytes.substr(0, kCodeWidth));
  }
  index.Commit();
}

}  // namespace suite::tables
