/*
 * Checks that rates given as text are read leniently, with text that is no number becoming 0, but
 * fail when too large for a float.
 */
#include "ledger/communication_settings.h"

#include <gtest/gtest.h>

#include "runtime/error.h"

namespace suite::ledger {
namespace {

TEST(RatesFromItems, ReadsNumbersAsTheTextToNumberConversionDoes) {
  const ActivityRates rates =
      RatesFromItems({" 40", "12.5", "abc", "", "-3", "1e1", "7", "8", "9", "10"});
  // The tenth rate is 0 although its item reads 10.
  const ActivityRates expected = {40.0f, 12.5f, 0.0f, 0.0f, -3.0f, 10.0f, 7.0f, 8.0f, 9.0f, 0.0f};
  EXPECT_EQ(rates, expected);
}

TEST(RatesFromItems, ANumberNoSingleHoldsIsAnOverflow) {
  try {
    RatesFromItems({"1e39"});
    FAIL() << "no overflow";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kOverflow);
  }
}

}  // namespace
}  // namespace suite::ledger
