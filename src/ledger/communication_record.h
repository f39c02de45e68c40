// CommunicationRecord: one annual VAT communication, as the communication
// program appends it to IVAAN + company code + ".DAT" (200-byte records,
// numbered from 1, no index) and the telematic program reads and marks it.
//
// 31 fields laid one after another by the width list kFieldWidths; "double"
// is an 8-byte little-endian IEEE double, "text" is blank-padded:
//
// | no. | offset | width | type   | content when appended                   |
// |-----|--------|-------|--------|-----------------------------------------|
// | 1   | 0      | 4     | text   | year: last four characters of WorkDate  |
// | 2-4 | 4      | 1 x 3 | text   | blank marks                             |
// | 5   | 7      | 16    | text   | blank (fiscal code, entered later)      |
// | 6   | 23     | 11    | text   | blank (11-digit number, entered later)  |
// | 7   | 34     | 2     | text   | blank (2-digit code, entered later)     |
// | 8   | 36     | 8     | double | ActiveTotal                             |
// | 9   | 44     | 8     | double | ActiveNonTaxable                        |
// | 10  | 52     | 8     | double | ActiveExempt                            |
// | 11  | 60     | 8     | double | ActiveIntraEu                           |
// | 12  | 68     | 8     | double | PassiveTotal                            |
// | 13  | 76     | 8     | double | PassiveNonTaxable                       |
// | 14  | 84     | 8     | double | PassiveExempt                           |
// | 15  | 92     | 8     | double | PassiveIntraEu                          |
// | 16  | 100    | 8     | double | GoldSilverTaxable                       |
// | 17  | 108    | 8     | double | GoldSilverVat                           |
// | 18  | 116    | 8     | double | VatDue                                  |
// | 19  | 124    | 8     | double | VatDeducted                             |
// | 20  | 132    | 8     | double | 0 (an amount entered later)             |
// | 21  | 140    | 8     | double | 0 (an amount entered later)             |
// | 22-24 | 148  | 1 x 3 | text   | blank marks                             |
// | 25  | 151    | 8     | text   | blank (a date "DD/MM/YY", entered later)|
// | 26  | 159    | 1     | text   | blank mark                              |
// | 27  | 160    | 2     | text   | blank (telematic settings entry)        |
// | 28  | 162    | 1     | text   | transmitted mark: "1" once sent         |
// | 29  | 163    | 8     | double | ScrapTaxable                            |
// | 30  | 171    | 8     | double | ScrapVat                                |
// | 31  | 179    | 21    | text   | blank, not used                         |
//
// Invariants:
//  1. The width list adds up to the record length (checked at compile
//     time); every field number outside 1..31 raises Subscript out of
//     range (9).
//  2. A total is stored as a whole number of units: SetTotal rounds it to
//     the unit "1" (halves away from zero) before storing the double.
//  3. A mark counts as set when it holds "X" in either case (fields 2-4,
//     22-24, 26); field 28 counts as transmitted when it holds "1".
//  4. Decode and Encode copy the 200 bytes as they are.
//
// The communication program hands the record it appended to the form
// program in NextProgramParam: "VATCOMM.DBG\!NR" + the record number as
// the number-to-text conversion writes it (a single, with its leading
// blank): "VATCOMM.DBG\!NR 1".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "runtime/basic/amount.h"

namespace suite::ledger {

inline constexpr std::array<int, 31> kFieldWidths = {4, 1, 1, 1, 16, 11, 2,  // 1-7
                                                     8, 8, 8, 8, 8,  8,  8, 8, 8, 8,
                                                     8, 8, 8, 8,                        // 8-21
                                                     1, 1, 1, 8, 1,  2,  1, 8, 8, 21};  // 22-31

constexpr int SumOfWidths() {
  int sum = 0;
  for (int w : kFieldWidths) sum += w;
  return sum;
}

// The fourteen totals, by the number of the field that holds each.
enum class Total : int {
  kActiveTotal = 8,
  kActiveNonTaxable = 9,
  kActiveExempt = 10,
  kActiveIntraEu = 11,
  kPassiveTotal = 12,
  kPassiveNonTaxable = 13,
  kPassiveExempt = 14,
  kPassiveIntraEu = 15,
  kGoldSilverTaxable = 16,
  kGoldSilverVat = 17,
  kVatDue = 18,
  kVatDeducted = 19,
  kScrapTaxable = 29,
  kScrapVat = 30,
};

inline constexpr std::array<Total, 14> kTotals = {
    Total::kActiveTotal,   Total::kActiveNonTaxable, Total::kActiveExempt,
    Total::kActiveIntraEu, Total::kPassiveTotal,     Total::kPassiveNonTaxable,
    Total::kPassiveExempt, Total::kPassiveIntraEu,   Total::kGoldSilverTaxable,
    Total::kGoldSilverVat, Total::kVatDue,           Total::kVatDeducted,
    Total::kScrapTaxable,  Total::kScrapVat};

struct CommunicationRecord {
  static constexpr int kLength = 200;
  static constexpr int kFieldCount = 31;
  static constexpr int kYearField = 1;
  static constexpr int kDateField = 25;  // text, although 8 bytes wide
  static constexpr int kTransmittedField = 28;

  std::array<char, kLength> bytes{};

  // A record as the communication program appends it (before its totals):
  // every 8-byte field but 25 the double 0, every other field blanks, field
  // 1 the last four characters of the work date.
  static CommunicationRecord NewForYear(std::string_view work_date);

  static CommunicationRecord Decode(std::span<const char> record);  // 200 bytes, else 5
  void Encode(std::span<char> record) const;                        // 200 bytes, else 5

  static std::size_t FieldOffset(int field);
  static std::size_t FieldWidth(int field);

  // Field n as stored, and stored blank-padded or cut to its width.
  std::string_view Field(int field) const;
  void SetField(int field, std::string_view value);

  // A double field (8-21, 29, 30) as an amount; 5 for any other field, 6
  // for bytes that hold no amount.
  basic::Amount AmountField(int field) const;

  basic::Amount GetTotal(Total total) const;
  void SetTotal(Total total, basic::Amount value);  // rounded to the unit

  std::string_view Year() const;
  bool IsMarkSet(int field) const;
  bool IsTransmitted() const;
  void MarkTransmitted();
};

static_assert(SumOfWidths() == CommunicationRecord::kLength);

inline constexpr std::string_view kCommunicationHandOverPrefix = "VATCOMM.DBG\\!NR";

// The NextProgramParam that hands record `record` on.
std::string CommunicationHandOverParam(std::int64_t record);

}  // namespace suite::ledger
