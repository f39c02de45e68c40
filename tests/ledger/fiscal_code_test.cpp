#include "ledger/fiscal_code.h"

#include <gtest/gtest.h>

#include <string_view>

namespace suite::ledger {
namespace {

// Codes whose check characters are known from outside this code: the
// tax office's own examples.
TEST(FiscalCode, EitherFormWithItsCheckCharacter) {
  struct Case {
    std::string_view code;
    bool person;
    bool number;
  };
  const Case cases[] = {
      {"RSSMRA85T10A562S", true, false},    // a person's code
      {"RSSMRA85T10A562T", false, false},   // wrong check letter
      {"rssmra85t10a562s", false, false},   // taken as typed: lower case is not the form
      {"RSSMRA85T10A562", false, false},    // 15 characters
      {"RSSMRA85F10A562S", false, false},   // F is no month letter
      {"RSSMRA8XT10A562S", false, false},   // a letter where a digit of the year goes
      {"RSSMRA85T10A562S ", false, false},  // a trailing blank is not trimmed here
      {"12345678903", false, true},         // a company's code, VAT number form
      {"01234567897", false, true},
      {"12345678901", false, false},  // wrong check digit
      {"1234567890", false, false},   // ten digits
      {"1234567890A", false, false},  // a letter where the check digit goes
      {"12345 78903", false, false},  // a blank inside
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(IsValidPersonCode(c.code), c.person);
    EXPECT_EQ(IsValidNumberCode(c.code), c.number);
    EXPECT_EQ(IsValidFiscalCode(c.code), c.person || c.number);
  }
}

TEST(FiscalCode, CheckCharactersAndWhatHasNone) {
  EXPECT_EQ(PersonCodeCheck("RSSMRA85T10A562"), 'S');
  EXPECT_EQ(PersonCodeCheck("RSSMRA85T10A56"), '?');
  EXPECT_EQ(PersonCodeCheck("RSSMRA85T10a562"), '?');
  EXPECT_EQ(NumberCodeCheck("1234567890"), '3');
  EXPECT_EQ(NumberCodeCheck("0123456789"), '7');
  EXPECT_EQ(NumberCodeCheck("12345X7890"), '?');
  EXPECT_EQ(NumberCodeCheck("123456789"), '?');
}

}  // namespace
}  // namespace suite::ledger
