// The pro-rata pass of a final closing and the value it stores.
//
// The pass (ProRataPass), over every journal entry from 1 January of the
// working year on ("G\1\1\" + yy + "0101", then "N\1" while DbStatus is 0;
// status 13 means there is none):
//   1. Only entries of the sales ("V") and receipts ("C") registers count;
//      the cancel mark is not looked at.
//   2. A negative ProRataSetting means the rule applies to activity 1 only:
//      then only entries of register digit 1 count (the second character of
//      RegisterCode, ledger::RegisterDigit).
//   3. Each VAT line of a counted entry ("S\1\4\" + LineKey, lines 0, 1, 2
//      ... until one is not found) adds sign x LineTaxable to A, the sales
//      and receipts total, and also to B, the pro-rata total, when its code
//      has SpecialRegime "P" (sign -1 for EntrySign "-"). A line without VAT
//      code (blank or control first character) has nothing to look up and
//      is passed over. A code that "S\1\2\" does not find is error 97,
//      "Codice Iva Mancante in Tabella": Enter looks it up again, Esc passes
//      over the line. A code found is kept for the rest of the pass
//      (ledger::VatCodeCache).
//   4. A read abandoned in the box passes over the entry or line it was for.
//      Journal records beyond 99 999 have no lines (no LineKey names them).
//
// The value (ProRataValue) is the percentage of the year's purchase VAT
// that may be deducted, the share of the sales and receipts that are not
// on "P" codes, as the communication program applies it:
//   - B of 0 or less: 0, the rule does not apply (everything deductible);
//   - A not above B: 999, nothing deductible;
//   - otherwise (A - B) / A x 100 to a whole number, up only when the
//     fraction is above one half (79.5 is 79, 79.51 is 80), worked out
//     exactly on the ten-thousandths; 0 from the rounding is 999.
// A negative setting negates the value. Every value fits record 14.
//
// What is stored (FinalClosing): the value, in record 14 under its lock,
// except for a negative setting when no entry of activity 1 counted:
// nothing was measured, and the setting says the rule applies per
// activity, which the communication program reads. A lock given up in the
// box leaves the record as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/basic/amount.h"
#include "runtime/core/runtime.h"

namespace suite::closing {

inline constexpr char kActivityOneDigit = '1';

struct ProRataSums {
  basic::Amount sales_total;     // A
  basic::Amount pro_rata_total;  // B
  std::int64_t entries_read = 0;
  std::int64_t entries_counted = 0;
  std::int64_t lines_added = 0;
};

ProRataSums ProRataPass(core::Runtime& rt, std::int16_t setting);

std::int16_t ProRataValue(const ProRataSums& sums, std::int16_t setting);

struct FinalClosingResult {
  ProRataSums sums;
  std::int16_t value = 0;               // what the pass computed
  std::optional<std::int16_t> written;  // what record 14 now holds, when written
};

// The pass, the value and the write of record 14.
FinalClosingResult FinalClosing(core::Runtime& rt, std::int16_t setting);

}  // namespace suite::closing
