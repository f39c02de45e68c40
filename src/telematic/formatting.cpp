#include "telematic/formatting.h"

#include <cstddef>

#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/error.h"

namespace suite::telematic {
namespace {

// VAL; a number beyond the double range reads as nothing, as a field
// holding it cannot be written as any of the codes anyway.
double ValueOf(std::string_view text) {
  try {
    return basic::TextValue(text);
  } catch (const RuntimeError&) {
    return 0;
  }
}

std::string Mid(std::string_view text, std::size_t start, std::size_t length) {
  if (start >= text.size()) return {};
  return std::string(text.substr(start, length));
}

PersonName SplitAtBlank(std::string_view text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return {std::string(text), {}};
  return {std::string(text.substr(0, blank)), std::string(text.substr(blank + 1))};
}

// Where " DI " stands in the text, looked for in upper case.
std::size_t FindDi(std::string_view text) { return basic::UpperCase(text).find(" DI "); }

}  // namespace

std::string FormatValue(std::string_view text, std::string_view code) {
  const char kind = code.empty() ? ' ' : basic::UpperCase(code.substr(0, 1))[0];
  switch (kind) {
    case 'A':
      return basic::UpperCase(text);
    case 'N': {
      const std::string number = basic::DoubleText(ValueOf(text));
      if (code.size() >= 2 && (code[1] == 'N' || code[1] == 'n'))
        return basic::RightText(std::string(11, ' ') + number, 11);
      const int width = static_cast<int>(ValueOf(code.substr(1)));
      return basic::RightText(std::string(static_cast<std::size_t>(width > 0 ? width : 0), '0') +
                                  std::string(basic::WithoutLeadingBlanks(number)),
                              width);
    }
    case 'X':
      return basic::UpperCase(text) == "X" ? "1" : "0";
    case 'D': {
      if (ValueOf(text) <= 0) return "00000000";
      const std::string year = basic::RightText(text, 2);
      const std::string century = year < "20" ? "20" : "19";
      return Mid(text, 0, 2) + Mid(text, 3, 2) + century + year;
    }
    default:
      return std::string(text);
  }
}

PersonName ProposeName(std::string_view name, std::string_view continuation) {
  const std::string with_blank = std::string(name) + " ";
  if (const std::size_t at = FindDi(with_blank); at != std::string::npos) {
    const std::string rest(
        basic::WithoutTrailingBlanks(std::string_view(with_blank).substr(at + 4)));
    if (rest.empty()) return SplitAtBlank(basic::WithoutTrailingBlanks(continuation));
    if (rest.find(' ') != std::string::npos) return SplitAtBlank(rest);
    const std::size_t blank = continuation.find(' ');
    return {rest, blank == std::string_view::npos
                      ? std::string(basic::WithoutTrailingBlanks(continuation))
                      : std::string(continuation.substr(0, blank))};
  }
  const std::string blank_first = " " + std::string(continuation);
  if (const std::size_t at = FindDi(blank_first + " "); at != std::string::npos) {
    const std::string rest(
        basic::WithoutTrailingBlanks(Mid(blank_first, at + 4, std::string::npos)));
    if (rest.empty()) return {};
    return SplitAtBlank(rest);
  }
  return SplitAtBlank(basic::WithoutTrailingBlanks(name));
}

}  // namespace suite::telematic
