#include "runtime/basic/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "common/error_of.h"
#include "runtime/basic/test_seed.h"
#include "runtime/error.h"

namespace suite::basic {
namespace {

using testkit::ErrorOf;

TEST(SingleText, WritesAsStrDid) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {4.5f, " 4.5"},
      {20.0f, " 20"},
      {22.5f, " 22.5"},
      {100.0f, " 100"},
      {0.1f, " .1"},  // the single's binary neighbour of .1
      {0.01f, " .01"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},  // rounded to 7 digits
      {123456.7f, " 123456.7"},
      {1234567.8f, " 1234568"},  // 8 digits do not fit
      {9999999.0f, " 9999999"},
      {1e7f, " 1E+07"},
      {-1e7f, "-1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {3.4028235e38f, " 3.402823E+38"},
      {1e-5f, " .00001"},
      {1e-7f, " .0000001"},
      {1e-8f, " 1E-08"},
      {1.234e-5f, " 1.234E-05"},  // 8 digit positions
      {-2.5e-10f, "-2.5E-10"},
  };
  for (const auto& c : cases) EXPECT_EQ(SingleText(c.value), c.text) << c.text;
}

TEST(DoubleText, WritesSixteenDigitsAndDExponent) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, " 0"},
      {1e7, " 10000000"},
      {1.0 / 3.0, " .3333333333333333"},
      {2.0 / 3.0, " .6666666666666666"},
      {0.1 + 0.2, " .3"},  // 17 digits would be needed: rounded to 16
      {123.456, " 123.456"},
      {-1234.5, "-1234.5"},
      {1234.56, " 1234.56"},
      {1e15, " 1000000000000000"},
      {1e16, " 1D+16"},
      {12345678901234567.0, " 1.234567890123457D+16"},
      {1e-16, " .0000000000000001"},
      {1e-17, " 1D-17"},
      {1e100, " 1D+100"},
      {-1.5e-300, "-1.5D-300"},
  };
  for (const auto& c : cases) EXPECT_EQ(DoubleText(c.value), c.text) << c.text;
}

TEST(NumberText, IntegersInFull) {
  EXPECT_EQ(IntegerText(0), " 0");
  EXPECT_EQ(IntegerText(42), " 42");
  EXPECT_EQ(IntegerText(-7), "-7");
  EXPECT_EQ(IntegerText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(NumberText, NonFiniteIsOverflow) {
  EXPECT_EQ(ErrorOf([] { SingleText(std::numeric_limits<float>::infinity()); }), kOverflow);
  EXPECT_EQ(ErrorOf([] { DoubleText(std::nan("")); }), kOverflow);
}

// Amount-like doubles (four decimals, at most 16 digits) read back exactly.
TEST(NumberText, DoubleTextReadsBack) {
  const unsigned seed = TestSeed();
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<std::int64_t> units(-999'999'999'999'999, 999'999'999'999'999);
  for (int i = 0; i < 20000; ++i) {
    const double value = static_cast<double>(units(rng)) / 10000;
    ASSERT_EQ(TextValue(DoubleText(value)), value)
        << "seed " << seed << " value " << DoubleText(value);
  }
}

TEST(TextValue, ReadsAsValDid) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {".", 0},
      {"--5", 0},
      {"E5", 0},
      {"  12", 12},
      {"-3", -3},
      {"+4.5", 4.5},
      {".5", 0.5},
      {"-.5", -0.5},
      {"0.1", 0.1},
      {"00012.500", 12.5},
      {"1.2.3", 1.2},
      {"12abc", 12},
      {"12-3", 12},
      {"1,5", 1},
      {"1.5#", 1.5},
      {"1E3", 1000},
      {"1e3", 1000},
      {"1D-2", 0.01},
      {"2.5E", 2.5},
      {"2.5E+", 2.5},
      {"1 2 3", 123},  // blanks inside are skipped
      {" - 1 . 5", -1.5},
      {"\t7\n", 7},
      {"\n7\t8", 78},
      {" 1E-400", 0},  // below the range
      {" 20", 20},     // a number's own text
      {" .3333333", 0.3333333},
  };
  for (const auto& c : cases) EXPECT_EQ(TextValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextValue, BeyondRangeIsOverflow) {
  EXPECT_EQ(ErrorOf([] { TextValue("1E400"); }), kOverflow);
  EXPECT_EQ(ErrorOf([] { TextValue("-9" + std::string(400, '9')); }), kOverflow);
}

TEST(ScanNumber, KeepsTheExactDecimal) {
  ScannedNumber n = ScanNumber(" -00012.500xyz");
  EXPECT_TRUE(n.negative);
  EXPECT_EQ(n.digits, "125");
  EXPECT_EQ(n.exponent, -1);
  n = ScanNumber("1200");
  EXPECT_EQ(n.digits, "12");
  EXPECT_EQ(n.exponent, 2);
  n = ScanNumber("-0.000");
  EXPECT_FALSE(n.negative);
  EXPECT_EQ(n.digits, "");
}

TEST(SingleAsDecimal, GivesTheDecimalShown) {
  EXPECT_EQ(SingleAsDecimal(0.1f), 0.1);
  EXPECT_NE(static_cast<double>(0.1f), 0.1);
  EXPECT_EQ(SingleAsDecimal(33.33f), 33.33);
  EXPECT_EQ(SingleAsDecimal(4.5f), 4.5);
}

// VAL of the text rounded to a single, as a single field stores it.
std::uint32_t ReadBackBits(const std::string& text) {
  return std::bit_cast<std::uint32_t>(static_cast<float>(TextValue(text)));
}

TEST(FitSingleText, ShortestTextThatFitsAndReadsBack) {
  struct Case {
    float value;
    int width;
    const char* text;
    bool exact;
  };
  const Case cases[] = {
      {0.0f, 8, "0", true},
      {1.0f, 8, "1", true},
      {1936.27f, 8, "1936.27", true},
      {-1936.27f, 8, "-1936.27", true},
      {0.0001f, 8, ".0001", true},
      {1e10f, 8, "1E+10", true},           // STR$ when it fits
      {1e10f, 4, "1E10", true},            // else the exponent without "+"
      {10000.0f, 3, "1E4", true},          // a whole number as the exponent form
      {12345678.0f, 8, "12345678", true},  // STR$ rounds it to seven digits
      {0.00012345f, 8, "12345E-8", true},  // ".00012345" and "1.2345E-4" are 9
      {1.0f / 3.0f, 9, ".33333334", true},
      {123456789.0f, 9, "123456790", true},  // the single holds 123456792
      {-0.0f, 8, "0", false},                // VAL reads no -0
      // The value rounded to what fits: these do not read back.
      {5.16457e-4f, 8, ".0005165", false},  // 5.16457E-4 takes 10
      {-5.16457e-4f, 8, "-.000516", false},
      {1.0f / 3.0f, 8, ".3333333", false},  // STR$ fits but is another single
      {123456789.0f, 8, "1.2346E8", false},
      {1.234567e-5f, 8, "1.235E-5", false},
      {100.0f, 2, "", false},  // not one digit fits
      {1e-10f, 4, "", false},
  };
  for (const auto& c : cases) {
    const FittedSingle f = FitSingleText(c.value, c.width);
    EXPECT_EQ(f.text, c.text) << c.value << " in " << c.width;
    EXPECT_EQ(f.exact, c.exact) << c.value << " in " << c.width;
    EXPECT_LE(f.text.size(), static_cast<std::size_t>(c.width)) << c.value;
    if (c.exact) {
      EXPECT_EQ(ReadBackBits(f.text), std::bit_cast<std::uint32_t>(c.value))
          << c.value << " read back from " << f.text;
    }
  }
  EXPECT_EQ(ErrorOf([] { FitSingleText(std::numeric_limits<float>::infinity(), 8); }), kOverflow);
}

TEST(ExactSingleText, StrWhenItReadsBackElseMoreDigits) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {5.16457e-4f, " 5.16457E-04"},
      {1936.27f, " 1936.27"},
      {-0.5f, "-.5"},
      {0.0f, " 0"},
      {12345678.0f, " 1.2345678E+07"},
      {1.0f / 3.0f, " 3.3333334E-01"},
      {1234.5671f, " 1234.5671"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExactSingleText(c.value), c.text) << c.text;
    EXPECT_EQ(ReadBackBits(ExactSingleText(c.value)), std::bit_cast<std::uint32_t>(c.value))
        << c.text;
  }
}

