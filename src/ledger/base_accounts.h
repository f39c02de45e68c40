// The base-account file and the counter-entry file of a company.
//
// Base accounts: CompanyFileName("TCONTI", code) + ".SYS", 10-byte records,
// each one text value (an account code, or the code a row's note names),
// left-aligned and blank-padded; no index. The record number is the value's
// place in the two base-account tables:
//
// | records | table  | rows   | column                                   |
// |---------|--------|--------|------------------------------------------|
// | 1-20    | first  | 1-20   | 1, "Conto Iniziale"                      |
// | 21-40   | first  | 1-20   | 2, "Conto Finale" (or the row's note)    |
// | 41-50   | second | 1-10   | 1, "Codice Conto"                        |
// | 51-60   | second | 1-10   | 2, "Codice Iva (Semplificate)"           |
//
// Counter-entries: "TCPAR" + company code (whole, not cut to eight) +
// ".SYS", 12-byte records, index TCPAR + code keyed by CounterType.
//
// | offset | width | field          | encoding                           |
// |--------|-------|----------------|------------------------------------|
// | 0      | 2     | CounterType    | text, upper case, "A " for code a  |
// | 2      | 10    | CounterAccount | text, the account code             |
#pragma once

#include <span>
#include <string>

namespace suite::ledger {

// Records of the base-account file the VAT programs read.
inline constexpr int kCustomersAccountRecord = 1;       // row "Clienti", column 1
inline constexpr int kSuppliersAccountRecord = 2;       // row "Fornitori", column 1
inline constexpr int kDeferredInvoiceCauseRecord = 26;  // note "Caus.Diff" of row 6

// Where each part of the two tables starts.
inline constexpr int kFirstTableRows = 20;
inline constexpr int kFirstTableColumn2Record = 21;
inline constexpr int kSecondTableFirstRecord = 41;
inline constexpr int kSecondTableVatCodeRecord = 51;

struct BaseAccountRecord {
  static constexpr int kLength = 10;

  std::string value;  // 10

  static BaseAccountRecord Decode(std::span<const char> record);
  void Encode(std::span<char> record) const;
};

struct CounterEntryRecord {
  static constexpr int kLength = 12;

  std::string counter_type;     // 2
  std::string counter_account;  // 10

  static CounterEntryRecord Decode(std::span<const char> record);
  void Encode(std::span<char> record) const;
};

}  // namespace suite::ledger
