// Two workstations running the pass at once on one company lose no update:
// every total they add is the sum of both runs. A run that initialises
// holds the annex data for itself: the other run waits for it, and the
// totals are those of the runs one after the other.
//
// Forked processes run the whole program on the same drive. Two with "N"
// to the initialisation start together (neither clears what the other
// adds). Where one initialises, the test makes them overlap: it holds the
// journal locked, starts the first, waits until the first holds the annex
// data (and so waits for the journal in its pass), starts the second, and
// lets the journal go once the second has had the time to meet the first's
// hold. The journal is a generated one of a few thousand entries over all
// registers, parties and codes; the seed is printed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "annex/annex_hold.h"
#include "common/host_files.h"
#include "davuzare_fixture.h"
#include "runtime/index/command_text.h"
#include "suite/mkcompany/random_company.h"

namespace suite::annex {
namespace {

constexpr std::uint64_t kSeed = 20031231;
constexpr std::int64_t kEntries = 3000;

class TwoWorkstations : public DavuzareFixture {
 protected:
  // Writes the generated company into `dir`.
  static void Generate(const std::filesystem::path& dir) {
    core::Runtime rt({{'F', dir}}, "");
    company::GeneratorOptions options;
    options.entries = kEntries;
    options.seed = kSeed;
    company::WriteRandomCompany(company::DriveAccess{rt.drives, rt.files, rt.index, 'F'}, options);
    core::DbCommand(rt, index::CloseAll());
  }

  // The whole program with `answers` in a child process that waits for a
  // byte on `go` before it starts. It exits with kClean when it ended
  // normally with no error, kWaited when it ended normally after the box
  // waited for a lock ("Accesso Impedito ... Attendere"), 12 otherwise.
  static constexpr int kClean = 0, kWaited = 1;
  pid_t Workstation(const std::filesystem::path& dir, int go) { return Workstation(dir, go, no_); }
  pid_t Workstation(const std::filesystem::path& dir, int go, const Answers& answers) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    char byte = 0;
    if (read(go, &byte, 1) != 1) _exit(10);
    int status = 11;
    {
      core::Runtime rt({{'F', dir}}, answers.Script());
      // A block file of each workstation's own.
      const RunOutcome out = RunIn(rt, [&](core::Runtime& run) {
        run.chain.block_path = dir.parent_path() / ("block-" + std::to_string(getpid()) + ".txt");
      });
      const std::string& error = out.block.last_error_text;
      const bool ended_normally = out.status == 0 && out.output == "CHAIN RIRORUZ\n";
      if (ended_normally && error.empty()) status = kClean;
      if (ended_normally && error == "Segnalato/a Accesso Impedito ... Attendere") status = kWaited;
    }
    _exit(status);
  }

  static int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
  }

  Answers no_ = [] {
    Answers a;
    a.init = "N";
    return a;
  }();
};

template <class Record>
std::vector<Record> All(const std::string& bytes) {
  std::vector<Record> out;
  for (std::size_t at = 0; at + Record::kLength <= bytes.size(); at += Record::kLength)
    out.push_back(Record::Decode(std::span<const char>(bytes.data() + at, Record::kLength)));
  return out;
}

ledger::AnnexGroup Twice(const ledger::AnnexGroup& g) {
  return {g.taxable + g.taxable,     g.vat + g.vat,
          g.exempt + g.exempt,       g.non_taxable + g.non_taxable,
          g.doc_total + g.doc_total, g.doc_count * 2};
}

