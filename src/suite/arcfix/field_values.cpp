#include "suite/arcfix/field_values.h"

#include <algorithm>

#include "runtime/basic/date.h"
#include "runtime/basic/text.h"

namespace suite::arcfix {
namespace {

bool IsNumberType(char type) {
  return std::string_view("*%&!#@").find(type) != std::string_view::npos ||
         (type >= '0' && type <= '9');
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [sign] digits [. digits] or [sign] . digits, then [E|D [sign] digits].
bool IsPlainNumber(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && std::string_view("EeDd").find(t[i]) != std::string_view::npos) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t exponent = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == t.size();
}

}  // namespace

ValueCheck PrepareValue(const archive::FieldDef& def, std::string& value) {
  std::string trimmed = value;
  basic::TrimBlanks(trimmed);
  if (IsNumberType(def.type)) {
    if (!trimmed.empty() && !IsPlainNumber(trimmed)) return ValueCheck::kNotNumber;
    value = trimmed;
    return ValueCheck::kOk;
  }
  switch (def.type) {
    case 'D':
      if (!trimmed.empty() && !basic::IsValidDate(trimmed)) return ValueCheck::kNotDate;
      value = trimmed;
      return ValueCheck::kOk;
    case 'L': {
      const std::string upper = basic::UpperCase(trimmed);
      if (upper.empty() || upper == "0" || upper == "F" || upper == "N") {
        value = "0";
      } else if (upper == "1" || upper == "T" || upper == "S" || upper == "Y") {
        value = "1";
      } else {
        return ValueCheck::kNotLogical;
      }
      return ValueCheck::kOk;
    }
    case '$':
      value.resize(static_cast<size_t>(std::max<int>(def.width, 0)), ' ');
      return ValueCheck::kOk;
    default:
      return ValueCheck::kOk;
  }
}

std::string_view CheckText(ValueCheck check) {
  switch (check) {
    case ValueCheck::kOk:
      return "";
    case ValueCheck::kNotNumber:
      return "non \x8A un numero";  // "non è un numero"
    case ValueCheck::kNotDate:
      return "non \x8A una data GG/MM/AA";
    case ValueCheck::kNotLogical:
      return "vale S o N";
  }
  return "";
}

int EditWidth(const archive::FieldDef& def) {
  switch (def.type) {
    case '*':
      return 4;
    case '%':
      return 6;
    case '&':
      return 11;
    case '!':
      return 15;
    case '#':
    case '@':
      return 21;
    case 'D':
      return 8;
    case 'L':
      return 1;
    default:
      return std::clamp<int>(def.width, 1, 255);
  }
}

std::string_view EditKind(const archive::FieldDef& def) {
  if (IsNumberType(def.type)) return "N";
  if (def.type == 'D') return "D";
  if (def.type == 'L') return " ";
  return " M";
}

std::string FieldLabel(const archive::FieldDef& def) {
  std::string name = def.name;
  basic::TrimBlanks(name);
  return name;
}

}  // namespace suite::arcfix
