// Failures in the pass: the program's own errors 97 and 99, a record
// locked by another workstation, the annex data held by another
// workstation's run, and the cases the pass ends by itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "annex/annex_hold.h"
#include "davuzare_fixture.h"
#include "runtime/dos/files.h"
#include "runtime/input/keys.h"

namespace suite::annex {
namespace {

using company::EntryFields;

class PassErrors : public DavuzareFixture {
 protected:
  void SetUp() override { AddStandardParties(); }
};

bool Shows(const std::vector<std::string>& snap, int row, std::string_view text) {
  return snap.size() >= static_cast<std::size_t>(row) &&
         snap[static_cast<std::size_t>(row - 1)].find(text) != std::string::npos;
}

TEST_F(PassErrors, VatCodeMissingFromTheTablePassesOverTheLine) {
  Add(EntryFields{.date = "10/03/03",
                  .register_code = "V1",
                  .party_account = "12010001",
                  .lines = {{"zz", Money("100"), Money("20")}, {"20", Money("10"), Money("2")}}});
  Write();
  // Esc at once, or a retry that finds the code missing again and then Esc.
  for (const std::string answer : {"<Esc>", "<Enter><Esc>"}) {
    const RunOutcome out = Run(Answers{}.Script() + "<Snap box>" + answer);
    ASSERT_EQ(out.status, 0) << answer;
    EXPECT_EQ(out.keys_left, 0u) << answer;
    const std::vector<std::string> box = Snap("box");
    EXPECT_TRUE(Shows(box, 11, "       Aliquota Iva non Trovata")) << answer;
    EXPECT_TRUE(Shows(box, 13, "<Enter> Ritenta ... <Esc> Continua")) << answer;
    EXPECT_TRUE(Shows(box, 17, "Aliquota Iva  da Aggiornare : zz")) << answer;
    EXPECT_EQ(out.block.last_error_text, "Segnalato/a Aliquota Iva non Trovata");
    EXPECT_EQ(Of(Progressive("PROGV", k20)), (Pair{Money("10"), Money("2")})) << answer;
    EXPECT_EQ(Customer(1).same_year,
              (ledger::AnnexGroup{Money("10"), Money("2"), {}, {}, Money("12"), 1.0f}))
        << answer;
    EXPECT_EQ(Summary().consumer_taxable, Money("10")) << answer;
  }
}

TEST_F(PassErrors, AccountThatIsNoPartyGoesOnWithoutOne) {
  Add(EntryFields{.date = "10/03/03",
                  .register_code = "V1",
                  .party_account = "12019999",
                  .lines = {{"20", Money("100"), Money("20")}}});
  Add(EntryFields{.date = "11/03/03",
                  .register_code = "A1",
                  .party_account = "12010001",  // a customer's
                  .lines = {{"10", Money("10"), Money("1")}}});
  Write();
  const RunOutcome out = Run(Answers{}.Script() + "<Snap box><Esc><Esc>");
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(out.keys_left, 0u);  // one box for each
  EXPECT_TRUE(Shows(Snap("box"), 11, "    Sottoconto Cli/For non Trovato"));
  EXPECT_EQ(out.block.last_error_text, "Segnalato/a Sottoconto Cli/For non Trovato");
  EXPECT_EQ(Of(Progressive("PROGV", k20)), (Pair{Money("100"), Money("20")}));
  EXPECT_EQ(Of(Progressive("PROGA", k10)), (Pair{Money("10"), Money("1")}));
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(Customer(c).same_year, ledger::AnnexGroup{}) << c;
  for (int s = 1; s <= 2; ++s) EXPECT_EQ(Supplier(s).same_year, ledger::AnnexGroup{}) << s;
  EXPECT_EQ(Summary().consumer_taxable, Money("0"));
  EXPECT_EQ(Summary().subject_taxable, Money("0"));
}

TEST_F(PassErrors, StartDateAfterTheLastEntryReadsNothing) {
  Add(EntryFields{.date = "15/05/03",
                  .register_code = "V1",
                  .party_account = "12010001",
                  .lines = {{"20", Money("100"), Money("20")}}});
  Write();
  Answers answers;
  answers.start = "160503";
  const RunOutcome out = Run(answers.Script());
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(out.Cells(13, 1, 47), "     Registrazione da Aggiornare : 0");
  EXPECT_EQ(out.Cells(15, 1, 47), "     Numero Record da Aggiornare : 0");
  EXPECT_EQ(Of(Progressive("PROGV", k20)), (Pair{}));
  EXPECT_EQ(Customer(1).same_year, ledger::AnnexGroup{});
}

TEST_F(PassErrors, EmptyJournal) {
  Write();
  const RunOutcome out = Run(Answers{}.Script());
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(out.Cells(15, 1, 47), "     Numero Record da Aggiornare : 0");
  EXPECT_EQ(out.Cells(13, 1, 47), "     Registrazione da Aggiornare : 0");
}

// A journal whose index is gone: the box names the index before anything
// is touched, and Esc leaves for the menu with the year's totals as they were
// (going on would clear them and then read nothing).
TEST_F(PassErrors, JournalWithoutItsIndexLeavesTheTotalsAlone) {
  Add(EntryFields{.date = "10/03/03",
                  .register_code = "V1",
                  .party_account = "12010001",
                  .lines = {{"20", Money("100"), Money("20")}}});
  Write();
  ASSERT_EQ(Run(Answers{}.Script()).status, 0);
  const Pair progressive = Of(Progressive("PROGV", k20));
  const ledger::AnnexGroup customer = Customer(1).same_year;
  ASSERT_EQ(progressive, (Pair{Money("100"), Money("20")}));

  std::filesystem::remove(Drive() / "MOV301.IDX");
  const RunOutcome out = Run("<Snap box><Esc>" + Answers{}.Script());
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(out.output, "CHAIN RIRORUZ\n");
  EXPECT_TRUE(Shows(Snap("box"), 11, "Indice MOV301"));
  EXPECT_TRUE(Shows(Snap("box"), 12, "Non Disponibile"));
  EXPECT_GT(out.keys_left, 0u);  // the dialogue never came
  EXPECT_EQ(Of(Progressive("PROGV", k20)), progressive);
  EXPECT_EQ(Customer(1).same_year, customer);
}

TEST_F(PassErrors, RecordLockedElsewhereIsWaitedFor) {
  Add(EntryFields{.date = "10/03/03",
                  .register_code = "V1",
                  .party_account = "12010001",
                  .lines = {{"20", Money("100"), Money("20")}}});
  Write();
  // Another workstation holds the sales progressive of code 20 for a while.
  dos::Drives drives;
  drives.Map('F', Drive());
  dos::FileTable other(drives);
  other.Open(1, "F:PROGV01.SYS",
             dos::OpenOptions{dos::OpenMode::kRandom, std::nullopt, dos::Share::kShared, 16});
  other.LockRecord(1, k20, k20);
  constexpr int kReleaseAfterPolls = 100;  // 5 s of the box's clock: one retry of its own

  core::Runtime rt({{'F', Drive()}}, "");
  const std::string e(input::key::kEnter);
  auto keys = std::make_unique<ListKeys>(std::vector<std::string>{e, e, e, e, e},
                                         rt.block.help_step, [&](int polls) {
                                           if (polls == kReleaseAfterPolls)
                                             other.UnlockRecord(1, k20, k20);
                                         });
  ListKeys& source = *keys;
  rt.UseKeys(std::move(keys));
  const RunOutcome out = RunIn(rt);
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(source.empty_polls,
            kReleaseAfterPolls + 60 - kReleaseAfterPolls % 60);  // closed by itself twice
  EXPECT_EQ(out.block.last_error_text, "Segnalato/a Accesso Impedito ... Attendere");
  EXPECT_EQ(Of(Progressive("PROGV", k20)), (Pair{Money("100"), Money("20")}));  // added once
}

// The data files of drive F (the .DAT and .SYS files), by name.
std::map<std::string, std::string> DataFiles(const std::filesystem::path& drive) {
  std::map<std::string, std::string> files;
  for (const auto& item : std::filesystem::directory_iterator(drive)) {
    const std::string ext = item.path().extension().string();
    if (ext == ".DAT" || ext == ".SYS")
      files[item.path().filename().string()] = testkit::ReadFile(item.path());
  }
  return files;
}

// Another workstation's run holds the annex data, as annex_hold.h has it:
// IMPAL locked whole (it initialises) or the first slot of a shared hold
// locked (it only adds).
struct HoldCase {
  const char* name;
  bool other_clears;
  const char* init;  // this run's answer to the initialisation question
  bool waits;
};

class HeldElsewhere : public PassErrors, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HeldElsewhere, WaitsOrGoesOnAsTheHoldsAllow) {
  const HoldCase& c = GetParam();
  Add(EntryFields{.date = "10/03/03",
                  .register_code = "V1",
                  .party_account = "12010001",
                  .lines = {{"20", Money("100"), Money("20")}}});
  Write();
  ASSERT_EQ(Run(Answers{}.Script()).status, 0);  // totals to clear or add to
  const std::map<std::string, std::string> before = DataFiles(Drive());

