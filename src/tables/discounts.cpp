// The discount table, TableChoice 3: TABSCONT.SYS, 42-byte records (the
// code, then the ten rates 0 to 9 as singles), one row of 11 cells per
// record, and its index TABSCONT built again on every save. Discount codes
// are not numbers: a code that reads as a positive number is refused.
#include "runtime/basic/codec.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "tables/cell_numbers.h"
#include "tables/company_tables.h"

namespace suite::tables {
namespace {

constexpr int kRates = 10;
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

CheckVerdict CodeIsNoNumber(core::Runtime&, const TableGrid&, int, int column,
                            const std::string& value) {
  if (column != 1 || !(basic::TextValue(value) > 0)) return true;
  return CheckVerdict::Refused(kNumericDiscountCodeText);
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
  TableDescription d{
      .heading = Heading(),
      .row_label = "Sconti",
      .columns = {{16, 2, " "}},
      .check = CodeIsNoNumber,
  };
  for (int k = 0; k < kRates; ++k) d.columns.push_back({21 + 6 * k, 5, "N", 0, true});
  return d;
}

void LoadDiscounts(core::Runtime&, TableFile& file, TableGrid& grid) {
  LoadRows(file, grid, [&](int row, const std::string& bytes) {
    grid.At(row, 1) = basic::GetText(bytes, 0, kCodeWidth);
    for (int k = 0; k < kRates; ++k)
      grid.At(row, 2 + k) = NumberCell(basic::GetSingle(bytes, RateOffset(k)));
  });
}

void SaveDiscounts(core::Runtime& rt, TableFile& file, TableGrid& grid) {
  SaveCodedRows(rt, file, grid, [&](int row, const std::string&) { return Record(grid, row); });
}

}  // namespace suite::tables
