// The printer channel as a headless program has it: a print command that
// hangs, keys typed while one runs, and a printer that cannot take a print,
// each through the program's own error box and a key script.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/faulty_host.h"
#include "common/hanging_command.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/core/runtime.h"
#include "runtime/input/console.h"
#include "runtime/input/keys.h"
#include "runtime/input/script_keys.h"
#include "shared/error_trap.h"
#include "shared/printer/channel.h"
#include "shared/printer/routing.h"

namespace suite::shared {
namespace {

using testkit::ReadFile;
using testkit::ScratchDir;

// Row `row` of a screen file a snapshot wrote.
std::string SnapRow(const std::filesystem::path& file, int row) {
  std::ifstream in(file);
  std::string line;
  for (int r = 1; r <= row && std::getline(in, line); ++r) {
  }
  return line;
}

// A headless VATCLOSE-like runtime on drive C, its printer `destination`.
class PrintWaitTest : public ::testing::Test {
 protected:
  void Start(std::string_view script, const std::string& destination) {
    rt_ = std::make_unique<core::Runtime>(core::DriveMap{{'C', dir_.path()}}, script,
                                          dir_.path().string());
    rt_->trap = MakeErrorTrap(Program::kVatClose);
    rt_->printer.destination = destination;
  }
  core::Runtime& rt() { return *rt_; }
  std::size_t KeysLeft() {
    return dynamic_cast<const input::ScriptKeys&>(*rt().console.keys).KeysLeft();
  }

  // One print as VATCLOSE makes it: every statement in its own Attempt.
  // True when its end went through.
  bool Print(const std::vector<std::string>& lines) {
    std::int16_t flag = 0;
    int choice = 0;
    EXPECT_TRUE(Attempt(rt(), [&] { SelectPrinter(rt(), flag, "*DOS", choice); }));
    for (const std::string& line : lines)
      Attempt(rt(), [&] { rt().files.PrintLine(kPrinterChannel, line); });
    return Attempt(rt(), [&] { WriteRoute(rt(), flag, "*DOS", "", choice, ""); });
  }

