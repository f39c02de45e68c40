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

TEST(ReadTypedAmount, ItalianTypingReadAndEverythingElseRefused) {
  using P = TypedAmountProblem;
  struct Case {
    const char* typed;
    int decimals;
    const char* value;  // when read
    P problem;
  };
  const Case cases[] = {
      {"2.641.768", 0, "2641768", P::kNone},
      {"1.234,56", 0, "1235", P::kNone},
      {"1.234,56", 2, "1234.56", P::kNone},
      {"1234,56", 2, "1234.56", P::kNone},
      {"1234.56", 2, "1234.56", P::kNone},
      {"-500", 0, "-500", P::kNone},
      {"+500", 0, "500", P::kNone},
      {"1.234.567,89", 4, "1234567.89", P::kNone},
      {"1.234", 4, "1234", P::kNone},  // a dot before three digits groups them
      {"999.999", 4, "999999", P::kNone},
      {"1.5", 4, "1.5", P::kNone},
      {"1.25", 4, "1.25", P::kNone},
      {"1234.5678", 4, "1234.5678", P::kNone},  // more than three: decimals
      {"1.2345", 4, "1.2345", P::kNone},
      {".5", 4, "0.5", P::kNone},
      {",5", 4, "0.5", P::kNone},
      {"-,5", 0, "-1", P::kNone},
      {"0,5", 0, "1", P::kNone},  // halves away from zero
      {"-1.234,5", 0, "-1235", P::kNone},
      {"2,4999", 0, "2", P::kNone},
      {"0,49995", 0, "0", P::kNone},  // rounded once, not to 0,5000 first
      {"0,49995", 4, "0.5", P::kNone},
      {"1,23456", 4, "1.2346", P::kNone},
      {"-0,4", 0, "0", P::kNone},
      {"007", 0, "7", P::kNone},
      {"  1.234  ", 0, "1234", P::kNone},
      {"", 0, "0", P::kNone},
      {"   ", 0, "0", P::kNone},
      {"1.234,5", 9, "1234.5", P::kNone},  // decimals beyond 4: 4
      {"1.234,5", -1, "1235", P::kNone},
      {"922.337.203.685.477", 4, "922337203685477", P::kNone},
      {"922337203685477,5807", 4, "922337203685477.5807", P::kNone},
      {"1.23.4", 0, "0", P::kBadGrouping},
      {"12.34.567", 0, "0", P::kBadGrouping},
      {"1234.567", 0, "0", P::kBadGrouping},
      {"1.234.56", 0, "0", P::kBadGrouping},
      {"1234.567,8", 0, "0", P::kBadGrouping},
      {"1.2,5", 0, "0", P::kBadGrouping},
      {"0.500", 0, "0", P::kBadGrouping},
      {".500", 0, "0", P::kBadGrouping},
      {"1..234", 0, "0", P::kBadGrouping},
      {"1.234.", 0, "0", P::kBadGrouping},
      {"12a", 0, "0", P::kBadCharacter},
      {"1 234", 0, "0", P::kBadCharacter},
      {"1e5", 0, "0", P::kBadCharacter},
      {"12\t", 0, "0", P::kBadCharacter},
      {"5-", 0, "0", P::kMisplacedSign},
      {"--5", 0, "0", P::kMisplacedSign},
      {"+-5", 0, "0", P::kMisplacedSign},
      {"-", 0, "0", P::kNoDigits},
      {",", 0, "0", P::kNoDigits},
      {"-.,", 0, "0", P::kNoDigits},
      {"1,2,3", 0, "0", P::kSeveralCommas},
      {"1,234.56", 0, "0", P::kDotAfterComma},
      {"1,5.3", 0, "0", P::kDotAfterComma},
      {"12,", 0, "0", P::kNoDigitsAfterMark},
      {"12.", 0, "0", P::kNoDigitsAfterMark},
      {"922337203685477,5808", 4, "0", P::kTooLarge},
      {"-922337203685477,5808", 4, "0", P::kTooLarge},
      {"1.000.000.000.000.000", 0, "0", P::kTooLarge},
      {"0000000000000000001", 0, "1", P::kNone},  // leading zeros are no size
  };
  for (const Case& c : cases) {
    const TypedAmount r = ReadTypedAmount(c.typed, c.decimals);
    EXPECT_EQ(static_cast<int>(r.problem), static_cast<int>(c.problem))
        << '"' << c.typed << "\" with " << c.decimals << " decimals";
    EXPECT_EQ(r.ok(), c.problem == P::kNone) << c.typed;
    EXPECT_EQ(r.value, A(c.value)) << '"' << c.typed << "\" with " << c.decimals << " decimals";
  }
}

}  // namespace
}  // namespace suite::basic
