// Pieces of command texts.
//
// A command text is one letter, "\", then fields separated by "\"
// ("G\1\4\  123  0"). Names and key texts are taken as they stand; numbers
// (handles, key numbers, lengths, record numbers) are decimal digits, with
// blanks around them allowed, as BASIC's number-to-text puts one in front.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace suite::index {

// Enough for "D\rec\Y\h" and ten keys.
inline constexpr size_t kMaxFields = 16;

struct Fields {
  std::array<std::string_view, kMaxFields> at{};
  size_t count = 0;
  bool overflow = false;  // more than kMaxFields fields
};

// All fields of `rest` (the text after the letter and its "\"); an empty
// rest is one empty field.
Fields SplitFields(std::string_view rest);

// Takes the field up to the next "\" off the front of rest; false (rest
// unchanged) when there is no further "\". Inline, as ParseDigits: every
// search and step of a scan parses its key number and handle with them.
inline bool TakeFirst(std::string_view& rest, std::string_view& field) {
  // The fields taken off the front are a digit or two: a plain loop finds
  // their end sooner than a call to find.
  for (size_t cut = 0; cut < rest.size(); ++cut) {
    if (rest[cut] == '\\') {
      field = rest.substr(0, cut);
      rest.remove_prefix(cut + 1);
      return true;
    }
  }
  return false;
}

// Takes the field after the last "\" off the back of rest; false when
// there is no "\".
bool TakeLast(std::string_view& rest, std::string_view& field);

// A decimal number (digits, blanks around them allowed); false otherwise.
inline bool ParseDigits(std::string_view field, uint32_t& out) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  if (field.empty() || field.size() > 9) return false;
  uint32_t value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  out = value;
  return true;
}

// A decimal number from 1 to max; false for anything else.
bool ParseCount(std::string_view field, uint32_t max, uint32_t& out);

// The DOS name of the index file for an index name ("F:MVI301" ->
// "F:MVI301.IDX"): the base name keeps its drive and directory and loses
// any extension of its own. Empty when there is no base name.
std::string IndexFileName(std::string_view name);

}  // namespace suite::index
