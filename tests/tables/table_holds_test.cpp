// A pass works on one whole version of the VAT codes it reads: the company
// tables program cannot save the table under DAVUZARE, VATCLOSE or VATCOMM.
//
// Forked processes are the workstations, each running a whole program
// in-process on the same drive, typing as a user who waits for the error
// box to go away (common/workstation_keys.h). The edit puts a new code in
// as the first row, so that every code after it moves to the next record
// number: a pass that found a code's record number before the save and
// read it after would take another code's record.
//  - The table edited first: the pass waits at its start, the save is made
//    while it waits, and its figures are those of a clean run on the saved
//    table.
//  - The pass first: the company tables program waits at the opening of
//    the table; Esc there leaves the table as it was, and the pass's
//    figures are those of a clean run on it.
// The figures are compared with clean runs of the same program on copies
// of the drive, one as it was and one saved with the same edit.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "annex/davuzare.h"
#include "closing/vatclose.h"
#include "common/workstation_keys.h"
#include "communication/vatcomm.h"
#include "ledger/communication_record.h"
#include "ledger/records.h"
#include "runtime/dos/files.h"
#include "runtime/error.h"
#include "shared/frame.h"
#include "tables/passes_fixture.h"

namespace suite::tables {
namespace {

using basic::Amount;
namespace fs = std::filesystem;

// Code 77 as the first row: 20 and 10 move from records 1 and 2 to 2 and 3.
constexpr const char* kInsertCode =
    "<Ctrl+N>77<Enter>0<Enter>100<Enter>nuovo<Enter><Enter>0<Enter>";

// Exit statuses of a workstation: it ended as it should, with no error
// (kClean) or after the box had waited for a lock (kWaited).
constexpr int kClean = 0, kWaited = 1, kOther = 12;
constexpr const char* kLockText = "Segnalato/a Accesso Impedito ... Attendere";

std::string Bytes(const fs::path& drive, std::initializer_list<const char*> files) {
  std::string all;
  for (const char* file : files) all += std::string(file) + ":" + testkit::ReadFile(drive / file);
  return all;
}

// The year's totals and the party totals DAVUZARE leaves.
std::string AnnexFigures(const fs::path& drive) {
  return Bytes(drive, {"PROGA01.SYS", "PROGV01.SYS", "PROGC01.SYS", "PROGS01.SYS", "CLI01.DAT",
                       "FOR01.DAT", "IMPAL01.SYS"});
}

// The fourteen totals of the communication VATCOMM appended.
std::string CommunicationFigures(const fs::path& drive) {
  const std::string bytes = testkit::ReadFile(drive / "IVAAN01.DAT");
  const std::size_t length = ledger::CommunicationRecord::kLength;
  if (bytes.size() < length) return "no communication";
  const ledger::CommunicationRecord record = ledger::CommunicationRecord::Decode(
      std::string_view(bytes).substr(bytes.size() / length * length - length, length));
  std::string text;
  for (const ledger::Total t : ledger::kTotals) text += basic::AmountText(record.GetTotal(t)) + " ";
  return text;
}

// The summary VATCLOSE printed.
std::string ClosingFigures(const fs::path& drive) { return Bytes(drive, {"PRINT.TXT"}); }

struct PassCase {
  const char* name;
  shared::Program program;
  void (*body)(core::Runtime&);
  const char* keys;
  const char* output;      // how a run ends
  const char* busy_file;   // read by the pass once it holds the codes
  int busy_length;         // its record length
  const char* past_start;  // shown only once the pass holds the codes
  std::string (*figures)(const fs::path& drive);
};
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

const PassCase kPasses[] = {
    {"Davuzare", shared::Program::kDavuzare, annex::RunDavuzare,
     "010103<Enter>311203<Enter>.<Enter>S<Enter>S<Enter>", "CHAIN RIRORUZ\n", "MOV301.DAT",
     ledger::JournalEntry::kLength, "Progr.Iva da Inizializz.", AnnexFigures},
    {"VatClose", shared::Program::kVatClose, closing::RunVatClose, "<Enter>", "CHAIN RIRORUZ\n",
     "PROGV01.SYS", ledger::VatProgressive::kLength, "Seleziona Dispositivo di Stampa",
     ClosingFigures},
    {"VatComm", shared::Program::kVatComm, communication::RunVatComm, "S", "CHAIN ZIDUZO\n",
     "MOV301.DAT", ledger::JournalEntry::kLength, "Lettura dati in corso", CommunicationFigures},
};

class TableHolds : public PassesTest, public ::testing::WithParamInterface<PassCase> {
 protected:
  // The figures of a clean run of the pass on a copy of the drive, saved
  // first with the edit when `edited`.
  std::string CleanRun(const PassCase& c, bool edited) {
    const fs::path copy = Scratch() / (edited ? "new" : "old");
    fs::copy(Drive(), copy, fs::copy_options::recursive);
    if (edited) {
      const shared::ProgramEnded saved = RunProgram(copy, shared::Program::kSetupCo, RunSetupCo,
                                                    "2", std::string(kInsertCode) + "<Esc>");
      EXPECT_EQ(saved.output, "CHAIN RIRORUZ\n");
    }
    const shared::ProgramEnded ended = RunProgram(copy, c.program, c.body, "", c.keys);
    EXPECT_EQ(ended.output, c.output) << (edited ? "new" : "old");
    EXPECT_EQ(last_error_, "") << (edited ? "new" : "old");
    return c.figures(copy);
  }