TEST_F(TwoWorkstations, TotalsAreTheSumOfBothRuns) {
  std::printf("seed %llu, %lld entries\n", static_cast<unsigned long long>(kSeed),
              static_cast<long long>(kEntries));
  Generate(Drive());
  // The totals of one run alone, on a copy of the company.
  const std::filesystem::path alone = Drive().parent_path() / "alone";
  std::filesystem::copy(Drive(), alone, std::filesystem::copy_options::recursive);
  {
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t one = Workstation(alone, go[0]);
    ASSERT_EQ(write(go[1], "g", 1), 1);
    ASSERT_EQ(Wait(one), kClean);
    close(go[0]);
    close(go[1]);
  }

  int go[2];
  ASSERT_EQ(pipe(go), 0);
  const pid_t first = Workstation(Drive(), go[0]);
  const pid_t second = Workstation(Drive(), go[0]);
  ASSERT_EQ(write(go[1], "gg", 2), 2);
  // No error but, on a loaded machine, a lock held long enough for the
  // error box to wait it out.
  EXPECT_LE(Wait(first), kWaited);
  EXPECT_LE(Wait(second), kWaited);
  close(go[0]);
  close(go[1]);

  int changed = 0;
  for (const char* name : {"PROGA01.SYS", "PROGV01.SYS", "PROGC01.SYS"}) {
    const auto one = All<ledger::VatProgressive>(testkit::ReadFile(alone / name));
    const auto both = All<ledger::VatProgressive>(testkit::ReadFile(Drive() / name));
    ASSERT_EQ(one.size(), both.size()) << name;
    for (std::size_t r = 0; r < one.size(); ++r) {
      EXPECT_EQ(both[r].prog_taxable, one[r].prog_taxable + one[r].prog_taxable)
          << name << " " << r + 1;
      EXPECT_EQ(both[r].prog_vat, one[r].prog_vat + one[r].prog_vat) << name << " " << r + 1;
      changed += one[r].prog_taxable != basic::Amount{};
    }
  }
  const auto customers_one = All<ledger::CustomerRecord>(testkit::ReadFile(alone / "CLI01.DAT"));
  const auto customers_both = All<ledger::CustomerRecord>(testkit::ReadFile(Drive() / "CLI01.DAT"));
  ASSERT_EQ(customers_one.size(), customers_both.size());
  for (std::size_t i = 0; i < customers_one.size(); ++i) {
    EXPECT_EQ(customers_both[i].same_year, Twice(customers_one[i].same_year))
        << "customer " << i + 1;
    EXPECT_EQ(customers_both[i].other_year.taxable, customers_one[i].other_year.taxable * 2)
        << "customer " << i + 1;
    changed += customers_one[i].same_year.doc_count > 0;
  }
  const auto suppliers_one = All<ledger::SupplierRecord>(testkit::ReadFile(alone / "FOR01.DAT"));
  const auto suppliers_both = All<ledger::SupplierRecord>(testkit::ReadFile(Drive() / "FOR01.DAT"));
  ASSERT_EQ(suppliers_one.size(), suppliers_both.size());
  for (std::size_t i = 0; i < suppliers_one.size(); ++i) {
    EXPECT_EQ(suppliers_both[i].same_year, Twice(suppliers_one[i].same_year))
        << "supplier " << i + 1;
    EXPECT_EQ(suppliers_both[i].other_year.vat, suppliers_one[i].other_year.vat * 2)
        << "supplier " << i + 1;
  }
  const ledger::AnnexSummary one =
      All<ledger::AnnexSummary>(testkit::ReadFile(alone / "IMPAL01.SYS")).at(0);
  const ledger::AnnexSummary both =
      All<ledger::AnnexSummary>(testkit::ReadFile(Drive() / "IMPAL01.SYS")).at(0);
  EXPECT_EQ(both.kind9_count, one.kind9_count * 2);
  EXPECT_EQ(both.kind9_total, one.kind9_total * 2);
  EXPECT_EQ(both.consumer_taxable, one.consumer_taxable);  // each run replaces them
  EXPECT_EQ(both.subject_vat, one.subject_vat);
  EXPECT_GT(changed, 100);  // the runs did add a good deal
  EXPECT_GT(one.kind9_count, 0.0f);
}

// The totals a run leaves, as compared here.
struct Totals {
  std::vector<ledger::VatProgressive> progressives;  // PROGA, PROGV, PROGC one after another
  std::vector<ledger::AnnexGroup> groups;            // same, other year; customers, suppliers
  ledger::AnnexSummary summary;

  explicit Totals(const std::filesystem::path& drive) {
    for (const char* name : {"PROGA01.SYS", "PROGV01.SYS", "PROGC01.SYS"})
      for (const auto& p : All<ledger::VatProgressive>(testkit::ReadFile(drive / name)))
        progressives.push_back(p);
    for (const auto& c : All<ledger::CustomerRecord>(testkit::ReadFile(drive / "CLI01.DAT"))) {
      groups.push_back(c.same_year);
      groups.push_back(c.other_year);
    }
    for (const auto& s : All<ledger::SupplierRecord>(testkit::ReadFile(drive / "FOR01.DAT"))) {
      groups.push_back(s.same_year);
      groups.push_back(s.other_year);
    }
    summary = All<ledger::AnnexSummary>(testkit::ReadFile(drive / "IMPAL01.SYS")).at(0);
  }
};

// The totals of a run that adds `once` to totals that hold `once` already.
void ExpectTwice(const Totals& both, const Totals& once) {
  ASSERT_EQ(both.progressives.size(), once.progressives.size());
  for (std::size_t r = 0; r < once.progressives.size(); ++r) {
    EXPECT_EQ(both.progressives[r].prog_taxable, once.progressives[r].prog_taxable * 2) << r;
    EXPECT_EQ(both.progressives[r].prog_vat, once.progressives[r].prog_vat * 2) << r;
  }
  ASSERT_EQ(both.groups.size(), once.groups.size());
  for (std::size_t g = 0; g < once.groups.size(); g += 2) {
    EXPECT_EQ(both.groups[g], Twice(once.groups[g])) << g;
    EXPECT_EQ(both.groups[g + 1].non_taxable, once.groups[g + 1].non_taxable * 2) << g;
  }
  EXPECT_EQ(both.summary.kind9_total, once.summary.kind9_total * 2);
  EXPECT_EQ(both.summary.consumer_taxable, once.summary.consumer_taxable);
}

