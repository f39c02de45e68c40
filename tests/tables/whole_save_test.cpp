// A table save is whole or not at all as the next program sees it: killed
// at each of its writes and flushes in turn, or meeting a full disk, the
// table and its index are the old ones or the new ones, whichever program
// opens them next.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/change_host.h"
#include "common/child_process.h"
#include "common/faulty_host.h"
#include "common/small_disk.h"
#include "ledger/catalogue.h"
#include "ledger/open_archives.h"
#include "runtime/index/command_text.h"
#include "shared/frame.h"
#include "tables/setupco_archives.h"
#include "tables/setupco_fixture.h"

namespace suite::tables {
namespace {

// A new code typed as the first row: every record of the table and every
// entry of its index change, and the file grows by one record.
constexpr std::string_view kInsertFirstCode = "<Ctrl+N>77<Enter>20<Enter><Enter>nuova<Enter><Esc>";

// The files of the VAT codes table, as bytes (missing ones absent).
using TableFiles = std::map<std::string, std::string>;
// The index's lock file is made again by whoever opens the index next.
const char* const kTableFileNames[] = {"TABIVA.SYS", "TABIVA.IDX", "TABIVA.SAV", "TABIVA.NEW"};

// Who opens the table after the save, and what it then finds: the records
// it reads and the index as it goes through it.
enum class Opener { kVatPrograms, kArchiveUtility, kTablesProgram };

struct OpenerCase {
  const char* name;
  Opener opener;
};

class WholeSave : public SetupCoTest {
 protected:
  void SetUp() override {
    company.layouts = std::filesystem::path(SUITE_SOURCE_DIR) / "layouts";
    Write(company, testkit::DriveContents::kWithPathFileAndLayouts);
  }

  std::string Table() const { return FileBytes("TABIVA.SYS"); }

  TableFiles Files() const {
    TableFiles files;
    for (const char* name : kTableFileNames)
      if (std::filesystem::exists(Drive() / name)) files[name] = FileBytes(name);
    return files;
  }
  void Restore(const TableFiles& files) const {
    for (const char* name : kTableFileNames) std::filesystem::remove(Drive() / name);
    std::filesystem::remove(Drive() / "TABIVA.IDX-lock");
    for (const auto& [name, bytes] : files) SetFile(name, bytes);
  }
  bool Leftovers() const {
    return std::filesystem::exists(Drive() / "TABIVA.SAV") ||
           std::filesystem::exists(Drive() / "TABIVA.NEW");
  }

