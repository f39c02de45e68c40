// The price lists, TableChoice 9: LISTMAGA.INI, three lines per list (the
// currency code, the decimals 0 to 4, the description), one row each.
// However many lists the file holds are read (as many as the grid has rows
// for); six are always written back, empty values as empty lines.
//
// The currency code is looked up in the currency index TABMONEY on channel
// 11 while it is typed in upper case (InputMode 4); a code the index does
// not know is refused, a blank one is taken. The code rules of the other
// tables do not apply: lists may share a currency.
#include "ledger/currency_record.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/dos/files.h"
#include "runtime/index/command_text.h"
#include "shared/error_trap.h"
#include "tables/company_tables.h"
#include "tables/text_table_file.h"

namespace suite::tables {
namespace {

constexpr int kColumns = 3;
constexpr int kWrittenLists = 6;
constexpr int kMaxDecimals = 4;

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// TABMONEY.SYS as file 11 and its index on channel 11, for the lookups.
void OpenCurrencyIndex(core::Runtime& rt) {
  const std::string drive = rt.block.data_drive + ":";
  shared::Attempt(rt, [&] {
    rt.files.Open(ledger::kCurrencyChannel, drive + std::string(ledger::kCurrencyFile),
                  dos::OpenOptions{.mode = dos::OpenMode::kRandom,
                                   .share = dos::Share::kShared,
                                   .record_length = ledger::CurrencyRecord::kLength});
  });
  core::DbCommand(
      rt, index::Open(drive + std::string(ledger::kCurrencyIndex), ledger::kCurrencyChannel));
}

bool KnownCurrency(core::Runtime& rt, const std::string& code) {
  return core::DbCommand(rt, index::Search(1, ledger::kCurrencyChannel, basic::UpperCase(code))) ==
         0;
}

void LoadPriceLists(core::Runtime& rt, TableGrid& grid) {
  OpenCurrencyIndex(rt);
  TextTableReader file(rt, ledger::kPriceListsFile);
  const int rows = static_cast<int>(grid.cells.size()) / kColumns;
  int lists = 0;
  while (lists < rows && !file.AtEnd()) {
    ++lists;
    for (int c = 1; c <= kColumns; ++c) {
      const std::optional<std::string> line = file.Line();
      if (!line) break;
      grid.At(lists, c) = *line;
    }
  }
  grid.used_cells = lists * kColumns;
}

void SavePriceLists(core::Runtime& rt, dos::HostFiles& host, TableGrid& grid) {
  std::vector<std::string> lines;
  for (int n = 1; n <= kWrittenLists * kColumns; ++n) lines.push_back(grid.Cell(n));
  WriteTextTable(rt, host, ledger::kPriceListsFile, lines);
}

}  // namespace

TableDescription PriceListsDescription() {
  TableDescription d;
  d.choice = 9;
  d.capacity = 100;
  d.rows_per_page = 6;
  d.page_count = 1;
  d.help_context = 20;
  d.heading = "           Valuta          Decimali     Descrizione Listino";
  for (int n = 1; n <= d.rows_per_page; ++n) d.row_labels.push_back("Listino " + std::to_string(n));
  d.columns = {{26, 2, " "}, {43, 1, "N"}, {53, 15, " "}};
  d.code_rules = false;
  d.refuse_empty_code = false;
  d.lookup_column = 1;
  d.check = [](core::Runtime& rt, const TableGrid&, int, int column, const std::string& value) {
    if (column == 1) return IsBlank(value) || KnownCurrency(rt, value);
    if (column == 2) {
      const double decimals = basic::TextValue(value);
      return decimals >= 0 && decimals <= kMaxDecimals;
    }
    return true;
  };
  return d;
}

void RunPriceLists(core::Runtime& rt, dos::HostFiles& host) {
  RunTextTable(rt, PriceListsDescription(), LoadPriceLists,
               [&host](core::Runtime& r, TableGrid& grid) { SavePriceLists(r, host, grid); });
}

}  // namespace suite::tables
