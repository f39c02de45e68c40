/*
 * Checks the two adjustments made to totals that are already summed: limiting the deducted VAT by
 * a pro rata, and replacing both VAT figures by a flat share of the VAT due. Each case starts from
 * fresh totals, because the calls change the object they are given. The expected amounts are exact
 * decimals, so rounding to the wrong unit fails a case.
 */
#include "ledger/communication_rules.h"

#include <gtest/gtest.h>

namespace suite::ledger {
namespace {

using basic::Amount;

Amount A(const char* text) { return Amount::FromText(text); }

// Deductible VAT of 1000.50 in register 1, 2000 in register 2 and 333.33
// in register 0.
CommunicationTotals ThreeActivities() {
  CommunicationTotals t;
  t.vat_due = A("5000");
  t.activity_vat[0] = A("333.33");
  t.activity_vat[1] = A("1000.50");
  t.activity_vat[2] = A("2000");
  // Must stay the sum of the activities, 333.33 + 1000.50 + 2000, because the Activity1Only case
  // swaps one part of it: 3333.83 - 1000.50 + 400.20 = 2733.33.
  t.vat_deducted = A("3333.83");
  return t;
}

// The setting chooses the rule: 0 limits nothing, a positive value is a percentage of the whole, a
// negative one touches activity 1 alone, and 999 of either sign stands for nothing deductible.
// With the switch on, the nonzero settings in the table give way to the rates by activity.
struct ProRataCase {
  const char* name;
  std::int16_t setting;
  bool per_activity;
  const char* unit;
  const char* deducted;
};
void PrintTo(const ProRataCase& c, std::ostream* os) { *os << c.name; }

class ProRata : public ::testing::TestWithParam<ProRataCase> {};

TEST_P(ProRata, LimitsTheDeductedVat) {
  const ProRataCase& c = GetParam();
  ActivityRates rates{};
  rates[0] = 50.0f;
  rates[1] = 40.0f;
  rates[2] = 12.5f;
  CommunicationTotals t = ThreeActivities();
  ApplyProRata(t, c.setting, c.per_activity, rates, c.unit);
  EXPECT_EQ(t.vat_deducted, A(c.deducted));
  EXPECT_EQ(t.vat_due, A("5000"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProRata,
    ::testing::Values(ProRataCase{"None", 0, false, "1", "3333.83"},
                      // The switch alone does nothing while the setting is 0.
                      ProRataCase{"NonePerActivity", 0, true, "1", "3333.83"},
                      ProRataCase{"NothingDeductible", 999, false, "1", "0"},
                      // 40 % of 3333.83 is 1333.532.
                      ProRataCase{"Uniform40", 40, false, "1", "1334"},
                      ProRataCase{"Uniform40ToCents", 40, false, "0.01", "1333.53"},
                      ProRataCase{"Uniform40NoUnit", 40, false, "", "1333.532"},
                      // Activity 1 at 40 %: 400.20, the others in full.
                      ProRataCase{"Activity1Only", -40, false, "1", "2733.33"},
                      ProRataCase{"Activity1NothingDeductible", -999, false, "1", "2333.33"},
                      // 166.665 -> 167, 400.2 -> 400, 250 -> 250; activity 9 has no rate.
                      ProRataCase{"PerActivity", 40, true, "1", "817"},
                      ProRataCase{"PerActivityWinsOver999", 999, true, "1", "817"},
                      ProRataCase{"PerActivityWithNegativeSetting", -40, true, "0.01", "816.87"}),
    [](const ::testing::TestParamInfo<ProRataCase>& p) { return std::string(p.param.name); });

TEST(ActivityOneRate, IsTheStoredValueWithoutItsSign) {
  EXPECT_EQ(ActivityOneRate(-40), 40.0);
  EXPECT_EQ(ActivityOneRate(-100), 100.0);
  EXPECT_EQ(ActivityOneRate(-999), 0.0);  // 999 negated: nothing deductible
}

TEST(FlatRate, TakesItsShareOfTheVatDueAndDeductsNothing) {
  CommunicationTotals t = ThreeActivities();
  ApplyFlatRate(t, 37.5, "1");
  EXPECT_EQ(t.vat_due, A("1875"));
  EXPECT_EQ(t.vat_deducted, Amount{});

  // A rate of 0 leaves no VAT due at all; it does not mean that the flat rate is off.
  CommunicationTotals none = ThreeActivities();
  ApplyFlatRate(none, 0.0, "1");
  EXPECT_EQ(none.vat_due, Amount{});

  // Halves go away from zero at the unit: -1235 x 10 % = -123.5.
  CommunicationTotals odd;
  odd.vat_due = A("-1235");
  ApplyFlatRate(odd, 10.0, "1");
  EXPECT_EQ(odd.vat_due, A("-124"));
}

}  // namespace
}  // namespace suite::ledger
