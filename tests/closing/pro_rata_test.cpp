// The pro-rata value from the two totals of the pass.
#include "closing/pro_rata.h"

#include <gtest/gtest.h>

namespace suite::closing {
namespace {

using basic::Amount;

struct ValueCase {
  const char* sales_total;     // A
  const char* pro_rata_total;  // B
  std::int16_t setting;
  std::int64_t value;
};

TEST(ProRataValue, SalesTotalOverProRataTotal) {
  for (const ValueCase& c : {
           ValueCase{"1000000", "250000", 80, 400},
           ValueCase{"1000000", "300000", 80, 333},   // cut, not rounded
           ValueCase{"1000000", "0", 80, 0},          // no "P" line
           ValueCase{"1000000", "-5", 80, 0},         // B below 0
           ValueCase{"50", "100000", 80, 999},        // A below B / 100
           ValueCase{"-500000", "250000", 80, -200},  // towards zero
           ValueCase{"-1", "250000", 80, 999}, ValueCase{"1000000", "250000", -40, -400},
           ValueCase{"1000000", "0", -40, 0}, ValueCase{"50", "100000", -40, -999},
           ValueCase{"1000000", "1000", 80, 100000},  // beyond 16 bits: refused later
           ValueCase{"0.0003", "0.0001", 80, 300},    // to the ten-thousandth
       }) {
    ProRataSums sums;
    sums.sales_total = Amount::FromText(c.sales_total);
    sums.pro_rata_total = Amount::FromText(c.pro_rata_total);
    EXPECT_EQ(ProRataValue(sums, c.setting), c.value)
        << c.sales_total << " / " << c.pro_rata_total << " setting " << c.setting;
  }
}

TEST(ProRataValue, AHugeQuotientStaysAtTheBound) {
  ProRataSums sums;
  sums.sales_total = Amount::FromWhole(900'000'000'000'000);
  sums.pro_rata_total = Amount::FromUnits(1);
  EXPECT_EQ(ProRataValue(sums, 80), std::numeric_limits<std::int64_t>::max());
}

}  // namespace
}  // namespace suite::closing
