// Customer and supplier records, and the annex totals they carry.
//
// Customers: CLI + company code + ".DAT", 341-byte records, index on
// channel 5. Suppliers: FOR + company code + ".DAT", 321-byte records, index
// on channel 7. Both indexes are created with key length 30 when the data
// file is empty; the VAT programs never search them by key, they take
// records 1 to the number of keys ("T\5", "T\7") as the parties.
//
// Both records are laid out from a list of display widths, one per field,
// the fields following one another without gaps; the numeric fields are
// stored in 4 bytes (a single) or 8 bytes (a double) whatever their display
// width. The lists below are the ones the annex program maps the records
// with, and the offsets used here are computed from them; the static checks
// at the end hold them to the layout:
//
// | offset    | width | field                      | encoding          |
// |-----------|-------|----------------------------|-------------------|
// | 0         | 60    | (not read)                 | text              |
// | 60        | 10    | PartyAccount               | text              |
// | 70        | 92    | (not read)                 | text              |
// | 162       | 16    | FiscalCode                 | text              |
// | 178       | 11    | VatNumber                  | text, blank: none |
// | 189       | 34    | (not read)                 | text              |
// | customers                                                          |
// | 223       | 30    | (not read)                 | text, 4-byte nos. |
// | 253       | 44    | SameYearGroup              | AnnexGroup        |
// | 297       | 44    | OtherYearGroup             | AnnexGroup        |
// | suppliers                                                          |
// | 223       | 10    | (not read)                 | text              |
// | 233       | 44    | SameYearGroup              | AnnexGroup        |
// | 277       | 44    | OtherYearGroup             | AnnexGroup        |
//
// AnnexGroup, 44 bytes:
// | +0  | 8 | AnnexTaxable    | amount: lines of annex kind 1 or 4        |
// | +8  | 8 | AnnexVat        | amount: VAT of the same lines             |
// | +16 | 8 | AnnexExempt     | amount: lines of annex kind 2             |
// | +24 | 8 | AnnexNonTaxable | amount: lines of annex kind 3             |
// | +32 | 8 | AnnexDocTotal   | amount: taxable + VAT, kind not 0         |
// | +40 | 4 | AnnexDocCount   | count (single): documents                 |
//
// SameYearGroup sums the documents dated in the year of their registration,
// OtherYearGroup those dated in another year. The annex program keeps only
// the first four amounts of OtherYearGroup; its total and count keep what
// the file holds, which Encode preserves (record_fields.h, rule 3).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "runtime/basic/amount.h"

namespace suite::ledger {

// Display widths, field by field, as the annex program lists them.
inline constexpr std::array<int, 36> kCustomerFieldWidths = {
    30, 30, 10, 30, 30, 5, 2,  25, 16, 11, 1,  1, 30, 2,  1,  6,  1,  1,
    5,  5,  5,  5,  1,  5, 16, 16, 16, 16, 16, 5, 16, 16, 16, 16, 16, 4};
inline constexpr std::array<int, 28> kSupplierFieldWidths = {30, 30, 10, 30, 30, 5,  2,  25, 16, 11,
                                                             1,  1,  30, 2,  5,  5,  16, 16, 16, 16,
                                                             16, 5,  16, 16, 16, 16, 16, 4};

// Field numbers (from 1) of the numeric fields and their stored widths.
inline constexpr std::array<int, 5> kCustomerSingleFields = {16, 19, 20, 24, 30};
inline constexpr std::array<int, 10> kCustomerDoubleFields = {25, 26, 27, 28, 29,
                                                              31, 32, 33, 34, 35};
inline constexpr std::array<int, 1> kSupplierSingleFields = {22};
inline constexpr std::array<int, 10> kSupplierDoubleFields = {17, 18, 19, 20, 21,
                                                              23, 24, 25, 26, 27};

// Stored widths: the display width, or 4 / 8 for the numeric fields.
template <std::size_t N, std::size_t S, std::size_t D>
constexpr std::array<int, N> StoredWidths(const std::array<int, N>& display,
                                          const std::array<int, S>& singles,
                                          const std::array<int, D>& doubles) {
  std::array<int, N> out = display;
  for (int f : singles) out[static_cast<std::size_t>(f - 1)] = 4;
  for (int f : doubles) out[static_cast<std::size_t>(f - 1)] = 8;
  return out;
}

// Offset of field `number` (from 1); number N + 1 gives the record length.
template <std::size_t N>
constexpr std::size_t FieldOffset(const std::array<int, N>& stored, int number) {
  std::size_t offset = 0;
  for (int i = 0; i + 1 < number; ++i)
    offset += static_cast<std::size_t>(stored[static_cast<std::size_t>(i)]);
  return offset;
}

inline constexpr auto kCustomerStoredWidths =
    StoredWidths(kCustomerFieldWidths, kCustomerSingleFields, kCustomerDoubleFields);
inline constexpr auto kSupplierStoredWidths =
    StoredWidths(kSupplierFieldWidths, kSupplierSingleFields, kSupplierDoubleFields);

// Where the fields the VAT programs use lie, for one kind of party.
struct PartyLayout {
  std::size_t length;
  std::size_t party_account;     // field 3, 10 characters
  std::size_t fiscal_code;       // field 9, 16 characters
  std::size_t vat_number;        // field 10, 11 characters
  std::size_t same_year_group;   // 44 bytes
  std::size_t other_year_group;  // 44 bytes
};

inline constexpr PartyLayout kCustomerLayout = {
    FieldOffset(kCustomerStoredWidths, 37), FieldOffset(kCustomerStoredWidths, 3),
    FieldOffset(kCustomerStoredWidths, 9),  FieldOffset(kCustomerStoredWidths, 10),
    FieldOffset(kCustomerStoredWidths, 25), FieldOffset(kCustomerStoredWidths, 31)};
inline constexpr PartyLayout kSupplierLayout = {
    FieldOffset(kSupplierStoredWidths, 29), FieldOffset(kSupplierStoredWidths, 3),
    FieldOffset(kSupplierStoredWidths, 9),  FieldOffset(kSupplierStoredWidths, 10),
    FieldOffset(kSupplierStoredWidths, 17), FieldOffset(kSupplierStoredWidths, 23)};

struct AnnexGroup {
  static constexpr int kLength = 44;

