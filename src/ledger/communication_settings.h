// The company settings the communication is computed with, read from the
// data drive at the start of a run.
//
// | setting          | where                                              |
// |------------------|----------------------------------------------------|
// | regime_code      | POINT cc .SYS record 1 (int16)                     |
// | pro_rata_setting | POINT cc .SYS record 14 (int16)                    |
// | per_activity     | environment GPRORATA is "99"                       |
// | activity_rates   | PRATA cc .SYS: numbers separated by commas or line |
// |                  | ends, into activities 0, 1, ... (at most nine; 9   |
// |                  | always stays 0); read only when per_activity       |
// | deferred_cause   | base-account file record 26, trailing blanks off   |
// | rounding_unit    | rounding text of the first currency group          |
// | flat rate        | DFORF cc .SYS record 1 (single), RegimeCode 3 only |
//
// Reading (each file opened, read and closed; every statement under the
// error trap, so a locked file waits in the error box):
//  1. A random-access file that is missing is created empty, as the DOS
//     programs did, and a record past its end reads as zero bytes: a
//     missing settings file is RegimeCode 0 and ProRataSetting 0, a missing
//     flat-rate file a rate of 0, a base-account file shorter than 26
//     records no deferred-invoice cause.
//  2. A statement abandoned in the error box (Esc) leaves its setting 0 or
//     empty and the run goes on; a file whose open was abandoned is not
//     read.
//  3. The per-activity file is read item by item; an item that is not a
//     number counts 0, and what is left after the ninth number, blank lines
//     at the end included, is never read. A missing per-activity file is
//     an error (53) for the box: no rates are made up.
//  4. The flat rate is the single of record 1 turned into text by the
//     number-to-text conversion and read back, as the original did; an
//     empty file is 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/communication_rules.h"
#include "runtime/core/runtime.h"

namespace suite::ledger {

inline constexpr int kMaxActivityRates = 9;  // activities 0..8 from the file
inline constexpr std::string_view kPerActivityVariable = "GPRORATA";
inline constexpr std::string_view kPerActivityValue = "99";

struct VatCommSettings {
  std::int16_t regime_code = 0;
  std::int16_t pro_rata_setting = 0;
  bool per_activity = false;
  ActivityRates activity_rates{};
  std::string deferred_cause;  // empty: no deferred-invoice scan
  std::string rounding_unit;   // BaseRoundingUnit
};

// The per-activity file's numbers (rule 3) from its items, in order.
ActivityRates RatesFromItems(const std::vector<std::string>& items);

// Everything but the flat rate.
VatCommSettings ReadSettings(core::Runtime& rt);

// Rule 4.
double ReadFlatRate(core::Runtime& rt);

}  // namespace suite::ledger
