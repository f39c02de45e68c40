// The account tables of a company: the two base-account tables
// (TableChoice 5 and 10) on the one base-account file TCONTIcc.SYS, and the
// counter-entries (TableChoice 7) on TCPARcc.SYS with its index
// (ledger/base_accounts.h has both records).
#include <algorithm>

#include "ledger/base_accounts.h"
#include "runtime/basic/codec.h"
#include "tables/company_tables.h"
#include "tables/screen.h"

namespace suite::tables {
namespace {

// The first table's cells in record order: column 1 of rows 1 to 20, then
// column 2 of rows 1 to 20, then the cells after row 20 (the second table's
// records, kept there unseen). Running cell number: the record goes into
// the cell after it, then it grows by 2, and 40 becomes 1.
constexpr int kFirstTableCells = 2 * ledger::kFirstTableRows;
int NextRunning(int running) {
  running += 2;
  return running == kFirstTableCells ? 1 : running;
}

std::string AccountRecord(const std::string& cell) {
  return Encoded(ledger::BaseAccountRecord{cell});
}

std::string AccountOf(TableFile& file, std::int64_t record) {
  return ledger::BaseAccountRecord::Decode(file.Get(record)).value;
}

// Records from the end of the file up to `record` (not included) written
// blank first, so that a record written past the end leaves no record of
// zero bytes before it: the first table would show and save those.
void FillUpTo(TableFile& file, std::int64_t record) {
  for (std::int64_t r = file.Records() + 1; r < record; ++r)
    if (!file.Put(r, AccountRecord(""))) return;
}

const char* const kFirstLabels[] = {
    "Clienti",
    "Fornitori",
    "Enasarco",
    "Erario C/Iva",
    "Iva C/Acquisti",
    "Iva C/Vendite",
    "Iva C/Corrispettivi",
    "Perdite e Profitti",
    "Bilancio Iniziale",
    "Bilancio Finale",
    "Utile d'Esercizio",
    "Perdita d'Esercizio",
    "Cassa Contanti",
    "Conto Banche",
    "Conto Beni Ammortizzabili",
    "Corrispettivi da Ventilare",
    "Corrispettivi Ventilati",
    "Abbuoni Passivi",
    "Abbuoni Attivi",
    "Erario C/Ritenute",
};
// A label per row of the table's one page.
static_assert(std::size(kFirstLabels) == ledger::kFirstTableRows);

const char* const kSecondLabels[] = {
    "Ratei Attivi",
    "Ratei Passivi",
    "Risconti Attivi",
    "Risconti Passivi",
    "Fatture da Emettere",
    "Fatture da Ricevere",
    "Note di Credito da emettere",
    "Note di Credito da ricevere",
    "Rimanenze Iniziali (Patrimoniale)",
    "Rimanenze Iniziali (Economico)",
};

}  // namespace

TableDescription FirstBaseAccountsDescription() {
  return {
      .heading = std::string(27, ' ') + "Conto Iniziale     Conto Finale",
      .heading_row = kFirstAccountsHeadingRow,
      .first_data_row = kFirstAccountsDataRow,
      .row_labels = {std::begin(kFirstLabels), std::end(kFirstLabels)},
      .columns = {{42, 10, " "}, {60, 10, " "}},
      .legends = kFirstAccountNotes,
  };
}

void LoadFirstBaseAccounts(core::Runtime&, TableFile& file, TableGrid& grid) {
  int running = 0;
  for (std::int64_t record = 1;
       record <= file.Records() && running + 1 <= static_cast<int>(grid.cells.size()); ++record) {
    grid.Cell(running + 1) = AccountOf(file, record);
    running = NextRunning(running);
  }
  grid.used_cells = running;
}

void SaveFirstBaseAccounts(core::Runtime&, TableFile& file, TableGrid& grid) {
  int running = 0;
  for (std::int64_t record = 1; !grid.Cell(running + 1).empty() && file.Writable(record);
       ++record) {
    file.Put(record, AccountRecord(grid.Cell(running + 1)));
    running = NextRunning(running);
  }
  file.Save();
}

TableDescription SecondBaseAccountsDescription() {
  return {
      .heading = std::string(27, ' ') + "Codice Conto    Codice Iva (Semplificate)",
      .row_labels = {std::begin(kSecondLabels), std::end(kSecondLabels)},
      .columns = {{42, 10, " "}, {58, 2, " "}},
  };
}

void LoadSecondBaseAccounts(core::Runtime&, TableFile& file, TableGrid& grid) {
  const int rows = static_cast<int>(grid.cells.size()) / 2;
  int row = 1;
  for (std::int64_t record = ledger::kSecondTableFirstRecord;
       record < ledger::kSecondTableVatCodeRecord && record <= file.Records(); ++record, ++row)
    grid.At(row, 1) = AccountOf(file, record);
  grid.used_cells = (row - 1) * 2;
  row = 1;
  for (std::int64_t record = ledger::kSecondTableVatCodeRecord;
       record <= file.Records() && row <= rows; ++record, ++row) {
    grid.At(row, 2) = AccountOf(file, record);
    grid.used_cells = std::max(grid.used_cells, row * 2);
  }
}

void SaveSecondBaseAccounts(core::Runtime&, TableFile& file, TableGrid& grid) {
  const int rows = static_cast<int>(grid.cells.size()) / 2;
  std::int64_t record = ledger::kSecondTableFirstRecord;
  for (int row = 1; record < ledger::kSecondTableVatCodeRecord && !grid.At(row, 1).empty() &&
                    file.Writable(record);
       ++row, ++record) {
    FillUpTo(file, record);
    file.Put(record, AccountRecord(grid.At(row, 1)));
  }
  record = ledger::kSecondTableVatCodeRecord;
  for (int row = 1; row <= rows && !grid.At(row, 2).empty() && file.Writable(record);
       ++row, ++record) {
    FillUpTo(file, record);
    file.Put(record, AccountRecord(grid.At(row, 2)));
  }
  file.Save();
}

TableDescription CounterEntriesDescription() {
  return {
      .heading = "           Tipo       Conto",
      .row_label = "Contropartita",
      .columns = {{25, 2, " "}, {35, 10, " "}},
  };
}

void LoadCounterEntries(core::Runtime&, TableFile& file, TableGrid& grid) {
  LoadRows(file, grid, [&](int row, const std::string& bytes) {
    const ledger::CounterEntryRecord r = ledger::CounterEntryRecord::Decode(bytes);
    grid.At(row, 1) = r.counter_type;
    grid.At(row, 2) = r.counter_account;
  });
}

void SaveCounterEntries(core::Runtime& rt, TableFile& file, TableGrid& grid) {
  SaveCodedRows(rt, file, grid, [&](int row, const std::string&) {
    return Encoded(ledger::CounterEntryRecord{grid.At(row, 1), grid.At(row, 2)});
  });
}

}  // namespace suite::tables
