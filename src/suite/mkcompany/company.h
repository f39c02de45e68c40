// A company as the writer lays it on a drive: tables, settings, parties and
// journals, every record in the form the suite's programs read it.
//
// Tests build a Company with exactly the records they need and hand it to
// WriteCompany (company_writer.h); the demo generator fills the same model
// at random. The factories give records as the bookkeeping programs write
// them: text fields blank-padded, the fields the VAT programs never read
// blank (text) or zero (numbers), so a record read back through the annex
// records decodes as the test wrote it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/archive_names.h"
#include "ledger/base_accounts.h"
#include "ledger/currency_record.h"
#include "ledger/records.h"
#include "ledger/vat_code.h"
#include "runtime/basic/amount.h"
#include "suite/mkcompany/telematic_settings.h"

namespace suite::company {

// One journal entry and its lines, numbered 0, 1, 2 ... in vector order.
struct Entry {
  ledger::JournalEntry journal;
  std::vector<ledger::VatLine> vat_lines;
  std::vector<ledger::AccountLine> account_lines;  // line 0: the party's account
};

struct Company {
  char drive = 'F';                  // DataDrive
  std::string company_code = "01";   // CompanyCode
  int year = 2003;                   // the working year
  int workstation = 1;               // its path file is DBGPATH<n>.SYS
  std::string template_dir = "TRK";  // TemplatePath is drive + ":\" + this + "\"
  std::filesystem::path layouts;     // host folder of the .TRK files to copy; empty: none

  std::vector<ledger::VatCodeRecord> vat_codes;  // TABIVA.SYS in record order
  std::vector<std::string> base_accounts;        // TCONTIcc.SYS records 1..n
  std::vector<ledger::CounterEntryRecord> counter_entries;
  std::vector<ledger::CurrencyRecord> currencies;  // TABMONEY.SYS in record order
  std::vector<std::string> exchange_settings;      // VAL_BASE.INI, one value a line
  std::vector<std::string> price_lists;            // LISTMAGA.INI, one value a line
  std::int16_t regime_code = 0;                    // POINTcc.SYS record 1
  std::int16_t pro_rata_setting = 0;               // POINTcc.SYS record 14
  int settings_records = 20;                       // POINTcc.SYS length in records (at least 14)
  std::optional<std::string> pro_rata_file;        // PRATAcc.SYS text; none: no file
  std::optional<float> flat_rate_pct;              // DFORFcc.SYS record 1; none: an empty file
  std::vector<ledger::AccountRecord> chart;        // PDCcc.DAT
  std::vector<ledger::CustomerRecord> customers;   // CLIcc.DAT
  std::vector<ledger::SupplierRecord> suppliers;   // FORcc.DAT
  std::map<int, std::vector<Entry>> journals;      // by year: MOV/MVI/MVC y cc
  // TELTAB.SYS on the drive (none written when empty), and a directory to
  // make for the telematic files (none when empty), "\IVC".
  std::vector<TelematicSettings> telematic_settings;
  std::string telematic_dir;
};

// The company's standard tables (standard_tables.h), chart of general
// accounts and settings 0; no parties and no journal.
Company BaseCompany(std::string_view company_code = "01", int year = 2003);

// The names of the archives of the company, its work date being 31
// December of its year.
ledger::ArchiveInputs InputsOf(const Company& company);

// The last digit of a year, as the yearly file names carry it.
char YearDigitOf(int year);

// TemplatePath: "F:\TRK\".
std::string TemplatePath(const Company& company);

ledger::VatCodeRecord VatCode(std::string_view code, float rate, float non_deductible_pct,
                              std::string_view description, char special_regime = ' ',
                              char annex_kind = '1');

// The identity part of a customer or supplier record.
struct PartyData {
  std::string name;             // field 1, 30: the key of the party index
  std::string account;          // PartyAccount
  std::string fiscal_code;      // 16
  std::string vat_number;       // 11, blank for none
  std::string address;          // 30
  std::string postcode;         // 5
  std::string province;         // 2
  std::string town;             // 25
  bool natural_person = false;  // field 11: "S"
};

ledger::CustomerRecord NewCustomer(const PartyData& party);
ledger::SupplierRecord NewSupplier(const PartyData& party);

// Field 1 of a party record (the name), as stored.
std::string PartyName(const ledger::CustomerRecord& customer);
std::string PartyName(const ledger::SupplierRecord& supplier);

// An account of the chart: code, description, kind; the four amounts 0.
ledger::AccountRecord NewAccount(std::string_view account, std::string_view description, char kind);

// A journal entry with every text blank.
ledger::JournalEntry NewJournalEntry();
ledger::VatLine NewVatLine(std::string_view vat_code, basic::Amount taxable, basic::Amount vat);
ledger::AccountLine NewAccountLine(std::string_view account, std::string_view description,
                                   basic::Amount debit, basic::Amount credit);

// One VAT line as a test names it.
struct LineFields {
  std::string vat_code;
  basic::Amount taxable;
  basic::Amount vat;
};

// One journal entry as a test names it. MakeEntry gives the journal record
// and the lines: the VAT lines in order, and account lines made of line 0
// on `party_account`, one revenue (or cost) line per VAT line and one line
// on the VAT account when the VAT is not nil, debit and credit as the
// register type and the sign want them.
struct EntryFields {
  std::string date;                          // EntryDate "DD/MM/YY"
  std::string register_code;                 // "V1", "A2", "C1", "D3"
  std::optional<std::string> party_account;  // line 0; none: no account lines at all
  std::vector<LineFields> lines;
  std::string cause_code;       // "FV", "FD", ...
  bool negative = false;        // EntrySign "-"
  std::string document_date;    // empty: the entry date
  bool cancelled = false;       // CancelMark "****"
  std::string text;             // EntryText
  std::string document_number;  // the 8 characters at offset 43
};

Entry MakeEntry(const EntryFields& given);

}  // namespace suite::company
