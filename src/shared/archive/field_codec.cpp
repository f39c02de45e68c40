#include "shared/archive/field_codec.h"

#include <cmath>
#include <cstdint>
#include <span>

#include "runtime/basic/amount.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/date.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/error.h"

namespace suite::archive {
namespace {

constexpr char kUnknownChar = static_cast<char>(168);

// Numbers are shown without the blank BASIC puts before a positive one.
std::string Unsigned(std::string text) {
  basic::TrimBlanks(text);
  return text;
}

std::string Trimmed(std::string text) {
  basic::TrimBlanks(text);
  return text;
}

// Binary types need their whole size inside the field (rule 5).
std::span<const char> NeedBytes(std::string_view stored, size_t size) {
  if (stored.size() < size) Raise(kIllegalFunction, "field narrower than its type");
  return {stored.data(), stored.size()};
}

void NeedWidth(const FieldDef& def, int size) {
  if (def.width < size) Raise(kIllegalFunction, "field narrower than its type");
}

std::int64_t GetInt64(std::span<const char> buf) {
  const auto low = static_cast<std::uint32_t>(basic::GetInt32(buf, 0));
  const auto high = static_cast<std::uint32_t>(basic::GetInt32(buf, 4));
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

std::string Int64Bytes(std::int64_t value) {
  std::string out(8, '\0');
  const auto bits = static_cast<std::uint64_t>(value);
  basic::PutInt32(out, 0, static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
  basic::PutInt32(out, 4, static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32)));
  return out;
}

std::string DateBytes(std::string_view value) {
  if (!(ValueNumber(value) > 0)) return std::string(8, ' ');
  const std::string yymmdd = basic::DateYymmdd(value);
  const std::string century = yymmdd.substr(0, 2) < "20" ? "20" : "19";
  return century + yymmdd;
}

std::string DateText(std::string_view stored) {
  if (!(ValueNumber(stored) > 0)) return {};
  return basic::DateFromKey(stored);
}

}  // namespace

double ValueNumber(std::string_view value) { return basic::TextValue(value); }

std::string DecimalText(std::int64_t value) { return Unsigned(basic::IntegerText(value)); }

std::string UnknownFieldText(int width) {
  return std::string(static_cast<size_t>(width > 0 ? width : 0), kUnknownChar);
}

std::string FieldText(const FieldDef& def, std::string_view stored) {
  switch (def.type) {
    case '$':
      return std::string(stored);
    case 'C':
      return std::string(stored);
    case 'M':
      return Trimmed(std::string(stored));
    case '*':
      return DecimalText(basic::GetByte(NeedBytes(stored, 1), 0));
    case '%':
      return DecimalText(basic::GetInt16(NeedBytes(stored, 2), 0));
    case '&':
      return DecimalText(basic::GetInt32(NeedBytes(stored, 4), 0));
    case '!':
      return Unsigned(basic::SingleText(basic::GetSingle(NeedBytes(stored, 4), 0)));
    case '#':
      NeedBytes(stored, 8);
      return Unsigned(basic::AmountText(basic::AmountFromField(stored.data())));
    case '@':
      return Unsigned(basic::AmountText(basic::Amount::FromUnits(GetInt64(NeedBytes(stored, 8)))));
    case 'D':
      return Trimmed(DateText(stored));
    case 'L': {
      const char c = stored.empty() ? ' ' : stored[0];
      return (c == 'T' || c == 'Y' || c == 'S') ? "1" : "0";
    }
    default:
      if (def.type >= '0' && def.type <= '9') return Trimmed(std::string(stored));
      return UnknownFieldText(def.width);
  }
}

std::string FieldBytes(const FieldDef& def, std::string_view value) {
  const auto width = static_cast<size_t>(def.width);
  std::string bytes;
  switch (def.type) {
    case '$':
      return std::string(value);
    case 'C':
    case 'M':
      bytes = std::string(value);
      break;
    case '*': {
      NeedWidth(def, 1);
      const std::int16_t code = basic::RoundInt16(ValueNumber(value));
      if (code < 0 || code > 255) Raise(kIllegalFunction, "byte value outside 0..255");
      bytes.assign(1, static_cast<char>(code));
      break;
    }
    case '%':
      NeedWidth(def, 2);
      bytes.assign(2, '\0');
      basic::PutInt16(bytes, 0, basic::RoundInt16(ValueNumber(value)));
      break;
    case '&':
      NeedWidth(def, 4);
      bytes.assign(4, '\0');
      basic::PutInt32(bytes, 0, basic::RoundInt32(ValueNumber(value)));
      break;
    case '!': {
      NeedWidth(def, 4);
      const double number = ValueNumber(value);
      const auto single = static_cast<float>(number);
      if (!std::isfinite(single)) Raise(kOverflow, "number outside a single");
      bytes.assign(4, '\0');
      basic::PutSingle(bytes, 0, single);
      break;
    }
    case '#':
      NeedWidth(def, 8);
      bytes.assign(8, '\0');
      basic::PutDouble(bytes, 0, ValueNumber(value));
      break;
    case '@':
      NeedWidth(def, 8);
      bytes = Int64Bytes(basic::Amount::FromText(value).units());
      break;
    case 'D':
      bytes = DateBytes(value);
      break;
    case 'L':
      bytes = ValueNumber(value) == 1 ? "T" : "F";
      break;
    default:
      if (def.type >= '0' && def.type <= '9') {
        bytes = FormatDecimal(value, def);
      } else {
        bytes = UnknownFieldText(def.width);
      }
      break;
  }
  return basic::FitText(bytes, width);
}

std::string FormatDecimal(std::string_view value, const FieldDef& def) {
  const int decimals = (def.type >= '0' && def.type <= '9') ? def.type - '0' : 0;
  const int width = def.width;
  const double number = ValueNumber(value);
  if (decimals == 0) {
    return basic::RightText(
        std::string(static_cast<size_t>(width > 0 ? width : 0), ' ') + basic::DoubleText(number),
        width);
  }
  const double whole = std::trunc(number);
  if (!(std::fabs(whole) < 9.2e18)) Raise(kOverflow, "number too large for its field");
  const auto integer = static_cast<std::int64_t>(whole);
  const std::string digits = std::to_string(integer < 0 ? -integer : integer);
  const std::string sign = value.find('-') != std::string_view::npos ? "-" : "";

  std::string fraction;
  const size_t point = value.find('.');
  if (point != std::string_view::npos) {
    for (size_t i = point + 1; i < value.size() && fraction.size() < static_cast<size_t>(decimals);
         ++i) {
      if (value[i] < '0' || value[i] > '9') break;
      fraction += value[i];
    }
  }
  fraction.resize(static_cast<size_t>(decimals), '0');

  const int int_width = width - decimals - 1;
  const std::string integer_part =
      int_width > 0 ? basic::RightText(std::string(static_cast<size_t>(int_width), ' ') +
                                           basic::LeftText(sign + digits, int_width),
                                       int_width)
                    : std::string();
  return basic::FitText(integer_part + "." + fraction, static_cast<size_t>(width > 0 ? width : 0));
}

}  // namespace suite::archive
