// The year's VAT totals written by the annex program.
//
// VatProgressive: PROGA (purchases), PROGV (sales), PROGC (receipts) and
// PROGS, each + company code + ".SYS", 16-byte records, no index. Record n
// holds the totals of the VAT code that is record n of TABIVA.SYS, so a
// code moved to another row of the table finds other totals.
//
// | offset | width | field       | encoding         |
// |--------|-------|-------------|------------------|
// | 0      | 8     | ProgTaxable | amount (double)  |
// | 8      | 8     | ProgVat     | amount (double)  |
//
// AnnexSummary: IMPAL + company code + ".SYS", 60-byte records; only record
// 1 is used.
//
// | offset | width | field           | encoding                          |
// |--------|-------|-----------------|-----------------------------------|
// | 0      | 4     | Kind9Count      | count (single): lines of kind 9   |
// | 4      | 8     | Kind9Taxable    | amount                            |
// | 12     | 8     | Kind9Vat        | amount                            |
// | 20     | 8     | Kind9Total      | amount: taxable + VAT             |
// | 28     | 8     | ConsumerTaxable | amount: to final consumers        |
// | 36     | 8     | ConsumerVat     | amount                            |
// | 44     | 8     | SubjectTaxable  | amount: to VAT-registered parties |
// | 52     | 8     | SubjectVat      | amount                            |
//
// Amounts and counts keep their stored bytes while their value is
// unchanged (record_fields.h).
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "runtime/basic/amount.h"

namespace suite::ledger {

struct VatProgressive {
  static constexpr int kLength = 16;

  basic::Amount prog_taxable;
  basic::Amount prog_vat;
  std::array<char, kLength> stored{};  // the record as decoded

  static VatProgressive Decode(std::span<const char> record);
  void Encode(std::span<char> record) const;
};

inline constexpr int kAnnexSummaryRecord = 1;

struct AnnexSummary {
  static constexpr int kLength = 60;

  float kind9_count = 0.0f;
  basic::Amount kind9_taxable;
  basic::Amount kind9_vat;
  basic::Amount kind9_total;
  basic::Amount consumer_taxable;
  basic::Amount consumer_vat;
  basic::Amount subject_taxable;
  basic::Amount subject_vat;
  std::array<char, kLength> stored{};  // the record as decoded

  static AnnexSummary Decode(std::span<const char> record);
  void Encode(std::span<char> record) const;
};

}  // namespace suite::ledger
