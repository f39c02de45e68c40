#include "runtime/index/command.h"

namespace suite::index {

Fields SplitFields(std::string_view rest) {
  Fields out;
  while (true) {
    size_t cut = rest.find('\\');
    if (out.count == kMaxFields) {
      out.overflow = true;
      return out;
    }
    out.at[out.count++] = rest.substr(0, cut);
    if (cut == std::string_view::npos) return out;
    rest.remove_prefix(cut + 1);
  }
}

bool TakeLast(std::string_view& rest, std::string_view& field) {
  size_t cut = rest.rfind('\\');
  if (cut == std::string_view::npos) return false;
  field = rest.substr(cut + 1);
  rest = rest.substr(0, cut);
  return true;
}

bool ParseCount(std::string_view field, uint32_t max, uint32_t& out) {
  uint32_t value = 0;
  if (!ParseDigits(field, value) || value < 1 || value > max) return false;
  out = value;
  return true;
}

std::string IndexFileName(std::string_view name) {
  size_t base = name.find_last_of("\\/:");
  base = base == std::string_view::npos ? 0 : base + 1;
  size_t dot = name.find('.', base);
  size_t end = dot == std::string_view::npos ? name.size() : dot;
  if (end == base) return {};
  std::string out(name.substr(0, end));
  out += ".IDX";
  return out;
}

}  // namespace suite::index
