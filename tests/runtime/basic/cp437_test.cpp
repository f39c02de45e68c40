#include "runtime/basic/cp437.h"

#include <gtest/gtest.h>

namespace suite::basic {
namespace {

TEST(Cp437, KnownBytesConvertBothWays) {
  struct Case {
    std::string cp437;
    std::string utf8;
  };
  const Case cases[] = {
      {"gi\x85", "già"},            // a grave
      {"Cambio \xEE", "Cambio ε"},  // epsilon
      {"\xA8", "¿"},
      {"\xC9\xCD\xBB", "╔═╗"},
      {"\x01\x7F", "☺⌂"},
      {"plain", "plain"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToUtf8(c.cp437), c.utf8) << c.utf8;
    EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437) << c.utf8;
  }
}

TEST(Cp437, EveryByteRoundTrips) {
  for (int b = 1; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(one)), one) << b;
  }
}

TEST(Cp437, UnmappableAndMalformedBecomeMissing) {
  EXPECT_EQ(Utf8ToCp437("a€b"), "a?b");
  EXPECT_EQ(Utf8ToCp437("a\xC3"), "a?");  // truncated sequence
  EXPECT_EQ(Utf8ToCp437("\xFF"
                        "x",
                        '#'),
            "#x");  // not a lead byte
}

}  // namespace
}  // namespace suite::basic
