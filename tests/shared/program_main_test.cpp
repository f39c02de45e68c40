#include "shared/program_main.h"

#include <gtest/gtest.h>

#include <string>

#include "common/environment.h"
#include "common/faulty_host.h"
#include "common/frame_fixture.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/input/console.h"
#include "shared/block_check.h"
#include "shared/frame.h"

namespace suite::shared {
namespace {

using testkit::ReadFile;
using testkit::ScratchDir;
using testkit::WriteFile;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

template <typename F>
Outcome Capture(F&& run) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = run();
  Outcome o{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
  return o;
}

class ProgramMainTest : public testing::Test {
 protected:
  ProgramMainTest() {
    env_.Set("SUITE_DRIVE_F", drive_.path().string());
    env_.Set("SUITE_SCREEN_DIR", screens_.path().string());
    env_.Set("SUITE_BLOCK", (screens_ / "block.txt").string());
    env_.Set("SUITE_NO_CHAIN", "1");
    env_.Unset("SUITE_KEYS");
    // As the menu hands it over: the programs start on their company's drive.
    WriteFile(screens_ / "block.txt", "DataDrive=F\nCompanyCode=01\nWorkDate=12-31-2003\n");
  }

  Outcome Run(const std::string& script, const std::function<void(core::Runtime&)>& body) {
    WriteFile(screens_ / "keys.txt", script);
    env_.Set("SUITE_KEYS", (screens_ / "keys.txt").string());
    return Capture([&] { return RunProgram(Program::kVatClose, body); });
  }

  testkit::ScopedEnvironment env_;
  ScratchDir drive_, screens_;
};

TEST_F(ProgramMainTest, HandOverUnderNoChainPrintsTheSuccessorAndWritesTheExitScreen) {
  const Outcome o = Run("<Enter>", [](core::Runtime& rt) {
    DrawTitleBar(rt, Program::kVatClose, " C H I U S U R A");
    input::WaitKey(rt.console);
  });
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.err, "");
  const std::string exit_screen = ReadFile(screens_ / "exit.txt");
  EXPECT_NE(exit_screen.find("C H I U S U R A"), std::string::npos);
  EXPECT_NE(ReadFile(screens_ / "block.txt").find("ProgramName=VATCLOSE\n"), std::string::npos);
}

TEST_F(ProgramMainTest, ExhaustedScriptEndsWithStatusThree) {
  const Outcome o = Run("", [](core::Runtime& rt) {
    rt.console.screen.PrintAt(5, 1, "waiting here");
    input::WaitKey(rt.console);
  });
  EXPECT_EQ(o.status, 3);
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("key script exhausted"), std::string::npos);
  EXPECT_NE(ReadFile(screens_ / "exit.txt").find("waiting here"), std::string::npos);
}

TEST_F(ProgramMainTest, FailuresThatReachTheTop) {
  struct Case {
    const char* what;
    std::function<void(core::Runtime&)> body;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"start failure", [](core::Runtime&) { throw StartFailure("configurazione mancante"); }, 2,
       "vatclose: configurazione mancante\n"},
      {"run-time error outside Attempt", [](core::Runtime&) { Raise(kDiskFull, "F:X.DAT"); }, 1,
       "vatclose: Disco Pieno (error 61: F:X.DAT)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(screens_ / "exit.txt");
    const Outcome o = Run("", c.body);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.err, c.message);
    EXPECT_EQ(o.out, "");
    EXPECT_TRUE(std::filesystem::exists(screens_ / "exit.txt"));
  }
}

// A company on a network file system: the program does not start, and
// standard error says why and what to do instead.
TEST(ProgramMainNetworkDrive, DataDriveOnNfsIsStatusTwoWithTheReason) {
  ScratchDir drive;
  testkit::FaultyHostFiles host;
  host.ReportFileSystemType(0x6969);  // NFS
  core::Runtime rt({}, "");
  rt.drives = dos::Drives(host);
  rt.drives.Map('F', drive.path());
  rt.block.data_drive = "F";
  rt.block.company_code = "01";
  rt.block.work_date = "12-31-2003";
  bool ran = false;
  const Outcome o = Capture(
      [&] { return RunProgramIn(rt, Program::kVatComm, [&](core::Runtime&) { ran = true; }); });
  EXPECT_EQ(o.status, 2);
  EXPECT_FALSE(ran);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err.rfind("vatcomm: il disco dati F: (" + drive.path().string() +
                            ") è su un file system di rete (NFS).",
                        0),
            0u)
      << o.err;
  rt.drives = dos::Drives();
}

