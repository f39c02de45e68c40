#include "shared/program_table.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/block_check.h"

namespace suite::shared {
namespace {

TEST(ProgramTable, EveryProgramIsFoundByItsNameAndNothingElseIs) {
  for (const ProgramTraits& row : AllPrograms()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_EQ(&TraitsOf(row.program), &row);
    EXPECT_EQ(FindProgram(row.name), &row);
  }
  for (const char* name : {"", "vatfile", "VATFILE ", "VAT", "MENU"})
    EXPECT_EQ(FindProgram(name), nullptr) << '"' << name << '"';
}

// Every hand-over the table names goes to a program of the suite, and the
// menu, which every program but the form stand-ins reaches, is one row.
TEST(ProgramTable, SuccessorsAndHandOversAreProgramsOfTheSuite) {
  EXPECT_EQ(MenuProgram().name, "RIRORUZ");
  for (const ProgramTraits& row : AllPrograms()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_EQ(row.is_menu, &row == &MenuProgram());
    EXPECT_EQ(Successor(row.program), row.successor);
    EXPECT_NE(FindProgram(row.successor), nullptr);
    EXPECT_EQ(HandsOnTo(row.program), row.hands_on_to);
    if (!row.hands_on_to.empty()) {
      EXPECT_NE(FindProgram(row.hands_on_to), nullptr);
    }
  }
  EXPECT_EQ(HandsOnTo(Program::kVatComm), "ZIDUZO");
  EXPECT_EQ(HandsOnTo(Program::kVatFile), "ZIDUZO");
  EXPECT_EQ(HandsOnTo(Program::kZiduzo), "VATFILE");
  EXPECT_EQ(HandsOnTo(Program::kVatClose), "");
}

// A block the menu would never write is refused by every program that
// receives one; the menu, which writes it, takes it as it is.
TEST(ProgramTable, EveryProgramButTheMenuChecksItsBlock) {
  handover::SharedBlock bad;
  bad.data_drive = "1";
  bad.company_code = "01";
  bad.work_date = "12-31-2003";
  handover::SharedBlock good = bad;
  good.data_drive = "F";
  for (const ProgramTraits& row : AllPrograms()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_EQ(row.checks_block, !row.is_menu);
    EXPECT_EQ(SharedBlockFault(bad, row.program).empty(), !row.checks_block);
    EXPECT_EQ(SharedBlockFault(good, row.program), "");
  }
}

}  // namespace
}  // namespace suite::shared
