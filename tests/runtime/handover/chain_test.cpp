// StartProgram and LoadBlock in-process, with a launcher that records what
// it would start instead of replacing the test.
#include "runtime/handover/chain.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <sstream>

#include "common/error_of.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/error.h"
#include "runtime/handover/block_file.h"
#include "runtime/handover/block_fixture.h"

namespace suite::handover {
namespace {

using testkit::ReadFile;
using testkit::ScratchDir;
using testkit::WriteFile;

class RecordingLauncher : public Launcher {
 public:
  int Replace(const LaunchRequest& request) override {
    seen = request;
    return failure;
  }
  std::optional<LaunchRequest> seen;
  int failure = 0;
};

// A program directory with one real successor, one that cannot run and one
// that is a directory.
class ChainTest : public ::testing::Test {
 protected:
  ChainTest() {
    std::filesystem::create_directory(dir_ / "bin");
    WriteFile(dir_ / "bin" / "riroruz", "#!/bin/sh\n");
    ::chmod((dir_ / "bin" / "riroruz").c_str(), 0755);
    WriteFile(dir_ / "bin" / "vatfile", "#!/bin/sh\n");
    ::chmod((dir_ / "bin" / "vatfile").c_str(), 0644);
    std::filesystem::create_directory(dir_ / "bin" / "ziduzo");
    env_.program_dir = dir_ / "bin";
    env_.block_path = dir_ / "BLOCK";
    env_.temp_dir = dir_.path();
    env_.variables = {"HOME=/home/x", "SUITE_DRIVE_F=/data/f",
                      "SUITE_BLOCK=" + block_path().string()};
  }

  std::filesystem::path block_path() const { return dir_ / "BLOCK"; }

  // Runs StartProgram expecting a RuntimeError; returns its number.
  int FailingStart(std::string_view name) {
    return testkit::ErrorOf([&] { StartProgram(name, FilledBlock(), env_, launcher_, out_); });
  }

  ScratchDir dir_;
  ChainEnvironment env_;
  RecordingLauncher launcher_;
  std::ostringstream out_;
};

TEST_F(ChainTest, StartsTheLowerCasedNameBesideUsWithTheBlockWritten) {
  for (const char* name : {"RIRORUZ", "RiroRuz"}) {
    ASSERT_EQ(StartProgram(name, FilledBlock(), env_, launcher_, out_), ChainResult::kStarted);
    ASSERT_TRUE(launcher_.seen.has_value());
    EXPECT_EQ(launcher_.seen->program, dir_ / "bin" / "riroruz");
    EXPECT_EQ(launcher_.seen->arguments, std::vector<std::string>{"riroruz"});
    EXPECT_EQ(launcher_.seen->variables, env_.variables);  // the environment kept
    EXPECT_EQ(ReadFile(block_path()), FormatBlock(FilledBlock()));
    EXPECT_EQ(out_.str(), "");
    std::filesystem::remove(block_path());
  }
}

TEST_F(ChainTest, NameThatIsNotAPlainProgramNameIsRefused) {
  const std::string names[] = {"",
                               "../riroruz",
                               "/bin/sh",
                               "bin/riroruz",
                               "riroruz.exe",
                               "RIRO RUZ",
                               "riroruz\n",
                               "VAT-FILE",
                               "gi\x85",
                               "-c",
                               "riroruz;x",
                               std::string("riroruz\0x", 9)};
  for (bool no_chain : {false, true}) {
    env_.no_chain = no_chain;
    for (const std::string& name : names) {
      EXPECT_EQ(FailingStart(name), kBadFileName) << name;
      EXPECT_FALSE(IsPlainProgramName(name)) << name;
    }
  }
  EXPECT_FALSE(launcher_.seen.has_value());
  EXPECT_FALSE(std::filesystem::exists(block_path()));
  EXPECT_EQ(out_.str(), "");
}

TEST_F(ChainTest, SuccessorThatCannotRunIsError53BeforeAnythingChanges) {
  WriteFile(block_path(), "DataDrive=A\n");
  for (const char* name : {"NOWHERE", "VATFILE", "ZIDUZO"})  // missing, not executable, a folder
    EXPECT_EQ(FailingStart(name), kFileNotFound) << name;
  env_.program_dir.clear();  // own directory unknown
  EXPECT_EQ(FailingStart("RIRORUZ"), kFileNotFound);
  EXPECT_FALSE(launcher_.seen.has_value());
  EXPECT_EQ(ReadFile(block_path()), "DataDrive=A\n");
}

TEST_F(ChainTest, FailedReplaceIsError53AndTheProgramGoesOn) {
  launcher_.failure = ENOEXEC;
  EXPECT_EQ(FailingStart("RIRORUZ"), kFileNotFound);
  EXPECT_TRUE(launcher_.seen.has_value());
}

TEST_F(ChainTest, NoChainPrintsTheNameWritesTheBlockAndSaysExit) {
  env_.no_chain = true;
  // The successor need not exist when nothing is started.
  EXPECT_EQ(StartProgram("ziduzo", FilledBlock(), env_, launcher_, out_), ChainResult::kExitNow);
  EXPECT_EQ(StartProgram("Nowhere2", FilledBlock(), env_, launcher_, out_), ChainResult::kExitNow);
  EXPECT_EQ(out_.str(), "CHAIN ZIDUZO\nCHAIN NOWHERE2\n");
  EXPECT_FALSE(launcher_.seen.has_value());
  EXPECT_EQ(ReadFile(block_path()), FormatBlock(FilledBlock()));
}

TEST_F(ChainTest, WithoutSuiteBlockAFreshPrivateFileIsPassedOn) {
  env_.block_path.reset();
  env_.variables = {"HOME=/home/x", "SUITE_BLOCK="};
  ASSERT_EQ(StartProgram("RIRORUZ", FilledBlock(), env_, launcher_, out_), ChainResult::kStarted);
  ASSERT_TRUE(launcher_.seen.has_value());
  const auto& vars = launcher_.seen->variables;
  ASSERT_EQ(vars.size(), 2u);
  EXPECT_EQ(vars[0], "HOME=/home/x");
  ASSERT_TRUE(vars[1].starts_with("SUITE_BLOCK=")) << vars[1];
  const std::filesystem::path made = vars[1].substr(12);
  EXPECT_EQ(made.parent_path(), dir_.path());
  EXPECT_TRUE(
      made.filename().string().starts_with("suite-block-" + std::to_string(::getpid()) + "-"));
  EXPECT_EQ(ReadFile(made), FormatBlock(FilledBlock()));

  // A start that fails takes its fresh file away again.
  launcher_.failure = EACCES;
  EXPECT_EQ(FailingStart("RIRORUZ"), kFileNotFound);
  const std::filesystem::path second = launcher_.seen->variables.back().substr(12);
  EXPECT_NE(second, made);
  EXPECT_FALSE(std::filesystem::exists(second));
}

TEST_F(ChainTest, LoadBlockAtStart) {
  env_.block_path.reset();
  EXPECT_EQ(LoadBlock(env_), SharedBlock{});
  env_.block_path = block_path();  // named but not made yet: a fresh session
  EXPECT_EQ(LoadBlock(env_), SharedBlock{});
  WriteBlockFile(block_path(), FilledBlock());
  EXPECT_EQ(LoadBlock(env_), FilledBlock());
  WriteFile(block_path(), "Nonsense=1\n");
  EXPECT_THROW(LoadBlock(env_), BlockFileError);
}

}  // namespace
}  // namespace suite::handover
