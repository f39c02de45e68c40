#include "runtime/basic/amount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "common/error_of.h"
#include "runtime/basic/amount_printer.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/test_seed.h"
#include "runtime/error.h"

namespace suite::basic {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

using testkit::ErrorOf;

Amount U(std::int64_t units) { return Amount::FromUnits(units); }

TEST(Amount, ValueInitialisedIsZero) {
  Amount a;
  struct Row {
    Amount total;
  } row{};
  EXPECT_EQ(a.units(), 0);
  EXPECT_EQ(row.total, Amount::FromWhole(0));
}

TEST(Amount, FromDoubleRoundsTheExactValueHalfAway) {
  struct Case {
    double value;
    std::int64_t units;
  };
  const Case cases[] = {
      {1234.56, 12345600},  // held as 1234.5599999999999...
      {-1234.56, -12345600},
      {0.1, 1000},
      {0.03125, 313},  // an exact half of a ten-thousandth
      {-0.03125, -313},
      {0.09375, 938},
      {0.00005, 1},  // its binary value lies just above the half
      {0.00004999, 0},
      {-0.0, 0},
      {1e-300, 0},
      {9e14, 9'000'000'000'000'000'000},
      {123456789.0123, 1'234'567'890'123},
  };
  for (const auto& c : cases) EXPECT_EQ(Amount::FromDouble(c.value).units(), c.units) << c.value;
}

TEST(Amount, FromDoubleOutOfRangeIsOverflow) {
  for (double v : {1e15, -1e15, 1e300, std::numeric_limits<double>::infinity(), std::nan("")})
    EXPECT_EQ(ErrorOf([v] { Amount::FromDouble(v); }), kOverflow) << v;
}

TEST(Amount, FromSingleUsesTheSingleAsShown) {
  EXPECT_EQ(Amount::FromSingle(1234.56f).units(), 12345600);
  EXPECT_NE(Amount::FromDouble(1234.56f).units(), 12345600);  // the binary value: 1234.5601
  EXPECT_EQ(Amount::FromSingle(0.1f).units(), 1000);
  EXPECT_EQ(Amount::FromSingle(-4.5f).units(), -45000);
  EXPECT_EQ(Amount::FromSingle(1e-5f).units(), 0);
  EXPECT_EQ(Amount::FromSingle(1.5e7f).units(), 150'000'000'000);
}

TEST(Amount, FromTextReadsTheExactDecimal) {
  struct Case {
    const char* text;
    std::int64_t units;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 0},
      {"12.34567", 123457},
      {"12.34565", 123457},  // half away from zero
      {"-12.34565", -123457},
      {"12.34564999", 123456},
      {"-0.00005", -1},
      {"0.00004999", 0},
      {"1E3", 10'000'000},
      {" 12,5", 120000},  // the comma ends the number
      {"922337203685477.5807", kMax},
      {"-922337203685477.5808", kMin},
      {"1E-30", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Amount::FromText(c.text).units(), c.units) << c.text;
  EXPECT_EQ(ErrorOf([] { Amount::FromText("922337203685477.5808"); }), kOverflow);
  EXPECT_EQ(ErrorOf([] { Amount::FromText("1E20"); }), kOverflow);
  EXPECT_FALSE(Amount::TryFromText("1E20").has_value());
}

TEST(Amount, SumsAreExact) {
  Amount sum;
  for (int i = 0; i < 10; ++i) sum += Amount::FromDouble(0.1);
  EXPECT_EQ(sum, Amount::FromWhole(1));
  EXPECT_EQ(U(5) - U(8), U(-3));
  EXPECT_EQ(-U(5), U(-5));
  EXPECT_LT(U(-1), U(0));
  EXPECT_GT(Amount::FromWhole(2), Amount::FromDouble(1.9999));
}

TEST(Amount, ArithmeticOutOfRangeIsOverflow) {
  EXPECT_EQ(ErrorOf([] { U(kMax) + U(1); }), kOverflow);
  EXPECT_EQ(ErrorOf([] { U(kMin) - U(1); }), kOverflow);
  EXPECT_EQ(ErrorOf([] { -U(kMin); }), kOverflow);
  EXPECT_EQ(ErrorOf([] { U(kMax / 2 + 1) * 2; }), kOverflow);
  EXPECT_EQ(ErrorOf([] { Amount::FromWhole(kMax / 1000); }), kOverflow);
}

TEST(Amount, DivisionRoundsHalfAway) {
  EXPECT_EQ(DivideRounded(U(5), 2), U(3));
  EXPECT_EQ(DivideRounded(U(-5), 2), U(-3));
  EXPECT_EQ(DivideRounded(U(7), -2), U(-4));
  EXPECT_EQ(DivideRounded(U(4), 3), U(1));
  EXPECT_EQ(MulDiv(Amount::FromWhole(10), 1, 3).units(), 33333);
  EXPECT_EQ(MulDiv(Amount::FromWhole(20), 1, 3).units(), 66667);
  EXPECT_EQ(MulDiv(U(kMax), 3, 3), U(kMax));  // the product is kept wide
  EXPECT_EQ(ErrorOf([] { DivideRounded(U(1), 0); }), kDivisionByZero);
}

TEST(Amount, PercentAndScaleUseTheDecimalMeaning) {
  EXPECT_EQ(Percent(Amount::FromWhole(1000), 4.5), Amount::FromWhole(45));
  EXPECT_EQ(Percent(U(1), 50), U(1));  // half a ten-thousandth: away from zero
  EXPECT_EQ(Percent(U(-1), 50), U(-1));
  EXPECT_EQ(Percent(U(3), 50), U(2));
  EXPECT_EQ(Percent(Amount::FromWhole(1'000'000), SingleAsDecimal(33.33f)),
            Amount::FromWhole(333'300));
  // The single's binary value is not the percentage the user typed.
  EXPECT_EQ(Percent(Amount::FromWhole(1'000'000), static_cast<double>(33.33f)).units(),
            3'333'000'183);
  EXPECT_EQ(Scale(Amount::FromWhole(3), 0.1), U(3000));
  EXPECT_EQ(Scale(Amount::FromWhole(1000), 1 - 4.5 / 100), Amount::FromWhole(955));
  EXPECT_EQ(Scale(Amount::FromWhole(-7), -1), Amount::FromWhole(7));
  EXPECT_EQ(Scale(U(kMax), 1e-30), Amount{});
  EXPECT_EQ(Scale(U(kMax), 0.5), U(kMax / 2 + 1));
  EXPECT_EQ(ErrorOf([] { Scale(U(kMax), 10); }), kOverflow);
  EXPECT_EQ(ErrorOf([] { Scale(U(1), 1e300); }), kOverflow);
  EXPECT_EQ(ErrorOf([] { Percent(U(1), std::nan("")); }), kOverflow);
}

TEST(Amount, FieldBytes) {
  const char one[8] = {0, 0, 0, 0, 0, 0, '\xF0', '\x3F'};
  EXPECT_EQ(AmountFromField(one), Amount::FromWhole(1));
  char field[8] = {};
  AmountToField(U(-25000), field);
  EXPECT_EQ(std::string(field, 8), std::string("\0\0\0\0\0\0\x04\xC0", 8));
  AmountToField(U(12345600), field);
  EXPECT_EQ(AmountFromField(field), U(12345600));
  const char nan[8] = {0, 0, 0, 0, 0, 0, '\xF8', '\x7F'};
  EXPECT_EQ(ErrorOf([&] { AmountFromField(nan); }), kOverflow);
}

TEST(Amount, TextLikeANumber) {
  struct Case {
    std::int64_t units;
    const char* text;
  };
  const Case cases[] = {
      {0, " 0"},
      {5000, " .5"},
      {-2500, "-.25"},
      {10000, " 1"},
      {12345678, " 1234.5678"},
      {kMin, "-922337203685477.5808"},
  };
  for (const auto& c : cases) EXPECT_EQ(AmountText(U(c.units)), c.text) << c.text;
}

// Amount and double texts agree where a double holds every digit.
TEST(Amount, TextAgreesWithDoubleText) {
  const unsigned seed = TestSeed();
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<std::int64_t> units(-999'999'999'999'999, 999'999'999'999'999);
  for (int i = 0; i < 20000; ++i) {
    const Amount a = U(units(rng) >> (i % 50));
    ASSERT_EQ(AmountText(a), DoubleText(a.ToDouble())) << "seed " << seed;
    ASSERT_EQ(Amount::FromDouble(a.ToDouble()), a) << "seed " << seed;
    ASSERT_EQ(Amount::FromText(AmountText(a)), a) << "seed " << seed;
  }
}

}  // namespace
}  // namespace suite::basic
