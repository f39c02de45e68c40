// The hand-over between two real processes: hofirst loads the block and
// starts hosecond with execv, hosecond writes back the block it received.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/child_process.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/handover/block_file.h"
#include "runtime/handover/block_fixture.h"

namespace suite::handover {
namespace {

using testkit::ReadFile;
using testkit::ScratchDir;
using testkit::WriteFile;

const std::filesystem::path kHelpers = HANDOVER_HELPER_DIR;

struct HelperRun {
  int status = -1;  // exit status, -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs a helper with our environment minus anything of the suite's, plus
// `extra`, its output caught in files of `dir`.
HelperRun RunHelper(const std::string& name, const std::vector<std::string>& extra,
                    const ScratchDir& dir) {
  testkit::ChildCommand command;
  command.program = kHelpers / name;
  command.arg0 = name;
  command.environment = testkit::EnvironmentWithout({"SUITE_", "HANDOVER_", "TMPDIR="});
  command.environment.insert(command.environment.end(), extra.begin(), extra.end());
  command.input.clear();  // the test's own
  command.out = dir / "stdout";
  command.err = dir / "stderr";
  const testkit::ChildResult child = testkit::RunChild(command);
  HelperRun run;
  if (!child.started) {
    ADD_FAILURE() << "cannot start " << command.program;
    return run;
  }
  run.status = child.status;
  run.out = child.out;
  run.err = child.err;
  return run;
}

TEST(Handover, EveryMemberSurvivesARealChainInTheSameProcess) {
  ScratchDir dir;
  const auto block = dir / "BLOCK";
  const auto back = dir / "BACK";
  WriteBlockFile(block, FilledBlock());
  const HelperRun run =
      RunHelper("hofirst", {"SUITE_BLOCK=" + block.string(), "HANDOVER_OUT=" + back.string()}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  // Both programs printed the same process id: the first was replaced.
  const size_t second = run.out.find("pid ", 1);
  ASSERT_NE(second, std::string::npos) << run.out;
  EXPECT_EQ(run.out.substr(0, second), run.out.substr(second)) << run.out;
  EXPECT_EQ(ReadFile(block), FormatBlock(FilledBlock()));
  EXPECT_EQ(ReadFile(back), FormatBlock(FilledBlock()));
}

TEST(Handover, NoChainPrintsChainAndExitsZero) {
  ScratchDir dir;
  const auto block = dir / "BLOCK";
  const auto back = dir / "BACK";
  WriteBlockFile(block, FilledBlock());
  const HelperRun run = RunHelper(
      "hofirst",
      {"SUITE_BLOCK=" + block.string(), "HANDOVER_OUT=" + back.string(), "SUITE_NO_CHAIN=1"}, dir);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.ends_with("\nCHAIN HOSECOND\n")) << run.out;
  EXPECT_FALSE(std::filesystem::exists(back));
  EXPECT_EQ(ReadFile(block), FormatBlock(FilledBlock()));
}

TEST(Handover, WithoutSuiteBlockTheSuccessorFindsTheFreshFile) {
  ScratchDir dir;
  const auto back = dir / "BACK";
  const HelperRun run =
      RunHelper("hofirst", {"TMPDIR=" + dir.path().string(), "HANDOVER_OUT=" + back.string()}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(back), FormatBlock(SharedBlock{}));
  int fresh = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().filename().string().starts_with("suite-block-")) ++fresh;
  EXPECT_EQ(fresh, 1);
}

TEST(Handover, BadBlockStopsTheProgramWithTheLine) {
  ScratchDir dir;
  const auto block = dir / "BLOCK";
  const auto back = dir / "BACK";
  WriteFile(block, "DataDrive=F\nCompanyCode=01\nFoo=1\n");
  const HelperRun run =
      RunHelper("hofirst", {"SUITE_BLOCK=" + block.string(), "HANDOVER_OUT=" + back.string()}, dir);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("il file del blocco condiviso " + block.string() +
                         ", riga 3: nome sconosciuto \"Foo\""),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(back));
  EXPECT_EQ(ReadFile(block), "DataDrive=F\nCompanyCode=01\nFoo=1\n");
}

}  // namespace
}  // namespace suite::handover