// Any finite single but -0, any width: an exact text fits and reads back bit
// for bit; a rounded one fits and does not; the exact text always reads
// back.
TEST(FitSingleText, RandomSinglesReadBack) {
  std::mt19937 rng(TestSeed());
  std::uniform_int_distribution<std::uint32_t> bits;
  std::uniform_int_distribution<int> width(1, 14);
  for (int i = 0; i < 20000; ++i) {
    const float value = std::bit_cast<float>(bits(rng));
    if (!std::isfinite(value) || (value == 0 && std::signbit(value))) continue;
    const std::uint32_t want = std::bit_cast<std::uint32_t>(value);
    ASSERT_EQ(ReadBackBits(ExactSingleText(value)), want) << ExactSingleText(value);
    const int w = width(rng);
    const FittedSingle f = FitSingleText(value, w);
    ASSERT_LE(f.text.size(), static_cast<std::size_t>(w)) << value;
    if (f.exact) {
      ASSERT_EQ(ReadBackBits(f.text), want) << value << " in " << w << ": " << f.text;
    } else if (!f.text.empty()) {
      ASSERT_NE(ReadBackBits(f.text), want) << value << " in " << w << ": " << f.text;
    }
    // 9 digits, a point, a sign and "E-45" always fit 14.
    if (w == 14) {
      ASSERT_TRUE(f.exact) << value;
    }
  }
}

TEST(RoundInteger, HalvesToEven) {
  struct Case {
    double value;
    int rounded;
  };
  const Case cases[] = {
      {2.5, 2}, {3.5, 4},  {-2.5, -2},       {-3.5, -4},         {0.5, 0},
      {1.5, 2}, {-0.5, 0}, {2.4999, 2},      {2.5001, 3},        {-2.5001, -3},
      {0.0, 0}, {7.0, 7},  {32767.4, 32767}, {-32768.5, -32768},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundInt16(c.value), c.rounded) << c.value;
    EXPECT_EQ(RoundInt32(c.value), c.rounded) << c.value;
  }
  EXPECT_EQ(RoundInt32(2147483647.4), 2147483647);
  EXPECT_EQ(RoundInt32(-2147483648.5), -2147483647 - 1);
  EXPECT_EQ(RoundInt32(100000.5), 100000);
}

TEST(RoundInteger, OutOfRangeIsOverflow) {
  for (double v : {32767.5, -32768.6, 40000.0, 1e10, std::nan("")})
    EXPECT_EQ(ErrorOf([v] { RoundInt16(v); }), kOverflow) << v;
  for (double v : {2147483647.5, -2147483649.0, 1e19, std::nan("")})
    EXPECT_EQ(ErrorOf([v] { RoundInt32(v); }), kOverflow) << v;
}

}  // namespace
}  // namespace suite::basic
