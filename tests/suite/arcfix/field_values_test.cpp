#include "suite/arcfix/field_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace suite::arcfix {
namespace {

archive::FieldDef Def(char type, int width) {
  archive::FieldDef def;
  def.name = "CAMPO               ";
  def.type = type;
  def.width = static_cast<std::int16_t>(width);
  return def;
}

TEST(FieldValues, ChecksAndPreparesByType) {
  struct Case {
    char type;
    int width;
    std::string value;
    ValueCheck check;
    std::string stored;  // when kOk
  };
  const std::vector<Case> cases = {
      {'#', 8, "1234.5", ValueCheck::kOk, "1234.5"},
      {'#', 8, " -12 ", ValueCheck::kOk, "-12"},
      {'#', 8, "", ValueCheck::kOk, ""},
      {'#', 8, ".5", ValueCheck::kOk, ".5"},
      {'!', 4, "1E3", ValueCheck::kOk, "1E3"},
      {'#', 8, "12,5", ValueCheck::kNotNumber, ""},  // VAL would store 12
      {'%', 2, "abc", ValueCheck::kNotNumber, ""},
      {'2', 8, "1.2.3", ValueCheck::kNotNumber, ""},
      {'&', 4, "-", ValueCheck::kNotNumber, ""},
      {'@', 8, "1E", ValueCheck::kNotNumber, ""},
      {'D', 8, "01/03/02", ValueCheck::kOk, "01/03/02"},
      {'D', 8, "", ValueCheck::kOk, ""},
      {'D', 8, "31/02/03", ValueCheck::kNotDate, ""},
      {'D', 8, "1/3/02", ValueCheck::kNotDate, ""},
      {'L', 1, "s", ValueCheck::kOk, "1"},
      {'L', 1, "T", ValueCheck::kOk, "1"},
      {'L', 1, "N", ValueCheck::kOk, "0"},
      {'L', 1, "", ValueCheck::kOk, "0"},
      {'L', 1, "forse", ValueCheck::kNotLogical, ""},
      {'$', 6, "AB", ValueCheck::kOk, "AB    "},
      {'$', 3, "ABCDE", ValueCheck::kOk, "ABC"},
      {'C', 6, " AB", ValueCheck::kOk, " AB"},
      {'M', 6, "testo libero, 12,5", ValueCheck::kOk, "testo libero, 12,5"},
  };
  for (const Case& c : cases) {
    std::string value = c.value;
    const ValueCheck check = PrepareValue(Def(c.type, c.width), value);
    EXPECT_EQ(check, c.check) << c.type << " \"" << c.value << "\"";
    if (c.check == ValueCheck::kOk) {
      EXPECT_EQ(value, c.stored) << c.type << " \"" << c.value << "\"";
    } else {
      EXPECT_EQ(value, c.value) << "a refused value is left as it was";
      EXPECT_FALSE(CheckText(check).empty());
    }
  }
}

TEST(FieldValues, EditWidthStaysWithinWhatInputFieldTakes) {
  EXPECT_EQ(EditWidth(Def('C', 400)), 255);
  EXPECT_EQ(EditWidth(Def('C', 0)), 1);
}

}  // namespace
}  // namespace suite::arcfix
