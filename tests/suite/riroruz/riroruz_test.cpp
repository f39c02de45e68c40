#include "suite/riroruz/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/frame_fixture.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/handover/block_file.h"
#include "runtime/input/script_keys.h"
#include "shared/frame.h"

namespace suite::riroruz {
namespace {

using testkit::ReadFile;
using testkit::RecordingLauncher;
using testkit::ScratchDir;

constexpr const char* kConfig = R"([suite]
WorkDate=12-31-2003
WorkstationNo=2
Colour(2)=7
PrinterWidth(1)=132
CurrencyRate(2)=1936.27
AmountFormat=1
[company 01]
DataDrive=F
CompanyData(1)=1
CompanyData(2)=ALFA SRL
[company 02]
DataDrive=F
CompanyData(1)=2
CompanyData(2)=BETA SPA
CompanyData(13)=01234567890
[company 09]
DataDrive=Q
CompanyData(2)=SENZA DISCO
)";

std::string Repeat(const std::string& key, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += key;
  return out;
}

// The menu run in-process on drive F, with stand-ins for the programs it
// may start and a launcher that records the start.
class MenuTest : public testing::Test {
 protected:
  MenuTest() : config_(ParseMenuConfig(kConfig, "menu.conf")) {
    for (const char* name : {"setupco", "davuzare", "vatcomm", "vatfile", "ziduzo"})
      testkit::MakeExecutable(bin_ / name);  // no vatclose: not installed
  }

  shared::ProgramEnded Run(const std::string& keys) {
    rt_ = std::make_unique<core::Runtime>(core::DriveMap{{'F', drive_.path()}}, keys,
                                          screens_.path().string());
    rt_->block = start_block_;
    rt_->chain.program_dir = bin_.path();
    rt_->chain.block_path = bin_ / "block.txt";
    rt_->SetLauncher(launcher_);
    return shared::RunFrame(*rt_, shared::Program::kRiroruz,
                            [&](core::Runtime& rt) { RunMenu(rt, config_); });
  }

  std::string Snap(const std::string& name) const { return ReadFile(screens_ / (name + ".txt")); }

