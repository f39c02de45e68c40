#include "ledger/fiscal_code.h"

#include <gtest/gtest.h>

#include <string_view>

namespace suite::ledger {
namespace {

// Either kind of fiscal code, by its length; codes whose check characters
// are known from outside this code.
TEST(FiscalCode, EitherKindByItsLength) {
  struct Case {
    std::string_view code;
    bool valid;
  };
  const Case cases[] = {
      {"RSSMRA85T10A562S", true},
      {"01234567897", true},
      {"RSSMRA85T10A562T", false},  // wrong check letter
      {"01234567890", false},       // wrong check digit
      {"", false},
      {"0123456789", false},
      {"RSSMRA85T10A562S ", false},  // a blank is a character like any other
      {"53190277314", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidTaxCode(c.code), c.valid) << c.code;
}

}  // namespace
}  // namespace suite::ledger
