// The exchange settings, TableChoice 8: VAL_BASE.INI, six lines, one value
// each, as typed: the rate, the rounding unit and the decimals of the lira
// (row "LIRE", cells 1-3) and of the euro (row "EURO", cells 4-6). Lines
// after the sixth value (what other programs of the suite keep there) are
// read as they are and written back after the six unchanged.
//
// Column 1, the rate, is the code column: never blank, a one-character rate
// gets a trailing blank (and is written with it), and the two rates are
// never equal: neither as typed nor as numbers (4 and 4.0).
#include "runtime/basic/numbers.h"
#include "tables/company_tables.h"

namespace suite::tables {
namespace {

constexpr int kValues = 6;

// Whether a rate equals the other row's as a number; text that is no
// number that fits is left to the comparison of the code rules.
bool SameRate(const std::string& a, const std::string& b) {
  try {
    return basic::TextValue(a) == basic::TextValue(b);
  } catch (const RuntimeError&) {
    return false;
  }
}

}  // namespace

TableDescription ExchangeSettingsDescription() {
  return {
      .heading = "       Cambio       Arrotondamento    Decimali",
      .row_labels = {"LIRE", "EURO"},
      .columns = {{20, 11, "N"}, {38, 7, "N"}, {55, 1, "N"}},
      .check = [](core::Runtime&, const TableGrid& grid, int row, int column,
                  const std::string& value) -> CheckVerdict {
        if (column != 1) return true;
        const std::string& other = grid.At(row == 1 ? 2 : 1, 1);
        if (IsBlank(other) || IsBlank(value) || !SameRate(value, other)) return true;
        return CheckVerdict::Refused(kEqualRatesText);
      },
  };
}

void LoadExchangeSettings(core::Runtime& rt, TableFile& file, TableGrid& grid) {
  {
    TextTableReader reader(rt, file.Name());
    int read = 0;
    for (; read < kValues; ++read) {
      const std::optional<std::string> value = reader.Item();
      if (!value) break;
      grid.Cell(read + 1) = *value;
    }
    while (read == kValues && !reader.AtEnd()) {
      std::optional<std::string> line = reader.Line();
      if (!line) break;
      file.KeptLines().push_back(std::move(*line));
    }
  }
  grid.used_cells = kValues;
}

void SaveExchangeSettings(core::Runtime& rt, TableFile& file, TableGrid& grid) {
  std::vector<std::string> lines;
  for (int n = 1; n <= kValues; ++n) lines.push_back(grid.Cell(n));
  lines.insert(lines.end(), file.KeptLines().begin(), file.KeptLines().end());
  WriteTextTable(rt, file, lines);
}

}  // namespace suite::tables
