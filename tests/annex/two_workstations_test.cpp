// Two workstations running the pass at once on one company lose no update:
// every total they add is the sum of both runs.
//
// Two forked processes run the whole program on the same drive, started
// together, with "N" to the initialisation (so that neither clears what the
// other adds). The journal is a generated one of a few thousand entries
// over all registers, parties and codes; the seed is printed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "common/host_files.h"
#include "davuzare_fixture.h"
#include "suite/mkcompany/random_company.h"

namespace suite::davuzaretest {
namespace {

constexpr std::uint64_t kSeed = 20031231;
constexpr std::int64_t kEntries = 3000;

class TwoWorkstations : public DavuzareFixture {
 protected:
  // Writes the generated company into `dir`.
  static void Generate(const std::filesystem::path& dir) {
    dos::Drives drives;
    drives.Map('F', dir);
    dos::FileTable files(drives);
    index::Engine engine(
        [&](std::string_view name, bool create) { return drives.Resolve(name, create); });
    company::DriveAccess access{drives, files, engine, 'F'};
    company::GeneratorOptions options;
    options.entries = kEntries;
    options.seed = kSeed;
    company::WriteRandomCompany(access, options);
    float number = 0;
    engine.Command("K\\0", number);
  }

  // The pass with "N" to the initialisation, in a child process that waits
  // for a byte on `go` before it starts.
  pid_t Workstation(const std::filesystem::path& dir, int go) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    char byte = 0;
    if (read(go, &byte, 1) != 1) _exit(10);
    int status = 11;
    {
      core::Runtime rt({{'F', dir}}, no_.Script());
      rt.block.data_drive = "F";
      rt.block.company_code = "01";
      rt.block.work_date = "12-31-2003";
      rt.chain.no_chain = true;
      rt.chain.block_path = dir.parent_path() / ("block-" + std::to_string(getpid()) + ".txt");
      const shared::ProgramEnded ended =
          shared::RunFrame(rt, shared::Program::kDavuzare, annex::RunDavuzare);
      // No error but, on a loaded machine, a lock held long enough for the
      // error box to wait it out.
      const std::string& error = rt.block.last_error_text;
      const bool clean = error.empty() || error == "Segnalato/a Accesso Impedito ... Attendere";
      status = ended.status == 0 && ended.output == "CHAIN RIRORUZ\n" && clean ? 0 : 12;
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
    ASSERT_EQ(Wait(one), 0);
    close(go[0]);
    close(go[1]);
  }

  int go[2];
  ASSERT_EQ(pipe(go), 0);
  const pid_t first = Workstation(Drive(), go[0]);
  const pid_t second = Workstation(Drive(), go[0]);
  ASSERT_EQ(write(go[1], "gg", 2), 2);
  EXPECT_EQ(Wait(first), 0);
  EXPECT_EQ(Wait(second), 0);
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

}  // namespace
}  // namespace suite::davuzaretest
