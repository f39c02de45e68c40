// The line archives of the journal and their key.
//
// VatLine: MVI + year digit + company code + ".DAT", 22-byte records, index
// on channel 4. AccountLine: MVC + year digit + company code + ".DAT",
// 60-byte records, index on channel 6. Both indexes are keyed by LineKey
// (8 characters) and are created with "C\" + name + "\8\1\A\" + channel
// when the data file is empty. Line 0 of an entry's account lines holds the
// account of the document's customer or supplier.
//
// VatLine:
// | offset | width | field        | encoding                               |
// |--------|-------|--------------|----------------------------------------|
// | 0      | 4     | (not read)   | 4 bytes                                |
// | 4      | 8     | LineTaxable  | amount (double)                        |
// | 12     | 2     | LineVatCode  | text, key of TABIVA.SYS in upper case  |
// | 14     | 8     | LineVat      | amount (double)                        |
//
// AccountLine:
// | offset | width | field        | encoding                               |
// |--------|-------|--------------|----------------------------------------|
// | 0      | 4     | (not read)   | 4 bytes                                |
// | 4      | 10    | LineAccount  | text, sub-account of the chart         |
// | 14     | 30    | (not read)   | text                                   |
// | 44     | 8     | (not read)   | amount                                 |
// | 52     | 8     | (not read)   | amount                                 |
//
// A code or account whose first character is code 32 or lower is blank: a
// VAT line without VAT code, an account line without account.
//
// LineKey(r, n): r right-aligned in 5 characters, then n right-aligned in 3,
// blank-padded on the left ("    5  7" for line 7 of record 5). Records are
// keyed from 1 to 99 999 and lines from 0 to 999; any other number cannot
// be keyed and raises Illegal function call (5), because a key cut to its
// width would name another entry's lines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "runtime/basic/amount.h"

namespace suite::ledger {

inline constexpr int kLineKeyLength = 8;
inline constexpr std::int64_t kMaxKeyedRecord = 99999;
inline constexpr int kMaxKeyedLine = 999;

std::string LineKey(std::int64_t journal_record, int line_number);

// LineKey written in place, for a scan that looks for every line of the
// entries it reads: the entry's five characters once per entry, the line
// number's three once per line. Both raise as LineKey does.
class LineKeyText {
 public:
  LineKeyText() { text_.fill(' '); }

  void SetEntry(std::int64_t journal_record);
  // The key of line `line_number` of the entry set last, valid until the
  // next call.
  std::string_view Line(int line_number);

 private:
  std::array<char, kLineKeyLength> text_;
};

struct VatLine {
  static constexpr int kLength = 22;

  static constexpr std::size_t kLineTaxableAt = 4;
  static constexpr std::size_t kLineVatCodeAt = 12;
  static constexpr std::size_t kLineVatAt = 14;

  basic::Amount line_taxable;
  std::string line_vat_code;  // 2
  basic::Amount line_vat;
  std::array<char, kLength> stored{};  // the record as decoded

  static VatLine Decode(std::span<const char> record);
  void Encode(std::span<char> record) const;

  // The first character of LineVatCode is above code 32.
  bool HasVatCode() const;
};

struct AccountLine {
  static constexpr int kLength = 60;

  static constexpr std::size_t kLineAccountAt = 4;

  std::string line_account;            // 10
  std::array<char, kLength> stored{};  // the record as decoded

  static AccountLine Decode(std::span<const char> record);
  void Encode(std::span<char> record) const;

  // The first character of LineAccount is above code 32.
  bool HasAccount() const;
};

}  // namespace suite::ledger
