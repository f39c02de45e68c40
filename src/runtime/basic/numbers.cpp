#include "runtime/basic/numbers.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "runtime/error.h"

namespace suite::basic {
namespace {

// Significant digits d1 d2 ... and the exponent x of d1.d2... x 10^x.
struct Digits {
  std::string digits;
  int exponent = 0;
};

// Splits the scientific text of std::to_chars ("1.2345e+07").
Digits SplitScientific(const char* first, const char* last) {
  Digits d;
  const char* p = first;
  for (; p != last && *p != 'e'; ++p)
    if (*p != '.') d.digits += *p;
  if (p != last) std::from_chars(p + (p[1] == '+' ? 2 : 1), last, d.exponent);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Shortest digits that read back to `magnitude`, or the value rounded to
// `precision` digits when the shortest needs more.
template <class T>
Digits SignificantDigits(T magnitude, int precision) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  Digits d = SplitScientific(buf, r.ptr);
  if (static_cast<int>(d.digits.size()) > precision) {
    r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                      precision - 1);
    d = SplitScientific(buf, r.ptr);
  }
  return d;
}

std::string Layout(bool negative, const Digits& d, int precision, char letter) {
  std::string out(1, negative ? '-' : ' ');
  const int n = static_cast<int>(d.digits.size());
  const int x = d.exponent;
  if (x >= 0 && x + 1 <= precision) {
    if (n <= x + 1) {
      out += d.digits;
      out.append(static_cast<size_t>(x + 1 - n), '0');
    } else {
      out.append(d.digits, 0, static_cast<size_t>(x + 1));
      out += '.';
      out.append(d.digits, static_cast<size_t>(x + 1));
    }
  } else if (x < 0 && -x - 1 + n <= precision) {
    out += '.';
    out.append(static_cast<size_t>(-x - 1), '0');
    out += d.digits;
  } else {
    out += d.digits[0];
    if (n > 1) {
      out += '.';
      out.append(d.digits, 1);
    }
    out += letter;
    out += x < 0 ? '-' : '+';
    const int e = std::abs(x);
    if (e < 10) out += '0';
    out += std::to_string(e);
  }
  return out;
}

template <class T>
std::string FloatText(T value, int precision, char letter) {
  if (!std::isfinite(value)) Raise(kOverflow, "number is not finite");
  if (value == 0) return " 0";
  return Layout(std::signbit(value), SignificantDigits(std::fabs(value), precision), precision,
                letter);
}

bool Skipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Keeps exponents far from int overflow; anything this large is out of
// every range anyway.
constexpr int kExponentCap = 1000000;

double RoundHalfEven(double value) {
  double whole = std::floor(value);
  const double fraction = value - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
  return whole;
}

}  // namespace

std::string SingleText(float value) { return FloatText(value, 7, 'E'); }
std::string DoubleText(double value) { return FloatText(value, 16, 'D'); }

std::string IntegerText(std::int64_t value) {
  if (value < 0) return std::to_string(value);
  std::string text(1, ' ');  // built in two steps: GCC 12 warns falsely on " " + to_string
  text += std::to_string(value);
  return text;
}

ScannedNumber ScanNumber(std::string_view text) {
  ScannedNumber n;
  size_t i = 0;
  auto next = [&]() -> char {
    while (i < text.size() && Skipped(text[i])) ++i;
    return i < text.size() ? text[i] : '\0';
  };
  char c = next();
  if (c == '+' || c == '-') {
    n.negative = c == '-';
    ++i;
    c = next();
  }
  std::string digits;
  int after_point = 0;
  bool point = false;
  for (;; c = next()) {
    if (IsDigit(c)) {
      digits += c;
      if (point) ++after_point;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    ++i;
  }
  if (digits.empty()) return ScannedNumber{};
  long exponent = -after_point;
  if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    ++i;
    c = next();
    bool minus = false;
    if (c == '+' || c == '-') {
      minus = c == '-';
      ++i;
      c = next();
    }
    long e = 0;
    for (; IsDigit(c); ++i, c = next())
      if (e < kExponentCap) e = e * 10 + (c - '0');
    exponent += minus ? -e : e;
  }
  const size_t lead = digits.find_first_not_of('0');
  if (lead == std::string::npos) return ScannedNumber{};
  const size_t last = digits.find_last_not_of('0');
  exponent += static_cast<long>(digits.size() - 1 - last);
  n.digits = digits.substr(lead, last - lead + 1);
  if (exponent > kExponentCap) exponent = kExponentCap;
  if (exponent < -kExponentCap) exponent = -kExponentCap;
  n.exponent = static_cast<int>(exponent);
  return n;
}

