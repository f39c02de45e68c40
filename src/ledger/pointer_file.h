// PointerFile: the company's settings, POINT + company code + ".SYS".
//
// Record n (2 bytes) holds setting n as a signed 16-bit little-endian
// integer. The VAT programs use two records:
//
// | record | setting        | meaning                                      |
// |--------|----------------|----------------------------------------------|
// | 1      | RegimeCode     | VAT regime of the company (read by VATCOMM)   |
// | 14     | ProRataSetting | 0: no pro-rata; 1..100: the percentage of    |
// |        |                | VAT deducted; 999: nothing deductible;       |
// |        |                | negative when the rule applies per activity  |
//
// ProRataSetting is written by the final closing under a record lock.
#pragma once

#include <cstdint>
#include <span>

namespace suite::ledger {

inline constexpr int kRegimeCodeRecord = 1;
inline constexpr int kProRataSettingRecord = 14;

inline constexpr std::int16_t kProRataNone = 0;                 // the rule does not apply
inline constexpr std::int16_t kProRataNothingDeductible = 999;  // nothing deductible

// A value the closing program writes: 0, 1..100, 999, or one of the last
// two negated. Anything else is no share of VAT deducted: the old closing
// stored sales over exempt sales (400 for a quarter exempt), and a value
// above 100 applied as a percentage deducts more VAT than the purchases
// carry.
constexpr bool IsProRataSetting(std::int16_t value) {
  const int v = value < 0 ? -value : value;
  return v <= 100 || v == kProRataNothingDeductible;
}

struct PointerSetting {
  static constexpr int kLength = 2;

  std::int16_t value = 0;

  static PointerSetting Decode(std::span<const char> record);
  void Encode(std::span<char> record) const;
};

}  // namespace suite::ledger