void ExpectSame(const Totals& found, const Totals& expected) {
  ASSERT_EQ(found.progressives.size(), expected.progressives.size());
  for (std::size_t r = 0; r < expected.progressives.size(); ++r) {
    EXPECT_EQ(found.progressives[r].prog_taxable, expected.progressives[r].prog_taxable) << r;
    EXPECT_EQ(found.progressives[r].prog_vat, expected.progressives[r].prog_vat) << r;
  }
  EXPECT_EQ(found.groups, expected.groups);
  EXPECT_EQ(found.summary.kind9_count, expected.summary.kind9_count);
  EXPECT_EQ(found.summary.kind9_total, expected.summary.kind9_total);
  EXPECT_EQ(found.summary.subject_vat, expected.summary.subject_vat);
}

struct OverlapCase {
  const char* name;
  const char* first_init;
  const char* second_init;
  bool twice;  // the second adds to what the first left; else one run from scratch
};

class Overlapping : public TwoWorkstations, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(Overlapping, TheSecondWaitsForTheFirstsHold) {
  const OverlapCase& c = GetParam();
  std::printf("seed %llu, %lld entries\n", static_cast<unsigned long long>(kSeed),
              static_cast<long long>(kEntries));
  Generate(Drive());
  // One initialising run alone, on a copy of the company: the totals from
  // scratch.
  const std::filesystem::path alone = Drive().parent_path() / "alone";
  std::filesystem::copy(Drive(), alone, std::filesystem::copy_options::recursive);
  {
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t one = Workstation(alone, go[0], Answers{});
    ASSERT_EQ(write(go[1], "g", 1), 1);
    ASSERT_EQ(Wait(one), kClean);
    close(go[0]);
    close(go[1]);
  }
  const Totals scratch(alone);

  Answers first_answers, second_answers;
  first_answers.init = c.first_init;
  second_answers.init = c.second_init;
  int go_first[2], go_second[2];
  ASSERT_EQ(pipe(go_first), 0);
  ASSERT_EQ(pipe(go_second), 0);
  const pid_t first = Workstation(Drive(), go_first[0], first_answers);
  const pid_t second = Workstation(Drive(), go_second[0], second_answers);

  dos::Drives drives;
  drives.Map('F', Drive());
  dos::FileTable files(drives);
  files.Open(1, "F:MOV301.DAT",
             dos::OpenOptions{dos::OpenMode::kRandom, std::nullopt, dos::Share::kShared,
                              ledger::JournalEntry::kLength});
  files.LockFile(1);
  files.Open(2, "F:IMPAL01.SYS",
             dos::OpenOptions{dos::OpenMode::kRandom, std::nullopt, dos::Share::kShared,
                              ledger::AnnexSummary::kLength});
  ASSERT_EQ(write(go_first[1], "g", 1), 1);
  // The first holds the annex data once no slot of a shared hold can be
  // locked (a shared hold has one, an exclusive one all).
  const auto given_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    try {
      files.LockRecord(2, kHoldRecord - kHoldSlots + 1, kHoldRecord);
      files.UnlockRecord(2, kHoldRecord - kHoldSlots + 1, kHoldRecord);
    } catch (const RuntimeError&) {
      break;
    }
    ASSERT_LT(std::chrono::steady_clock::now(), given_up) << "the first never took its hold";
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(write(go_second[1], "g", 1), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  files.UnlockFile(1);

  EXPECT_EQ(Wait(first), kWaited);   // it met the journal locked by the test
  EXPECT_EQ(Wait(second), kWaited);  // it met the first's hold
  for (int fd : {go_first[0], go_first[1], go_second[0], go_second[1]}) close(fd);

  const Totals found(Drive());
  if (c.twice)
    ExpectTwice(found, scratch);
  else
    ExpectSame(found, scratch);
  EXPECT_GT(scratch.summary.kind9_count, 0.0f);  // the runs did add
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Overlapping,
    ::testing::Values(OverlapCase{"TwoInitialisingRunsGiveOneRunsTotals", "S", "S", false},
                      OverlapCase{"AnAddingRunAfterAnInitialisingOneAddsOnce", "S", "N", true},
                      OverlapCase{"AnInitialisingRunAfterAnAddingOneStartsAfresh", "N", "S",
                                  false}),
    [](const ::testing::TestParamInfo<OverlapCase>& param) {
      return std::string(param.param.name);
    });

}  // namespace
}  // namespace suite::annex
