#include "suite/mkcompany/check_codes.h"

#include <array>
#include <cstdio>

#include "runtime/basic/text.h"

namespace suite::company {
namespace {

constexpr std::string_view kMonthLetters = "ABCDEHLMPRST";
constexpr std::string_view kVowels = "AEIOU";

// The value of a digit or letter in an odd position: 0/A ... 9/J, then K .. Z.
constexpr std::array<int, 26> kOddValue = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                           20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

std::string Letters(std::string_view name) {
  std::string out;
  for (char c : basic::UpperCase(name))
    if (IsUpper(c)) out += c;
  return out;
}

void Split(std::string_view letters, std::string& consonants, std::string& vowels) {
  for (char c : letters) (kVowels.find(c) != std::string_view::npos ? vowels : consonants) += c;
}

std::string NamePart(std::string_view name, bool first_name) {
  std::string consonants, vowels;
  Split(Letters(name), consonants, vowels);
  if (first_name && consonants.size() >= 4) return {consonants[0], consonants[2], consonants[3]};
  std::string part = consonants + vowels + "XXX";
  return part.substr(0, 3);
}

std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

}  // namespace

char FiscalCodeCheck(std::string_view first15) {
  if (first15.size() != 15) return '?';
  int sum = 0;
  for (std::size_t i = 0; i < 15; ++i) {
    const char c = first15[i];
    int value = 0;
    if (IsDigit(c))
      value = c - '0';
    else if (IsUpper(c))
      value = c - 'A';
    else
      return '?';
    sum += i % 2 == 0 ? kOddValue[static_cast<std::size_t>(value)] : value;
  }
  return static_cast<char>('A' + sum % 26);
}

std::string FiscalCode(std::string_view surname, std::string_view first_name,
                       const BirthData& birth) {
  std::string code = NamePart(surname, false) + NamePart(first_name, true);
  code += TwoDigits(birth.year);
  code += kMonthLetters[static_cast<std::size_t>((birth.month - 1) % 12)];
  code += TwoDigits(birth.day + (birth.female ? 40 : 0));
  code += std::string(birth.town_code.substr(0, 4));
  code += FiscalCodeCheck(code);
  return code;
}

bool IsValidFiscalCode(std::string_view code) {
  if (code.size() != 16) return false;
  // Letters at 1-6, 9, 12, 16; digits at 7-8, 10-11, 13-15.
  constexpr std::string_view kForm = "LLLLLLDDLDDLDDDL";
  for (std::size_t i = 0; i < 16; ++i)
    if (kForm[i] == 'L' ? !IsUpper(code[i]) : !IsDigit(code[i])) return false;
  if (kMonthLetters.find(code[8]) == std::string_view::npos) return false;
  return FiscalCodeCheck(code.substr(0, 15)) == code[15];
}

char VatNumberCheck(std::string_view first10) {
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

bool IsValidVatNumber(std::string_view number) {
  return number.size() == 11 && IsDigit(number[10]) &&
         VatNumberCheck(number.substr(0, 10)) == number[10];
}

}  // namespace suite::company
