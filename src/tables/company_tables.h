// The company tables SETUPCO edits, each as its description, its file and
// its loader and saver, and the run of one table: open and lock the file,
// load, TableEditor, save, unlock.
//
//   TableChoice  table                        file
//   1            payment terms                TABPAG.SYS, index TABPAG
//   2            VAT codes                    TABIVA.SYS, index TABIVA
//   3            discounts                    TABSCONT.SYS, index TABSCONT
//   4            stamp-duty bands             TABBOLLI.SYS
//   5            base accounts, first table   TCONTIcc.SYS (CompanyFileName)
//   6            currencies                   TABMONEY.SYS, index TABMONEY
//   7            counter-entries              TCPARcc.SYS, index TCPARcc
//   8            exchange settings            VAL_BASE.INI (text)
//   9            price lists                  LISTMAGA.INI (text)
//   10           base accounts, second table  TCONTIcc.SYS
//
// The tables no other program reads are not in the ledger's catalogue:
// they name their own file on the data drive, or run themselves (a text
// file). A number that is no table runs nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ledger/archive_names.h"
#include "runtime/core/runtime.h"
#include "runtime/dos/host_files.h"
#include "tables/table_file.h"
#include "tables/table_grid.h"

namespace suite::tables {

struct CompanyTable {
  int choice = 0;
  ledger::Archive archive;  // its file (and index) in the catalogue
  std::function<TableDescription()> describe;
  std::function<void(TableFile&, TableGrid&)> load;
  std::function<void(core::Runtime&, TableFile&, TableGrid&)> save;
  // A table only SETUPCO reads: its file on the data drive ("TABPAG.SYS")
  // and record length, in place of the archive's.
  std::string_view own_file = {};
  int own_record_length = 0;
  // A table that runs itself (a text file, or one with a second file open
  // beside it); when set, the members above are not used. Text files are
  // written through the host calls given.
  std::function<void(core::Runtime&, dos::HostFiles&)> run;
};

// The table of that number; nullptr for the ones not built yet.
const CompanyTable* FindCompanyTable(int choice);

// Whether the menu has a table of that number (1 to 10).
inline bool IsTableChoice(int choice) { return choice >= 1 && choice <= 10; }

// Runs table `choice` (1..10) through load, edit and save.
void RunTable(core::Runtime& rt, int choice, dos::HostFiles& host = dos::RealHostFiles());

// Open and lock, load, TableEditor, save, unlock of a table kept in the
// record file `dos_name`.
void RunRecordTable(core::Runtime& rt, const std::function<TableDescription()>& describe,
                    const std::string& dos_name, int record_length,
                    const std::function<void(TableFile&, TableGrid&)>& load,
                    const std::function<void(core::Runtime&, TableFile&, TableGrid&)>& save);

// The tables' own units.
TableDescription PaymentTermsDescription();
void LoadPaymentTerms(TableFile& file, TableGrid& grid);
void SavePaymentTerms(core::Runtime& rt, TableFile& file, TableGrid& grid);

TableDescription DiscountsDescription();
void LoadDiscounts(TableFile& file, TableGrid& grid);
void SaveDiscounts(core::Runtime& rt, TableFile& file, TableGrid& grid);

TableDescription StampDutyDescription();
void LoadStampDuty(TableFile& file, TableGrid& grid);
void SaveStampDuty(core::Runtime& rt, TableFile& file, TableGrid& grid);

TableDescription VatCodesDescription();
void LoadVatCodes(TableFile& file, TableGrid& grid);
void SaveVatCodes(core::Runtime& rt, TableFile& file, TableGrid& grid);

TableDescription FirstBaseAccountsDescription();
void LoadFirstBaseAccounts(TableFile& file, TableGrid& grid);
void SaveFirstBaseAccounts(core::Runtime& rt, TableFile& file, TableGrid& grid);

TableDescription SecondBaseAccountsDescription();
void LoadSecondBaseAccounts(TableFile& file, TableGrid& grid);
void SaveSecondBaseAccounts(core::Runtime& rt, TableFile& file, TableGrid& grid);

TableDescription CurrenciesDescription();
void RunCurrencies(core::Runtime& rt, dos::HostFiles& host);

TableDescription ExchangeSettingsDescription();
void RunExchangeSettings(core::Runtime& rt, dos::HostFiles& host);

TableDescription PriceListsDescription();
void RunPriceLists(core::Runtime& rt, dos::HostFiles& host);

TableDescription CounterEntriesDescription();
void LoadCounterEntries(TableFile& file, TableGrid& grid);
void SaveCounterEntries(core::Runtime& rt, TableFile& file, TableGrid& grid);

}  // namespace suite::tables
