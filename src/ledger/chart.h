// AccountRecord: one account of the chart of accounts (PDC + company code +
// ".DAT", 73-byte records, index PDC + company code on channel 3).
//
// The chart belongs to the company's archives but no VAT program reads it;
// the record is carried whole so that a tool can move it without knowing
// its fields.
//
// | offset | width | field       | encoding          |
// |--------|-------|-------------|-------------------|
// | 0      | 10    | (not read)  | text              |
// | 10     | 30    | (not read)  | text              |
// | 40     | 1     | (not read)  | text              |
// | 41     | 8     | (not read)  | amount (double)   |
// | 49     | 8     | (not read)  | amount (double)   |
// | 57     | 8     | (not read)  | amount (double)   |
// | 65     | 8     | (not read)  | amount (double)   |
#pragma once

#include <array>
#include <span>

namespace suite::ledger {

struct AccountRecord {
  static constexpr int kLength = 73;

  std::array<char, kLength> stored{};  // the record as decoded

  static AccountRecord Decode(std::span<const char> record);
  void Encode(std::span<char> record) const;
};

}  // namespace suite::ledger
