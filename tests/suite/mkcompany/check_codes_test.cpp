#include "suite/mkcompany/check_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace suite::company {
namespace {

// Codes whose check characters are known from outside this code.
TEST(CheckCodes, KnownVatNumbers) {
  struct Case {
    std::string_view number;
    bool valid;
  };
  const Case cases[] = {
      {"12345670017", true},   {"01234560017", true},  {"12345670018", false},  // wrong check digit
      {"01234567890", false},  {"1234567890", false},                           // too short
      {"123456700171", false}, {"1234567001A", false}, {"12345 70017", false},
      {"12345678903", false},  {"01234567897", false},  // no tax office 890 or 789
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidVatNumber(c.number), c.valid) << c.number;
  EXPECT_EQ(VatNumberCheck("1234567890"), '3');
  EXPECT_EQ(VatNumberCheck("12345X7890"), '?');
}

TEST(CheckCodes, KnownFiscalCodes) {
  struct Case {
    std::string_view code;
    bool valid;
  };
  const Case cases[] = {
      {"RSSMRA85T10A562S", true},  {"RSSMRA85T10A562T", false},  // wrong check character
      {"rssmra85t10a562s", false},                               // the codes are upper case
      {"RSSMRA85T10A562", false},                                // 15 characters
      {"RSSMRA85F10A562S", false},                               // F is no month letter
      {"RSSMRA8XT10A562S", false},  // a letter where the year's digit goes
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidFiscalCode(c.code), c.valid) << c.code;
}

TEST(CheckCodes, FiscalCodeOfAPerson) {
  struct Case {
    std::string_view surname, first_name;
    BirthData birth;
    std::string_view code15;  // without the check character
  };
  const Case cases[] = {
      {"Rossi", "Mario", {1985, 12, 10, false, "A562"}, "RSSMRA85T10A562"},
      // Four consonants or more in the first name: the 1st, 3rd and 4th.
      {"BIANCHI", "GIANFRANCO", {1950, 3, 5, false, "F205"}, "BNCGFR50C05F205"},
      // A woman's day is 40 on; a short surname is filled with X; vowels
      // after the consonants; blanks and apostrophes dropped.
      {"FO", "ANNA", {1972, 7, 31, true, "H501"}, "FOXNNA72L71H501"},
      {"D'ANGELO", "ELENA", {1969, 1, 2, true, "L219"}, "DNGLNE69A42L219"},
  };
  for (const Case& c : cases) {
    const std::string code = FiscalCode(c.surname, c.first_name, c.birth);
    EXPECT_EQ(code.substr(0, 15), c.code15) << c.surname;
    EXPECT_TRUE(IsValidFiscalCode(code)) << code;
  }
  EXPECT_EQ(FiscalCode("Rossi", "Mario", {1985, 12, 10, false, "A562"}), "RSSMRA85T10A562S");
}

}  // namespace
}  // namespace suite::company
