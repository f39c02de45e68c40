// The reconciliation of a stored communication with the year's books, on
// small companies whose progressives the annex program built and whose
// communication the communication program appended, both run in-process.
#include "ledger/reconciliation.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "annex/davuzare.h"
#include "common/program_harness.h"
#include "communication/vatcomm.h"
#include "runtime/basic/amount_text.h"
#include "suite/mkcompany/company.h"
#include "suite/mkcompany/random_company.h"

namespace suite::ledger {
namespace {

using basic::Amount;
using company::Company;

// The accounts of the one customer and the one supplier in SmallCompany. Entry books registers
// starting with A on the supplier.
constexpr const char* kCustomer = "12010001";
constexpr const char* kSupplier = "40010001";

Company SmallCompany() {
  using company::VatCode;
  // The company has no entries yet: each case assigns its own journals by year, and may change the
  // regime or the percentages.
  Company c = company::BaseCompany("01", 2003);
  // The third argument is the non-deductible percentage, so half of the VAT under code 50 can be
  // deducted.
  c.vat_codes = {
      VatCode("20", 20, 0, "ORDINARIA"),
      VatCode("50", 20, 50, "DETRAIBILE AL 50"),
      VatCode("ES", 0, 0, "ESENTE", ' ', '2'),
      VatCode("NI", 0, 0, "NON IMPONIBILE", ' ', '3'),
      VatCode("CE", 20, 0, "ACQUISTI INTRA CEE", 'I', '4'),
      VatCode("OR", 20, 0, "ORO E ARGENTO", ' ', '5'),
      VatCode("RT", 20, 0, "ROTTAMI", ' ', '6'),
      VatCode("TR", 10, 0, "TRASPORTI ART.74", 'T', '1'),
      VatCode("DF", 20, 0, "ESIGIBILITA DIFFERITA", 'D', '1'),
      VatCode("EX", 0, 0, "ESCLUSO", ' ', '0'),
  };
  c.customers.push_back(company::NewCustomer(
      {"BIANCHI SRL", kCustomer, "01234567897", "01234567897", "", "", "", "", false}));
  c.suppliers.push_back(company::NewSupplier(
      {"VERDI SPA", kSupplier, "09876543210", "09876543210", "", "", "", "", false}));
  return c;
}

// Amounts are decimal text that Entry parses, so a case can state 0.0003 without going through a
// double.
struct Line {
  const char* code;
  const char* taxable;
  const char* vat;
};

// An entry with its line 0 on the party of its register (none for D, which
// the annex program books without a party); `account` false: no account
// lines at all, an entry the annex program skips.
company::Entry Entry(const char* date, const char* register_code, std::vector<Line> lines,
                     const char* cause = "", bool account = true) {
  company::EntryFields f;
  f.date = date;
  f.register_code = register_code;
  if (account) f.party_account = register_code[0] == 'A' ? kSupplier : kCustomer;
  for (const Line& l : lines)
    f.lines.push_back({l.code, Amount::FromText(l.taxable), Amount::FromText(l.vat)});
  f.cause_code = cause;
  return company::MakeEntry(f);
}

// The same year both ways: sales of every class, purchases of every class.
void PlainYear(Company& c) {
  // The amounts are whole, also after halving the 200 of code 50, and no date is near a year's
  // end. The PlainYear case therefore lists no figures, and each one must agree without a cause.
  c.journals[2003] = {
      Entry("15/03/03", "V1", {{"20", "1000", "200"}, {"ES", "500", "0"}, {"NI", "300", "0"}}),
      Entry("16/03/03", "C1", {{"20", "100", "20"}, {"EX", "50", "10"}}),
      Entry("17/03/03", "V2", {{"CE", "800", "160"}, {"DF", "250", "50"}}),
      Entry("20/03/03", "A1",
            {{"20", "2000", "400"},
             {"50", "1000", "200"},
             {"OR", "600", "120"},
             {"RT", "700", "140"},
             {"CE", "800", "160"},
             {"DF", "900", "180"}}),
  };
}

void SalesAndPurchases(Company& c) {
  // Several cases build on these sums: VAT due 201, purchases 1000 + 500 = 1500 and deductible VAT
  // 200 + 101 = 301.
  c.journals[2003] = {
      Entry("10/06/03", "V1", {{"20", "1001", "201"}}),
      Entry("11/06/03", "A1", {{"20", "1000", "200"}}),
      Entry("12/06/03", "A2", {{"20", "500", "101"}}),
  };
}

using T = Total;
using C = Cause;

// Causes are compared as one text, so they must stand in the order in which the reconciliation
// lists them.
struct Expected {
  std::vector<std::pair<Cause, const char*>> causes;
  const char* unexplained = "0";
};

// The two builders are plain function pointers, so the lambdas in the table cannot capture
// anything.
struct Case {
  const char* name;
  void (*build)(Company&);
  // Entries written to the journal after the annex program ran.
  std::vector<company::Entry> (*added_later)() = nullptr;
  std::map<Total, Expected> figures;  // those not named: no cause, agreeing
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct. It has to stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Amounts are the communication minus the books, so a negative one means that the communication
// reports less. Under ProRata80 it has 241 against 301 in the books, which gives -60.
const Case kCases[] = {
    {"PlainYear", PlainYear, nullptr, {}},
    {"ProRata80",
     [](Company& c) {
       SalesAndPurchases(c);
       c.pro_rata_setting = 80;
     },
     nullptr,
     {{T::kVatDeducted, {{{C::kProRata, "-60"}}}}}},  // 301 -> 240.8 -> 241
    {"FlatRate",
     [](Company& c) {
       SalesAndPurchases(c);
       c.regime_code = 3;
       // The VAT due becomes 75 against 201, hence -126. The deduction drops to 0, so all 301 of
       // it is the difference.
       c.flat_rate_pct = 37.5f;
     },
     nullptr,
     {{T::kVatDue, {{{C::kFlatRate, "-126"}}}},  // 201 -> 75.375 -> 75
      {T::kVatDeducted, {{{C::kFlatRate, "-301"}}}}}},
    {"DeferredCauseOfThisYear",
     [](Company& c) {
       // Both entries carry the same cause code, but just the 200 of 10 January leaves the year.
       // The 20 of 20 January stays, so the limit lies between the two dates.
       c.journals[2003] = {Entry("10/01/03", "V1", {{"20", "1000", "200"}}, "FD"),
                           Entry("20/01/03", "V1", {{"20", "100", "20"}}, "FD")};
     },
     nullptr,
     {{T::kVatDue, {{{C::kDeferred, "-200"}}}}}},
    {"DeferredCauseOfTheNextYear",
     [](Company& c) {
       // The reverse of the case above: the entry of 10 January 2004 brings its VAT into 2003, 100
       // + 10 with the EX line included. The 80 of 20 January stays in 2004.
       c.journals[2003] = {Entry("10/06/03", "V1", {{"20", "100", "20"}})};
       c.journals[2004] = {
           Entry("10/01/04", "V1", {{"20", "500", "100"}, {"EX", "50", "10"}}, "FD"),
           Entry("20/01/04", "V1", {{"20", "400", "80"}}, "FD")};
     },
     nullptr,
     {{T::kVatDue, {{{C::kDeferred, "110"}}}}}},
    {"TransportOfTheLastQuarterBefore",
     [](Company& c) {
       // Of the entries of 2002, the TR line of 1 October alone comes in, with 100. The 500 of the
       // day before is too early, and the 140 has an ordinary code.
       c.regime_code = 2;
       c.journals[2002] = {Entry("30/09/02", "V1", {{"TR", "5000", "500"}}),
                           Entry("01/10/02", "V1", {{"TR", "1000", "100"}, {"20", "700", "140"}})};
       c.journals[2003] = {Entry("10/06/03", "V1", {{"20", "100", "20"}})};
     },
     nullptr,
     {{T::kVatDue, {{{C::kPreviousYear, "100"}}}}}},
    {"TransportAfterSeptember",
     [](Company& c) {
       // The two dates stand on either side of the limit: the 100 of 30 September stays in the
       // year and the 200 of 1 October moves out.
       c.journals[2003] = {Entry("30/09/03", "V1", {{"TR", "1000", "100"}}),
                           Entry("01/10/03", "V1", {{"TR", "2000", "200"}})};
     },
     nullptr,
     {{T::kVatDue, {{{C::kNextYear, "-200"}}}}}},
    {"RegisterD",
     [](Company& c) {
       // The total lacks 300 + 50 = 350. The 80 under CE is in neither difference, and the VAT due
       // agrees although two lines carry VAT.
       c.journals[2003] = {Entry("18/03/03", "D1", {{"20", "300", "60"}, {"NI", "50", "0"}}),
                           Entry("18/03/03", "D1", {{"CE", "80", "16"}})};
     },
     nullptr,
     {{T::kActiveTotal, {{{C::kRegisterD, "-350"}}}},
      {T::kActiveNonTaxable, {{{C::kRegisterD, "-50"}}}}}},
    {"Rounding",
     [](Company& c) {
       // The communication holds whole amounts: 0.5 goes up to 1 and 200.49 down to 200. The sales
       // total, 1000.50 + 0.5 = 1001, is whole already and so has no difference.
       c.journals[2003] = {
           Entry("10/08/03", "V1", {{"20", "1000.50", "200.49"}, {"ES", "0.5", "0"}})};
     },
     nullptr,
     {{T::kActiveExempt, {{{C::kRounding, "0.5"}}}}, {T::kVatDue, {{{C::kRounding, "-0.49"}}}}}},
    // The books take the percentage of the code's total, the communication
    // of each line: apart in the fourth decimal.
    {"EffectiveVatPerLineAndPerCode",
     [](Company& c) {
       // For the books, half of 0.0003 + 0.0003 is 0.0003. The communication comes to 0 in whole
       // amounts, so the differences are 0 - 0.0003 for the VAT and 0 - 0.0006 for the total.
       c.journals[2003] = {
           Entry("10/08/03", "A1", {{"50", "0.0003", "0.0003"}, {"50", "0.0003", "0.0003"}})};
     },
     nullptr,
     {{T::kVatDeducted, {{{C::kRounding, "-0.0003"}}}},
      {T::kPassiveTotal, {{{C::kRounding, "-0.0006"}}}}}},
    {"EntryAddedAfterTheAnnexRun",
     SalesAndPurchases,
     [] {
       // The communication counts this entry and the annex totals do not. No known cause covers
       // that, so 70 and 14 must stay unexplained.
       return std::vector{Entry("20/06/03", "V1", {{"20", "70", "14"}})};
     },
     {{T::kActiveTotal, {{}, "70"}}, {T::kVatDue, {{}, "14"}}}},
    {"EntryTheAnnexProgramSkips",
     [](Company& c) {
       SalesAndPurchases(c);
       // The last argument leaves out the account lines, so the entry's 30 and 6 reach the
       // communication but not the annex totals.
       c.journals[2003].push_back(Entry("20/06/03", "A1", {{"20", "30", "6"}}, "", false));
     },
     nullptr,
     {{T::kPassiveTotal, {{}, "30"}}, {T::kVatDeducted, {{}, "6"}}}},
};

// Runs the steps in the order they depend on: Write puts the company on the drive, RunAnnex builds
// its totals, RunCommunication appends a record, and Reconcile compares that record with the
// books.
class Reconciled : public testkit::ProgramTest {
 protected:
  Reconciled() : testkit::ProgramTest(shared::Program::kZiduzo, Nothing, "reconciliation_test") {
    // Each run copies this block into its runtime, so a change made here or in a test holds for
    // the runs after it.
    block.Currency(1).rounding = "1";
  }

