#include "tables/company_tables.h"

#include <array>

#include "runtime/input/console.h"
#include "shared/colour.h"
#include "shared/error_trap.h"
#include "tables/table_editor.h"

namespace suite::tables {
namespace {

const std::array<CompanyTable, 7>& Tables() {
  static const std::array<CompanyTable, 7> kTables = {{
      {1, {}, PaymentTermsDescription, LoadPaymentTerms, SavePaymentTerms, "TABPAG.SYS", 50},
      {3, {}, DiscountsDescription, LoadDiscounts, SaveDiscounts, "TABSCONT.SYS", 42},
      {4, {}, StampDutyDescription, LoadStampDuty, SaveStampDuty, "TABBOLLI.SYS", 4},
      {2, ledger::Archive::kVatCodes, VatCodesDescription, LoadVatCodes, SaveVatCodes},
      {5, ledger::Archive::kBaseAccounts, FirstBaseAccountsDescription, LoadFirstBaseAccounts,
       SaveFirstBaseAccounts},
      {7, ledger::Archive::kCounterEntries, CounterEntriesDescription, LoadCounterEntries,
       SaveCounterEntries},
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

void RunTable(core::Runtime& rt, int choice) {
  const CompanyTable* table = FindCompanyTable(choice);
  if (table == nullptr) {
    // Not built yet: the box the menu shows for a program it cannot find.
    shared::Attempt(rt, [&] {
      throw RuntimeError(kFileNotFound, "table " + std::to_string(choice) + " is not available");
    });
    return;
  }

  TableGrid grid(table->describe());
  rt.block.help_context = static_cast<std::int16_t>(grid.description.help_context);
  TableFile file(rt);
  const bool own = !table->own_file.empty();
  const bool opened =
      own ? file.Open(rt.block.data_drive + ":" + std::string(table->own_file),
                      table->own_record_length)
          : file.Open(ledger::DataFileName(table->archive, ledger::InputsFrom(rt.block)),
                      ledger::EntryOf(table->archive).record_length);
  if (!opened) return;
  // A table that cannot be read whole is not edited, so that its save
  // cannot write back less than the file holds.
  const bool loaded = shared::Attempt(rt, [&] {
    grid = TableGrid(table->describe());
    table->load(file, grid);
  });
  if (!loaded) {
    file.Unlock();
    return;
  }
  input::SetTextColour(rt.console, shared::Colour(rt, handover::kWindowColour));
  TableEditor(rt, grid);
  table->save(rt, file, grid);
  file.Unlock();
}

}  // namespace suite::tables