TEST_F(ProgramMainTest, ThingsThatStopTheStartAreStatusTwo) {
  struct Case {
    const char* what;
    const char* keys;
    const char* block;
    const char* message;
  };
  const Case cases[] = {
      {"unknown key name", "<Enter><Bogus>", "", "line 1: unknown key name <Bogus>"},
      {"bad block line", "<Enter>", "DataDrive=F\nNoSuchMember=1\n",
       ", riga 2: nome sconosciuto \"NoSuchMember\""},
      // A block the menu would never write.
      {"no WorkDate", "", "DataDrive=F\nCompanyCode=01\n", "WorkDate \"\" deve essere una data"},
      {"a WorkDate that is no date", "", "DataDrive=F\nCompanyCode=01\nWorkDate=bage-03-2003\n",
       "WorkDate \"bage-03-2003\""},
      {"a day the month lacks", "", "DataDrive=F\nCompanyCode=01\nWorkDate=02-29-2003\n",
       "WorkDate \"02-29-2003\""},
      {"empty CompanyCode", "", "DataDrive=F\nWorkDate=12-31-2003\n", "CompanyCode \"\" deve"},
      {"CompanyCode too long", "", "DataDrive=F\nCompanyCode=01234\nWorkDate=12-31-2003\n",
       "CompanyCode \"01234\""},
      {"CompanyCode leaving the name", "", "DataDrive=F\nCompanyCode=..\nWorkDate=12-31-2003\n",
       "CompanyCode \"..\""},
      {"control bytes are shown escaped", "",
       "DataDrive=F\nCompanyCode=\\x1B[2J\nWorkDate=12-31-2003\n", "CompanyCode \"\\x1B[2J\""},
      {"DataDrive of two letters", "", "DataDrive=FF\nCompanyCode=01\nWorkDate=12-31-2003\n",
       "DataDrive \"FF\" deve essere una lettera"},
      {"DataDrive a digit", "", "DataDrive=1\nCompanyCode=01\nWorkDate=12-31-2003\n",
       "DataDrive \"1\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(screens_ / "block.txt", c.block);
    bool ran = false;
    const Outcome o = Run(c.keys, [&](core::Runtime&) { ran = true; });
    EXPECT_EQ(o.status, 2);
    EXPECT_FALSE(ran);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(o.err.rfind("vatclose: ", 0), 0u) << o.err;
    EXPECT_EQ(o.err.find('\x1B'), std::string::npos);
  }
}

// The menu hands every program the block it wrote; a SUITE_BLOCK naming
// no file is said as such, not as the empty DataDrive it would read as.
TEST_F(ProgramMainTest, BlockFileThatIsNotThereIsSaid) {
  const auto missing = screens_ / "elsewhere" / "block.txt";
  env_.Set("SUITE_BLOCK", missing.string());
  bool ran = false;
  const Outcome o = Run("<Enter>", [&](core::Runtime&) { ran = true; });
  EXPECT_EQ(o.status, 2);
  EXPECT_FALSE(ran);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "vatclose: manca il file del blocco condiviso " + missing.string() +
                       " (lo indica SUITE_BLOCK)\n");
}

// Only the menu starts a session on a block file not written yet.
TEST(BlockFileFault, OnlyTheMenuTakesAMissingFile) {
  ScratchDir dir;
  WriteFile(dir / "block.txt", "");
  handover::ChainEnvironment chain;
  for (Program program :
       {Program::kSetupCo, Program::kDavuzare, Program::kVatClose, Program::kVatComm,
        Program::kVatFile, Program::kZiduzo, Program::kArcFix, Program::kRiroruz}) {
    SCOPED_TRACE(ProgramName(program));
    const bool menu = program == Program::kRiroruz;
    chain.block_path = dir / "none.txt";
    EXPECT_EQ(BlockFileFault(chain, program).empty(), menu);
    chain.block_path = dir / "block.txt";
    EXPECT_EQ(BlockFileFault(chain, program), "");
    chain.block_path.reset();
    EXPECT_EQ(BlockFileFault(chain, program), "");
  }
}

TEST_F(ProgramMainTest, TheBodyFindsTheBlockAndDrivesOfTheEnvironment) {
  WriteFile(screens_ / "block.txt",
            "DataDrive=F\nCompanyCode=07\nWorkDate=12-31-2003\nNextProgramParam=3\n");
  WriteFile(drive_ / "DATI.TXT", "x");
  std::string seen;
  bool exists = false;
  const Outcome o = Run("", [&](core::Runtime& rt) {
    seen = rt.block.company_code + "/" + rt.block.next_program_param;
    exists = dos::Exists(rt.drives, "F:DATI.TXT");
  });
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(seen, "07/3");
  EXPECT_TRUE(exists);
}

}  // namespace
}  // namespace suite::shared
