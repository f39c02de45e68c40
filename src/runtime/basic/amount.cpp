#include "runtime/basic/amount.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <span>

#include "runtime/basic/codec.h"
#include "runtime/basic/numbers.h"
#include "runtime/error.h"

namespace suite::basic {
namespace {

__extension__ typedef __int128 Int128;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

[[noreturn]] void Overflow() { Raise(kOverflow, "amount out of range"); }

Amount Checked(Int128 units) {
  if (units > kMax || units < kMin) Overflow();
  return Amount::FromUnits(static_cast<std::int64_t>(units));
}

Int128 Pow10(int n) {
  Int128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// n / d rounded to the nearest, halves away from zero (d > 0).
Int128 DivideHalfAway(Int128 n, Int128 d) {
  Int128 q = n / d;
  const Int128 r = n % d;
  const Int128 twice = r < 0 ? -2 * r : 2 * r;
  if (twice >= d) q += n < 0 ? -1 : 1;
  return q;
}

// units x digits x 10^exponent, rounded as in rule 3; digits has at most
// 17 characters (the shortest text of a double).
Amount MultiplyDecimal(std::int64_t units, const ScannedNumber& factor, int extra_exponent) {
  if (factor.digits.empty() || units == 0) return Amount{};
  std::int64_t digits = 0;
  std::from_chars(factor.digits.data(), factor.digits.data() + factor.digits.size(), digits);
  Int128 product = static_cast<Int128>(units) * digits;  // below 2^63 x 10^17
  if (factor.negative) product = -product;
  int exponent = factor.exponent + extra_exponent;
  for (; exponent > 0; --exponent) {
    if (product > kMax || product < kMin) Overflow();
    product *= 10;
  }
  // 10^37 is more than twice any product: the result is 0.
  if (exponent <= -37) return Amount{};
  if (exponent < 0) product = DivideHalfAway(product, Pow10(-exponent));
  return Checked(product);
}

ScannedNumber DecimalMeaning(double value) {
  if (!std::isfinite(value)) Overflow();
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  return ScanNumber(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

}  // namespace

Amount Amount::FromWhole(std::int64_t whole) {
  return Checked(static_cast<Int128>(whole) * kUnitsPerWhole);
}

Amount Amount::FromDouble(double value) {
  if (!std::isfinite(value)) Overflow();
  if (value == 0) return Amount{};
  // |value| = mantissa x 2^exponent exactly, with a 53-bit mantissa.
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  const auto mantissa = static_cast<std::int64_t>(std::ldexp(fraction, 53));
  exponent -= 53;
  Int128 n = static_cast<Int128>(mantissa) * kUnitsPerWhole;  // below 2^67
  if (exponent >= 0) {
    if (exponent > 62 || n > (static_cast<Int128>(kMax) >> exponent)) Overflow();
    n <<= exponent;
  } else if (-exponent >= 70) {
    n = 0;  // below 2^-3 of a ten-thousandth
  } else {
    const int shift = -exponent;
    const Int128 whole = n >> shift;
    const Int128 rest = n - (whole << shift);
    n = whole + (rest >= (static_cast<Int128>(1) << (shift - 1)) ? 1 : 0);
  }
  return Checked(value < 0 ? -n : n);
}

Amount Amount::FromSingle(float value) { return FromText(SingleText(value)); }

std::optional<Amount> Amount::TryFromText(std::string_view text) {
  const ScannedNumber n = ScanNumber(text);
  if (n.digits.empty()) return Amount{};
  const long shift = static_cast<long>(n.exponent) + 4;  // digits x 10^shift units
  const long length = static_cast<long>(n.digits.size());
  Int128 units = 0;
  if (shift >= 0) {
    if (length + shift > 19) return std::nullopt;
    for (char c : n.digits) units = units * 10 + (c - '0');
    units *= Pow10(static_cast<int>(shift));
  } else {
    const long whole_length = length + shift;  // digits before the rounding digit
    if (whole_length > 19) return std::nullopt;
    for (long i = 0; i < whole_length; ++i)
      units = units * 10 + (n.digits[static_cast<size_t>(i)] - '0');
    if (whole_length >= 0 && n.digits[static_cast<size_t>(whole_length)] >= '5') ++units;
  }
  if (n.negative) units = -units;
  if (units > kMax || units < kMin) return std::nullopt;
  return FromUnits(static_cast<std::int64_t>(units));
}

Amount Amount::FromText(std::string_view text) {
  const std::optional<Amount> a = TryFromText(text);
  if (!a) Overflow();
  return *a;
}

double Amount::ToDouble() const { return static_cast<double>(units_) / kUnitsPerWhole; }
float Amount::ToSingle() const { return static_cast<float>(ToDouble()); }

Amount Amount::operator-() const { return Checked(-static_cast<Int128>(units_)); }

Amount& Amount::operator+=(Amount other) {
  *this = Checked(static_cast<Int128>(units_) + other.units_);
  return *this;
}

Amount& Amount::operator-=(Amount other) {
  *this = Checked(static_cast<Int128>(units_) - other.units_);
  return *this;
}

Amount operator*(Amount a, std::int64_t n) { return Checked(static_cast<Int128>(a.units()) * n); }
Amount operator*(std::int64_t n, Amount a) { return a * n; }

Amount DivideRounded(Amount a, std::int64_t n) { return MulDiv(a, 1, n); }

Amount MulDiv(Amount a, std::int64_t numerator, std::int64_t denominator) {
  if (denominator == 0) Raise(kDivisionByZero, "amount divided by zero");
  Int128 n = static_cast<Int128>(a.units()) * numerator;
  Int128 d = denominator;
  if (d < 0) {
    n = -n;
    d = -d;
  }
  return Checked(DivideHalfAway(n, d));
}

Amount Scale(Amount a, double factor) {
  return MultiplyDecimal(a.units(), DecimalMeaning(factor), 0);
}

Amount Percent(Amount a, double percent) {
  return MultiplyDecimal(a.units(), DecimalMeaning(percent), -2);
}

Amount AmountFromField(const char* field) {
  return Amount::FromDouble(GetDouble(std::span<const char>(field, 8), 0));
}

void AmountToField(Amount a, char* field) { PutDouble(std::span<char>(field, 8), 0, a.ToDouble()); }

std::string AmountText(Amount a) {
  const std::int64_t u = a.units();
  const std::uint64_t magnitude =
      u < 0 ? 0 - static_cast<std::uint64_t>(u) : static_cast<std::uint64_t>(u);
  std::string out(1, u < 0 ? '-' : ' ');
  const std::uint64_t whole = magnitude / Amount::kUnitsPerWhole;
  std::string fraction =
      std::to_string(magnitude % Amount::kUnitsPerWhole + Amount::kUnitsPerWhole).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (whole != 0 || fraction.empty()) out += std::to_string(whole);
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

}  // namespace suite::basic
