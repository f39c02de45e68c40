#include "shared/program_table.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace suite::shared
