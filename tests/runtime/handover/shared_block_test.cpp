#include "runtime/handover/shared_block.h"

#include <gtest/gtest.h>

#include <utility>

#include "runtime/error.h"

namespace suite::handover {
namespace {

TEST(SharedBlock, CurrencyGroupsAreNumberedOneToThree) {
  SharedBlock block{};
  block.Currency(1).rounding = "0.01";
  block.Currency(3).decimals = 2;
  EXPECT_EQ(block.currency[0].rounding, "0.01");
  EXPECT_EQ(block.currency[2].decimals, 2);
  for (int g : {0, 4, -1}) {
    try {
      (void)std::as_const(block).Currency(g);
      ADD_FAILURE() << "group " << g;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kSubscriptRange) << g;
    }
  }
}

TEST(SharedBlock, TheExitSummaryIsNamedAfterTheProgram) {
  SharedBlock block{};
  block.program_name = "VATCOMM";
  block.SetExitSummary("comunicazione n. 3 registrata");
  EXPECT_EQ(block.exit_summary, "VATCOMM: comunicazione n. 3 registrata");
}

}  // namespace
}  // namespace suite::handover
