#include "shared/filter/filter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace suite::filter {
namespace {

// Slots holding one record each, fields given as (type, text as GetField
// gives it).
class FakeSlots : public FieldSource {
 public:
  struct Slot {
    int record = 0;
    std::vector<std::pair<char, std::string>> fields;
  };
  std::map<int, Slot> slots;

  std::string GetField(int slot, int field) override {
    ++reads;
    const Slot& s = slots.at(slot);
    if (field == 0) return std::to_string(s.record);
    return s.fields.at(static_cast<size_t>(field - 1)).second;
  }
  int FieldCount(int slot) override {
    const auto it = slots.find(slot);
    return it == slots.end() ? 0 : static_cast<int>(it->second.fields.size());
  }
  char FieldType(int slot, int field) override {
    return slots.at(slot).fields.at(static_cast<size_t>(field - 1)).first;
  }
  int reads = 0;
};

FakeSlots Sample() {
  FakeSlots f;
  f.slots[1] = {12,
                {{'C', "ROMA      "},
                 {'C', "alfa      "},
                 {'M', "R"},
                 {'D', "01/03/02"},
                 {'#', "1000"},
                 {'D', ""},
                 {'%', "-5"},
                 {'$', "ABCDEF"},
                 {'#', "1E+300"},
                 {'#', "-1E+300"}}};
  f.slots[2] = {3, {{'C', "X"}, {'C', "Y"}, {'C', "Z"}, {'D', "28/02/02"}}};
  return f;
}

TEST(SetFilter, GathersEveryClauseInOrder) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"FILTER=$A2='ALFA';FILTER=@A5>=1000", "$A2='ALFA';@A5>=1000"},
      {"", ""},
      {"NR=5", ""},
      {"filter=@A1=1", ""},  // the mark is looked for as written
      {"NR=5;FILTER=@A1=1", "@A1=1"},
      {"FILTER=@A1=1;NR=5;FILTER=$B2='X'", "@A1=1;$B2='X'"},
      {"FILTER=", ""},
      {"FILTER=@A1=1;FILTER=", "@A1=1;"},
      {"FILTER=FILTER=x", "FILTER=x;x"},  // searching goes on from the mark's next character
  };
  for (const auto& [parameter, expected] : cases)
    EXPECT_EQ(SetFilter(parameter), expected) << parameter;
}

TEST(OperatorNumber, TableLookup) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"&&", 1}, {"&", 1},   {"=", 2},  {">", 3},   {"<", 4},  {"<>", 5},
      {"><", 5}, {">=", 6},  {"=>", 6}, {"<=", 7},  {"=<", 7}, {"==", 0},
      {"&=", 0}, {"<>=", 0}, {">>", 0}, {"&&&", 0}, {"", 0},
  };
  for (const auto& [run, number] : cases) EXPECT_EQ(OperatorNumber(run), number) << run;
}

TEST(FilterResult, Conditions) {
  const std::vector<std::pair<std::string, int>> cases = {
      // Texts: upper case, trailing blanks of the padded field do not count.
      {"$A2='ALFA'", kHolds},
      {"$A2='alfa'", kHolds},
      {"$A2 = 'ALFA  '", kHolds},
      {"$A2='ALF'", kFails},
      {"$A1>'ROM'", kHolds},  // a longer text with the same start is greater
      {"$A1<'ROMB'", kHolds},
      {"'\x82'>'Z'", kHolds},  // by code: e-acute is 130
      {"'ROMA'=$A1", kHolds},  // a literal may come first
      {"$A1='ROMA", kHolds},   // an unclosed quote ends at the end of the condition
      // "&&": the shorter inside the longer, whichever side it is on.
      {"$A1 && 'RO'", kHolds},
      {"$A3 && 'RO'", kHolds},
      {"$A1 & 'om'", kHolds},
      {"$A1&&'X'", kFails},
      {"$A1&&''", kHolds},
      // Numbers as four-decimal amounts.
      {"@A5>=1000", kHolds},
      {"@A5>1000", kFails},
      {"@A5 =>1000", kHolds},
      {"@A5<>999", kHolds},
      {"@A5><1000", kFails},
      {"@A5<=1000", kHolds},
      {"@A5=<999", kFails},
      {"@A5<1000.0001", kHolds},
      {"@A5=1000.00001", kHolds},  // beyond the fourth decimal
      {"@A7<0", kHolds},
      {"12.5>12.49", kHolds},
      {"@A0=12", kHolds},  // field 0: the record number
      {"@B0=3", kHolds},
      // A field past the amount range counts as its end.
      {"@A9>999999999999", kHolds},
      {"@A10<0", kHolds},
      {"@A9>@A10", kHolds},
      // Dates as YYMMDD.
      {"@A4>=20301", kHolds},
      {"@B4>=20301", kFails},
      {"$A4='020301'", kHolds},
      {"@A6=0", kHolds},  // an empty date
      {"$A6=''", kHolds},
      // Substrings.
      {"$A8,2,3='BCD'", kHolds},
      {"$A8,6,5='F'", kHolds},
      {"$A8,7,1=''", kHolds},
      {"$A4,1,2='02'", kHolds},
      // Cannot be read.
      {"@A5>'10'", kUnreadable},
      {"@A5 1000", kUnreadable},
      {"@A5", kUnreadable},
      {"@A5>=", kUnreadable},
      {"@A5&&1000", kUnreadable},
      {"@A5==1000", kUnreadable},
      {"@A7<-1", kUnreadable},  // no sign can be written
      {"@A5>.5", kUnreadable},
      {"@A11=0", kUnreadable},  // slot A has 10 fields
      {"@C1=0", kUnreadable},   // slot C holds no layout
      {"@L1=0", kUnreadable},
      {"@a1=0", kUnreadable},
      {"@A=0", kUnreadable},
      {"X=1", kUnreadable},
      {"$A8,0,1='A'", kUnreadable},
      {"$A8,1,32000='A'", kUnreadable},
      {"$A8,1='A'", kUnreadable},
      {"@A5>99999999999999999999", kUnreadable},
      // Lists: every condition must hold; the first answer other than 0 ends.
      {"$A2='ALFA';@A5>=1000", kHolds},
      {"$A2='ALFA';@A5>1000", kFails},
      {"$A2='BETA';@A5>'1'", kFails},
      {"@A5>'1';$A2='BETA'", kUnreadable},
      {"", kHolds},
      {";$A2='ALFA'", kHolds},
      {"$A2='ALFA';;@A5=1000;", kHolds},
      {" ; ", kHolds},
  };
  for (const auto& [condition, expected] : cases) {
    FakeSlots slots = Sample();
    EXPECT_EQ(FilterResult(slots, condition), expected) << condition;
  }
}

TEST(FilterResult, StopsAtTheFirstFalseCondition) {
  FakeSlots slots = Sample();
  EXPECT_EQ(FilterResult(slots, "$A2='BETA';$A1='ROMA';$A3='R'"), kFails);
  EXPECT_EQ(slots.reads, 1);
}

TEST(FilterResult, EndMarkEndsTheCondition) {
  // A character 21 inside a condition is taken for its end.
  FakeSlots slots = Sample();
  EXPECT_EQ(FilterResult(slots, std::string("@A5>=1000") + kEndMark + "xyz"), kHolds);
  EXPECT_EQ(FilterResult(slots, std::string("@A5>") + kEndMark + "=1000"), kUnreadable);
}

}  // namespace
}  // namespace suite::filter
