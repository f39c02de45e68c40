// The company's flat-rate and pro-rata rules, applied to the VAT due and
// the VAT deducted once the journal has been read.
//
// R(x) is x rounded to the base currency's rounding unit (RoundAmount with
// the rounding text of the first currency group). Every product is exact in
// fixed point: a percentage kept as a single counts as the decimal it shows
// (SingleAsDecimal), the product is rounded once to the ten-thousandth.
//
// Flat rate (RegimeCode 3), with p the flat-rate percentage:
//   VatDue = R(VatDue x p / 100), VatDeducted = 0.
//
// Pro-rata, only when ProRataSetting is not 0:
//   per activity (GPRORATA "99"): VatDeducted = sum over the activities i
//     of R(ActivityVat[i] x ActivityProRata[i] / 100);
//   999 (the computed pro-rata was nothing): VatDeducted = 0;
//   positive s: VatDeducted = R(VatDeducted x s / 100);
//   negative s (the rule applies to activity 1 only): VatDeducted = the
//     sum of ActivityVat[i] for every i but 1, plus R(ActivityVat[1] x q /
//     100), where q = ActivityOneRate(s).
//
// ActivityOneRate(s): the closing program stores the pro-rata value negated
// when the rule applies to activity 1 alone, so q is the value itself, |s|.
// -999 is 999 negated, "the computed pro-rata was nothing", so q = 0.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "communication/line_rules.h"

namespace suite::communication {

inline constexpr std::int16_t kRegimeQuarterTransport = 2;  // adds last quarter's transport VAT
inline constexpr std::int16_t kRegimeFlatRate = 3;          // VAT due at a flat rate

using ActivityRates = std::array<float, kActivities>;

void ApplyFlatRate(CommunicationTotals& totals, double flat_rate, std::string_view unit);

void ApplyProRata(CommunicationTotals& totals, std::int16_t setting, bool per_activity,
                  const ActivityRates& rates, std::string_view unit);

double ActivityOneRate(std::int16_t setting);

}  // namespace suite::communication