double TextValue(std::string_view text) {
  const ScannedNumber n = ScanNumber(text);
  if (n.digits.empty()) return 0;
  const std::string decimal = n.digits + "e" + std::to_string(n.exponent);
  double value = 0;
  const auto r = std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
  if (r.ec == std::errc::result_out_of_range) {
    // Above the range is an overflow; below it the value is 0.
    if (n.exponent + static_cast<long>(n.digits.size()) > 0) Raise(kOverflow, "number too large");
    return 0;
  }
  return n.negative ? -value : value;
}

double SingleAsDecimal(float value) { return TextValue(SingleText(value)); }

namespace {

constexpr int kSinglePrecision = 7;
// Enough digits for any single, even through VAL's double.
constexpr int kMostDigits = 17;

// VAL of `text` rounded to a single is `value`, bit for bit; a text beyond
// the single's range is no single.
bool ReadsBack(std::string_view text, float value) {
  const double read = TextValue(text);
  if (!(std::fabs(read) <= FLT_MAX)) return false;
  return std::bit_cast<std::uint32_t>(static_cast<float>(read)) ==
         std::bit_cast<std::uint32_t>(value);
}

// `magnitude` rounded to `count` significant digits.
Digits RoundedDigits(float magnitude, int count) {
  char buf[64];
  const auto r =
      std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, count - 1);
  return SplitScientific(buf, r.ptr);
}

std::string ExponentText(int exponent) {
  return "E" + std::string(exponent < 0 ? "-" : "") + std::to_string(std::abs(exponent));
}

// ".000123", "123000", "12.3": no leading zero, as STR$.
std::string FixedForm(const Digits& d) {
  const int n = static_cast<int>(d.digits.size());
  const int x = d.exponent;
  if (x < 0) return "." + std::string(static_cast<std::size_t>(-x - 1), '0') + d.digits;
  if (n <= x + 1) return d.digits + std::string(static_cast<std::size_t>(x + 1 - n), '0');
  return d.digits.substr(0, static_cast<std::size_t>(x + 1)) + "." +
         d.digits.substr(static_cast<std::size_t>(x + 1));
}

// "1.23E-4".
std::string PointExponentForm(const Digits& d) {
  std::string text(1, d.digits[0]);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  return text + ExponentText(d.exponent);
}

// "123E-6".
std::string WholeExponentForm(const Digits& d) {
  return d.digits + ExponentText(d.exponent - static_cast<int>(d.digits.size()) + 1);
}

// The shortest of the forms that fits `width` (the first on equal length);
// empty when none does.
std::string ShortestFitting(const std::vector<std::string>& forms, std::size_t width) {
  std::string best;
  for (const std::string& form : forms)
    if (form.size() <= width && (best.empty() || form.size() < best.size())) best = form;
  return best;
}

}  // namespace

std::string ExactSingleText(float value) {
  const std::string text = SingleText(value);
  if (ReadsBack(text, value)) return text;
  for (int count = kSinglePrecision + 1; count <= kMostDigits && value != 0; ++count) {
    const std::string longer =
        Layout(std::signbit(value), RoundedDigits(std::fabs(value), count), kSinglePrecision, 'E');
    if (ReadsBack(longer, value)) return longer;
  }
  return text;
}

FittedSingle FitSingleText(float value, int width) {
  const std::size_t room = width > 0 ? static_cast<std::size_t>(width) : 0;
  std::string shown = SingleText(value);
  if (shown[0] == ' ') shown.erase(0, 1);
  if (shown.size() <= room && ReadsBack(shown, value)) return {shown, true};
  if (value == 0) return {room > 0 ? "0" : "", false};  // -0

  const std::string sign = std::signbit(value) ? "-" : "";
  const float magnitude = std::fabs(value);
  int exact_count = kMostDigits + 1;
  for (int count = 1; count <= kMostDigits; ++count) {
    const Digits d = RoundedDigits(magnitude, count);
    const std::string fixed = sign + FixedForm(d);
    if (!ReadsBack(fixed, value)) continue;
    // More digits are never shorter: the fewest that read back decide.
    const std::string best =
        ShortestFitting({fixed, sign + PointExponentForm(d), sign + WholeExponentForm(d)}, room);
    if (!best.empty()) return {best, true};
    exact_count = count;
    break;
  }
  for (int count = exact_count - 1; count >= 1; --count) {
    const Digits d = RoundedDigits(magnitude, count);
    const std::string best =
        ShortestFitting({sign + FixedForm(d), sign + PointExponentForm(d)}, room);
    if (!best.empty()) return {best, false};
  }
  return {"", false};
}

std::int16_t RoundInt16(double value) {
  const double r = RoundHalfEven(value);
  if (!(r >= -32768.0 && r <= 32767.0)) Raise(kOverflow, "integer out of range");
  return static_cast<std::int16_t>(r);
}

std::int32_t RoundInt32(double value) {
  const double r = RoundHalfEven(value);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) Raise(kOverflow, "long integer out of range");
  return static_cast<std::int32_t>(r);
}

}  // namespace suite::basic
