// The pro-rata value from the two totals of the pass: the percentage of
// VAT deducted.
#include "closing/pro_rata.h"

#include <gtest/gtest.h>

#include <limits>

namespace suite::closing {
namespace {

using basic::Amount;

// One row of the table: two totals and a setting, and the value ProRataValue must return for them.
// The value is 100 * (A - B) / A, with two results outside that formula: 0 when B is not above
// zero, and 999 when A is not above B or the percentage rounds to 0.
struct ValueCase {
  Amount sales_total;     // A
  Amount pro_rata_total;  // B
  // Only the sign matters in these rows: the same totals give 75 with 80 and -75 with -40. The 999
  // turns negative too.
  std::int16_t setting;
  std::int16_t value;
};

Amount Money(const char* text) { return Amount::FromText(text); }

// An exact half goes down: 79.5 gives 79 and 79.51 gives 80. B is tested before A, so two negative
// totals give 0, while a negative A with a positive B gives 999.
TEST(ProRataValue, ThePercentageOfTheSalesNotOnProRataCodes) {
  // The largest amount that fits: multiplying its units by 100 in 64 bits would overflow, so the
  // last rows fail if the percentage is computed that way.
  const Amount most = Amount::FromUnits(std::numeric_limits<std::int64_t>::max());
  for (const ValueCase& c : {
           ValueCase{Money("1000000"), Money("250000"), 80, 75},
           ValueCase{Money("1000"), Money("205"), 80, 79},          // 79.5: down
           ValueCase{Money("10000"), Money("2049"), 80, 80},        // 79.51: up
           ValueCase{Money("40"), Money("29"), 80, 27},             // 27.5, above it in binary
           ValueCase{Money("1000000"), Money("300000"), 80, 70},    // whole
           ValueCase{Money("3"), Money("1"), 80, 67},               // 66.67
           ValueCase{Money("1000000"), Money("0"), 80, 0},          // no "P" line
           ValueCase{Money("1000000"), Money("-5"), 80, 0},         // B below 0
           ValueCase{Money("-1000000"), Money("-5"), 80, 0},        // both below 0
           ValueCase{Money("250000"), Money("250000"), 80, 999},    // A = B
           ValueCase{Money("50"), Money("100000"), 80, 999},        // A below B
           ValueCase{Money("-500000"), Money("250000"), 80, 999},   // A below 0
           ValueCase{Money("1000"), Money("995"), 80, 999},         // 0.5: 0
           ValueCase{Money("1000"), Money("994"), 80, 1},           // 0.6: 1
           ValueCase{Money("1001000"), Money("1000"), 80, 100},     // 99.9: 100
           ValueCase{Money("0.0003"), Money("0.0001"), 80, 67},     // to the ten-thousandth
           ValueCase{Money("1000000"), Money("250000"), -40, -75},  // activity 1
           ValueCase{Money("1000"), Money("205"), -40, -79},
           ValueCase{Money("1000000"), Money("0"), -40, 0},
           ValueCase{Money("50"), Money("100000"), -40, -999},
           ValueCase{Money("1000"), Money("995"), -40, -999},
           ValueCase{most, Amount::FromUnits(1), 80, 100},                    // large amounts
           ValueCase{most, Amount::FromUnits(most.units() / 4), 80, 75},      // 75.0000...
           ValueCase{most, Amount::FromUnits(most.units() / 2 + 1), 80, 50},  // 49.99...
           ValueCase{most, most, 80, 999},
       }) {
    ProRataSums sums;
    sums.sales_total = c.sales_total;
    sums.pro_rata_total = c.pro_rata_total;
    // On failure the totals are printed as raw units, so 1000 reads as 10000000.
    EXPECT_EQ(ProRataValue(sums, c.setting), c.value)
        << "A " << c.sales_total.units() << " B " << c.pro_rata_total.units()
        << " (ten-thousandths) setting " << c.setting;
  }
}

}  // namespace
}  // namespace suite::closing
