/*
 * Checks that a lookup matches the whole name before the equals sign, and that a missing variable
 * reads as empty, like one set to nothing.
 */
#include "shared/environment.h"

#include <gtest/gtest.h>

namespace suite::shared {
namespace {

TEST(VariableValue, FindsTheVariableByItsWholeName) {
  const std::vector<std::string> env = {"GPRORATAX=1", "PATH=/bin", "GPRORATA=99", "EMPTY="};
  EXPECT_EQ(VariableValue(env, "GPRORATA"), "99");
  EXPECT_EQ(VariableValue(env, "EMPTY"), "");
  EXPECT_EQ(VariableValue(env, "GPRO"), "");
  EXPECT_EQ(VariableValue({}, "GPRORATA"), "");
}

}  // namespace
}  // namespace suite::shared
