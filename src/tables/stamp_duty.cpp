// The stamp-duty table, TableChoice 4: TABBOLLI.SYS, 4-byte records of one
// single each, in pairs: records 2k - 1 and 2k are row k, the upper limit
// of price band k and its duty; rows 1 to 12 are the bands, row 13 the
// bills of exchange. No index, and no code rules: the band limit may not
// be left empty or blank, and the save ends at the first empty one.
#include <algorithm>
#include <string>
#include <utility>

#include "runtime/basic/codec.h"
#include "shared/statements.h"
#include "tables/cell_numbers.h"
#include "tables/company_tables.h"

namespace suite::tables {
namespace {

constexpr int kColumns = 2;
constexpr int kBands = 12;
constexpr int kRecordLength = 4;

std::string Record(float value) {
  std::string bytes(kRecordLength, '\0');
  basic::PutSingle(bytes, 0, value);
  return bytes;
}

}  // namespace

TableDescription StampDutyDescription() {
  TableDescription d{
      .heading = std::string(12, ' ') + "Fascia Prezzi            Valore Bolli",
      .columns = {{27, 8, "N", 0, true}, {52, 8, "N", 0, true}},
      .code_rules = false,
  };
  for (int band = 1; band <= kBands; ++band)
    d.row_labels.push_back("Fascia N. " + std::to_string(band));
  d.row_labels.push_back("% Tratta su 1.000");
  return d;
}

void LoadStampDuty(core::Runtime&, TableFile& file, TableGrid& grid) {
  const std::int64_t records =
      std::min<std::int64_t>(file.Records(), static_cast<std::int64_t>(grid.cells.size()));
  for (int record = 1; record <= records; ++record) {
    grid.Cell(record) = NumberCell(basic::GetSingle(file.Get(record), 0));
    grid.used_cells = record;
  }
}

void SaveStampDuty(core::Runtime& rt, TableFile& file, TableGrid& grid) {
  const int rows = static_cast<int>(grid.cells.size()) / kColumns;
  for (int row = 1; row <= rows && !grid.At(row, 1).empty(); ++row) {
    const std::int64_t first = 2 * static_cast<std::int64_t>(row) - 1;
    if (!file.Writable(first)) break;
    // A row that cannot be stored keeps the records the file has.
    const shared::Result<std::pair<float, float>> band = shared::RunStatement(rt, [&] {
      return std::pair{SingleOf(grid.At(row, 1)), SingleOf(grid.At(row, 2))};
    });
    if (!band) continue;
    if (file.Put(first, Record(band->first))) file.Put(first + 1, Record(band->second));
  }
  file.Save();
}

}  // namespace suite::tables
