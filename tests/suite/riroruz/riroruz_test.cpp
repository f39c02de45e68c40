#include "suite/riroruz/riroruz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/environment.h"
#include "common/frame_fixture.h"
#include "common/host_files.h"
#include "common/program_harness.h"
#include "runtime/handover/block_file.h"
#include "runtime/input/script_keys.h"

namespace suite::riroruz {
namespace {

using testkit::ProgramOutcome;
using testkit::RecordingLauncher;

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

// The menu run in-process on drive F, its configuration kConfig, with
// stand-ins for the programs it may start and a launcher that records the
// start.
class MenuTest : public testkit::ProgramTest {
 protected:
  MenuTest() : ProgramTest(shared::Program::kRiroruz, RunRiroruz, "riroruz_test") {
    testkit::WriteFile(Scratch() / "menu.conf", kConfig);
    environment_.Set("SUITE_MENU_CONFIG", (Scratch() / "menu.conf").string());
    for (const char* name : {"setupco", "davuzare", "vatcomm", "vatfile", "ziduzo"})
      testkit::MakeExecutable(Bin() / name);  // no vatclose: not installed
    block = {};                               // the suite's first program starts from nothing
  }

  std::filesystem::path Bin() const { return Scratch() / "bin"; }

  // The programs are started for real, through the launcher.
  ProgramOutcome Run(const std::string& keys) {
    return ProgramTest::Run(keys, {}, [&](core::Runtime& rt) {
      rt.chain.no_chain = false;
      rt.chain.program_dir = Bin();
      rt.SetLauncher(launcher_);
      screen_dir_ = rt.ScreenDir();
    });
  }

  RecordingLauncher launcher_;
  std::string screen_dir_;  // the runtime's, for snapshots

 private:
  testkit::ScopedEnvironment environment_;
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
    block.next_program_param = "left over";
    const ProgramOutcome ended = Run("<Down><Enter>" + c.keys);
    EXPECT_EQ(ended.status, 0);
    ASSERT_EQ(launcher_.requests.size(), 1u);
    EXPECT_EQ(launcher_.requests[0].program, Bin() / c.program);

    const handover::SharedBlock& b = ended.block;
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
    EXPECT_EQ(handover::ReadBlockFile(BlockPath()), b) << "the block the program will read";
  }
}

TEST_F(MenuTest, MissingProgramShowsTheBoxAndEscComesBackToTheMenu) {
  const std::string to_vatclose = "<Enter>" + Repeat("<Down>", 11) + "<Enter>";
  const ProgramOutcome ended =
      Run(to_vatclose + "<Snap BOX><Enter><Snap AGAIN><Esc><Snap BACK><Esc><Esc><Snap CONFIRM>S");
  EXPECT_EQ(ended.status, 0);
  EXPECT_TRUE(launcher_.requests.empty());
  for (const char* snap : {"BOX", "AGAIN"}) {
    SCOPED_TRACE(snap);
    EXPECT_NE(SnapText(snap).find("Programma non Disponibile"), std::string::npos)
        << SnapText(snap);
    EXPECT_NE(SnapText(snap).find("<Enter> Ritenta ... <Esc> Continua"), std::string::npos);
  }
  EXPECT_NE(SnapText("BACK").find("Scelta Programma"), std::string::npos) << SnapText("BACK");
  EXPECT_EQ(SnapText("BACK").find("Programma non Disponibile"), std::string::npos);
  EXPECT_NE(SnapText("CONFIRM").find("Confermi (S/N)"), std::string::npos) << SnapText("CONFIRM");
  EXPECT_EQ(ended.block.last_error_text, "Segnalato/a Programma non Disponibile");
  EXPECT_EQ(ended.Row(2), "") << "the screen is cleared at the end";
}

TEST_F(MenuTest, EscOnTheCompanyListAsksBeforeEnding) {
  // N, Esc and other keys keep the menu going; only S ends it.
  const ProgramOutcome ended = Run("<Esc>N<Snap AFTER_NO><Esc><Esc><Esc>x<Snap AFTER_X>s");
  EXPECT_EQ(ended.status, 0);
  EXPECT_TRUE(launcher_.requests.empty());
  EXPECT_NE(SnapText("AFTER_NO").find("Scelta Azienda"), std::string::npos) << SnapText("AFTER_NO");
  EXPECT_NE(SnapText("AFTER_X").find("Confermi (S/N)"), std::string::npos) << SnapText("AFTER_X");
  EXPECT_EQ(screen_dir_, SnapDir().string());
}

TEST_F(MenuTest, TheCompanyChosenAndTheKeysOfTheLists) {
  const ProgramOutcome ended = Run("<Snap COMPANIES><Down><Enter><Snap PROGRAMS><Esc><Esc>S");
  EXPECT_EQ(ended.status, 0);
  for (const char* snap : {"COMPANIES", "PROGRAMS"}) {
    SCOPED_TRACE(snap);
    EXPECT_EQ(Snap(snap).at(24), " <Invio> Sceglie    <Esc> Ritorna    <F1> Aiuto");
  }
  EXPECT_NE(SnapText("COMPANIES").find("02  BETA SPA"), std::string::npos) << SnapText("COMPANIES");
  EXPECT_EQ(Snap("COMPANIES").at(4), "") << "no company chosen yet";
  EXPECT_EQ(Snap("PROGRAMS").at(4), "  Azienda 02  BETA SPA");
  EXPECT_EQ(Snap("PROGRAMS").at(5), "  Data di lavoro 12-31-2003");
}

TEST_F(MenuTest, CompanyOnAnUnmappedDriveIsDiskNotReady) {
  const ProgramOutcome ended = Run("<End><Enter><Snap BOX><Esc><Snap LIST><Esc>S");
  EXPECT_EQ(ended.status, 0);
  EXPECT_NE(SnapText("BOX").find("Disco non Pronto"), std::string::npos) << SnapText("BOX");
  EXPECT_NE(SnapText("LIST").find("Scelta Azienda"), std::string::npos) << SnapText("LIST");
}

TEST_F(MenuTest, ReturningToTheMenuOpensOnTheLastCompanyAndProgram) {
  block.company_code = "02";
  block.program_name = "SETUPCO";
  block.next_program_param = "7";
  const ProgramOutcome ended = Run("<Enter><Enter>");
  EXPECT_EQ(ended.status, 0);
  ASSERT_EQ(launcher_.requests.size(), 1u);
  EXPECT_EQ(launcher_.requests[0].program, Bin() / "setupco");
  EXPECT_EQ(ended.block.company_code, "02");
  EXPECT_EQ(ended.block.next_program_param, "7");
}

TEST_F(MenuTest, ExhaustedScriptDoesNotHang) {
  EXPECT_THROW(Run("<Enter>"), input::KeyScriptExhausted);
}

}  // namespace
}  // namespace suite::riroruz
