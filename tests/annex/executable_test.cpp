// The davuzare executable run headless, as the menu or a script starts it:
// drive, block, key script and screen folder from the environment.
#include <gtest/gtest.h>

#include <fstream>

#include "common/child_process.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "common/small_disk.h"
#include "davuzare_fixture.h"

namespace suite::annex {
namespace {

using company::EntryFields;

// Runs a program of the build with the given environment and arguments and
// collects its standard output and standard error, in the order written.
testkit::ChildResult RunExecutable(const std::string& name,
                                   const std::vector<std::string>& environment,
                                   std::vector<std::string> arguments = {}) {
  const testkit::ScratchDir output("davuzare_run");
  testkit::ChildCommand command;
  command.program = std::string(SUITE_BIN_DIR) + "/" + name;
  command.arguments = std::move(arguments);
  command.environment = environment;
  command.input.clear();  // the test's own
  command.out = output / "output";
  return testkit::RunChild(command);
}

class Executable : public DavuzareFixture {
 protected:
  Executable() { company.layouts = std::filesystem::path(SUITE_SOURCE_DIR) / "layouts"; }
};

TEST_F(Executable, RunsFromAKeyScript) {
  AddStandardParties();
  Add(EntryFields{.date = "10/03/03",
                  .register_code = "V1",
                  .party_account = "12010001",
                  .lines = {{"20", Money("100"), Money("20")}}});
  Write();
  const std::filesystem::path dir = Drive().parent_path();
  std::ofstream(dir / "block.txt")
      << "DataDrive=F\nCompanyCode=01\nWorkDate=12-31-2003\nWorkstationNo=1\n";
  struct Case {
    const char* what;
    std::string keys;
    int status;
    std::string output;
    const char* sales;
  };
  const Case cases[] = {
      {"a script that ends at the initialisation question", "<Enter><Enter><Enter><Enter>\n", 3,
       "key script exhausted\n", "0"},
      {"the whole run", "<Enter><Enter><Enter><Enter><Enter>\n", 0, "CHAIN RIRORUZ\n", "100"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir / "snaps" / "exit.txt");
    std::ofstream(dir / "keys.txt") << c.keys;
    const testkit::ChildResult ran =
        RunExecutable("davuzare", {"SUITE_DRIVE_F=" + Drive().string(),
                                   "SUITE_BLOCK=" + (dir / "block.txt").string(),
                                   "SUITE_KEYS=" + (dir / "keys.txt").string(),
                                   "SUITE_SCREEN_DIR=" + SnapDir().string(), "SUITE_NO_CHAIN=1"});
    EXPECT_EQ(ran.status, c.status) << c.what;
    EXPECT_EQ(ran.out, c.output) << c.what;
    EXPECT_EQ(Progressive("PROGV", k20).prog_taxable, Money(c.sales)) << c.what;
    const std::vector<std::string> exit = Snap("exit");
    ASSERT_EQ(exit.size(), 25u) << c.what;
    EXPECT_EQ(exit[1],
              "║                  A G G I O R N A M E N T O   A L L E G A T I                 ║")
        << c.what;
  }
  const std::string text = testkit::ReadFile(dir / "block.txt");
  EXPECT_NE(text.find("ProgramName=DAVUZARE\n"), std::string::npos);
  EXPECT_NE(text.find("HelpContext=94\n"), std::string::npos);

  // The archive utility reads what the pass left through the layouts.
  const std::vector<std::string> env = {"SUITE_DRIVE_F=" + Drive().string(),
                                        "SUITE_BLOCK=" + (dir / "block.txt").string()};
  const testkit::ChildResult progv = RunExecutable("arcfix", env, {"list", "PROGV.TRK"});
  EXPECT_EQ(progv.status, 0) << progv.out;
  EXPECT_EQ(progv.out.substr(0, progv.out.find('\n')), "1\t100\t20");
  const testkit::ChildResult summary = RunExecutable("arcfix", env, {"get", "IMPAL.TRK", "1"});
  EXPECT_EQ(summary.status, 0) << summary.out;
  EXPECT_EQ(summary.out, "1\t0\t0\t0\t0\t100\t20\t0\t0\n");
}

// The journal's index replaced by a copy of another archive's (the
// customers', the chart's): refused as 63 with the index named before
// anything is touched, and the archive utility's rebuild mends it.
TEST_F(Executable, IndexOfAnotherFileIsRefusedUntilRebuilt) {
  AddStandardParties();
  Add(EntryFields{.date = "10/03/03",
                  .register_code = "V1",
                  .party_account = "12010001",
                  .lines = {{"20", Money("100"), Money("20")}}});
  Write();
  const std::filesystem::path dir = Drive().parent_path();
  std::ofstream(dir / "block.txt")
      << "DataDrive=F\nCompanyCode=01\nWorkDate=12-31-2003\nWorkstationNo=1\n";
  const std::vector<std::string> env = {
      "SUITE_DRIVE_F=" + Drive().string(), "SUITE_BLOCK=" + (dir / "block.txt").string(),
      "SUITE_KEYS=" + (dir / "keys.txt").string(), "SUITE_SCREEN_DIR=" + SnapDir().string(),
      "SUITE_NO_CHAIN=1"};
  const std::filesystem::path journal_index = Drive() / "MOV301.IDX";
  for (const char* other : {"CLI01.IDX", "PDC01.IDX"}) {
    std::filesystem::copy_file(Drive() / other, journal_index,
                               std::filesystem::copy_options::overwrite_existing);
    const basic::Amount before = Progressive("PROGV", k20).prog_taxable;
    std::ofstream(dir / "keys.txt") << "<Snap box><Esc><Enter><Enter><Enter><Enter><Enter>\n";
    const testkit::ChildResult refused = RunExecutable("davuzare", env);
    EXPECT_EQ(refused.status, 0) << other << refused.out;
    EXPECT_EQ(refused.out, "CHAIN RIRORUZ\n") << other;
    const std::vector<std::string> box = Snap("box");
    ASSERT_EQ(box.size(), 25u) << other;
    EXPECT_EQ(box[10], "                   ║      Probabile Errore su Indici       ║") << other;
    EXPECT_EQ(box[11], "                   ║            Indice MOV301              ║") << other;
    EXPECT_EQ(Progressive("PROGV", k20).prog_taxable, before) << other;

    const testkit::ChildResult rebuilt = RunExecutable("arcfix", env, {"rebuild", "MOV.TRK"});
    EXPECT_EQ(rebuilt.status, 0) << other << rebuilt.out;
    std::ofstream(dir / "keys.txt") << "<Enter><Enter><Enter><Enter><Enter>\n";
    const testkit::ChildResult mended = RunExecutable("davuzare", env);
    EXPECT_EQ(mended.out, "CHAIN RIRORUZ\n") << other;
    EXPECT_EQ(Progressive("PROGV", k20).prog_taxable, Money("100")) << other;
  }
}

// The company on a small disk of its own, full or nearly so: the lock file
// of an index, or the annex index made at the start, finds no room. That is
// "Disco Pieno" in the box, never a signal and never a pass on an empty
// annex index; Esc gives up and leaves for the menu before anything changed.
TEST_F(Executable, FullDiskIsTheBoxBeforeAnythingChanges) {
  AddStandardParties();
  Write();
  const std::filesystem::path dir = Drive().parent_path();
  std::ofstream(dir / "block.txt")
      << "DataDrive=F\nCompanyCode=01\nWorkDate=12-31-2003\nWorkstationNo=1\n";
  std::ofstream(dir / "keys.txt") << "<Snap full><Esc><Esc><Esc><Esc>\n";
  const testkit::ScratchDir disk("davuzare_disk");
  for (const char* keep : {"0", "49152"}) {
    std::filesystem::remove(SnapDir() / "full.txt");
    const testkit::SmallDiskRun run = testkit::RunOnSmallDisk(
        disk.path(), "4m",
        "cp -r --sparse=never \"$COMPANY\"/. \"$DISK\"/ && " + testkit::FillDisk(keep) +
            "\"$PROGRAM\"",
        testkit::ProgramOnSmallDisk("davuzare", Drive(), disk.path(), dir, SnapDir()));
    if (!run.mounted) GTEST_SKIP() << "no private tmpfs here: " << run.result.err;
    EXPECT_EQ(run.result.signal, 0) << keep << run.result.err;
    EXPECT_EQ(run.result.status, 0) << keep << run.result.err;
    EXPECT_EQ(run.result.out, "CHAIN RIRORUZ\n") << keep;
    const std::vector<std::string> full = Snap("full");
    ASSERT_EQ(full.size(), 25u) << keep;
    EXPECT_EQ(full[10], "                   ║              Disco Pieno              ║") << keep;
  }
}

}  // namespace
}  // namespace suite::annex
