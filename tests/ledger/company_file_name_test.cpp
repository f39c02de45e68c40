#include "ledger/company_file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace suite::ledger {
namespace {

TEST(CompanyFileName, PrefixCutSoThatTheCodeFitsInEight) {
  struct Case {
    std::string prefix;
    std::string code;
    std::string name;
  };
  const Case cases[] = {
      {"TCONTI", "01", "TCONTI01"},
      {"TCONTI", "123", "TCONT123"},
      {"TCONTI", "1", "TCONTI1"},         // a short prefix is not padded
      {"TCONTI  ", "01   ", "TCONTI01"},  // trailing blanks of both go first
      {"TCONTI", " 1", "TCONTI 1"},       // leading blanks stay
      {"TCONTI", "ABCDEFGH", "ABCDEFGH"},
      {"TCONTI", "ABCDEFGHIJ", "ABCDEFGHIJ"},  // longer than 8: the code alone
      {"TCONTI", "", "TCONTI"},
      {"LISTINIMAGA", "01", "LISTIN01"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompanyFileName(c.prefix, c.code), c.name)
        << "[" << c.prefix << "][" << c.code << "]";
}

}  // namespace
}  // namespace suite::ledger
