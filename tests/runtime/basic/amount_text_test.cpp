#include "runtime/basic/amount_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "runtime/basic/amount_printer.h"
#include "runtime/basic/text.h"
#include "runtime/error.h"

namespace suite::basic {
namespace {

Amount A(const char* text) { return Amount::FromText(text); }

// Right-aligned in the 19 characters of the amount column.
std::string Column(const std::string& text) {
  return std::string(text.size() < 19 ? 19 - text.size() : 0, ' ') + text;
}

TEST(FormatAmount, EachFormatWithItalianMarks) {
  struct Case {
    int format;
    const char* amount;
    const char* text;
  };
  const Case cases[] = {
      {0, "1234567.89", "1.234.568"},
      {1, "1234567.89", "1.234.567,89"},
      {2, "1234567.89", "1.234.567,8900"},
      {2, "-0.0001", "-0,0001"},
      {0, "0", "0"},
      {1, "0", "0,00"},
      {1, "0.5", "0,50"},
      {1, "100", "100,00"},
      {1, "1000", "1.000,00"},
      {1, "999.999", "1.000,00"},
      {1, "0.005", "0,01"},
      {1, "-0.005", "-0,01"},
      {1, "-0.004", "0,00"},  // rounds to zero: no sign
      {0, "2.5", "3"},
      {0, "-2.5", "-3"},
      {0, "-999", "-999"},
      {1, "-1234.5", "-1.234,50"},
      {1, "123456789012.34", "123.456.789.012,34"},
      {7, "1.5", "1,50"},  // an unknown format shows two decimals
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatAmount(A(c.amount), c.format, '.', ','), Column(c.text))
        << c.format << ' ' << c.amount;
  EXPECT_EQ(FormatAmount(A("-1234.5"), 1, '.', ','), "          -1.234,50");
}

TEST(FormatAmount, OtherMarks) {
  EXPECT_EQ(FormatAmount(A("1234567.89"), 1, ',', '.'), Column("1,234,567.89"));
  EXPECT_EQ(FormatAmount(A("1234567.89"), 1, '\0', ','), Column("1234567,89"));
  EXPECT_EQ(FormatAmount(A("1234567.89"), 1, '.', '\0'), Column("1.234.567,89"));
  EXPECT_EQ(FormatAmount(A("1234567"), 0, '\'', ','), Column("1'234'567"));
}

TEST(FormatAmount, LargeValuesAreNeverCut) {
  EXPECT_EQ(FormatAmount(A("1000000000000"), 1, '.', ','), "1.000.000.000.000,00");
  const Amount max = Amount::FromUnits(std::numeric_limits<std::int64_t>::max());
  const Amount min = Amount::FromUnits(std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(FormatAmount(max, 2, '.', ','), "922.337.203.685.477,5807");
  EXPECT_EQ(FormatAmount(min, 2, '.', ','), "-922.337.203.685.477,5808");
  EXPECT_EQ(FormatAmount(min, 0, '.', ','), "-922.337.203.685.478");
  // The report's columns keep the last 18 characters.
  EXPECT_EQ(RightText(FormatAmount(A("-1234.5"), 1, '.', ','), 18), "         -1.234,50");
  EXPECT_EQ(RightText(FormatAmount(A("1000000000000"), 1, '.', ','), 18), "000.000.000.000,00");
}

TEST(RoundAmount, ToTheUnitHalvesAwayFromZero) {
  struct Case {
    const char* amount;
    const char* unit;
    const char* rounded;
  };
  const Case cases[] = {
      {"2.5", "1", "3"},
      {"-2.5", "1", "-3"},
      {"2.4999", "1", "2"},
      {"-2.4999", "1", "-2"},
      {"12.345", "0.01", "12.35"},
      {"-12.345", "0.01", "-12.35"},
      {"12.3449", "0.01", "12.34"},
      {"12.345", "0,01", "12.35"},
      {"12.345", " 0.01", "12.35"},
      {"1500", "1000", "2000"},
      {"-1500", "1000", "-2000"},
      {"1499.9999", "1000", "1000"},
      {"-499.9999", "1000", "0"},
      {"1500", "1.000,00", "2000"},  // comma decimal mark, points group
      {"1.25", "0.5", "1.5"},
      {"12.5", "5", "15"},
      {"1234.5678", "", "1234.5678"},  // no unit: unchanged
      {"1234.5678", "0", "1234.5678"},
      {"1234.5678", "abc", "1234.5678"},
      {"1234.5678", "-1", "1234.5678"},
      {"1234.5678", "0.00001", "1234.5678"},  // below a ten-thousandth
      {"1234.5678", "1E30", "0"},             // above any amount
  };
  for (const auto& c : cases)
    EXPECT_EQ(RoundAmount(A(c.amount), c.unit), A(c.rounded)) << c.amount << " by " << c.unit;
}

TEST(RoundAmount, OutOfRangeIsOverflow) {
  const Amount max = Amount::FromUnits(std::numeric_limits<std::int64_t>::max());
  try {
    RoundAmount(max, "1");
    FAIL() << "no overflow";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kOverflow);
  }
  EXPECT_EQ(RoundAmount(-max, "0.0001"), -max);
}

}  // namespace
}  // namespace suite::basic