  static void Nothing(core::Runtime&) {}

  void Write(const Company& c) {
    // The base class must be named, because this one-argument Write hides the inherited one.
    testkit::ProgramTest::Write(c, testkit::DriveContents::kWithPathFileAndLayouts);
  }

  // A program run in-process on drive F from `keys`.
  void RunProgram(shared::Program program, void (*body)(core::Runtime&), std::string_view keys) {
    // A new runtime for each run keeps open files and other state in memory from passing from one
    // program to the next.
    core::Runtime rt({{'F', Drive()}}, keys, SnapDir().string());
    rt.block = block;
    rt.chain.no_chain = true;
    rt.chain.block_path = BlockPath();
    shared::RunFrame(rt, program, body);
  }

  // The annex program over the whole year, every register, from scratch.
  void RunAnnex() {
    // The first two answers are the first and last day of 2003. Keys are taken in sequence, so a
    // prompt added to the program would shift the answers after it.
    RunProgram(shared::Program::kDavuzare, annex::RunDavuzare,
               "010103<Enter>311203<Enter>.<Enter>S<Enter>S<Enter>");
  }
  // Each call appends one record, for the year of the block's work date.
  void RunCommunication() { RunProgram(shared::Program::kVatComm, communication::RunVatComm, "S"); }

  CommunicationRecord Record(std::int64_t n) const {
    return CommunicationRecord::Decode(RecordOf("IVAAN01.DAT", CommunicationRecord::kLength, n));
  }
  std::int64_t Records() const {
    // The division drops an incomplete record at the end of the file.
    return static_cast<std::int64_t>(FileBytes("IVAAN01.DAT").size()) /
           CommunicationRecord::kLength;
  }

