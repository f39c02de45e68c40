#include "runtime/core/runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/environment.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/handover/block_file.h"
#include "runtime/index/status.h"
#include "runtime/input/console.h"
#include "runtime/input/script_keys.h"

namespace suite::core {
namespace {

using testkit::ScratchDir;
using testkit::WriteFile;

TEST(Runtime, DbCommandResolvesNamesThroughTheDrivesAndKeepsTheStatus) {
  ScratchDir f;
  Runtime rt({{'F', f.path()}}, "");
  struct Case {
    const char* command;
    std::int16_t status;
    float number_after;
  };
  const Case cases[] = {
      {"C\\F:ANAG\\8\\1\\A\\1", 0, 0},
      {"I\\1\\ROSSI", 0, 1},
      {"I\\1\\BIANCHI", 0, 2},
      {"G\\1\\1\\C", 15, 1},                                // the next greater key: ROSSI, record 1
      {"G\\1\\1\\Z", 13, 1},                                // none; the number stays
      {"O\\G:ANAG\\2", ToInt(index::Status::kBadName), 1},  // G is not mapped
      {"O\\F:..\\ANAG\\2", ToInt(index::Status::kBadName), 1},  // leaves the drive
      {"T\\1", 0, 2},
  };
  float number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(DbCommand(rt, c.command, number), c.status);
    EXPECT_EQ(rt.db_status, c.status);
    EXPECT_EQ(number, c.number_after);
  }
  EXPECT_TRUE(std::filesystem::exists(f / "ANAG.IDX"));
}

// Two modules' states: each made on first use and kept apart; a program
// start gives both their defaults again where they are.
TEST(ModuleStates, EachModuleHasOneStateThatResetEmpties) {
  struct Counter {
    int count = 7;
  };
  struct Named {
    std::string name = "start";
  };
  ModuleStates states;
  Counter& counter = states.Of<Counter>();
  EXPECT_EQ(counter.count, 7);
  counter.count = 12;
  states.Of<Named>().name = "changed";
  EXPECT_EQ(states.Of<Counter>().count, 12);
  EXPECT_EQ(&states.Of<Counter>(), &counter);
  states.Reset();
  EXPECT_EQ(counter.count, 7) << "the reference taken before stays valid";
  EXPECT_EQ(states.Of<Named>().name, "start");
}

TEST(Runtime, TestRuntimeIsHeadlessOnAVirtualClock) {
  ScratchDir screens;
  Runtime rt({}, "a<Snap FIRST>", screens.path().string());
  EXPECT_TRUE(rt.Headless());
  EXPECT_EQ(rt.Now(), 10 * 3600.0);
  rt.console.screen.PrintAt(1, 1, "shown");
  EXPECT_EQ(input::PollKey(rt.console), "a");
  EXPECT_EQ(input::PollKey(rt.console), "");
  EXPECT_DOUBLE_EQ(rt.Now(), 10 * 3600.0 + 0.05);
  EXPECT_EQ(std::ifstream(screens / "FIRST.txt").peek(), 's');
  rt.ReleaseTerminal();  // nothing to give back
  rt.ReclaimTerminal();
  EXPECT_TRUE(rt.Headless());
}

TEST(Runtime, FilesAndIndexesShareTheDrives) {
  ScratchDir f;
  Runtime rt({{'F', f.path()}}, "");
  rt.drives.ChangeDir("F:\\");
  std::filesystem::create_directories(f / "SUB");
  rt.drives.ChangeDir("F:SUB");
  rt.files.Open(1, "DATA.DAT", dos::OpenOptions{});
  rt.files.Close(1);
  float number = 0;
  EXPECT_EQ(DbCommand(rt, "C\\IDX\\4\\1\\A\\1", number), 0);
  EXPECT_TRUE(std::filesystem::exists(f / "SUB" / "DATA.DAT"));
  EXPECT_TRUE(std::filesystem::exists(f / "SUB" / "IDX.IDX"));
}

TEST(Runtime, TestRuntimeNeverReplacesTheTestProcess) {
  ScratchDir bin;
  WriteFile(bin / "riroruz", "#!/bin/sh\n");
  std::filesystem::permissions(bin / "riroruz", std::filesystem::perms::owner_all);
  Runtime rt({}, "");
  rt.chain.program_dir = bin.path();
  rt.chain.block_path = bin / "block.txt";
  std::ostringstream out;
  try {
    handover::StartProgram("RIRORUZ", rt.block, rt.chain, rt.Launcher(), out);
    ADD_FAILURE() << "started";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kFileNotFound);
  }
}

TEST(Runtime, TestRuntimeHasNoPrinterUntilTheTestNamesOne) {
  Runtime rt({}, "");
  rt.files.AttachDevice(6, dos::OpenPrinter(rt.printer));
  try {
    rt.files.Print(6, "riga");
    ADD_FAILURE() << "printed";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kDeviceUnavailable);
  }
}

TEST(Runtime, FromEnvironmentHeadless) {
  ScratchDir f, work;
  testkit::ScopedEnvironment env;
  env.Set("SUITE_DRIVE_F", f.path().string());
  env.Set("SUITE_KEYS", (work / "keys.txt").string());
  env.Set("SUITE_SCREEN_DIR", work.path().string());
  env.Set("SUITE_BLOCK", (work / "block.txt").string());
  env.Unset("SUITE_NO_CHAIN");
  env.Set("SUITE_PRINTER", "|lp -d ufficio");
  WriteFile(work / "keys.txt", "# a comment\n<Enter>x\n");
  WriteFile(work / "block.txt", "DataDrive=F\nWorkstationNo=4\n");

  Runtime rt = Runtime::FromEnvironment();
  EXPECT_TRUE(rt.Headless());
  EXPECT_EQ(rt.ScreenDir(), work.path().string());
  EXPECT_EQ(rt.block.data_drive, "F");
  EXPECT_EQ(rt.block.workstation_no, 4);
  EXPECT_EQ(rt.chain.block_path, work / "block.txt");
  EXPECT_FALSE(rt.chain.no_chain);
  EXPECT_TRUE(rt.drives.IsMapped('F'));
  EXPECT_EQ(rt.printer.destination, "|lp -d ufficio");
  EXPECT_EQ(input::WaitKey(rt.console), "\r");
  EXPECT_EQ(input::WaitKey(rt.console), "x");
  EXPECT_THROW(input::WaitKey(rt.console), input::KeyScriptExhausted);
}

TEST(Runtime, FromEnvironmentRefusesWhatMakesAStartImpossible) {
  ScratchDir work;
  testkit::ScopedEnvironment env;
  env.Set("SUITE_KEYS", (work / "keys.txt").string());
  env.Set("SUITE_BLOCK", (work / "block.txt").string());

  WriteFile(work / "keys.txt", "<NoSuchKey>");
  EXPECT_THROW(Runtime::FromEnvironment(), input::KeyScriptError);

  WriteFile(work / "keys.txt", "<Enter>");
  WriteFile(work / "block.txt", "Bogus=1\n");
  EXPECT_THROW(Runtime::FromEnvironment(), handover::BlockFileError);

  // A block file not written yet is a fresh session.
  std::filesystem::remove(work / "block.txt");
  Runtime rt = Runtime::FromEnvironment();
  EXPECT_EQ(rt.block, handover::SharedBlock{});
}

}  // namespace
}  // namespace suite::core