  dos::Drives drives;
  drives.Map('F', Drive());
  dos::FileTable other(drives);
  other.Open(1, "F:IMPAL01.SYS",
             dos::OpenOptions{dos::OpenMode::kRandom, std::nullopt, dos::Share::kShared,
                              ledger::AnnexSummary::kLength});
  if (c.other_clears)
    other.LockFile(1);
  else
    other.LockRecord(1, kHoldRecord, kHoldRecord);

  Answers answers;
  answers.init = c.init;
  // Where the run waits, the box is up when the keys after the answers are
  // read: Esc gives the run up.
  const RunOutcome out = Run(answers.Script() + "<Snap box><Esc>");
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(out.output, "CHAIN RIRORUZ\n");
  if (c.waits) {
    EXPECT_TRUE(Shows(Snap("box"), 11, "Accesso Impedito ... Attendere"));
    EXPECT_EQ(out.block.last_error_text, "Segnalato/a Accesso Impedito ... Attendere");
    EXPECT_EQ(DataFiles(Drive()), before);  // nothing changed
  } else {
    EXPECT_EQ(out.block.last_error_text, "");
    EXPECT_EQ(Of(Progressive("PROGV", k20)), (Pair{Money("200"), Money("40")}));  // added to
  }
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldElsewhere,
                         ::testing::Values(HoldCase{"ClearingRunMeetsClearingRun", true, "S", true},
                                           HoldCase{"AddingRunMeetsClearingRun", true, "N", true},
                                           HoldCase{"ClearingRunMeetsAddingRun", false, "S", true},
                                           HoldCase{"AddingRunsGoSideBySide", false, "N", false}),
                         [](const ::testing::TestParamInfo<HoldCase>& param) {
                           return std::string(param.param.name);
                         });

// A data file cut short of its records: inside its last record, or by
// whole records so that its index keys more records than it holds. The box
// names the file before anything is computed, and Esc leaves for the menu
// with every data file as it was.
struct CutCase {
  const char* name;
  const char* file;
  std::uintmax_t cut;  // bytes taken off its end
};

class CutArchive : public PassErrors, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutArchive, IsNamedAndNothingIsComputed) {
  const CutCase& c = GetParam();
  Add(EntryFields{.date = "10/03/03",
                  .register_code = "V1",
                  .party_account = "12010001",
                  .lines = {{"20", Money("100"), Money("20")}, {"10", Money("50"), Money("5")}}});
  Add(EntryFields{.date = "11/03/03",
                  .register_code = "A1",
                  .party_account = "40010001",
                  .lines = {{"20", Money("300"), Money("60")}}});
  Write();
  ASSERT_EQ(Run(Answers{}.Script()).status, 0);  // totals that a clearing would lose
  const std::filesystem::path file = Drive() / c.file;
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - c.cut);
  const std::map<std::string, std::string> before = DataFiles(Drive());

  const RunOutcome out = Run("<Snap box><Esc>" + Answers{}.Script());
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(out.output, "CHAIN RIRORUZ\n");
  const std::string shown = std::string(c.file) + " Incompleto: Usare ARCFIX";
  EXPECT_TRUE(Shows(Snap("box"), 11, shown));
  EXPECT_EQ(out.block.last_error_text, "Segnalato/a " + shown);
  EXPECT_GT(out.keys_left, 0u);  // the dialogue never came
  EXPECT_EQ(DataFiles(Drive()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CutArchive,
    ::testing::Values(CutCase{"JournalWithAPartialLastRecord", "MOV301.DAT", 20},
                      CutCase{"VatLinesWithAPartialLastRecord", "MVI301.DAT", 1},
                      CutCase{"ProgressivesCut", "PROGV01.SYS", 9},
                      CutCase{"JournalShorterThanItsIndex", "MOV301.DAT", 70},
                      CutCase{"AccountLinesShorterThanTheirIndex", "MVC301.DAT", 60}),
    [](const ::testing::TestParamInfo<CutCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace suite::annex