  // The reconciliation of record n, as `record` holds it (the stored one
  // when none); checks that it closed what it opened.
  std::optional<Reconciliation> Reconcile(std::int64_t n,
                                          std::optional<CommunicationRecord> record = {}) {
    // Stays empty when the reconciliation gives no result, so a caller has to test it before
    // reading a figure.
    std::optional<Reconciliation> out;
    core::Runtime rt({{'F', Drive()}}, "", SnapDir().string());
    rt.block = block;
    rt.chain.no_chain = true;
    shared::RunFrame(rt, shared::Program::kZiduzo, [&](core::Runtime& r) {
      const shared::Result<Reconciliation> got =
          ledger::Reconcile(r, record ? *record : Record(n), n);
      // Checked before the result is looked at, so a reconciliation that fails must have closed
      // its files too.
      for (int file = 1; file <= dos::FileTable::kMaxNumber; ++file)
        EXPECT_FALSE(r.files.IsOpen(file)) << "file " << file << " left open";
      if (got) out = *got;
    });
    return out;
  }

  void SetTime(std::string_view file, std::int64_t seconds) {
    // Access and modification time get the same whole second, with 0 nanoseconds, so that equal
    // seconds are equal times.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (Drive() / file).c_str(), times, 0), 0) << file;
  }
};

// Gives "number:amount " for each cause and an empty text for none. The parameterized test builds
// its expected text in the same form, so the two must change together.
std::string CausesText(const ReconciledFigure& f) {
  std::string text;
  for (const CauseAmount& c : f.causes)
    text += std::to_string(static_cast<int>(c.cause)) + ":" + basic::AmountText(c.amount) + " ";
  return text;
}

class ReconciledCases : public Reconciled, public ::testing::WithParamInterface<Case> {};

TEST_P(ReconciledCases, EachDifferenceHasItsKnownCauseOrStaysUnexplained) {
  const Case& c = GetParam();
  Company company = SmallCompany();
  c.build(company);
  Write(company);
  RunAnnex();
  if (c.added_later) {
    // The journal grows; the annex totals stay what the run left.
    std::map<std::string, std::string> kept;
    // The second Write lays the company down again, so the annex program's files are read first
    // and put back afterwards.
    for (const char* f : {"PROGA01.SYS", "PROGV01.SYS", "PROGC01.SYS", "IMPAL01.SYS"})
      kept[f] = FileBytes(f);
    for (company::Entry& e : c.added_later()) company.journals[2003].push_back(e);
    Write(company);
    for (const auto& [name, bytes] : kept) std::ofstream(Drive() / name, std::ios::binary) << bytes;
  }
  // Runs after the later entries are in the journal, which is why the stored record still matches
  // the journal below.
  RunCommunication();
  ASSERT_EQ(Records(), 1);
  const std::optional<Reconciliation> r = Reconcile(1);
  ASSERT_TRUE(r);
  int unexplained = 0;
  for (const ReconciledFigure& f : r->figures) {
    SCOPED_TRACE("field " + std::to_string(static_cast<int>(f.total)));
    const auto it = c.figures.find(f.total);
    // A figure that the case does not name gets an empty Expected, so it is checked too: no causes
    // and 0 unexplained.
    const Expected expected = it == c.figures.end() ? Expected{} : it->second;
    std::string want;
    for (const auto& [cause, amount] : expected.causes)
      want += std::to_string(static_cast<int>(cause)) + ":" +
              basic::AmountText(Amount::FromText(amount)) + " ";
    EXPECT_EQ(CausesText(f), want);
    EXPECT_EQ(f.unexplained, Amount::FromText(expected.unexplained));
    EXPECT_EQ(f.difference, f.communication - f.books);
    // The causes and the unexplained rest must add up to the whole difference, as in ProRata80:
    // -60 + 0 = 241 - 301.
    Amount sum = f.unexplained;
    for (const CauseAmount& a : f.causes) sum += a.amount;
    EXPECT_EQ(sum, f.difference);
    unexplained += f.Agrees() ? 0 : 1;
  }
  EXPECT_EQ(r->UnexplainedCount(), unexplained);
  // A stored communication is what the journal gives when it was appended.
  EXPECT_FALSE(r->communication_differs);
  EXPECT_EQ(r->later_record, 0);
}

// The name becomes part of the test's name, so it must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Companies, ReconciledCases, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Reconciled, FiguresNotWhatTheJournalGivesNowAreUnexplained) {
  Company company = SmallCompany();
  SalesAndPurchases(company);
  Write(company);
  RunAnnex();
  RunCommunication();
  CommunicationRecord edited = Record(1);
  // Changes the copy in memory and not the file. The journal gives 1500, so 1400 leaves -100
  // without a cause.
  edited.SetTotal(Total::kPassiveTotal, Amount::FromWhole(1400));
  const std::optional<Reconciliation> r = Reconcile(1, edited);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->communication_differs);
  EXPECT_EQ(r->UnexplainedCount(), 1);
  // Figures are read by position here, and the assertion after it stops the test if their order
  // changes.
  const ReconciledFigure& f = r->figures[4];
  ASSERT_EQ(f.total, Total::kPassiveTotal);
  EXPECT_EQ(f.books, Amount::FromWhole(1500));
  EXPECT_EQ(f.unexplained, Amount::FromWhole(-100));
}

// The flags by the files' modification times, set here: the journal (MOV,
// MVI), the annex program's last mark (IMPAL), the communications (IVAAN).
TEST_F(Reconciled, SaysWhatIsOlderThanTheJournal) {
  Company company = SmallCompany();
  SalesAndPurchases(company);
  Write(company);
  RunAnnex();
  RunCommunication();
  struct TimeCase {
    const char* name;
    std::int64_t mov, mvi, impal, ivaan;
    bool annex_older, communication_older;
  };
  // The newer of the two journal files counts, and it must be strictly newer. In the second row
  // MVI at 2500 is later than IMPAL at 2000 but earlier than IVAAN at 3000, so the annex flag
  // alone is set.
  const TimeCase cases[] = {
      {"journal first", 1000, 1000, 2000, 3000, false, false},
      {"lines after the annex run", 1000, 2500, 2000, 3000, true, false},
      {"journal after both", 3500, 1000, 2000, 3000, true, true},
      {"same second", 2000, 2000, 2000, 2000, false, false},
  };
  for (const TimeCase& t : cases) {
    SCOPED_TRACE(t.name);
    SetTime("MOV301.DAT", t.mov);
    SetTime("MVI301.DAT", t.mvi);
    SetTime("IMPAL01.SYS", t.impal);
    SetTime("IVAAN01.DAT", t.ivaan);
    const std::optional<Reconciliation> r = Reconcile(1);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->annex_older, t.annex_older);
    EXPECT_EQ(r->communication_older, t.communication_older);
    // The times affect the flags and not the figures.
    EXPECT_EQ(r->UnexplainedCount(), 0);
  }
  // Nanoseconds count: a journal changed within the same second.
  const timespec later[2] = {{2000, 500}, {2000, 500}};
  // Relies on the last row above, which left the other files at exactly 2000 seconds: 500
  // nanoseconds more make the journal newer.
  ASSERT_EQ(utimensat(AT_FDCWD, (Drive() / "MOV301.DAT").c_str(), later, 0), 0);
  EXPECT_TRUE(Reconcile(1)->annex_older);
  // Never run: no summary file.
  std::filesystem::remove(Drive() / "IMPAL01.SYS");
  // Without the summary file the reconciliation must still give a result, with the annex program's
  // totals reported as older.
  const std::optional<Reconciliation> r = Reconcile(1);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->annex_older);
}

