#include "runtime/basic/text.h"

namespace suite::basic {
namespace {

// A count clamped to 0..size.
size_t Count(std::string_view text, int n) {
  if (n <= 0) return 0;
  return static_cast<size_t>(n) < text.size() ? static_cast<size_t>(n) : text.size();
}

}  // namespace

std::string DropLeft(std::string_view text, int n) {
  return std::string(text.substr(Count(text, n)));
}

std::string DropRight(std::string_view text, int n) {
  return std::string(text.substr(0, text.size() - Count(text, n)));
}

std::string LeftText(std::string_view text, int n) {
  return std::string(text.substr(0, Count(text, n)));
}

std::string RightText(std::string_view text, int n) {
  return std::string(text.substr(text.size() - Count(text, n)));
}

void TrimBlanks(std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, first);
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string_view WithoutLeadingBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view WithoutOuterBlanks(std::string_view text) {
  return WithoutLeadingBlanks(WithoutTrailingBlanks(text));
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace suite::basic
