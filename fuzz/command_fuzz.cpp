// Fuzz target for the pieces of DbCommand texts: any bytes as the rest of
// a command. Splitting must give back the text when the fields are joined
// again, taking the first or last field must agree with the split, numbers
// must read as decimal digits with blanks around them and nothing else,
// and an index file name must keep the name's drive and directory. A
// crash, a sanitizer report or a disagreement is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/index/command.h"

namespace index = suite::index;

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// The number a field stands for, by another route: blanks off both ends,
// then 1 to 9 decimal digits.
bool ReadNumber(std::string_view field, std::uint64_t& out) {
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  field = field.substr(first, field.find_last_not_of(' ') - first + 1);
  if (field.size() > 9) return false;
  out = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view rest(reinterpret_cast<const char*>(data), size);

  const index::Fields fields = index::SplitFields(rest);
  std::size_t separators = 0;
  for (char c : rest) separators += c == '\\';
  Check(fields.count >= 1 && fields.count <= index::kMaxFields);
  Check(fields.overflow == (separators + 1 > index::kMaxFields));
  if (!fields.overflow) {
    Check(fields.count == separators + 1);
    std::string joined;
    for (std::size_t i = 0; i < fields.count; ++i) {
      if (i > 0) joined += '\\';
      joined += fields.at[i];
    }
    Check(joined == rest);
  }

  std::string_view front = rest, first;
  const bool took_first = index::TakeFirst(front, first);
  Check(took_first == (separators > 0));
  if (took_first)
    Check(first == fields.at[0] && first.size() + 1 + front.size() == rest.size());
  else
    Check(front == rest);
  std::string_view back = rest, last;
  const bool took_last = index::TakeLast(back, last);
  Check(took_last == (separators > 0));
  if (took_last) {
    Check(back.size() + 1 + last.size() == rest.size() && rest.substr(0, back.size()) == back);
    if (!fields.overflow) Check(last == fields.at[fields.count - 1]);
  }

  for (std::size_t i = 0; i < fields.count; ++i) {
    std::uint64_t expected = 0;
    const bool good = ReadNumber(fields.at[i], expected);
    std::uint32_t value = 7;
    Check(index::ParseDigits(fields.at[i], value) == good);
    if (good) Check(value == expected);
    const std::uint32_t max = size == 0 ? 1 : data[0];
    std::uint32_t count = 7;
    const bool counted = index::ParseCount(fields.at[i], max, count);
    Check(counted == (good && expected >= 1 && expected <= max));
    if (counted)
      Check(count == expected);
    else
      Check(count == 7);
  }

  const std::string file = index::IndexFileName(rest);
  const std::size_t cut = rest.find_last_of("\\/:");
  const std::size_t base = cut == std::string_view::npos ? 0 : cut + 1;
  const std::size_t dot = rest.find('.', base);
  if (file.empty()) {
    Check(dot == base || base == rest.size());
  } else {
    Check(file.ends_with(".IDX"));
    const std::string_view stem = std::string_view(file).substr(0, file.size() - 4);
    Check(stem.size() > base && rest.starts_with(stem));
    Check(stem.find('.', base) == std::string_view::npos);
  }
  return 0;
}
