// The real executables handing over through the block file, under
// SUITE_NO_CHAIN: the menu, a program, and the menu again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/child_process.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/handover/block_file.h"

namespace suite {
namespace {

using testkit::ChildResult;
using testkit::ReadFile;
using testkit::ScratchDir;
using testkit::WriteFile;

const std::filesystem::path kMenu = std::filesystem::path(SUITE_BIN_DIR) / "riroruz";
const std::filesystem::path kProgram = FRAME_PROGRAM;

constexpr const char* kConfig =
    "[suite]\nWorkDate=12-31-2003\nWorkstationNo=5\nCurrencyRate(2)=1936.27\n"
    "[company 01]\nDataDrive=F\nCompanyData(1)=1\nCompanyData(2)=ALFA SRL\n"
    "CompanyData(30)=perch\xC3\xA8 \\\\ fine\n";

// Runs `program` with the test's environment less every SUITE_* variable,
// plus `variables` ("NAME=value"); `scratch` holds its output files.
ChildResult RunProgram(const std::filesystem::path& program,
                       const std::vector<std::string>& variables,
                       const std::filesystem::path& scratch) {
  testkit::ChildCommand command;
  command.program = program;
  command.environment = testkit::EnvironmentWithout({"SUITE_"});
  command.environment.insert(command.environment.end(), variables.begin(), variables.end());
  command.out = scratch / "child.out";
  command.err = scratch / "child.err";
  return testkit::RunChild(command);
}

class ChainTest : public testing::Test {
 protected:
  ChainTest() { WriteFile(work_ / "menu.conf", kConfig); }

  ChildResult Run(const std::filesystem::path& program, const std::string& keys,
                  std::vector<std::string> extra = {}) {
    WriteFile(work_ / "keys.txt", keys);
    std::vector<std::string> env = {
        "SUITE_DRIVE_F=" + drive_.path().string(),
        "SUITE_KEYS=" + (work_ / "keys.txt").string(),
        "SUITE_SCREEN_DIR=" + screens_.path().string(),
        "SUITE_BLOCK=" + (work_ / "block.txt").string(),
        "SUITE_MENU_CONFIG=" + (work_ / "menu.conf").string(),
        "SUITE_NO_CHAIN=1",
    };
    for (const std::string& e : extra) {
      // A variable given again replaces the one above.
      const std::string name = e.substr(0, e.find('=') + 1);
      std::erase_if(env, [&](const std::string& v) { return v.starts_with(name); });
      env.push_back(e);
    }
    return RunProgram(program, env, work_.path());
  }

  std::string Screen(const std::string& name) const { return ReadFile(screens_ / (name + ".txt")); }
  handover::SharedBlock Block() const { return handover::ReadBlockFile(work_ / "block.txt"); }

