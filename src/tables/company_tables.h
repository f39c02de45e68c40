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
//   7            counter-entries              TCPARcc.SYS, index TCPARcc
//   10           base accounts, second table  TCONTIcc.SYS
//
// The tables no other program reads are not in the ledger's catalogue:
// they name their own file on the data drive. The other table numbers of
// the menu (6 currencies, 8 exchange settings, 9 price lists) are not here
// yet: for them the user meets "Programma non Disponibile" in the error
// box, as for a program the menu cannot find, and Esc takes them back to
// the menu. A number that is no table runs nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ledger/archive_names.h"
#include "runtime/core/runtime.h"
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
};

// The table of that number; nullptr for the ones not built yet.
const CompanyTable* FindCompanyTable(int choice);

// Whether the menu has a table of that number (1 to 10).
inline bool IsTableChoice(int choice) { return choice >= 1 && choice <= 10; }

// Runs table `choice` (1..10) through load, edit and save.
void RunTable(core::Runtime& rt, int choice);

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

TableDescription CounterEntriesDescription();
void LoadCounterEntries(TableFile& file, TableGrid& grid);
void SaveCounterEntries(core::Runtime& rt, TableFile& file, TableGrid& grid);

}  // namespace suite::tables
