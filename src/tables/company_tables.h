// The company tables SETUPCO edits, one row each in kCompanyTables, and the
// run of one table: load, TableEditor, save.
//
// A row is the table's TableChoice (the NextProgramParam the menu hands
// over), the menu's caption of it, its file (setupco_archives.h), its
// figures (capacity, pages, help context), its description, its loader and
// its saver; nothing else says which tables there are. The menu's entries
// for SETUPCO in the program table (shared/program_table.cpp) are these
// captions and numbers in this order, and the program's header texts the
// captions of the record-file tables: a test holds both to this table, as
// the shared floor cannot read it.
//
// The run: a record file is opened and locked, loaded, edited, saved and
// unlocked; a text file is read whole, edited and written whole. Left
// without saving (Ctrl+Q), neither is written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ledger/archive_names.h"
#include "ledger/catalogue.h"
#include "runtime/core/runtime.h"
#include "runtime/dos/host_files.h"
#include "tables/setupco_archives.h"
#include "tables/table_grid.h"

namespace suite::tables {

// What a table has of its own: its description, and its loader (the grid
// from its file) and saver (the file from its grid), each of one type for
// every table. The description says what the table's row in
// kCompanyTables does not: its screen, its columns and its checks.
using TableDescriber = TableDescription();
using TableStep = void(core::Runtime& rt, TableFile& file, TableGrid& grid);

TableDescriber PaymentTermsDescription, VatCodesDescription, DiscountsDescription,
    StampDutyDescription, FirstBaseAccountsDescription, CurrenciesDescription,
    CounterEntriesDescription, ExchangeSettingsDescription, PriceListsDescription,
    SecondBaseAccountsDescription;

TableStep LoadPaymentTerms, SavePaymentTerms, LoadVatCodes, SaveVatCodes, LoadDiscounts,
    SaveDiscounts, LoadStampDuty, SaveStampDuty, LoadFirstBaseAccounts, SaveFirstBaseAccounts,
    LoadCurrencies, SaveCurrencies, LoadCounterEntries, SaveCounterEntries, LoadExchangeSettings,
    SaveExchangeSettings, LoadPriceLists, SavePriceLists, LoadSecondBaseAccounts,
    SaveSecondBaseAccounts;

struct CompanyTable {
  int choice;                // TableChoice
  std::string_view caption;  // the menu's entry
  TableStore file;
  int capacity;       // cells
  int rows_per_page;  // rows of a page, one label each
  int page_count;
  int help_context;  // HelpContext while the table is edited
  TableDescriber* describe;
  TableStep* load;
  TableStep* save;
};

// In the menu's order, a table a row: its choice, caption and file; its
// capacity in cells, rows per page, pages and help context; its describer,
// loader and saver.
// clang-format off
inline constexpr CompanyTable kCompanyTables[] = {
    {1,  "Modifica Tabella Pagamenti",     ledger::OtherFile::kPaymentTerms,     2300, 13, 13,  9,
            PaymentTermsDescription,       LoadPaymentTerms,       SavePaymentTerms},
    {2,  "Modifica Tabella Iva",           ledger::Archive::kVatCodes,           1000, 13, 10, 10,
            VatCodesDescription,           LoadVatCodes,           SaveVatCodes},
    {3,  "Modifica Tabella Sconti",        ledger::OtherFile::kDiscounts,        1500, 13, 10, 11,
            DiscountsDescription,          LoadDiscounts,          SaveDiscounts},
    {4,  "Modifica Tabella Bolli",         ledger::OtherFile::kStampDuty,        1000, 13,  1, 12,
            StampDutyDescription,          LoadStampDuty,          SaveStampDuty},
    {5,  "Modifica Tabella Conti Base 1",  ledger::Archive::kBaseAccounts,       1000, 20,  1, 24,
            FirstBaseAccountsDescription,  LoadFirstBaseAccounts,  SaveFirstBaseAccounts},
    {6,  "Modifica Tabella Monete",        ledger::OtherFile::kCurrencies,       1000, 13,  6, 19,
            CurrenciesDescription,         LoadCurrencies,         SaveCurrencies},
    {7,  "Modifica Tabella Contropartite", ledger::Archive::kCounterEntries,     1000, 13,  6, 20,
            CounterEntriesDescription,     LoadCounterEntries,     SaveCounterEntries},
    {8,  "Modifica Tabella Cambi",         ledger::OtherFile::kExchangeSettings,  100,  2,  1,  0,
            ExchangeSettingsDescription,   LoadExchangeSettings,   SaveExchangeSettings},
    {9,  "Modifica Tabella Listini",       ledger::OtherFile::kPriceLists,        100,  6,  1, 20,
            PriceListsDescription,         LoadPriceLists,         SavePriceLists},
    {10, "Modifica Tabella Conti Base 2",  ledger::Archive::kBaseAccounts,       1000, 10,  1, 24,
            SecondBaseAccountsDescription, LoadSecondBaseAccounts, SaveSecondBaseAccounts},
};
// clang-format on

// The row of that TableChoice; nullptr for a number that is no table.
constexpr const CompanyTable* FindCompanyTable(int choice) {
  for (const CompanyTable& table : kCompanyTables)
    if (table.choice == choice) return &table;
  return nullptr;
}

constexpr bool IsTableChoice(int choice) { return FindCompanyTable(choice) != nullptr; }

// The whole description of the table: the figures of its row, and what its
// describer says. Rows that have no labels of their own are each labelled
// with the description's row_label.
TableDescription DescriptionOf(const CompanyTable& table);

// Runs table `choice` through load, edit and save; nothing for a number
// that is no table. Text files are written through `host`.
void RunTable(core::Runtime& rt, int choice, dos::HostFiles& host = dos::RealHostFiles());

// --- What the tables share ---

// The tables of one row per record from record 1, its code in column 1 and
// the record's first two bytes (payment terms, VAT codes, discounts,
// currencies, counter-entries).
//
// LoadRows: row n from record n, by `fill`, as far as the file and the
// grid go; UsedCells the last row's last cell.
void LoadRows(TableFile& file, TableGrid& grid,
              const std::function<void(int row, const std::string& record)>& fill);

// SaveCodedRows: row n written as record n, from row 1 while column 1 is
// not empty and the record may be written, and the code index built again
// from the codes of the records as they then are, in one Save of the file
// (setupco_archives.h). `record` makes the row's record from the one the
// file has there (empty for a new one), under the error trap: a row that
// cannot be stored (a value its field cannot hold) keeps the record the
// file has, and the index keeps pointing at that record's own code.
void SaveCodedRows(core::Runtime& rt, TableFile& file, const TableGrid& grid,
                   const std::function<std::string(int row, const std::string& old)>& record);

// A ledger record's bytes (Record::kLength, blanks where it has no field).
template <class Record>
std::string Encoded(const Record& record) {
  std::string bytes(Record::kLength, ' ');
  record.Encode(bytes);
  return bytes;
}

// A one-character field from its cell: its first character, a blank for
// an empty cell.
char CharOf(const std::string& cell);

bool IsBlank(std::string_view text);

}  // namespace suite::tables
