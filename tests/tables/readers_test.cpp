// What SETUPCO saves is what the other programs read: a VAT code added in
// the table is found by DAVUZARE's pass and listed by the archive utility.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "annex/davuzare.h"
#include "common/child_process.h"
#include "ledger/totals.h"
#include "tables/setupco_fixture.h"

namespace suite::tables {
namespace {

TEST_F(SetupCoTest, VatCodeAddedIsSeenByTheAnnexUpdateAndTheArchiveUtility) {
  company.layouts = std::filesystem::path(SUITE_SOURCE_DIR) / "layouts";
  company.customers.push_back(company::NewCustomer(
      {"ROSSI MARIO", "12010001", "RSSMRA60A01H501U", "", "", "", "", "", true}));
  company::EntryFields sale;
  sale.date = "10/03/03";
  sale.register_code = "V1";
  sale.party_account = "12010001";
  sale.lines = {{"77", basic::Amount::FromText("100"), basic::Amount::FromText("20")}};
  company.journals[2003].push_back(company::MakeEntry(sale));
  Write(company, testkit::DriveContents::kWithPathFileAndLayouts);

  // The new code goes in as the first row: record 1 of the table.
  const ProgramOutcome o =
      RunTable("2", "<Ctrl+N>77<Enter>20<Enter><Enter>nuova<Enter><Enter>1<Enter><Esc>");
  ASSERT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(Lookup("TABIVA", "77"), 1);

  core::Runtime rt({{'F', Drive()}}, "010103<Enter>311203<Enter>.<Enter>S<Enter>S<Enter>");
  PrepareBlock(rt, "");
  const shared::ProgramEnded ended =
      shared::RunFrame(rt, shared::Program::kDavuzare, annex::RunDavuzare);
  EXPECT_EQ(ended.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(rt.block.last_error_text, "");
  const ledger::VatProgressive sales =
      ledger::VatProgressive::Decode(RecordOf("PROGV01.SYS", ledger::VatProgressive::kLength, 1));
  EXPECT_EQ(sales.prog_taxable, basic::Amount::FromText("100"));

  std::ofstream(Scratch() / "arcfix_block.txt")
      << "DataDrive=F\nCompanyCode=01\nWorkDate=12-31-2003\nWorkstationNo=1\n";
  testkit::ChildCommand command;
  command.program = std::string(SUITE_BIN_DIR) + "/arcfix";
  command.arguments = {"list", "TABIVA.TRK"};
  command.environment = {"SUITE_DRIVE_F=" + Drive().string(),
                         "SUITE_BLOCK=" + (Scratch() / "arcfix_block.txt").string()};
  command.input.clear();
  command.out = Scratch() / "arcfix_out.txt";
  const testkit::ChildResult listed = testkit::RunChild(command);
  EXPECT_EQ(listed.status, 0) << listed.out;
  // The list goes in key order: the line of record 1 is there, with the
  // code and the description as saved.
  const std::size_t at = listed.out.find("\n1\t77\t");
  ASSERT_NE(at, std::string::npos) << listed.out;
  const std::string line = listed.out.substr(at + 1, listed.out.find('\n', at + 1) - at - 1);
  EXPECT_NE(line.find("\tNUOVA"), std::string::npos) << line;
}

}  // namespace
}  // namespace suite::tables
