// The two base-account tables and the counter-entries: TCONTIcc.SYS and
// TCPARcc.SYS byte for byte after key scripts, the counter-entry index key
// by key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/base_accounts.h"
#include "runtime/basic/codec.h"
#include "tables/setupco_fixture.h"

namespace suite::tables {
namespace {

// 60 records "R01" .. "R60" (each blank-padded to 10).
std::vector<std::string> Sixty() {
  std::vector<std::string> v;
  for (int i = 1; i <= 60; ++i) v.push_back((i < 10 ? "R0" : "R") + std::to_string(i));
  return v;
}

std::string Accounts(const std::vector<std::string>& values) {
  std::string out;
  for (const std::string& v : values) out += basic::FitText(v, 10);
  return out;
}

class AccountTablesTest : public SetupCoTest {
 protected:
  std::string Base() const { return FileBytes("TCONTI01.SYS"); }
};

TEST_F(AccountTablesTest, FirstTableLeftAtOnceRewritesSixtyRecordsUnchanged) {
  company.base_accounts = Sixty();
  Write();
  const std::string before = Base();
  const ProgramOutcome o = RunTable("5", "<Snap OPEN><Esc>");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(Base(), before);
  const std::string open = SnapText("OPEN");
  EXPECT_EQ(LineOf(open, 4), Line({{2, "Pag.    1"}, {40, "Conto Iniziale     Conto Finale"}}));
  // Row 4 on screen row 8: label, both cells and the note.
  EXPECT_EQ(LineOf(open, 8), Line({{2, "Erario C/Iva"}, {42, "R04"}, {60, "R24"}}) +
                                 std::string(8, ' ') + "◄Interessi");
}

struct FirstCase {
  const char* name;
  const char* keys;
  std::vector<std::pair<int, const char*>> changed;  // record, value after the save
};

class FirstTable : public AccountTablesTest, public ::testing::WithParamInterface<FirstCase> {};

TEST_P(FirstTable, SavesInRecordOrderUpToTheFirstEmptyCell) {
  company.base_accounts = Sixty();
  Write();
  RunTable("5", GetParam().keys);
  std::vector<std::string> expected = Sixty();
  for (const auto& [record, value] : GetParam().changed)
    expected[static_cast<std::size_t>(record - 1)] = value;
  EXPECT_EQ(Base(), Accounts(expected));
}

const FirstCase kFirst[] = {
    // Row 2's account emptied: stored, refused (the cell keeps it), and the
    // save stops after record 1.
    {"EmptyRowTwoCodeStopsTheSaveAfterRecordOne", "<Down><Del><Del><Del><Enter><Esc>", {}},
    // Column 2 of row 3 emptied: records 1 to 22 written, the rest kept.
    {"EmptyColumnTwoOnRowThree", "<Down><Down><Ctrl+Right><Del><Del><Del><Enter><Esc>", {}},
    {"AccountChanged", "<Down>c1<Enter>f9<Enter><Esc>", {{2, "C12"}, {22, "F92"}}},
    // A column-1 account of another row is refused; column 2 may repeat.
    {"DuplicateInColumnOneRefusedColumnTwoTaken",
     "<Down>R01<Enter><Ctrl+Right>R01<Enter><Esc>",
     {{22, "R01"}}},
};

INSTANTIATE_TEST_SUITE_P(Keys, FirstTable, ::testing::ValuesIn(kFirst),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AccountTablesTest, FirstTableShowsNothingOfTheSecondAndKeepsItThroughDelete) {
  company.base_accounts = Sixty();
  Write();
  // Deleting row 1 moves rows 2..20 up and leaves row 20 blank; the
  // records after 40 stay as they were.
  RunTable("5", "<Ctrl+Y><Esc>");
  const std::vector<std::string> sixty = Sixty();
  std::vector<std::string> expected = sixty;
  for (std::size_t r = 0; r < 19; ++r) {
    expected[r] = sixty[r + 1];
    expected[r + 20] = sixty[r + 21];
  }
  expected[19] = "";
  expected[39] = "";
  EXPECT_EQ(Base(), Accounts(expected));
}

TEST_F(AccountTablesTest, SecondTableEditsRecordsFortyOneToSixty) {
  company.base_accounts = Sixty();
  Write();
  RunTable("10", "<Down><Del><Del><Del>X2<Enter>iv<Enter><Snap OPEN><Esc>");
  std::vector<std::string> expected = Sixty();
  expected[41] = "X2";
  expected[51] = "IV";
  EXPECT_EQ(Base(), Accounts(expected));
  EXPECT_EQ(LineOf(SnapText("OPEN"), 11), Line({{2, "Ratei Passivi"}, {42, "X2"}, {58, "IV"}}));
}

TEST_F(AccountTablesTest, SecondTableOfAShortFileOpensEmptyAndLeavesNoZeroRecords) {
  company.base_accounts = {"CLI", "FOR"};
  Write();
  RunTable("10", "<Snap OPEN>RA<Enter>22<Enter><Esc>");
  EXPECT_EQ(SnapText("OPEN").find("CLI"), std::string::npos);
  std::vector<std::string> expected(51, "");
  expected[0] = "CLI";
  expected[1] = "FOR";
  expected[40] = "RA";
  expected[50] = "22";
  EXPECT_EQ(Base(), Accounts(expected));
}

struct NameCase {
  const char* company;
  const char* base;
  const char* counter;
};

class FileNames : public AccountTablesTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(FileNames, PerCompanyNames) {
  company.company_code = GetParam().company;
  company.base_accounts = {"OLD"};
  company.counter_entries = {{"A ", "OLDACC"}};
  Write();
  RunTable("5", "new<Enter><Esc>");
  RunTable("7", "<Ctrl+Right><Del><Del><Del><Del><Del><Del>ZZ<Enter><Esc>");
  EXPECT_EQ(FileBytes(GetParam().base), basic::FitText("NEW", 10));
  EXPECT_EQ(FileBytes(GetParam().counter), "A ZZ        ");
}

INSTANTIATE_TEST_SUITE_P(Codes, FileNames,
                         ::testing::Values(NameCase{"01", "TCONTI01.SYS", "TCPAR01.SYS"},
                                           NameCase{"123", "TCONT123.SYS", "TCPAR123.SYS"}));

TEST_F(AccountTablesTest, CounterEntriesSavedWithTheirIndex) {
  company.counter_entries = {{"V ", "4001"}, {"A ", "3001"}};
  Write();
  const ProgramOutcome o = RunTable("7", "<Down><Down>v<Enter>b<Enter>5001<Enter><Snap S><Esc>");
  EXPECT_EQ(o.beeps, 1);  // V again: refused
  EXPECT_EQ(FileBytes("TCPAR01.SYS"), "V 4001      A 3001      B 5001      ");
  EXPECT_EQ(IndexEntries("TCPAR01", "TCPAR01.SYS", 12),
            (std::vector<std::pair<std::string, int>>{{"A ", 2}, {"B ", 3}, {"V ", 1}}));
  EXPECT_EQ(LineOf(SnapText("S"), 12), Line({{2, "Contropartita"}, {25, "B"}, {35, "5001"}}));
}

}  // namespace
}  // namespace suite::tables