  ScratchDir dir_;
  std::unique_ptr<core::Runtime> rt_;
};

// A command that does not end: row 25 says so, Esc (or Ctrl+C) stops it
// (its whole process group, SIGKILL for a part that ignores SIGTERM) and
// opens the box with 27, and Enter there hands the whole print to the
// command again.
TEST_F(PrintWaitTest, HangingCommandIsShownEscStopsItAndTheBoxRetriesThePrint) {
  struct Case {
    const char* name;
    bool deaf;  // ignores SIGTERM
    const char* stop;
  };
  const Case cases[] = {
      {"plain", false, "<Esc>"}, {"deaf", true, "<Esc>"}, {"ctrl-c", false, "<Ctrl+C>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path pids = dir_ / (std::string(c.name) + ".pids");
    const std::filesystem::path printed = dir_ / (std::string(c.name) + ".prn");
    Start(std::string("<Snap waiting>") + c.stop + "<Snap box><Enter>",
          "|" + testkit::HangingCommand(pids, c.deaf, printed));
    rt().console.screen.PrintAt(25, 1, "riga di stato");

    EXPECT_TRUE(Print({"Totale"}));
    EXPECT_EQ(SnapRow(dir_ / "waiting.txt", kPrintingRow), kPrintingText);
    EXPECT_NE(SnapRow(dir_ / "box.txt", 11).find("Stampante Spenta o senza Carta"),
              std::string::npos)
        << SnapRow(dir_ / "box.txt", 11);
    const std::vector<pid_t> started = testkit::HangingPids(pids);
    ASSERT_EQ(started.size(), 2u);
    for (const pid_t pid : started) EXPECT_TRUE(testkit::EventuallyGone(pid)) << pid;
    EXPECT_EQ(ReadFile(printed), "Totale\r\n");  // the retry
    EXPECT_EQ(rt().console.screen.RowText(kPrintingRow), "riga di stato");
    EXPECT_FALSE(rt().files.IsOpen(kPrinterChannel));
    EXPECT_EQ(KeysLeft(), 0u);
  }
}

// Esc in the box after the stop gives the print up for now: it stays with
// the program for the next try, and nothing of the command is left running.
TEST_F(PrintWaitTest, EscInTheBoxAfterTheStopKeepsThePrint) {
  const std::filesystem::path pids = dir_ / "pids";
  Start("<Esc><Esc>", "|" + testkit::HangingCommand(pids, false, dir_ / "out.prn"));
  EXPECT_FALSE(Print({"Totale"}));
  EXPECT_TRUE(rt().files.IsOpen(kPrinterChannel));
  for (const pid_t pid : testkit::HangingPids(pids)) EXPECT_TRUE(testkit::EventuallyGone(pid));
  rt().files.Close(kPrinterChannel);  // the program's end sends it
  EXPECT_EQ(ReadFile(dir_ / "out.prn"), "Totale\r\n");
}

// Keys typed while a slow command runs are read by its wait and given back
// to the program, in order, once the command has ended.
TEST_F(PrintWaitTest, KeysTypedDuringTheWaitComeBackAfterThePrint) {
  Start("x<Down>y", "|sleep 0.8; cat > '" + (dir_ / "out.prn").string() + "'");
  EXPECT_TRUE(Print({"Totale"}));
  EXPECT_EQ(ReadFile(dir_ / "out.prn"), "Totale\r\n");
  EXPECT_EQ(KeysLeft(), 0u);  // the wait has read them
  EXPECT_EQ(input::WaitKey(rt().console), "x");
  EXPECT_EQ(input::PollKey(rt().console), input::key::kDown);
  EXPECT_EQ(input::WaitKey(rt().console), "y");
}

// A printer that cannot take the print costs one box per print, not one
// per line: after Esc the rest of that print goes nowhere; the next print
// tries the printer again, and once it is mended the print lands.
TEST_F(PrintWaitTest, PrinterThatCannotTakeThePrintIsOneBoxPerPrint) {
  struct Case {
    const char* what;
    std::string destination;  // "%" stands for the scratch folder
    std::function<void()> mend;
    int writes_fail;  // errno of the host's writes (0: as they are)
  };
  const std::string d = dir_.path().string();
  const Case cases[] = {
      {"a directory", "%/adir", [&] { std::filesystem::remove(dir_ / "adir"); }, 0},
      {"a missing folder", "%/spool/out.prn",
       [&] { std::filesystem::create_directory(dir_ / "spool"); }, 0},
      {"a full disk", "%/full.prn", [] {}, ENOSPC},
      {"no printer", "", nullptr, 0},
  };
  const std::vector<std::string> lines(10, "riga del riepilogo");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir_ / "adir");
    std::filesystem::create_directory(dir_ / "adir");
    std::string destination = c.destination;
    if (!destination.empty()) destination.replace(0, 1, d);
    Start("<Esc><Esc>", destination);
    testkit::FaultyHostFiles host;
    if (c.writes_fail != 0) host.Fail(testkit::HostCall::kWrite, c.writes_fail);
    rt().printer.files = &host;

    const std::uint64_t given_up = ErrorBoxStateOf(rt()).given_up;
    EXPECT_TRUE(Print(lines));
    EXPECT_TRUE(Print(lines));  // tried again: a box of its own
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(ErrorBoxStateOf(rt()).given_up, given_up + 2);
    if (!c.mend) continue;
    c.mend();
    host.Fail(testkit::HostCall::kWrite, 0);
    EXPECT_TRUE(Print({"Totale"}));
    EXPECT_EQ(ReadFile(destination), "Totale\r\n");
    EXPECT_EQ(ErrorBoxStateOf(rt()).given_up, given_up + 2);
    rt().printer.files = &dos::RealHostFiles();
  }
}

}  // namespace
}  // namespace suite::shared