  // SETUPCO saving kInsertFirstCode in a child process, killed just before
  // its change number `kill_at` through the host (0: never): the number of
  // changes it made when it was not killed, -1 when it was.
  int SaveInChild(int kill_at) {
    const pid_t pid = fork();
    if (pid == 0) {
      testkit::ChangeHost host(kill_at, [] { raise(SIGKILL); });
      UseHost(host);
      const ProgramOutcome o = RunTable("2", kInsertFirstCode);
      _exit(o.output == "CHAIN RIRORUZ\n" ? std::min(host.changes(), 200) : 255);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 254;
  }

  // The index on `channel` of `rt` entry by entry, each as the code its
  // record holds and the record number.
  std::string IndexView(core::Runtime& rt, int channel) {
    const std::string bytes = Table();
    float number = 0;
    core::DbCommand(rt, index::Count(channel), number);
    std::string view = "count " + std::to_string(static_cast<int>(number)) + "\n";
    for (std::int16_t s = core::DbCommand(rt, index::First(1, channel), number); s == 0;
         s = core::DbCommand(rt, index::Next(channel), number)) {
      const int rec = static_cast<int>(number);
      view += bytes.substr(static_cast<std::size_t>(rec - 1) * 40, 2) + " " + std::to_string(rec) +
              "\n";
    }
    return view;
  }

  std::string View(Opener opener) {
    switch (opener) {
      case Opener::kVatPrograms: {
        core::Runtime rt({{'F', Drive()}}, "");
        rt.block = block;
        ledger::OpenArchive(rt, ledger::Archive::kVatCodes, ledger::InputsFrom(rt.block));
        return Table() + "\n" + IndexView(rt, ledger::kVatCodesChannel);
      }
      case Opener::kArchiveUtility: {
        std::ofstream(Scratch() / "arcfix_block.txt")
            << "DataDrive=F\nCompanyCode=01\nWorkDate=12-31-2003\nWorkstationNo=1\n";
        testkit::ChildCommand command;
        command.program = std::string(SUITE_BIN_DIR) + "/arcfix";
        command.arguments = {"list", "TABIVA.TRK"};
        command.environment = {"SUITE_DRIVE_F=" + Drive().string(),
                               "SUITE_BLOCK=" + (Scratch() / "arcfix_block.txt").string()};
        command.input.clear();
        command.out = Scratch() / "arcfix_out.txt";
        const testkit::ChildResult listed = testkit::RunChild(command);
        return "status " + std::to_string(listed.status) + "\n" + listed.out;
      }
      case Opener::kTablesProgram: {
        core::Runtime rt({{'F', Drive()}}, "");
        PrepareBlock(rt, "2");
        std::string records;
        shared::RunFrame(rt, shared::Program::kSetupCo, [&](core::Runtime& r) {
          TableFile file(r, ledger::Archive::kVatCodes);
          if (!file.Open()) return;
          for (std::int64_t n = 1; n <= file.Records(); ++n) records += file.Get(n);
        });
        core::Runtime reader({{'F', Drive()}}, "");
        core::DbCommand(reader, index::Open("F:TABIVA", 2));
        return records + "\n" + IndexView(reader, 2);
      }
    }
    return {};
  }
};

class KilledSave : public WholeSave, public ::testing::WithParamInterface<OpenerCase> {};

// Killed before each change in turn, the save leaves the old table up to
// the moment the journal is decided and the new one from then on: never a
// table of some old and some new records, nor records and an index apart.
TEST_P(KilledSave, NextOpenerFindsTheOldTableOrTheNew) {
  const Opener opener = GetParam().opener;
  const TableFiles before = Files();
  const std::string old_view = View(opener);
  Restore(before);
  const int changes = SaveInChild(0);
  ASSERT_GT(changes, 0);
  // The journal written, flushed, renamed; the records grown, written,
  // flushed; the journal removed: every step is a change of its own.
  ASSERT_GE(changes, 8);
  ASSERT_NE(Table(), before.at("TABIVA.SYS"));
  const std::string new_view = View(opener);
  ASSERT_NE(new_view.find("77"), std::string::npos) << new_view;

  std::string seen;  // "o" or "n" for each kill in turn
  for (int n = 1; n <= changes; ++n) {
    Restore(before);
    ASSERT_EQ(SaveInChild(n), -1) << "not killed at change " << n;
    const std::string view = View(opener);
    EXPECT_FALSE(Leftovers()) << "change " << n;
    if (view == old_view) {
      seen += 'o';
    } else if (view == new_view) {
      seen += 'n';
    } else {
      seen += '?';
      ADD_FAILURE() << "killed at change " << n << " of " << changes << ", the table opened as:\n"
                    << view;
    }
  }
  // Old until the journal is decided, new after: both are seen.
  EXPECT_EQ(seen.find('?'), std::string::npos) << seen;
  EXPECT_EQ(seen.find("no"), std::string::npos) << seen;
  EXPECT_NE(seen.find('o'), std::string::npos) << seen;
  EXPECT_NE(seen.find('n'), std::string::npos) << seen;
}

const OpenerCase kOpeners[] = {
    {"VatPrograms", Opener::kVatPrograms},
    {"ArchiveUtility", Opener::kArchiveUtility},
    {"TablesProgram", Opener::kTablesProgram},
};

INSTANTIATE_TEST_SUITE_P(Openers, KilledSave, ::testing::ValuesIn(kOpeners),
                         [](const auto& test) { return std::string(test.param.name); });

// A save that cannot be written leaves the old table and index, and nothing
// of its own behind; a full disk is "Disco Pieno" whichever write met it.
struct FaultCase {
  const char* name;
  testkit::HostCall call;
  int err;
  const char* message;
};

class UnwritableSave : public WholeSave, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(UnwritableSave, LeavesTheOldTable) {
  const FaultCase& c = GetParam();
  const TableFiles before = Files();
  const std::string old_view = View(Opener::kVatPrograms);
  Restore(before);
  testkit::FaultyHostFiles faulty;
  faulty.Fail(c.call, c.err);
  UseHost(faulty);
  const ProgramOutcome o =
      RunTable("2", std::string(kInsertFirstCode) + "<Snap BOX><Enter><Snap AGAIN><Esc>");
  EXPECT_EQ(o.output, "CHAIN RIRORUZ\n");
  EXPECT_EQ(o.keys_left, 0u);
  for (const char* snap : {"BOX", "AGAIN"})
    EXPECT_NE(LineOf(SnapText(snap), 11).find(c.message), std::string::npos) << SnapText(snap);
  EXPECT_FALSE(Leftovers());
  EXPECT_EQ(Table(), before.at("TABIVA.SYS"));
  EXPECT_EQ(View(Opener::kVatPrograms), old_view);
}

const FaultCase kFaults[] = {
    {"DiskFullWritingTheJournal", testkit::HostCall::kPWrite, ENOSPC, "Disco Pieno"},
    {"DiskFullGrowingTheTable", testkit::HostCall::kReserve, ENOSPC, "Disco Pieno"},
    {"JournalNotFlushed", testkit::HostCall::kSync, EIO, "Errore su Disco"},
    {"JournalNotRenamed", testkit::HostCall::kRename, EIO, "Errore su Disco"},
};

INSTANTIATE_TEST_SUITE_P(Faults, UnwritableSave, ::testing::ValuesIn(kFaults),
                         [](const auto& test) { return std::string(test.param.name); });

// The program on a small disk of its own that is full: the box says "Disco
// Pieno" and the table and its index stay as they were.
TEST_F(WholeSave, FullDiskIsDiscoPienoAndTheOldTable) {
  const TableFiles before = Files();
  const std::string old_view = View(Opener::kVatPrograms);
  Restore(before);
  const std::filesystem::path dir = Scratch();
  std::filesystem::create_directories(dir / "out");
  std::ofstream(dir / "block.txt") << "DataDrive=F\nCompanyCode=01\nWorkDate=12-31-2003\n"
                                      "WorkstationNo=1\nNextProgramParam=2\n";
  std::ofstream(dir / "keys.txt") << kInsertFirstCode << "<Snap full><Enter><Esc>\n";
  const testkit::ScratchDir disk("setupco_disk");
  const testkit::SmallDiskRun run = testkit::RunOnSmallDisk(
      disk.path(), "4m",
      "cp -r --sparse=never \"$COMPANY\"/. \"$DISK\"/ && " + testkit::FillDisk("0") +
          "\"$PROGRAM\"; status=$?; rm -f \"$DISK/FILL\"; cp \"$DISK\"/TABIVA.* \"$OUT\"/; "
          "exit $status",
      testkit::ProgramOnSmallDisk("setupco", Drive(), disk.path(), dir, SnapDir(),
                                  {"OUT=" + (dir / "out").string()}));
  if (!run.mounted) GTEST_SKIP() << "no private tmpfs here: " << run.result.err;
  EXPECT_EQ(run.result.signal, 0) << run.result.err;
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.result.out, "CHAIN RIRORUZ\n");
  const std::vector<std::string> full = Snap("full");
  ASSERT_EQ(full.size(), 25u);
  EXPECT_NE(full[10].find("║              Disco Pieno              ║"), std::string::npos)
      << full[10];
  EXPECT_FALSE(std::filesystem::exists(dir / "out" / "TABIVA.SAV"));
  EXPECT_FALSE(std::filesystem::exists(dir / "out" / "TABIVA.NEW"));
  EXPECT_EQ(testkit::ReadFile(dir / "out" / "TABIVA.SYS"), before.at("TABIVA.SYS"));
  // The index the disk kept is the old one, and it fits the old records.
  std::filesystem::copy_file(dir / "out" / "TABIVA.IDX", Drive() / "TABIVA.IDX",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(Drive() / "TABIVA.IDX-lock");
  EXPECT_EQ(View(Opener::kVatPrograms), old_view);
}

// The system calls that change a file, as strace names them.
constexpr const char* kChangingCalls[] = {"write",  "writev", "pwrite64",  "fsync",    "fdatasync",
                                          "rename", "unlink", "fallocate", "ftruncate"};

// The same on the program itself, killed by strace at each system call that
// changes a file in turn, the index engine's own writes and flushes among
// them (a seam in the program cannot reach those).
TEST_F(WholeSave, ProgramKilledAtEachWritingSystemCallLeavesTheOldTableOrTheNew) {
  const std::filesystem::path strace = "/usr/bin/strace";
  if (!std::filesystem::exists(strace)) GTEST_SKIP() << "no strace here";
  const std::filesystem::path dir = Scratch();
  std::ofstream(dir / "keys.txt") << kInsertFirstCode << "\n";
  const auto run = [&](std::vector<std::string> trace) {
    std::ofstream(dir / "block.txt") << "DataDrive=F\nCompanyCode=01\nWorkDate=12-31-2003\n"
                                        "WorkstationNo=1\nNextProgramParam=2\n";
    testkit::ChildCommand command;
    command.program = strace;
    command.arguments = std::move(trace);
    command.arguments.push_back(std::string(SUITE_BIN_DIR) + "/setupco");
    // LeakSanitizer cannot work under ptrace.
    command.environment = {"SUITE_DRIVE_F=" + Drive().string(),
                           "SUITE_BLOCK=" + (dir / "block.txt").string(),
                           "SUITE_KEYS=" + (dir / "keys.txt").string(), "SUITE_NO_CHAIN=1",
                           "ASAN_OPTIONS=detect_leaks=0"};
    command.out = dir / "out.txt";
    command.err = dir / "err.txt";
    return testkit::RunChild(command);
  };

  const TableFiles before = Files();
  const std::string old_view = View(Opener::kVatPrograms);
  Restore(before);
  std::string traced;
  for (const char* call : kChangingCalls) traced += std::string(traced.empty() ? "" : ",") + call;
  const testkit::ChildResult whole =
      run({"-f", "-o", (dir / "trace.txt").string(), "-e", "trace=" + traced});
  if (whole.status != 0 && whole.err.find("ptrace") != std::string::npos)
    GTEST_SKIP() << "strace may not trace here: " << whole.err;
  ASSERT_EQ(whole.status, 0) << whole.err;
  ASSERT_EQ(whole.out, "CHAIN RIRORUZ\n");
  const std::string new_view = View(Opener::kVatPrograms);
  ASSERT_NE(new_view, old_view);
  // How many of each call the whole run made: "PID name(...".
  std::map<std::string, int> calls;
  std::ifstream trace(dir / "trace.txt");
  for (std::string line; std::getline(trace, line);) {
    const std::size_t name = line.find_first_not_of("0123456789 ");
    const std::size_t paren = line.find('(', name);
    if (name != std::string::npos && paren != std::string::npos)
      ++calls[line.substr(name, paren - name)];
  }
  ASSERT_GT(calls["fdatasync"] + calls["fsync"], 0) << "the run flushed nothing";

  bool old_seen = false, new_seen = false;
  for (const char* call : kChangingCalls) {
    for (int n = 1; n <= calls[call]; ++n) {
      Restore(before);
      const testkit::ChildResult killed =
          run({"-f", "-o", "/dev/null", "-e", std::string("trace=") + call, "-e",
               std::string("inject=") + call + ":signal=KILL:when=" + std::to_string(n)});
      const std::string view = View(Opener::kVatPrograms);
      EXPECT_FALSE(Leftovers()) << call << " " << n;
      old_seen = old_seen || view == old_view;
      new_seen = new_seen || view == new_view;
      EXPECT_TRUE(view == old_view || view == new_view)
          << "killed at " << call << " " << n << " (signal " << killed.signal
          << "), the table opened as:\n"
          << view;
    }
  }
  EXPECT_TRUE(old_seen);
  EXPECT_TRUE(new_seen);
}

}  // namespace
}  // namespace suite::tables
