// The price lists, TableChoice 9: LISTMAGA.INI, three lines per list (the
// currency code, the decimals 0 to 4, the description), one row each.
// However many lists the file holds are read (as many as the grid has rows
// for); six are always written back, empty values as empty lines.
//
// The currency code is looked up in the currency index TABMONEY on channel
// 11 while it is typed in upper case (InputMode 4); a code the index does
// not know is refused, a blank one is taken. The code rules of the other
// tables do not apply: lists may share a currency.
#include "ledger/archive_names.h"
#include "ledger/currency_record.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/dos/files.h"
#include "runtime/index/command_text.h"
#include "shared/statements.h"
#include "shared/table_save.h"
#include "tables/company_tables.h"

namespace suite::tables {
namespace {

constexpr int kWrittenLists = 6;  // the page's rows
constexpr int kMaxDecimals = 4;

// TABMONEY.SYS as file 11 and its index on channel 11, for the lookups.
void OpenCurrencyIndex(core::Runtime& rt) {
  const ledger::ArchiveInputs in = ledger::InputsFrom(rt.block);
  const std::string name = ledger::FileName(ledger::OtherFile::kCurrencies, in);
  // Given up, no code is found and only a blank currency is taken; so too
  // when a save of the currencies left half done cannot be finished.
  if (!shared::RunStatement(rt, [&] { shared::FinishSave(rt, name, ledger::kCurrencyChannel); }))
    return;
  static_cast<void>(
      shared::OpenFile(rt, ledger::kCurrencyChannel, name,
                       dos::OpenOptions{.mode = dos::OpenMode::kRandom,
                                        .share = dos::Share::kShared,
                                        .record_length = ledger::CurrencyRecord::kLength}));
  core::DbCommand(rt, index::Open(ledger::IndexName(ledger::OtherFile::kCurrencies, in),
                                  ledger::kCurrencyChannel));
}

bool KnownCurrency(core::Runtime& rt, const std::string& code) {
  return shared::FindRecord(rt, ledger::kCurrencyChannel, basic::UpperCase(code)).has_value();
}

}  // namespace

TableDescription PriceListsDescription() {
  TableDescription d{
      .heading = "           Valuta          Decimali     Descrizione Listino",
      .columns = {{26, 2, " "}, {43, 1, "N"}, {53, 15, " "}},
      .code_rules = false,
      .refuse_empty_code = false,
      .lookup_column = 1,
      .check = [](core::Runtime& rt, const TableGrid&, int, int column,
                  const std::string& value) -> CheckVerdict {
        if (column == 1 && !IsBlank(value) && !KnownCurrency(rt, value))
          return CheckVerdict::Refused(kUnknownCurrencyText);
        if (column == 2) {
          const double decimals = basic::TextValue(value);
          if (!(decimals >= 0 && decimals <= kMaxDecimals))
            return CheckVerdict::Refused(kListDecimalsText);
        }
        return true;
      },
  };
  for (int n = 1; n <= kWrittenLists; ++n) d.row_labels.push_back("Listino " + std::to_string(n));
  return d;
}

void LoadPriceLists(core::Runtime& rt, TableFile& file, TableGrid& grid) {
  OpenCurrencyIndex(rt);
  TextTableReader reader(rt, file.Name());
  const int columns = grid.ColumnCount();
  const int rows = static_cast<int>(grid.cells.size()) / columns;
  int lists = 0;
  while (lists < rows && !reader.AtEnd()) {
    ++lists;
    for (int c = 1; c <= columns; ++c) {
      const std::optional<std::string> line = reader.Line();
      if (!line) break;
      grid.At(lists, c) = *line;
    }
  }
  grid.used_cells = lists * columns;
}

void SavePriceLists(core::Runtime& rt, TableFile& file, TableGrid& grid) {
  std::vector<std::string> lines;
  for (int n = 1; n <= kWrittenLists * grid.ColumnCount(); ++n) lines.push_back(grid.Cell(n));
  WriteTextTable(rt, file, lines);
}

}  // namespace suite::tables
