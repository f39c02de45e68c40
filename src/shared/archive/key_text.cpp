#include "shared/archive/key_text.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "runtime/basic/codec.h"
#include "runtime/basic/date.h"
#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/error.h"

namespace suite::archive {
namespace {

// A whole number of a part definition, if it is one.
std::optional<int> WholeNumber(std::string_view text) {
  const double value = basic::TextValue(text);
  if (value != std::trunc(value) || std::fabs(value) > 32767) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::string BuildKey(const Slot& slot, int key, const FieldReader& field_text) {
  if (key < 1 || key > MaxKeys) Raise(kSubscriptRange, "key number");
  if (key > slot.key_count) return {};
  const int key_length = slot.key_length;
  std::string out;
  for (int j = 1; j <= PartsPerKey; ++j) {
    const std::string& part = slot.key_parts[static_cast<size_t>(PartsPerKey * (key - 1) + j)];
    if (part.empty()) break;
    const char kind = part[0];
    const std::string_view rest = std::string_view(part).substr(1);
    const size_t comma = rest.find(',');
    const std::optional<int> field = WholeNumber(rest.substr(0, comma));
    if ((kind != '@' && kind != '$') || !field || *field < 1 || *field > slot.FieldCount())
      return {};

    const int left = std::max(0, key_length - static_cast<int>(out.size()));
    int length = left;
    if (comma != std::string_view::npos) {
      const std::optional<int> given = WholeNumber(rest.substr(comma + 1));
      length = std::clamp(given.value_or(0), 0, left);
    }

    const FieldDef& def = slot.field_defs[static_cast<size_t>(*field)];
    std::string text = field_text(*field);
    if (kind == '@') {
      out += basic::RightText(
          std::string(static_cast<size_t>(length), ' ') + basic::DoubleText(basic::TextValue(text)),
          length);
    } else {
      if (def.type == 'D') text = basic::DateYymmdd(text);
      out += basic::LeftText(basic::FitText(text, static_cast<size_t>(def.width)), length);
    }
  }
  return out;
}

}  // namespace suite::archive
