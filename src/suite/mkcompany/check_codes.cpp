#include "suite/mkcompany/check_codes.h"

#include <array>
#include <cstdio>

#include "runtime/basic/text.h"

namespace suite::company {
namespace {

constexpr std::string_view kMonthLetters = "ABCDEHLMPRST";
constexpr std::string_view kVowels = "AEIOU";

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

}  // namespace suite::company
