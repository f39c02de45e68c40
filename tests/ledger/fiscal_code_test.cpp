#include "ledger/fiscal_code.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace suite::ledger {
namespace {

// The check letter as the authority's tables give it, character by
// character: value in an odd position, value in an even one.
std::string WithCheck(std::string code15) {
  static const std::map<char, std::pair<int, int>> kTable = {
      {'0', {1, 0}},   {'1', {0, 1}},   {'2', {5, 2}},   {'3', {7, 3}},   {'4', {9, 4}},
      {'5', {13, 5}},  {'6', {15, 6}},  {'7', {17, 7}},  {'8', {19, 8}},  {'9', {21, 9}},
      {'A', {1, 0}},   {'B', {0, 1}},   {'C', {5, 2}},   {'D', {7, 3}},   {'E', {9, 4}},
      {'F', {13, 5}},  {'G', {15, 6}},  {'H', {17, 7}},  {'I', {19, 8}},  {'J', {21, 9}},
      {'K', {2, 10}},  {'L', {4, 11}},  {'M', {18, 12}}, {'N', {20, 13}}, {'O', {11, 14}},
      {'P', {3, 15}},  {'Q', {6, 16}},  {'R', {8, 17}},  {'S', {12, 18}}, {'T', {14, 19}},
      {'U', {16, 20}}, {'V', {10, 21}}, {'W', {22, 22}}, {'X', {25, 23}}, {'Y', {24, 24}},
      {'Z', {23, 25}},
  };
  int sum = 0;
  for (std::size_t i = 0; i < code15.size(); ++i) {
    const auto& v = kTable.at(code15[i]);
    sum += i % 2 == 0 ? v.first : v.second;  // i from 0: the 1st character is odd
  }
  return code15 + static_cast<char>('A' + sum % 26);
}

// The code with the digits at the given positions (from 1) replaced by the
// letters the tax office uses for them.
std::string Varied(std::string code15, std::initializer_list<int> positions) {
  for (const int p : positions) {
    char& c = code15[static_cast<std::size_t>(p - 1)];
    c = "LMNPQRSTUV"[c - '0'];
  }
  return code15;
}

// The check digit by the authority's rule: every second digit doubled and
// its two digits added.
std::string WithCheckDigit(std::string first10) {
  int sum = 0;
  for (std::size_t i = 0; i < first10.size(); ++i) {
    const int d = first10[i] - '0';
    sum += i % 2 == 0 ? d : (2 * d) / 10 + (2 * d) % 10;
  }
  return first10 + static_cast<char>('0' + (10 - sum % 10) % 10);
}

const char* Name(CodeFault f) {
  switch (f) {
    case CodeFault::kNone:
      return "none";
    case CodeFault::kForm:
      return "form";
    case CodeFault::kCheck:
      return "check";
    case CodeFault::kOffice:
      return "office";
  }
  return "?";
}

// Either kind of fiscal code, by its length; codes whose check characters
// are known from outside this code.
TEST(FiscalCode, EitherKindByItsLength) {
  struct Case {
    std::string_view code;
    bool valid;
  };
  const Case cases[] = {
      {"RSSMRA85T10A562S", true},
      {"RSSMRA85T10A56NH", true},  // the same code varied at its last digit
      {"01234560017", true},
      {"RSSMRA85T10A562T", false},  // wrong check letter
      {"01234567890", false},       // wrong check digit
      {"01234567897", false},       // check digit right, no office 789
      {"", false},
      {"0123456789", false},
      {"RSSMRA85T10A562S ", false},  // a blank is a character like any other
      {"53190277314", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidTaxCode(c.code), c.valid) << c.code;
}

// Real people's codes, and the variants the tax office makes of them: one,
// several or all seven digits replaced, in its order or not; each with its
// check letter over the code as written.
TEST(FiscalCode, VariedCodesPassWithTheirOwnCheckLetter) {
  const std::string_view people[] = {
      "RSSMRA85T10A562",  // man born 10/12/1985
      "BNCGFR50C05F205",  // day 05: a leading zero
      "FOXNNA72L71H501",  // woman born on the 31st
      "DNGLNE69A42L219",  // woman born on the 2nd
      "VRDGPP13P09Z404",  // born abroad
  };
  const std::initializer_list<int> variations[] = {
      {}, {15}, {15, 14}, {15, 14, 13}, {15, 14, 13, 11}, {15, 14, 13, 11, 10, 8, 7}, {7}, {10, 11},
  };
  for (const std::string_view person : people) {
    for (const auto& positions : variations) {
      const std::string code = WithCheck(Varied(std::string(person), positions));
      EXPECT_EQ(Name(FiscalCodeFault(code)), std::string("none")) << code;
      EXPECT_TRUE(IsValidTaxCode(code)) << code;
      std::string wrong = code;
      wrong[15] = wrong[15] == 'Z' ? 'A' : static_cast<char>(wrong[15] + 1);
      EXPECT_EQ(Name(FiscalCodeFault(wrong)), std::string("check")) << wrong;
    }
  }
}

TEST(FiscalCode, PersonCodes) {
  struct Case {
    std::string code;
    CodeFault fault;
  };
  const Case cases[] = {
      // Worked out by hand from the authority's tables.
      {"RSSMRA85T10A562S", CodeFault::kNone},
      {"RSSMRA85T10A56NH", CodeFault::kNone},
      {"RSSMRA85T10A5SNT", CodeFault::kNone},
      {"RSSMRA85T10ARSNO", CodeFault::kNone},
      {"RSSMRAURTMLARSNL", CodeFault::kNone},
      {"DNGLNESVAQNLNMVL", CodeFault::kNone},
      {"RSSMRA85T10A56NS", CodeFault::kCheck},  // varied, the old check letter kept
      {"RSSMRAURTMLARSNS", CodeFault::kCheck},
      // Out of form.
      {"rssmra85t10a562s", CodeFault::kForm},  // the codes are upper case
      {"RSSMRA85T10A562", CodeFault::kForm},   // 15 characters
      {"RSSMRA85T10A562SS", CodeFault::kForm},
      {"RSSMRA85F10A562S", CodeFault::kForm},  // F is no month letter
      {"RSSMRA8XT10A562S", CodeFault::kForm},  // X stands for no digit
      {"RSSMRA85T10A56WH", CodeFault::kForm},  // nor does W
      {"RSSMRA85T10A56 H", CodeFault::kForm},
      {WithCheck("RSSMR185T10A562"), CodeFault::kForm},  // a digit among the name's letters
      {WithCheck("RSSMRA85T100562"), CodeFault::kForm},  // the town's letter a digit
      {WithCheck("RSSMRA855T0A562"), CodeFault::kForm},  // the month a digit
      {"RSSMRA85T10A5627", CodeFault::kForm},            // the check a digit
      // The day, with the letters turned back into digits: 01-31, 41-71.
      {WithCheck("RSSMRA85T00A562"), CodeFault::kForm},
      {WithCheck("RSSMRA85TLLA562"), CodeFault::kForm},
      {WithCheck("RSSMRA85T32A562"), CodeFault::kForm},
      {WithCheck("RSSMRA85TP2A562"), CodeFault::kForm},
      {WithCheck("RSSMRA85T40A562"), CodeFault::kForm},
      {WithCheck("RSSMRA85T72A562"), CodeFault::kForm},
      {WithCheck("RSSMRA85TT2A562"), CodeFault::kForm},
      {WithCheck("RSSMRA85T99A562"), CodeFault::kForm},
      {WithCheck("RSSMRA85T01A562"), CodeFault::kNone},
      {WithCheck("RSSMRA85T31A562"), CodeFault::kNone},
      {WithCheck("RSSMRA85TP1A562"), CodeFault::kNone},  // 31
      {WithCheck("RSSMRA85T41A562"), CodeFault::kNone},
      {WithCheck("RSSMRA85TQMA562"), CodeFault::kNone},  // 41
      {WithCheck("RSSMRA85T71A562"), CodeFault::kNone},
      {WithCheck("RSSMRA85TTMA562"), CodeFault::kNone},  // 71
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Name(FiscalCodeFault(c.code)), std::string(Name(c.fault))) << c.code;
    EXPECT_EQ(IsValidFiscalCode(c.code), c.fault == CodeFault::kNone) << c.code;
  }
  // The hand-worked letters agree with the tables above.
  EXPECT_EQ(WithCheck("RSSMRAURTMLARSN"), "RSSMRAURTMLARSNL");
  EXPECT_EQ(FiscalCodeCheck("RSSMRAURTMLARSN"), 'L');
}

// The tax office (digits 8 to 10) must be one the authority issues; the
// check digit is looked at first.
TEST(FiscalCode, VatNumberOffices) {
  struct Case {
    std::string number;
    CodeFault fault;
  };
  const Case cases[] = {
      {WithCheckDigit("1234567001"), CodeFault::kNone},
      {WithCheckDigit("0123456058"), CodeFault::kNone},
      {WithCheckDigit("1234567100"), CodeFault::kNone},
      {WithCheckDigit("1234567120"), CodeFault::kNone},
      {WithCheckDigit("1234567121"), CodeFault::kNone},
      {WithCheckDigit("1234567888"), CodeFault::kNone},
      {WithCheckDigit("1234567999"), CodeFault::kNone},
      {WithCheckDigit("1234567000"), CodeFault::kOffice},
      {WithCheckDigit("1234567101"), CodeFault::kOffice},
      {WithCheckDigit("1234567119"), CodeFault::kOffice},
      {WithCheckDigit("1234567122"), CodeFault::kOffice},
      {WithCheckDigit("1234567887"), CodeFault::kOffice},
      {WithCheckDigit("1234567998"), CodeFault::kOffice},
      {"12345671015", CodeFault::kOffice},  // by hand
      {"12345670017", CodeFault::kNone},
      {"12345671016", CodeFault::kCheck},  // a wrong check digit says so first
      {"12345670018", CodeFault::kCheck},
      {"1234567001", CodeFault::kForm},
      {"123456700170", CodeFault::kForm},
      {"1234567A017", CodeFault::kForm},
      {"12345 70017", CodeFault::kForm},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Name(VatNumberFault(c.number)), std::string(Name(c.fault))) << c.number;
    EXPECT_EQ(Name(TaxCodeFault(c.number)), std::string(Name(c.fault))) << c.number;
    EXPECT_EQ(IsValidVatNumber(c.number), c.fault == CodeFault::kNone) << c.number;
  }
  EXPECT_EQ(OfficeFaultText("12345671015"), "codice ufficio 101 non valido");
  EXPECT_EQ(OfficeFaultText("01234567897"), "codice ufficio 789 non valido");
}

}  // namespace
}  // namespace suite::ledger