TEST_F(Reconciled, NamesTheFirstLaterRecordOfTheSameYear) {
  Company company = SmallCompany();
  SalesAndPurchases(company);
  Write(company);
  RunAnnex();
  RunCommunication();  // 1: 2003
  block.work_date = "12-31-2002";
  RunCommunication();  // 2: 2002
  block.work_date = "12-31-2003";
  RunCommunication();  // 3: 2003
  RunCommunication();  // 4: 2003
  ASSERT_EQ(Records(), 4);
  // Record 1 yields 3 and not 4, as the nearest later one of its year counts, and record 2 is
  // skipped as it belongs to 2002. A 0 means that none follows.
  const std::pair<std::int64_t, std::int64_t> cases[] = {{1, 3}, {2, 0}, {3, 4}, {4, 0}};
  for (const auto& [record, later] : cases) {
    SCOPED_TRACE("record " + std::to_string(record));
    const std::optional<Reconciliation> r = Reconcile(record);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->later_record, later);
  }
}

// The demo company as the end-to-end tests write it, after the annex
// program and the communication program: every figure agrees or is
// explained.
TEST_F(Reconciled, TheDemoCompanyAgreesOrIsExplained) {
  {
    // The inner scope ends this runtime, and its file table with it, before the annex program
    // works on the same drive.
    core::Runtime rt({{'F', Drive()}}, "");
    company::GeneratorOptions options;
    options.entries = 2000;
    options.seed = 7;
    company::WriteRandomCompany({rt.drives, rt.files, rt.index, 'F'}, options);
  }
  RunAnnex();
  RunCommunication();
  ASSERT_EQ(Records(), 1);
  const std::optional<Reconciliation> r = Reconcile(1);
  ASSERT_TRUE(r);
  for (const ReconciledFigure& f : r->figures)
    EXPECT_TRUE(f.Agrees()) << "field " << static_cast<int>(f.total) << ": "
                            << basic::AmountText(f.unexplained) << " unexplained";
  EXPECT_FALSE(r->communication_differs);
  // The demo applies pro-rata: the deduction differs from the books by it.
  const ReconciledFigure& deducted = r->figures[11];
  ASSERT_EQ(deducted.total, Total::kVatDeducted);
  // Agrees() is also true for a figure with no difference at all, so the cause itself is looked
  // for.
  bool pro_rata = false;
  for (const CauseAmount& c : deducted.causes) pro_rata = pro_rata || c.cause == Cause::kProRata;
  EXPECT_TRUE(pro_rata) << CausesText(deducted);
}

}  // namespace
}  // namespace suite::ledger