  // A workstation: the program in a child process with WorkstationKeys.
  // The child never returns into the test, whatever the program does.
  pid_t Workstation(shared::Program program, void (*body)(core::Runtime&), std::string_view table,
                    std::vector<std::string> scripts, testkit::WorkstationKeys::Options options,
                    const char* output) {
    const pid_t pid = fork();
    if (pid != 0) {
      children_.push_back(pid);
      return pid;
    }
    int status = kOther;
    try {
      const shared::ProgramEnded ended =
          RunProgram(Drive(), program, body, table, "", [&](core::Runtime& rt) {
            rt.UseKeys(
                std::make_unique<testkit::WorkstationKeys>(rt.console.screen, scripts, options));
          });
      if (ended.output == output && last_error_.empty()) status = kClean;
      if (ended.output == output && last_error_ == kLockText) status = kWaited;
      if (status == kOther)
        std::fprintf(stderr, "workstation ended %d, %s, \"%s\"\n", ended.status,
                     ended.output.c_str(), last_error_.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "workstation failed: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "workstation failed\n");
    }
    _exit(status);
  }

  int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    std::erase(children_, pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
  }

  // A test that failed before it waited for its workstations ends them
  // before their drive goes.
  void TearDown() override {
    for (pid_t pid : children_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  // Whether someone holds TABIVA.SYS: the company tables program locked
  // whole, or a pass a slot.
  bool CodesHeld() {
    dos::Drives drives;
    drives.Map('F', Drive());
    dos::FileTable files(drives);
    files.Open(1, "F:TABIVA.SYS",
               dos::OpenOptions{.mode = dos::OpenMode::kRandom,
                                .record_length = ledger::VatCodeRecord::kLength});
    try {
      files.LockFile(1);
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kPermissionDenied);
      return true;
    }
    return false;
  }

  static bool Eventually(const std::function<bool()>& condition) {
    const auto given_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > given_up) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // A byte on `fd` within 30 seconds.
  static bool ByteCame(int fd) {
    pollfd ready{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&ready, 1, 30000) == 1 && read(fd, &byte, 1) == 1;
  }

  std::vector<pid_t> children_;
};

TEST_P(TableHolds, APassStartedWhileTheCodesAreEditedWaitsForTheSaveAndReadsItWhole) {
  const PassCase& c = GetParam();
  WriteCompany();
  const std::string saved_figures = CleanRun(c, true);

  int gate[2], box[2];
  ASSERT_EQ(pipe(gate), 0);
  ASSERT_EQ(pipe(box), 0);
  // SETUPCO types the new code and waits at the gate before it leaves the
  // editor, which saves.
  const pid_t editor = Workstation(shared::Program::kSetupCo, RunSetupCo, "2",
                                   {kInsertCode, "<Esc>"}, {.gate_fd = gate[0]}, "CHAIN RIRORUZ\n");
  ASSERT_TRUE(Eventually([&] { return CodesHeld(); })) << "SETUPCO never held the table";
  const fs::path first_box = Scratch() / "first_box.txt";
  const pid_t pass =
      Workstation(c.program, c.body, "", {c.keys},
                  {.box_fd = box[1], .first_box_screen = first_box.string()}, c.output);
  EXPECT_TRUE(ByteCame(box[0])) << "the pass never waited";
  ASSERT_EQ(write(gate[1], "g", 1), 1);

  EXPECT_EQ(Wait(editor), kClean);
  EXPECT_EQ(Wait(pass), kWaited);
  for (int fd : {gate[0], gate[1], box[0], box[1]}) close(fd);
  EXPECT_EQ(Lookup("TABIVA", "20"), 2);  // the save was made
  EXPECT_EQ(c.figures(Drive()), saved_figures);
  // It waited before it had shown anything of its work.
  const std::string waited = testkit::ReadFile(first_box);
  EXPECT_NE(waited.find("Accesso Impedito ... Attendere"), std::string::npos) << waited;
  EXPECT_EQ(waited.find(c.past_start), std::string::npos) << waited;
}

TEST_P(TableHolds, TheCodesAreNotEditedWhileAPassHoldsThemAndEscLeavesThemAsTheyWere) {
  const PassCase& c = GetParam();
  WriteCompany();
  const std::string old_figures = CleanRun(c, false);
  const std::string codes = FileBytes("TABIVA.SYS");

  // The test holds a file the pass reads once it holds the codes, so that
  // the pass is still running when SETUPCO starts.
  dos::Drives drives;
  drives.Map('F', Drive());
  dos::FileTable files(drives);
  files.Open(1, std::string("F:") + c.busy_file,
             dos::OpenOptions{.mode = dos::OpenMode::kRandom, .record_length = c.busy_length});
  files.LockFile(1);
  int box[2];
  ASSERT_EQ(pipe(box), 0);
  const pid_t pass = Workstation(c.program, c.body, "", {c.keys}, {.box_fd = box[1]}, c.output);
  ASSERT_TRUE(Eventually([&] { return CodesHeld(); })) << "the pass never held the codes";
  EXPECT_TRUE(ByteCame(box[0])) << "the pass never met the file the test holds";

  // SETUPCO waits at the opening of the table; Esc there gives it up, and
  // the edit after it is never typed.
  const ProgramOutcome o = RunTable("2", std::string("<Snap wait><Esc>") + kInsertCode + "<Esc>");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.block.last_error_text, kLockText);
  EXPECT_GT(o.keys_left, 0u);
  EXPECT_NE(SnapText("wait").find("Accesso Impedito ... Attendere"), std::string::npos)
      << SnapText("wait");
  EXPECT_EQ(FileBytes("TABIVA.SYS"), codes);
  EXPECT_EQ(Lookup("TABIVA", "20"), 1);

  files.UnlockFile(1);
  EXPECT_EQ(Wait(pass), kWaited);
  close(box[0]);
  close(box[1]);
  EXPECT_EQ(c.figures(Drive()), old_figures);
  EXPECT_FALSE(CodesHeld());  // let go at the end of the run
}

INSTANTIATE_TEST_SUITE_P(Passes, TableHolds, ::testing::ValuesIn(kPasses),
                         [](const ::testing::TestParamInfo<PassCase>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace suite::tables
