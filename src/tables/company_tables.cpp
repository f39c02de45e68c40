#include "tables/company_tables.h"

#include <array>

#include "runtime/input/console.h"
#include "shared/colour.h"
#include "shared/error_trap.h"
#include "tables/table_editor.h"

namespace suite::tables {
namespace {

const std::array<CompanyTable, 10>& Tables() {
  static const std::array<CompanyTable, 10> kTables = {{
      {1, {}, PaymentTermsDescription, LoadPaymentTerms, SavePaymentTerms, "TABPAG.SYS", 50},
      {3, {}, DiscountsDescription, LoadDiscounts, SaveDiscounts, "TABSCONT.SYS", 42},
      {4, {}, StampDutyDescription, LoadStampDuty, SaveStampDuty, "TABBOLLI.SYS", 4},
      {2, ledger::Archive::kVatCodes, VatCodesDescription, LoadVatCodes, SaveVatCodes},
      {5, ledger::Archive::kBaseAccounts, FirstBaseAccountsDescription, LoadFirstBaseAccounts,
       SaveFirstBaseAccounts},
      {.choice = 6, .run = RunCurrencies},
      {7, ledger::Archive::kCounterEntries, CounterEntriesDescription, LoadCounterEntries,
       SaveCounterEntries},
      {.choice = 8, .run = RunExchangeSettings},
      {.choice = 9, .run = RunPriceLists},
      {10, ledger::Archive::kBaseAccounts, SecondBaseAccountsDescription, LoadSecondBaseAccounts,
       SaveSecondBaseAccounts},
  }};
  return kTables;
}

}  // namespace

const CompanyTable* FindCompanyTable(int choice) {
  for (const CompanyTable& table : Tables())
    if (table.choice == choice) return &table;
  return nullptr;
}

void RunTable(core::Runtime& rt, int choice, dos::HostFiles& host) {
  const CompanyTable* table = FindCompanyTable(choice);
  if (table == nullptr) return;  // every menu number has its table: nothing to run
  if (table->run) {
    table->run(rt, host);
    return;
  }
  const bool own = !table->own_file.empty();
  const std::string dos_name =
      own ? rt.block.data_drive + ":" + std::string(table->own_file)
          : ledger::DataFileName(table->archive, ledger::InputsFrom(rt.block));
  const int record_length =
      own ? table->own_record_length : ledger::EntryOf(table->archive).record_length;
  RunRecordTable(rt, table->describe, dos_name, record_length, table->load, table->save);
}

void RunRecordTable(core::Runtime& rt, const std::function<TableDescription()>& describe,
                    const std::string& dos_name, int record_length,
                    const std::function<void(TableFile&, TableGrid&)>& load,
                    const std::function<void(core::Runtime&, TableFile&, TableGrid&)>& save) {
  TableGrid grid(describe());
  rt.block.help_context = static_cast<std::int16_t>(grid.description.help_context);
  TableFile file(rt);
  if (!file.Open(dos_name, record_length)) return;
  // A table that cannot be read whole is not edited, so that its save
  // cannot write back less than the file holds.
  const bool loaded = shared::Attempt(rt, [&] {
    grid = TableGrid(describe());
    load(file, grid);
  });
  if (!loaded) {
    file.Unlock();
    return;
  }
  input::SetTextColour(rt.console, shared::Colour(rt, handover::kWindowColour));
  TableEditor(rt, grid);
  save(rt, file, grid);
  file.Unlock();
}

}  // namespace suite::tables
