// The exchange settings, TableChoice 8: VAL_BASE.INI, six lines, one value
// each, as typed: the rate, the rounding unit and the decimals of the lira
// (row "LIRE", cells 1-3) and of the euro (row "EURO", cells 4-6).
//
// Column 1, the rate, is the code column: never blank, a one-character rate
// gets a trailing blank (and is written with it), and the two rates are
// never equal: neither as typed nor as numbers (4 and 4.0).
#include "ledger/currency_record.h"
#include "runtime/basic/numbers.h"
#include "tables/company_tables.h"
#include "tables/text_table_file.h"

namespace suite::tables {
namespace {

constexpr int kValues = 6;

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Whether a rate equals the other row's as a number; text that is no
// number that fits is left to the comparison of the code rules.
bool SameRate(const std::string& a, const std::string& b) {
  try {
    return basic::TextValue(a) == basic::TextValue(b);
  } catch (const RuntimeError&) {
    return false;
  }
}

void LoadExchangeSettings(core::Runtime& rt, TableGrid& grid) {
  {
    TextTableReader file(rt, ledger::kExchangeSettingsFile);
    for (int n = 1; n <= kValues; ++n) {
      const std::optional<std::string> value = file.Item();
      if (!value) break;
      grid.Cell(n) = *value;
    }
  }
  grid.used_cells = kValues;
}

void SaveExchangeSettings(core::Runtime& rt, dos::HostFiles& host, TableGrid& grid) {
  std::vector<std::string> lines;
  for (int n = 1; n <= kValues; ++n) lines.push_back(grid.Cell(n));
  WriteTextTable(rt, host, ledger::kExchangeSettingsFile, lines);
}

}  // namespace

TableDescription ExchangeSettingsDescription() {
  TableDescription d;
  d.choice = 8;
  d.capacity = 100;
  d.rows_per_page = 2;
  d.page_count = 1;
  d.help_context = 0;
  d.heading = "       Cambio       Arrotondamento    Decimali";
  d.row_labels = {"LIRE", "EURO"};
  d.columns = {{20, 11, "N"}, {38, 7, "N"}, {55, 1, "N"}};
  d.check = [](core::Runtime&, const TableGrid& grid, int row, int column,
               const std::string& value) {
    if (column != 1) return true;
    const std::string& other = grid.At(row == 1 ? 2 : 1, 1);
    return IsBlank(other) || IsBlank(value) || !SameRate(value, other);
  };
  return d;
}

void RunExchangeSettings(core::Runtime& rt, dos::HostFiles& host) {
  RunTextTable(rt, ExchangeSettingsDescription(), LoadExchangeSettings,
               [&host](core::Runtime& r, TableGrid& grid) { SaveExchangeSettings(r, host, grid); });
}

}  // namespace suite::tables
