// The currency table, TableChoice 6: TABMONEY.SYS, 26-byte records
// (ledger/currency_record.h), one row of eight cells per record, and its
// index TABMONEY built again on every save.
//
// Column 8, "Cambio £", is never stored: it shows the rate times the lira
// conversion factor (the rate of the second currency setting of the shared
// block), in single precision, computed when the table is read and again as
// soon as a rate is confirmed.
//
// A rate whose text is longer than its eight characters (5.16457E-04) is
// shown in a shorter text of the same single where one exists, else
// rounded to what fits; Enter on it unchanged keeps the rate as stored.
// The lira value likewise in its nine.
#include "ledger/currency_record.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/text.h"
#include "shared/error_trap.h"
#include "tables/cell_numbers.h"
#include "tables/company_tables.h"
#include "tables/table_index.h"

namespace suite::tables {
namespace {

constexpr int kColumns = 8;
constexpr int kRateColumn = 2;
constexpr int kLiraColumn = 8;
constexpr int kLiraFactorGroup = 2;

char CharOf(const std::string& cell) { return basic::FitText(cell, 1)[0]; }

// The lira value of the row's rate. A product past the single's range is
// Overflow in the error box; given up, the cell stays empty.
void ComputeLiraValue(core::Runtime& rt, TableGrid& grid, int row) {
  std::string& cell = grid.At(row, kLiraColumn);
  cell.clear();
  shared::Attempt(rt, [&] {
    const float factor = rt.block.Currency(kLiraFactorGroup).rate;
    const float lira = SingleOf(grid.At(row, kRateColumn)) * factor;
    cell = ShownSingleCell(lira);
  });
}

void LoadCurrencies(core::Runtime& rt, TableFile& file, TableGrid& grid) {
  const std::int64_t rows = std::min<std::int64_t>(
      file.Records(), static_cast<std::int64_t>(grid.cells.size()) / kColumns);
  for (int row = 1; row <= rows; ++row) {
    const ledger::CurrencyRecord r = ledger::CurrencyRecord::Decode(file.Get(row));
    grid.At(row, 1) = r.currency_code;
    grid.At(row, 2) = NumberCell(r.exchange_rate);
    grid.At(row, 3) = r.currency_name;
    grid.At(row, 4) = std::string(1, r.currency_decimals);
    grid.At(row, 5) = std::string(1, r.thousands_mark);
    grid.At(row, 6) = std::string(1, r.decimal_mark);
    grid.At(row, 7) = std::string(1, r.language_code);
    ComputeLiraValue(rt, grid, row);
    grid.used_cells = row * kColumns;
  }
}

void SaveCurrencies(core::Runtime& rt, TableFile& file, TableGrid& grid) {
  TableIndexBuild index(rt, rt.block.data_drive + ":" + std::string(ledger::kCurrencyIndex));
  const int rows = static_cast<int>(grid.cells.size()) / kColumns;
  for (int row = 1; row <= rows && !grid.At(row, 1).empty() && file.Writable(row); ++row) {
    std::string bytes(ledger::CurrencyRecord::kLength, ' ');
    const bool filled = shared::Attempt(rt, [&] {
      ledger::CurrencyRecord r;
      r.currency_code = grid.At(row, 1);
      r.exchange_rate = SingleOf(grid.At(row, 2));
      r.currency_name = grid.At(row, 3);
      r.currency_decimals = CharOf(grid.At(row, 4));
      r.thousands_mark = CharOf(grid.At(row, 5));
      r.decimal_mark = CharOf(grid.At(row, 6));
      r.language_code = CharOf(grid.At(row, 7));
      r.Encode(bytes);
    });
    // A row that cannot be stored keeps the record the file has, and the
    // index keeps pointing at that record's own code.
    if (!filled || !file.Put(row, bytes)) {
      const bool kept = row <= file.Records();
      index.Add(kept ? ledger::CurrencyRecord::Decode(file.Get(row)).currency_code : "  ");
      continue;
    }
    index.Add(basic::FitText(grid.At(row, 1), 2));
  }
  index.Commit();
}

}  // namespace

TableDescription CurrenciesDescription() {
  TableDescription d;
  d.choice = 6;
  d.capacity = 1000;
  d.rows_per_page = 13;
  d.page_count = 6;
  d.help_context = 19;
  // "Cambio ε" and "Cambio £" in code page 437.
  d.heading = "  Tipo  Cambio \xEE  Descriz. Moneta  Decim. (.) (,)  Lingua Cambio \x9C";
  d.row_labels.assign(13, "Codice");
  d.columns = {{16, 2, " "}, {21, 8, "N", 0, true}, {31, 16, " "}, {50, 1, "N"},
               {56, 1, " "}, {60, 1, " "},          {66, 1, "N"},  {71, 9, "N", 0, true}};
  d.stored = [](core::Runtime& rt, TableGrid& grid, int row, int column) {
    if (column == kRateColumn) ComputeLiraValue(rt, grid, row);
  };
  return d;
}

void RunCurrencies(core::Runtime& rt, dos::HostFiles&) {
  RunRecordTable(
      rt, CurrenciesDescription, rt.block.data_drive + ":" + std::string(ledger::kCurrencyFile),
      ledger::CurrencyRecord::kLength,
      [&rt](TableFile& file, TableGrid& grid) { LoadCurrencies(rt, file, grid); }, SaveCurrencies);
}

}  // namespace suite::tables
