#include "ledger/fiscal_code.h"

#include <array>
#include <cstddef>

namespace suite::ledger {
namespace {

constexpr std::string_view kMonthLetters = "ABCDEHLMPRST";
// The letters that stand for 0 .. 9 in a code the tax office has varied.
constexpr std::string_view kDigitLetters = "LMNPQRSTUV";

// The value of a digit or letter in an odd position: 0/A ... 9/J, then K .. Z.
constexpr std::array<int, 26> kOddValue = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                           20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The digit a digit position of a person's code stands for: itself, or
// the digit its substitute letter replaces; -1 for anything else.
int DigitAt(char c) {
  if (IsDigit(c)) return c - '0';
  const std::size_t at = kDigitLetters.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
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

CodeFault FiscalCodeFault(std::string_view code) {
  if (code.size() != 16) return CodeFault::kForm;
  constexpr std::string_view kForm = "LLLLLLDDLDDLDDDL";
  for (std::size_t i = 0; i < 16; ++i)
    if (kForm[i] == 'L' ? !IsUpper(code[i]) : DigitAt(code[i]) < 0) return CodeFault::kForm;
  if (kMonthLetters.find(code[8]) == std::string_view::npos) return CodeFault::kForm;
  const int day = DigitAt(code[9]) * 10 + DigitAt(code[10]);
  if (day < 1 || (day > 31 && day < 41) || day > 71) return CodeFault::kForm;
  return FiscalCodeCheck(code.substr(0, 15)) == code[15] ? CodeFault::kNone : CodeFault::kCheck;
}

bool IsValidFiscalCode(std::string_view code) { return FiscalCodeFault(code) == CodeFault::kNone; }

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

bool IsIssuedTaxOffice(std::string_view office) {
  if (office.size() != 3) return false;
  int n = 0;
  for (const char c : office) {
    if (!IsDigit(c)) return false;
    n = n * 10 + (c - '0');
  }
  return (n >= 1 && n <= 100) || n == 120 || n == 121 || n == 888 || n == 999;
}

CodeFault VatNumberFault(std::string_view number) {
  if (number.size() != 11 || !IsDigit(number[10])) return CodeFault::kForm;
  const char check = VatNumberCheck(number.substr(0, 10));
  if (check == '?') return CodeFault::kForm;
  if (check != number[10]) return CodeFault::kCheck;
  return IsIssuedTaxOffice(number.substr(7, 3)) ? CodeFault::kNone : CodeFault::kOffice;
}

bool IsValidVatNumber(std::string_view number) {
  return VatNumberFault(number) == CodeFault::kNone;
}

CodeFault TaxCodeFault(std::string_view code) {
  return code.size() == 16 ? FiscalCodeFault(code) : VatNumberFault(code);
}

bool IsValidTaxCode(std::string_view code) { return TaxCodeFault(code) == CodeFault::kNone; }

std::string OfficeFaultText(std::string_view number) {
  const std::string_view office = number.size() >= 10 ? number.substr(7, 3) : number.substr(0, 0);
  return "codice ufficio " + std::string(office) + " non valido";
}

}  // namespace suite::ledger