  ScratchDir drive_, bin_, screens_;
  MenuConfig config_;
  handover::SharedBlock start_block_;
  RecordingLauncher launcher_;
  std::unique_ptr<core::Runtime> rt_;
};

TEST_F(MenuTest, ChosenCompanyAndProgramGoIntoTheBlock) {
  struct Case {
    std::string keys;  // after choosing company 02
    std::string program;
    std::string param;
  };
  const Case cases[] = {
      {"<Enter>", "setupco", "1"},
      {"<Down><Down><Enter>", "setupco", "3"},
      {Repeat("<Down>", 5) + "<Enter>", "setupco", "6"},
      {Repeat("<Down>", 7) + "<Enter>", "setupco", "8"},
      {Repeat("<Down>", 8) + "<Enter>", "setupco", "9"},
      {Repeat("<Down>", 9) + "<Enter>", "setupco", "10"},
      {Repeat("<Down>", 10) + "<Enter>", "davuzare", ""},
      {"<Up><Up><Enter>", "vatcomm", ""},
      {"<End><Enter>", "ziduzo", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    launcher_.requests.clear();
    start_block_.next_program_param = "left over";
    const shared::ProgramEnded ended = Run("<Down><Enter>" + c.keys);
    EXPECT_EQ(ended.status, 0);
    ASSERT_EQ(launcher_.requests.size(), 1u);
    EXPECT_EQ(launcher_.requests[0].program, bin_ / c.program);

    const handover::SharedBlock& b = rt_->block;
    EXPECT_EQ(b.next_program_param, c.param);
    EXPECT_EQ(b.data_drive, "F");
    EXPECT_EQ(b.company_code, "02");
    EXPECT_EQ(b.company_data[2], "BETA SPA");
    EXPECT_EQ(b.company_data[13], "01234567890");
    EXPECT_EQ(b.work_date, "12-31-2003");
    EXPECT_EQ(b.workstation_no, 2);
    EXPECT_EQ(b.printer_width[1], 132);
    EXPECT_EQ(b.Currency(2).rate, 1936.27f);
    EXPECT_EQ(b.colour[handover::kTitleColour], 14);
    EXPECT_EQ(handover::ReadBlockFile(bin_ / "block.txt"), b) << "the block the program will read";
  }
}

TEST_F(MenuTest, MissingProgramShowsTheBoxAndEscComesBackToTheMenu) {
  const std::string to_vatclose = "<Enter>" + Repeat("<Down>", 11) + "<Enter>";
  const shared::ProgramEnded ended =
      Run(to_vatclose + "<Snap BOX><Enter><Snap AGAIN><Esc><Snap BACK><Esc><Esc><Snap CONFIRM>S");
  EXPECT_EQ(ended.status, 0);
  EXPECT_TRUE(launcher_.requests.empty());
  for (const char* snap : {"BOX", "AGAIN"}) {
    SCOPED_TRACE(snap);
    EXPECT_NE(Snap(snap).find("Programma non Disponibile"), std::string::npos) << Snap(snap);
    EXPECT_NE(Snap(snap).find("<Enter> Ritenta ... <Esc> Continua"), std::string::npos);
  }
  EXPECT_NE(Snap("BACK").find("Scelta Programma"), std::string::npos) << Snap("BACK");
  EXPECT_EQ(Snap("BACK").find("Programma non Disponibile"), std::string::npos);
  EXPECT_NE(Snap("CONFIRM").find("Confermi (S/N)"), std::string::npos) << Snap("CONFIRM");
  EXPECT_EQ(rt_->block.last_error_text, "Segnalato/a Programma non Disponibile");
  EXPECT_EQ(rt_->console.screen.RowText(2), "") << "the screen is cleared at the end";
}

TEST_F(MenuTest, EscOnTheCompanyListAsksBeforeEnding) {
  // N, Esc and other keys keep the menu going; only S ends it.
  const shared::ProgramEnded ended = Run("<Esc>N<Snap AFTER_NO><Esc><Esc><Esc>x<Snap AFTER_X>s");
  EXPECT_EQ(ended.status, 0);
  EXPECT_TRUE(launcher_.requests.empty());
  EXPECT_NE(Snap("AFTER_NO").find("Scelta Azienda"), std::string::npos) << Snap("AFTER_NO");
  EXPECT_NE(Snap("AFTER_X").find("Confermi (S/N)"), std::string::npos) << Snap("AFTER_X");
  EXPECT_EQ(rt_->ScreenDir(), screens_.path().string());
}

TEST_F(MenuTest, CompanyOnAnUnmappedDriveIsDiskNotReady) {
  const shared::ProgramEnded ended = Run("<End><Enter><Snap BOX><Esc><Snap LIST><Esc>S");
  EXPECT_EQ(ended.status, 0);
  EXPECT_NE(Snap("BOX").find("Disco non Pronto"), std::string::npos) << Snap("BOX");
  EXPECT_NE(Snap("LIST").find("Scelta Azienda"), std::string::npos) << Snap("LIST");
}

TEST_F(MenuTest, ReturningToTheMenuOpensOnTheLastCompanyAndProgram) {
  start_block_.company_code = "02";
  start_block_.program_name = "SETUPCO";
  start_block_.next_program_param = "7";
  const shared::ProgramEnded ended = Run("<Enter><Enter>");
  EXPECT_EQ(ended.status, 0);
  ASSERT_EQ(launcher_.requests.size(), 1u);
  EXPECT_EQ(launcher_.requests[0].program, bin_ / "setupco");
  EXPECT_EQ(rt_->block.company_code, "02");
  EXPECT_EQ(rt_->block.next_program_param, "7");
}

TEST_F(MenuTest, ExhaustedScriptDoesNotHang) {
  EXPECT_THROW(Run("<Enter>"), input::KeyScriptExhausted);
}

}  // namespace
}  // namespace suite::riroruz