  ScratchDir drive_, work_, screens_;
};

TEST_F(ChainTest, BlockSurvivesMenuProgramMenu) {
  const std::string vatclose =
      "<Enter><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>";
  ChildResult menu = Run(kMenu, vatclose + "<Enter>");
  ASSERT_EQ(menu.status, 0) << menu.err;
  EXPECT_EQ(menu.out, "CHAIN VATCLOSE\n");
  const handover::SharedBlock sent = Block();
  EXPECT_EQ(sent.company_code, "01");
  EXPECT_EQ(sent.company_data[30], "perch\x8A \\ fine");
  EXPECT_EQ(sent.workstation_no, 5);
  EXPECT_EQ(sent.program_name, "RIRORUZ");

  ChildResult program = Run(kProgram, "<Snap PROGRAM><Enter>");
  ASSERT_EQ(program.status, 0) << program.err;
  EXPECT_EQ(program.out, "CHAIN RIRORUZ\n");
  EXPECT_NE(Screen("PROGRAM").find("Azienda 01 ALFA SRL"), std::string::npos) << Screen("PROGRAM");
  EXPECT_NE(Screen("PROGRAM").find("Data 12-31-2003 Iva Annuale"), std::string::npos);
  EXPECT_NE(Screen("exit").find("C H I U S U R A"), std::string::npos);

  // Every member but the program's own came back as the menu sent it.
  handover::SharedBlock back = Block();
  EXPECT_EQ(back.program_name, "VATCLOSE");
  EXPECT_EQ(back.header_texts[0], "Iva Annuale");
  back.program_name = sent.program_name;
  back.header_texts = sent.header_texts;
  // And its help point: VATCLOSE's context, at its last question.
  EXPECT_EQ(back.help_context, 95);
  back.help_context = sent.help_context;
  back.help_step = sent.help_step;
  EXPECT_EQ(back, sent);

  // The menu opens again on the same company and program.
  ChildResult again = Run(kMenu, "<Snap MENU><Enter><Enter>");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "CHAIN VATCLOSE\n");
  EXPECT_NE(Screen("MENU").find("Scelta Azienda"), std::string::npos) << Screen("MENU");
}

// Without SUITE_NO_CHAIN the programs really replace each other, and one key
// script drives the whole chain: each program goes on where the one before
// stopped reading (SUITE_KEYS_AT), so the menu does not start the script
// again and choose the same program for ever.
TEST_F(ChainTest, OneScriptDrivesARealChain) {
  ScratchDir bin;
  std::filesystem::copy_file(kMenu, bin / "riroruz");
  std::filesystem::copy_file(kProgram, bin / "vatclose");
  // A watchdog, so that a chain that loops fails the test instead of hanging it.
  WriteFile(bin / "watched", "#!/bin/sh\nexec timeout 60 " + (bin / "riroruz").string() + "\n");
  std::filesystem::permissions(bin / "watched", std::filesystem::perms::owner_all);

  const std::string vatclose =
      "<Enter><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>";
  WriteFile(work_ / "keys.txt",
            vatclose + "<Enter>" + "<Snap PROGRAM><Enter>" + "<Snap BACK><Esc>S");
  const std::vector<std::string> env = {
      "SUITE_DRIVE_F=" + drive_.path().string(),
      "SUITE_KEYS=" + (work_ / "keys.txt").string(),
      "SUITE_SCREEN_DIR=" + screens_.path().string(),
      "SUITE_BLOCK=" + (work_ / "block.txt").string(),
      "SUITE_MENU_CONFIG=" + (work_ / "menu.conf").string(),
  };
  ChildResult run = RunProgram(bin / "watched", env, work_.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(Screen("PROGRAM").find("Azienda 01 ALFA SRL"), std::string::npos) << Screen("PROGRAM");
  EXPECT_NE(Screen("BACK").find("Scelta Azienda"), std::string::npos) << Screen("BACK");
  EXPECT_EQ(Block().program_name, "VATCLOSE");  // the last block written, by the program
}

TEST_F(ChainTest, EndOfTheDayAndExhaustedScripts) {
  ChildResult end = Run(kMenu, "<Esc>S");
  EXPECT_EQ(end.status, 0) << end.err;
  EXPECT_EQ(end.out, "");
  EXPECT_TRUE(std::filesystem::exists(screens_ / "exit.txt"));

  std::filesystem::remove(screens_ / "exit.txt");
  ChildResult exhausted = Run(kMenu, "<Enter>");
  EXPECT_EQ(exhausted.status, 3);
  EXPECT_EQ(exhausted.err, "key script exhausted\n");
  EXPECT_NE(Screen("exit").find("Scelta Programma"), std::string::npos) << Screen("exit");
}

TEST_F(ChainTest, BadConfigurationIsStatusTwoWithAnItalianMessage) {
  struct Case {
    const char* what;
    const char* config;  // nullptr: no file at all
    const char* message;
  };
  const Case cases[] = {
      {"missing file", nullptr, "riroruz: manca il file di configurazione del menu "},
      {"no company", "[suite]\nWorkstationNo=1\n", "nessuna azienda configurata"},
      {"company without drive", "[company 01]\nCompanyData(2)=X\n",
       "l'azienda 01 non ha DataDrive"},
      {"bad line", "[company 01]\nDataDrive=F\nColore=3\n", "riga 3: nome sconosciuto \"Colore\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(work_ / "menu.conf");
    if (c.config != nullptr) WriteFile(work_ / "menu.conf", c.config);
    ChildResult r = Run(kMenu, "<Enter><Enter>");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(ChainTest, BadBlockFileStopsTheProgram) {
  WriteFile(work_ / "block.txt", "DataDrive=F\nCompanyCode\n");
  ChildResult r = Run(kProgram, "<Enter>");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("vatclose: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("riga 2"), std::string::npos) << r.err;
}

TEST_F(ChainTest, EndlessInputsAreRefusedAtStart) {
  ChildResult menu = Run(kMenu, "<Enter><Enter>");  // a good block for the program
  ASSERT_EQ(menu.status, 0) << menu.err;
  struct Case {
    const char* variable;
    const char* message;
  };
  const Case cases[] = {
      {"SUITE_BLOCK", "vatclose: il file del blocco condiviso /dev/zero supera 1 MiB"},
      {"SUITE_KEYS", "vatclose: key script /dev/zero: larger than 64 MiB"},
      {"SUITE_MENU_CONFIG", "riroruz: il file di configurazione del menu /dev/zero supera 1 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    const bool menu_case = std::string(c.variable) == "SUITE_MENU_CONFIG";
    ChildResult r =
        Run(menu_case ? kMenu : kProgram, "<Enter>", {std::string(c.variable) + "=/dev/zero"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with(c.message)) << r.err;
  }
}

}  // namespace
}  // namespace suite
