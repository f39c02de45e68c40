#include "ledger/fiscal_code.h"

#include <array>
#include <cstddef>

namespace suite::ledger {
namespace {

constexpr std::string_view kMonthLetters = "ABCDEHLMPRST";
// Where a person's code holds a letter (L) and where a digit (D).
constexpr std::string_view kPersonForm = "LLLLLLDDLDDLDDDL";

// The value of a digit or letter in an odd position: 0/A ... 9/J, then K .. Z.
constexpr std::array<int, 26> kOddValue = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                           20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

char PersonCodeCheck(std::string_view first15) {
  if (first15.size() != 15) return '?';
  int sum = 0;
  for (std::size_t i = 0; i < 15; ++i) {
    const char c = first15[i];
    int value = 0;
    if (IsDigit(c)) {
      value = c - '0';
    } else if (IsUpper(c)) {
      value = c - 'A';
    } else {
      return '?';
    }
    sum += i % 2 == 0 ? kOddValue[static_cast<std::size_t>(value)] : value;
  }
  return static_cast<char>('A' + sum % 26);
}

char NumberCodeCheck(std::string_view first10) {
  if (first10.size() != 10) return '?';
  int sum = 0;
  for (std::size_t i = 0; i < 10; ++i) {
    if (!IsDigit(first10[i])) return '?';
    int d = first10[i] - '0';
    if (i % 2 == 1) {
      d *= 2;
      if (d > 9) d -= 9;
    }
    sum += d;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

bool IsValidPersonCode(std::string_view code) {
  if (code.size() != kPersonForm.size()) return false;
  for (std::size_t i = 0; i < code.size(); ++i)
    if (kPersonForm[i] == 'L' ? !IsUpper(code[i]) : !IsDigit(code[i])) return false;
  if (kMonthLetters.find(code[8]) == std::string_view::npos) return false;
  return PersonCodeCheck(code.substr(0, 15)) == code[15];
}

bool IsValidNumberCode(std::string_view code) {
  return code.size() == 11 && IsDigit(code[10]) && NumberCodeCheck(code.substr(0, 10)) == code[10];
}

bool IsValidFiscalCode(std::string_view code) {
  return IsValidPersonCode(code) || IsValidNumberCode(code);
}

}  // namespace suite::ledger