  basic::Amount taxable;      // AnnexTaxable
  basic::Amount vat;          // AnnexVat
  basic::Amount exempt;       // AnnexExempt
  basic::Amount non_taxable;  // AnnexNonTaxable
  basic::Amount doc_total;    // AnnexDocTotal
  float doc_count = 0.0f;     // AnnexDocCount

  bool operator==(const AnnexGroup&) const = default;
};

// What the records of both kinds of party hold; each kind has its own
// length.
template <int Length>
struct PartyFields {
  static constexpr int kLength = Length;

  std::string party_account;  // 10
  std::string fiscal_code;    // 16
  std::string vat_number;     // 11
  AnnexGroup same_year;
  AnnexGroup other_year;
  std::array<char, kLength> stored{};  // the record as decoded
};

struct CustomerRecord : PartyFields<341> {
  static CustomerRecord Decode(std::span<const char> record);
  void Encode(std::span<char> record) const;

  // A final consumer: FiscalCode without trailing blanks is 16 characters
  // long (a natural person's code) and VatNumber is blank. Any other
  // customer, one with an 11-digit company code included, is a VAT subject.
  bool IsFinalConsumer() const;
};

struct SupplierRecord : PartyFields<321> {
  static SupplierRecord Decode(std::span<const char> record);
  void Encode(std::span<char> record) const;
};

// The lists must give the layout the other programs of the suite write.
static_assert(kCustomerLayout.length == CustomerRecord::kLength);
static_assert(kSupplierLayout.length == SupplierRecord::kLength);
static_assert(kCustomerLayout.party_account == 60 && kSupplierLayout.party_account == 60);
static_assert(kCustomerLayout.fiscal_code == 162 && kSupplierLayout.fiscal_code == 162);
static_assert(kCustomerLayout.vat_number == 178 && kSupplierLayout.vat_number == 178);
static_assert(kCustomerLayout.same_year_group == 253 && kCustomerLayout.other_year_group == 297);
static_assert(kSupplierLayout.same_year_group == 233 && kSupplierLayout.other_year_group == 277);
// Each group is five doubles and a single, in one run.
static_assert(FieldOffset(kCustomerStoredWidths, 30) == 253 + 40 &&
              FieldOffset(kCustomerStoredWidths, 36) == 297 + 40);
static_assert(FieldOffset(kSupplierStoredWidths, 22) == 233 + 40 &&
              FieldOffset(kSupplierStoredWidths, 28) == 277 + 40);
static_assert(kCustomerStoredWidths[29] == 4 && kCustomerStoredWidths[35] == 4);
static_assert(kSupplierStoredWidths[21] == 4 && kSupplierStoredWidths[27] == 4);

}  // namespace suite::ledger
