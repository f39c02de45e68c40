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
#include "shared/statements.h"
#include "tables/cell_numbers.h"
#include "tables/company_tables.h"

namespace suite::tables {
namespace {

constexpr int kRateColumn = 2;
constexpr int kLiraColumn = 8;
constexpr int kLiraFactorGroup = 2;

// The lira value of the row's rate. A product past the single's range is
// Overflow in the error box; given up, the cell stays empty.
void ComputeLiraValue(core::Runtime& rt, TableGrid& grid, int row) {
  const shared::Result<std::string> lira = shared::RunStatement(rt, [&] {
    const float factor = rt.block.Currency(kLiraFactorGroup).rate;
    return ShownSingleCell(SingleOf(grid.At(row, kRateColumn)) * factor);
  });
  grid.At(row, kLiraColumn) = lira.value_or(std::string());
}

}  // namespace

TableDescription CurrenciesDescription() {
  return {
      // "Cambio ε" and "Cambio £" in code page 437.
      .heading = "  Tipo  Cambio \xEE  Descriz. Moneta  Decim. (.) (,)  Lingua Cambio \x9C",
      .row_label = "Codice",
      .columns = {{16, 2, " "},
                  {21, 8, "N", 0, true},
                  {31, 16, " "},
                  {50, 1, "N"},
                  {56, 1, " "},
                  {60, 1, " "},
                  {66, 1, "N"},
                  {71, 9, "N", 0, true}},
      .stored =
          [](core::Runtime& rt, TableGrid& grid, int row, int column) {
            if (column == kRateColumn) ComputeLiraValue(rt, grid, row);
          },
  };
}

void LoadCurrencies(core::Runtime& rt, TableFile& file, TableGrid& grid) {
  LoadRows(file, grid, [&](int row, const std::string& bytes) {
    const ledger::CurrencyRecord r = ledger::CurrencyRecord::Decode(bytes);
    grid.At(row, 1) = r.currency_code;
    grid.At(row, 2) = NumberCell(r.exchange_rate);
    grid.At(row, 3) = r.currency_name;
    grid.At(row, 4) = std::string(1, r.currency_decimals);
    grid.At(row, 5) = std::string(1, r.thousands_mark);
    grid.At(row, 6) = std::string(1, r.decimal_mark);
    grid.At(row, 7) = std::string(1, r.language_code);
    ComputeLiraValue(rt, grid, row);
  });
}

void SaveCurrencies(core::Runtime& rt, TableFile& file, TableGrid& grid) {
  SaveCodedRows(rt, file, grid, [&](int row, const std::string&) {
    return Encoded(ledger::CurrencyRecord{
        .currency_code = grid.At(row, 1),
        .exchange_rate = SingleOf(grid.At(row, 2)),
        .currency_name = grid.At(row, 3),
        .thousands_mark = CharOf(grid.At(row, 5)),
        .decimal_mark = CharOf(grid.At(row, 6)),
        .currency_decimals = CharOf(grid.At(row, 4)),
        .language_code = CharOf(grid.At(row, 7)),
    });
  });
}

}  // namespace suite::tables
