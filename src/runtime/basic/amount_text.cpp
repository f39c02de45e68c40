#include "runtime/basic/amount_text.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "runtime/error.h"

namespace suite::basic {
namespace {

int FormatDecimals(int format) {
  switch (format) {
    case 0:
      return 0;
    case 2:
      return 4;
    default:
      return 2;
  }
}

std::uint64_t Magnitude(std::int64_t v) {
  return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// The integer's digits with `mark` between groups of three (none for 0).
std::string Grouped(std::uint64_t n, char mark) {
  const std::string digits = std::to_string(n);
  if (mark == '\0') return digits;
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += mark;
    out += digits[i];
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of `part` without its thousands dots, when every dot groups
// three digits after a first group of one to three not starting with 0;
// a part without dots is taken as it is.
std::optional<std::string> Ungrouped(std::string_view part) {
  if (part.find('.') == std::string_view::npos) return std::string(part);
  std::string digits;
  size_t start = 0;
  for (bool first = true;; first = false) {
    const size_t dot = part.find('.', start);
    const std::string_view group =
        part.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (first ? group.empty() || group.size() > 3 || group[0] == '0' : group.size() != 3)
      return std::nullopt;
    digits += group;
    if (dot == std::string_view::npos) return digits;
    start = dot + 1;
  }
}

}  // namespace

std::string FormatAmount(Amount amount, int format, char thousands, char decimal) {
  const int decimals = FormatDecimals(format);
  std::uint64_t divisor = 1;
  for (int i = decimals; i < 4; ++i) divisor *= 10;
  std::uint64_t scaled = Magnitude(amount.units()) / divisor;
  if (2 * (Magnitude(amount.units()) % divisor) >= divisor) ++scaled;
  std::uint64_t one = 1;
  for (int i = 0; i < decimals; ++i) one *= 10;

  std::string text = scaled != 0 && amount.units() < 0 ? "-" : "";
  text += Grouped(scaled / one, thousands);
  if (decimals > 0) {
    text += decimal == '\0' ? ',' : decimal;
    text += std::to_string(scaled % one + one).substr(1);
  }
  if (text.size() < kAmountTextWidth) text.insert(0, kAmountTextWidth - text.size(), ' ');
  return text;
}

Amount RoundToUnit(Amount amount, Amount unit) {
  const std::int64_t u = unit.units();
  if (u <= 0) Raise(kIllegalFunction, "rounding unit not above zero");
  const std::int64_t a = amount.units();
  std::int64_t multiples = a / u;
  const std::uint64_t rest = Magnitude(a % u);
  if (rest >= static_cast<std::uint64_t>(u) - rest) multiples += a < 0 ? -1 : 1;
  return unit * multiples;
}

Amount RoundAmount(Amount amount, std::string_view unit) {
  std::string text(unit);
  if (text.find(',') != std::string::npos) {
    std::string plain;
    for (char c : text)
      if (c != '.') plain += c == ',' ? '.' : c;
    text = plain;
  }
  const std::optional<Amount> u = Amount::TryFromText(text);
  if (!u) return Amount{};  // larger than any amount
  if (u->units() <= 0) return amount;
  return RoundToUnit(amount, *u);
}

TypedAmount ReadTypedAmount(std::string_view text, int decimals) {
  using Problem = TypedAmountProblem;
  const auto refused = [](Problem p) { return TypedAmount{Amount{}, p}; };
  if (decimals < 0) decimals = 0;
  if (decimals > 4) decimals = 4;

  const size_t from = text.find_first_not_of(' ');
  if (from == std::string_view::npos) return {};
  text = text.substr(from, text.find_last_not_of(' ') + 1 - from);
  const bool negative = text[0] == '-';
  if (text[0] == '-' || text[0] == '+') text.remove_prefix(1);

  bool any_digit = false;
  for (const char c : text) {
    if (c == '+' || c == '-') return refused(Problem::kMisplacedSign);
    if (!IsDigit(c) && c != '.' && c != ',') return refused(Problem::kBadCharacter);
    any_digit = any_digit || IsDigit(c);
  }
  if (!any_digit) return refused(Problem::kNoDigits);

  std::optional<std::string> whole;
  std::string_view fraction;
  const size_t comma = text.find(',');
  if (comma != std::string_view::npos) {
    if (text.find(',', comma + 1) != std::string_view::npos)
      return refused(Problem::kSeveralCommas);
    fraction = text.substr(comma + 1);
    if (fraction.find('.') != std::string_view::npos) return refused(Problem::kDotAfterComma);
    if (fraction.empty()) return refused(Problem::kNoDigitsAfterMark);
    whole = Ungrouped(text.substr(0, comma));
  } else {
    const size_t dot = text.find('.');
    const bool lone =
        dot != std::string_view::npos && text.find('.', dot + 1) == std::string_view::npos;
    if (lone && dot + 1 == text.size()) return refused(Problem::kNoDigitsAfterMark);
    if (lone && text.size() - dot - 1 != 3) {
      whole = std::string(text.substr(0, dot));
      fraction = text.substr(dot + 1);
    } else {
      whole = Ungrouped(text);
    }
  }
  if (!whole) return refused(Problem::kBadGrouping);

  // Exactly: the digits kept, one more up when the first dropped is 5 or
  // above (halves away from zero).
  const size_t lead = whole->find_first_not_of('0');
  const std::string_view significant =
      lead == std::string::npos ? std::string_view{} : std::string_view(*whole).substr(lead);
  if (significant.size() > 15) return refused(Problem::kTooLarge);  // 10^15 > any amount
  std::uint64_t kept = 0;
  for (const char c : significant) kept = kept * 10 + static_cast<std::uint64_t>(c - '0');
  for (int i = 0; i < decimals; ++i) {
    const size_t at = static_cast<size_t>(i);
    kept = kept * 10 + (at < fraction.size() ? static_cast<std::uint64_t>(fraction[at] - '0') : 0);
  }
  const size_t next = static_cast<size_t>(decimals);
  if (next < fraction.size() && fraction[next] >= '5') ++kept;
  for (int i = decimals; i < 4; ++i) kept *= 10;  // at most 10^19: fits
  if (kept > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return refused(Problem::kTooLarge);
  const auto units = static_cast<std::int64_t>(kept);
  return {Amount::FromUnits(negative ? -units : units), Problem::kNone};
}

}  // namespace suite::basic
