// The VAT codes table, TableChoice 2: TABIVA.SYS, 40-byte records
// (ledger/vat_code.h), one row of six cells per record, and its index
// TABIVA built again on every save.
#include "ledger/vat_code.h"
#include "tables/cell_numbers.h"
#include "tables/company_tables.h"
#include "tables/screen.h"

namespace suite::tables {

TableDescription VatCodesDescription() {
  return {
      .heading = "  Tipo   % IVA    Ind    Descrizione tipo IVA     S/P/C/D/I/T  All.",
      .row_label = "Codice",
      .columns = {{16, 2, " "},
                  {22, 5, "N", 0, true},
                  {30, 5, "N", 0, true},
                  {38, 28, " "},
                  {70, 1, "A"},
                  {77, 1, "N"}},
      .legends = kVatCodeLegends,
  };
}

void LoadVatCodes(core::Runtime&, TableFile& file, TableGrid& grid) {
  LoadRows(file, grid, [&](int row, const std::string& bytes) {
    const ledger::VatCodeRecord r = ledger::VatCodeRecord::Decode(bytes);
    // Row n is record n: a rate that is no number is named in the box.
    ledger::RequireNumbers(r, row);
    grid.At(row, 1) = r.vat_code;
    grid.At(row, 2) = NumberCell(r.vat_rate);
    grid.At(row, 3) = NumberCell(r.non_deductible_pct);
    grid.At(row, 4) = r.vat_description;
    grid.At(row, 5) = std::string(1, r.special_regime);
    grid.At(row, 6) = std::string(1, r.annex_kind);
  });
}

void SaveVatCodes(core::Runtime& rt, TableFile& file, TableGrid& grid) {
  SaveCodedRows(rt, file, grid, [&](int row, const std::string&) {
    return Encoded(ledger::VatCodeRecord{
        .vat_code = grid.At(row, 1),
        .vat_rate = SingleOf(grid.At(row, 2)),
        .non_deductible_pct = SingleOf(grid.At(row, 3)),
        .vat_description = grid.At(row, 4),
        .special_regime = CharOf(grid.At(row, 5)),
        .annex_kind = CharOf(grid.At(row, 6)),
    });
  });
}

}  // namespace suite::tables
