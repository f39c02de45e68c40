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

struct PointerSetting {
  static constexpr int kLength = 2;

  std::int16_t value = 0;

  static PointerSetting Decode(std::span<const char> record);
  void Encode(std::span<char> record) const;
};

}  // namespace suite::ledger
