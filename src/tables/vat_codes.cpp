// The VAT codes table, TableChoice 2: TABIVA.SYS, 40-byte records
// (ledger/vat_code.h), one row of six cells per record, and its index
// TABIVA built again on every save.
#include "ledger/vat_code.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "shared/error_trap.h"
#include "tables/cell_numbers.h"
#include "tables/company_tables.h"
#include "tables/table_index.h"

namespace suite::tables {
namespace {

constexpr int kColumns = 6;

char CharOf(const std::string& cell) { return basic::FitText(cell, 1)[0]; }

}  // namespace

TableDescription VatCodesDescription() {
  TableDescription d;
  d.choice = 2;
  d.capacity = 1000;
  d.rows_per_page = 13;
  d.page_count = 10;
  d.help_context = 10;
  d.heading = "  Tipo   % IVA    Ind    Descrizione tipo IVA     S/P/C/D/I/T  All.";
  d.row_labels.assign(13, "Codice");
  d.columns = {{16, 2, " "},  {22, 5, "N", 0, true}, {30, 5, "N", 0, true},
               {38, 28, " "}, {70, 1, "A"},          {77, 1, "N"}};
  d.legends = {
      {5, 1, "S=Ventilaz.  P=Prorata  C=Decalage  D=Esigib.Diff. I=Iva Cee  T=Trasporti art.74"},
      {6, 1, "0=Escl. 1=Imponib. 2=Esente 3=N.Impon. 4=Acq./Cess.Beni Cee 5=Oro/Arg. 6=I.Rott."},
  };
  return d;
}

void LoadVatCodes(TableFile& file, TableGrid& grid) {
  const std::int64_t rows = std::min<std::int64_t>(
      file.Records(), static_cast<std::int64_t>(grid.cells.size()) / kColumns);
  for (int row = 1; row <= rows; ++row) {
    const std::string bytes = file.Get(row);
    const ledger::VatCodeRecord r = ledger::VatCodeRecord::Decode(bytes);
    grid.At(row, 1) = r.vat_code;
    grid.At(row, 2) = NumberCell(r.vat_rate);
    grid.At(row, 3) = NumberCell(r.non_deductible_pct);
    grid.At(row, 4) = r.vat_description;
    grid.At(row, 5) = std::string(1, r.special_regime);
    grid.At(row, 6) = std::string(1, r.annex_kind);
    grid.used_cells = row * kColumns;
  }
}

void SaveVatCodes(core::Runtime& rt, TableFile& file, TableGrid& grid) {
  TableIndexBuild index(
      rt, ledger::IndexName(ledger::Archive::kVatCodes, ledger::InputsFrom(rt.block)));
  const int rows = static_cast<int>(grid.cells.size()) / kColumns;
  for (int row = 1; row <= rows && !grid.At(row, 1).empty() && file.Writable(row); ++row) {
    std::string bytes(ledger::VatCodeRecord::kLength, ' ');
    const bool filled = shared::Attempt(rt, [&] {
      ledger::VatCodeRecord r;
      r.vat_code = grid.At(row, 1);
      r.vat_rate = SingleOf(grid.At(row, 2));
      r.non_deductible_pct = SingleOf(grid.At(row, 3));
      r.vat_description = grid.At(row, 4);
      r.special_regime = CharOf(grid.At(row, 5));
      r.annex_kind = CharOf(grid.At(row, 6));
      r.Encode(bytes);
    });
    // A row that cannot be stored keeps the record the file has, and the
    // index keeps pointing at that record's own code.
    if (!filled || !file.Put(row, bytes)) {
      const bool kept = row <= file.Records();
      index.Add(kept ? ledger::VatCodeRecord::Decode(file.Get(row)).vat_code : "  ");
      continue;
    }
    index.Add(basic::FitText(grid.At(row, 1), 2));
  }
  index.Commit();
}

}  // namespace suite::tables
