// The reconciliation on the demo company, the programs run in-process one
// after the other as the menu would start them: the annex update over the
// whole year, the communication, the form's F6; then a journal entry with
// its VAT line added by arcfix's script, and F6 again.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "annex/davuzare.h"
#include "common/frame_fixture.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "communication/vatcomm.h"
#include "runtime/core/runtime.h"
#include "runtime/dos/drives.h"
#include "runtime/dos/files.h"
#include "runtime/index/command_text.h"
#include "runtime/index/engine.h"
#include "shared/frame.h"
#include "shared/program_table.h"
#include "suite/arcfix/command_line.h"
#include "suite/arcfix/script.h"
#include "suite/mkcompany/command_line.h"
#include "suite/mkcompany/random_company.h"
#include "suite/ziduzo/screen.h"
#include "suite/ziduzo/ziduzo.h"

namespace suite::ziduzo {
namespace {

namespace fs = std::filesystem;

class ReconcileRoad : public testing::Test {
 protected:
  ReconcileRoad() : dir_("reconcile_road") {
    block_.data_drive = "F";
    block_.company_code = "01";
    block_.work_date = "12-31-2003";
    block_.workstation_no = 1;
    block_.company_data[2] = "DEMO S.R.L.";
    block_.amount_separator1 = '.';
    block_.amount_separator2 = ',';
    testkit::DistinctColours(block_);
  }

  // The demo company, as scripts/demo.sh has mkcompany write it.
  void SetUp() override {
    const std::string drive = Drive().string();
    const std::vector<std::string_view> args = {"--drive", drive,    "--company",
                                                "01",      "--year", "2003"};
    const company::CommandLine line =
        company::ParseCommandLine(args, fs::path(SUITE_SOURCE_DIR) / "layouts");
    fs::create_directories(Drive());
    dos::Drives drives;
    drives.Map('F', Drive());
    dos::FileTable files(drives);
    index::Engine engine(
        [&](std::string_view name, bool create) { return drives.Resolve(name, create); });
    company::WriteRandomCompany({drives, files, engine, 'F'}, line.options);
    float number = 0;
    engine.Command(index::CloseAll(), number);
    files.CloseAll();
  }

  fs::path Drive() const { return dir_ / "F"; }
  fs::path Snaps() const { return dir_ / "screens"; }

  // `program` run on the block the one before left, with `keys`; what it
  // printed ("CHAIN NAME\n").
  std::string Run(shared::Program program, void (*body)(core::Runtime&), std::string_view keys) {
    fs::create_directories(Snaps());
    core::Runtime rt({{'F', Drive()}}, keys, Snaps().string());
    rt.block = block_;
    rt.chain.no_chain = true;
    rt.chain.block_path = dir_ / "block.txt";
    const shared::ProgramEnded ended = shared::RunFrame(rt, program, body);
    block_ = rt.block;
    return ended.output;
  }

  // arcfix's script on the company; its standard output.
  std::string Arcfix(std::vector<std::string> args) {
    for (const char* option : {"2003", "--year", "01", "--company", "F", "--drive"})
      args.insert(args.begin(), option);
    core::Runtime rt({{'F', Drive()}}, "", Snaps().string());
    rt.block = block_;
    std::ostringstream out, err;
    EXPECT_EQ(arcfix::RunScriptIn(rt, arcfix::ParseCommandLine(args), out, err), 0) << err.str();
    return out.str();
  }

  // Row `row` of a snapshot, as UTF-8.
  std::string SnapRow(std::string_view name, int row) const {
    std::istringstream in(testkit::ReadFile(Snaps() / (std::string(name) + ".txt")));
    std::string line;
    for (int i = 1; i <= row && std::getline(in, line); ++i) {
    }
    return line;
  }

  // The communication of the year, then its reconciliation on the form.
  void CommunicationAndReconciliation(std::string_view snap) {
    ASSERT_EQ(Run(shared::Program::kVatComm, communication::RunVatComm, "S"), "CHAIN ZIDUZO\n");
    ASSERT_EQ(
        Run(shared::Program::kZiduzo, RunZiduzo, "<F6><Snap " + std::string(snap) + "><Esc><Esc>"),
        "CHAIN RIRORUZ\n");
  }

  testkit::ScratchDir dir_;
  handover::SharedBlock block_;
};

TEST_F(ReconcileRoad, AFreshCommunicationAgreesAndAJournalEntryAddedLaterIsTold) {
  ASSERT_EQ(
      Run(shared::Program::kDavuzare, annex::RunDavuzare, "<Enter><Enter><Enter><Enter><Enter>"),
      "CHAIN RIRORUZ\n");
  CommunicationAndReconciliation("FRESH");
  EXPECT_EQ(SnapRow("FRESH", 4).substr(0, 31), " Quadratura con la contabilit\xc3\xa0");
  EXPECT_EQ(SnapRow("FRESH", kFirstFindingRow), " " + std::string(kAllCurrent));
  EXPECT_EQ(SnapRow("FRESH", kStatusRow), std::string(kAllExplained));

  // A sale of the year with its VAT line, after both.
  const std::string entry =
      Arcfix({"add", "MOV.TRK", "GIORNO REG.=20", "BARRA 1=/", "MESE REG.=06", "BARRA 2=/",
              "ANNO REG.=03", "CAUSALE=FV", "DESCRIZIONE=FATTURA AGGIUNTA", "REGISTRO=V1",
              "NUMERO DOCUMENTO=9999", "DATA DOCUMENTO=20/06/03"});
  ASSERT_FALSE(entry.empty());
  const std::string number = "NUMERO REG.=" + entry.substr(0, entry.find('\n'));
  Arcfix({"add", "MVI.TRK", number, "IMPONIBILE=1000", "CODICE IVA=20", "IMPOSTA=200"});
  block_.next_program_param = "VATCOMM.DBG\\!NR 1";  // the form opened again on it
  ASSERT_EQ(Run(shared::Program::kZiduzo, RunZiduzo, "<F6><Snap LATER><Esc><Esc>"),
            "CHAIN RIRORUZ\n");
  EXPECT_EQ(
      SnapRow("LATER", kFirstFindingRow),
      " Totali degli allegati pi\xc3\xb9 vecchi della prima nota, o mai calcolati (DAVUZARE)");
  EXPECT_EQ(SnapRow("LATER", kFirstFindingRow + 1),
            " Comunicazione pi\xc3\xb9 vecchia della prima nota");
}

}  // namespace
}  // namespace suite::ziduzo
